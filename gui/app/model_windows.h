// Model windows from the engine: a model loaded in place of the current one, a file asked
// for, a new model, a file opened again, and a model shown in a main window. All on the
// main thread: they touch main windows directly.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

class wxPelgorTopWindow;

// Loads the model file path (openFile 1), a new model (newModel 1) or, with both 0 and an
// empty path, an empty model, in place of the current model. The window showing the
// current model closes it first, asking about saving, and shows the new one. A file that
// cannot be loaded gives an empty model. The model; null when a main window already shows
// the file or the user cancelled the close (then nothing changed).
model_hnd newgui_load_model(int openFile, int newModel, const char *path, void *options);
// 1 when the last load asked for neither a file nor a new model and gave an empty path.
bool newgui_empty_model_requested();
// Opens path (empty: the user is asked for a file); 1 when a model was loaded or the file
// is already open, else 0.
int newgui_open_model_prompt(const char *path);
// A new model, once every main window has stopped its live simulation (else nothing).
void newgui_new_model();
// Only during start-up while no main window shows a model: an empty model.
void newgui_ensure_model_shown();

// Shows model (the engine's new document of path) in the window to reuse, else in a new
// main window; the window that showed the current model gives it up first. The window.
wxPelgorTopWindow *newgui_attach_model_window(model_hnd model, const char *path, const char *title, int library);
// The window that takes the next attached model; cleared by the attach. A window that
// goes is forgotten (newgui_forget_window).
void newgui_remember_window_to_reuse(wxPelgorTopWindow *window);
wxPelgorTopWindow *newgui_window_to_reuse();
void newgui_forget_window(wxPelgorTopWindow *window);

// Whether two model paths name one file: equal apart from letter case, and on a file
// system that tells letter case apart also the same file.
bool same_model_file(const wxString &a, const wxString &b);

// The GUI's side of the engine's reopen request: every main window showing path (letter
// case ignored) closes its model without a question, then the file opens again; the open's
// result, 0 when no window showed it.
int reopen_model_file_in_windows(const char *path);
