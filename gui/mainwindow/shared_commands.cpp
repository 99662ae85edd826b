// Commands the main window shares with its sketch panel: Ctrl+U, which underlines the
// selected words while an editing tool is pressed and checks units otherwise; the units
// check itself; and the notices the frame passes on to the panel.
#include <wx/msgdlg.h>

#include "engine/model/units_check.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_report.h"
#include "gui/app_support/run_mode.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

void wxPelgorTopWindow::BindSharedCommands()
{
    m_menuBar->BindCommand(this, id_check_units, &wxPelgorTopWindow::OnCheckUnits);
    // the key comes through the frame's accelerators, ahead of the panel's own key handler
    Bind(wxEVT_MENU, &wxPelgorTopWindow::OnSharedUnderlineKey, this, m_sharedUnderlineId);
}

void wxPelgorTopWindow::OnSharedUnderlineKey(wxCommandEvent &event)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (panel && m_part.model && panel->UnderlineSelectionCommand(event)) return;
    OnCheckUnits(event);
}

void wxPelgorTopWindow::OnCheckUnits(wxCommandEvent &event)
{
    if (!m_part.model || m_runMode != run_mode_idle) return;
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (panel && panel->CheckSelectedVariableUnits(event)) return;
    if (session_model() != m_part.model) return;  // the frame's model is made current when shown
    message_report_add_units_problems(check_units(m_part.model, nullptr));
}

bool wxPelgorTopWindow::LeaveLiveSimulation()
{
    return !IsLiveSimulationOn() || StopLiveSimulation(true, true);
}

void wxPelgorTopWindow::NotifySketchEquationChanged(int a, int b, int c)
{
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->OnEquationChanged(a, b, c);
}
