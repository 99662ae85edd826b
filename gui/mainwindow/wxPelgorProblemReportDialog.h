// Help > Report a problem: asks what happened and an e-mail address, and whether to include
// the settings file (unticked at first); Save writes the report file.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

class wxPelgorProblemReportDialog : public wxDialog {
public:
    explicit wxPelgorProblemReportDialog(wxWindow *parent);

    wxString GetDescription() const;
    wxString GetEmail() const;
    bool GetIncludeSettings() const;
    wxTextCtrl *GetDescriptionControl() const { return m_description; }
    wxTextCtrl *GetEmailControl() const { return m_email; }
    wxCheckBox *GetIncludeSettingsControl() const { return m_includeSettings; }

private:
    void CreateControls();

    wxTextCtrl *m_description = nullptr;
    wxTextCtrl *m_email = nullptr;
    wxCheckBox *m_includeSettings = nullptr;
};
