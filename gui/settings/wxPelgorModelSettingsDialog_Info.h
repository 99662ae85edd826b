// The information page: the size of the model as its last check left it (variables,
// lookups and value slots by kind). It changes nothing.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxPelgorModelSettingsDialog_Info : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_Info(const tag_model_settings_context &context, wxWindow *parent,
                                     wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                     const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void OnDismiss(wxCommandEvent &) override {}

private:
    void CreateControls();

    model_hnd m_model;
};
