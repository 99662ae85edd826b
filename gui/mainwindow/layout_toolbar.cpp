// The layout tool bar: shown while the move or the right-click tool is the sketch tool, with
// the align, size, spacing and bring-forward commands; it comes back where the user left
// it, floating or docked, from two preference values set each time it goes.
#include <cstdint>

#include <wx/aui/auibar.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/wxPelgorMenu.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
// The two preference values (read at start, written at exit): floating flag, floating x,
// floating y, dock direction; then dock layer, dock row, dock position, dock proportion.
int32_t *place() { return session_preferences().layout_toolbar1; }
int32_t *dock() { return session_preferences().layout_toolbar2; }

void set_four(int32_t *values, int a, int b, int c, int d)
{
    values[0] = a;
    values[1] = b;
    values[2] = c;
    values[3] = d;
}

// The tools' texts are the command table's.
struct tag_layout_tool {
    int id;  // 0: a separator
    const char *icon;
};

const tag_layout_tool layout_tools[] = {
    {id_align_left, "layout-align-left.svg"},
    {id_align_centre_across, "layout-align-centre-across.svg"},
    {id_align_right, "layout-align-right.svg"},
    {0, nullptr},
    {id_align_top, "layout-align-top.svg"},
    {id_align_centre_down, "layout-align-centre-down.svg"},
    {id_align_bottom, "layout-align-bottom.svg"},
    {0, nullptr},
    {id_same_width, "layout-same-width.svg"},
    {id_same_height, "layout-same-height.svg"},
    {id_same_size, "layout-same-size.svg"},
    {0, nullptr},
    {id_space_across, "layout-space-across.svg"},
    {id_space_down, "layout-space-down.svg"},
    {0, nullptr},
    {id_bring_forward, "layout-bring-front.svg"},
};

constexpr int layout_icon_size = 16;
constexpr int toolbar_layer = 10;  // where the toolkit docks tool-bar panes

wxString pane_name() { return GetMessageText(key_tool_layout); }
}  // namespace

void wxPelgorTopWindow::CreateLayoutToolBar()
{
    DestroyLayoutToolBar();
    if (IsRunInProgress()) return;
    const int32_t *at = place(), *docked = dock();
    const bool floating = at[0] != 0;
    const int direction = at[3];
    long style = wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_OVERFLOW;
    if (direction == wxAUI_DOCK_LEFT || direction == wxAUI_DOCK_RIGHT) style |= wxAUI_TB_VERTICAL;
    else if (direction >= 0 && direction <= wxAUI_DOCK_CENTER) style |= wxAUI_TB_HORIZONTAL;
    style |= toolbar_label_style();
    m_layoutToolBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    for (const tag_layout_tool &tool : layout_tools) {
        if (!tool.id) {
            m_layoutToolBar->AddSeparator();
            continue;
        }
        wxString label = wxStripMenuCodes(command_tool_label(tool.id));
        wxString help = wxStripMenuCodes(command_tool_help(tool.id));
        wxBitmap icon = LoadToolBitmap(wxString::FromUTF8(tool.icon), layout_icon_size, layout_icon_size);
        m_layoutToolBar->AddTool(tool.id, label, icon, icon.IsOk() ? icon.ConvertToDisabled() : wxBitmap(),
                                 wxITEM_NORMAL, help, help, nullptr);
    }
    m_layoutToolBar->Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &wxPelgorTopWindow::OnLayoutToolBarRightClick, this);
    m_layoutToolBar->Realize();
    wxAuiPaneInfo pane;
    pane.Name(pane_name()).Caption(pane_name()).CaptionVisible(false).ToolbarPane().CloseButton(false)
        .Dockable(true).Floatable(true);
    if (floating) {
        pane.Float().FloatingPosition(at[1], at[2]).Direction(direction);
    } else if (direction < wxAUI_DOCK_TOP || direction > wxAUI_DOCK_LEFT) {
        // nothing remembered: where Reset puts it
        pane.Top().Row(2);
    } else {
        // layer 0 (what the program starts with) stands for the tool bars' own layer: the
        // bar joins the sketch tool bar's row instead of pushing the sketch down
        pane.Layer(docked[0] > 0 ? docked[0] : toolbar_layer).Row(docked[1]).Direction(direction);
        if (docked[2] != 0) pane.Position(docked[2]);
    }
    m_auiManager.AddPane(m_layoutToolBar, pane);
    UpdateCommandStates();
    m_auiManager.Update();
}

void wxPelgorTopWindow::DestroyLayoutToolBar()
{
    if (!m_layoutToolBar) return;
    wxAuiPaneInfo &pane = m_auiManager.GetPane(m_layoutToolBar);
    if (pane.IsOk()) {
        // where a floating bar is now (the user may have moved it); a docked one keeps the
        // place it last floated at
        wxPoint at = pane.floating_pos;
        if (pane.IsFloating() && pane.frame) at = pane.frame->GetPosition();
        if (at == wxDefaultPosition) at = wxPoint(place()[1], place()[2]);
        set_four(place(), pane.IsFloating() ? 1 : 0, at.x, at.y, pane.dock_direction);
        set_four(dock(), pane.dock_layer, pane.dock_row, pane.dock_pos, pane.dock_proportion);
    }
    m_auiManager.DetachPane(m_layoutToolBar);
    m_auiManager.Update();
    // the bar may be the one whose event is being handled
    wxAuiToolBar *bar = m_layoutToolBar;
    m_layoutToolBar = nullptr;
    bar->Hide();
    bar->Destroy();
}

void wxPelgorTopWindow::DockLayoutToolBar(int direction, int row)
{
    if (!m_layoutToolBar) return;
    // made again for the side: a bar's orientation is fixed when it is made (a bar left
    // vertical at the top would stand across the other tool bars)
    DestroyLayoutToolBar();
    set_four(place(), 0, place()[1], place()[2], direction);
    set_four(dock(), toolbar_layer, row, 0, 0);
    CreateLayoutToolBar();
}

void wxPelgorTopWindow::OnLayoutToolBarRightClick(wxAuiToolBarEvent &)
{
    wxPelgorMenu menu;
    auto add = [&menu](int id, long text, const char *icon) {
        auto *item = new wxMenuItem(&menu, id, GetMessageText(text));
        wxBitmap picture = LoadToolBitmap(wxString::FromUTF8(icon), layout_icon_size, layout_icon_size);
        if (picture.IsOk()) item->SetBitmap(picture);
        menu.Append(item);
    };
    add(id_toolbar_preferences, key_toolbar_preferences, "toolbar.svg");
    menu.AppendSeparator();
    add(id_dock_layout_top, key_dock_top, "dock-top.svg");
    add(id_dock_layout_left, key_dock_left, "dock-left.svg");
    add(id_dock_layout_right, key_dock_right, "dock-right.svg");
    add(id_dock_layout_bottom, key_dock_bottom, "dock-bottom.svg");
    menu.AppendSeparator();
    add(id_layout_toolbar_reset, key_reset_settings, "reset.svg");
    // the bar that shows the menu goes: the change waits until the menu is done
    menu.Bind(wxEVT_MENU, [this](wxCommandEvent &event) {
        const int id = event.GetId();
        if (id < id_dock_layout_top || id > id_layout_toolbar_reset) {
            event.Skip();
            return;
        }
        CallAfter([this, id]() { OnLayoutToolBarMenu(id); });
    });
    PopupToolBarMenu(&menu, m_layoutToolBar);
}

void wxPelgorTopWindow::OnLayoutToolBarMenu(int id)
{
    switch (id) {
    case id_dock_layout_top: DockLayoutToolBar(wxAUI_DOCK_TOP); break;
    case id_dock_layout_left: DockLayoutToolBar(wxAUI_DOCK_LEFT); break;
    case id_dock_layout_right: DockLayoutToolBar(wxAUI_DOCK_RIGHT); break;
    case id_dock_layout_bottom: DockLayoutToolBar(wxAUI_DOCK_BOTTOM); break;
    // where the bar first was
    case id_layout_toolbar_reset: DockLayoutToolBar(wxAUI_DOCK_TOP, 2); break;
    default: break;
    }
}

void wxPelgorTopWindow::FollowSketchToolWithLayoutBar(int tool)
{
    if (tool == sketch_tool_move || tool == sketch_tool_right_click) {
        if (!m_layoutToolBar) CreateLayoutToolBar();
    } else {
        DestroyLayoutToolBar();
    }
}
