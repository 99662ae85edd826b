// Small classic windows: the divider that resizes the panes on either side of it, and the
// procedures that answer nothing.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// A press starts a drag and captures the mouse; while dragging, the pointer's distance
// above the divider (negative) or below it (beyond its height) goes to the parent as a
// command with the divider's control id in wParam and the distance in lParam; the
// release ends the drag.
int64_t divider_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Answers 0 to every message.
int64_t null_window_procedure(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
