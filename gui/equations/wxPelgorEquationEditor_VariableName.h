// The top strip of the equation editor: the variable's name with back and forward steps
// through the equation history, and the units row with its units check.
#pragma once

#include <set>

#include <wx/panel.h>

#include "gui/equations/wxPelgorEquationPanelHost.h"

class wxBitmapButton;
class wxButton;
class wxComboBox;
class wxFlexGridSizer;
class wxStaticText;
class wxTextCtrl;

class wxPelgorEquationEditor_VariableName : public wxPanel {
public:
    wxPelgorEquationEditor_VariableName(wxPelgorEquationTopHost *topWindow, wxPelgorEquationEditorHost *editor,
                                        wxWindow *parent);
    ~wxPelgorEquationEditor_VariableName() override;
    bool Create(wxWindow *parent);
    void CreateControls();

    // True while a history step asks the main window to open another variable: the
    // frame then leaves the history as it is.
    bool GetNavigatingFlag() const { return m_navigating; }
    // Shows name (UTF-8) in the name box, which is disabled, and sets the history buttons.
    void SetVariableName(const char *name);
    wxString GetVariableName() const;
    // The name box's text as UTF-8 into buffer (size bytes with the terminating zero), cut
    // at a whole character when longer; the bytes written without the zero.
    int CopyVariableName(char *buffer, size_t size) const;
    // The bytes of the name box's text in UTF-8.
    int GetVariableNameLength() const;
    void SetFocusToName();
    bool DoesATextControlHaveFocus() const;
    void AddTextControls(std::set<wxWindow *> &windows);
    // The editor's font and colour for the name and units boxes.
    void ApplyEditorFont();

    // The units row. PopulateUnits fills the units box from the model and the edit block
    // and enables the row when there is a variable.
    void PopulateUnits();
    // Fills box with "Dmnl" and every units text of the model, sets it to the edit block's
    // units and enables it; false (box disabled, left as it was) without a variable.
    static bool PopulateUnitsComboBox(wxPelgorEquationTopHost *topWindow, wxPelgorEquationEditorHost *editor,
                                      wxComboBox *box);
    // Red behind an empty enabled units box, else the holder's own colour.
    void UpdateUnitsBackground();
    wxString GetUnits() const;
    int GetUnitsLength() const;
    int CopyUnits(char *buffer, size_t size) const;

    // For tests and the frame's layout.
    wxTextCtrl *GetNameBox() const { return m_nameBox; }
    wxComboBox *GetUnitsBox() const { return m_unitsBox; }
    wxPanel *GetUnitsHolder() const { return m_unitsHolder; }
    wxBitmapButton *GetBackButton() const { return m_backButton; }
    wxBitmapButton *GetForwardButton() const { return m_forwardButton; }
    wxButton *GetCheckUnitsButton() const { return m_checkUnitsButton; }
    // The history menu's commands, as its items send them.
    void OnHistoryMenu(wxCommandEvent &event);
    // Fills the history menu of one direction (before the separator and clear item).
    void FillHistoryMenu(wxMenu *menu, bool backward);
    // The units check of the check-units button.
    void OnCheckUnits(wxCommandEvent &event);

private:
    void OnNameChanged(wxCommandEvent &event);
    void OnHistoryBack(wxCommandEvent &event);
    void OnHistoryForward(wxCommandEvent &event);
    void OnHistoryMenuBack(wxMouseEvent &event);
    void OnHistoryMenuForward(wxMouseEvent &event);
    void ShowHistoryMenu(bool backward);
    void OnNameHelp(wxCommandEvent &event);
    void OnUnitsChanged(wxCommandEvent &event);
    void OnUnitsHelp(wxCommandEvent &event);
    // Opens symbol through the main window with the navigating flag set.
    void Navigate(uint32_t symbol);
    void UpdateHistoryButtons();

    wxPelgorEquationTopHost *m_topWindow;
    wxString m_shownName;
    bool m_navigating = false;
    wxBitmapButton *m_backButton = nullptr;
    wxBitmapButton *m_forwardButton = nullptr;
    wxTextCtrl *m_nameBox = nullptr;
    wxFlexGridSizer *m_grid = nullptr;
    wxStaticText *m_unitsLabel = nullptr;
    wxComboBox *m_unitsBox = nullptr;
    wxButton *m_checkUnitsButton = nullptr;
    wxPanel *m_unitsHolder = nullptr;
    wxBitmapButton *m_unitsHelpButton = nullptr;
    wxColour m_savedUnitsBackground;
    wxPelgorEquationEditorHost *m_editor;
    bool m_filling = false;
};
