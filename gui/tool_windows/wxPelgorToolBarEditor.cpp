// The toolbar editor: its icons, catalogue and current list, the list edits, and Save
// through the tool-set file.
#include "gui/tool_windows/wxPelgorToolBarEditor.h"

#include <vector>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/ctrlsub.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "engine/analysis/tool_set_file.h"
#include "engine/analysis/tool_sets.h"
#include "engine/runtime/session_record.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/settings/settings_folder.h"
#include "gui/app_support/tool_window_messages.h"
#include "gui/tool_windows/wxPelgorTreeControl.h"

namespace {

// The 40 tool icons in image-list order, with the old icon ids that stand for each.
struct tag_icon_row {
    const char *file;
    // 0 fills an unused place. GetImageListIDFromOldPelgorIcon rejects ids outside 6200 to 6239
    // before it searches, so the filler never matches.
    int old_ids[2];
};
// A row's position is the icon index used throughout the editor and stored in the data of newly
// added items. Moving a row also means changing sensitivity_icon, which is the position of the
// last one.
const tag_icon_row icon_rows[wxPelgorToolBarEditor::icon_count] = {
    {"bar-graph-horiz.svg", {6200, 0}},
    {"bar-graph.svg", {6201, 0}},
    {"runs_compare.svg", {6202, 0}},
    {"document.svg", {6203, 0}},
    {"document_all.svg", {6239, 0}},
    {"cin-file-format.svg", {6204, 0}},
    {"dat-file-format.svg", {6205, 0}},
    {"txt-file-format.svg", {6206, 0}},
    {"prm-file-format.svg", {6207, 0}},
    {"ycd-file-format.svg", {6208, 6236}},
    {"ygd-file-format.svg", {6209, 0}},
    {"function.svg", {6210, 0}},
    {"gantt.svg", {6211, 0}},
    {"line-chart.svg", {6215, 0}},
    {"line-chart-cumulative.svg", {6216, 0}},
    {"line_chart_stacked.svg", {6217, 0}},
    {"scatter.svg", {6212, 0}},
    {"scatter_cumulative.svg", {6213, 0}},
    {"scatter_stacked.svg", {6214, 0}},
    {"loops.svg", {6218, 0}},
    {"outline.svg", {6219, 0}},
    {"strip_graph.svg", {6222, 0}},
    {"strip_causes.svg", {6220, 0}},
    {"strip_uses.svg", {6221, 0}},
    {"strip_graph_scatter.svg", {6225, 0}},
    {"strip_graph_scatter_causes.svg", {6223, 0}},
    {"strip_graph_scatter_uses.svg", {6224, 0}},
    {"sens.svg", {6228, 0}},
    {"sens_traces.svg", {6238, 0}},
    {"sens_causes.svg", {6226, 0}},
    {"sens_uses.svg", {6227, 0}},
    {"tree.svg", {6229, 0}},
    {"causes_tree.svg", {6230, 0}},
    {"uses_tree.svg", {6231, 0}},
    {"units.svg", {6232, 0}},
    {"table_time_across.svg", {6233, 0}},
    {"table_time_down.svg", {6237, 0}},
    {"stats.svg", {6234, 0}},
    {"plausor.svg", {6235, 0}},
    {"tornado-chart.svg", {0, 0}},
};
// The last row has no old id, so the old-id search cannot reach it. Code that deals with this icon
// tests for it explicitly, by index, tool class or cell value.
constexpr int sensitivity_icon = 39;
constexpr int sensitivity_tool_number = 17;
// Negative, so GetOldToolIconId would give -1 for it. PopulateCurrentTools therefore compares the
// cell with this value before trying the conversion.
constexpr int sensitivity_icon_cell = -2000;

// Finds the icon index by exact file name, or -1. PopulateAvailableTools uses the result as an
// array index without a check, so each catalogue icon must be spelled as in icon_rows.
int icon_of_file(const char *file)
{
    for (int i = 0; i < wxPelgorToolBarEditor::icon_count; i++)
        if (strcmp(icon_rows[i].file, file) == 0) return i;
    return -1;
}

// The catalogue: groups (a label and an icon; the first member repeats them) and single tools.
struct tag_catalogue_entry {
    long key;
    const char *icon;
};
struct tag_catalogue_group {
    // With several members, the first one's label and icon also make the heading: the tree group
    // of three gives four lines, a heading and three children below it.
    std::vector<tag_catalogue_entry> members;  // one member: no group
};
const std::vector<tag_catalogue_group> &catalogue()
{
    // Built on the first call and shared afterwards. The order here is the order shown.
    static const std::vector<tag_catalogue_group> groups = {
        {{{key_tw_cat_tree, "tree.svg"}, {key_tw_cat_causes_tree, "causes_tree.svg"},
          {key_tw_cat_uses_tree, "uses_tree.svg"}}},
        {{{key_tw_cat_graph, "line-chart.svg"},
          {key_tw_cat_cumulative, "line-chart-cumulative.svg"},
          {key_tw_cat_stacked, "line_chart_stacked.svg"},
          {key_tw_cat_scatter, "scatter.svg"},
          {key_tw_cat_scatter_cumulative, "scatter_cumulative.svg"},
          {key_tw_cat_scatter_stacked, "scatter_stacked.svg"}}},
        {{{key_tw_cat_table, "table_time_across.svg"}, {key_tw_cat_table_transposed, "table_time_down.svg"}}},
        {{{key_tw_cat_strip, "strip_graph.svg"},
          {key_tw_cat_strip_causes, "strip_causes.svg"},
          {key_tw_cat_strip_uses, "strip_uses.svg"},
          {key_tw_cat_strip_scatter, "strip_graph_scatter.svg"},
          {key_tw_cat_strip_scatter_causes, "strip_graph_scatter_causes.svg"},
          {key_tw_cat_strip_scatter_uses, "strip_graph_scatter_uses.svg"}}},
        {{{key_tw_cat_document, "document.svg"}}},
        {{{key_tw_cat_loops, "loops.svg"}}},
        {{{key_tw_cat_units, "units.svg"}}},
        {{{key_tw_cat_compare, "runs_compare.svg"}}},
    };
    return groups;
}

}  // namespace

// An index outside the table gives an empty string rather than null, so callers can pass on -1, as
// WriteToolsetToFile does for an item without data.
const char *wxPelgorToolBarEditor::IconName(int index)
{
    return index >= 0 && index < icon_count ? icon_rows[index].file : "";
}

// The low 16 bits of the cell hold x and the next 16 hold y, in pixels. For x = 32 and y = 15 the
// column is 32 / 16 = 2 and the row 15 / 15 = 1, giving 6212, which is the id of scatter.svg.
// Negative cells are not positions and give -1.
int wxPelgorToolBarEditor::GetOldToolIconId(int64_t cell)
{
    if (cell < 0) return -1;
    int x = static_cast<int>(cell & 0xFFFF), y = static_cast<int>((cell >> 16) & 0xFFFF);
    int row = y / 15, column = x / 16;
    if (row > 3 || column > 9) return -1;
    return 6200 + 10 * row + column;
}

// Either id of a row matches: 6208 and 6236 both give index 9, ycd-file-format.svg.
int wxPelgorToolBarEditor::GetImageListIDFromOldPelgorIcon(int id)
{
    if (id < 6200 || id > 6239) return -1;
    for (int i = 0; i < icon_count; i++)
        if (icon_rows[i].old_ids[0] == id || icon_rows[i].old_ids[1] == id) return i;
    return -1;
}

wxString wxPelgorToolBarEditor::GetToolTypeNameFromIcon(int index)
{
    // Answered before the variant lookup, with the same fixed text as in GetToolNameFromIcon.
    if (index == sensitivity_icon) return wxS("Sensitivity to all");
    int variant = tool_variant_of_icon(IconName(index));
    return variant < 0 ? wxString() : wxString::FromUTF8(tool_variants[variant].type_name);
}

wxString wxPelgorToolBarEditor::GetToolNameFromIcon(int index)
{
    if (index == sensitivity_icon) return wxS("Sensitivity to all");
    int variant = tool_variant_of_icon(IconName(index));
    return variant < 0 ? wxString() : wxString::FromUTF8(tool_variants[variant].tool_name);
}

void wxPelgorToolBarEditor::PopulateCurrentTools_Analysis(wxItemContainer *choice)
{
    choice->Clear();
    const tag_tool_set *set = tool_table(0);
    // Null slots means no table, and the loop then ends at once. Slots run row by row, and an
    // empty one is a gap to skip, not the end of the tools.
    for (int slot = 0; set->slots && slot < set->rows * set->per_row; slot++) {
        tool_hnd tool = set->slots[slot];
        if (!tool) continue;
        switch (tool_record(tool)->tool_class) {
        // Other tool classes are left out of the choice, so an entry's position in it is not a
        // slot number.
        case 1: case 3: case 4: case 5: case 6: case 9: case 10: case 11: case 13:
            choice->Append(wxString::FromUTF8(tool_name(tool)));
            break;
        default: break;
        }
    }
}

wxPelgorToolBarEditor::wxPelgorToolBarEditor(wxWindow *parent, int toolSetSelector, std::function<void()> rebuild,
                                             wxWindowID id, const wxString &caption, const wxPoint &pos,
                                             const wxSize &size, long style)
    : m_selector(toolSetSelector), m_rebuild(std::move(rebuild))
{
    // Set before the window is created. Unhandled command events from the controls then stay
    // inside the dialog and do not reach the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    // SetSizeHints has just shrunk the dialog to its smallest fitting size, so the requested size
    // is applied after it, and centring follows once the size is final.
    SetSize(size);
    Centre(wxBOTH);
}

wxPelgorToolBarEditor::~wxPelgorToolBarEditor() = default;

// Both lists get the same icons in the same order, so one number from m_iconIndex is valid in
// either tree. OnAdd depends on this when it passes a catalogue image number to the current list.
// For another selector the lists are still made, but stay empty.
void wxPelgorToolBarEditor::BuildImageList()
{
    const int s = sketch_icon_size();
    m_catalogueImages = new wxImageList(s, s, true, 1);
    m_currentImages = new wxImageList(s, s, true, 1);
    if (m_selector != 0) return;
    for (int i = 0; i < icon_count; i++) {
        wxIcon icon = LoadSvgIcon(wxString::FromUTF8(icon_rows[i].file), s);
        m_iconIndex[i] = m_catalogueImages->Add(icon);
        m_currentImages->Add(icon);
    }
}

wxBitmapButton *wxPelgorToolBarEditor::ArtButton(const wxBitmap &bitmap, long labelKey)
{
    auto *button = new wxBitmapButton(this, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                      wxDefaultValidator, wxS("button"));
    // the name a screen reader says, and the tip a sighted user reads
    button->SetName(GetMessageText(labelKey));
    button->SetToolTip(GetMessageText(labelKey));
    return button;
}

void wxPelgorToolBarEditor::CreateControls()
{
    BuildImageList();
    // Created before the controls it surrounds, which are its siblings and not its children, so
    // that it lies behind them.
    auto *group = new wxStaticBox(this, wxID_ANY, GetMessageText(key_tw_editor_group));
    auto *catalogueCaption = new wxStaticText(this, wxID_STATIC, GetMessageText(key_tw_available));
    m_catalogue = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(200, 200), wxTR_HIDE_ROOT | wxTR_NO_LINES |
                                 wxTR_HAS_BUTTONS, wxDefaultValidator, wxS("treeCtrl"));
    m_catalogue->SetName(GetMessageText(key_tw_available));
    // The tree takes ownership of the list and deletes it. This is why each tree has a list of its
    // own, and why the destructor frees neither.
    m_catalogue->AssignImageList(m_catalogueImages);
    m_add = ArtButton(wxArtProvider::GetBitmap(wxASCII_STR(wxART_GO_FORWARD), wxASCII_STR(wxART_OTHER)), key_tw_add);
    m_remove = ArtButton(wxArtProvider::GetBitmap(wxASCII_STR(wxART_GO_BACK), wxASCII_STR(wxART_OTHER)), key_tw_remove);
    m_up = ArtButton(wxArtProvider::GetBitmap(wxASCII_STR(wxART_GO_UP), wxASCII_STR(wxART_OTHER)), key_tw_up);
    m_down = ArtButton(wxArtProvider::GetBitmap(wxASCII_STR(wxART_GO_DOWN), wxASCII_STR(wxART_OTHER)), key_tw_down);
    const int s = sketch_icon_size();
    m_copy = ArtButton(LoadToolBitmap(wxS("copy.svg"), s, s), key_tw_copy);
    auto *currentCaption = new wxStaticText(this, wxID_STATIC, GetMessageText(key_tw_current));
    m_current = new wxPelgorTreeControl(this, 0, true, wxSize(200, 400), wxTR_HIDE_ROOT | wxTR_NO_LINES);
    m_current->SetName(GetMessageText(key_tw_current));
    m_current->AssignImageList(m_currentImages);
    m_save = new wxButton(this, wxID_ANY, GetMessageText(key_tw_save), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, wxS("button"));
    m_cancel = new wxButton(this, wxID_ANY, GetMessageText(key_tw_cancel), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));

    auto *sizer = new wxBoxSizer(wxVERTICAL);
    auto *columns = new wxStaticBoxSizer(group, wxHORIZONTAL);
    sizer->Add(columns, wxSizerFlags(1).Expand().Border());
    auto *left = new wxBoxSizer(wxVERTICAL);
    left->Add(catalogueCaption, wxSizerFlags().Border());
    left->Add(m_catalogue, wxSizerFlags(1).Expand().Border());
    columns->Add(left, wxSizerFlags(1).Expand());
    auto *middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    for (wxBitmapButton *b : {m_add, m_remove, m_up, m_down, m_copy}) middle->Add(b, wxSizerFlags().Border());
    middle->AddStretchSpacer();
    columns->Add(middle, wxSizerFlags().Expand());
    auto *right = new wxBoxSizer(wxVERTICAL);
    right->Add(currentCaption, wxSizerFlags().Border());
    right->Add(m_current, wxSizerFlags(1).Expand().Border());
    columns->Add(right, wxSizerFlags(1).Expand());
    // the buttons have no standard ids: the row is told their roles
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->SetAffirmativeButton(m_save);
    buttons->SetCancelButton(m_cancel);
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().CentreHorizontal().Border());
    SetSizer(sizer);

    // A double click or Enter in the catalogue does the same as the Add button. OnAdd ignores its
    // event, so an empty one will do.
    m_catalogue->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent &) {
        wxCommandEvent add;
        OnAdd(add);
    });
    m_add->Bind(wxEVT_BUTTON, &wxPelgorToolBarEditor::OnAdd, this);
    m_remove->Bind(wxEVT_BUTTON, &wxPelgorToolBarEditor::OnDelete, this);
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnMove(true); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnMove(false); });
    m_copy->Bind(wxEVT_BUTTON, &wxPelgorToolBarEditor::OnCopy, this);
    m_save->Bind(wxEVT_BUTTON, &wxPelgorToolBarEditor::OnSave, this);
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); });
    // a double click on a current tool removes nothing: Remove does
    m_current->Bind(wxEVT_TREE_ITEM_ACTIVATED, [](wxTreeEvent &) {});

    // Runs after the image lists are attached and the trees exist.
    PopulateAvailableTools();
    PopulateCurrentTools();
}

void wxPelgorToolBarEditor::PopulateAvailableTools()
{
    // The hidden root is added even when the selector is not 0 and nothing follows, because the
    // other methods ask the trees for their root item.
    wxTreeItemId root = m_catalogue->AddRoot(wxString());
    if (m_selector != 0) return;
    for (const tag_catalogue_group &g : catalogue()) {
        const tag_catalogue_entry &first = g.members.front();
        wxTreeItemId item =
            m_catalogue->AppendItem(root, GetMessageText(first.key), m_iconIndex[icon_of_file(first.icon)]);
        // A single tool is complete as a top-level line and gets no child.
        if (g.members.size() == 1) continue;
        for (const tag_catalogue_entry &m : g.members)
            m_catalogue->AppendItem(item, GetMessageText(m.key), m_iconIndex[icon_of_file(m.icon)]);
    }
    m_catalogue->ExpandAll();
}

// Lists the tools in slot order and closes up the gaps between them. Each item carries the handle
// of its tool, which later tells WriteToolsetToFile that the tool already exists.
void wxPelgorToolBarEditor::PopulateCurrentTools()
{
    wxTreeItemId root = m_current->AddRoot(wxString());
    if (m_selector != 0) return;
    const tag_tool_set *set = tool_table(0);
    wxTreeItemId last;
    for (int slot = 0; set->slots && slot < set->rows * set->per_row; slot++) {
        tool_hnd tool = set->slots[slot];
        if (!tool) continue;
        const tag_tool_rec *t = tool_record(tool);
        // A sensitivity tool is known by its class or by its special cell value. Other tools go
        // from cell to old id to icon index, and a failure at either step ends as -1, which shows
        // the item without a picture.
        int image = t->tool_class == sensitivity_tool_number || t->icon == sensitivity_icon_cell
                        ? sensitivity_icon
                        : GetImageListIDFromOldPelgorIcon(GetOldToolIconId(t->icon));
        int shown = image >= 0 ? m_iconIndex[image] : -1;
        last = m_current->AppendItem(root, wxString::FromUTF8(tool_name(tool)), shown, shown,
                                     new wxPelgorTreeControlData(static_cast<void *>(tool)));
    }
    // With the last tool selected, the first Add goes to the end of the list.
    if (last.IsOk()) m_current->SelectItem(last);
}

// Counts all descendants, which equals the number of tools because items are only ever placed
// directly under the root.
int wxPelgorToolBarEditor::CountCurrentTools() const
{
    return static_cast<int>(m_current->GetChildrenCount(m_current->GetRootItem(), true));
}

// Tree items cannot be reached by number, so this walks from the first child on each call. A
// negative i matches nothing and gives null.
wxPelgorTreeControlData *wxPelgorToolBarEditor::GetCurrentToolData(int i) const
{
    wxTreeItemIdValue cookie;
    int at = 0;
    for (wxTreeItemId item = m_current->GetFirstChild(m_current->GetRootItem(), cookie); item.IsOk();
         item = m_current->GetNextChild(m_current->GetRootItem(), cookie), at++)
        if (at == i) return dynamic_cast<wxPelgorTreeControlData *>(m_current->GetItemData(item));
    return nullptr;
}

wxArrayString wxPelgorToolBarEditor::CurrentToolNames() const
{
    wxArrayString names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_current->GetFirstChild(m_current->GetRootItem(), cookie); item.IsOk();
         item = m_current->GetNextChild(m_current->GetRootItem(), cookie))
        names.Add(m_current->GetItemText(item));
    return names;
}

// Turns the list into entries of two kinds. An item with a handle is written as that existing
// tool, with variant -1. An item added from the catalogue has no handle, and its stored icon index
// is turned into a variant through the icon's file name. The entries keep the order of the list.
int wxPelgorToolBarEditor::WriteToolsetToFile(const wxString &path)
{
    std::vector<tag_tool_set_entry> entries;
    for (int i = 0; i < CountCurrentTools(); i++) {
        wxPelgorTreeControlData *d = GetCurrentToolData(i);
        if (d && d->HasPointer())
            entries.push_back({static_cast<tool_hnd>(d->GetPointer()), -1});
        else
            entries.push_back({nullptr, tool_variant_of_icon(IconName(d ? d->GetInt1() : -1))});
    }
    return write_tool_set_file(path.utf8_str().data(), entries.data(), static_cast<int>(entries.size()));
}

void wxPelgorToolBarEditor::OnAdd(wxCommandEvent &)
{
    wxTreeItemId chosen = m_catalogue->GetSelection();
    if (!chosen.IsOk() || chosen == m_catalogue->GetRootItem()) {
        wxMessageBox(GetMessageText(key_tw_choose_tool_first), GetMessageText(key_tw_message), wxOK | wxCENTRE);
        return;
    }
    // The tree gives back an image-list number, so the loop maps it to the icon index, the value
    // that the new item's data must hold.
    int image = m_catalogue->GetItemImage(chosen);
    int icon = -1;
    for (int i = 0; i < icon_count; i++)
        if (m_iconIndex[i] == image) icon = i;
    wxTreeItemId root = m_current->GetRootItem();
    wxTreeItemId after = m_current->GetSelection();
    // With nothing selected the new tool goes to the end. In an empty list there is no last child
    // either, and AppendItem below makes the first item.
    if (!after.IsOk() || after == root) after = m_current->GetLastChild(root);
    wxString text = m_catalogue->GetItemText(chosen);
    auto *data = new wxPelgorTreeControlData(icon);
    wxTreeItemId made = after.IsOk() ? m_current->InsertItem(root, after, text, image, image, data)
                                     : m_current->AppendItem(root, text, image, image, data);
    // Selecting the new item makes repeated adds line up in the order they were made.
    m_current->SelectItem(made);
}

void wxPelgorToolBarEditor::OnDelete(wxCommandEvent &)
{
    // Takes the item and its data out of the list. The engine's tool table stays untouched until
    // OnSave.
    wxTreeItemId chosen = m_current->GetSelection();
    if (chosen.IsOk() && chosen != m_current->GetRootItem()) m_current->Delete(chosen);
}

// The tree has no move operation, so the item is inserted again at its new place and the old one
// deleted. At either end of the list the call does nothing.
void wxPelgorToolBarEditor::OnMove(bool up)
{
    wxTreeItemId c = m_current->GetSelection();
    wxTreeItemId root = m_current->GetRootItem();
    if (!c.IsOk() || c == root) return;
    wxTreeItemId after;  // none: the top
    if (up) {
        wxTreeItemId p = m_current->GetPrevSibling(c);
        if (!p.IsOk()) return;
        // The item goes after the one two places above. In A B C, moving C up inserts it after A.
        // Moving B up finds nothing above A, so after stays empty and the item is put first.
        after = m_current->GetPrevSibling(p);
    } else {
        after = m_current->GetNextSibling(c);
        if (!after.IsOk()) return;
    }
    auto *data = dynamic_cast<wxPelgorTreeControlData *>(m_current->GetItemData(c));
    int image = m_current->GetItemImage(c);
    wxString text = m_current->GetItemText(c);
    // The tree owns item data and deletes it along with the item. The new item therefore needs its
    // own copy, made before Delete below.
    auto *copy = data ? new wxPelgorTreeControlData(*data) : nullptr;
    wxTreeItemId made = after.IsOk() ? m_current->InsertItem(root, after, text, image, image, copy)
                                     : m_current->PrependItem(root, text, image, image, copy);
    m_current->Delete(c);
    m_current->SelectItem(made);
}

// Puts a duplicate right after the selected item. Its data is copied too, so the duplicate of an
// existing tool carries the same handle, and WriteToolsetToFile makes an entry for each of the
// two.
void wxPelgorToolBarEditor::OnCopy(wxCommandEvent &)
{
    wxTreeItemId c = m_current->GetSelection();
    wxTreeItemId root = m_current->GetRootItem();
    if (!c.IsOk() || c == root) return;
    auto *data = dynamic_cast<wxPelgorTreeControlData *>(m_current->GetItemData(c));
    int image = m_current->GetItemImage(c);
    wxTreeItemId made = m_current->InsertItem(root, c, m_current->GetItemText(c), image, image,
                                              data ? new wxPelgorTreeControlData(*data) : nullptr);
    m_current->SelectItem(made);
}

void wxPelgorToolBarEditor::OnSave(wxCommandEvent &)
{
    // Copied into a wxString at once, so the path does not depend on the engine's own text while
    // the table is freed and loaded again.
    wxString path = wxString::FromUTF8(tool_set_file_name(0));
    if (path.empty()) {
        wxFileDialog dialog(this, GetMessageText(key_tw_save_tool_set), GetSettingsFolder(), wxString(),
                            GetMessageText(key_tw_tool_set_files), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                            wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
        // Cancelling the file dialog returns to the editor with the list as it was.
        if (dialog.ShowModal() != wxID_OK) return;
        wxFileName chosen(dialog.GetPath());
        // Whatever extension was chosen is replaced by yts.
        chosen.SetExt(wxS("yts"));
        path = chosen.GetFullPath();
    }
    // A failing write is reported and the set is read back all the same.
    WriteToolsetToFile(path);
    // Must follow the write: the list items hold handles taken from this table, and nothing below
    // reads them again.
    free_tool_table(0);
    load_tool_set(path.utf8_str().data(), 0, session_preferences().toolkit_gui != 0);
    // Asks the engine for the name again after the load instead of reusing path.
    remember_tool_set_file(tool_set_file_name(0));
    // Runs once the new set is loaded, so the tool bars are built from the new table. An empty
    // function is allowed and skipped.
    if (m_rebuild) m_rebuild();
    EndModal(wxID_OK);
}
