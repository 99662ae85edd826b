// The settings of the syntax-error pane: whether it starts floating, the list's show
// limit at start and the kinds of message it lists. OK stores them in the preferences;
// they apply to the next pane made, not to one that is open.
#pragma once

#include <wx/dialog.h>

#include "gui/equations/wxPelgorSyntaxErrorList.h"

class wxCheckBox;
class wxChoice;

class wxPelgorSyntaxErrorPanelSettings : public wxDialog, public wxPelgorSyntaxErrorList_CheckBoxes {
public:
    explicit wxPelgorSyntaxErrorPanelSettings(wxWindow *parent);
    wxCheckBox *GetStartupCheckBox() const { return m_startupCheckBox; }
    wxChoice *GetShowLimitChoice() const { return m_showLimitChoice; }
    // Stores the controls' values into the preference fields (what OK does).
    void StoreValues();

private:
    void CreateControls();
    void OnOK(wxCommandEvent &event);

    wxCheckBox *m_startupCheckBox = nullptr;
    wxChoice *m_showLimitChoice = nullptr;
};
