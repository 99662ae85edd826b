// The model notes page: the notes of the model (the comment of its root group) and whether
// they are shown when the model opens. Formatted notes are shown as plain text, read-only,
// and kept as they are.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxCheckBox;
class wxTextCtrl;

class wxPelgorModelSettingsDialog_ModelNotes : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_ModelNotes(const tag_model_settings_context &context, wxWindow *parent,
                                           wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                           const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;

    wxTextCtrl *GetNotesBox() const { return m_notes; }
    wxCheckBox *GetAtStartBox() const { return m_atStart; }

private:
    void CreateControls();

    model_hnd m_model;
    wxCheckBox *m_atStart = nullptr;
    wxTextCtrl *m_notes = nullptr;
    wxString m_shown;
    bool m_formatted = false;  // the stored notes are a formatted document: kept unchanged
};
