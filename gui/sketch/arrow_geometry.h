// The shape of an arrow between two sketch objects: straight, a circular arc through its
// handle, a polyline, or a flow pipe; its ends clipped at the outlines of the two objects
// and the base of its arrowhead. Pure computation on records, in sketch units (y down).
#pragma once

#include "gui/sketch/model_window_part.h"

// Arrowhead length and width of the default drawing settings.
constexpr int arrowhead_length = 14;
constexpr int arrowhead_width = 8;

// Computes the geometry of arrow (with from and to, the records at its ends) into out. A
// curved arrow whose three points lie on a line, or whose circle would be huge, is
// computed as a straight arrow. out->valid stays false when an end record is missing.
void compute_arrow_geometry(tag_arrow_object *arrow, const tag_node_object *from, const tag_node_object *to,
                            tag_arrow_geometry *out);

// The centre and radius of the circle through (x1, y1), (xc, yc) and (x2, y2): 1, or 0
// when the points lie on a line, the first two coincide or the radius is 2500 or more.
int circle_through_points(int x1, int y1, int xc, int yc, int x2, int y2, int *centre_x, int *centre_y,
                          int *radius);
