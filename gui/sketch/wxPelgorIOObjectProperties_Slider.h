// The slider page of the input/output object pane: the variable a slider sets (or the
// simulation time), its range or the default range, and whether its name is shown under it.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/panel.h>
#include <wx/string.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class wxPelgorIOObjectProperties;

class wxPelgorIOObjectProperties_Slider : public wxPanel {
public:
    wxPelgorIOObjectProperties_Slider(wxPelgorIOObjectProperties *owner, wxWindow *parent);

    // Shows the object's settings.
    void Populate();
    // Writes the settings the controls show when the user changed them since they were
    // shown or last written; a real change is reported to the pane once, a save that
    // changes nothing records nothing.
    void SaveChanges();
    void EnableWindows();

    wxChoice *GetKindChoice() const { return m_varKindChoice; }
    wxTextCtrl *GetNameText() const { return m_nameText; }
    wxTextCtrl *GetMinText() const { return m_minText; }
    wxTextCtrl *GetMaxText() const { return m_maxText; }
    wxTextCtrl *GetStepText() const { return m_stepText; }
    wxCheckBox *GetShowNameCheck() const { return m_showNameCheck; }
    wxCheckBox *GetDefaultRangeCheck() const { return m_defaultRangeCheck; }
    wxStaticText *GetUnitsLabel() const { return m_unitsLabels[0]; }

private:
    void CreateControls();
    void OnChoiceVarType(wxCommandEvent &event);
    void OnTextEnter(wxCommandEvent &event);
    void OnKillFocus(wxFocusEvent &event);
    void OnShowNameCheck(wxCommandEvent &event);
    void OnDefaultRangeCheck(wxCommandEvent &event);
    void OnRangeText(wxCommandEvent &event);
    void OnPickVariable(wxCommandEvent &event);
    void OnEditEquation(wxCommandEvent &event);
    void OnCloseButton(wxCommandEvent &event);

    wxPelgorIOObjectProperties *m_owner;
    wxChoice *m_varKindChoice = nullptr;
    wxCheckBox *m_showNameCheck = nullptr;
    wxCheckBox *m_defaultRangeCheck = nullptr;
    wxTextCtrl *m_nameText = nullptr;
    wxButton *m_pickerButton = nullptr;
    wxButton *m_functionButton = nullptr;
    wxTextCtrl *m_minText = nullptr;
    wxTextCtrl *m_maxText = nullptr;
    wxTextCtrl *m_stepText = nullptr;
    wxStaticText *m_unitsLabels[4] = {};
    // What the controls showed when they were filled or last written.
    std::vector<wxString> m_shown;
    // The range fields show the default range of the named variable, not a range the user
    // typed: they follow the name when it changes.
    bool m_rangeFollowsName = true;

    std::vector<wxString> ControlState() const;
    // The variable the name field names, subscripts allowed, and its value slot; 0 (and -1)
    // when it names none.
    uint32_t NamedSymbol(int64_t *slot) const;
    // Shows the units of the named variable (of the time with the time kind) beside the
    // name and the range fields, or that it has none.
    void ShowUnits();
    // Shows in the range fields the range a live slider of the named variable takes with
    // the default range (from its present value and its declared range); nothing changes
    // when the name names no variable.
    void ShowDefaultRange();
};
