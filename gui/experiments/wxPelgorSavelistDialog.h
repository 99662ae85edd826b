// The save-list dialog: the model's saved variables with a tick each, the names a save
// list (".lst") holds ticked, and opening, saving and starting such files.
#pragma once

#include <wx/dialog.h>

class experiment_host;
class wxPelgorSaveListCheckListBox;
class wxButton;
class wxTextCtrl;

class wxPelgorSavelistDialog : public wxDialog {
public:
    // kind 0 shows three lines of instructions above the list.
    wxPelgorSavelistDialog(int kind, const wxString &fileName, experiment_host *host, wxWindow *parent,
                           const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // A name that is not empty gets the extension "lst".
    void SetFileName(const wxString &name);
    wxString GetFileName() const { return m_fileName; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsModified() const { return m_modified; }
    wxPelgorSaveListCheckListBox *GetList() const { return m_list; }
    wxTextCtrl *GetFileText() const { return m_fileText; }

    // The model's saved variables, unticked.
    void FillList();
    // Ticks the names of the file, appending those the model lacks.
    void LoadFile();
    // true when the caller may go on: nothing unsaved, or the user's answer allows it.
    bool CheckSaveChanges();
    void SetAllTicks(bool tick);
    // Flips the entry named name (any case); select also selects its row.
    void ToggleParameter(const wxString &name, bool select);

    // Saving reports its outcome in the event's integer: 1 saved, 0 cancelled or failed.
    void OnSave(wxCommandEvent &event);
    void OnSaveAs(wxCommandEvent &event);
    void OnFinished(wxCommandEvent &event);

private:
    bool Create(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style);
    void CreateControls();
    int FindEntry(const wxString &name) const;
    // Ends the step in the main window and leaves the modal loop of the opener.
    void EndStep();
    void StoreFileNameInModel();
    void OnOpen(wxCommandEvent &event);
    void OnNew(wxCommandEvent &event);
    void OnListTick(wxCommandEvent &event);
    void OnSelectAll(wxCommandEvent &event);
    void OnDeselectAll(wxCommandEvent &event);
    void OnClearInvalidEntries(wxCommandEvent &event);
    void OnPrev(wxCommandEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);

    int m_kind;
    experiment_host *m_host;
    wxString m_fileName;
    bool m_modified = false;
    wxTextCtrl *m_fileText = nullptr;
    wxPelgorSaveListCheckListBox *m_list = nullptr;
};
