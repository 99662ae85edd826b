// The message box with custom button labels and the translation of its answer.
#include "gui/app_support/wxPelgorMessageBox.h"

#include <wx/msgdlg.h>

// Runs one modal dialog and turns the button id it returns into the matching answer flag. Labels
// are set before it is shown, and an unknown id counts as Cancel.
int wxPelgorMessageBox(const wxString &message, const wxString &caption, const wxString &yesLabel,
                       const wxString &noLabel, const wxString &okLabel, const wxString &cancelLabel, long style,
                       wxWindow *parent, int, int)
{
    const long icons = wxICON_NONE | wxICON_EXCLAMATION | wxICON_ERROR | wxICON_QUESTION | wxICON_INFORMATION |
                       wxICON_AUTH_NEEDED;
    // wxICON_NONE is in the mask, so asking for no icon counts as a choice. A bare wxYES | wxNO
    // has no icon bit and gets the question icon.
    if (!(style & icons)) style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxMessageDialog dialog(parent, message, caption, style, wxDefaultPosition);
    dialog.SetYesNoCancelLabels(yesLabel, noLabel, cancelLabel);
    dialog.SetOKLabel(okLabel);
    switch (dialog.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_OK: return wxOK;
    case wxID_CANCEL: return wxCANCEL;
    case wxID_HELP: return wxHELP;
    default:
        wxFAIL_MSG("unexpected return code from wxMessageDialog");
        return wxCANCEL;
    }
}
