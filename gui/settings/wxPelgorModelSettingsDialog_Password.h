// The password page: the unused-variable warning of the model check, and the password that
// a binary model file asks for when it is opened. The password's text lives only in the
// two masked fields until OK, which keeps its hash and empties them.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxBitmapButton;
class wxCheckBox;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class wxPelgorModelSettingsDialog_Password : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_Password(const tag_model_settings_context &context, wxWindow *parent,
                                         wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                         const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Equal non-empty fields set the password; both empty after the delete button remove
    // it; fields that differ keep the password the model had, and say so.
    void OnDismiss(wxCommandEvent &event) override;

    wxTextCtrl *GetPasswordField() const { return m_password; }
    wxTextCtrl *GetConfirmField() const { return m_confirm; }
    wxBitmapButton *GetDeleteButton() const { return m_delete; }
    wxStaticText *GetStatus() const { return m_status; }
    wxCheckBox *GetUnusedBox() const { return m_noUnusedWarning; }

private:
    void CreateControls();
    void ShowStatus(long key, bool red);
    void UpdateMatchStatus();
    void OnDelete(wxCommandEvent &event);

    model_hnd m_model;
    wxString m_fileName;
    wxCheckBox *m_noUnusedWarning = nullptr;
    wxStaticBox *m_box = nullptr;
    wxTextCtrl *m_password = nullptr;
    wxTextCtrl *m_confirm = nullptr;
    wxBitmapButton *m_delete = nullptr;
    wxStaticText *m_status = nullptr;
    bool m_hadPassword = false;
    bool m_deleted = false;  // the delete button was pressed
};
