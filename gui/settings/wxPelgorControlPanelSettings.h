// The control panel settings dialog: which pages a control panel starts with, and whether
// it starts floating. The choices are preferences; they reach the settings file with the
// preference table and take effect when a control panel is next built.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;

class wxPelgorControlPanelSettings : public wxDialog {
public:
    explicit wxPelgorControlPanelSettings(wxWindow *parent);

    // Boxes in the order they stand: floating, then the seven pages (datasets, custom
    // graphs, time axis, variables, graph scaling, views, placeholder).
    static constexpr int n_boxes = 8;
    wxCheckBox *GetBox(int i) const { return m_boxes[i]; }

private:
    void CreateControls();
    // Widens the dialog until the title bar has room for the whole title.
    void FitTitle();
    // The only way out: the boxes are stored whenever the dialog closes.
    void OnOK(wxCommandEvent &event);

    wxCheckBox *m_boxes[n_boxes] = {};
};
