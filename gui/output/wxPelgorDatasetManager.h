// The datasets page of the control panel: the run files of the model's folder that are not
// loaded on the left, the model's display runs in their order on the right, and the tools
// to load, unload, open, delete, reorder and sort them.
#pragma once

#include <vector>

#include <wx/window.h>

class control_page_host;
class wxBitmapButton;
class wxChoice;
class wxListBox;
class wxMouseEvent;
class wxToolBar;

class wxPelgorDatasetManager : public wxWindow {
public:
    // Tool ids of the page's tool bar.
    enum { tool_open = 6525, tool_refresh = 6526, tool_delete = 6527 };
    // Modes of MoveSelected.
    enum { move_up = 0, move_down = 1, move_to_top = 2, move_to_bottom = 3 };

    // The id and the caption are not used: the page is one of a kind.
    wxPelgorDatasetManager(control_page_host *host, wxWindow *parent, wxWindowID id = wxID_ANY,
                           const wxString &caption = wxString(), const wxPoint &pos = wxDefaultPosition,
                           const wxSize &size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    ~wxPelgorDatasetManager() override = default;

    // Rebuilds both lists from the model's display runs and its folder; the flag changes
    // nothing.
    void RefreshLists(bool);

    // For the control panel's key routing and for tests.
    wxListBox *GetAvailableList() const { return m_available; }
    wxListBox *GetLoadedList() const { return m_loaded; }
    wxBitmapButton *GetButton(int index) const { return m_buttons[index]; }
    wxToolBar *GetToolBar() const { return m_toolBar; }
    wxChoice *GetPositionChoice() const { return m_position; }
    // The actions behind the buttons and tools, for the handlers and for tests.
    void TransferSelected(wxListBox *list);
    void MoveSelected(int mode);
    void SortLoaded(bool descending);
    // Deletes the chosen files of the active list after asking (ask false: the answer is
    // Yes). A loaded run's file goes only once it is no longer a display run.
    void DeleteSelected(bool ask);
    void SetActiveList(wxListBox *list);
    // The tooltip text of a run file: its name, title and counts; empty when it cannot be
    // read.
    wxString RunToolTipText(const wxString &name);

    // Button order in GetButton.
    enum { button_load, button_unload, button_top, button_up, button_down, button_bottom, button_sort_up,
           button_sort_down, n_buttons };

private:
    void CreateControls();
    void CreateToolbar();
    void FillLoadedList();
    void FillAvailableList();
    void UpdateButtons(wxListBox *list);
    void StoreOrder();
    void UpdateToolTip(wxListBox *list);
    bool RunsMayChange();
    bool IsDisplayRun(const wxString &name);

    void OnOpenDataset(wxCommandEvent &event);
    void OnDeleteDatasets(wxCommandEvent &event);
    void OnRefresh(wxCommandEvent &event);
    void OnLoadPositionChoice(wxCommandEvent &event);
    void OnLoadedDoubleClick(wxCommandEvent &event);
    void OnLoadedMouseMove(wxMouseEvent &event);
    void OnAvailableMouseMove(wxMouseEvent &event);

    control_page_host *m_host;
    wxListBox *m_available = nullptr;
    wxListBox *m_loaded = nullptr;
    wxListBox *m_active = nullptr;
    wxBitmapButton *m_buttons[n_buttons] = {};
    wxToolBar *m_toolBar = nullptr;
    wxChoice *m_position = nullptr;
};
