// Stand-ins for the editor frame's name and documentation pages until their own classes
// are in: a name box with a units box, and a plain comment box, each recording the user's
// changes in the frame's edit block.
#pragma once

#include <set>

#include <wx/panel.h>

class wxTextCtrl;
class wxPelgorTopWindow;
class wxPelgorEquationEditor;

class wxPelgorEquationEditor_VariableName : public wxPanel {
public:
    wxPelgorEquationEditor_VariableName(wxPelgorTopWindow *top, wxPelgorEquationEditor *editor, wxWindow *parent);
    bool GetNavigatingFlag() const { return false; }
    void SetVariableName(const char *name);
    wxString GetVariableName() const;
    int GetVariableNameLength() const;
    int CopyVariableName(char *buffer) const;
    void SetFocusToName();
    bool DoesATextControlHaveFocus() const;
    void AddTextControls(std::set<wxWindow *> &windows) const;
    void ApplyEditorFont();
    void PopulateUnits();
    wxString GetUnits() const;
    int GetUnitsLength() const;
    int CopyUnits(char *buffer) const;

private:
    wxPelgorEquationEditor *m_editor;
    wxTextCtrl *m_name = nullptr;
    wxTextCtrl *m_units = nullptr;
    bool m_filling = false;
};

class wxPelgorEquationEditor_Documentation : public wxPanel {
public:
    wxPelgorEquationEditor_Documentation(wxPelgorTopWindow *top, wxPelgorEquationEditor *editor, wxWindow *parent);
    void Populate();
    void AddTextControls(std::set<wxWindow *> &windows) const;
    bool DoesATextControlHaveFocus() const;
    wxString GetComment() const;
    int GetCommentLength() const;
    int CopyComment(char *buffer) const;
    bool GetDocumentationFlag() const;

private:
    wxPelgorEquationEditor *m_editor;
    wxTextCtrl *m_comment = nullptr;
    bool m_supplementary = false;
    bool m_filling = false;
};

// The simulation page comes later: the frame holds none meanwhile.
class wxPelgorEquationEditor_Simulation : public wxPanel {
public:
    bool DoesATextControlHaveFocus() const { return false; }
    void AddTextControls(std::set<wxWindow *> &) const {}
    void SetEquationType(int) {}
    void SetIncrementEnabled(bool) {}
    int CopyRangeMin(char *buffer) const { return *buffer = 0; }
    int CopyRangeMax(char *buffer) const { return *buffer = 0; }
    int CopyRangeIncrement(char *buffer) const { return *buffer = 0; }
};
