// The main window's side of sensitivity to all: the Simulate menu's command and the set-up,
// the three lists the engine reads for the run, the run itself behind the work-in-progress
// window, the results window it opens, the analysis tool that opens it again, and the
// answers the results window asks of the main window.
#include <cmath>

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "engine/session/display_runs.h"
#include "engine/session/model_state.h"
#include "engine/files/sensitivity_option_set.h"
#include "engine/files/settings_record.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/import_services.h"
#include "engine/analysis/statistics.h"
#include "engine/analysis/tool_registry.h"
#include "engine/analysis/tool_sets.h"
#include "gui/app_support/message_maps.h"
#include "gui/sens_to_all/sens_to_all_host.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/sens_to_all/wxPelgorSensitivityToAllDialog.h"
#include "gui/sens_to_all/wxPelgorSensToAllOutputWindow.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/app_support/run_mode.h"

namespace {
// Takes a sensitivity to all from its set-up to its results window. The set-up dialog fills the
// payoff, save and constants lists, the runs are queued with CallAfter, and AfterSensToAllRun
// opens a window for the name kept in m_sensToAllRunName. That window reaches the main window
// through the host class, which can also start an ordinary or a live run with one constant
// changed. Both of those go through SetUpWithConstant and hold the based-on run in a
// based_on_scope meanwhile. The analysis tool starts no run: it opens a window on the first
// display run if that is a sensitivity run.
constexpr int tool_sens_to_all_class = 17;
// The set-up has already made the engine's pre-run check, so Simulate is asked not to make it
// again.
constexpr int request_from_set_up = 2;
constexpr int find_workbench_command = 6064;

// The answers of one main window to its results windows.
class top_window_sens_host : public wxPelgorSensToAllHost {
public:
    explicit top_window_sens_host(wxPelgorTopWindow *top) : m_top(top) {}
    model_hnd GetCurrentModel() override { return m_top->GetCurrentModel(); }
    wxWindow *GetTopWindow() override { return m_top; }
    wxString GetModelDirectory() override { return m_top->GetModelDirectory(); }
    // Busy covers more than a run under way: an open simulation set-up or live mode also counts,
    // since the run mode is then not idle.
    bool IsRunBusy() override { return m_top->IsRunInProgress() || m_top->GetRunMode() != run_mode_idle; }
    void SetWorkBenchVar(const wxString &name) override { m_top->SetWorkBenchVar(name, false); }
    void FindWorkBenchVarOnSketch() override
    {
        // The handler is called directly with an event made here, so the search has been handled
        // when this returns; nothing is queued.
        wxCommandEvent find(wxEVT_MENU, find_workbench_command);
        m_top->FindVariableOnSketch(find);
    }
    bool SimulateWithConstant(const wxString &runName, int64_t slot, double value, const wxString &basedOn) override
    {
        return m_top->SimulateWithConstant(runName, slot, value, basedOn);
    }
    bool LiveWithConstant(const wxString &runName, int64_t slot, double value, const wxString &basedOn) override
    {
        return m_top->LiveWithConstant(runName, slot, value, basedOn);
    }
    void SuspendUpdates(bool suspend) override { m_top->SetOtherDialogUpdatesDisabled(suspend); }
    void RefreshAll() override { m_top->RefreshAll(0); }
    void CloseToolWindow(wxPelgorOutputToolWindow *window) override { m_top->ClosewxPelgorOutputToolWindow(window); }
    void PrepareSensToAllRun(const wxString &runName, const std::vector<wxString> &constants) override
    {
        // The name goes into the box first, because the set-up reads the box when it prepares and
        // posts the runs.
        m_top->SetRunNameBoxText(runName);
        m_top->OpenSensitivityToAllSetup(constants);
    }

private:
    wxPelgorTopWindow *m_top;
};

// The model's based-on run is basedOn, from its start, while the scope lasts; then the
// model's own again (the settings are looked up anew: a run may move them).
class based_on_scope {
public:
    based_on_scope(model_hnd model, const wxString &basedOn) : m_model(model)
    {
        tag_model_settings *s = settings_of(model);
        if (!s) return;
        tag_settings_lines *lines = settings_lines(s);
        const char *stored = settings_heap_text(s, lines->based_on_run);
        // A copy is kept, not the pointer: the next lines replace the stored text it points to.
        m_run = stored ? stored : "";
        m_time = lines->based_on_time;
        set_settings_text(s, &lines->based_on_run, basedOn.utf8_str(), 10);
        lines->based_on_time = static_cast<float>(missing_value);
        m_set = true;
    }
    ~based_on_scope()
    {
        // Without settings at construction m_set stays false and nothing is put back, so an empty
        // name never overwrites a based-on run that was not saved here.
        tag_model_settings *s = m_set ? settings_of(m_model) : nullptr;
        if (!s) return;
        tag_settings_lines *lines = settings_lines(s);
        set_settings_text(s, &lines->based_on_run, m_run.c_str(), 10);
        lines->based_on_time = m_time;
    }
    // A copy would put the old run back a second time, at the end of its own life.
    based_on_scope(const based_on_scope &) = delete;
    based_on_scope &operator=(const based_on_scope &) = delete;

private:
    model_hnd m_model;
    std::string m_run;
    float m_time = 0;
    bool m_set = false;
};

// The options of the analysis tool bar's first sensitivity-to-all tool, or the defaults.
tag_sens_to_all_options first_tool_options()
{
    tag_sens_to_all_tool defaults{};
    register_sens_to_all_tool(0, &defaults, nullptr, 0);
    tag_tool_set *set = tool_table(0);
    if (!set || !set->slots) return defaults.options;
    // Slots are searched row by row as one array: 2 rows of 8 give slots 0 to 15. Empty slots and
    // other tool classes are passed over, and so is a tool of this class without settings, so the
    // first one that has options decides.
    for (int slot = 0; slot < set->rows * set->per_row; slot++) {
        tool_hnd tool = set->slots[slot];
        tag_tool_rec *record = tool ? tool_record(tool) : nullptr;
        if (!record || record->tool_class != tool_sens_to_all_class) continue;
        if (auto *options = static_cast<const tag_sens_to_all_options *>(tool_settings(tool))) return *options;
    }
    return defaults.options;
}
}  // namespace

wxPelgorSensToAllHost *wxPelgorTopWindow::GetSensToAllHost()
{
    // Made at the first request and then shared by the results windows. The main window's member
    // owns it; callers get a plain pointer.
    if (!m_sensToAllHost) m_sensToAllHost = std::make_shared<top_window_sens_host>(this);
    return m_sensToAllHost.get();
}

void wxPelgorTopWindow::BindSensToAllCommands()
{
    m_menuBar->BindCommandTo(this, id_sens_to_all, [this](wxCommandEvent &) { OpenSensitivityToAllSetup({}); });
}

// Checks that a run is possible, shows the set-up and hands its choices to the run. The menu
// passes no constants; a results window passes its own through PrepareSensToAllRun. A read-only
// view or an unsuitable workbench variable is refused with a message, while an active simulation
// set-up or a model without a file name ends the command here without one.
void wxPelgorTopWindow::OpenSensitivityToAllSetup(const std::vector<wxString> &constants)
{
    model_hnd model = m_part.model;
    if (!model) return;
    auto refuse = [this](long key) {
        wxMessageBox(GetMessageText(key), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION, this);
    };
    if (IsReadOnlyView()) {
        refuse(key_sa_read_only_view);
        return;
    }
    // the workbench variable is the payoff the set-up offers first
    tag_sym_entry *entry = m_workbenchSymbol ? sym_entry(model, m_workbenchSymbol) : nullptr;
    if (!entry || !is_payoff_series_type(entry->type)) {
        refuse(key_sa_no_payoff_variable);
        return;
    }
    if (IsSimSetupActive(true) || !HasModelFileName()) return;
    // an options pane or a sketch tool would edit the model under the runs
    CloseObjectPanes();
    // The engine prepares and runs its current model, so this window's model has to be that one
    // before the dialog opens.
    if (session_model() != model)
        set_current_model(model, this, 0, nullptr, static_cast<const char *>(m_modelPath.utf8_str()));
    ResetSketchTool();
    // Lists of an earlier run go before the dialog opens, so a cancelled set-up leaves none of
    // them behind.
    ClearSensToAllLists();
    wxPelgorSensitivityToAllDialog dialog(this, model, GetModelDirectory());
    dialog.GetPanel()->AddPayoffRow(m_workbench, 1.0);
    // The run name is settled only after OK: a cancelled dialog short-circuits the test and
    // PrepareRunName is not called.
    if (dialog.ShowModal() != wxID_OK || !PrepareRunName(true)) return;
    wxArrayString payoff, saveList;
    dialog.GetPanel()->SavePayoffToArray(&payoff);
    dialog.GetPanel()->SaveSelectionToArray(&saveList);
    // All three lists are in place before the start, since the run takes its payoff, saved
    // variables and constants from them.
    m_sensToAllLists.SetPayoffLines(payoff);
    m_sensToAllLists.SetSaveList(saveList);
    m_sensToAllLists.SetConstants(constants);
    StartSensToAllRun();
}

void wxPelgorTopWindow::StartSensToAllRun()
{
    // A refused preparation ends here, before a name is remembered, so no results window is
    // awaited.
    if (!prepare_simulation(-1, 0)) return;
    close_data_workbooks(0);
    PostSensToAllRuns();
}

void wxPelgorTopWindow::PostSensToAllRuns()
{
    // The trimmed name is read now because the box may change before the queued call runs. It also
    // marks that a window is due: without a run-name box it is empty and AfterSensToAllRun does
    // nothing.
    m_sensToAllRunName = m_runNameControl ? m_runNameControl->GetValue().Trim(true).Trim(false) : wxString();
    // the runs wait in a modal loop: they start once the set-up's handler has returned
    CallAfter([this] { ContinueSensitivity(2); });
}

void wxPelgorTopWindow::AfterSensToAllRun()
{
    if (m_sensToAllRunName.empty()) return;
    // The name is taken and cleared before anything else, so one run opens at most one window even
    // if this is called again.
    wxString name = m_sensToAllRunName;
    m_sensToAllRunName.clear();
    // a run that wrote no file (refused, or failed at once) has no window
    const std::string text = name.utf8_string();
    if (find_loaded_run(text.c_str()) < 0 && find_run(text.c_str()) < 0) return;
    tag_sens_to_all_options options = first_tool_options();
    OpenSensToAllWindow(name, options);
}

wxPelgorSensToAllOutputWindow *wxPelgorTopWindow::OpenSensToAllWindow(const wxString &runName,
                                                                      const tag_sens_to_all_options &options)
{
    auto *window = new wxPelgorSensToAllOutputWindow(runName, GetSensToAllHost(), this, options);
    output_window_append(window);
    window->Show();
    return window;
}

// Gives the name of the first display run if it is a sensitivity run, else an empty string. With
// report set, a missing or ordinary run is explained in a message; a run that cannot be found or
// opened gives the empty string without one.
wxString wxPelgorTopWindow::GetSensToAllRunName(bool report)
{
    tag_model_settings *s = settings_of(m_part.model);
    if (!s) return wxString();
    auto refuse = [&] {
        if (report)
            wxMessageBox(GetMessageText(key_sa_not_sens_run), GetMessageText(key_sa_caption), wxOK | wxICON_INFORMATION,
                         this);
        return wxString();
    };
    if (display_run_count(s) < 1) return refuse();
    const char *name = settings_heap_text(s, display_run_entry(s, 0)->name);
    if (!name || !*name) return refuse();
    // Runs already loaded are looked up first; only a negative index leads to the wider search.
    int run = find_loaded_run(name);
    if (run < 0) run = find_run(name);
    if (run < 0) return wxString();
    tag_run_rec *r = get_run(run);
    if (!r) return wxString();
    // The kind is read before release_run, as the record must not be used after it. Either letter
    // case marks a sensitivity run.
    const bool sensitivity = r->header.kind == 'S' || r->header.kind == 's';
    release_run(r);
    if (!sensitivity) return refuse();
    return wxString::FromUTF8(name);
}

void wxPelgorTopWindow::OpenSensToAllTool(tool_hnd tool)
{
    wxString runName = GetSensToAllRunName(true);
    if (runName.empty()) return;
    const auto *options = static_cast<const tag_sens_to_all_options *>(tool_settings(tool));
    OpenSensToAllWindow(runName, options ? *options : first_tool_options());
}

// Makes one ordinary run with a single constant changed, then puts the based-on run and the
// run-name box back. True means that the set-up was reached and Simulate was called; it does not
// tell how the run ended.
bool wxPelgorTopWindow::SimulateWithConstant(const wxString &runName, int64_t slot, double value,
                                             const wxString &basedOn)
{
    model_hnd model = m_part.model;
    tag_model_settings *s = settings_of(model);
    if (!model || !s || !m_runNameControl) return false;
    const wxString remembered = m_runNameControl->GetValue();
    // Nothing has been changed in the box yet, so a failed set-up can return without restoring it.
    if (!SetUpWithConstant(slot, value)) return false;
    {
        based_on_scope basedOnRun(model, basedOn);
        m_runNameControl->SetValue(runName);
        // The set-up's mode ends before the run starts, as it does when the dialog's own Simulate
        // button is used.
        m_runMode = run_mode_idle;
        Simulate(request_from_set_up);
        OnSimControlClosed(run_mode_idle);
    }
    // the run-name box is as it was
    m_runNameControl->SetValue(remembered);
    // The changed constant belonged to this run alone; left pending, it could reach a later one.
    ClearPendingChanges();
    return true;
}

bool wxPelgorTopWindow::LiveWithConstant(const wxString &runName, int64_t slot, double value,
                                         const wxString &basedOn)
{
    model_hnd model = m_part.model;
    // A live simulation already on is refused, not restarted with the new constant.
    if (!model || !settings_of(model) || !m_runNameControl || IsLiveSimulationOn()) return false;
    if (!SetUpWithConstant(slot, value)) return false;
    bool started;
    {
        based_on_scope basedOnRun(model, basedOn);
        m_runNameControl->SetValue(runName);
        // StartLiveFromSetUp closes the set-up itself when the start fails, so only its result is
        // kept here. It is declared outside the block because the based-on run is put back before
        // returning.
        started = StartLiveFromSetUp();
    }
    ClearPendingChanges();
    return started;
}

// Opens the set-up without its dialog and lays one constant over its values. On true the window is
// still in set-up mode, and the caller must start a run or close it.
bool wxPelgorTopWindow::SetUpWithConstant(int64_t slot, double value)
{
    // the set-up gives the values the run starts from; the constant changes them
    OpenSimControlDialog(false);
    // OpenSimControlDialog returns nothing, so the mode tells whether it succeeded: it goes back
    // to idle when the preparation is refused.
    if (m_runMode != run_mode_sim_setup) return false;
    // Cleared first, so that the given constant is the only change applied.
    ClearPendingChanges();
    SetPendingConstantValue(slot, value);
    ApplySimSetupPendingChanges(true);
    return true;
}
