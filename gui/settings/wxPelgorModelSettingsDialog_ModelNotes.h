// The model notes page: the notes of the model (the comment of its root group), edited in
// the rich-text box, and whether they are shown when the model opens.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxCheckBox;
class wxPelgorRichTextEditBox;

class wxPelgorModelSettingsDialog_ModelNotes : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_ModelNotes(const tag_model_settings_context &context, wxWindow *parent,
                                           wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                           const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &event) override;

    wxPelgorRichTextEditBox *GetNotesBox() const { return m_notes; }
    wxCheckBox *GetAtStartBox() const { return m_atStart; }

private:
    void CreateControls();

    model_hnd m_model;
    wxCheckBox *m_atStart = nullptr;
    wxPelgorRichTextEditBox *m_notes = nullptr;
    wxString m_loaded;  // what the box handed back right after loading: unchanged notes stay as stored
};
