// The variables page of the control panel (kind 0) and the selection-history pane (kind
// 2): a list of variable names narrowed by name, type and group, in which a double click
// or Enter makes a variable the workbench variable. Kind 1, the views page, lists the
// model's views narrowed by name and by a variable they show; a double click shows one.
#pragma once

#include <set>
#include <vector>

#include <wx/window.h>

#include "engine/model/model_block.h"
#include "gui/output/variable_list_filter.h"

class control_page_host;
class wxAuiToolBar;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

// Why a refresh of the page runs; a handler sets it only for the refresh it causes.
enum variable_list_reason {
    reason_none = 0,
    reason_variable_choice = 1,
    reason_double_click = 2,
    reason_group_choice = 4,
    reason_filter_text = 5
};

class wxPelgorVariableList : public wxWindow {
    wxDECLARE_DYNAMIC_CLASS(wxPelgorVariableList);

public:
    // Tool ids of the page's tool bar.
    enum { tool_clear_history = 6290, tool_find = 6291, tool_save_list = 6292 };
    // The main window's command that finds the workbench variable on the sketch.
    static constexpr int find_workbench_command = 6064;

    wxPelgorVariableList() = default;
    // kind 0 the variables page, 1 the views page, 2 the selection-history pane. The
    // caption is not used.
    wxPelgorVariableList(control_page_host *host, int kind, wxWindow *parent, wxWindowID id = wxID_ANY,
                         const wxString &caption = wxString(), const wxPoint &pos = wxDefaultPosition,
                         const wxSize &size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow *parent, wxWindowID id, const wxString &caption, const wxPoint &pos, const wxSize &size,
                long style);

    // Refills the list from the current model (or the history); keepSelection keeps the
    // selected items while a double click of this list is being handled.
    void UpdateControls(bool keepSelection);
    // The filter field keeps its own keystrokes instead of passing them to the sketch.
    void AddKeyInputWindows(std::set<wxWindow *> &windows);

    // Fills list with the names that pass the boxes (the last three may be null: the FVAR
    // and gaming boxes count as off, the unplaced box as on), the filter field and the
    // group choice (item 0 all groups); kind 2 lists the host's selection history. The
    // model is the host's, else the engine's current one; without one the list keeps its
    // items.
    static void UpdateControls_VariableList(int kind, control_page_host *host, wxListBox *list,
                                            wxCheckBox *constantsBox, wxCheckBox *unchangeableBox,
                                            wxCheckBox *levelsBox, wxCheckBox *auxiliariesBox,
                                            wxCheckBox *lookupsBox, wxCheckBox *exgBox, wxCheckBox *dataBox,
                                            wxCheckBox *initialsBox, wxCheckBox *constraintsBox,
                                            wxCheckBox *testInputsBox, wxCheckBox *timeBaseBox, wxCheckBox *fvarBox,
                                            wxCheckBox *unplacedBox, wxCheckBox *gamingBox, wxTextCtrl *filterField,
                                            wxChoice *groupChoice, int reason, bool keepSelection);
    // Writes the list's items to path, one per line ended by a line feed, UTF-8: beside
    // the file first, then renamed over it. false when nothing was written.
    static bool WriteNameList(const wxString &path, wxListBox *list);
    // Item 0 "all groups", then the model's groups.
    static void PopulateGroupsCombo(control_page_host *host, wxChoice *choice);

    // For tests and the pane's owner.
    wxListBox *GetList() const { return m_list; }
    wxTextCtrl *GetFilterField() const { return m_filterField; }
    wxChoice *GetGroupChoice() const { return m_groupChoice; }
    wxChoice *GetElementChoice() const { return m_elementChoice; }
    wxChoice *GetVariableChoice() const { return m_variableChoice; }
    wxCheckBox *GetTypeBox(variable_box box) const { return m_boxes[box]; }
    wxAuiToolBar *GetToolBar() const { return m_toolBar; }
    int GetKind() const { return m_kind; }

private:
    void CreateControls();
    void CreateListToolBar(wxWindow *parent);
    void PopulateSubscriptsCombo(uint32_t symbol);
    // Item 0 "------" (no variable), then the variables a view may show; kept as it is
    // while the choice itself or a double click causes the refresh.
    void PopulateVariablesCombo();
    void UpdateViewList();
    void SelectAllTypes(bool on);
    model_hnd Model() const;

    void OnFilterTextChange(wxCommandEvent &event);
    void OnFilterTextEnter(wxCommandEvent &event);
    void OnVarsListDoubleClick(wxCommandEvent &event);
    void OnVarsListSelectionChange(wxCommandEvent &event);
    void OnVariablesComboChange(wxCommandEvent &event);
    void OnShowCheckBox(wxCommandEvent &event);
    void OnGroupsComboChange(wxCommandEvent &event);
    void OnSelectAllTypes(wxCommandEvent &event);
    void OnDeselectAllTypes(wxCommandEvent &event);
    void OnSaveSelectionHistory(wxCommandEvent &event);
    void OnClearSelectionHistory(wxCommandEvent &event);
    void OnFindSelectionHistory(wxCommandEvent &event);
    void PickSelected();

    control_page_host *m_host = nullptr;
    int m_kind = 0;
    wxListBox *m_list = nullptr;
    wxCheckBox *m_boxes[n_variable_boxes] = {};
    wxStaticText *m_filterLabel = nullptr;
    wxTextCtrl *m_filterField = nullptr;
    wxChoice *m_elementChoice = nullptr;
    wxChoice *m_variableChoice = nullptr;
    wxChoice *m_groupChoice = nullptr;
    int m_updateReason = reason_none;
    wxAuiToolBar *m_toolBar = nullptr;
};
