// The laid-out text window of engine dialogs: its window text wrapped and centred in the
// window, in a font the owner sets with message 48.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// Window data word 0 holds the font the text is drawn in: the stock system font once the
// window is made, then wParam of message 48 (0: the device's own font). Setting the text
// invalidates the whole window (with erase) before the default processing stores it.
int64_t ctext_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
