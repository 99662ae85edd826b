// The first page of the equation editor: a notebook with one equation page per equation of
// the edited variable. It builds the pages from the edit block, adds and deletes
// equations, stores every page into the block before a check or a save, and shows a
// check error on the page of the failing equation.
#pragma once

#include <cstdint>
#include <set>

#include <wx/panel.h>

class wxAuiNotebookEvent;
class wxPelgorEquationPaneHost;
class wxPelgorEquationEditor;
class wxPelgorEquationEditor_EquationDefinition;
class wxPelgorEquationEditor_EquationPanelNotebook;

class wxPelgorEquationEditor_EquationPanel : public wxPanel {
public:
    wxPelgorEquationEditor_EquationPanel(wxPelgorEquationPaneHost *topWindow, wxPelgorEquationEditor *editor,
                                         wxWindow *parent);
    bool Create(wxWindow *parent);

    // Rebuilds the pages from the edit block, one per equation, numbered by position.
    void Populate();
    void RelabelPages();
    // The add button shows when forced or when the variable is subscripted.
    void SetAddButton(bool force);
    // Appends an equation with its starting text and selects its new page.
    void AddEquation();
    // Asks, then deletes the selected equation and applies the rest to the model at once;
    // false keeps the page (the last equation, or the user said No).
    bool DeleteEquation();
    void StoreEquations();
    bool FocusFirstEquation();
    // Every page holds a constant (sub-type 3).
    bool AreAllEquationsConstants() const;
    void ShowCheckError(int page, const wxString &message, int code);
    void ClearCheckErrors(int page);
    void CollectTextWindows(std::set<wxWindow *> &windows) const;
    void ApplyEditorFont();
    bool DoesATextControlHaveFocus() const;
    wxPelgorEquationEditor_EquationDefinition *GetEquationDefinition(uint32_t number) const;
    // The page at a notebook position; null outside.
    wxPelgorEquationEditor_EquationDefinition *GetPage(size_t position) const;
    size_t GetPageCount() const;
    wxPelgorEquationEditor_EquationPanelNotebook *GetNotebook() const { return m_notebook; }

private:
    void CreateControls();
    void OnButtonClicked(wxAuiNotebookEvent &event);
    void OnTabRightUp(wxAuiNotebookEvent &event);
    void OnPageClose(wxAuiNotebookEvent &event);
    void AddPage(uint32_t number, bool select);

    wxPelgorEquationPaneHost *m_topWindow;
    wxPelgorEquationEditor *m_editor;
    wxPelgorEquationEditor_EquationPanelNotebook *m_notebook = nullptr;
};
