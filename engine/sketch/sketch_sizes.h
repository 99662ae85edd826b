// Sizes of sketch objects (worked out whenever an object is placed, moved or restyled),
// the wrapping of long labels into a box, and the extents that bound everything placed.
// Text is measured through the GUI service table, which has a headless estimate.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/runtime/yfont.h"

struct tag_sketch_edit;
struct tag_sketch_view;

constexpr int default_round_size = 40;
constexpr int default_box_width = 80;
constexpr int default_box_height = 40;
constexpr int valve_long_side = 16;
constexpr int valve_short_side = 12;
constexpr int cloud_width = 51;
constexpr int cloud_height = 30;

struct tag_sketch_extents {
    int32_t min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
};

// Grows the extents to include x +- half_width and y +- half_height. 1 when they changed.
int extend_sketch_extents(tag_sketch_extents *extents, int x, int y, int half_width, int half_height);

// The box a label wrapped over several lines needs (full width and height).
void fit_label_box(const yfont *font, const char *text, int *width, int *height);

// The full width and height object number of the view takes by the size rules; refit asks
// a boxed word to fit its text again. The shape byte may change when the shape follows the
// variable's type. 0 for no such node object.
int sketch_object_size(tag_sketch_edit *edit, int number, int refit, int *width, int *height);
// 1 when object number has no size of its own to keep: no stored size, or a shape that
// follows its variable's type while that type now takes another shape. 0 for an object
// whose stored size stands, and for no such node object. Changes nothing.
int sketch_object_needs_size(tag_sketch_edit *edit, int number);
// sketch_object_size stored as the object's half sizes. 1, or 0 for no such object.
int size_sketch_object(tag_sketch_edit *edit, int number, int refit);
