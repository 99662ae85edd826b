// The main window's control panel: the pane and its remembered floating place, the page
// commands (6276 to 6282 and 6112), the panel tool (6286) with its drop-down of pages, and
// the routing of key presses to the sketch around the windows that take typed text.
#include <set>

#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/ctrlsub.h>
#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/treectrl.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/control_page_messages.h"
#include "gui/output/wxPelgorControlPanel.h"
#include "gui/output/wxPelgorVariableList.h"
#include "gui/settings/wxPelgorControlPanelSettings.h"

namespace {
constexpr int id_datasets_page = 6276;
constexpr int id_variables_list_page = 6277;
constexpr int id_views_page = 6278;
constexpr int id_time_axis_page = 6279;
constexpr int id_graph_scaling_page = 6280;
constexpr int id_custom_graphs_page = 6281;
constexpr int id_placeholder_page = 6282;
// BindControlPanelCommands loops from id_control_page_first to id_control_page_last, while the
// switch in OnControlPanelPage uses the constants above. This stops the build if the ends of the
// two ranges drift apart.
static_assert(id_datasets_page == id_control_page_first && id_placeholder_page == id_control_page_last);

struct page_row {
    int id;
    const char *icon;
    long label;
    bool editing;  // left out while the view is read-only
};
// The drop-down of the panel tool, in its order.
const page_row drop_down_pages[] = {
    {id_datasets_page, "database.svg", key_datasets_tab, false},
    {id_variables_list_page, "variables.svg", key_vars_page, true},
    {id_time_axis_page, "axis.svg", key_time_axis_page, false},
    {id_graph_scaling_page, "scaling.svg", key_graph_scaling_tab, false},
    {id_custom_graphs_page, "line-chart.svg", key_custom_graphs_tab, false},
    {id_views_page, "views.svg", key_views_tab, true},
};

// A window that takes typed text or moves through rows with the arrow keys keeps its keys
// wherever it sits: the sketch would take Delete and the arrows for its selection.
bool takes_keys(wxWindow *window)
{
    // The text and item interfaces are mixed into controls beside wxWindow, so a run-time cast is
    // needed to find them. Testing for the interface covers combo boxes and choices as well as
    // plain text boxes and lists.
    return dynamic_cast<wxTextEntryBase *>(window) || dynamic_cast<wxItemContainer *>(window) ||
           dynamic_cast<wxGrid *>(window) || dynamic_cast<wxDataViewCtrl *>(window) ||
           dynamic_cast<wxTreeCtrl *>(window) || dynamic_cast<wxListCtrl *>(window);
}

// Walks the window tree and has each window on the route send its key presses to the sketch. A
// kept or key-taking window ends the walk there, so its children are left out with it.
void route_keys(wxWindow *window, wxPelgorSketchPanel *sketch, const std::set<wxWindow *> &kept)
{
    if (kept.count(window) || takes_keys(window)) return;
    // a grid hands the keys it does not use to its parent first, arrows with a modifier
    // among them: the parent of a grid stays off the route too
    bool grid_parent = false;
    // Only direct children count: the window that holds the grid is left unbound, but the walk
    // still goes on to its other children.
    for (wxWindow *child : window->GetChildren()) grid_parent = grid_parent || dynamic_cast<wxGrid *>(child);
    // unbinding first keeps a window from being bound twice when the routing runs again
    window->Unbind(wxEVT_KEY_DOWN, &wxPelgorSketchPanel::OnKeyDown, sketch);
    if (!grid_parent) window->Bind(wxEVT_KEY_DOWN, &wxPelgorSketchPanel::OnKeyDown, sketch);
    for (wxWindow *child : window->GetChildren()) route_keys(child, sketch, kept);
}
}  // namespace

void wxPelgorTopWindow::BindControlPanelCommands()
{
    for (int id = id_control_page_first; id <= id_control_page_last; id++)
        m_menuBar->BindCommand(this, id, &wxPelgorTopWindow::OnControlPanelPage);
    m_menuBar->BindCommand(this, id_variables_page, &wxPelgorTopWindow::OnShowViewsPage);
    m_menuBar->BindCommand(this, id_control_panel, &wxPelgorTopWindow::OnToggleControlPanel);
    m_menuBar->BindCommand(this, id_control_panel_settings, &wxPelgorTopWindow::OnControlPanelSettings);
    Bind(wxEVT_AUI_PANE_CLOSE, &wxPelgorTopWindow::OnControlPanelPaneClose, this);
}

// Builds the panel once and adds it hidden, so callers must show it themselves. Remembered size,
// place and docking are read only here; later calls return at once and keep the panel as the user
// has it.
void wxPelgorTopWindow::EnsureControlPanel()
{
    if (m_controlPanel) return;
    m_controlPanel = new wxPelgorControlPanel(this, this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(600, 400)));
    const wxString &name = GetMessageText(key_control_panel);
    wxAuiPaneInfo info;
    info.Name(name).Caption(wxStripMenuCodes(name)).Hide().CloseButton(true).DestroyOnClose(false).LeftDockable(true)
        .RightDockable(true).TopDockable(false).BottomDockable(false).MinSize(m_controlPanel->GetSize());
    int32_t *coords = session_preferences().control_panel_coords;
    // A zero width or height means no size is remembered, and the pane keeps its default.
    if (coords[2] != 0 && coords[3] != 0) info.FloatingSize(coords[2], coords[3]);
    // Only the low byte decides: 0x101 floats the panel, 0x100 docks it at the right.
    if ((session_preferences().control_panel_startup3 & 0xff) == 1) {
        info.Float();
        // A zero in either coordinate counts as no remembered place, so the panel floats where the
        // manager puts it.
        if (coords[0] != 0 && coords[1] != 0) {
            // A window that lies on no display gives wxNOT_FOUND; the first display is used then.
            int display = wxDisplay::GetFromWindow(this);
            wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
            // a place remembered on a larger screen is pulled back inside this one
            if (coords[0] > area.GetRight()) coords[0] = area.GetRight() - coords[2];
            // The left edge is tested after the right one, so it wins when the panel is wider than
            // the screen. On an area from 0 to 799, a panel 1000 wide remembered at 900 moves to
            // -201, then to 0. The top edge is treated alike.
            if (coords[0] < area.GetLeft()) coords[0] = area.GetLeft();
            if (coords[1] > area.GetBottom()) coords[1] = area.GetBottom() - coords[3];
            if (coords[1] < area.GetTop()) coords[1] = area.GetTop();
            info.FloatingPosition(coords[0], coords[1]);
        }
    } else {
        info.Right().Position(1);
    }
    // The manager keeps its own copy of info, so later changes must go through GetPane and take
    // effect at the next Update.
    m_auiManager.AddPane(m_controlPanel, info);
    m_auiManager.Update();
}

void wxPelgorTopWindow::DestroyControlPanel()
{
    if (!m_controlPanel) return;
    // The geometry must be saved before the detach, which drops the pane's record from the
    // manager.
    m_controlPanel->SavePaneGeometry(m_auiManager.GetPane(m_controlPanel));
    m_auiManager.DetachPane(m_controlPanel);
    // While the main window is being torn down the layout is not worked out again.
    if (!m_dying) m_auiManager.Update();
    m_controlPanel->Destroy();
    m_controlPanel = nullptr;
}

void wxPelgorTopWindow::ShowControlPanel()
{
    EnsureControlPanel();
    wxAuiPaneInfo &pane = m_auiManager.GetPane(m_controlPanel);
    // GetPane answers an unknown window with a shared null pane, which must not be changed; IsOk
    // tells it apart.
    if (!pane.IsOk()) return;
    pane.Show();
    m_auiManager.Update();
}

void wxPelgorTopWindow::OnControlPanelPage(wxCommandEvent &event)
{
    if (!m_part.model) return;
    ShowControlPanel();
    if (!m_controlPanel) return;
    switch (event.GetId()) {
    case id_datasets_page: m_controlPanel->ShowDatasetsPage(); break;
    case id_variables_list_page: m_controlPanel->ShowVariablesPage(); break;
    case id_views_page: m_controlPanel->ShowViewsPage(); break;
    case id_time_axis_page: m_controlPanel->ShowTimeAxisPage(); break;
    case id_graph_scaling_page: m_controlPanel->ShowGraphScalingPage(); break;
    case id_custom_graphs_page: m_controlPanel->ShowCustomGraphsPage(); break;
    case id_placeholder_page: m_controlPanel->ShowPlaceholderPage(); break;
    // Not reached from the bound range, whose seven ids all have a case; another id leaves the
    // routing and the views alone.
    default: return;
    }
    // Runs after the page is shown, so that any windows the page has just made are routed or kept
    // as well.
    UpdateKeyInputWindows();
    RefreshAll(0);
}

void wxPelgorTopWindow::OnShowViewsPage(wxCommandEvent &)
{
    if (!m_part.model) return;
    ShowControlPanel();
    if (m_controlPanel) m_controlPanel->ShowViewsPage();
}

void wxPelgorTopWindow::OnToggleControlPanel(wxCommandEvent &)
{
    if (!m_part.model) return;
    // A panel built here starts hidden, so the first toggle shows it.
    EnsureControlPanel();
    wxAuiPaneInfo &pane = m_auiManager.GetPane(m_controlPanel);
    if (!pane.IsOk()) return;
    // Saved before the flip, while the pane still has the place and size the user gave it.
    m_controlPanel->SavePaneGeometry(pane);
    pane.Show(!pane.IsShown());
    m_auiManager.Update();
    if (pane.IsShown()) UpdateKeyInputWindows();
}

// Hides the panel instead of destroying it, so its pages are still there when it is next shown.
void wxPelgorTopWindow::OnCloseControlPanel()
{
    if (!m_controlPanel) return;
    wxAuiPaneInfo &pane = m_auiManager.GetPane(m_controlPanel);
    m_controlPanel->SavePaneGeometry(pane);
    if (!pane.IsOk()) return;
    pane.Hide();
    m_auiManager.Update();
}

void wxPelgorTopWindow::OnControlPanelPaneClose(wxAuiManagerEvent &event)
{
    // Skipping lets the manager and other handlers see the event too. It arrives for every pane
    // that closes, hence the window test below.
    event.Skip();
    if (m_controlPanel && event.GetPane() && event.GetPane()->window == m_controlPanel)
        m_controlPanel->SavePaneGeometry(*event.GetPane());
}

void wxPelgorTopWindow::OnToolsDropDown(wxAuiToolBarEvent &event)
{
    // A click on the button itself toggles the panel; only the arrow opens the menu. The toggle
    // ignores its event, so an id of 0 will do.
    if (!event.IsDropDownClicked()) {
        wxCommandEvent toggle(wxEVT_MENU, 0);
        OnToggleControlPanel(toggle);
        return;
    }
    const bool read_only = GetMenuState().toolbar_read_only;
    int size = FromDIP(sketch_icon_size());
    wxMenu menu;
    auto *settings = new wxMenuItem(&menu, id_control_panel_settings, GetMessageText(key_control_panel_settings));
    settings->SetBitmap(LoadToolBitmap(wxS("settings.svg"), size, size));
    menu.Append(settings);
    menu.AppendSeparator();
    for (const page_row &row : drop_down_pages) {
        // A read-only view leaves out the variables and views pages, so four of the six rows
        // remain.
        if (row.editing && read_only) continue;
        auto *item = new wxMenuItem(&menu, row.id, GetMessageText(row.label), wxString());
        item->SetBitmap(LoadToolBitmap(wxString::FromUTF8(row.icon), size, size));
        menu.Append(item);
    }
    wxRect rect = m_simulationToolBar->GetToolRect(id_control_panel);
    ApplyCommandRules(&menu);
    // The tool's rectangle is in tool bar coordinates and PopupMenu wants this window's, so the
    // point goes by way of the screen. The call returns only when the menu closes, which lets the
    // menu live on the stack.
    PopupMenu(&menu, ScreenToClient(m_simulationToolBar->ClientToScreen(rect.GetBottomLeft())));
}

void wxPelgorTopWindow::OnControlPanelSettings(wxCommandEvent &)
{
    // the choices take effect when a control panel is next built
    wxPelgorControlPanelSettings dialog(this);
    dialog.ShowModal();
}

// Must run again whenever new windows appear, since a window made later has no binding yet. The
// kept set is built afresh each time from the windows present.
void wxPelgorTopWindow::UpdateKeyInputWindows()
{
    wxPelgorSketchPanel *sketch = GetSketchPanel();
    if (!sketch || m_dying) return;
    std::set<wxWindow *> kept;
    // A null control in the set matches no window, so these two need no test; the panes below are
    // called through and do.
    kept.insert(m_runNameControl);
    kept.insert(m_gameEntryBox);
    if (m_controlPanel) m_controlPanel->AddKeyInputWindows(kept);
    if (m_variableListPane) m_variableListPane->AddKeyInputWindows(kept);
    // the sketch hears its own keys already
    kept.insert(sketch);
    route_keys(this, sketch, kept);
}
