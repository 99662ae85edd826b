// The bridge through which the engine reaches the windows: the GUI's entries of the
// engine's service table (message boxes from any thread, model windows, the main window's
// title, menus and deferred work), installed once at start.
#pragma once

#include <wx/string.h>

// Installs this program's entries; the others keep their headless forms. Call before the
// engine starts, with no worker running.
void install_gui_services();

// A message box owned by the main window, from any thread: text and caption in UTF-8,
// style as the engine gives it (buttons in the low bits: 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No; icon 0x10 error, 0x20 question, 0x30 warning, 0x40 information). The button:
// 1 OK, 2 Cancel, 6 Yes, 7 No; 0 once the program is shutting down.
int newgui_message_box(const char *text, const char *caption, int style);
// The engine's pick-one list (any thread); -1 when cancelled.
int newgui_choose_from_list(const char *title, const char *const *items, int count, int selected);

// New texts for the showing work-in-progress window (UTF-8, either null); any thread.
// They are stored and taken by the window at idle; the call never waits for the GUI.
void newgui_wip_window(const char *first, const char *second);
