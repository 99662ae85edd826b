// The sketch tool bar: one pressed tool at a time decides what a click on the sketch
// does; the workbench, input/output and layout tools open menus, and a right click offers
// the object kind of the input/output tool and the docking of the bar.
#include <cstring>

#include <wx/aui/auibar.h>
#include <wx/msgdlg.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/wxPelgorDisabledBarArt.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/control_tools.h"

namespace {
// The tools' texts are the command table's.
struct tag_tool_row {
    int id;
    // Name of the archive member that tool_icon loads; null in separator rows, which are skipped
    // before it is read.
    const char *icon;
};

// 0 in id: a separator.
const tag_tool_row tool_rows[] = {
    {sketch_tool_lock, "lock.svg"},
    {sketch_tool_move, "026-move.svg"},
    {0, nullptr},
    {sketch_tool_variable, "new_variable.svg"},
    {sketch_tool_stock, "new_stock.svg"},
    {sketch_tool_lookup, "lookup_edit.svg"},
    {sketch_tool_arrow, "curve-arrow.svg"},
    {sketch_tool_flow, "flow.svg"},
    {0, nullptr},
    {sketch_tool_add_existing, "add-existing.svg"},
    {sketch_tool_shadow, "shadow_var.svg"},
    {0, nullptr},
    {sketch_tool_merge, "merge.svg"},
    {0, nullptr},
    {sketch_tool_io_button, "io_object.svg"},
    {sketch_tool_comment, "comment.svg"},
    {0, nullptr},
    {sketch_tool_show, "show.svg"},
    {sketch_tool_hide, "hide.svg"},
    {sketch_tool_erase, "erase.svg"},
    {sketch_tool_delete, "delete.svg"},
    {0, nullptr},
    {sketch_tool_equation, "function.svg"},
    {0, nullptr},
    {sketch_tool_reference_mode, "refmode_graph.svg"},
    {0, nullptr},
    {sketch_tool_right_click, "right_click.svg"},
    {sketch_tool_layout, "layout.svg"},
};

// The frame binds OnIOObjectMenu over this whole id range, so the ids of the input/output kinds
// have to lie inside it.
constexpr int io_menu_first = io_tool_first_item, io_menu_last = io_tool_last_item;

// While set, this receives each menu in place of the screen. It is one variable for the whole
// program, not one for each window.
std::function<void(wxMenu *)> popup_hook;

// The toolkit's bar gives drop-down arrows to push tools only: these tools are push tools
// shown as pressed (sticky) while they are the current tool.
bool has_drop_down(int id)
{
    // PopulateSketchToolBar and PressSketchTool must agree on this answer: a tool listed here is
    // built as a push tool and pressed with SetToolSticky, while the others are check tools
    // pressed with ToggleTool.
    return id == sketch_tool_add_existing || id == sketch_tool_shadow || id == sketch_tool_io_button ||
           id == sketch_tool_layout;
}

wxBitmap tool_icon(const char *name, int size)
{
    wxBitmap icon = LoadToolBitmap(wxString::FromUTF8(name), size, size);
    // a missing archive member leaves an empty button, never an invalid bitmap
    if (!icon.IsOk()) {
        // InitAlpha makes an image without a mask opaque, so the alpha bytes are then set to 0 to
        // make the whole square transparent.
        wxImage blank(size, size);
        blank.InitAlpha();
        memset(blank.GetAlpha(), 0, static_cast<size_t>(size) * static_cast<size_t>(size));
        icon = wxBitmap(blank);
    }
    return icon;
}

}  // namespace

void wxPelgorTopWindow::SetPopupMenuHookForTest(std::function<void(wxMenu *)> hook)
{
    // Passing an empty function brings the real menus back.
    popup_hook = std::move(hook);
}

void wxPelgorTopWindow::CreateSketchToolBar()
{
    // The handlers bound in this method are bound once, with the bar. Those that depend on the
    // tools are bound in PopulateSketchToolBar, which can run again.
    m_sketchToolBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_TB_DEFAULT_STYLE | toolbar_label_style());
    // a bar disabled as a whole looks it
    m_sketchToolBar->SetArtProvider(new wxPelgorDisabledBarArt);
    PopulateSketchToolBar();
    m_sketchToolBar->Bind(wxEVT_TOOL, [this](wxCommandEvent &event) {
        if (event.GetId() == sketch_tool_layout) return;  // with the layout commands
        m_sketchWindow->GetSketchPanel()->OnSketchTool(event);
    });
    m_menuBar->BindCommandTo(this, id_toolbar_sketch, [this](wxCommandEvent &) {
        wxAuiPaneInfo &pane = m_auiManager.GetPane(m_sketchToolBar);
        // The bar may not be under the pane manager, in which case there is no pane to show or
        // hide.
        if (!pane.IsOk()) return;
        pane.Show(!pane.IsShown());
        m_auiManager.Update();
    });
    // The loop needs the four docking ids to be consecutive, with top first and bottom last.
    // Bottom is the default case of the switch.
    for (int id = id_dock_sketch_top; id <= id_dock_sketch_bottom; id++)
        m_menuBar->BindCommandTo(this, id, [this](wxCommandEvent &event) {
            wxAuiPaneInfo &pane = m_auiManager.GetPane(m_sketchToolBar);
            if (!pane.IsOk()) return;
            switch (event.GetId()) {
            case id_dock_sketch_top: pane.Top(); break;
            case id_dock_sketch_left: pane.Left(); break;
            case id_dock_sketch_right: pane.Right(); break;
            default: pane.Bottom(); break;
            }
            // Dock also brings a floating bar back to the frame, on the side just chosen. Nothing
            // moves on screen until Update.
            pane.Dock();
            m_auiManager.Update();
        });
}

// Builds the bar from tool_rows and can be repeated on the same bar. Each build ends with the lock
// tool pressed, whichever tool was current before.
void wxPelgorTopWindow::PopulateSketchToolBar()
{
    wxAuiToolBar *bar = m_sketchToolBar;
    bar->ClearTools();
    bar->Realize();
    const int size = sketch_icon_size();
    for (const tag_tool_row &row : tool_rows) {
        if (!row.id) {
            bar->AddSeparator();
            continue;
        }
        wxBitmap icon = tool_icon(row.icon, size);
        // Check tools keep their own pressed state. Drop-down tools have to be normal ones, and
        // their pressed look comes from PressSketchTool.
        wxItemKind kind = has_drop_down(row.id) ? wxITEM_NORMAL : wxITEM_CHECK;
        wxString label = command_tool_label(row.id), help = command_tool_help(row.id);
        wxString short_help = label;
        if (row.id == sketch_tool_add_existing || row.id == sketch_tool_shadow)
            short_help += wxS(" ") + GetMessageText(key_workbench_arrow_hint);
        bar->AddTool(row.id, label, icon, icon.ConvertToDisabled(), kind, short_help, help, nullptr);
        // the rules enable it from now on
        m_menuBar->SetCommandBuilt(row.id);
        // Each tool starts disabled, and UpdateCommandStates below decides which are enabled once
        // the whole bar exists.
        bar->EnableTool(row.id, false);
    }
    for (const tag_tool_row &row : tool_rows)
        if (row.id && has_drop_down(row.id)) bar->SetToolDropDown(row.id, true);
    // The row's own icon gives way to that of the default object kind, so this has to follow the
    // loop that adds the tools.
    SetIOToolIcon(GetDefaultIOObjectType(), bar);
    // a rebuild binds again: drop the earlier bindings first
    bar->Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnWorkbenchToolDropDown, this,
                sketch_tool_add_existing, sketch_tool_shadow);
    // Unbind does nothing but return false when there is no such binding, so the first build
    // passes through here without effect. On a later build, leaving these out would run each
    // handler twice for one click.
    bar->Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnIOObjectToolDropDown, this, sketch_tool_io_button);
    bar->Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnLayoutToolDropDown, this, sketch_tool_layout);
    bar->Unbind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &wxPelgorTopWindow::OnSketchToolBarRightClick, this);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnWorkbenchToolDropDown, this,
              sketch_tool_add_existing, sketch_tool_shadow);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnIOObjectToolDropDown, this, sketch_tool_io_button);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &wxPelgorTopWindow::OnLayoutToolDropDown, this, sketch_tool_layout);
    bar->Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &wxPelgorTopWindow::OnSketchToolBarRightClick, this);
    Unbind(wxEVT_MENU, &wxPelgorTopWindow::OnIOObjectMenu, this, io_menu_first, io_menu_last);
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnIOObjectMenu, this, io_menu_first, io_menu_last);
    // The button and m_sketchTool are set together here, as PressSketchTool does, so that the bar
    // and the recorded tool agree.
    bar->ToggleTool(sketch_tool_lock, true);
    m_sketchTool = sketch_tool_lock;
    AddAppearanceControls(bar);
    UpdateCommandStates();
    SetToolBarDisabledBitmaps(bar);
    // Realize lays the bar out with its final tools and appearance controls, so the size hint
    // below must be taken after it.
    bar->Realize();
    // a rebuilt bar may have changed size: its pane follows (no pane while the frame is built)
    wxAuiPaneInfo &pane = m_auiManager.GetPane(bar);
    if (pane.IsOk()) {
        wxSize hint = bar->GetHintSize(pane.dock_direction);
        // The manager keeps the best size it was given, so a new hint has to be stored by hand.
        // Clearing the floating size drops the one that belonged to the old layout.
        if (pane.best_size != hint) {
            pane.best_size = hint;
            pane.floating_size = wxDefaultSize;
        }
        bar->Refresh();
        m_auiManager.Update();
    }
}

// Swaps the bitmaps in place, so the pressed tool, the enabled states and the bindings survive,
// unlike with PopulateSketchToolBar.
void wxPelgorTopWindow::RefreshSketchToolIcons()
{
    wxAuiToolBar *bar = m_sketchToolBar;
    if (!bar) return;
    const int size = sketch_icon_size();
    for (const tag_tool_row &row : tool_rows) {
        if (!row.id) continue;
        bar->SetToolBitmap(row.id, tool_icon(row.icon, size));
        // The loop has just put the row's plain icon on this tool, so the icon of the default kind
        // has to be set again after it.
        if (row.id == sketch_tool_io_button) SetIOToolIcon(GetDefaultIOObjectType(), bar);
    }
    SetToolBarDisabledBitmaps(bar);
    bar->Realize();
    bar->Refresh();
}

void wxPelgorTopWindow::PopupToolBarMenu(wxMenu *menu, wxWindow *bar)
{
    // The rules run before the hook, so a hook sees the same enabled and greyed items as a user
    // would.
    ApplyCommandRules(menu);
    if (popup_hook) {
        popup_hook(menu);
        return;
    }
    bar->PopupMenu(menu);
}

// An id opens the menu under that tool's button. An id of 0 leaves the default position, which is
// the mouse pointer.
void wxPelgorTopWindow::PopupSketchToolMenu(wxMenu *menu, int id)
{
    ApplyCommandRules(menu);
    if (popup_hook) {
        popup_hook(menu);
        return;
    }
    wxPoint at = wxDefaultPosition;
    if (id) {
        wxRect rect = m_sketchToolBar->GetToolRect(id);
        // The tool's rectangle is in the bar's coordinates, while PopupMenu wants the frame's, so
        // the corner goes through screen coordinates.
        at = ScreenToClient(m_sketchToolBar->ClientToScreen(rect.GetBottomLeft()));
    }
    PopupMenu(menu, at);
}

void wxPelgorTopWindow::OnWorkbenchToolDropDown(wxAuiToolBarEvent &event)
{
    const int tool = event.GetId();
    // The bar sends this event for a click on the button itself as well as on its arrow. A click
    // on the button is handed to the panel as an ordinary tool choice, and only the arrow opens
    // the menu.
    if (!event.IsDropDownClicked()) {
        wxCommandEvent click(wxEVT_MENU, tool);
        if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->OnSketchTool(click);
        return;
    }
    const bool add = tool == sketch_tool_add_existing;
    wxMenu menu;
    // The menu owns the item once it is appended. wxID_ANY gives the item a fresh id, which the
    // Bind below reads back to tie the handler to this item alone.
    auto *item = new wxMenuItem(&menu, wxID_ANY,
                                GetMessageText(add ? key_add_workbench_variable : key_shadow_workbench_variable));
    item->SetBitmap(tool_icon(add ? "add-existing-wb.svg" : "shadow_wb_var.svg", sketch_icon_size()));
    menu.Append(item);
    // the item places the word at once, where the menu was opened (the middle of the view
    // when it was not opened with the mouse): arming a tool for one more click placed
    // nothing that a user could see
    wxPoint opened = wxDefaultPosition;
    if (event.GetClickPoint() != wxPoint(-1, -1)) opened = m_sketchToolBar->ClientToScreen(event.GetClickPoint());
    menu.Bind(wxEVT_MENU, [this, add, opened](wxCommandEvent &) {
        wxPelgorSketchPanel *panel = GetSketchPanel();
        if (panel) panel->PlaceWorkbenchWord(panel->VisibleSketchPointNear(opened), add);
    }, item->GetId());
    // The menu lives on the stack, which works because the popup call returns only after the menu
    // has closed.
    PopupSketchToolMenu(&menu, tool);
}

void wxPelgorTopWindow::OnWorkbenchTool(int id)
{
    m_requestedSketchToolID = id;
    // Choosing the current tool again keeps the earlier previous tool, which would otherwise be
    // overwritten with the tool itself.
    if (GetSketchToolID() != id) m_previousSketchToolID = GetSketchToolID();
    wxCommandEvent click(wxEVT_MENU, id);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->OnSketchTool(click);
}

void wxPelgorTopWindow::OnIOObjectToolDropDown(wxAuiToolBarEvent &event)
{
    if (!event.IsDropDownClicked()) {
        wxCommandEvent click(wxEVT_MENU, sketch_tool_io_button);
        if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->OnSketchTool(click);
        return;
    }
    wxMenu menu;
    AppendIOToolMenuItems(&menu, sketch_icon_size());
    // A choice in this menu reaches OnIOObjectMenu through the id range bound on the frame.
    PopupSketchToolMenu(&menu, sketch_tool_io_button);
}

void wxPelgorTopWindow::OnIOObjectMenu(wxCommandEvent &event)
{
    // An id in the bound range without a label is not an object kind, so the event is skipped and
    // other handlers can take it.
    if (GetIOToolItemLabel(event.GetId()).empty()) {
        event.Skip();
        return;
    }
    // the chosen kind is placed by the next click on empty sketch
    m_ioObjectToolID = event.GetId();
    SetCursorAndToolIcons(m_ioObjectToolID, GetSketchPanel(), m_sketchToolBar);
    m_sketchToolBar->Refresh();
    wxCommandEvent click(wxEVT_MENU, sketch_tool_io_button);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->OnSketchTool(click);
}

void wxPelgorTopWindow::OnSketchToolBarRightClick(wxAuiToolBarEvent &event)
{
    wxMenu menu;
    if (event.GetId() == sketch_tool_io_default || event.GetId() == sketch_tool_io_button) {
        // The submenu belongs to the menu once it is appended, so it is created with new and not
        // deleted here.
        auto *kinds = new wxMenu;
        AppendIOToolMenuItems(kinds, sketch_icon_size());
        // the kind the plain tool places from now on, without arming the tool
        kinds->Bind(wxEVT_MENU, [this](wxCommandEvent &choice) {
            // The handler sits on the submenu and does not skip the event, so the choice ends here
            // and does not go on to OnIOObjectMenu, which would arm the tool.
            if (GetIOToolItemLabel(choice.GetId()).empty()) return;
            SetDefaultIOObjectType(GetSelectedGUIToolType(choice.GetId()));
            SetIOToolIcon(GetDefaultIOObjectType(), m_sketchToolBar);
            m_sketchToolBar->Refresh();
        });
        menu.AppendSubMenu(kinds, GetMessageText(key_io_default_type));
        menu.AppendSeparator();
    }
    menu.Append(id_toolbar_preferences, GetMessageText(key_toolbar_preferences));
    menu.AppendSeparator();
    menu.Append(id_dock_sketch_top, GetMessageText(key_dock_top));
    menu.Append(id_dock_sketch_left, GetMessageText(key_dock_left));
    menu.Append(id_dock_sketch_right, GetMessageText(key_dock_right));
    menu.Append(id_dock_sketch_bottom, GetMessageText(key_dock_bottom));
    PopupSketchToolMenu(&menu, 0);
}

// Both halves of the layout button open the menu, since the handler does not ask whether the arrow
// was clicked.
void wxPelgorTopWindow::OnLayoutToolDropDown(wxAuiToolBarEvent &event)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel) return;
    std::vector<int> selection(panel->GetSelection().begin(), panel->GetSelection().end());
    const int n = count_layout_objects(part_view(&m_part), selection, nullptr);
    if (n == 0) {
        wxMessageBox(GetMessageText(key_layout_nothing_selected), wxS("Message"), wxOK | wxCENTRE);
        return;
    }
    wxMenu menu;
    // the count decides which commands are listed (their rows' rules then grey them), and
    // the table gives their texts
    auto rows = [&menu](std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0) menu.AppendSeparator();
            else menu.Append(id, command_label(id));
        }
    };
    // One object gets only the bring-forward command, two add alignment and sizes, and three add
    // spacing, which matches the minimum of three that OnLayout asks for.
    if (n >= 2)
        rows({id_align_left, id_align_centre_across, id_align_right, 0, id_align_top, id_align_centre_down,
              id_align_bottom, 0, id_same_width, id_same_height, id_same_size, 0});
    if (n >= 3) rows({id_space_across, id_space_down, 0});
    rows({id_bring_forward});
    PopupSketchToolMenu(&menu, event.GetId());
}

void wxPelgorTopWindow::UpdateSketchTool6191()
{
    UpdateCommandStates();
}

// With a panel the change goes through its SwitchTool; without one there is only the button state
// to set.
void wxPelgorTopWindow::ResetSketchTool()
{
    // a name being typed on the sketch is committed first
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->SwitchTool(sketch_tool_lock);
    else PressSketchTool(sketch_tool_lock);
}

void wxPelgorTopWindow::PressSketchTool(int id)
{
    // The tool is recorded before the check for the bar, so it is kept even when there is no bar
    // to show it.
    m_sketchTool = id;
    if (!m_sketchToolBar) return;
    for (const tag_tool_row &row : tool_rows) {
        // The layout tool opens a menu and is not a mode of the sketch, so its button is left out
        // of the pressing.
        if (!row.id || row.id == sketch_tool_layout) continue;
        // Each pass sets every other tool to pressed or released, which keeps one tool pressed at
        // a time.
        if (has_drop_down(row.id)) m_sketchToolBar->SetToolSticky(row.id, row.id == id);
        else m_sketchToolBar->ToggleTool(row.id, row.id == id);
    }
    UpdateSketchTool6191();
    FollowSketchToolWithLayoutBar(id);
    // the lock tool takes the appearance controls away
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->UpdateAppearanceTools();
}

bool wxPelgorTopWindow::IsSketchToolBarShown()
{
    // IsShownOnScreen also asks the parents, so a bar inside a hidden window does not count as
    // shown.
    return m_sketchToolBar && m_sketchToolBar->IsShownOnScreen();
}
