// What the user sees change while editing a classic sketch without the model changing:
// ending a selection, moving the selected group, the timed highlight with its resize
// handle, an arrow shown selected, the size shown while resizing, the rubber line of a
// connector and the outline of a moved word, and the one-shot tool's return.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

struct tag_node_object;

// Clears every selection bit and the band, the current object and (with a model) the
// variable the workbench follows; brings the title up to date when it was stale. Any
// thread: a worker's call waits for the main thread. Nothing without a selection.
void end_sketch_selection(classic_window_rec *record);

// deselect clears every selection bit. A non-zero mode moves the selected words, valves,
// comments and pictures (overlay objects stay) by the band's offset from the anchor, with
// the arrows between two selected objects as a whole; arrows to one selected object keep
// their points and follow in their geometry. The move is one undo step (a copy of the
// view) and the anchor becomes the band's corner.
void move_selection(classic_window_rec *record, int mode, int deselect);

// Shows object (0 none) with its resize handle for 20 seconds, the one shown before
// losing it. With the select-only pointer or the Equations tool only the old highlight
// goes. Any thread, as end_sketch_selection.
void highlight_sketch_object(classic_window_rec *record, int object);

// Sets or clears the selection bit of the current arrow and redraws it: 1, or 0 (nothing
// changed) when the current object is no arrow.
int set_arrow_selected(classic_window_rec *record, int selected);

// show: the current word's size "WxH" in the status line and its size cross on the
// sketch's back buffer; otherwise the cross goes, the word is drawn plain and the field
// emptied. 1.
int show_resize_feedback(classic_window_rec *record, int show);
// The size cross of word n on dc, in black: four arrows from its centre to its sides, or
// a plain cross when it is too small for arrowheads (or of the narrow shapes 9 and 10).
void draw_size_cross(winemu::PelgorHandle dc, const tag_sketch_state *s, const tag_node_object *n);

// After a one-shot tool's placement: with repaint the palette returns to the saved entry;
// the saved entry is forgotten. mode is not used (callers pass 0).
void restore_saved_tool(int mode, classic_window_rec *record, int repaint);

// The rubber line of the connector being drawn (draw 1) on the sketch's back buffer, its
// last segment ending in an arrowhead at the anchor; draw 0 removes it. With the Rate tool
// every placed point is squared to the one before it.
void draw_connector_feedback(classic_window_rec *record, int draw);

// The outline of object as it would stand with its top-left corner at (left, top) in
// sketch units (draw 1), with "x,y" in the status line; draw 0 removes it.
void draw_move_feedback(classic_window_rec *record, int object, int32_t left, int32_t top, int draw);

// The box a word gets when its resize handle (code as the hit test gives it) is dragged
// to (ex, ey): centre and half sizes (at least 1). A bottom-centre handle (2) gives a square.
void resized_box(const tag_node_object *n, int handle, int ex, int ey, int *x, int *y, int *half_width,
                 int *half_height);
// The outline of the current word as the dragged handle would size it, with "WxH" in the
// status line (draw 1); draw 0 removes it.
void draw_resize_feedback(classic_window_rec *record, int draw);

// The dotted band between the band corners (draw 1), or none (0).
void draw_band_feedback(classic_window_rec *record, int draw);

// The status line's position field, or with null emptied.
void show_sketch_position(classic_window_rec *record, const char *text);

// The highlight's timer on the sketch window, and its end.
constexpr uint32_t highlight_timer_id = 2;
constexpr uint32_t highlight_timer_ms = 20000;
