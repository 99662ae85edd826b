// What the model window asks of the sketch's view logic: loading a view into the window,
// the extents of its drawing, zooming about an anchor, fitting and stepping through the
// views. Every view change of the classic window goes through these few calls.
#pragma once

#include <cstdint>

#include "engine/classic/model_window_record.h"

// Makes view index the window's view: the extents follow its objects, the zoom its stored
// zoom when it has one, the scroll goes to the drawing's top-left corner. 0 for an index
// that names no view (nothing changes), else 1.
int load_model_window_view(classic_window_rec *record, int index);

// Recomputes the extents from the objects of the window's view; (0, 0, client size) for
// an empty view.
void update_view_extents(classic_window_rec *record);

// Sets the zoom (clamped to 10 .. 500) so that sketch point (sx, sy) stays at window
// point (wx, wy); the scroll ranges and the window follow. 1 when the zoom changed.
int set_view_zoom(classic_window_rec *record, int64_t zoom, int32_t sx, int32_t sy, int32_t wx, int32_t wy);

// The zoom at which the whole drawing fits the window, never above 100 (at least 10).
int64_t fitting_zoom(classic_window_rec *record);

// The view commands of the window: 327, 328 previous and next view (views without a name
// and hidden views are stepped over), 367 to 370 zoom 200, 100, 75 and 50 %, 371 and 436
// fit. 1 when command is one of them (whether or not anything changed), else 0.
int model_window_view_command(classic_window_rec *record, int32_t command);
