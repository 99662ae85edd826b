// The live simulation page: the model's run reporting (the simulation time at the end of
// each run, and the action after a run of each kind) and three live-mode options. The
// live-mode options are shown disabled and kept as they are until this program runs models
// live.
#pragma once

#include "gui/settings/model_settings_context.h"
#include "gui/settings/model_settings_page.h"

class wxCheckBox;
class wxChoice;

class wxPelgorModelSettingsDialog_Drevlin : public wxPelgorModelSettingsPage {
public:
    wxPelgorModelSettingsDialog_Drevlin(const tag_model_settings_context &context, wxWindow *parent,
                                        wxWindowID id = wxID_ANY, const wxPoint &pos = wxDefaultPosition,
                                        const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Writes the boxes and choices back; the other option bits, and the action of the test
    // run kind (which has no choice), stay as they are.
    void OnDismiss(wxCommandEvent &event) override;

    // Run kinds with a choice: simulation, optimisation, sensitivity, game, live.
    static constexpr int n_after_run_choices = 5;
    wxCheckBox *GetTimingCheck() const { return m_timingCheck; }
    wxCheckBox *GetLiveCheck(int i) const { return m_liveCheck[i]; }
    wxChoice *GetAfterRunChoice(int kind) const { return m_afterRunChoice[kind]; }

private:
    void CreateControls();

    model_hnd m_model;
    // the live-mode options: drawing (second option byte 0x02), run (first byte 0x10),
    // sliders (second byte 0x04)
    wxCheckBox *m_liveCheck[3] = {};
    wxCheckBox *m_timingCheck = nullptr;
    wxChoice *m_afterRunChoice[n_after_run_choices] = {};
};
