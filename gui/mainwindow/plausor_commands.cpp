// The main window's model tests: the Plausor tool (6255) and the simulation set-up's
// Plausor button open the test panel; the panel's buttons run the tests on a worker behind
// the work-in-progress window, with the report in the test report window.
#include <cstdint>

#include "engine/runtime/gv.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/report.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/text_output.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/test_instructions.h"
#include "engine/analysis/plausor_runtime.h"
#include "engine/analysis/plausor_tests.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/plausor_messages.h"
#include "gui/app_support/progress_store.h"
#include "gui/dialogs/wxPelgorPlausorPanel.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {

constexpr unsigned wip_layout_tests = 3;

}  // namespace

void wxPelgorTopWindow::BindPlausorCommands()
{
    m_menuBar->BindCommandTo(this, id_plausor, [this](wxCommandEvent &) {
        if (IsSimSetupActive(true) || !HasModelFileName()) return;
        RunPlausorTests(0);
    });
}

void wxPelgorTopWindow::RunPlausorTests(int requestCode)
{
    model_hnd model = m_part.model;
    if (!model || IsRunInProgress()) return;
    SaveShownEquation();
    if (session_model() != model)
        set_current_model(model, this, 0, nullptr, static_cast<const char *>(m_modelPath.utf8_str()));
    m_sketchTool = sketch_tool_lock;
    // a test of one constraint keeps its run under the run name, as a run would
    if (!PrepareRunName(true)) return;
    if (requestCode == 0 && !prepare_simulation(-1, 0)) {
        RefreshSketch();
        return;
    }
    close_data_workbooks(0);
    if (!build_plausor_test_list(model)) {
        // the engine has said why (no tests, or a model that cannot run)
        close_plausor_list();
        return;
    }
    HideOtherWindowsForRun();
    {
        wxPelgorPlausorPanel panel(this, this);
        panel.ShowModal();
    }
    ShowOtherWindowsAfterRun();
    RefreshAll(0);
}

void wxPelgorTopWindow::RunAllPlausorTests(wxWindow *)
{
    RunPlausorWorker(GetMessageText(key_plausor_testing_all), 0, false);
}

void wxPelgorTopWindow::RunOnePlausorTest(uint32_t constraint, const wxString &name, wxWindow *)
{
    RunPlausorWorker(GetMessageText(key_plausor_testing) + name, constraint, false);
}

void wxPelgorTopWindow::RunPlausorJob(wxWindow *) { RunPlausorWorker(GetMessageText(key_plausor_simulating), 0, true); }

void wxPelgorTopWindow::RunPlausorWorker(const wxString &title, uint32_t constraint, bool chosenInputs)
{
    if (!m_part.model || IsRunInProgress()) return;
    tag_plausor_job job{m_part.model, constraint, chosenInputs, &session_preferences(), session_live_state()};
    BeginEngineWait();
    // the report goes to the test report window
    if (run_in_thread(reported_plausor_job, &job, 0)) {
        // the job ends the wait itself; Cancel asks it to stop and the window stays until it has
        WaitInWipWindow(title, wxCANCEL, GetMessageText(key_plausor_tool), wxString(), wip_layout_tests, false);
    } else {
        m_waitArmed = false;
        program_progress_texts().close();
    }
    RefreshAll(0);
}
