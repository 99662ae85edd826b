// How engine text reaches text windows: a window made or found again by its title, lines
// appended one at a time or held back while a long listing is written. Main thread only;
// the program's service entries bring worker calls here.
#pragma once

#include <wx/font.h>

class wxWindow;
class wxPelgorTextWindow;
class SetWorkBenchVarCallbackClass;

// kind not 0: a listed window of the same title is reused (newest first), and a new one is
// listed; either is shown and raised. held not 0: lines wait until newgui_text_window_update
// (the window is frozen until then; one update for each held create). font may be null:
// the fixed-pitch system font.
wxPelgorTextWindow *newgui_create_text_window(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                              const char *title, const wxFont *font, int kind, int held);
// Appends one UTF-8 line (tabs become four blanks, a line feed is added).
void newgui_text_window_add_line(wxPelgorTextWindow *window, const char *line);
// Shows what was held back, and thaws the window; nothing for a window not held.
void newgui_text_window_update(wxPelgorTextWindow *window);

// The log view, the engine's own text window (not listed among the output windows): made
// on first use with title and the lines of the log file as they stand then, then shown
// and raised.
wxPelgorTextWindow *show_file_in_text_window(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                             const wxString &title);
