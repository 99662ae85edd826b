// The Variable appearance page of the preferences: the default sketch shape of each kind
// of variable and how names and numbers are shown.
#pragma once

#include "gui/settings/wxPelgorSettings_Base.h"

class wxCheckBox;
class wxChoice;

class wxPelgorSettings_VariableAppearance : public wxPelgorSettings_Base {
public:
    wxPelgorSettings_VariableAppearance() = default;
    wxPelgorSettings_VariableAppearance(wxWindow *parent, wxWindowID id, const wxString &caption,
                                        const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxSize(400, 300),
                                        long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);

    // Writes the shapes and the four options; needs no restart.
    void OnDismiss(wxCommandEvent &event);

    // Selects the item of a sketch shape code in a choice of the eight shape items; a code
    // without an item selects "no shape".
    static void SetVarShape(wxChoice *choice, int code);
    // The shape code of the selected item; 0 when none is selected.
    static int GetVarShape(wxChoice *choice);
    // A choice holding the eight shape items.
    static wxChoice *MakeShapeChoice(wxWindow *parent);

    wxChoice *m_levelShape = nullptr;
    wxChoice *m_rateShape = nullptr;
    wxChoice *m_auxiliaryShape = nullptr;
    wxChoice *m_constantShape = nullptr;
    wxChoice *m_dataShape = nullptr;
    wxCheckBox *m_showUnderbar = nullptr;
    wxCheckBox *m_capitalise = nullptr;
    wxCheckBox *m_showMacroInternals = nullptr;
    wxCheckBox *m_decimalComma = nullptr;

private:
    void CreateControls();
    bool m_shownMacroInternals = false;  // as the page opened
};
