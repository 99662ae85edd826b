// The classic road: with the toolkit GUI off, the program shows the engine's own windows.
// One installer puts the classic entries over the service table; the program then makes no
// toolkit main window, and the classic main window, maximised, carries the menus.
#pragma once

#include <cstddef>

#include "gui/winemu/handles.h"

// What the program gives the classic windows.
struct tag_classic_road_hooks {
    // Recent model index (0 the newest) into buffer of size bytes; 0 when that place is
    // empty. The program keeps the one list both kinds of windows show.
    int (*recent_model)(int index, char *buffer, size_t size);
};

// With toolkit_gui 0, puts the classic entries over the active GUI service table and
// returns 1; with the toolkit GUI on it changes nothing and returns 0. The program calls
// it once, when the engine asks for its main window (the preferences are read by then).
int install_classic_road(const tag_classic_road_hooks &hooks);

// Ends the program from the classic windows: the preferences are written, every model
// window closes with its save question and changed tool sets are offered for saving, in
// that order; the first refusal cancels (the default analysis tools are loaded again)
// and gives 0. 1 when the program may end; the program's own exit then takes the windows
// and the engine down. Any thread (a worker's call is carried out on the main thread).
// When window is the output of the zoomed-output dialog, only that dialog ends: 1.
int quit_program(winemu::PelgorHandle window, int flag);

// There is no condition that refuses closing every window: 1.
int confirm_close_all(int flag);
