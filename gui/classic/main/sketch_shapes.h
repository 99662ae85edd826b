// Thick outlines of sketch shapes (box, ellipse, hexagon, triangles, diamond) built from
// one-pixel lines with the inside filled separately, three further polygon helpers, and
// the three one-byte display fields of word records. The routines draw with the pen and
// brush the caller selected and put back what they change; points are changed in place.
#pragma once

#include <cstdint>

#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

struct tag_node_object;

// Box (left, top, right, bottom) framed inward by thickness lines. Fill mode 0 fills
// inside the frame, 1 the whole box, others nothing; the fill uses the null pen and runs
// for every thickness. 1, or the result of the one rectangle when thickness is 1.
int draw_thick_box(winemu::PelgorHandle device, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   int thickness, int fill_mode);
// Ellipse growing outward; a thick one is not filled.
int draw_thick_ellipse(winemu::PelgorHandle device, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       int thickness, int fill_mode);
// Hexagon with its sides from 22 % to 78 % of the height, growing outward.
int draw_thick_hexagon(winemu::PelgorHandle device, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       int thickness, int fill_mode);
// points: apex, right corner, left corner.
int draw_thick_triangle_up(winemu::PelgorHandle device, winemu::PelgorPoint *points, int count, int thickness);
int draw_thick_triangle_down(winemu::PelgorHandle device, winemu::PelgorPoint *points, int count, int thickness);
// points: top, right, bottom, left.
int draw_thick_diamond(winemu::PelgorHandle device, winemu::PelgorPoint *points, int count, int thickness);

// The polygon drawn passes times, pass j shifted right by 0 + 1 + ... + j; the last
// drawing result, 0 for no pass.
int draw_shifted_polygons(winemu::PelgorHandle device, winemu::PelgorPoint *points, int count, int passes);
// The same polygon drawn passes times; the last result, 0 for no pass.
int draw_polygon_passes(winemu::PelgorHandle device, const winemu::PelgorPoint *points, int count, int passes);
int draw_polygon_passes_2(winemu::PelgorHandle device, const winemu::PelgorPoint *points, int count, int passes);
// Arc of the circle measured clockwise from its top, one line per degree from first to
// last (both truncated, 1 to 359).
void draw_degree_arc(winemu::PelgorHandle device, double cx, double cy, double radius, double first, double last);

// Display bytes of a word record (the low three bytes of its third value word), each
// sign-extended; the setters store the value's low byte and touch no other byte.
int sketch_word_hide_shadow(const tag_node_object *object);
int sketch_word_text_alignment(const tag_node_object *object);
int sketch_word_loop_highlight(const tag_node_object *object);
void set_sketch_word_hide_shadow(tag_node_object *object, int value);
void set_sketch_word_text_alignment(tag_node_object *object, int value);
void set_sketch_word_loop_highlight(tag_node_object *object, int value);
