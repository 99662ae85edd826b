// The struxel browser: a docking pane of the main window with the library's tree of
// categories and struxels, the sketch of the struxel open (read-only), the entries opened so
// far, bookmarks, the guide, and the tool that inserts the shown struxel into the model.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <wx/aui/aui.h>
#include <wx/panel.h>

#include "gui/dialogs/struxel_library.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

class wxChoice;
class wxDataViewEvent;
class wxDataViewItem;
class wxDataViewTreeCtrl;

// What the browser asks of the main window.
struct tag_struxel_host {
    // Pastes the kept structure into the main window's shown view (with its undo point).
    std::function<void()> paste;
    // Whether the main window offers its command id now (Insert edits the main model).
    std::function<bool(int)> allowed;
};

class wxPelgorStruxelsWindow : public wxPanel, public wxPelgorSketchHost {
public:
    // Tool ids.
    static constexpr int id_insert = 6453;
    static constexpr int id_add_bookmark = 6455;
    static constexpr int id_remove_bookmark = 6456;
    static constexpr int id_bookmarks = 6457;
    static constexpr int id_guide = 6458;

    wxPelgorStruxelsWindow(wxWindow *parent, tag_struxel_host host);
    ~wxPelgorStruxelsWindow() override;

    // Makes sure the library index can be found, asking for its folder when the struxel
    // folder preference does not hold it; false when it cannot be found.
    static bool OpenStruxelModel(wxWindow *parent);
    // Loads file (relative to the struxel folder) and shows it under display_name; false
    // (reported) when it cannot be loaded, leaving what was shown as it was.
    bool OpenStruxel(const wxString &display_name, const wxString &file);
    // A variable of the index was picked: a struxel's comment opens its model file, any
    // other comment is shown. Nothing while a struxel file (not the index) is shown.
    void SelectStruxel(uint32_t symbol);
    // Copies every object of the shown struxel and pastes it into the main window's view.
    void InsertStruxel();
    void CloseStruxelModel();

    // Bookmarks: the entry selected in the choice becomes one, or stops being one.
    void AddBookmark();
    void RemoveBookmark();
    void OpenGuide();
    // Gives the tools their states: the main window calls it with its own at idle.
    void UpdateTools();

    const wxString &GetCurrentFile() const { return m_currentFile; }
    model_hnd GetStruxelModel() const { return m_part.model; }
    const struxel_bookmarks &GetBookmarks() const { return m_bookmarks; }
    wxChoice *GetEntryChoice() const { return m_choice; }
    wxDataViewTreeCtrl *GetTree() const { return m_tree; }
    wxAuiToolBar *GetToolBar() const { return m_toolbar; }
    wxPelgorSketchPanel *GetSketchPanel() const { return m_sketch; }
    // The tree item's variable name ("struxel.mdl" for the first item).
    wxString GetTreeName(const wxDataViewItem &item) const;
    // Chooses a tree item as a click on it does.
    void ChooseTreeItem(const wxDataViewItem &item);

    // wxPelgorSketchHost: a read-only sketch of the struxel model.
    tag_model_window_part *GetSketchSpecific() override { return &m_part; }
    int GetSketchToolID() override { return sketch_tool_lock; }
    int GetRunMode() override { return 0; }
    bool IsOldSketchActive() override { return false; }
    void SwitchToView(int) override {}
    void SetHideLevel(int) override {}

private:
    void BuildToolBar();
    void BuildTree();
    void AddTreeNode(const wxDataViewItem &parent, const wxString &name, int depth);
    void WriteBookmarks();
    void OnBookmarksMenu(wxAuiToolBarEvent &event);
    // The display name selected in the entry choice, empty for none.
    wxString SelectedEntry() const;

    tag_struxel_host m_host;
    wxAuiManager m_aui;
    wxAuiToolBar *m_toolbar = nullptr;
    wxPelgorSketchPanel *m_sketch = nullptr;
    wxChoice *m_choice = nullptr;
    wxDataViewTreeCtrl *m_tree = nullptr;
    std::map<wxString, wxString> m_opened;  // display name to file, as passed to OpenStruxel
    struxel_bookmarks m_bookmarks;
    tag_model_window_part m_part;           // the struxel model and the view shown
    wxString m_currentFile;
    std::map<int64_t, wxString> m_treeNames;
};
