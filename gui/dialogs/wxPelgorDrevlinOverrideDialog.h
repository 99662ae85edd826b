// The modal form of the live override editor: the parameter panel of one sketch object above
// the whole-model setting, with OK and Cancel. Nothing reaches the engine before OK.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "gui/dialogs/wxPelgorDrevlinOverrideHost.h"

class wxPelgorDrevlinOverrideGlobalsPanel;
class wxPelgorDrevlinOverrideParameterPanel;

class wxPelgorDrevlinOverrideDialog : public wxDialog {
public:
    wxPelgorDrevlinOverrideDialog(wxWindow *parent, wxPelgorDrevlinOverrideHost *host);

    void UpdateParameter(int index);
    // The test-input function of the edited element when OK was pressed, else 0.
    uint32_t GetOverrideKind() const { return m_keptKind; }
    wxPelgorDrevlinOverrideParameterPanel *GetParameterPanel() const { return m_parameters; }
    wxPelgorDrevlinOverrideGlobalsPanel *GetGlobalsPanel() const { return m_globals; }

private:
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);

    wxPelgorDrevlinOverrideParameterPanel *m_parameters = nullptr;
    wxPelgorDrevlinOverrideGlobalsPanel *m_globals = nullptr;
    uint32_t m_keptKind = 0;
};

// Runs the dialog for object index of the host's view (0: the selected object): 1 after OK,
// which stores the override and the freeze-levels flag, 0 after Cancel, which stores nothing.
int show_drevlin_override_dialog(wxWindow *parent, int index, wxPelgorDrevlinOverrideHost *host);
