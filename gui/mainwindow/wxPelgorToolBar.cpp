// The analysis tool bar: its buttons mirror the engine's analysis tool set as it was at
// the last rebuild, each remembering the slot of its tool.
#include "gui/mainwindow/wxPelgorToolBar.h"

#include <cstring>
#include <string>

#include <wx/aui/aui.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "engine/analysis/tool_set_file.h"
#include "engine/runtime/session_record.h"
#include "gui/mainwindow/analysis_tool_options.h"
#include "gui/app_support/tool_window_messages.h"

namespace {

constexpr int tool_tree = 1;
// Serves both as the value in a tool's icon cell and as the icon id made from it; it lies outside
// the 6200 to 6239 range of the sheet.
constexpr int sensitivity_icon_id = -2000;
constexpr int tool_graph = 5, tool_strip_graph = 3, tool_document = 2, tool_runs_compare = 8, tool_loops = 13,
              tool_table_number = 6, tool_units_check = 7, tool_sensitivity_to_all = 17;

// Shared by all tool bars of the program, so a test that sets it should put -1 back.
int shift_for_test = -1;

// The pictures of the old icon sheet's cells (6200 + 10 row + column).
const char *const sheet_icons[40] = {
    "bar-graph-horiz.svg",  "bar-graph.svg",      "runs_compare.svg",       "document.svg",
    "cin-file-format.svg",  "dat-file-format.svg", "txt-file-format.svg",   "prm-file-format.svg",
    "ycd-file-format.svg",  "ygd-file-format.svg", "function.svg",          "gantt.svg",
    "scatter.svg",          "scatter_cumulative.svg", "scatter_stacked.svg", "line-chart.svg",
    "line-chart-cumulative.svg", "line_chart_stacked.svg", "loops.svg",     "outline.svg",
    "strip_causes.svg",     "strip_uses.svg",     "strip_graph.svg",        "strip_graph_scatter_causes.svg",
    "strip_graph_scatter_uses.svg", "strip_graph_scatter.svg", "sens_causes.svg", "sens_uses.svg",
    "sens.svg",             "tree.svg",           "causes_tree.svg",        "uses_tree.svg",
    "units.svg",            "table_time_across.svg", "stats.svg",           "plausor.svg",
    "ycd-file-format.svg",  "table_time_down.svg", "sens_traces.svg",       "document_all.svg",
};

bool shift_down()
{
    if (shift_for_test >= 0) return shift_for_test != 0;
    // Reads the key as it is now, not as it was when the click event was made.
    return wxGetKeyState(WXK_SHIFT);
}

}  // namespace

// The bar starts empty; RebuildFromToolSet() fills it and UpdateToolStates() enables its tools.
// wxAuiToolBar reports a click as wxEVT_MENU with the item's id, which is why OnToolClicked is
// bound to a menu event.
wxPelgorToolBar::wxPelgorToolBar(wxWindow *parent, wxAuiManager *manager, int toolSetSelector,
                                 wxPelgorTopWindow *owner, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                 long style)
    : wxAuiToolBar(parent, id, pos, size, style), m_toolSetSelector(toolSetSelector), m_owner(owner),
      m_manager(manager)
{
    Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &wxPelgorToolBar::OnToolRightClick, this);
    Bind(wxEVT_MENU, &wxPelgorToolBar::OnToolClicked, this);
}

void wxPelgorToolBar::SetShiftStateForTest(int state) { shift_for_test = state; }

int wxPelgorToolBar::GetOldToolIconId(int row, int column)
{
    if (row < 0 || row > 3 || column < 0 || column > 9) return -1;
    // Row 2, column 7 gives 6227, and IconFileOfId() turns that into entry 27 of sheet_icons.
    return 6200 + 10 * row + column;
}

int wxPelgorToolBar::GetToolIconId(int64_t cell)
{
    // Tested before the negative cells are turned away below, since this value is itself negative.
    if (cell == sensitivity_icon_id) return sensitivity_icon_id;
    // the file-format cells stand for tools that edit files: they show no picture here
    if (cell == 64 || cell == 80 || cell == 96 || cell == 112 || cell == 128 || cell == 144 || cell == 2949216)
        return -1;
    if (cell < 0) return -1;
    // A cell packs a pixel position on the sheet: x in the low 16 bits, y in the next 16, with
    // pictures 16 wide and 15 high. For example 983072 is 15 * 65536 + 32, so y is 15 and x is 32;
    // that is row 1, column 2, icon id 6212, "scatter.svg". A position past the tenth column or
    // fourth row comes back as -1.
    int x = static_cast<int>(cell & 0xFFFF), y = static_cast<int>((cell >> 16) & 0xFFFF);
    return GetOldToolIconId(y / 15, x / 16);
}

wxString wxPelgorToolBar::IconFileOfId(int id)
{
    if (id == sensitivity_icon_id) return wxS("tornado-chart.svg");
    // The bounds match the 40 entries of sheet_icons, so the two must change together. The -1 of a
    // tool without a picture ends here too and gives an empty name.
    if (id < 6200 || id > 6239) return wxString();
    return wxString::FromUTF8(sheet_icons[id - 6200]);
}

bool wxPelgorToolBar::UsesWorkbenchVariable(int toolNumber)
{
    // Tools 7, 8 and 14 to 17 run without the variable: 13 gives true, 14 gives false. Such tools
    // cannot become sticky by a Shift click and are not run again when the variable changes.
    return !(toolNumber == 7 || toolNumber == 8 || (toolNumber >= 14 && toolNumber <= 17));
}

bool wxPelgorToolBar::HasOutputWindow(int toolNumber)
{
    // the tree tools open Trovent windows
    if (toolNumber == tool_tree) return true;
    // the listings and the units check write text windows; both table forms (time across
    // and time down) are the Table tool; sensitivity to all opens its results window
    return toolNumber == tool_graph || toolNumber == tool_strip_graph || toolNumber == tool_document ||
           toolNumber == tool_runs_compare || toolNumber == tool_loops || toolNumber == tool_table_number ||
           toolNumber == tool_units_check || toolNumber == tool_sensitivity_to_all;
}

tool_hnd wxPelgorToolBar::ToolOfSlot(int slot) const
{
    const tag_tool_set *set = ToolSet();
    // The slots form one array of rows * per_row entries, in which an empty slot is null. The -1
    // that GetItemSlot() returns for no item is turned away here, so callers can pass it on
    // unchecked.
    if (!set->slots || slot < 0 || slot >= set->rows * set->per_row) return nullptr;
    return set->slots[slot];
}

int wxPelgorToolBar::GetItemSlot(wxAuiToolBarItem *item) const
{
    // The slot was put into the item's user data by RebuildFromToolSet().
    return item ? static_cast<int>(item->GetUserData()) : -1;
}

int wxPelgorToolBar::RebuildFromToolSet(bool reload)
{
    if (reload) {
        std::string file = tool_set_file_name(0);  // the release forgets it
        free_tool_table(0);
        load_tool_set(file.c_str(), 0, session_preferences().toolkit_gui != 0);
    }
    // Removes the items together with their sticky states. The tools added below get fresh ids, so
    // an id kept from before the rebuild no longer names a button.
    Clear();
    const tag_tool_set *set = ToolSet();
    const int size = sketch_icon_size();
    for (int slot = 0; set->slots && slot < set->rows * set->per_row; slot++) {
        tool_hnd tool = set->slots[slot];
        // Empty slots get no button, so position on the bar and slot can differ: with slots 0 and
        // 2 filled, the second button has position 1 but slot 2. That is why the slot is stored
        // with the item below.
        if (!tool) continue;
        wxString name = wxString::FromUTF8(tool_name(tool));
        wxString file = IconFileOfId(GetToolIconId(tool_record(tool)->icon));
        // A tool without a picture still gets its button, with an empty bitmap and its name as
        // label and help text.
        wxBitmap icon = file.empty() ? wxBitmap() : LoadToolBitmap(file, size, size);
        wxAuiToolBarItem *item = AddTool(wxID_ANY, name, icon, wxNullBitmap, wxITEM_NORMAL, name, name, nullptr);
        item->SetUserData(slot);
    }
    SetToolBarDisabledBitmaps(this);
    // laid out twice: the first pass settles the item sizes the second one uses
    for (int pass = 0; pass < 2; pass++) {
        Realize();
        Update();
        Refresh(true);
    }
    return 0;
}

void wxPelgorToolBar::UpdateToolStates(uint64_t holding)
{
    bool changed = false;
    for (size_t i = 0; i < GetToolCount(); i++) {
        wxAuiToolBarItem *item = FindToolByIndex(static_cast<int>(i));
        tool_hnd tool = ToolOfSlot(GetItemSlot(item));
        const bool shown = tool && HasOutputWindow(tool_record(tool)->tool_class);
        // The window's conditions are the same for the whole bar; the bit for an output window is
        // added tool by tool. A slot whose tool has gone counts as having none.
        bool on = command_enabled(id_analysis_bar_tool, holding | (shown ? uint64_t{cond_tool_has_window} : uint64_t{0}));
        // Unchanged tools are passed over, so the bar is redrawn only when some state really
        // differs.
        if (GetToolEnabled(item->GetId()) == on) continue;
        EnableTool(item->GetId(), on);
        changed = true;
    }
    if (changed) Refresh(false);
}

void wxPelgorToolBar::OnToolClicked(wxCommandEvent &event)
{
    wxAuiToolBarItem *item = FindTool(event.GetId());
    if (!item) return;
    wxASSERT_MSG(m_toolSetSelector == 0, "OnToolClicked");
    // The assertion does nothing in builds without debug checks, so the same condition is tested
    // again here.
    if (m_toolSetSelector != 0) return;
    int slot = GetItemSlot(item);
    tool_hnd tool = ToolOfSlot(slot);
    if (!tool) return;
    // a disabled tool shows an output this program has no window for yet
    if (!GetToolEnabled(item->GetId())) return;
    int number = tool_record(tool)->tool_class;
    // Shift on a tool that does not use the workbench variable acts as a plain click. On the
    // others it toggles the sticky state: turning it on goes on to run the tool at once, turning
    // it off returns without a run.
    if (shift_down() && UsesWorkbenchVariable(number)) {
        bool was = item->IsSticky();
        SetToolSticky(item->GetId(), !was);
        Refresh(false);
        if (was) return;  // releasing a sticky tool does not run it
    }
    if (m_owner) m_owner->OnAnalysisTool(ToolSet(), tool, slot);
}

void wxPelgorToolBar::ClickTool(int position)
{
    wxAuiToolBarItem *item = FindToolByIndex(position);
    if (!item || position < 0) return;
    wxCommandEvent click(wxEVT_MENU, item->GetId());
    // Calls the handler directly instead of queueing the event, so the tool has run by the time
    // this returns. A disabled tool is still refused there.
    OnToolClicked(click);
}

void wxPelgorToolBar::OnWorkbenchVariableChanged(int kind)
{
    if (kind != 1 || !m_owner) return;
    for (size_t i = 0; i < GetToolCount(); i++) {
        wxAuiToolBarItem *item = FindToolByIndex(static_cast<int>(i));
        int slot = GetItemSlot(item);
        tool_hnd tool = ToolOfSlot(slot);
        // The slot is looked up in the current tool set, so an item whose slot is now empty is
        // passed over, as is a disabled tool.
        if (!tool || !GetToolEnabled(item->GetId())) continue;
        const tag_tool_rec *record = tool_record(tool);
        // Either mark is enough, and a tool that is both auto and sticky still runs once.
        if ((record->auto_flag != 0 || item->IsSticky()) && UsesWorkbenchVariable(record->tool_class))
            m_owner->OnAnalysisTool(ToolSet(), tool, slot);
    }
}

void wxPelgorToolBar::OnToolRightClick(wxAuiToolBarEvent &)
{
    wxPoint at = ScreenToClient(wxGetMousePosition());
    wxAuiToolBarItem *item = FindToolByPosition(at.x, at.y);
    // Kept for the options entry of the menu; -1 records that the click hit no tool.
    m_lastRightClickedToolId = item ? item->GetId() : -1;
    wxMenu menu;
    menu.Append(id_toolbar_preferences, GetMessageText(key_toolbar_preferences));
    menu.AppendSeparator();
    menu.Append(id_dock_analysis_left, GetMessageText(key_dock_left));
    menu.Append(id_dock_analysis_right, GetMessageText(key_dock_right));
    menu.Append(id_dock_analysis_top, GetMessageText(key_dock_top));
    menu.Append(id_dock_analysis_bottom, GetMessageText(key_dock_bottom));
    menu.AppendSeparator();
    menu.Append(id_tool_options_entry, GetMessageText(key_tw_menu_options));
    menu.Append(id_edit_tools_entry, GetMessageText(key_tw_menu_edit_tools));
    // Bound to a range of ids: all four dock commands must lie between id_dock_analysis_top and
    // id_dock_analysis_bottom, or left and right would not reach this handler.
    menu.Bind(wxEVT_MENU, [this](wxCommandEvent &event) {
        if (m_owner) m_owner->DockToolBar(this, event.GetId());
    }, id_dock_analysis_top, id_dock_analysis_bottom);
    menu.Bind(wxEVT_MENU, [this](wxCommandEvent &event) {
        if (m_owner) m_owner->OnToolbarPreferences(event);
    }, id_toolbar_preferences);
    menu.Bind(wxEVT_MENU, &wxPelgorToolBar::OnToolRightClickWorkerFunction, this, id_tool_options_entry);
    menu.Bind(wxEVT_MENU, [this](wxCommandEvent &) { OpenToolbarEditor(); }, id_edit_tools_entry);
    // The menu is a local object, and without an owner window it is never shown.
    if (m_owner) m_owner->PopupToolBarMenu(&menu, this);
}

int wxPelgorToolBar::FindToolByName(const wxString &name, tool_hnd *tool, const tag_tool_set *table)
{
    for (int slot = 0; table && table->slots && slot < table->rows * table->per_row; slot++) {
        tool_hnd h = table->slots[slot];
        // The first match in slot order wins, so a later tool with the same name is not found by
        // this search. When nothing matches, *tool is left untouched; callers should go by the
        // returned -1.
        if (!h || !wxString::FromUTF8(tool_name(h)).IsSameAs(name, false)) continue;
        if (tool) *tool = h;
        return slot;
    }
    return -1;
}

int wxPelgorToolBar::FindAnalysisToolByName(const wxString &name, tool_hnd *tool)
{
    // Table 0 is the analysis tool set, the one this bar shows; the sketch tools are in table 1.
    return FindToolByName(name, tool, tool_table(0));
}

int wxPelgorToolBar::FindSketchToolByName(const wxString &name, tool_hnd *tool)
{
    return FindToolByName(name, tool, tool_table(1));
}
