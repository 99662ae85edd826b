// Scroll bars of emulated windows (bar 0 horizontal, bar 1 vertical) and scroll-bar
// controls (bar 2): Win32 positions with a minimum, kept as an offset in the window
// record, over toolkit bars that start at 0; and scrolling of window contents.
#pragma once

#include <cstdint>

#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

namespace winemu {

int PelgorSetScrollInfo(PelgorHandle window, int32_t bar, int32_t position, int32_t page, int32_t minimum,
                        int32_t maximum, int redraw);
int PelgorSetScrollPos(PelgorHandle window, int32_t bar, int32_t position, int redraw);
int32_t PelgorGetScrollPos(PelgorHandle window, int32_t bar);
int PelgorGetScrollRange(PelgorHandle window, int32_t bar, int32_t *minimum, int32_t *maximum);
int PelgorScrollWindow(PelgorHandle window, int32_t dx, int32_t dy, const PelgorRect *rect, const PelgorRect *clip);

}  // namespace winemu
