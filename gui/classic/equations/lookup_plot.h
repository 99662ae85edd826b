// The plot of the lookup dialog (window class Pelgor_lookup): frame, grid, reference line
// and the buffer's points joined by lines, clipped to the axis bounds; and its mouse
// editing: drag a point, click to add one, sweep across to set y values, delete points in
// the dialog's delete mode, and zoom an axis by a band dragged with Shift (x) or Control (y).
#pragma once

#include <cstdint>

#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

struct tag_draw_context;

// The press and band of the plot (one plot at a time).
//   idle --press on a point--> dragging that point (pressed) --release--> idle
//   idle --press elsewhere--> anchored (anchor_a, anchor_b the press) --release--> point added
//   anchored --move more than 3 pixels--> sweeping (anchor_a -1, anchor_b 0) --release--> idle
//   idle --Shift or Control press--> band (band_mode 1 x, 2 y) --release--> axis zoomed
struct tag_lookup_plot_state {
    int32_t anchor_a;   // press x, or the band's fixed end; -1 none
    int32_t anchor_b;   // press y, or the band's moving end; 0 with anchor_a -1: sweeping
    uint16_t band_mode;
    uint16_t pressed;   // the point under the press; lookup_no_point none
};
extern tag_lookup_plot_state lookup_plot_state;

// Message 1024 asks the plot to repaint.
constexpr uint32_t lookup_plot_repaint = 1024;

int64_t lookup_plot_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// The plot's rectangle: the client area less the dialog state's margins.
winemu::PelgorRect lookup_plot_rect(winemu::PelgorHandle window);

// Draws the buffer into rect: with a context its frame, grid and reference line too, on the
// context's device; the points on back_buffer when given, else on the context's device, else
// on a device of the window taken for the call.
void paint_lookup_plot(winemu::PelgorHandle window, tag_draw_context *context, const winemu::PelgorRect *rect,
                       winemu::PelgorHandle back_buffer);

// Band lines at a and b (horizontal lines across the plot, or vertical ones) on the back
// buffer with draw above 0; else the back buffer is dropped and the window repainted.
void draw_zoom_lines(winemu::PelgorHandle window, int horizontal, int32_t a, int32_t b, int draw);

// The part of the segment from (x1, y1) to (x2, y2) inside the axis bounds, as pixels of
// rect; 1 when some of it is visible.
int clip_lookup_segment(float x1, float x2, float y1, float y2, const winemu::PelgorRect *rect, int32_t *start_x,
                        int32_t *start_y, int32_t *end_x, int32_t *end_y);

// Value and pixel of the buffer's bounds in rect.
int32_t lookup_x_pixel(const winemu::PelgorRect &rect, float x);
int32_t lookup_y_pixel(const winemu::PelgorRect &rect, float y);
float lookup_x_value(const winemu::PelgorRect &rect, int32_t px);
float lookup_y_value(const winemu::PelgorRect &rect, int32_t py);
