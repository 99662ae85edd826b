// The mouse on a graphics window: selecting a piece of drawn text (which names the
// workbench variable) and dragging a range on a plot axis (which becomes the chosen value
// range). One selection or drag exists at a time in the whole program (main thread).
#pragma once

#include <cstdint>

#include "gui/classic/outputs/output_record.h"
#include "gui/winemu/handles.h"

// The value range last dragged on a y axis; set says one was chosen.
struct tag_chosen_value_range {
    float low, high;
    uint8_t set;
};
extern tag_chosen_value_range chosen_value_range;

// wparam: the mouse key bits (4 shift, 8 control; the right button adds 8); lparam: x in
// the low and y in the high 16 bits, signed.
void graphics_mouse_press(winemu::PelgorHandle window, classic_window_rec *record, uint64_t wparam, int64_t lparam);
void graphics_mouse_move(winemu::PelgorHandle window, classic_window_rec *record, uint64_t wparam, int64_t lparam);
void graphics_mouse_release(winemu::PelgorHandle window, classic_window_rec *record, uint64_t wparam, int64_t lparam);
// The selection of record drawn again (after a paint).
void redraw_graphics_selection(classic_window_rec *record);
// Ends the selection or drag of record (redraw: the selected text drawn unselected first).
void end_graphics_selection(classic_window_rec *record, bool redraw);

// Draws characters from..to of a spot's text in selection colours (mode 2), in normal
// colours (mode 0), or moves the selection's end to to (mode 1); the new end.
int highlight_text_range(classic_window_rec *record, winemu::PelgorHandle window, int spot, int from, int to,
                         int mode);
// Shows or hides the marker line of one end of a plot-range drag (axis 0: a vertical line
// at x = position; 1: a horizontal one).
void draw_range_marker(winemu::PelgorHandle window, int axis, int position, int show);
