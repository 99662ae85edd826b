// The project pane's file tree: the current model's folder as the one root that never
// folds away, kept up to date by a file-system watcher, files opened by kind on a double
// click or Enter, and a context menu to show, copy, rename and delete a file.
#pragma once

#include <functional>
#include <memory>

#include <wx/treectrl.h>  // first: the directory control needs the toolkit's settings
#include <wx/dirctrl.h>
#include <wx/fswatcher.h>

class wxPelgorTopWindow;

class wxPelgorProjectExplorer : public wxGenericDirCtrl {
public:
    wxPelgorProjectExplorer(wxWindow *parent, wxWindowID id, const wxString &rootPath);
    ~wxPelgorProjectExplorer() override;

    void SetPelgorTopWindowParent(wxPelgorTopWindow *window) { m_topWindow = window; }
    // Shows path as the project folder and watches it in place of the last one.
    void SetRootPath(const wxString &path);
    const wxString &GetRootPath() const { return m_rootPath; }
    wxTreeItemId GetRootItem() const { return m_rootItem; }

    // The context menu's operations on a file (a folder or an empty path is refused). A new
    // name is a bare file name in the file's own folder; an existing file is never
    // overwritten. Each reports its failure in a message box and gives false.
    bool CopyOrRenameFile(int command, const wxString &path, const wxString &newName);
    bool DeleteFile(const wxString &path);
    // Starts the desktop's opener on the folder of path, without a shell.
    bool RevealFile(const wxString &path);

    // Tests answer the text prompt and the questions here (an empty text cancels).
    static void SetAnswersForTest(std::function<wxString(const wxString &)> answer);

protected:
    void SetupSections() override;

private:
    void OnFileSystemEvent(wxFileSystemWatcherEvent &event);
    void OnFileActivated(wxTreeEvent &event);
    void OnItemRightClick(wxTreeEvent &event);
    void OnRootCollapsing(wxTreeEvent &event);
    void OnRevealItem(wxCommandEvent &event);
    void OnCopyItem(wxCommandEvent &event);
    void OnRenameItem(wxCommandEvent &event);
    void OnDeleteItem(wxCommandEvent &event);
    void OnDoFileOperation(wxCommandEvent &event, int command);
    void ShowFailure(long key, const wxString &path, const wxString &other = wxString());

    wxString m_rootPath;
    wxTreeItemId m_rootItem;
    wxString m_itemPath;
    wxPelgorTopWindow *m_topWindow = nullptr;
    std::unique_ptr<wxFileSystemWatcher> m_watcher;
};

enum project_explorer_command {
    id_pex_reveal = 6461,
    id_pex_copy = 6462,
    id_pex_rename = 6463,
    id_pex_delete = 6464,
};
