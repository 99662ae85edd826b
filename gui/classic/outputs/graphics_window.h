// Classic graphics windows: the output record of a graph-like output (graph, tree, strip
// graph page) with its draw routine, the window of class Pelgor_graphics that paints,
// prints, copies and exports it (a picture file or a graphics transfer file), and the
// text spots and plot mapping its drawing leaves for the mouse.
//
// An output opens its window so:
//   classic_window_rec *r = new_graphics_record(title, draw, data);
//   r->print_page = my_prepare;                 // optional: sizes the output, 0 cancels
//   open_graphics_output(r, nullptr, -1, -1, width, height);  // a window in a wrapper frame
// The draw routine draws with the primitives of draw_primitives.h on the record's current
// context (static_cast<tag_draw_context *>(record->draw_context)) inside the drawing area
// graphics_part(record)->width x height. The window owns the record from then on: command
// 492 frees it, first calling the part's free_data on data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/output_record.h"
#include "engine/runtime/yfont.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

constexpr uint8_t output_kind_graphics = 'g';

using graphics_draw_routine = void (*)(classic_window_rec *record);
// Message 1024 to the window: (record, 0, wParam).
using graphics_command_routine = void (*)(classic_window_rec *record, int zero, uint64_t wparam);

// A piece of text that was drawn and can be clicked (id 0: free for reuse).
struct tag_text_spot {
    uint32_t id;
    int32_t top, left, bottom, right;
    int32_t font_index;
    std::string text;
};

// How plot pixels map to values, for a range dragged with the mouse.
struct tag_plot_mapping {
    int32_t x_pixel_low, x_pixel_high, y_pixel_low, y_pixel_high;
    float x_value_low, x_value_high, y_value_low, y_value_high;
    std::string x_variable;
    uint8_t made;
};

// The graphics part of the record (behind the common part).
struct tag_graphics_part {
    graphics_draw_routine draw;
    graphics_command_routine command;
    void *data;                     // the output's own: graph record, tree, strip page
    void (*free_data)(void *data);  // at close; null: data is not freed
    std::string name;               // the window title
    std::string orientation;        // of printed pages: "L" or "P" (empty: "L")
    int32_t client_width, client_height;
    int32_t width, height;          // drawing area of the current context
    std::vector<yfont> fonts;       // font table the text spots index
    std::vector<tag_text_spot> spots;
    int32_t selected_spot;          // index into spots, -1 none
    tag_plot_mapping mapping;
    uint8_t window_kind;            // 1: text spots select as a whole
    uint8_t painted;                // set by the first full paint, cleared by a resize
};

// A busy output record of kind output_kind_graphics with its part constructed; free it
// with free_graphics_record when no window took it.
classic_window_rec *new_graphics_record(const char *name, graphics_draw_routine draw, void *data);
// The part of a graphics record; null for another kind or null.
tag_graphics_part *graphics_part(classic_window_rec *record);
// Destroys the part (free_data on data) and frees the record. Null is allowed.
void free_graphics_record(classic_window_rec *record);

// Opens the output: for a printer or recording context fixes its drawing area (the
// printer page centred, the print job started: 0 when that fails) and returns 1; for no or
// a screen context makes a Pelgor_graphics window in a wrapper frame at x, y (-1: the
// cascade) for the record, its size the drawing area of width x height; 0 when no window
// could be made (the caller still owns the record).
int open_graphics_output(classic_window_rec *record, tag_draw_context *context, int x, int y, int width, int height);

int64_t graphics_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Draws the output of record (a graphics, a table or a text record) into context, its
// drawing area the rectangle place of the context's logical units, under the paint lock;
// the context's origin is as it was afterwards. 0 when record is none of these, or a text
// could not be drawn.
int paint_output_into(classic_window_rec *record, tag_draw_context *context, const winemu::PelgorRect &place);

// Prints the record's window (or, as the print set-up asks, every graphics window); 1 on
// success, else 0 after message 709 unless recursive.
int print_graphics_window(winemu::PelgorHandle window, classic_window_rec *record, int recursive);

// Where a graphics export goes.
enum graphics_export_target { export_to_clipboard = 0, export_to_file = 1 };
// Copies the window's drawing to the clipboard as a picture, or writes it to file_name
// (null or empty: asked for with the file prompt): a name of the transfer kind ("gtx") as
// a graphics transfer file, any other as a picture file. 1 when written; 0 when cancelled
// or after message 175 / 711.
int export_graphics_window(winemu::PelgorHandle window, classic_window_rec *record, int target, const char *file_name);

// Remembers the pixel and value range of one plot axis (0 x, 1 y) until the window has
// been painted.
void remember_plot_mapping(classic_window_rec *record, int pixel_low, int pixel_high, const char *x_variable, int axis,
                           double value_low, double value_high);
// The text spot under (x, y) (spot >= 0: only that spot, widened by 10 pixels); its index,
// or -1. out_char: the character index under x.
int char_spot_at(classic_window_rec *record, int x, int y, int spot, int *out_char);

// The graphics window showing record, null when none.
winemu::PelgorHandle graphics_window_of(classic_window_rec *record);
