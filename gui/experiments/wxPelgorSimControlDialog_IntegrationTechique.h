// The integration page: the model's integration method (Euler or fourth-order
// Runge-Kutta). The simulation control dialog and the model settings dialog show it.
#pragma once

#include "engine/model/model_block.h"
#include "gui/experiments/wxPelgorSimControlPage.h"

class wxChoice;

class wxPelgorSimControlDialog_IntegrationTechique : public wxPelgorSimControlPage {
public:
    wxPelgorSimControlDialog_IntegrationTechique(model_hnd model, wxWindow *parent, wxWindowID id = wxID_ANY,
                                                 const wxPoint &pos = wxDefaultPosition,
                                                 const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Stores the chosen method: item 0 or no choice gives 0 (Euler), item 1 gives 1.
    void OnDismiss(wxCommandEvent &event) override;
    void FillMethodChoice();
    wxString GetMethodText() const;
    void SetMethodText(const wxString &text);
    wxChoice *GetMethodChoice() const { return m_methodChoice; }

private:
    void CreateControls();

    model_hnd m_model;
    wxChoice *m_methodChoice = nullptr;
};
