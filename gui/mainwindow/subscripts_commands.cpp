// The main window's subscripts pane: the subscripts tool (6206) that shows or hides it, its
// drop-down with the pane's settings dialog (6283), where the pane opens, its refills, and
// the range edits it asks the window for.
#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "engine/runtime/gv.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_variables.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/subscripts_panel_messages.h"
#include "gui/dialogs/wxPelgorSubscriptsPanel.h"
#include "gui/app_support/subscripts_pane_messages.h"
#include "gui/equations/wxPelgorSubscriptsPanelSettings.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
// SubscriptsPaneInfo looks the pane up by the same text, written there as its own literal, so the
// two must change together.
constexpr char pane_name[] = "subscripts";
}  // namespace

void wxPelgorTopWindow::BindSubscriptsCommands()
{
    m_menuBar->BindCommand(this, id_subscripts_settings, &wxPelgorTopWindow::OnSubscriptsPanelSettings);
    m_menuBar->BindCommandTo(this, id_subscripts_pane,
                             [this](wxCommandEvent &) { ShowSubscriptsPane(!IsSubscriptsPaneShown()); });
    // The close box hides the pane without passing through ShowSubscriptsPane, so its place is
    // saved here. Skip lets the other handler of this event, OnSyntaxPaneClose, see it as well.
    Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent &event) {
        event.Skip();
        if (m_subscriptsPanel && event.GetPane()->window == m_subscriptsPanel)
            wxPelgorSubscriptsPanelSettings::SaveCoords(m_subscriptsPanel, *event.GetPane());
    });
}

void wxPelgorTopWindow::OnSubscriptsPanelSettings(wxCommandEvent &)
{
    wxPelgorSubscriptsPanelSettings dialog(this);
    dialog.ShowModal();
}

void wxPelgorTopWindow::OnSubscriptsToolDropDown(wxAuiToolBarEvent &event)
{
    // A click on the body of the tool arrives here too and toggles the pane as the command does;
    // the menu is for the arrow part alone.
    if (!event.IsDropDownClicked()) {
        ShowSubscriptsPane(!IsSubscriptsPaneShown());
        return;
    }
    const int size = FromDIP(sketch_icon_size());
    wxMenu menu;
    auto *settings = new wxMenuItem(&menu, id_subscripts_settings, GetMessageText(key_subscripts_settings_title));
    settings->SetBitmap(LoadToolBitmap(wxS("settings.svg"), size, size));
    menu.Append(settings);
    // The rectangle is in tool bar coordinates while PopupMenu wants those of this window, hence
    // the way through screen coordinates.
    wxRect rect = m_simulationToolBar->GetToolRect(id_subscripts_pane);
    ApplyCommandRules(&menu);
    PopupMenu(&menu, ScreenToClient(m_simulationToolBar->ClientToScreen(rect.GetBottomLeft())));
}

// Until the pane is added this gives an info whose IsOk is false, so callers test that before
// using it.
wxAuiPaneInfo &wxPelgorTopWindow::SubscriptsPaneInfo() { return m_auiManager.GetPane(wxS("subscripts")); }

wxPelgorSubscriptsPanel *wxPelgorTopWindow::EnsureSubscriptsPane()
{
    // Once made, the panel is reused until DestroySubscriptsPane clears the pointer. Without a
    // panel or a model the result is null.
    if (m_subscriptsPanel || !m_part.model) return m_subscriptsPanel;
    m_subscriptsPanel = new wxPelgorSubscriptsPanel(this, this, 1);
    const wxString caption = GetMessageText(key_subscripts_pane);
    int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // its four columns, yet never more than half the window
    wxSize best = m_subscriptsPanel->GetBestSize();
    // A best width of 800 in a window 1000 wide becomes 500, and the same figure is then the
    // minimum width.
    best.x = std::min(best.x, GetClientSize().x / 2);
    wxAuiPaneInfo info;
    // The pane starts hidden, and closing it later just hides it, so m_subscriptsPanel stays
    // valid.
    info.Name(wxString::FromUTF8(pane_name)).Caption(caption).Hide().CloseButton(true).DestroyOnClose(false)
        .BestSize(best).MinSize(wxSize(best.x, -1));
    int32_t *coords = session_preferences().subscripts_panel_coords;
    if (coords[2] > 0 && coords[3] > 0) info.FloatingSize(coords[2], coords[3]);
    // only a stored 1 asks for a floating start; anything else docks
    if (session_preferences().subscripts_panel_settings[0] == 1) {
        info.Float();
        if (coords[0] != 0 || coords[1] != 0) {
            // a place remembered on a larger screen is pulled back inside this one
            wxPoint at(coords[0], coords[1]);
            // With a right edge of 1919 and a stored width of 400, x 2500 becomes 1519. The left
            // test comes second, so a pane too wide for the screen starts at its left edge. The
            // copy is adjusted, not the stored preference.
            if (at.x > area.GetRight()) at.x = area.GetRight() - coords[2];
            if (at.x < area.GetLeft()) at.x = area.GetLeft();
            if (at.y > area.GetBottom()) at.y = area.GetBottom() - coords[3];
            if (at.y < area.GetTop()) at.y = area.GetTop();
            info.FloatingPosition(at);
        }
    } else {
        // A higher layer lies further from the centre, so the pane docks outside the right-hand
        // panes of layer 0.
        info.Right().Layer(1);
    }
    m_auiManager.AddPane(m_subscriptsPanel, info);
    m_auiManager.Update();
    return m_subscriptsPanel;
}

bool wxPelgorTopWindow::IsSubscriptsPaneShown()
{
    return m_subscriptsPanel && SubscriptsPaneInfo().IsOk() && SubscriptsPaneInfo().IsShown();
}

void wxPelgorTopWindow::ShowSubscriptsPane(bool show)
{
    if (show && !EnsureSubscriptsPane()) return;
    wxAuiPaneInfo &pane = SubscriptsPaneInfo();
    // Hiding a pane that was not made ends here, as does a request for the state it is already in.
    if (!pane.IsOk() || pane.IsShown() == show) return;
    wxPelgorSubscriptsPanelSettings::SaveCoords(m_subscriptsPanel, pane);
    if (show) m_subscriptsPanel->PopulateFamilies();
    pane.Show(show);
    m_auiManager.Update();
}

void wxPelgorTopWindow::DestroySubscriptsPane()
{
    if (!m_subscriptsPanel) return;
    // The place is read while the manager still knows the pane, and the pane is detached before
    // Destroy so that the manager keeps no pointer to a dead window.
    wxPelgorSubscriptsPanelSettings::SaveCoords(m_subscriptsPanel, SubscriptsPaneInfo());
    m_auiManager.DetachPane(m_subscriptsPanel);
    m_subscriptsPanel->Destroy();
    m_subscriptsPanel = nullptr;
    if (!m_dying) m_auiManager.Update();
}

void wxPelgorTopWindow::RefreshSubscriptsPanel()
{
    if (m_subscriptsPanel) m_subscriptsPanel->PopulateFamilies();
}

bool wxPelgorTopWindow::CanEditSubscriptRanges()
{
    return m_part.model && !IsReadOnlyView() && CanEquationEditorBeShown(false);
}

uint32_t wxPelgorTopWindow::AddSubscriptRangeName(const wxString &name, wxString *message)
{
    // During a run the name is not validated: the caller gets 0 and the reason in message.
    if (IsRunInProgress()) {
        *message = GetMessageText(key_run_in_progress);
        return 0;
    }
    return ValidateVariableName(name, 0, message);
}

void wxPelgorTopWindow::DeleteSubscriptRange(uint32_t range)
{
    tag_sketch_edit edit;
    edit.model = m_part.model;
    delete_model_variables(&edit, &range, 1, 0, 1);
    RefreshAll(0);
}

void wxPelgorTopWindow::SubscriptsUndoPoint(const wxString &description)
{
    URPoint(description, 1, -1);
    AfterEquationSaved();
}
