// Live mode of the main window: entering and leaving it behind the work-in-progress window,
// the live tool set, and the requests it hands to the engine's live worker. The main thread
// never waits on the worker but in those wait windows; the worker touches no window.
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <cstdio>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/edit/constant_writes.h"
#include "engine/files/live_overrides.h"
#include "engine/session/live_requests.h"
#include "engine/session/model_state.h"
#include "engine/files/settings_record.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/report.h"
#include "engine/sim/run_driver.h"
#include "gui/output/live_registry.h"
#include "gui/output/live_steps.h"
#include "gui/app_support/file_dialogs.h"
#include "gui/app_support/gui_messages.h"
#include "gui/mainwindow/command_table.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/override_messages.h"
#include "gui/app_support/live_messages.h"
#include "gui/mainwindow/wxPelgorWipWindow.h"

namespace {

constexpr long wip_no_buttons = wxNO_DEFAULT;
constexpr long wip_cancel_button = wxCANCEL;
constexpr unsigned wip_layout_plain = 0;
constexpr int live_run_width_percent = 93;
constexpr int after_live_mode = 4;
constexpr int leave_mode_lock_ms = 500;
// After its wait the worker has only its counts left to lower; after a failed start it ends
// by itself at once.
constexpr int worker_join_ms = 5000;

// The live set's tools, with their texts from the command table.
struct live_tool {
    int id;
    const char *icon;
};
const live_tool reset_tools[] = {
    {id_reset_selected_sliders, "drevlin_reset_selected.svg"},
    {id_reset_all_sliders, "drevlin_reset_all.svg"},
    {id_override, "drevlin_override.svg"},
    {id_reset_overrides, "drevlin_override_resetall.svg"},
};

wxString live_label(int id) { return wxStripMenuCodes(command_tool_label(id, true)); }
wxString live_help(int id) { return wxStripMenuCodes(command_tool_help(id, true)); }

}  // namespace

void wxPelgorTopWindow::BindLiveCommands()
{
    m_menuBar->BindCommand(this, id_start_live, &wxPelgorTopWindow::OnStartLiveSimulation);
    m_menuBar->BindCommand(this, id_stop_live, &wxPelgorTopWindow::OnStopLiveSimulation);
    m_menuBar->BindCommand(this, id_live_tool, &wxPelgorTopWindow::OnLiveSimulationTool);
    m_menuBar->BindCommand(this, id_save_live_run, &wxPelgorTopWindow::OnSaveLiveRun);
    m_menuBar->BindCommand(this, id_reset_selected_sliders, &wxPelgorTopWindow::OnResetSelectedSliders);
    m_menuBar->BindCommand(this, id_reset_all_sliders, &wxPelgorTopWindow::OnResetAllSliders);
    m_menuBar->BindCommand(this, id_slider_range, &wxPelgorTopWindow::OnToggleSliderRange);
    m_menuBar->BindCommand(this, id_show_behavior, &wxPelgorTopWindow::OnShowBehaviour);
    m_menuBar->BindCommand(this, id_auto_override, &wxPelgorTopWindow::OnLiveHold);
    m_menuBar->BindCommand(this, id_override, &wxPelgorTopWindow::OnDrevlinOverride);
    m_menuBar->BindCommand(this, id_reset_overrides, &wxPelgorTopWindow::OnDrevlinResetOverrides);
}

void wxPelgorTopWindow::AddLiveTools(const wxSize &size)
{
    wxAuiToolBar *bar = m_simulationToolBar;
    bar->AddTool(id_save_live_run, live_label(id_save_live_run),
                 LoadToolBitmap(wxS("diskettecolor.svg"), size.x, size.y), live_help(id_save_live_run));
    bar->AddControl(m_runNameLabel);
    m_runNameControl->SetSize(FromDIP(300) * live_run_width_percent / 100, -1);
    bar->AddControl(m_runNameControl);
    bar->AddSeparator();
    for (const live_tool &tool : reset_tools)
        bar->AddTool(tool.id, live_label(tool.id), LoadToolBitmap(wxString::FromUTF8(tool.icon), size.x, size.y),
                     live_help(tool.id));
    if (!m_drevlinFreezeLevelsCheck) {
        m_drevlinFreezeLevelsCheck = new wxCheckBox(bar, wxID_ANY, GetMessageText(key_live_freeze_levels),
                                                    wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
        m_drevlinFreezeLevelsCheck->SetToolTip(GetMessageText(key_help_live_freeze_levels));
        m_drevlinFreezeLevelsCheck->Bind(wxEVT_CHECKBOX, &wxPelgorTopWindow::OnDrevlinOverrideFreezeLevels, this);
    }
    m_drevlinFreezeLevelsCheck->SetValue(get_hold_levels() != 0);
    bar->AddControl(m_drevlinFreezeLevelsCheck, GetMessageText(key_live_freeze_levels));
    bar->AddSeparator();
    bar->AddTool(id_auto_override, live_label(id_auto_override), LoadToolBitmap(wxS("pause.svg"), size.x, size.y),
                 live_help(id_auto_override), wxITEM_CHECK);
    bar->ToggleTool(id_auto_override, m_liveHold);
    bar->AddTool(id_live_tool, live_label(id_live_tool), LoadToolBitmap(wxS("drevlin_stop.svg"), size.x, size.y),
                 live_help(id_live_tool));
}

bool wxPelgorTopWindow::StartLiveSimulation(bool force)
{
    model_hnd model = m_part.model;
    if (!model) {
        wxMessageBox(GetMessageText(key_live_no_model), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return false;
    }
    // a worker left from the last live mode would serve this one's requests beside the new one
    if (IsLiveSimulationOn() || IsWaiting() || live_worker_running()) return false;
    if (!PrepareRunName(true)) return false;
    set_hold_levels(0);
    if (session_model() != model)
        set_current_model(model, this, 0, nullptr, m_modelPath.empty() ? nullptr : static_cast<const char *>(m_modelPath.utf8_str()));
    if (!force && !prepare_simulation(-1, 0)) return false;
    close_data_workbooks(0);
    if (run_ctx->simulation_state == 2) {
        report(0, msg_box_internal, "%s", "run_ctx->simulation_state is SS_ONSCREEN ?");
        return false;
    }
    // a model may ask to be confirmed once: declined, it asks again the next time
    tag_model_settings *settings = settings_of(model);
    if (settings && settings_lines(settings)->confirm_live != 0) {
        if (wxMessageBox(GetMessageText(key_live_confirm), GetMessageText(key_save_changes_caption),
                         wxYES_NO | wxCANCEL | wxCENTRE, this) != wxYES)
            return false;
        settings_lines(settings)->confirm_live = 0;
    }
    m_liveHold = false;
    m_livePending = false;
    // the sketch's default tool: no editing tool stays pressed while the sketch runs live (a
    // name being typed is committed first)
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->SwitchTool(sketch_tool_lock);
    else PressSketchTool(sketch_tool_lock);
    SetRunMode(run_mode_live);
    RebuildSimulationToolBar();
    BeginEngineWait();
    RequestLiveRun(live_code_start, true);
    WaitInWipWindow(GetMessageText(key_live_wait_title), wip_no_buttons, GetMessageText(key_live_starting), wxString(),
                    wip_layout_plain, true);
    if (m_wipEndCode != 0 || session_live_state() != 2) {
        StopLiveSimulation(false, false);
        return false;
    }
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->UpdateDrevlinSliders();
    if (m_sketchToolBar) m_sketchToolBar->Enable(false);
    UpdateMenus();
    RefreshSketch();
    return true;
}

bool wxPelgorTopWindow::StopLiveSimulation(bool ask, bool wait)
{
    if (!IsLiveSimulationOn()) return true;
    if (ask && wxMessageBox(GetMessageText(key_live_stop_question), GetMessageText(key_save_changes_caption),
                            wxYES_NO | wxCANCEL | wxCENTRE, this) != wxYES)
        return false;

    CloseDrevlinOverridePanes();
    // overrides belong to one live session: the next one starts from the equations
    live_overrides_clear();
    if (m_drevlinFreezeLevelsCheck) {
        m_drevlinFreezeLevelsCheck->Destroy();
        m_drevlinFreezeLevelsCheck = nullptr;
    }
    SetRunMode(run_mode_idle);
    RebuildSimulationToolBar();
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->UpdateDrevlinSliders();
    if (m_sketchToolBar) m_sketchToolBar->Enable(true);
    // Whether to wait is settled before the request: a worker quick to end would clear the
    // live state before a second look, and its end, then come to no wait, would end the
    // next one (the next start's).
    bool waitEnd = wait && session_live_state() != 0 && live_worker_running();
    if (waitEnd) BeginEngineWait();
    RequestLiveRun(live_code_end_worker, true);
    if (waitEnd)
        WaitInWipWindow(GetMessageText(key_live_wait_title), wip_no_buttons, GetMessageText(key_live_stopping),
                        wxString(), wip_layout_plain, true);
    // the worker is gone before the mode is: it runs on the state the mode leaves and frees
    if (!wait_live_worker_ended(worker_join_ms))
        report(0, msg_log_only, GetResourceString(msg_live_worker_not_ended), worker_join_ms / 1000);
    // the tools' windows keep the last live run they show
    ForgetLiveWindows();
    // leaving the mode makes the engine idle again: the stopped worker leaves the state of a
    // run under way, which kept every later model check (and so every model opened) refused
    if (session_live_state() == 0 && session_lock_run_values(leave_mode_lock_ms)) {
        run_ctx->simulation_state = 0;
        session_unlock_run_values();
    }
    AfterSimAction(after_live_mode);
    ShowOtherWindowsAfterRun();
    UpdateMenus();
    RefreshAll(0);
    return true;
}

bool wxPelgorTopWindow::Destroy()
{
    // The live worker runs this window's model and posts to the window: both must outlast
    // it. A close by the user never gets here in live mode (it asks to leave the mode).
    if (IsLiveSimulationOn() && engine_running()) StopLiveSimulation(false, !IsWaiting());
    return wxFrame::Destroy();
}

void wxPelgorTopWindow::ToggleLiveSimulation(bool force)
{
    if (IsLiveSimulationOn()) {
        StopLiveSimulationKeepingValues();
        return;
    }
    StartLiveSimulation(force);
}

bool wxPelgorTopWindow::StopLiveSimulationKeepingValues()
{
    if (!IsLiveSimulationOn()) return true;
    // The values the sliders set live in the run's buffers, which the end of the mode drops:
    // the user who stops the mode says whether the model keeps them.
    std::vector<tag_constant_change> kept;
    std::vector<tag_constant_change> changes =
        m_part.model ? changed_constants(m_part.model, run_ctx->sess_vals, run_ctx->drevlism_start_level_hndl)
                     : std::vector<tag_constant_change>{};
    if (!changes.empty()) {
        wxString list;
        for (const tag_constant_change &change : changes)
            list += (list.empty() ? wxS("") : wxS(", ")) + wxString::FromUTF8(constant_change_text(m_part.model, change));
        int answer = wxMessageBox(wxString::Format(GetMessageText(key_live_keep_values), list),
                                  GetMessageText(key_save_changes_caption), wxYES_NO | wxCANCEL | wxCENTRE, this);
        if (answer == wxCANCEL) return false;
        if (answer == wxYES) kept = changes;
    }
    if (!StopLiveSimulation(false, true)) return false;
    // the worker is gone: the model is the editors' again
    if (!kept.empty() && write_constant_values(m_part.model, kept) > 0) {
        URPoint(GetMessageText(key_live_keep_values_undo), 1, -1);
        AfterEquationSaved();
        RefreshAll(0);
    }
    return true;
}

int wxPelgorTopWindow::RequestLiveRun(int code, bool force)
{
    if (!force && m_liveHold) {
        m_livePending = true;
        return 0;
    }
    // the worker takes what the request slot holds when it gets to it: a newer request
    // replaces one not yet taken, and stops the run that is under way
    return post_drevlin_request(code, nullptr);
}

void wxPelgorTopWindow::ApplyDrevlinResults()
{
    uint32_t flags = handle_live_results();
    if (!IsLiveSimulationOn()) return;
    if (flags & live_start_failed) return;  // the start's wait ends through its own code
    // the run's last steps, not yet shown, reach the graphs; only they are painted again
    RefreshLiveGraphs();
}

void wxPelgorTopWindow::RefreshLiveGraphs()
{
    // without a sketch the request still ends, or no later step would ask again
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->FollowLiveSteps();
    else ApplyLiveSteps(nullptr, nullptr, nullptr);
    ApplyWindowLiveSteps();
}

void wxPelgorTopWindow::OnStartLiveSimulation(wxCommandEvent &) { StartLiveSimulation(false); }

void wxPelgorTopWindow::OnStopLiveSimulation(wxCommandEvent &) { StopLiveSimulationKeepingValues(); }

void wxPelgorTopWindow::OnLiveSimulationTool(wxCommandEvent &)
{
    if (IsSimSetupActive(true) || !HasModelFileName()) return;
    if (IsReadOnlyView()) {
        wxMessageBox(GetMessageText(key_drevlin_read_only), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    ToggleLiveSimulation(false);
}

void wxPelgorTopWindow::OnSaveLiveRun(wxCommandEvent &)
{
    if (!IsLiveSimulationOn()) return;
    wxString folder = m_modelPath.empty() ? wxGetCwd() : wxFileName(m_modelPath).GetPath();
    wxFileDialog dialog(this, GetMessageText(key_live_save_title), folder, wxString(), GetMessageText(key_live_run_filter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (ShowFileDialog(dialog) != wxID_OK) return;
    wxFileName chosen(ChosenFilePath(dialog));
    chosen.SetExt(wxS("ydfx"));
    BeginEngineWait();
    RequestLiveRun(3, true);
    WaitInWipWindow(GetMessageText(key_live_wait_title), wip_cancel_button, GetMessageText(key_live_saving), wxS(" "),
                    wip_layout_plain, false);
    // the live run's own file (kept in memory or on disk) is copied beside the chosen name
    // and renamed onto it, so a half-written copy never stands under that name
    const char *written = run_ctx->run_name ? change_extension(run_ctx->run_name, file_kind_run_data_x, 1) : nullptr;
    wxString target = chosen.GetFullPath(), beside = target + wxS(".part");
    if (!written || file_copy_data(written, beside.utf8_str(), 0) != 1 || !wxRenameFile(beside, target, true)) {
        wxRemoveFile(beside);
        wxMessageBox(GetMessageText(key_live_save_title) + wxS(": ") + target, GetMessageText(key_caption),
                     wxOK | wxICON_ERROR | wxCENTRE, this);
    }
    RefreshAll(0);
}

void wxPelgorTopWindow::ResetAllSliders()
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel || !run_ctx->drevlism_start_level_hndl) return;
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    for (const auto &[index, slider] : live.GetSliders()) live.ResetToStart(index);
    panel->Refresh();
}

void wxPelgorTopWindow::OnResetAllSliders(wxCommandEvent &)
{
    ResetAllSliders();
    RequestLiveRun(2, false);
}

void wxPelgorTopWindow::OnResetSelectedSliders(wxCommandEvent &)
{
    wxPelgorSketchPanel *panel = GetSketchPanel();
    if (!panel || !run_ctx->drevlism_start_level_hndl) return;
    wxPelgorLiveSketch &live = panel->GetLiveSketch();
    bool changed = false;
    for (int index : panel->GetSelection()) changed |= live.ResetToStart(index);
    // with no slider selected the slider last moved goes back
    if (!changed) changed = live.ResetToStart(live.GetCurrent());
    panel->Refresh();
    if (changed) RequestLiveRun(2, false);
}

void wxPelgorTopWindow::OnToggleSliderRange(wxCommandEvent &)
{
    m_showSlidersMinAndMax = !m_showSlidersMinAndMax;
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->Refresh();
}

void wxPelgorTopWindow::OnShowBehaviour(wxCommandEvent &)
{
    m_showBehavior = !m_showBehavior;
    if (wxMenuItem *item = m_menuBar->FindItem(id_show_behavior)) item->Check(m_showBehavior);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        panel->CreateEmbeddedGraphs(1, -1);  // the flash graphs come or go
        panel->Refresh();
    }
}

void wxPelgorTopWindow::OnLiveHold(wxCommandEvent &)
{
    m_liveHold = m_simulationToolBar && m_simulationToolBar->GetToolToggled(id_auto_override);
    if (!m_liveHold && m_livePending) {
        m_livePending = false;
        RequestLiveRun(2, false);
    }
}

void wxPelgorTopWindow::OnDrevlinOverrideFreezeLevels(wxCommandEvent &)
{
    set_hold_levels(m_drevlinFreezeLevelsCheck && m_drevlinFreezeLevelsCheck->GetValue() ? 1 : 0);
    RequestLiveRun(0, false);
}
