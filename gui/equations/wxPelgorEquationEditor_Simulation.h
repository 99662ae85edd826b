// The simulation page of the equation editor: the range of the variable being edited,
// minimum and maximum, and for a plain constant the increment too.
#pragma once

#include <set>

#include <wx/valnum.h>
#include <wx/window.h>

#include "gui/equations/wxPelgorEquationPanelHost.h"

class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class wxPelgorEquationEditor_Simulation : public wxWindow {
public:
    wxPelgorEquationEditor_Simulation(wxPelgorEquationTopHost *topWindow, wxPelgorEquationEditorHost *editor,
                                      wxWindow *parent);
    ~wxPelgorEquationEditor_Simulation() override;
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();

    // Enables the rows that apply to the equation sub-type code (3 a constant, 9 and 10
    // the two test kinds, no range) and fills the boxes.
    void SetEquationType(int subtype);
    // Fills the units labels and the boxes from the variable's symbol entry.
    void FillValues(int subtype);
    void SetConstantMinimumEnabled(bool enable);
    void SetConstantMaximumEnabled(bool enable);
    void SetIncrementEnabled(bool enable);
    void SetVariableMinimumEnabled(bool enable);
    void SetVariableMaximumEnabled(bool enable);
    // The enabled minimum (variable's first, then the constant's) or maximum box's text,
    // and the increment box's text, as UTF-8 into buffer (size bytes with the zero), cut at
    // a whole character when longer; the bytes written without the zero.
    int CopyRangeMin(char *buffer, size_t size) const;
    int CopyRangeMax(char *buffer, size_t size) const;
    int CopyRangeIncrement(char *buffer, size_t size) const;
    bool DoesATextControlHaveFocus() const;
    void AddTextControls(std::set<wxWindow *> &windows);

    // For tests.
    wxTextCtrl *GetConstantMinimumBox() const { return m_constantMin.box; }
    wxTextCtrl *GetConstantMaximumBox() const { return m_constantMax.box; }
    wxTextCtrl *GetIncrementBox() const { return m_increment.box; }
    wxTextCtrl *GetVariableMinimumBox() const { return m_variableMin.box; }
    wxTextCtrl *GetVariableMaximumBox() const { return m_variableMax.box; }
    wxStaticBox *GetConstantRangeGroup() const { return m_constantGroup; }
    wxStaticBox *GetVariableRangeGroup() const { return m_variableGroup; }

private:
    struct value_row {
        wxStaticText *label = nullptr;
        wxTextCtrl *box = nullptr;
        wxStaticText *units = nullptr;
    };
    void OnValueChanged(wxCommandEvent &event);
    static void EnableRow(const value_row &row, bool enable);
    wxTextCtrl *EnabledBox(const value_row &first, const value_row &second) const;

    wxFloatingPointValidator<float> *m_validator = nullptr;
    wxPelgorEquationTopHost *m_topWindow;
    wxPelgorEquationEditorHost *m_editor;
    value_row m_variableMin, m_variableMax, m_constantMin, m_constantMax, m_increment;
    wxStaticBox *m_constantGroup = nullptr;
    wxStaticBox *m_variableGroup = nullptr;
    bool m_filling = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxPelgorEquationEditor_Simulation);
    wxDECLARE_EVENT_TABLE();

public:
    wxPelgorEquationEditor_Simulation() : m_topWindow(nullptr), m_editor(nullptr) {}
};
