// The main window's answers to the on-sketch controls: the run name a box shows and sets,
// the outputs that follow a subscript pick, the run status of placeholders, and the lookup
// editor that a click on a lookup opens in live mode.
#include <wx/textctrl.h>

#include "engine/session/live_requests.h"
#include "gui/app_support/run_mode.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
constexpr int status_live = 16;
constexpr int status_simulating = 1;
constexpr int status_game = 5;
constexpr int refresh_with_subscripts = 3;
}  // namespace

wxString wxPelgorTopWindow::GetRunNameText() { return m_runNameControl ? m_runNameControl->GetValue() : wxString(); }

void wxPelgorTopWindow::SetRunNameText(const wxString &text)
{
    if (!m_runNameControl || m_runNameControl->GetValue() == text) return;
    m_runNameControl->ChangeValue(text);
    // every run-name box on the sketch shows it, and bindings are renewed
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->GetSketchControls().PrepareAll();
}

void wxPelgorTopWindow::SubscriptSelectionChanged()
{
    RefreshSubscriptsPanel();
    RefreshAll(refresh_with_subscripts);
}

int wxPelgorTopWindow::GetRunStatusCode()
{
    if (m_runMode == run_mode_game) return status_game;
    if (IsLiveSimulationOn()) return status_live + (live_run_in_progress() ? status_simulating : 0);
    return IsRunInProgress() ? status_simulating : 0;
}

void wxPelgorTopWindow::ShowLookupEditorIfLive(uint32_t symbol)
{
    if (IsLiveSimulationOn()) ShowLookupEditorPane(symbol, lookup_mode_live);
}
