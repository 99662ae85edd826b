// The control panel notebook: start-up pages, showing, refreshing and closing pages.
#include "gui/output/wxPelgorControlPanel.h"

#include <wx/aui/framemanager.h>
#include <wx/toplevel.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/control_page_messages.h"
#include "gui/output/wxPelgorCustomGraphControlPanelPane.h"
#include "gui/output/wxPelgorDatasetManager.h"
#include "gui/output/wxPelgorGraphScaling.h"
#include "gui/output/wxPelgorPlaceholderControlPanelPane.h"
#include "gui/output/wxPelgorTimeAxis.h"
#include "gui/output/wxPelgorVariableList.h"

namespace {
// Keeps one pointer per kind of page, and that pointer is null exactly while the page does not
// exist. The Show methods share one path: create the page and its tab if the pointer is null,
// bring its contents up to date, then Present it. The Update methods touch existing pages only and
// never create one. OnPageClose clears the matching pointer before it destroys a page, so the next
// Show call builds a fresh one. At construction CreatePages runs the Show methods that the session
// preferences ask for.
constexpr long notebook_style = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_SCROLL_BUTTONS |
                                wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ALL_TABS;
constexpr long page_style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;
const wxSize page_size(400, 300);
}  // namespace

wxPelgorControlPanel::wxPelgorControlPanel(wxPelgorControlPanelHost *topWindow, wxWindow *parent, wxWindowID id,
                                           const wxPoint &pos, const wxSize &size, long)
    : m_topWindow(topWindow)
{
    // never seen outside its pane
    Hide();
    // The window is made in a second step so that the Hide above already holds when it comes into
    // being.
    Create(parent, id, pos, size, notebook_style);
    Freeze();
    Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &wxPelgorControlPanel::OnPageClose, this);
    CreatePages();
    after_create_controls_hook(this);
    Thaw();
}

// The new tab is selected at once, which is why CreatePages has to go back to its first page at
// the end.
void wxPelgorControlPanel::AddPageTab(wxWindow *page, long key) { AddPage(page, GetMessageText(key), true); }

// Selecting a tab does not change the size of a page that already has its final size, so no size
// event would follow by itself. One is made up with the page's present size and processed on the
// spot, which makes the page lay itself out with its refreshed contents.
void wxPelgorControlPanel::Present(wxWindow *page)
{
    SelectPage(page);
    Refresh();
    wxSizeEvent resize(page->GetSize(), page->GetId());
    resize.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(resize);
}

void wxPelgorControlPanel::CreatePages()
{
    // Freeze calls nest, so this pair also works inside the one in the constructor; drawing
    // resumes with the last Thaw.
    Freeze();
    uint8_t *first = session_preferences().control_panel_startup1;
    uint8_t *second = session_preferences().control_panel_startup2;
    bool any = first[0] || first[1] || first[2] || first[3] || second[0] || second[1] || second[2];
    // With no page chosen the datasets page is opened. The pointer leads into the session
    // preferences, so this choice is stored there and not just used here.
    if (!any) first[0] = 1;
    wxWindow *remembered = nullptr;
    auto show = [&](bool wanted, void (wxPelgorControlPanel::*shower)()) {
        if (!wanted) return;
        (this->*shower)();
        // New tabs go to the end, so after the first successful call the last tab is the first
        // page shown. If custom graphs and views are wanted, custom graphs is remembered, views
        // gets selected when it is added, and SelectPage below returns to custom graphs.
        if (!remembered && GetPageCount() > 0) remembered = GetPage(GetPageCount() - 1);
    };
    show(first[0], &wxPelgorControlPanel::ShowDatasetsPage);
    show(first[1], &wxPelgorControlPanel::ShowCustomGraphsPage);
    show(first[2], &wxPelgorControlPanel::ShowTimeAxisPage);
    show(first[3], &wxPelgorControlPanel::ShowVariablesPage);
    show(second[0], &wxPelgorControlPanel::ShowGraphScalingPage);
    show(second[1], &wxPelgorControlPanel::ShowViewsPage);
    show(second[2], &wxPelgorControlPanel::ShowPlaceholderPage);
    if (remembered) SelectPage(remembered);
    Thaw();
}

void wxPelgorControlPanel::ShowCustomGraphsPage()
{
    if (!m_customGraphsPage) {
        // FromDIP scales the size to the display: on Windows at 150% the 400 by 300 become 600 by
        // 450.
        m_customGraphsPage = new wxPelgorCustomGraphControlPanelPane(m_topWindow, this, wxID_ANY, wxString(),
                                                                     wxDefaultPosition, FromDIP(page_size));
        AddPageTab(m_customGraphsPage, key_custom_graphs_tab);
    }
    UpdateCustomGraphsPage();
    Present(m_customGraphsPage);
}

void wxPelgorControlPanel::ShowDatasetsPage()
{
    if (!m_datasetsPage) {
        m_datasetsPage = new wxPelgorDatasetManager(m_topWindow, this, wxID_ANY, wxString(), wxDefaultPosition,
                                                    FromDIP(page_size), page_style);
        AddPageTab(m_datasetsPage, key_datasets_tab);
    }
    m_datasetsPage->RefreshLists(true);
    Present(m_datasetsPage);
}

void wxPelgorControlPanel::ShowVariablesPage()
{
    if (!m_variablesPage) {
        m_variablesPage = new wxPelgorVariableList(m_topWindow, 0, this, wxID_ANY, wxString(), wxDefaultPosition,
                                                   FromDIP(page_size), page_style);
        AddPageTab(m_variablesPage, key_vars_page);
    }
    m_variablesPage->UpdateControls(true);
    Present(m_variablesPage);
}

// The views page is the same class as the variables page; the second constructor argument, 1 here
// and 0 there, tells them apart. Each has its own pointer, so both can be open together.
void wxPelgorControlPanel::ShowViewsPage()
{
    if (!m_viewsPage) {
        m_viewsPage = new wxPelgorVariableList(m_topWindow, 1, this, wxID_ANY, wxString(), wxDefaultPosition,
                                               FromDIP(page_size), page_style);
        AddPageTab(m_viewsPage, key_views_tab);
    }
    m_viewsPage->UpdateControls(true);
    Present(m_viewsPage);
}

void wxPelgorControlPanel::ShowGraphScalingPage()
{
    if (!m_graphScalingPage) {
        m_graphScalingPage = new wxPelgorGraphScaling(m_topWindow, this, wxID_ANY, wxString(), wxDefaultPosition,
                                                      FromDIP(page_size), wxCAPTION | wxTAB_TRAVERSAL);
        AddPageTab(m_graphScalingPage, key_graph_scaling_tab);
    }
    m_graphScalingPage->UpdateControls();
    Present(m_graphScalingPage);
}

void wxPelgorControlPanel::ShowTimeAxisPage()
{
    if (!m_timeAxisPage) {
        m_timeAxisPage = new wxPelgorTimeAxis(m_topWindow, this, wxID_ANY, wxString(), wxDefaultPosition,
                                              FromDIP(page_size), page_style);
        AddPageTab(m_timeAxisPage, key_time_axis_page);
    }
    m_timeAxisPage->UpdateControls();
    Present(m_timeAxisPage);
}

void wxPelgorControlPanel::ShowPlaceholderPage()
{
    if (!m_placeholderPage) {
        m_placeholderPage = new wxPelgorPlaceholderControlPanelPane(m_topWindow, this, wxID_ANY, wxString(),
                                                                    wxDefaultPosition, FromDIP(page_size), page_style);
        AddPageTab(m_placeholderPage, key_placeholder_page);
    }
    m_placeholderPage->UpdateControls();
    Present(m_placeholderPage);
}

// A window that is not a page of this notebook is ignored and the selection stays as it is.
void wxPelgorControlPanel::SelectPage(wxWindow *page)
{
    int index = GetPageIndex(page);
    if (index != wxNOT_FOUND) SetSelection(static_cast<size_t>(index));
}

// Neither the selected tab nor the layout is touched, so this can run while the user works on
// another page.
void wxPelgorControlPanel::UpdatePages()
{
    UpdateDatasetsPage();
    if (m_variablesPage) m_variablesPage->UpdateControls(true);
    if (m_viewsPage) m_viewsPage->UpdateControls(true);
    if (m_timeAxisPage) m_timeAxisPage->UpdateControls();
    if (m_graphScalingPage) m_graphScalingPage->UpdateControls();
    UpdateCustomGraphsPage();
    if (m_placeholderPage) m_placeholderPage->UpdateControls();
}

void wxPelgorControlPanel::UpdateDatasetsPage()
{
    if (m_datasetsPage) m_datasetsPage->RefreshLists(true);
}

void wxPelgorControlPanel::UpdateCustomGraphsPage()
{
    if (!m_customGraphsPage) return;
    m_customGraphsPage->PopulateGraphList();
    m_customGraphsPage->PopulateFileChoice();
}

// Adds to the set without clearing it, so the caller can collect windows from several places.
// Pages that are not open contribute nothing.
void wxPelgorControlPanel::AddKeyInputWindows(std::set<wxWindow *> &windows)
{
    if (m_variablesPage) m_variablesPage->AddKeyInputWindows(windows);
    if (m_viewsPage) m_viewsPage->AddKeyInputWindows(windows);
    if (m_timeAxisPage) m_timeAxisPage->AddKeyInputWindows(windows);
}

void wxPelgorControlPanel::SavePaneGeometry(const wxAuiPaneInfo &pane)
{
    // A pane the manager does not know or one that is hidden leaves the stored place alone.
    // Otherwise position and size go in as x, y, width, height: a pane floating at 100, 80 with
    // 400 by 300 gives 100, 80, 400, 300.
    if (!pane.IsOk() || !pane.IsShown()) return;
    int32_t *coords = session_preferences().control_panel_coords;
    coords[0] = pane.floating_pos.x;
    coords[1] = pane.floating_pos.y;
    coords[2] = pane.floating_size.x;
    coords[3] = pane.floating_size.y;
}

void wxPelgorControlPanel::OnPageClose(wxAuiNotebookEvent &event)
{
    // the notebook neither removes nor destroys a page by itself
    event.Veto();
    int index = event.GetSelection();
    if (index < 0 || static_cast<size_t>(index) >= GetPageCount()) return;
    wxWindow *page = GetPage(static_cast<size_t>(index));
    // The last page is kept alive with its pointer still set, so the panel is not empty when its
    // pane is shown again.
    if (GetPageCount() == 1) {
        if (m_topWindow) m_topWindow->OnCloseControlPanel();
        return;
    }
    // RemovePage takes away the tab but leaves the window alive, so the page can still be compared
    // with the pointers. They are cleared before Destroy, as a pointer left behind would make the
    // Update and Show methods use a deleted window.
    RemovePage(static_cast<size_t>(index));
    if (page == m_customGraphsPage) m_customGraphsPage = nullptr;
    if (page == m_graphScalingPage) m_graphScalingPage = nullptr;
    if (page == m_viewsPage) m_viewsPage = nullptr;
    if (page == m_datasetsPage) m_datasetsPage = nullptr;
    if (page == m_variablesPage) m_variablesPage = nullptr;
    if (page == m_timeAxisPage) m_timeAxisPage = nullptr;
    if (page == m_placeholderPage) m_placeholderPage = nullptr;
    page->Destroy();
}
