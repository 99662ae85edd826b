// The small preview windows of the classic object dialogs (class "Pelgor_sketchshape"):
// each paints the line kind or shape that its own control id stands for.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// Paints the preview of the window's control id on WM_PAINT; every other message goes to
// the default procedure.
int64_t sketch_shape_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
