// The shape of sketch arrows: straight, a circular arc through a handle point, a polyline or
// the right-angled pipe of a flow, with the ends clipped at the outlines of the objects they
// join and the base of the arrowhead. Sketch coordinates: x to the right, y downwards.
#pragma once

#include <cstdint>

struct tag_sketch_edit;
struct tag_arrow_object;
struct tag_node_object;

// What the drawing needs of an arrow, worked out from its ends and points.
struct tag_arrow_geometry {
    int32_t start_x = 0, start_y = 0;  // where the arrow leaves the from-object
    float base_x = 0, base_y = 0;      // where the arrowhead begins (the end without head)
    int16_t end_x = 0, end_y = 0;      // the tip on the to-object
    int32_t arc[4] = {};               // left, top, width, height of the circle's square; width 0: not curved
    int32_t sweep = 0;                 // 1 counterclockwise, 0 clockwise, -1 nothing left to draw
};

// Arrowhead length and width (the drawing preferences' defaults).
constexpr int arrowhead_length = 14;
constexpr int arrowhead_width = 8;

// Works out the geometry of arrow from the records at its two ends; a thick line kind widens
// the head and lengthens it in proportion. Writes the arrow too: an arc without a usable
// circle (or without a handle) becomes straight for good, a straight arrow moves its handle
// (point 0) to the middle, a flow pipe has its corners placed. new_layout: the toolkit sketch
// panel shows the model and the old-sketch flag is off, so a flow pipe leaves its from-object
// on that object's centre line. 1, or 0 (geometry untouched) when a record is missing.
int compute_arrow_geometry(tag_arrow_object *arrow, const tag_node_object *from, const tag_node_object *to,
                           int new_layout, tag_arrow_geometry *geometry);

// The same for arrow number of the edit's view, in the classic sketch window's layout.
// 1, or 0 for no arrow with both ends.
int compute_arrow_geometry(tag_sketch_edit *edit, int arrow, tag_arrow_geometry *geometry);

// The circle through (x1, y1), the handle (xc, yc) and (x2, y2): its rounded centre and
// radius. 0 when the points lie on a line, the first two coincide, or the radius would be
// 2500 or more.
int circle_through_points(int x1, int y1, int xc, int yc, int x2, int y2, int *cx, int *cy, int *radius);

// Places the corner points of a flow pipe so that it leaves and enters its objects at
// right angles. old_sketch: a cloud at the to-end keeps its own size.
void route_flow_corners(tag_arrow_object *arrow, const tag_node_object *from, const tag_node_object *to, int old_sketch);
