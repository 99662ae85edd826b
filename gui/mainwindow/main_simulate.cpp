// The main window's runs: the Simulate command, the run name, the wait in the
// work-in-progress window, what follows the end of engine work (the after-run action, the
// follow-up run the engine asked for, the floating-point notice) and the common refresh.
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/wxPelgorControlPanel.h"

#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "engine/session/display_runs.h"
#include "engine/session/model_state.h"
#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/session/simulation_setup.h"
#include "engine/model/writer.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/sim/run_driver.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/main_window_messages.h"
#include "gui/app_support/progress_store.h"
#include "gui/experiments/wxPelgorSimControl_Dialog.h"
#include "gui/mainwindow/depth_guard.h"
#include "gui/mainwindow/wxPelgorWipWindow.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr int wait_check_ms = 1000;
constexpr int wait_without_job_ms = 2000;
constexpr uint32_t run_name_spare = 10;
constexpr long wip_cancel_button = wxCANCEL;
constexpr unsigned wip_layout_plain = 0;
constexpr unsigned wip_layout_counted = 2;  // the engine's count on the second line

// Run kinds of the after-run action, in the order of their names.
const char *const after_run_kind_names[] = {"Simulation", "Optimization", "Sensitivity", "Game", "Drevlin", "Plausor"};
constexpr int after_run_kinds = sizeof after_run_kind_names / sizeof after_run_kind_names[0];
static_assert(after_run_kinds == 6);

// Pending run kinds of the follow-up run the engine asks for.
enum {
    pending_none = 0,
    pending_not_a_run = 1,
    pending_simulate = 2,
    pending_drevlin = 3,
    pending_plausor = 4,
    pending_game = 5,
    pending_optimize_6 = 6,
    pending_optimize_7 = 7,
    pending_nothing = 8,
};

// The action word of a run kind, as the model settings keep it; a value a file gave that
// is no action does nothing.
int after_run_action(tag_model_settings *s, int kind) { return settings_lines(s)->after_run_actions[kind] == 1; }

wxString message_caption() { return wxString::FromUTF8("Message"); }

// The other main windows step aside while a run goes on and come back after it.
std::vector<wxWeakRef<wxTopLevelWindow>> hidden_for_run;

void hide_windows_for_run(wxTopLevelWindow *frame)
{
    for (wxWindow *w : wxTopLevelWindows) {
        auto *other = dynamic_cast<wxPelgorTopWindow *>(w);
        if (!other || other == frame || !other->IsShown()) continue;
        other->Hide();
        hidden_for_run.emplace_back(other);
    }
}

// Posted: the windows come back once the run's own work is done.
void show_windows_after_run(wxTopLevelWindow *frame)
{
    wxWeakRef<wxTopLevelWindow> raised(frame);
    frame->CallAfter([raised]() {
        for (wxWeakRef<wxTopLevelWindow> &w : hidden_for_run)
            if (w) w->Show();
        hidden_for_run.clear();
        if (raised) raised->Raise();
    });
}

}  // namespace

void wxPelgorTopWindow::HideOtherWindowsForRun() { hide_windows_for_run(this); }

void wxPelgorTopWindow::ShowOtherWindowsAfterRun() { show_windows_after_run(this); }

bool wxPelgorTopWindow::IsRunInProgress() const
{
    return run_mode_in_progress(m_runMode) || IsWaiting() || m_simulateDepth > 0 || engine_job_running();
}

void wxPelgorTopWindow::OnSimulate(wxCommandEvent &)
{
    if (m_dying || IsWaiting() || m_simulateDepth > 0) return;
    if (IsSimSetupActive(true)) return;
    if (!HasModelFileName()) return;
    Simulate(0);
}

bool wxPelgorTopWindow::IsSimSetupActive(bool warn)
{
    if (!m_simControlDialog) return false;
    // the message stands over the dialog that is in the way
    if (warn)
        wxMessageBox(GetMessageText(key_sim_setup_active), GetMessageText(key_caption), wxOK | wxCENTRE,
                     m_simControlDialog);
    return true;
}

bool wxPelgorTopWindow::HasModelFileName()
{
    if (!m_modelPath.empty()) return true;
    wxMessageBox(GetMessageText(key_model_not_saved), message_caption(), wxOK | wxCENTRE);
    return false;
}

void wxPelgorTopWindow::Simulate(int requestCode)
{
    // the body returns early in several places; the deferred follow-up runs after any
    [this, requestCode]() {
        depth_guard on_stack(m_simulateDepth);
        model_hnd model = m_part.model;
        if (!model) return;
        // the run takes the variable the editor shows as it is there
        SaveShownEquation();
        // the object panes would edit the model under the run
        CloseObjectPanes();
        if (session_model() != model)
            set_current_model(model, this, 0, nullptr, m_modelPath.empty() ? nullptr : static_cast<const char *>(m_modelPath.utf8_str()));
        m_sketchTool = sketch_tool_lock;
        if (IsLiveSimulationOn()) {
            // live mode simulates on its worker: Simulate asks it for one more run
            RequestLiveRun(2, false);
            RefreshAll(0);
            return;
        }
        if (!m_modelPath.empty()) WriteRecoverySnapshot(wxString());
        // a model that cannot run is refused, saying why, before its run file is asked about
        if (requestCode == 0 && !prepare_simulation(-1, IsSimSetupActive(true) ? 1 : 0)) {
            RefreshSketch();
            return;
        }
        if (!PrepareRunName(true)) {
            RefreshAll(0);
            return;
        }
        hide_windows_for_run(this);
        close_data_workbooks(0);
        m_sketchWindow->SetRedrawPending(false);
        WaitForRunCommand(sim_command_simulate, GetMessageText(key_simulating_title), GetMessageText(key_simulating),
                          wxS(" "), wip_layout_plain);
        show_windows_after_run(this);
        m_sketchWindow->SetRedrawPending(true);
        m_sketchWindow->RedrawIfPending(m_dying);
        RefreshSketch();
        ShowRunFinished();
        AfterSimAction(0);
        RefreshAll(0);
    }();
    ResumeDeferredSimControlAfter();
}

void wxPelgorTopWindow::ShowRunFinished(long text)
{
    // a run that failed or stopped says so in its messages (and the count of its errors
    // takes the status bar); one that ended well says that here
    wxStatusBar *bar = GetStatusBar();
    if (!bar || !run_ctx->run_finished) return;
    if (!text) text = key_run_finished_status;
    wxString name = m_runNameControl ? m_runNameControl->GetValue() : wxString();
    bar->SetStatusText(wxString::Format(GetMessageText(text), name.Trim(true).Trim(false),
                                        run_ctx->run_end_time),
                       0);
}

bool wxPelgorTopWindow::PrepareRunName(bool fromBox)
{
    model_hnd model = m_part.model;
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    if (!s || !request) return false;
    if (m_modelPath.empty()) return false;
    wxString name = RunNameBoxText();
    if (name.empty()) {
        wxMessageBox(GetMessageText(key_run_name_missing), message_caption(), wxOK | wxCENTRE);
        return false;
    }
    // the set-up confirmed this very name a moment ago: asking again would be asking twice
    if (fromBox && name != m_settledRunName) {
        std::string typed(name.utf8_str());
        char *path = scratch_strdup(typed.c_str());
        // an agreement to replace the run file from an earlier attempt does not count now
        set_settings_text(s, &settings_lines(s)->confirmed_run, nullptr, 0);
        if (confirm_run_output_file(model, &path, !session_asks_before_replacing_run()) < 0) return false;
        const char *bare = change_extension(path, file_kind_none, 1);
        wxString stored = wxString::FromUTF8(bare ? bare : "");
        if (m_runNameControl->GetValue() != stored) m_runNameControl->ChangeValue(stored);
        set_settings_text(s, &request->run_name, bare, run_name_spare);
    }
    FindRunNameIndex();
    sync_run_name_fields(model, 1);
    return true;
}

wxString wxPelgorTopWindow::RunNameBoxText() const
{
    wxString name = m_runNameControl ? m_runNameControl->GetValue() : wxString();
    return name.Trim(true).Trim(false);
}

void wxPelgorTopWindow::FindRunNameIndex()
{
    tag_model_settings *s = settings_of(m_part.model);
    if (!s || !m_runNameControl) return;
    wxString name = m_runNameControl->GetValue();
    name.Trim(true).Trim(false);
    int count = display_run_count(s);
    // without a match the first display run is the one shown
    m_drevlinRunNumber = count > 0 ? 0 : -1;
    for (int i = 0; i < count; i++) {
        const char *run = settings_heap_text(s, display_run_entry(s, i)->name);
        if (!run) continue;
        wxString bare = wxString::FromUTF8(change_extension(run, file_kind_none, 1));
        if (bare.IsSameAs(name, true)) m_drevlinRunNumber = i;
    }
}

void wxPelgorTopWindow::RefreshAll(int skipSubscripts)
{
    if (m_otherDialogUpdatesDisabled) return;
    if (!skipSubscripts) RefreshSubscriptsPanel();
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->OnRunListChanged();
    RefreshSketch();
    if (m_controlPanel) m_controlPanel->UpdatePages();
}

void wxPelgorTopWindow::AfterSimAction(int kind)
{
    tag_model_settings *s = settings_of(m_part.model);
    if (s) {
        if (kind < 0 || kind >= after_run_kinds) {
            wxFAIL_MSG("false");
        } else {
            int action = after_run_action(s, kind);
            if (action == 1) {
                wxMessageBox(wxString::FromUTF8(after_run_kind_names[kind]) + GetMessageText(key_run_finished),
                             GetMessageText(key_run_finished_caption), wxOK, this);
            } else if (action != 0) {
                wxFAIL_MSG("false");
            }
        }
    }
    // the constant changes of a set-up belong to the run just made
    ClearPendingChanges();
}

void wxPelgorTopWindow::BeginEngineWait()
{
    m_wipEnded = false;
    m_wipEndCode = 0;
    m_waitArmed = true;
    program_progress_texts().open();
}

bool wxPelgorTopWindow::WaitForRunCommand(int command, const wxString &title, const wxString &text,
                                          const wxString &secondText, unsigned layout)
{
    BeginEngineWait();
    if (start_simulation_command(command, 0, 0, 1)) {
        WaitInWipWindow(title, wip_cancel_button, text, secondText, layout, false);
        return true;
    }
    // no worker: nothing will end a wait
    m_waitArmed = false;
    program_progress_texts().close();
    return false;
}

void wxPelgorTopWindow::WaitInWipWindow(const wxString &title, long buttonFlags, const wxString &firstText,
                                        const wxString &secondText, unsigned layout, bool fixedTexts)
{
    {
        depth_guard on_stack(m_waitDepth);
        m_waitArmed = true;
        wxPelgorWipWindow window(this, title, buttonFlags, firstText, secondText, layout, fixedTexts);
        m_wipWindow = &window;
        m_noJobSince = -1;
        m_waitCheck.Start(wait_check_ms);
        // An end that came before the window was modal, or while a Cancel was being
        // handled, is latched and ends the wait here.
        while (!m_wipEnded) {
            int result = window.ShowModal();
            if (result == wxID_OK) break;
            if (result == wxID_CANCEL) set_stop_request(stop_asked);
        }
        m_waitCheck.Stop();
        m_wipWindow = nullptr;
        m_waitArmed = false;
        m_wipEnded = false;
        set_stop_request(stop_none);
        program_progress_texts().close();
    }
    ResumeDeferredSimControlAfter();
}

void wxPelgorTopWindow::EndWipWindow(int code)
{
    if (!m_waitArmed) return;  // no wait of this window: the end belongs to another
    m_wipEnded = true;
    m_wipEndCode = code;
    if (m_wipWindow && m_wipWindow->IsModal()) m_wipWindow->End(code);
}

void wxPelgorTopWindow::EndRunWait() { EndWipWindow(wxID_OK); }

void wxPelgorTopWindow::OnWaitCheck(wxTimerEvent &)
{
    if (!m_wipWindow || m_wipEnded) return;
    if (engine_job_running()) {
        m_noJobSince = -1;
        return;
    }
    wxLongLong now = wxGetLocalTimeMillis();
    if (m_noJobSince < 0) {
        m_noJobSince = now;
        return;
    }
    if (now - m_noJobSince < wait_without_job_ms) return;
    // no job and no end: the end was lost, and waiting longer would freeze the window
    report(0, msg_log_only, "%s", GetMessageTextUtf8(key_wait_without_end));
    EndWipWindow(0);
}

void wxPelgorTopWindow::OnAppIdle()
{
    MoveErrorRecordsToPane(true);
    if (!m_wipWindow) return;
    std::string first, second;
    if (program_progress_texts().take(&first, &second)) {
        m_wipWindow->SetTexts(first.empty() ? nullptr : first.c_str(), second.empty() ? nullptr : second.c_str());
    }
    m_wipWindow->UpdateTexts();
}

void wxPelgorTopWindow::ResumeDeferredSimControlAfter()
{
    if (!m_simControlAfterDeferred || m_waitDepth > 0 || m_simulateDepth > 0) return;
    m_simControlAfterDeferred = false;
    CallAfter([this]() { SimControlAfter(); });
}

void wxPelgorTopWindow::SimControlAfter()
{
    // No run starts inside another's wait: the call comes back once the stack is clear.
    if (m_waitDepth > 0 || m_simulateDepth > 0) {
        m_simControlAfterDeferred = true;
        return;
    }
    if (m_simControlDialogUsed || m_dying) return;
    int kind;
    {
        wxMutexLocker guard(m_simDataMutex);
        kind = m_pendingRunKind;
        m_pendingRunKind = pending_none;
    }
    if (kind != pending_none) {
        tag_model_settings *s = settings_of(m_part.model);
        tag_run_request *request = model_run_request(m_part.model);
        const char *name = s && request ? settings_heap_text(s, request->run_name) : nullptr;
        if (m_runNameControl) m_runNameControl->ChangeValue(wxString::FromUTF8(name ? name : ""));
        switch (kind) {
        case pending_simulate: Simulate(2); break;
        case pending_drevlin: StartLiveSimulation(true); break;
        case pending_plausor: RunPlausorTests(pending_plausor); break;
        case pending_game: StartGame(); break;
        case pending_optimize_6:
        case pending_optimize_7: Optimization(kind, false); break;
        case pending_nothing: break;
        default: wxFAIL_MSG("false"); break;
        }
    }
    RefreshAll(0);
}

void wxPelgorTopWindow::RecordPendingRunKind(int engineByte)
{
    wxMutexLocker guard(m_simDataMutex);
    m_pendingRunKind = pending_none;
    switch (engineByte) {
    case 0: m_pendingRunKind = pending_not_a_run; break;
    case 1: m_pendingRunKind = FollowUpOfARun(); break;
    case 3: m_pendingRunKind = pending_game; break;
    case 4: m_pendingRunKind = pending_plausor; break;
    case 5: m_pendingRunKind = pending_drevlin; break;
    default: break;
    }
}

int wxPelgorTopWindow::FollowUpOfARun()
{
    tag_model_settings *s = settings_of(m_part.model);
    if (!s) return pending_simulate;
    tag_settings_lines *lines = settings_lines(s);
    // each request counts once
    const int32_t optimize = lines->follow_up_optimize;
    const uint8_t nothing = lines->follow_up_nothing;
    if (optimize == 1 || optimize == 2) {
        lines->follow_up_optimize = 0;
        return optimize == 1 ? pending_optimize_6 : pending_optimize_7;
    }
    if (nothing == 1) {
        lines->follow_up_nothing = 0;
        return pending_nothing;
    }
    return pending_simulate;
}

int wxPelgorTopWindow::GetPendingRunKind()
{
    wxMutexLocker guard(m_simDataMutex);
    return m_pendingRunKind;
}

void wxPelgorTopWindow::ApplyColours()
{
    m_runErrorShown = false;
    if (wxStatusBar *bar = GetStatusBar()) {
        // field 1 holds the notice and nothing else
        if (bar->GetFieldsCount() > 1) bar->SetStatusText(wxString(), 1);
        bar->SetBackgroundColour(wxNullColour);
        bar->SetForegroundColour(wxNullColour);
        bar->Refresh();
    }
}

void wxPelgorTopWindow::OnFloatingPointError(int64_t slot, const char *text)
{
    constexpr int64_t no_error = -1;
    constexpr int64_t error_unknown = -2;
    constexpr int64_t error_with_text = -3;
    if (slot == no_error || (!IsLiveSimulationOn() && m_runMode != run_mode_game)) {
        ApplyColours();
        return;
    }
    m_runErrorShown = true;
    double time = run_ctx->time;
    wxString notice;
    if (slot == error_with_text) {
        notice = wxString::Format(GetMessageText(key_fp_error_text), FromEngineText(text), time);
    } else if (slot == error_unknown) {
        notice = GetMessageText(key_fp_error_unknown);
    } else {
        notice = wxString::Format(GetMessageText(key_fp_error_variable),
                                  FromEngineText(slot_display_name(m_part.model, slot)), time);
    }
    if (wxStatusBar *bar = GetStatusBar()) {
        bar->SetStatusText(notice, 1);
        bar->SetBackgroundColour(wxColour(255, 255, 0));
        bar->SetForegroundColour(wxColour(255, 0, 0));
        bar->Refresh();
    }
}

wxString wxPelgorTopWindow::GetFloatingPointErrorNotice()
{
    wxStatusBar *bar = GetStatusBar();
    return bar && bar->GetFieldsCount() > 1 ? bar->GetStatusText(1) : wxString();
}

void wxPelgorTopWindow::OnSensitivitySetupDone()
{
    if (m_simControlDialog) {
        m_simControlDialog->SetLocked(false);
        m_runMode = run_mode_sim_setup;
    } else {
        m_runMode = run_mode_idle;
        show_windows_after_run(this);
    }
    RefreshSketch();
}

void wxPelgorTopWindow::OnSaveListDone() { OnSensitivitySetupDone(); }

void wxPelgorTopWindow::ContinueSensitivity(int kind)
{
    if (kind != 1 && kind != 2) {
        wxFAIL_MSG("false");
        return;
    }
    model_hnd model = m_part.model;
    tag_run_request *request = model_run_request(model);
    if (!request || m_dying || IsWaiting() || m_simulateDepth > 0) return;
    [this, model, request, kind]() {
        depth_guard on_stack(m_simulateDepth);
        if (session_model() != model)
            set_current_model(model, this, 0, nullptr, m_modelPath.empty() ? nullptr : static_cast<const char *>(m_modelPath.utf8_str()));
        hide_windows_for_run(this);
        // the run takes the control file and the save list, as pelgor-cli sensitivity does;
        // sensitivity to all takes the lists this window keeps instead
        // (the command itself names the lists; the model's own file names stay out of it)
        request->sensitivity_mode = kind == 2 ? 0 : 1;
        if (kind == 2) set_sensitivity_payoff_source(reserved_list_name(reserved_payoff));
        WaitForRunCommand(kind == 2 ? sim_command_sensitivity_2 : sim_command_sensitivity,
                          GetMessageText(kind == 2 ? key_sa_wip_title : key_sens_wip_title),
                          GetMessageText(kind == 2 ? key_sa_wip_text : key_sens_wip_text), wxS(" "),
                          kind == 2 ? wip_layout_counted : wip_layout_plain);
        // later plain runs must not become sensitivity runs
        if (tag_run_request *after = model_run_request(model)) after->sensitivity_mode = 0;
        RefreshSketch();
        ShowRunFinished(key_sens_finished_status);
        AfterSimAction(2);
        show_windows_after_run(this);
        RefreshAll(0);
        if (kind == 2) {
            set_sensitivity_payoff_source(nullptr);
            ClearSensToAllLists();
            AfterSensToAllRun();
        }
    }();
    ResumeDeferredSimControlAfter();
}
