// Drawing one arrow of a sketch view on the window's current drawing context: straight,
// curved or polyline, a flow's double-line pipe, the arrowhead, the delay sign, the
// polarity sign or label, and the point circles of the arrow tools. The same routine
// erases (background colour) and inverts (feedback).
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

struct tag_sketch_paint;
struct tag_arrow_object;
struct tag_arrow_geometry;

// Modes: 0 erase, 1 draw, 2 draw selected (inverted colours over an inverted background
// stroke), 3 draw in the inverted background colour.
enum : int { arrow_erase = 0, arrow_draw = 1, arrow_selected = 2, arrow_inverted_background = 3 };

// Draws arrow number index of the window's view. Nothing when the window has no context,
// drawing is off or suspended, the arrow has no from-object or is hidden (layer byte bits
// 6 or 7), or, while a chosen area is recorded, neither end overlaps the area.
void draw_sketch_arrow(classic_window_rec *record, int index, int mode);
// The same within a paint already begun.
void draw_sketch_arrow_in(tag_sketch_paint *paint, int index, int mode);

// An arc of the box from (x3, y3) counter-clockwise to (x4, y4); a box 16383 pixels or
// more wide or high (or inverted) is drawn as a straight line. The arc's result, or 1.
int draw_arc_or_line(winemu::PelgorHandle device, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x3,
                     int32_t y3, int32_t x4, int32_t y4);

// A flow's right-angled pipe as two lines at half_width on either side of its centre path.
void draw_pipe(tag_sketch_paint *paint, const tag_arrow_object *arrow, const tag_arrow_geometry *geometry,
               int half_width);

// The delay strokes (delay 1) or the polarity sign or label (delay 0) of an arrow in
// colour. The previous text colour when it set one (mode 0 with a polarity), else 0.
int32_t draw_arrow_sign(tag_sketch_paint *paint, const tag_arrow_object *arrow, const tag_arrow_geometry *geometry,
                        int mode, int32_t colour, int delay);
