// Scroll bars of the classic windows over the emulated bar, which holds at most 32000:
// larger ranges are divided down on the way in and scaled back on the way out.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int32_t scroll_bar_limit = 32000;

// Sets range, page and position of bar (0 horizontal, 1 vertical, 2 a scroll-bar control).
// With page > 0 the position is first held so that the page fits (never below the
// minimum); a page at least the maximum shows position 0. The position used is returned
// (unscaled). With page < 0 only the position is set and 1 is returned. Any thread: a
// worker's call runs on the main one.
int32_t set_scroll_range(winemu::PelgorHandle window, int32_t bar, int32_t minimum, int32_t maximum, int32_t page,
                         int32_t position);
// Only the position, scaled for maximum; 1.
int set_scroll_position(winemu::PelgorHandle window, int32_t bar, int32_t position, int32_t maximum);
// The position a scroll message carries (the high 16 bits of wparam, signed), scaled back
// to a range whose maximum is given.
int32_t scroll_position_from_message(uint64_t wparam, int64_t lparam, int32_t maximum);
