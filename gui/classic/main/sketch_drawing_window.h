// The sketch drawing window of a classic model window: scroll bars over the view's
// extents, scrolling by bar, wheel and keys, wheel zoom about the window's centre,
// background and paint. Main thread only.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

int64_t sketch_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Lays the two scroll bars out over the extents at the current zoom; with clamp the
// scroll position is pulled inside the range. -1 when the record has no sketch window or
// scrolling is frozen, else 0.
int set_sketch_scroll_ranges(classic_window_rec *record, int clamp);

// The scroll step in pixels of bar 0 (horizontal) or 1 (vertical): the scroll-bar size.
int32_t sketch_scroll_step(int bar);

// A window point as a sketch point and back, at the window's zoom and scroll.
void window_to_sketch(const tag_sketch_state *state, int32_t x, int32_t y, int32_t *sx, int32_t *sy);
void sketch_to_window(const tag_sketch_state *state, int32_t sx, int32_t sy, int32_t *x, int32_t *y);
