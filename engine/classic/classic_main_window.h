// The engine's classic main window: hidden in the toolkit GUI, it still receives the
// engine's commands and the announcements of the request slots through which engine
// workers reach the main thread. Registers the window classes it needs, makes the window
// with its client container, and takes them down again at exit.
#pragma once

#include <cstdint>

#include "winemu/handles.h"

// Registers the classes of the classic windows built so far. 1, or the failure value of
// the first class that could not be registered (-1 the main window, -4 the container).
int32_t register_window_classes();

// Makes the hidden main window and its container, and makes them the layer's main frame
// and request window. 1, or a negative value when a window could not be made (nothing is
// left behind then).
int create_main_window();

// Takes the classic windows down: the layer's main frame cleared, the windows destroyed,
// the classes released. Safe when nothing was made.
void destroy_classic_windows();

winemu::PelgorHandle classic_main_window();
winemu::PelgorHandle classic_container_window();

// The main window's procedure: serves the request slots (1025, 1026), deferred
// invalidations (1027), lays out its container, and refuses commands it has no engine
// command runner for.
int64_t workbench_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t container_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
