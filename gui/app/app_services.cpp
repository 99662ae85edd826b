// The application's services to engine requests, run on the main thread: opening a model,
// the open-model check, the run name, the workbench variable, the run mode, message boxes
// and the command-script state. Each writes its result into the request record; a worker
// waiting for it goes on once the service has returned.
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/simulation_setup.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_report.h"
#include "gui/app/model_windows.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/engine_dialogs.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
constexpr int script_idle = 0;
constexpr int script_shows_windows = 0, script_refresh = 2;  // 1 and others: no refresh
constexpr int close_after_script = 1;
constexpr int min_status_bar_height = 2;  // in pixels: below it the bar has no layout yet
}  // namespace

void PelgorApp::OpenModelFromEngine(PELGOR_MODELOPEN_CLASS *record)
{
    record->result = 0;
    const char *path = record->path;
    int run_active = get_sim_mode() > 0 ? 1 : 0;
    if (path && *path && newgui_check_model_open(path, run_active) == 1) {
        record->result = 1;
        return;
    }
    wxString chosen = FromEngineText(path);
    if (chosen.empty()) {
        char *answer = prompt_file_name(GetMessageTextUtf8(key_open_title), "", 0, 2, 0, 0, 0, 0, "mdl");
        chosen = FromEngineText(answer);
    }
    if (!chosen.empty() && newgui_load_model(1, 0, chosen.utf8_str(), nullptr)) record->result = 1;
}

void PelgorApp::CheckIsModelOpen(PELGOR_CHECKISMODELOPEN_CLASS *record)
{
    record->result = 0;
    wxString path = FromEngineText(record->path);
    if (path.empty()) return;
    if (!wxFileName(path).HasVolume() && wxFileName(path).GetPath().empty()) {
        wxLogNull quiet;  // a working directory removed under the program is no error here
        path = wxGetCwd() + wxFILE_SEP_PATH + path;
    }
    wxString wanted = wxFileName(path).GetAbsolutePath();
    // a window closing its model may leave the list: walk a copy
    std::vector<wxPelgorTopWindow *> windows = m_topWindows;
    for (wxPelgorTopWindow *w : windows) {
        if (!w || !same_model_file(w->GetModelFileName(), wanted)) continue;
        if (record->closeIfOpen) {
            wxCloseEvent event(wxEVT_CLOSE_WINDOW, w->GetId());
            event.SetEventObject(w);
            event.SetCanVeto(true);
            w->CloseModel(&event, true);
            if (get_sim_mode() == 0) w->Raise();
            return;
        }
        if (!get_quiet_messages()) {
            wxString text = wxString::Format(GetMessageText(key_model_already_open), w->GetModelFileName());
            wxMessageBox(text, wxS("Pelgor"), wxOK | wxCENTRE, w);
        }
        w->Raise();
        record->result = 1;
        return;
    }
}

void PelgorApp::UpdateRunName(PELGOR_UPDATE_RUNNAME_CLASS *)
{
    if (wxPelgorTopWindow *main = GetMainTopWindow(true)) main->RefreshRunNameFromModel();
}

void PelgorApp::SetWorkBenchVarFromEngine(PELGOR_SET_WORKBENCHVAR_CLASS *record)
{
    wxPelgorTopWindow *main = GetMainTopWindow(true);
    if (!main) return;
    m_pendingWorkbench = FromEngineText(record->name);
    wxStatusBar *bar = main->GetStatusBar();
    // A status bar not laid out yet (the window is still coming up) would draw the name
    // into a rectangle of negative size: the name waits for the bar's first real size.
    if (bar && bar->GetSize().y < min_status_bar_height) {
        if (m_workbenchWaitsForLayout) return;
        m_workbenchWaitsForLayout = true;
        bar->Bind(wxEVT_SIZE, [this, main, bar](wxSizeEvent &event) {
            event.Skip();
            if (!m_workbenchWaitsForLayout || event.GetSize().y < min_status_bar_height) return;
            m_workbenchWaitsForLayout = false;
            // after the bar has taken its size
            CallAfter([this, main]() {
                if (FindTopWindow(main)) main->SetWorkBenchVar(m_pendingWorkbench, true);
            });
        });
        return;
    }
    main->SetWorkBenchVar(m_pendingWorkbench, true);
}

void PelgorApp::GetRunModeFromEngine(PELGOR_GET_SIM_SETUP_MODE_CLASS *record)
{
    wxPelgorTopWindow *main = GetMainTopWindow(true);
    record->result = main ? main->GetRunMode() : run_mode_idle;
}

namespace {
// A window frozen while a model opens (so that it is drawn once, when the model is in)
// would stay unpainted behind a box the opening shows: it thaws for the box and is drawn
// first, and freezes again after.
class thawed_for_box {
public:
    explicit thawed_for_box(wxWindow *window) : window_(window && window->IsShown() ? window : nullptr)
    {
        if (!window_) return;
        for (; window_->IsFrozen(); n_thawed_++) window_->Thaw();
        window_->Refresh();
        window_->Update();
    }
    ~thawed_for_box()
    {
        for (int i = 0; i < n_thawed_; i++) window_->Freeze();
    }
    thawed_for_box(const thawed_for_box &) = delete;
    thawed_for_box &operator=(const thawed_for_box &) = delete;

private:
    wxWindow *window_;
    int n_thawed_ = 0;
};
}  // namespace

void PelgorApp::MessageBoxFromEngine(PELGOR_MSGBOX_CLASS *record)
{
    wxPelgorTopWindow *main = GetMainTopWindow(true);
    wxString text = EngineTextShown(record->text), caption = EngineTextShown(record->caption);
    if (!main) {
        record->result = run_engine_message_box(nullptr, text, caption, record->style);
        return;
    }
    // the other windows wait for the answer
    wxWindowDisabler others(true);
    thawed_for_box painted(main);
    record->result = run_engine_message_box(main, text, caption, record->style);
}


void PelgorApp::SetCommandScriptFlag(PELGOR_COMMAND_SCRIPT_FLAG_STRUCT *record)
{
    wxPelgorTopWindow *main = GetMainTopWindow(true);
    if (main && record->mode == script_idle) {
        // the windows hidden for the run come back
        if (record->argument == script_shows_windows) PostShowAllTopWindows(main);
        main->Raise();
        if (record->argument == script_shows_windows || record->argument == script_refresh) main->RefreshAll(0);
    }
    // A close asked for while the script ran takes place now; posted, so that the worker
    // waiting for this service goes on first.
    if (m_pendingCloseCode == close_after_script) {
        m_pendingCloseCode = 0;
        CallAfter([this]() { CloseAll(0); });
    }
}

void PelgorApp::CommandScriptProgress(PELGOR_CMD_SCRIPT_PROGRESS_UPDATE_STRUCT *) {}

void PelgorApp::FloatingPointError(const PELGOR_FLOATING_POINT_STRUCT &record)
{
    if (wxPelgorTopWindow *main = GetMainTopWindow(true))
        main->OnFloatingPointError(record.variable, record.text.empty() ? nullptr : record.text.c_str());
}

void PelgorApp::RefreshSketch()
{
    if (wxPelgorTopWindow *main = GetMainTopWindow(true)) main->RefreshSketch();
}
