// Whether to save unsaved changes, and the file chooser, as the control file dialogs ask them.
#include "gui/experiments/control_file_questions.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "gui/app_support/file_dialogs.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"

// Wraps two modal questions, each reduced to one result on which the caller goes on or stops.
bool ask_to_save_changes(wxWindow *parent, long question, const std::function<bool()> &save)
{
    int answer = wxMessageBox(GetMessageText(question), GetMessageText(key_save_changes_caption),
                              wxYES_NO | wxCANCEL | wxICON_QUESTION, parent);
    if (answer == wxNO) return true;
    if (answer == wxCANCEL) return false;
    // A failed save counts like Cancel, so the caller does not go on and lose the changes.
    return save();
}

wxString choose_file(wxWindow *parent, const wxString &title, const wxString &filter, const wxString &folder,
                     long style, const wxString &name)
{
    wxFileDialog dialog(parent, title, folder, name, filter, style, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    // Cancelling gives an empty path, which callers must test before using it.
    if (ShowFileDialog(dialog) != wxID_OK) return wxString();
    return ChosenFilePath(dialog);
}
