// The project pane's file tree. File operations act in the file's own folder: a bare new
// name never lands in whatever folder the process happens to be working in.
#include "gui/mainwindow/wxPelgorProjectExplorer.h"

#include <string>

#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/wxPelgorMenu.h"
#include "gui/mainwindow/open_by_kind.h"
#include "gui/app_support/project_messages.h"
#include "gui/sketch/link_policy.h"

namespace {
// Shows one folder as a tree and runs file commands on the item last right-clicked. The right
// click stores that item's path in m_itemPath, and the menu handlers pass it to the public
// operations, which check it again and rebuild the tree after a change. The watcher rebuilds the
// tree too, when names change in the root folder. Each rebuild goes through SetupSections, so
// m_rootPath must be set before it. Boxes and prompts go through answer_for_test when it is set.
std::function<wxString(const wxString &)> answer_for_test;

// A box or question; in tests the answer function says "yes" to agree.
bool confirm(wxWindow *parent, const wxString &text)
{
    // Only the exact text "yes" agrees; another answer, even an empty one, declines.
    if (answer_for_test) return answer_for_test(text) == wxS("yes");
    return wxMessageBox(text, GetMessageText(key_pex_caption), wxYES_NO | wxCENTRE, parent) == wxYES;
}

void inform(const wxString &text)
{
    if (answer_for_test) {
        // The test function sees the message; its answer is dropped.
        answer_for_test(text);
        return;
    }
    wxMessageBox(text, GetMessageText(key_pex_caption), wxOK | wxCENTRE);
}

// A name for a file beside the first: no folder part, not "." or "..".
bool is_bare_name(const wxString &name)
{
    // "b.mdl" passes, while "sub/b.mdl" and an empty name do not.
    return !name.empty() && name != wxS(".") && name != wxS("..") && name.find('/') == wxString::npos;
}
}  // namespace

void wxPelgorProjectExplorer::SetAnswersForTest(std::function<wxString(const wxString &)> answer)
{
    answer_for_test = std::move(answer);
}

wxPelgorProjectExplorer::wxPelgorProjectExplorer(wxWindow *parent, wxWindowID id, const wxString &rootPath)
    : m_rootPath(rootPath)
{
    // Hidden before Create, the window does not flash up before its owner shows it.
    Hide();
    m_watcher = std::make_unique<wxFileSystemWatcher>();
    // Events go to the owner, so it is set before a folder is added.
    m_watcher->SetOwner(this);
    Bind(wxEVT_FSWATCHER, &wxPelgorProjectExplorer::OnFileSystemEvent, this);
    // The base is built in two steps so that Create, which fills the tree, reaches this class's
    // SetupSections with m_rootPath already set. The tree control exists only after this call, so
    // its handlers are bound below.
    Create(parent, id, rootPath, wxDefaultPosition, wxDefaultSize, static_cast<long>(wxDIRCTRL_3D_INTERNAL) | wxBORDER_NONE);
    Bind(wxEVT_DIRCTRL_FILEACTIVATED, &wxPelgorProjectExplorer::OnFileActivated, this);
    Bind(wxEVT_MENU, &wxPelgorProjectExplorer::OnRevealItem, this, id_pex_reveal);
    Bind(wxEVT_MENU, &wxPelgorProjectExplorer::OnCopyItem, this, id_pex_copy);
    Bind(wxEVT_MENU, &wxPelgorProjectExplorer::OnRenameItem, this, id_pex_rename);
    Bind(wxEVT_MENU, &wxPelgorProjectExplorer::OnDeleteItem, this, id_pex_delete);
    GetTreeCtrl()->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &wxPelgorProjectExplorer::OnItemRightClick, this);
    GetTreeCtrl()->Bind(wxEVT_TREE_ITEM_COLLAPSING, &wxPelgorProjectExplorer::OnRootCollapsing, this);
    // DirName takes the whole path as a folder; a plain wxFileName would read the last part as a
    // file name. Add watches the folder's direct contents, not its subfolders.
    if (!rootPath.empty()) m_watcher->Add(wxFileName::DirName(rootPath), wxFSW_EVENT_ALL);
}

wxPelgorProjectExplorer::~wxPelgorProjectExplorer()
{
    if (m_watcher) m_watcher->RemoveAll();
}

void wxPelgorProjectExplorer::SetupSections()
{
    if (m_rootPath.empty()) {
        wxGenericDirCtrl::SetupSections();
        return;
    }
    // "/home/models/river" is labelled "river"; "/" has no folder parts, so the path itself is the
    // label.
    wxString label = wxFileName::DirName(m_rootPath).GetDirs().empty() ? m_rootPath
                                                                       : wxFileName::DirName(m_rootPath).GetDirs().Last();
    // A rebuild makes new tree items, so the root's id is stored afresh for OnRootCollapsing to
    // compare with.
    m_rootItem = AddSection(m_rootPath, label, 1);
    ExpandPath(m_rootPath);
}

void wxPelgorProjectExplorer::SetRootPath(const wxString &path)
{
    m_rootPath = path;
    if (m_watcher) {
        // The old watch goes first, so that only the current root is watched.
        m_watcher->RemoveAll();
        if (!path.empty()) m_watcher->Add(wxFileName::DirName(path), wxFSW_EVENT_ALL);
    }
    ReCreateTree();
    if (!path.empty()) SetPath(path);
}

void wxPelgorProjectExplorer::OnFileSystemEvent(wxFileSystemWatcherEvent &event)
{
    const int change = event.GetChangeType();
    // Changes to a file's contents leave the names as they are, so saving a file does not rebuild
    // the tree.
    if (!(change & (wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME))) return;
    Freeze();
    if (IsShown()) ReCreateTree();
    Thaw();
}

void wxPelgorProjectExplorer::OnFileActivated(wxTreeEvent &)
{
    // GetFilePath is empty when the selected item is a folder.
    OpenFileByType(GetFilePath(), m_topWindow);
}

void wxPelgorProjectExplorer::OnRootCollapsing(wxTreeEvent &event)
{
    if (m_rootItem.IsOk() && event.GetItem() == m_rootItem) {
        // The veto keeps the root open; other folders fall through to Skip and fold as usual.
        event.Veto();
        return;
    }
    event.Skip();
}

void wxPelgorProjectExplorer::OnItemRightClick(wxTreeEvent &event)
{
    // GetFilePath reads the selection, so the clicked item must be selected first. For a folder
    // the stored path is empty, which the operations refuse.
    GetTreeCtrl()->SelectItem(event.GetItem());
    m_itemPath = GetFilePath();
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    wxPelgorMenu menu;
    const struct {
        int id;
        long key;
        const char *icon;
    } items[] = {{id_pex_reveal, key_pex_reveal, "search.svg"},
                 {id_pex_copy, key_pex_copy, "copy.svg"},
                 {id_pex_rename, key_pex_rename, "rename.svg"},
                 {id_pex_delete, key_pex_delete, "delete.svg"}};
    for (const auto &item : items) {
        wxMenuItem *entry = new wxMenuItem(&menu, item.id, GetMessageText(item.key));
        wxBitmap icon = LoadToolBitmap(wxString::FromUTF8(item.icon), 16, 16);
        // The bitmap has to be set before the item is appended. The menu then owns the item.
        if (icon.IsOk()) entry->SetBitmap(icon);
        menu.Append(entry);
    }
    PopupMenu(&menu, at);
    event.Skip();
}

void wxPelgorProjectExplorer::ShowFailure(long key, const wxString &path, const wxString &other)
{
    inform(wxString::Format(GetMessageText(key), path, other));
}

bool wxPelgorProjectExplorer::RevealFile(const wxString &path)
{
    if (path.empty()) {
        inform(GetMessageText(key_pex_not_a_file));
        return false;
    }
    // The strings stay in local variables because argv holds only pointers into them. For
    // "/home/models/a.mdl" the folder is "/home/models", passed as one argument even if it
    // contains spaces.
    const std::string folder(wxFileName(path).GetPath().utf8_str());
    const std::string command = link_opener_command();
    const char *argv[] = {command.c_str(), folder.c_str(), nullptr};
    // The call does not wait: true means that the opener was started, not that the folder was
    // shown.
    return wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE) > 0;
}

bool wxPelgorProjectExplorer::CopyOrRenameFile(int command, const wxString &path, const wxString &newName)
{
    // A command other than id_pex_copy is treated as a rename, here and below.
    const long failed = command == id_pex_copy ? key_pex_copy_failed : key_pex_rename_failed;
    if (path.empty() || !wxFileName::FileExists(path)) {
        inform(GetMessageText(key_pex_not_a_file));
        return false;
    }
    if (!is_bare_name(newName)) {
        inform(wxString::Format(GetMessageText(key_pex_bare_name), newName));
        return false;
    }
    wxFileName target(path);
    // Replaces name and extension but keeps the folder: "/models/a.mdl" with "b.txt" becomes
    // "/models/b.txt".
    target.SetFullName(newName);
    const wxString to = target.GetFullPath();
    // copying and renaming never replace a file that is there
    bool done = !wxFileName::Exists(to) && (command == id_pex_copy ? wxCopyFile(path, to, false)
                                                                    : wxRenameFile(path, to, false));
    // Also reached when the name is unchanged, since the target is then the file itself and
    // already exists.
    if (!done) {
        ShowFailure(failed, path, to);
        return false;
    }
    ReCreateTree();
    return true;
}

bool wxPelgorProjectExplorer::DeleteFile(const wxString &path)
{
    if (path.empty() || !wxFileName::FileExists(path)) {
        inform(GetMessageText(key_pex_not_a_file));
        return false;
    }
    // Declining gives false without a further message.
    if (!confirm(this, wxString::Format(GetMessageText(key_pex_delete_question), path))) return false;
    if (!wxRemoveFile(path)) {
        ShowFailure(key_pex_delete_failed, path);
        return false;
    }
    ReCreateTree();
    return true;
}

void wxPelgorProjectExplorer::OnRevealItem(wxCommandEvent &) { RevealFile(m_itemPath); }

void wxPelgorProjectExplorer::OnCopyItem(wxCommandEvent &event) { OnDoFileOperation(event, id_pex_copy); }

void wxPelgorProjectExplorer::OnRenameItem(wxCommandEvent &event) { OnDoFileOperation(event, id_pex_rename); }

void wxPelgorProjectExplorer::OnDeleteItem(wxCommandEvent &) { DeleteFile(m_itemPath); }

void wxPelgorProjectExplorer::OnDoFileOperation(wxCommandEvent &, int command)
{
    if (m_itemPath.empty()) {
        inform(GetMessageText(key_pex_not_a_file));
        return;
    }
    const wxString prompt = GetMessageText(command == id_pex_copy ? key_pex_copy_prompt : key_pex_rename_prompt);
    // Offered as the starting text of the prompt, extension included, so the user can edit it.
    const wxString current = wxFileName(m_itemPath).GetFullName();
    wxString answer = answer_for_test ? answer_for_test(prompt)
                                      : wxGetTextFromUser(prompt, GetMessageText(key_pex_caption), current, this);
    // Trimmed before the test, so an answer of spaces alone counts as cancelled and " b.mdl "
    // becomes "b.mdl".
    answer.Trim(true).Trim(false);
    if (answer.empty()) return;  // cancelled
    CopyOrRenameFile(command, m_itemPath, answer);
}
