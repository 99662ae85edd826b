// The toolkit's file dialogs with the emulated dialogs' name field: the chooser's own answer
// to Return looks the typed name up in the background, and its completion, still at work
// just after the last key, can throw that answer away, so that Return did nothing.
#include "gui/app_support/file_dialogs.h"

#include "gui/winemu/file_dialog_name_field.h"

int ShowFileDialog(wxFileDialog &dialog)
{
    winemu::PelgorUseNameField(&dialog);
    return dialog.ShowModal();
}

wxString ChosenFilePath(wxFileDialog &dialog)
{
    const std::string typed = winemu::PelgorTypedPath(&dialog);
    return typed.empty() ? dialog.GetPath() : wxString::FromUTF8(typed.c_str());
}
