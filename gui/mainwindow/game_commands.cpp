// Games in the main window: starting and ending one, the gaming tool set (gaming values,
// continue, back up, end), the entry box that holds the game interval, the time label of
// the pause and the gaming values dialog.
// Each engine game entry is one run of the model: it runs on a worker behind the
// work-in-progress window, whose Cancel pauses the game at the step it reached.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/game_values.h"
#include "gui/app_support/game_messages.h"
#include "gui/app_support/gui_messages.h"
#include "gui/mainwindow/command_table.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/run_mode.h"
#include "gui/experiments/wxPelgorConstantChangeDialog.h"

namespace {

// The game set's tools, with their texts from the command table.
struct game_tool {
    int id;
    const char *icon;
};

const game_tool gaming_set[] = {
    {id_gaming_values, "constants.svg"},
    {id_game_continue, "go_right.svg"},
    {id_game_back_up, "go_left.svg"},
    {id_game_end, "close.svg"},
};

wxString plain_text(const wxString &text) { return wxStripMenuCodes(text); }

// The worker's job: one game entry, then the end of the wait.
int game_step_job(void *argument)
{
    (*static_cast<const std::function<void()> *>(argument))();
    newgui_end_wip_windows(0);
    return 0;
}

}  // namespace

void wxPelgorTopWindow::BindGameCommands()
{
    for (int id : {int(id_start_game), int(id_game_end), int(id_game_continue), int(id_game_back_up),
                   int(id_gaming_values)})
        m_menuBar->BindCommand(this, id, &wxPelgorTopWindow::OnGameCommand);
    m_gameEntryBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { OnGamePauseEntry(); });
}

void wxPelgorTopWindow::OnGameCommand(wxCommandEvent &event)
{
    switch (event.GetId()) {
    case id_start_game:
        if (m_runMode == run_mode_game)
            EndGame();
        else
            StartGame();
        break;
    case id_game_end: EndGame(); break;
    case id_game_continue:
        OnGamePauseEntry();  // an interval typed but not entered counts
        RunGameStep([] { continue_game(0, 1); });
        break;
    case id_game_back_up: RunGameStep([] { back_up_game(nullptr); }); break;
    case id_gaming_values: OpenGamingValues(); break;
    default: break;
    }
}

bool wxPelgorTopWindow::StartGame()
{
    model_hnd model = m_part.model;
    if (!model || m_runMode != run_mode_idle || IsRunInProgress() || !HasModelFileName()) return false;
    SaveShownEquation();
    if (session_model() != model)
        set_current_model(model, this, 0, nullptr, static_cast<const char *>(m_modelPath.utf8_str()));
    if (!PrepareRunName(true)) return false;
    bool started = false;
    RunOnGameWorker([&started] { started = start_checked_game() == 1; });
    if (!started) {
        RefreshAll(0);
        return false;
    }
    m_runMode = run_mode_game;
    RebuildSimulationToolBar();
    if (wxStatusBar *bar = GetStatusBar()) bar->SetStatusText(GetMessageText(key_in_game), 0);
    RefreshAll(0);
    return true;
}

bool wxPelgorTopWindow::QuerySaveChangesForGame()
{
    if (!IsModified() || get_quiet_messages() == 1) return true;
    wxString name = m_modelPath.empty() ? GetMessageText(key_untitled_model) : m_modelPath;
    wxMessageDialog question(this, name + GetMessageText(key_save_changes_question),
                             GetMessageText(key_save_changes_caption), wxYES_NO | wxCANCEL | wxCENTRE | wxICON_QUESTION);
    const int answer = question.ShowModal();
    if (answer == wxID_CANCEL) return false;
    // a save that fails leaves the game as it is, as Cancel does
    return answer != wxID_YES || SaveModel(false);
}

bool wxPelgorTopWindow::EndGame()
{
    if (m_runMode != run_mode_game) return true;
    if (!QuerySaveChangesForGame()) return false;
    CloseGamingValues();
    end_game();
    m_runMode = run_mode_idle;
    RebuildSimulationToolBar();
    if (wxStatusBar *bar = GetStatusBar()) bar->SetStatusText(wxString(), 0);
    RefreshAll(0);
    return true;
}

void wxPelgorTopWindow::RunGameStep(const std::function<void()> &step)
{
    if (m_runMode != run_mode_game) return;
    RunOnGameWorker(step);
    // a back-up whose replay failed has ended the game: nothing is left to save or keep
    if (run_ctx->run_state == 0) {
        CloseGamingValues();
        m_runMode = run_mode_idle;
        RebuildSimulationToolBar();
        if (wxStatusBar *bar = GetStatusBar()) bar->SetStatusText(wxString(), 0);
        RefreshAll(0);
        return;
    }
    OnGameValueLabelUpdate();
    if (m_gamingValuesDialog) m_gamingValuesDialog->RefreshFromFilter();
    UpdateMenus();
    RefreshAll(0);
}

void wxPelgorTopWindow::OpenGamingValues()
{
    if (m_runMode != run_mode_game) return;
    if (!m_gamingValuesDialog) {
        m_gamingValuesDialog = new wxPelgorConstantChangeDialog(wxPelgorConstantChangeDialog::mode_gaming, wxString(),
                                                                this, this);
        m_gamingValuesDialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { CloseGamingValues(); });
    }
    m_gamingValuesDialog->Show();
    m_gamingValuesDialog->Raise();
}

void wxPelgorTopWindow::CloseGamingValues()
{
    if (!m_gamingValuesDialog) return;
    m_gamingValuesDialog->Destroy();
    m_gamingValuesDialog = nullptr;
}

void wxPelgorTopWindow::GamingValueChanged()
{
    if (m_gamingValuesDialog) m_gamingValuesDialog->RefreshFromFilter();
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->Refresh();
}

void wxPelgorTopWindow::RunOnGameWorker(const std::function<void()> &step)
{
    BeginEngineWait();
    if (run_in_thread(game_step_job, const_cast<std::function<void()> *>(&step), 0)) {
        WaitInWipWindow(GetMessageText(key_simulating_title), wxCANCEL, GetMessageText(key_simulating), wxS(" "), 0,
                        false);
    } else {
        // no worker: nothing will end a wait, and the step did not run
        m_waitArmed = false;
        wxBusyCursor busy;
        step();
    }
}

void wxPelgorTopWindow::OnGamePauseEntry()
{
    double interval;
    if (m_gameEntryBox->GetValue().ToCDouble(&interval)) set_pause_time(interval);
    // what the engine keeps: a value of 0 or below reads as 1
    m_gameEntryBox->ChangeValue(wxString::FromCDouble(get_pause_time()));
}

void wxPelgorTopWindow::OnGameValueLabelUpdate()
{
    if (m_runMode != run_mode_game) return;
    m_gameTimeLabel->SetLabel(GetMessageText(key_game_time) + wxString::Format(wxS(" = %g"), game_pause_time()));
}

void wxPelgorTopWindow::AddGamingTools(const wxSize &bitmapSize)
{
    wxAuiToolBar *bar = m_simulationToolBar;
    m_runNameLabel->Hide();
    m_runNameControl->Hide();
    OnGameValueLabelUpdate();
    m_gameTimeLabel->Show();
    bar->AddControl(m_gameTimeLabel);
    bar->AddSeparator();
    for (const game_tool &tool : gaming_set)
        bar->AddTool(tool.id, plain_text(command_tool_label(tool.id)),
                     LoadToolBitmap(wxString::FromUTF8(tool.icon), bitmapSize.x, bitmapSize.y),
                     plain_text(command_tool_help(tool.id)));
    bar->AddSeparator();
    m_gameEntryLabel->Show();
    bar->AddControl(m_gameEntryLabel);
    m_gameEntryBox->ChangeValue(wxString::FromCDouble(get_pause_time()));
    m_gameEntryBox->Show();
    bar->AddControl(m_gameEntryBox);
}
