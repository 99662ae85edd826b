// The custom graph editor: a modal dialog over a working copy of one graph definition of
// the current model's definition set (its texts, type, size, x axis and one grid row per
// series). OK stores the copy into the set; Cancel leaves the set as it was.
#pragma once

#include <wx/dialog.h>

#include "gui/output/custom_graph_form.h"

class control_page_host;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxStaticText;
class wxTextCtrl;
struct tag_graph_def;

class wxPelgorCustomGraphEditor : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorCustomGraphEditor);

public:
    // What ShowModal returns.
    static constexpr int accepted = 4;
    static constexpr int cancelled = 16;

    wxPelgorCustomGraphEditor() = default;
    wxPelgorCustomGraphEditor(control_page_host *owner, wxWindow *parent, const wxPoint &pos = wxDefaultPosition,
                              const wxSize &size = wxDefaultSize,
                              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);

    // Prepares the working copy of the named definition (empty name: a new one; copy: a
    // copy under a new free name) and shows it. Call once. Without a working copy (no
    // model, the name is missing, the definition is no graph, the user declined) the
    // controls stay empty and OK stores nothing; the caller tells the user about a
    // definition that is no graph.
    void LoadDefinition(const wxString &name, bool copy);
    // Writes the controls into the working copy; nothing without one.
    void SaveDefinition();
    bool HasWorkingCopy() const { return m_record != nullptr; }

    // The controls, for tests.
    wxTextCtrl *GetNameText() const { return m_name; }
    wxTextCtrl *GetTitleText() const { return m_title; }
    wxTextCtrl *GetXAxisText() const { return m_xAxis; }
    wxTextCtrl *GetXMinText() const { return m_xMin; }
    wxTextCtrl *GetXMaxText() const { return m_xMax; }
    wxTextCtrl *GetStackText() const { return m_stack; }
    wxCheckBox *GetFillCheck() const { return m_fill; }
    wxCheckBox *GetWipCheck() const { return m_wip; }
    wxChoice *GetTypeChoice() const { return m_type; }
    wxGrid *GetSeriesGrid() const { return m_grid; }
    wxButton *GetAddRowButton() const { return m_addRow; }
    wxButton *GetRemoveRowButton() const { return m_removeRow; }

private:
    void CreateControls();
    void CreateSeriesGrid(wxWindow *parent, wxSizer *sizer);
    void ShowForm(const tag_custom_graph_form &form);
    tag_custom_graph_form ReadForm() const;
    // Appends a row with a button in its pick column.
    void AppendRow();
    // The stack text, its label and the fill box go with the stacked type only.
    void UpdateStackControls();
    // Every column but the last fits its contents; the variable column takes what is left.
    void FitColumns();
    // Opens the variable picker over initial; true and *name when one was chosen.
    bool PickVariable(const wxString &initial, wxString *name);

    void OnGraphTypeChoice(wxCommandEvent &event);
    void OnPickXAxisVariable(wxCommandEvent &event);
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnAddRow(wxCommandEvent &event);
    void OnRemoveRow(wxCommandEvent &event);
    void OnPickRowVariable(wxCommandEvent &event);
    void OnGridSize(wxSizeEvent &event);
    void OnGridCellLeftClick(wxGridEvent &event);

    tag_graph_def *m_record = nullptr;  // the working copy; the engine's edit record owns it
    control_page_host *m_owner = nullptr;
    wxString m_definitionName;

    wxTextCtrl *m_name = nullptr;
    wxTextCtrl *m_title = nullptr;
    wxCheckBox *m_titleHidden = nullptr;
    wxTextCtrl *m_stamp = nullptr;
    wxTextCtrl *m_stamp2 = nullptr;
    wxCheckBox *m_softBounds = nullptr;
    wxChoice *m_type = nullptr;
    wxStaticText *m_stackLabel = nullptr;
    wxTextCtrl *m_stack = nullptr;
    wxCheckBox *m_fill = nullptr;
    wxTextCtrl *m_width = nullptr;
    wxTextCtrl *m_height = nullptr;
    wxCheckBox *m_wip = nullptr;
    wxTextCtrl *m_maxPoints = nullptr;
    wxTextCtrl *m_xAxis = nullptr;
    wxTextCtrl *m_xLabel = nullptr;
    wxCheckBox *m_xLabelHidden = nullptr;
    wxCheckBox *m_labelIntervals = nullptr;
    wxTextCtrl *m_xMin = nullptr;
    wxTextCtrl *m_xMax = nullptr;
    wxTextCtrl *m_xDiv = nullptr;
    wxTextCtrl *m_yDiv = nullptr;
    wxCheckBox *m_noLegend = nullptr;
    wxGrid *m_grid = nullptr;
    wxButton *m_addRow = nullptr;
    wxButton *m_pickRow = nullptr;
    wxButton *m_removeRow = nullptr;
};
