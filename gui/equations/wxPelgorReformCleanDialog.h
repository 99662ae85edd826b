// Model > Reform/Clean: the choice of how the model's equations and comments are written
// again, and on OK the rewrite itself, the model written out as model text and read back.
// The choices start from the model's settings and are never stored there.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "engine/model/model_block.h"

class wxRadioButton;

class wxPelgorReformCleanDialog : public wxDialog {
public:
    // adopt receives the rewritten model at once, before anything can draw the freed one.
    using model_adopter = std::function<void(model_hnd rewritten)>;
    wxPelgorReformCleanDialog(wxWindow *parent, model_hnd model, model_adopter adopt);
    bool Create(wxWindow *parent);

private:
    void CreateControls();
    void SelectFromSettings();
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);

    model_hnd m_model;
    model_adopter m_adopt;
    // the order of the variables: group by group as read, sorted by name in each group
    wxRadioButton *m_orderButtons[2] = {};
    // the equations: as typed, written again from their parsed form, so with blanks reduced
    wxRadioButton *m_formButtons[3] = {};
};
