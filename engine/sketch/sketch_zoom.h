// Zooming and fitting a model window's sketch, and the zoom commands of its menus.
#pragma once

#include "engine/sketch/sketch_window.h"

constexpr int sketch_zoom_min = 10;
constexpr int sketch_zoom_max = 500;
// Zoom values that ask for the view to be fitted to the window.
constexpr int sketch_zoom_fit = -5;
constexpr int sketch_zoom_fit_all = -10;

// Sets the zoom to percent, or fits the view for sketch_zoom_fit and sketch_zoom_fit_all.
// anchor (or null) is a sketch point (x, y) and the window point (x, y) where it stays;
// without one the sketch point at the top left of the window stays there.
void set_sketch_zoom(tag_sketch_window *window, int percent, const int *anchor);

// Fits the view to the client size: the zoom that shows the extents with 10 units to
// spare on each side, never above 100 nor below 10 percent, and the view centred (at the
// origin when the extents are empty or a linked view shows beneath it).
void fit_view_to_window(tag_sketch_window *window);

// The zoom commands: 367 200 %, 368 100 %, 369 75 %, 370 50 %, 371 and 436 fit, 372 asks
// for a percent from 10 to 500 (message 1305 for anything else; an empty answer changes
// nothing). A zoom equal to the current one changes nothing. 1, or 0 for another command.
int zoom_command(tag_sketch_window *window, int command);
