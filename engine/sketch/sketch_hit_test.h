// What lies under a point of a model window's sketch: objects and their resize handles,
// arrow points and arrowheads. The results go into the window's hit fields.
#pragma once

#include "engine/sketch/sketch_window.h"

// Handle kinds recorded by hit_test_sketch_objects.
constexpr int handle_none = 0;
constexpr int handle_round_bottom = 2;   // bottom centre of shapes 2, 4, 5, 6, 11
constexpr int handle_box_corner = 3;     // bottom right of shapes 3 and 8
constexpr int handle_shape9_corner = 9;  // bottom right of shape 9
constexpr int handle_top_right = 10;     // top right of shape 10
constexpr int handle_fixed_name = 15;    // the corner of a flow name above or below its valve

// Modes of hit_test_sketch_objects.
constexpr int hit_plain = 0;
constexpr int hit_with_handles = 1;
constexpr int hit_handles_unrecorded = 2;

// Tries the objects from the highest number down (arrows skipped; background objects only
// with include_background). A point is near an object within its box and 3 more units to
// the right and below; only a point inside the box itself hits, so one in the extra units
// goes on to the next object down. With handles (modes 1 and 2), the highlighted object,
// or any object while the pointer-with-handles tool is current, is tried for its handle
// first. 1 inside an object, -1 on a handle (mode 1 records its kind and position), 0
// nothing. The object hit becomes current_object (0 for none); except in mode 2 the handle
// kind is cleared when no handle was hit.
int hit_test_sketch_objects(tag_sketch_window *window, int mode, int x, int y, int include_background);

// Clears current_object, then: with the arrow tool, the pointer with handles or the
// Delete tool, a point less than 4 units from a point of an arrow (not a background one,
// with a from-object) hits that point (1; hit_point is its index); else a point inside an
// arrowhead hits it (2; hit_point -1). 0 nothing.
int hit_test_sketch_arrows(tag_sketch_window *window, int x, int y);
