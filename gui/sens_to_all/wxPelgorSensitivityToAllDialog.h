// The modal dialog of the sensitivity-to-all set-up: the panel of payoff rows with OK and
// Cancel. OK with no row ticked says so and stays open.
#pragma once

#include <wx/dialog.h>

#include "gui/sens_to_all/wxPelgorSensitivityToAllPanel.h"

class wxPelgorSensitivityToAllDialog : public wxDialog {
public:
    wxPelgorSensitivityToAllDialog(wxWindow *parent, model_hnd model, const wxString &folder);
    wxPelgorSensitivityToAllPanel *GetPanel() const { return m_panel; }

private:
    void OnOK(wxCommandEvent &event);

    wxPelgorSensitivityToAllPanel *m_panel = nullptr;
};
