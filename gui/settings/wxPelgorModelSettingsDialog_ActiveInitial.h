// The active initial page: the two tolerances of the check that computes the initial values
// a second time and reports those that changed (0 keeps the engine's default).
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxTextCtrl;

class wxPelgorModelSettingsDialog_ActiveInitial : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_ActiveInitial(const tag_model_settings_context &context, wxWindow *parent,
                                              wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                              const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // A field that does not start with a number, or is unchanged, leaves its tolerance.
    void OnDismiss(wxCommandEvent &event) override;

private:
    void CreateControls();

    model_hnd m_model;
    wxTextCtrl *m_field[2] = {};
    wxString m_shown[2];
};
