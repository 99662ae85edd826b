// The data files page: the ordered list of data files the model names for its runs. Files
// are added through a file dialog, removed with a button or the Delete key, and moved by
// dragging with the Control key held. The list is stored only when the dialog applies.
#pragma once

#include <wx/treebase.h>

#include "gui/experiments/wxPelgorSimControlPage.h"

class wxTreeCtrl;
class wxTreeEvent;
class wxPelgorSimControlHost;

class wxPelgorSimControlDialog_DATAFiles : public wxPelgorSimControlPage {
public:
    wxPelgorSimControlDialog_DATAFiles(wxPelgorSimControlHost *host, wxWindow *parent, wxWindowID id = wxID_ANY,
                                       const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                       long style = wxTAB_TRAVERSAL);

    // Stores the names joined by ","; an empty list leaves the model without one.
    void OnDismiss(wxCommandEvent &event) override;
    int GetDataFileCount() const;
    void AddDataFile(const wxString &name);
    // Empty when index is not below the count.
    wxString GetDataFile(int index) const;
    void ClearDataFiles();
    // Adds path (relative to the model's folder when inside it) unless its name holds a
    // comma, which the stored list could not keep apart (a message says so). true when added.
    bool AddChosenFile(const wxString &path);
    wxTreeCtrl *GetTree() const { return m_dataFilesTree; }
    void OnRemoveDataFile(wxCommandEvent &event);

private:
    void CreateControls();
    void OnAddDataFile(wxCommandEvent &event);
    void OnTreeKeyUp(wxKeyEvent &event);
    void OnBeginDrag(wxTreeEvent &event);
    void OnEndDrag(wxTreeEvent &event);

    wxPelgorSimControlHost *m_host;
    wxTreeCtrl *m_dataFilesTree = nullptr;
    wxTreeItemId m_dragged;
};
