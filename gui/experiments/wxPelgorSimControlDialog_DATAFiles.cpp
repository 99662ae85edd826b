// The data files page.
#include "gui/experiments/wxPelgorSimControlDialog_DATAFiles.h"

#include <string>
#include <vector>

#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/treectrl.h>

#include "engine/sim/run_driver.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/experiments/data_file_list.h"
#include "gui/experiments/control_file_questions.h"
#include "gui/experiments/experiment_controls.h"
#include "gui/experiments/sim_control_host.h"

// Keeps an ordered list of data file names in a tree control with a hidden root, and moves it
// between that tree and one joined text in the model's run request. Building the page splits the
// stored text into entries. After that the add, remove and drag handlers change only the tree, so
// item order is list order and the tree is the sole working copy. OnDismiss reads the entries back
// from top to bottom and stores them. Entries hang below a root item, so ClearDataFiles, which
// makes that root, has to run before the first entry is added.
wxPelgorSimControlDialog_DATAFiles::wxPelgorSimControlDialog_DATAFiles(wxPelgorSimControlHost *host,
                                                                       wxWindow *parent, wxWindowID id,
                                                                       const wxPoint &pos, const wxSize &size,
                                                                       long style)
    : m_host(host)
{
    CreatePage(parent, id, pos, size, style);
    CreateControls();
    // This works on the sizer that CreateControls installs, so it has to come last.
    GetSizer()->SetSizeHints(this);
}

void wxPelgorSimControlDialog_DATAFiles::CreateControls()
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto *group = new wxStaticBoxSizer(wxVERTICAL, this, GetMessageText(key_data_files));
    wxWindow *box = group->GetStaticBox();
    top->Add(group, 1, wxEXPAND | wxALL, 5);
    auto *grid = new wxFlexGridSizer(2, 0, 0);
    // The tree's column and row take all extra space; the button column keeps its width when the
    // page grows.
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(0);
    group->Add(grid, 1, wxEXPAND, 0);

    m_dataFilesTree = new wxTreeCtrl(box, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_SINGLE | wxTR_DEFAULT_STYLE,
                                     wxDefaultValidator, wxS("treeCtrl"));
    auto *add = new_art_button(box, wxART_PLUS, GetMessageText(key_add_data_file));
    auto *remove = new_svg_button(box, wxS("minus-button.svg"), GetMessageText(key_remove_data_file));
    grid->Add(m_dataFilesTree, 1, wxEXPAND | wxALL, 5);
    auto *buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(add, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(remove, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new_help_button(box), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(buttons, 0, 0, 0);

    m_dataFilesTree->Bind(wxEVT_KEY_UP, &wxPelgorSimControlDialog_DATAFiles::OnTreeKeyUp, this);
    m_dataFilesTree->Bind(wxEVT_TREE_BEGIN_DRAG, &wxPelgorSimControlDialog_DATAFiles::OnBeginDrag, this);
    m_dataFilesTree->Bind(wxEVT_TREE_END_DRAG, &wxPelgorSimControlDialog_DATAFiles::OnEndDrag, this);
    add->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_DATAFiles::OnAddDataFile, this);
    remove->Bind(wxEVT_BUTTON, &wxPelgorSimControlDialog_DATAFiles::OnRemoveDataFile, this);

    // This makes the root before the first AddDataFile. It also means that the early return below,
    // taken without a host, settings or run request, leaves an empty list that still works.
    ClearDataFiles();
    tag_model_settings *s = host_settings(m_host);
    tag_run_request *request = m_host ? model_run_request(m_host->GetCurrentModel()) : nullptr;
    if (!s || !request) return;
    // A null text is replaced by an empty one before it is split.
    const char *text = settings_heap_text(s, request->data_runs);
    for (const std::string &name : split_data_files(text ? text : "")) AddDataFile(wxString::FromUTF8(name));
}

// Counts direct children of the root only, and gives 0 while there is no root.
int wxPelgorSimControlDialog_DATAFiles::GetDataFileCount() const
{
    wxTreeItemId root = m_dataFilesTree->GetRootItem();
    return root.IsOk() ? static_cast<int>(m_dataFilesTree->GetChildrenCount(root, false)) : 0;
}

// Appends at the end without looking for the name in the list, so a repeated name becomes a second
// entry.
void wxPelgorSimControlDialog_DATAFiles::AddDataFile(const wxString &name)
{
    m_dataFilesTree->AppendItem(m_dataFilesTree->GetRootItem(), name);
}

// The tree has no access by index, so this walks the siblings from the first child. With entries
// A, B, C, index 1 gives B after one step, while index 3 runs off the end and gives the empty
// string, as a negative index does.
wxString wxPelgorSimControlDialog_DATAFiles::GetDataFile(int index) const
{
    wxTreeItemId root = m_dataFilesTree->GetRootItem();
    if (!root.IsOk() || index < 0) return wxString();
    wxTreeItemIdValue cookie;
    wxTreeItemId item = m_dataFilesTree->GetFirstChild(root, cookie);
    for (int i = 0; item.IsOk(); i++, item = m_dataFilesTree->GetNextChild(root, cookie))
        if (i == index) return m_dataFilesTree->GetItemText(item);
    return wxString();
}

// DeleteAllItems removes the root as well, so a new one is added at once; AddDataFile needs it as
// parent.
void wxPelgorSimControlDialog_DATAFiles::ClearDataFiles()
{
    m_dataFilesTree->DeleteAllItems();
    m_dataFilesTree->AddRoot(wxString());
}

bool wxPelgorSimControlDialog_DATAFiles::AddChosenFile(const wxString &path)
{
    // The name is shortened before it is checked, so a comma in a folder above the model's own
    // does not refuse a file inside that folder.
    wxString entry = path_relative_to_folder(m_host->GetModelDirectory(), path);
    if (!is_storable_data_file(std::string(entry.utf8_str()))) {
        wxMessageBox(wxString::Format(GetMessageText(key_data_file_comma), entry), GetMessageText(key_caption),
                     wxOK | wxCENTRE, this);
        return false;
    }
    AddDataFile(entry);
    return true;
}

void wxPelgorSimControlDialog_DATAFiles::OnAddDataFile(wxCommandEvent &)
{
    wxString chosen = choose_file(this, GetMessageText(key_data_file_browse), GetMessageText(key_data_file_filter),
                                  m_host->GetModelDirectory(), wxFD_OPEN);
    if (chosen.empty()) return;
    AddChosenFile(chosen);
}

void wxPelgorSimControlDialog_DATAFiles::OnRemoveDataFile(wxCommandEvent &)
{
    wxTreeItemId item = m_dataFilesTree->GetSelection();
    // The root is spared because later entries need it as their parent.
    if (item.IsOk() && item != m_dataFilesTree->GetRootItem()) m_dataFilesTree->Delete(item);
}

void wxPelgorSimControlDialog_DATAFiles::OnTreeKeyUp(wxKeyEvent &event)
{
    // Skip lets the tree handle the key as well. OnRemoveDataFile ignores its event, so an empty
    // one will do.
    event.Skip();
    if (event.GetKeyCode() != WXK_DELETE && event.GetKeyCode() != WXK_NUMPAD_DELETE) return;
    wxCommandEvent none;
    OnRemoveDataFile(none);
}

void wxPelgorSimControlDialog_DATAFiles::OnBeginDrag(wxTreeEvent &event)
{
    // only a drag with the Control key held moves an entry
    if (!wxGetKeyState(WXK_CONTROL) || !event.GetItem().IsOk()) return;
    m_dragged = event.GetItem();
    // wxTreeCtrl drops a drag unless the handler allows it, so the return above is what refuses
    // one. The item is remembered here because the end event names only the drop target.
    event.Allow();
}

void wxPelgorSimControlDialog_DATAFiles::OnEndDrag(wxTreeEvent &event)
{
    wxTreeItemId dragged = m_dragged;
    // Cleared before any return, so that a drop that changes nothing leaves no old item behind for
    // the next one.
    m_dragged = wxTreeItemId();
    wxTreeItemId target = event.GetItem();
    wxTreeItemId root = m_dataFilesTree->GetRootItem();
    if (!dragged.IsOk() || !target.IsOk() || target == dragged || target == root) return;
    wxString text = m_dataFilesTree->GetItemText(dragged);
    // dropped on the upper half of an entry: before it; else after it
    wxRect rect;
    // For an entry at y 40 with height 20 the middle is 50: a drop at 49 goes before it, one at 50
    // after it. If the tree gives no rectangle, the entry goes after the target.
    bool before = m_dataFilesTree->GetBoundingRect(target, rect) && event.GetPoint().y < rect.y + rect.height / 2;
    wxTreeItemId anchor = before ? m_dataFilesTree->GetPrevSibling(target) : target;
    // The copy is inserted before the old item is deleted, because the anchor can be the dragged
    // item itself, when it is dropped on the upper half of its next neighbour. Dragging A to the
    // lower half of C turns A, B, C into A, B, C, A and then B, C, A. No anchor means the place
    // before the first entry.
    wxTreeItemId moved = anchor.IsOk() ? m_dataFilesTree->InsertItem(root, anchor, text)
                                       : m_dataFilesTree->PrependItem(root, text);
    m_dataFilesTree->Delete(dragged);
    m_dataFilesTree->SelectItem(moved);
}

void wxPelgorSimControlDialog_DATAFiles::OnDismiss(wxCommandEvent &)
{
    tag_model_settings *s = host_settings(m_host);
    tag_run_request *request = m_host ? model_run_request(m_host->GetCurrentModel()) : nullptr;
    if (!s || !request) return;
    std::vector<std::string> names;
    // Names go out as UTF-8, the encoding CreateControls reads them in, and in tree order.
    for (int i = 0; i < GetDataFileCount(); i++) names.emplace_back(GetDataFile(i).utf8_str());
    set_settings_text(s, &request->data_runs, join_data_files(names).c_str(), 0);
}
