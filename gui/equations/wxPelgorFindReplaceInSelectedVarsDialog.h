// Asks for a text to find in the names of the variables selected on the sketch and the
// text to put in its place. It only collects the two texts; the caller renames.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class wxPelgorFindReplaceInSelectedVarsDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorFindReplaceInSelectedVarsDialog);

public:
    wxPelgorFindReplaceInSelectedVarsDialog() = default;
    wxPelgorFindReplaceInSelectedVarsDialog(wxWindow *parent, wxWindowID id, const wxString &caption,
                                            const wxPoint &pos, const wxSize &size, long style);

    // The caption is not used: the title is always the dialog's own.
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);
    void CreateControls();

    // The boxes' texts exactly as typed: blanks are kept, nothing is refused.
    wxString GetFindText() const;
    wxString GetReplaceText() const;

    // The modal result is wxOK after the accept button and wxCANCEL after the cancel
    // button, the close box or Escape.
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);

private:
    wxTextCtrl *m_findText = nullptr;
    wxTextCtrl *m_replaceText = nullptr;
};
