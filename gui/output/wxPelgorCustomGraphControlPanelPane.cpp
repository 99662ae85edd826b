// The custom graph page: its tool bars and list, the definition sets in its choice, the
// definition files, and the add, edit, copy, delete, reorder and show actions.
#include "gui/output/wxPelgorCustomGraphControlPanelPane.h"

#include <vector>

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/files/graph_definitions.h"
#include "engine/files/graph_files.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/paths.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "engine/files/graph_text.h"
#include "gui/output/wxPelgorControlPanelHost.h"
#include "gui/output/custom_graph_window.h"
#include "gui/output/graph_data_access.h"
#include "gui/app_support/graph_page_messages.h"
#include "gui/output/wxPelgorCustomGraphEditor.h"

// Shows the definitions of the model's current graph set in a tree and lets the user change them
// or switch to another set. The current set is an index stored in the model's settings record; the
// choice box and the file actions change it, and Refill then rebuilds tree and choice from it.
// Actions find a definition by the name of the selected item, while reordering uses the offset
// attached to each item. Changes to the model's own set are detected by comparing its text before
// and after an action, and only a difference records an undo point.
wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorCustomGraphControlPanelPane, wxWindow);

namespace {

// A tree item's definition: its word offset in the set's block.
class definition_data : public wxTreeItemData {
public:
    // The tree owns these objects and deletes them with their items, so nobody else may keep or
    // delete one. The offset is the one read when the list was filled.
    explicit definition_data(uint32_t offset) : offset(offset) {}
    uint32_t offset;
};

wxString definition_file_filter()
{
    // wxFileDialog expects pairs of description and pattern separated by bars, with a semicolon
    // between patterns of one pair. This gives three choices: both kinds, .ygd only and .ygf only.
    return GetMessageText(key_cp_filter_all) + wxS(" (*.ygd, *.ygf)|*.ygd;*.ygf|") + GetMessageText(key_cp_filter_ygd) +
           wxS(" (*.ygd)|*.ygd|") + GetMessageText(key_cp_filter_ygf) + wxS(" (*.ygf)|*.ygf");
}

// Stores the set the page works on. The index takes a single byte in the record, so it can hold 0
// to 255; without a settings record nothing is stored.
void set_current_set(model_hnd model, int index)
{
    if (tag_model_settings *settings = GetModelSettingsRecord(model))
        *settings_field<uint8_t>(settings, settings_graph_set_byte) = static_cast<uint8_t>(index);
}

}  // namespace

void wxPelgorCustomGraphControlPanelPane::owner_workbench_setter::SetWorkBenchVar(const wxString &variable)
{
    if (m_owner) m_owner->SetWorkBenchVar(variable, true);
}

wxPelgorCustomGraphControlPanelPane::wxPelgorCustomGraphControlPanelPane(wxPelgorControlPanelHost *owner, wxWindow *parent,
                                                                         wxWindowID id, const wxString &,
                                                                         const wxPoint &pos, const wxSize &size)
    : m_owner(owner), m_setter(owner)
{
    // Keeps command events of the tools and the choice box from travelling on to the notebook and
    // the windows above it.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxWindow::Create(parent, id, pos, size, 0, wxS("panel"))) return;
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    after_create_controls_hook(this);
}

// The manager hooks itself into the event handling of the window it manages, so it has to let go
// before the wxWindow part is destroyed.
wxPelgorCustomGraphControlPanelPane::~wxPelgorCustomGraphControlPanelPane() { m_manager.UnInit(); }

// The order matters: the manager needs its window before panes are added, CreateFilesBar makes the
// choice box that is bound further down, and both lists can be filled only once tree and choice
// exist.
void wxPelgorCustomGraphControlPanelPane::CreateControls()
{
    Freeze();
    m_manager.SetManagedWindow(this);
    CreateFilesBar();
    CreateActionsBar();

    auto *centre = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                               wxS("panel"));
    auto *group = new wxStaticBoxSizer(wxVERTICAL, centre, GetMessageText(key_cp_group));
    group->GetStaticBox()->SetName(GetMessageText(key_cp_group));
    // The controls inside the group are children of the static box itself, as wxStaticBoxSizer
    // recommends, and not of the panel around it.
    wxWindow *box = group->GetStaticBox();
    group->Add(new wxStaticText(box, wxID_STATIC, GetMessageText(key_cp_hint), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("staticText")),
               0, wxALL, 5);
    m_tree = new wxTreeCtrl(box, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 400)),
                            wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_SINGLE | wxTR_DEFAULT_STYLE, wxDefaultValidator,
                            wxS("treeCtrl"));
    m_tree->SetName(GetMessageText(key_cp_group));
    // The hint above has proportion 0, so the tree takes all the spare height.
    group->Add(m_tree, 999, wxEXPAND | wxALL, 5);
    centre->SetSizer(group);
    m_manager.AddPane(centre, wxAuiPaneInfo().CenterPane().Caption(wxString()));

    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &wxPelgorCustomGraphControlPanelPane::OnItemActivated, this);
    m_tree->Bind(wxEVT_TREE_BEGIN_DRAG, &wxPelgorCustomGraphControlPanelPane::OnBeginDrag, this);
    m_tree->Bind(wxEVT_TREE_END_DRAG, &wxPelgorCustomGraphControlPanelPane::OnEndDrag, this);
    m_tree->Bind(wxEVT_RIGHT_DOWN, &wxPelgorCustomGraphControlPanelPane::OnRightDown, this);
    // One binding covers the whole range of ids from tool_add to tool_save_file, for both bars and
    // the context menu. A new tool reaches OnTool only if its id lies within that range.
    Bind(wxEVT_MENU, &wxPelgorCustomGraphControlPanelPane::OnTool, this, tool_add, tool_save_file);
    m_setChoice->Bind(wxEVT_CHOICE, &wxPelgorCustomGraphControlPanelPane::OnSetChoice, this);

    // Without a model the lists are not filled here; the control panel's update calls fill them
    // later.
    if (m_owner && m_owner->GetCurrentModel()) {
        PopulateFileChoice();
        PopulateGraphList();
    }
    // Panes added to the manager get their places only with this call.
    m_manager.Update();
    Thaw();
}

void wxPelgorCustomGraphControlPanelPane::CreateFilesBar()
{
    const int s = sketch_icon_size();
    m_filesBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_PLAIN_BACKGROUND);
    m_filesBar->SetName(GetMessageText(key_cp_files_bar));
    m_filesBar->AddLabel(wxID_ANY, GetMessageText(key_cp_files_label));
    m_filesBar->AddTool(tool_new_file, GetMessageText(key_cp_new), LoadToolBitmap(wxS("add-file.svg"), s, s),
                        GetMessageText(key_cp_new_file_tip));
    m_filesBar->AddTool(tool_open_file, GetMessageText(key_cp_open), LoadToolBitmap(wxS("open-folder.svg"), s, s),
                        GetMessageText(key_cp_open_file_tip));
    m_filesBar->AddTool(tool_save_file, GetMessageText(key_cp_save), LoadToolBitmap(wxS("diskettecolor.svg"), s, s),
                        GetMessageText(key_cp_save_file_tip));
    m_filesBar->AddSeparator();
    m_filesBar->AddLabel(wxID_ANY, GetMessageText(key_cp_set_label));
    m_setChoice = new wxChoice(m_filesBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                               wxDefaultValidator, wxS("choice"));
    m_setChoice->SetName(GetMessageText(key_cp_set_label));
    // room for a file's path
    m_setChoice->SetMinSize(FromDIP(wxSize(220, -1)));
    m_filesBar->AddControl(m_setChoice);
    // Realize works out the bar's size from the tools added so far, so it comes after the last of
    // them and before the bar becomes a pane.
    m_filesBar->Realize();
    const wxString caption = GetMessageText(key_cp_files_bar);
    m_manager.AddPane(m_filesBar, wxAuiPaneInfo().Name(caption).Caption(caption).ToolbarPane().Top()
                                      .LeftDockable(false).RightDockable(false).BottomDockable(false));
}

void wxPelgorCustomGraphControlPanelPane::CreateActionsBar()
{
    const int s = sketch_icon_size();
    const wxSize size(s, s);
    auto art = [&](const char *id) {
        return wxArtProvider::GetBitmap(wxString::FromAscii(id), wxString::FromAscii(wxART_OTHER), size);
    };
    m_actionsBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_VERTICAL | wxAUI_TB_TEXT |
                                        wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_OVERFLOW);
    m_actionsBar->SetName(GetMessageText(key_cp_actions_bar));
    m_actionsBar->AddLabel(wxID_ANY, GetMessageText(key_cp_list_label));
    auto tool = [&](int id, long label, const wxBitmap &bitmap, long tip) {
        m_actionsBar->AddTool(id, GetMessageText(label), bitmap, GetMessageText(tip));
    };
    tool(tool_add, key_cp_new, LoadToolBitmap(wxS("add-file.svg"), s, s), key_cp_add_tip);
    tool(tool_edit, key_cp_edit, art(wxART_EDIT), key_cp_edit_tip);
    tool(tool_copy, key_cp_copy, LoadToolBitmap(wxS("copy.svg"), s, s), key_cp_copy_tip);
    tool(tool_delete, key_cp_delete, art(wxART_DELETE), key_cp_delete_tip);
    m_actionsBar->AddSeparator();
    tool(tool_show, key_cp_show, LoadToolBitmap(wxS("line-chart.svg"), s, s), key_cp_show_tip);
    m_actionsBar->AddSeparator();
    // recording and repeating are not offered by this program: shown, never enabled
    tool(tool_record, key_cp_record, art(wxART_TIP), key_cp_record_tip);
    tool(tool_repeat, key_cp_repeat, art(wxART_REDO), key_cp_repeat_tip);
    m_actionsBar->EnableTool(tool_record, false);
    m_actionsBar->EnableTool(tool_repeat, false);
    m_actionsBar->Realize();
    const wxString caption = GetMessageText(key_cp_actions_bar);
    // This bar can dock only at the left edge, as its tools stand in a column; the files bar can
    // dock only at the top.
    m_manager.AddPane(m_actionsBar, wxAuiPaneInfo().Name(caption).Caption(caption).ToolbarPane().Left()
                                        .TopDockable(false).RightDockable(false).BottomDockable(false));
}

// Rebuilds the tree from the current set, in the order of the set's offsets. Without a model the
// old list stays; a missing, free or blockless set gives an empty one. All item ids and the
// selection are lost, so callers must read what they need beforehand.
void wxPelgorCustomGraphControlPanelPane::PopulateGraphList()
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    if (!model) return;
    tag_graph_set *set = graph_set_at(model_graph_set_index(model));
    m_tree->Freeze();
    m_tree->DeleteAllItems();
    const int s = sketch_icon_size();
    auto *images = new wxImageList(s, s, true, 1);
    m_horizontalBarImage = images->Add(LoadToolBitmap(wxS("bar-graph-horiz.svg"), s, s));
    m_barImage = images->Add(LoadToolBitmap(wxS("bar-graph.svg"), s, s));
    m_lineImage = images->Add(LoadToolBitmap(wxS("line-chart.svg"), s, s));
    m_tableImage = images->Add(LoadToolBitmap(wxS("table_time_across.svg"), s, s));
    // The tree takes ownership of the new image list and deletes the one assigned by the previous
    // fill, so nothing has to be freed here.
    m_tree->AssignImageList(images);
    wxTreeItemId root = m_tree->AddRoot(wxString());
    if (set && !set->free && set->heap) {
        for (int i = 0; i < set->count; i++) {
            const uint32_t off = set->offsets[i];
            const tag_graph_head *head = graph_at<tag_graph_head>(set->heap, off);
            int image = -1;
            switch (head->kind) {
            case graph_kind_graph: image = m_lineImage; break;
            case graph_kind_table: image = m_tableImage; break;
            case graph_kind_bar: image = m_barImage; break;
            // An unknown kind raises an assertion in debug builds; the item is still listed,
            // without an icon, so the tree and the set keep the same count.
            default: wxFAIL_MSG(wxS("PopulateGraphList: a definition of an unknown kind"));
            }
            m_tree->AppendItem(root, wxString::FromUTF8(graph_text(set->heap, head->name)), image, -1,
                               new definition_data(off));
        }
    }
    m_tree->Thaw();
}

// Entry 0 stands for the model's own set, followed by the sets in use that have a file name.
// Because others are skipped, a position in the choice is not a set index, and OnSetChoice goes by
// the path instead. If set 1 has no file, sets 2 and 3 have one and 3 is current, the choice holds
// three entries and entry 2 is selected.
void wxPelgorCustomGraphControlPanelPane::PopulateFileChoice()
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    m_setChoice->Clear();
    m_setChoice->Append(GetMessageText(key_cp_own_set));
    const int current = model_graph_set_index(model);
    int chosen = 0;
    for (int index = 1; index < graph_set_count(); index++) {
        tag_graph_set *set = graph_set_at(index);
        const char *file = set && !set->free ? graph_set_file_name(set) : nullptr;
        if (!file || !*file) continue;
        // scratch texts: the engine frees them with its next clean-up
        char *full = nullptr;
        join_path(nullptr, file, nullptr, nullptr, &full);
        m_setChoice->Append(wxString::FromUTF8(full ? full : file));
        if (index == current) chosen = static_cast<int>(m_setChoice->GetCount()) - 1;
    }
    // SetSelection sends no choice event, so refilling does not call OnSetChoice again. A current
    // set that was not listed leaves entry 0 selected.
    m_setChoice->SetSelection(chosen);
}

// A snapshot for finding out whether an action changed anything. It covers the model's own set,
// whichever set is current, and is empty if there is no model or no own set.
std::string wxPelgorCustomGraphControlPanelPane::OwnSetText() const
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    std::string text;
    if (model && model_head(model)->tool_entry) graph_set_text(graph_set_at(model_head(model)->tool_entry), text);
    return text;
}

// The caller has to take the snapshot before it starts its change. Equal texts record nothing, so
// a cancelled dialog leaves no empty step in the undo list.
void wxPelgorCustomGraphControlPanelPane::NoteChange(const std::string &before)
{
    if (m_owner && OwnSetText() != before) m_owner->URPoint(GetMessageText(key_cp_undo), 1, -1);
}

void wxPelgorCustomGraphControlPanelPane::Refill()
{
    PopulateGraphList();
    PopulateFileChoice();
}

std::vector<wxString> wxPelgorCustomGraphControlPanelPane::GetListedNames() const
{
    std::vector<wxString> names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_tree->GetFirstChild(m_tree->GetRootItem(), cookie); item.IsOk();
         item = m_tree->GetNextChild(m_tree->GetRootItem(), cookie))
        names.push_back(m_tree->GetItemText(item));
    return names;
}

// Empty means that no definition is selected; the edit, delete and show actions then do nothing.
wxString wxPelgorCustomGraphControlPanelPane::SelectedName() const
{
    wxTreeItemId item = m_tree->GetSelection();
    return item.IsOk() && item != m_tree->GetRootItem() ? m_tree->GetItemText(item) : wxString();
}

void wxPelgorCustomGraphControlPanelPane::OnSetChoice(wxCommandEvent &)
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    if (!model) return;
    int selection = m_setChoice->GetSelection();
    // Covers both the own set at entry 0 and -1, which wxChoice returns when nothing is selected.
    if (selection <= 0) {
        set_current_set(model, model_head(model)->tool_entry);
    } else {
        m_owner->MakeModelCurrent();
        std::string path(m_setChoice->GetString(static_cast<unsigned>(selection)).utf8_str());
        // the sets know their files relative to the model's folder
        set_current_set(model, find_or_alloc_graph_set(path.c_str()));
    }
    Refill();
}

// An empty path asks the user for a file, any other path is opened without a dialog. The result
// tells that a file was chosen, not that it could be read: if the reader returns 0, the current
// set stays and the answer is still true.
bool wxPelgorCustomGraphControlPanelPane::OpenGraphFile(const wxString &path)
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    if (!model) return false;
    wxString chosen = path;
    if (chosen.empty()) {
        wxFileDialog dialog(this, GetMessageText(key_cp_file_title), m_owner->GetModelDirectory(), wxString(),
                            definition_file_filter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                            wxDefaultSize, wxS("filedlg"));
        if (dialog.ShowModal() != wxID_OK) return false;
        chosen = dialog.GetPath();
    }
    m_owner->MakeModelCurrent();
    std::string file(chosen.utf8_str());
    if (int index = read_graphs_and_tools(nullptr, file.c_str(), 0, 0, 0)) set_current_set(model, index);
    Refill();
    return true;
}

void wxPelgorCustomGraphControlPanelPane::OnNewFile()
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    if (!model) return;
    wxFileDialog dialog(this, GetMessageText(key_cp_file_title), m_owner->GetModelDirectory(), wxString(),
                        definition_file_filter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    m_owner->MakeModelCurrent();
    // Index 0 counts as no set; the condition then skips the initialising, and only the lists are
    // refilled.
    int index = find_or_alloc_graph_set(nullptr);
    if (index && init_graph_set(index, nullptr, nullptr)) {
        std::string path(dialog.GetPath().utf8_str());
        if (write_tool_definitions(GetModelSettingsRecord(model), index, -1, 0, path.c_str()))
            set_current_set(model, index);
        else
            release_graph_set(index);
    }
    Refill();
}

// What gets written is the current set, so the choice box decides whether the model's own
// definitions or those of a file are saved.
void wxPelgorCustomGraphControlPanelPane::OnSaveFile()
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    if (!model) return;
    m_owner->MakeModelCurrent();
    wxFileDialog dialog(this, GetMessageText(key_cp_file_title), m_owner->GetModelDirectory(), wxString(),
                        definition_file_filter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path(dialog.GetPath().utf8_str());
    if (write_tool_definitions(GetModelSettingsRecord(model), model_graph_set_index(model), -1, 1, path.c_str()) >= 0)
        Refill();
}

void wxPelgorCustomGraphControlPanelPane::AddDefinition()
{
    if (!m_owner || !m_owner->GetCurrentModel()) return;
    const std::string before = OwnSetText();
    // The dialog's result is not looked at; whether something was added shows in the text
    // comparison afterwards.
    wxPelgorCustomGraphEditor editor(m_owner, this);
    editor.LoadDefinition(wxString(), false);
    editor.ShowModal();
    NoteChange(before);
    Refill();
}

// The undo point is recorded inside the called function, so NoteChange must not be called here as
// well, or one edit would give two undo steps.
void wxPelgorCustomGraphControlPanelPane::EditDefinition(bool copy)
{
    edit_custom_graph_definition(m_owner, this, SelectedName(), copy);
    Refill();
}

// Edits the named definition, or a copy of it, in a modal editor. It is a free function, so it can
// be used without this page. It returns true only if the text of the model's own set changed, and
// in that case it has already recorded the undo point; refreshing lists is left to the caller.
bool edit_custom_graph_definition(wxPelgorControlPanelHost *owner, wxWindow *parent, const wxString &name, bool copy)
{
    model_hnd model = owner ? owner->GetCurrentModel() : nullptr;
    if (name.empty() || !model) return false;
    tag_graph_set *set = graph_set_at(model_graph_set_index(model));
    std::string text(name.utf8_str());
    // Offset 0 means not found. The kind is then not tested, and the editor opens only if it could
    // get a working copy.
    uint32_t off = set && set->heap ? find_graph_definition(set, text.c_str(), 0) : 0;
    if (off && graph_at<tag_graph_head>(set->heap, off)->kind != graph_kind_graph) {
        wxMessageBox(wxString::Format(GetMessageText(key_cg_not_a_graph), name), GetMessageText(key_cg_editor_title),
                     wxOK | wxICON_INFORMATION, parent);
        return false;
    }
    // Does the work of OwnSetText, which needs a pane. It reads tool_entry anew at each call, so
    // an own set that appears during the edit is seen by the second snapshot.
    auto set_text = [model]() {
        std::string all;
        if (model_head(model)->tool_entry) graph_set_text(graph_set_at(model_head(model)->tool_entry), all);
        return all;
    };
    const std::string before = set_text();
    wxPelgorCustomGraphEditor editor(owner, parent);
    editor.LoadDefinition(name, copy);
    if (editor.HasWorkingCopy()) editor.ShowModal();
    if (set_text() == before) return false;
    owner->URPoint(GetMessageText(key_cp_undo), 1, -1);
    return true;
}

void wxPelgorCustomGraphControlPanelPane::DeleteDefinition()
{
    const wxString name = SelectedName();
    if (name.empty() || !m_owner) return;
    m_owner->MakeModelCurrent();
    std::string text(name.utf8_str());
    // Taken before the deletion, since NoteChange can only compare with the state from before.
    const std::string before = OwnSetText();
    delete_custom_graph(m_owner->GetCurrentModel(), text.c_str());
    NoteChange(before);
    Refill();
}

wxPelgorOutputWindow *wxPelgorCustomGraphControlPanelPane::ShowDefinition()
{
    // While the graph is being shown, OnBeginDrag and MoveDefinition refuse to work, so the order
    // of the set cannot change under it.
    m_busy = true;
    wxPelgorOutputWindow *window = nullptr;
    const wxString name = SelectedName();
    // The setter is passed by address and is a member of this pane, so it lives as long as the
    // pane does. Without a name or a model the result is null.
    if (!name.empty() && m_owner && m_owner->GetCurrentModel())
        window = ShowCustomGraph(m_owner->GetCommandWindow(), &m_setter, m_owner->GetCurrentModel(), name);
    m_busy = false;
    return window;
}

void wxPelgorCustomGraphControlPanelPane::OnTool(wxCommandEvent &event)
{
    switch (event.GetId()) {
    case tool_add: AddDefinition(); break;
    case tool_edit: EditDefinition(false); break;
    case tool_copy: EditDefinition(true); break;
    case tool_delete: DeleteDefinition(); break;
    case tool_show: ShowDefinition(); break;
    case tool_new_file: OnNewFile(); break;
    case tool_open_file: OpenGraphFile(wxString()); break;
    case tool_save_file: OnSaveFile(); break;
    default: break;  // recording and repeating do nothing
    }
}

void wxPelgorCustomGraphControlPanelPane::OnItemActivated(wxTreeEvent &) { ShowDefinition(); }

void wxPelgorCustomGraphControlPanelPane::OnBeginDrag(wxTreeEvent &event)
{
    // only a drag with Ctrl held moves a definition
    if (!wxGetKeyState(WXK_CONTROL) || m_busy) return;
    // The end event names only the item under the pointer, so the dragged one has to be remembered
    // here. Tree controls refuse a drag unless the handler calls Allow.
    m_dragged = event.GetItem();
    event.Allow();
}

void wxPelgorCustomGraphControlPanelPane::OnEndDrag(wxTreeEvent &event)
{
    // The member is cleared before the move, because MoveDefinition refills the tree and the id
    // would then refer to a deleted item. A drop on empty space gives an invalid target, which
    // MoveDefinition rejects.
    wxTreeItemId from = m_dragged;
    m_dragged = wxTreeItemId();
    MoveDefinition(from, event.GetItem());
}

// Reorders the set by the order of the tree and returns whether it did. In a list A, B, C, D,
// dropping D on B gives A, D, B, C, and dropping A on C gives B, A, C, D.
bool wxPelgorCustomGraphControlPanelPane::MoveDefinition(const wxTreeItemId &from, const wxTreeItemId &to)
{
    model_hnd model = m_owner ? m_owner->GetCurrentModel() : nullptr;
    tag_graph_set *set = model ? graph_set_at(model_graph_set_index(model)) : nullptr;
    if (m_busy || !set || !set->heap || !from.IsOk() || !to.IsOk() || from == to) return false;
    // the list in its new order: the moved item goes before the item it was dropped on
    std::vector<uint32_t> order;
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = m_tree->GetRootItem();
    const uint32_t moved = static_cast<definition_data *>(m_tree->GetItemData(from))->offset;
    for (wxTreeItemId item = m_tree->GetFirstChild(root, cookie); item.IsOk(); item = m_tree->GetNextChild(root, cookie)) {
        if (item == from) continue;
        if (item == to) order.push_back(moved);
        order.push_back(static_cast<definition_data *>(m_tree->GetItemData(item))->offset);
    }
    // The new order must hold as many offsets as the set. If the tree no longer matches the set,
    // or the target is not among the listed items, the count differs and the set stays untouched.
    if (static_cast<int>(order.size()) != set->count) return false;
    const std::string before = OwnSetText();
    // Only the table of offsets is rewritten; the definitions stay where they are in the block, so
    // the offsets remain valid.
    for (int i = 0; i < set->count; i++) set->offsets[i] = order[static_cast<size_t>(i)];
    NoteChange(before);
    PopulateGraphList();
    return true;
}

void wxPelgorCustomGraphControlPanelPane::OnRightDown(wxMouseEvent &event)
{
    int flags = 0;
    wxTreeItemId item = m_tree->HitTest(event.GetPosition(), flags);
    if (!item.IsOk() || item == m_tree->GetRootItem()) return;
    // The menu's actions work on the selection, so the item under the pointer has to become the
    // selected one first. A click beside the items opens no menu.
    m_tree->SelectItem(item);
    wxMenu menu;
    menu.Append(tool_edit, GetMessageText(key_cp_edit));
    menu.Append(tool_copy, GetMessageText(key_cp_copy));
    menu.Append(tool_delete, GetMessageText(key_cp_delete));
    menu.Append(tool_show, GetMessageText(key_cp_show));
    // the chosen item comes back as the matching tool's command
    PopupMenu(&menu);
}
