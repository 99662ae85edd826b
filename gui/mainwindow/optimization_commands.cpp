// The main window's optimization road: the set-up's launchers of the two optimizations,
// the preparation of the run, and the engine command that searches and runs, waited for in
// the work-in-progress window.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include "engine/session/simulate_command.h"
#include "engine/session/simulation_setup.h"
#include "engine/analysis/optimization.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/optimization_messages.h"
#include "gui/app_support/run_mode.h"
#include "gui/mainwindow/depth_guard.h"

namespace {
constexpr int optimize_kind_6 = 6;
constexpr int optimize_kind_7 = 7;
constexpr int after_run_optimization = 1;
constexpr unsigned wip_layout_counted = 2;  // the engine's count on the first line
}  // namespace

void wxPelgorTopWindow::OnSimControlOptimizeKind6()
{
    ApplySimSetupPendingChanges(false);
    settled_run_name settled(m_settledRunName, RunNameBoxText());
    Optimization(optimize_kind_6, false);
    OnSimControlClosed(run_mode_idle);
}

void wxPelgorTopWindow::OnSimControlOptimizeKind7()
{
    ApplySimSetupPendingChanges(true);
    settled_run_name settled(m_settledRunName, RunNameBoxText());
    Optimization(optimize_kind_7, false);
    OnSimControlClosed(run_mode_idle);
}

void wxPelgorTopWindow::Optimization(int kind, bool)
{
    if (kind != optimize_kind_6 && kind != optimize_kind_7) {
        wxFAIL_MSG("false");
        return;
    }
    model_hnd model = m_part.model;
    if (!model || m_dying) return;
    MakeModelCurrent();
    ResetSketchTool();
    // without a run name nothing is hidden and nothing starts
    if (!PrepareRunName(true)) return;
    sync_run_name_fields(model, 1);
    if (!m_modelPath.empty()) WriteRecoverySnapshot(wxString());
    HideOtherWindowsForRun();
    // the wait starts on the next turn of the event loop, not inside the launcher's handler
    if (kind == optimize_kind_6) CallAfter(&wxPelgorTopWindow::RunOptimizationKind1);
    else CallAfter(&wxPelgorTopWindow::RunOptimizationKind2);
}

void wxPelgorTopWindow::RunOptimization(int kind)
{
    if ((kind != 1 && kind != 2) || m_dying || IsWaiting() || m_simulateDepth > 0) return;
    [this, kind]() {
        depth_guard on_stack(m_simulateDepth);
        MakeModelCurrent();
        WaitForRunCommand(kind == 1 ? sim_command_optimize : sim_command_optimize_2,
                          GetMessageText(kind == 1 ? key_optim_wip_title : key_optim2_wip_title),
                          GetMessageText(kind == 1 ? key_optim_wip_text : key_optim2_wip_text), wxString(),
                          wip_layout_counted);
        RefreshSketch();
        AfterSimAction(after_run_optimization);
        ShowOtherWindowsAfterRun();
        RefreshAll(0);
        ClearSensToAllLists();
        // the best payoff in the status bar; it and the values are in the message window
        const tag_optim_outcome outcome = optimization_last_outcome();
        if (wxStatusBar *bar = GetStatusBar(); bar && outcome.found)
            bar->SetStatusText(wxString::Format(GetMessageText(key_optim_result_status), outcome.simulations,
                                                outcome.payoff),
                               0);
    }();
    ResumeDeferredSimControlAfter();
}
