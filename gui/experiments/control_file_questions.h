// The questions the experiment dialogs ask alike: whether to save a control file's unsaved
// changes, and which file to open or save through the file chooser.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// Asks whether to save the changes (question is a message key); Yes calls save, which says
// whether the file was written. true when the caller may go on: No, or Yes and saved.
bool ask_to_save_changes(wxWindow *parent, long question, const std::function<bool()> &save);

// The path chosen in the file chooser, which starts in folder with name filled in; empty
// when the user cancels. style is the chooser's (wxFD_OPEN, wxFD_SAVE, ...).
wxString choose_file(wxWindow *parent, const wxString &title, const wxString &filter, const wxString &folder,
                     long style, const wxString &name = wxString());
