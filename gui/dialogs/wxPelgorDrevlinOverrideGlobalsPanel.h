// The whole-model setting of the live override dialog: levels frozen while TIME advances.
// The box is the only state until the dialog's OK stores it.
#pragma once

#include <wx/panel.h>

class wxCheckBox;

class wxPelgorDrevlinOverrideGlobalsPanel : public wxPanel {
public:
    explicit wxPelgorDrevlinOverrideGlobalsPanel(wxWindow *parent);
    // Stores the box in the engine's freeze-levels flag.
    void OnOKButton(wxCommandEvent &event);
    wxCheckBox *GetHoldLevelsCheck() const { return m_holdLevels; }

private:
    wxCheckBox *m_holdLevels = nullptr;
};
