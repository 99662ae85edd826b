// The constant-change dialog: the constants of the current model as a tree (a row per
// constant, a row per element of a subscripted one) with units and values, filtered by
// name. In mode 0 edited values only go into the dialog's change list, which its opener
// reads after OK. In mode 2, shown without a modal loop while a game is paused, it lists
// the gaming variables with their values in the game, and an edited value goes into the
// game at once; its button closes it. In modes 1 and 3 an edited constant goes at once
// into the values the run starts from, asking for a live re-run in live mode; mode 1 has
// one button that closes it, mode 3 OK and Cancel.
#pragma once

#include <cstdint>
#include <map>

#include <wx/dialog.h>

class wxDataViewCtrl;
class wxDataViewEvent;
class wxTextCtrl;
class wxPelgorSimControlHost;
class wxPelgorConstantChangeDialogDataViewModel;

struct wxPelgorConstantChangeDialog_Record {
    wxString name;  // the lower-cased variable name, an element's "[...]" after it
    double value = 0;
};

class wxPelgorConstantChangeDialog : public wxDialog {
public:
    // Return codes of ShowModal.
    enum { accepted = 4, cancelled = 16 };
    enum { mode_change_list = 0, mode_run_values = 1, mode_gaming = 2, mode_run_values_modal = 3 };

    wxPelgorConstantChangeDialog(int mode, const wxString &filter, wxPelgorSimControlHost *host, wxWindow *parent,
                                 const wxPoint &pos = wxDefaultPosition,
                                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~wxPelgorConstantChangeDialog() override;

    // Rebuilds the tree: constants whose lower-cased name holds the lower-cased filter.
    void PopulateDataModel(const wxString &filter);
    // Rebuilds the tree with the filter as it stands (a gaming dialog at each pause).
    void RefreshFromFilter();
    // An edited value: into the change list, keyed by value slot (mode 0), into the paused
    // game (mode 2) or into the run buffers (modes 1 and 3).
    void OnValueChanged(const wxString &fullName, int64_t slot, double value);
    const std::map<long, wxPelgorConstantChangeDialog_Record> &GetChangeList() const { return m_changes; }
    wxDataViewCtrl *GetTree() const { return m_tree; }
    wxTextCtrl *GetFilterCtrl() const { return m_filterCtrl; }
    wxPelgorConstantChangeDialogDataViewModel *GetModel() const { return m_model; }
    void OnOK(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);

private:
    void CreateControls();
    void OnFilterText(wxCommandEvent &event);
    void OnClearFilter(wxCommandEvent &event);
    void OnItemExpanded(wxDataViewEvent &event);
    void OnItemCollapsed(wxDataViewEvent &event);
    void SaveGeometry();

    wxTextCtrl *m_filterCtrl = nullptr;
    wxDataViewCtrl *m_tree = nullptr;
    wxPelgorSimControlHost *m_host;
    wxString m_initialFilter;
    std::map<long, wxPelgorConstantChangeDialog_Record> m_changes;
    int m_mode;
    wxPelgorConstantChangeDialogDataViewModel *m_model = nullptr;
};
