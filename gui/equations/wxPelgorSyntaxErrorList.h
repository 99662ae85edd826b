// The syntax-error list: the show-limit row, the twelve category filter boxes, the tree
// of messages and its tool bar (re-check, copy, find on sketch, settings, fix usage
// flags). Records come in through AddErrorLine from any thread and are committed and
// shown by FlushPendingErrors on the main thread.
#pragma once

#include <array>

#include <wx/dataview.h>
#include <wx/panel.h>

#include "gui/equations/syntax_error_store.h"
#include "gui/equations/wxPelgorSyntaxErrorListModel.h"

class syntax_error_host;
class wxCheckBox;
class wxChoice;
class wxToolBar;

// The twelve category boxes, in category order; null until built. The settings dialog
// keeps its own boxes the same way.
struct wxPelgorSyntaxErrorList_CheckBoxes {
    std::array<wxCheckBox *, n_error_categories> m_boxes{};
};

class wxPelgorSyntaxErrorList : public wxPanel, public wxPelgorSyntaxErrorList_CheckBoxes {
public:
    enum {
        id_refresh = 6508,
        id_copy = 6509,
        id_find_on_sketch = 6511,
        id_fix_usage_flags = 6512,
        id_settings = 6520,
    };
    wxPelgorSyntaxErrorList(syntax_error_host *host, wxWindow *parent);

    // Any thread.
    void AddErrorLine(const PELGOR_ERROR_STRUCT &record);
    // Main thread: commits the queued records and shows the list again (nothing while
    // the host holds updates back).
    void FlushPendingErrors();
    int GetErrorCount(int kind) const { return m_store.ErrorCount(kind); }
    void ClearErrorList();
    void RefreshErrorList();
    // Refills the view; clicked is the category box just clicked (Ctrl: only it stays on).
    void PopulateErrorList(wxCheckBox *clicked);

    static void FillShowLimitChoice(wxChoice *choice);
    // The text Copy puts on the clipboard for the selected rows.
    wxString GetErrorListText() const;
    // Tests and the window's own commands.
    const syntax_error_store &GetStore() const { return m_store; }
    wxDataViewCtrl *GetDataView() const { return m_dataView; }
    wxPelgorSyntaxErrorListModel *GetModel() const { return m_model.get(); }
    wxChoice *GetShowLimitChoice() const { return m_showLimitChoice; }
    wxToolBar *GetToolBar() const { return m_toolBar; }
    int GetShowLimit() const { return m_showLimit; }
    // Toggles the supplementary flag of every variable a note names; the flags toggled.
    int FixUsageFlags();

private:
    void CreateControls();
    void CreateToolBar(wxWindow *parent, wxSizer *sizer);
    void AddCategoryCheckBox(wxSizer *sizer, wxWindow *parent, int slot, bool checked);
    void UpdateCategoryCheckBoxLabel(wxCheckBox *box, uint32_t kind, uint32_t subkind);
    void AutoSizeAllCols();
    int BestColumnWidth(unsigned int column) const;
    void UpdateToolStates();
    void UpdateShowLimit();
    void SetAllCategoryCheckBoxes(bool on);
    void OnShowLimitChoice(wxCommandEvent &event);
    void OnCategoryCheckBox(wxCommandEvent &event);
    void OnItemActivated(wxDataViewEvent &event);
    void OnSelectionChanged(wxDataViewEvent &event);
    void OnRefresh(wxCommandEvent &event);
    void OnCopy(wxCommandEvent &event);
    void OnFindOnSketch(wxCommandEvent &event);
    void OnSettings(wxCommandEvent &event);
    void OnFixUsageFlags(wxCommandEvent &event);
    static void AppendErrorLineText(wxString &text, const PELGOR_ERROR_STRUCT &record);

    syntax_error_host *m_host;
    syntax_error_store m_store;
    int m_showLimit = 50;
    wxChoice *m_showLimitChoice = nullptr;
    wxObjectDataPtr<wxPelgorSyntaxErrorListModel> m_model;
    wxDataViewCtrl *m_dataView = nullptr;
    wxToolBar *m_toolBar = nullptr;
};
