// The main window's syntax-error pane: Model > Check Model (6209), the error-list tool
// (6287) that shows or hides the pane, its settings dialog (6285), the blinking of the
// tool when messages arrive unseen, and the idle-time move of the application's queued
// error records into the pane's list.
#include <algorithm>

#include <wx/display.h>
#include <wx/msgdlg.h>

#include "engine/model/display_names.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "gui/app_support/error_record.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/run_mode.h"
#include "gui/equations/wxPelgorEquationEditor.h"
#include "gui/equations/wxPelgorSyntaxErrorList.h"
#include "gui/equations/wxPelgorSyntaxErrorPanel.h"
#include "gui/equations/wxPelgorSyntaxErrorPanelSettings.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
constexpr int message_target_error_list = 3;
// Each tick flips the icon once, so a full red and plain cycle takes 1000 ms.
constexpr int blink_ms = 500;
}  // namespace

void wxPelgorTopWindow::BindSyntaxErrorCommands()
{
    m_menuBar->BindCommandTo(this, id_check_model, [this](wxCommandEvent &) { CheckModel(false, true); });
    m_menuBar->BindCommand(this, id_error_list, &wxPelgorTopWindow::OnErrorListTool);
    m_menuBar->BindCommandTo(this, id_syntax_panel_settings, [this](wxCommandEvent &) {
        wxPelgorSyntaxErrorPanelSettings dialog(this);
        dialog.ShowModal();
    });
    // SetOwner gives the timer its id, so it must come before the Bind that filters on GetId; with
    // that filter other timers of the window do not start a blink step. CallAfter moves the bitmap
    // change out of the timer event.
    m_errorListBlinkTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { CallAfter(&wxPelgorTopWindow::OnErrorListBlink); },
         m_errorListBlinkTimer.GetId());
    Bind(wxEVT_AUI_PANE_CLOSE, &wxPelgorTopWindow::OnSyntaxPaneClose, this);
}

// The pane's name is the message text itself, also used as its caption, so EnsureSyntaxErrorPane
// and this lookup must use the same key.
wxAuiPaneInfo &wxPelgorTopWindow::SyntaxErrorPaneInfo()
{
    return m_auiManager.GetPane(GetMessageText(key_errlist_pane));
}

wxPelgorSyntaxErrorPanel *wxPelgorTopWindow::EnsureSyntaxErrorPane()
{
    if (m_syntaxErrorPanel || !m_part.model) return m_syntaxErrorPanel;
    m_syntaxErrorPanel = new wxPelgorSyntaxErrorPanel(this, this);
    const wxString &name = GetMessageText(key_errlist_pane);
    wxAuiPaneInfo info;
    // room for the filter boxes and the tool bar, yet never wider than half the display
    int display = wxDisplay::GetFromWindow(this);
    wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    wxSize best = m_syntaxErrorPanel->GetBestSize();
    best.x = std::min(best.x, area.width / 2);
    // The height is at least 600 DIP but no more than the display: at normal scale a best height
    // of 400 becomes 600, or 560 on a display with 560 usable rows.
    best.y = std::min(std::max(best.y, FromDIP(600)), area.height);
    info.Name(name).Caption(name).Hide().CloseButton(true).DestroyOnClose(false).LeftDockable(true)
        .RightDockable(true).TopDockable(false).BottomDockable(false).BestSize(best).MinSize(wxSize(best.x, -1));
    int32_t *coords = session_preferences().syntax_panel_coords;
    if (coords[2] != 0 && coords[3] != 0) info.FloatingSize(coords[2], coords[3]);
    if (session_preferences().syntax_panel_startup[0] == 1) {
        info.Float();
        if (coords[0] != 0 && coords[1] != 0) {
            // a place remembered on a larger screen is pulled back inside this one
            if (coords[0] > area.GetRight()) coords[0] = area.GetRight() - coords[2];
            if (coords[0] < area.GetLeft()) coords[0] = area.GetLeft();
            if (coords[1] > area.GetBottom()) coords[1] = area.GetBottom() - coords[3];
            if (coords[1] < area.GetTop()) coords[1] = area.GetTop();
            info.FloatingPosition(coords[0], coords[1]);
        }
    } else {
        info.Right().Position(1);
    }
    m_auiManager.AddPane(m_syntaxErrorPanel, info);
    m_auiManager.Update();
    return m_syntaxErrorPanel;
}

void wxPelgorTopWindow::DestroySyntaxErrorPane()
{
    // The blinking ends first, even when no panel was made, so the timer does not go on after the
    // pane's teardown.
    StopErrorListBlink();
    if (!m_syntaxErrorPanel) return;
    wxPelgorSyntaxErrorPanel::SaveCoords(m_syntaxErrorPanel, SyntaxErrorPaneInfo());
    m_auiManager.DetachPane(m_syntaxErrorPanel);
    m_syntaxErrorPanel->Destroy();
    m_syntaxErrorPanel = nullptr;
    if (!m_dying) m_auiManager.Update();
}

bool wxPelgorTopWindow::IsSyntaxErrorPaneShown()
{
    return m_syntaxErrorPanel && SyntaxErrorPaneInfo().IsOk() && SyntaxErrorPaneInfo().IsShown();
}

// This does not make the pane: callers run EnsureSyntaxErrorPane first, and without a pane nothing
// happens. The place is saved before the state changes.
void wxPelgorTopWindow::ShowSyntaxErrorPane(bool show)
{
    wxAuiPaneInfo &pane = SyntaxErrorPaneInfo();
    if (!pane.IsOk() || pane.IsShown() == show) return;
    wxPelgorSyntaxErrorPanel::SaveCoords(m_syntaxErrorPanel, pane);
    pane.Show(show);
    m_auiManager.Update();
}

// Serves two windows with one event. A close of the equation editor's pane is vetoed and turned
// into a close request; any other close is skipped on to further handlers, and for the error pane
// the place is saved and the loop highlight on the sketch is taken away.
void wxPelgorTopWindow::OnSyntaxPaneClose(wxAuiManagerEvent &event)
{
    if (m_equationEditor && event.GetPane()->window == m_equationEditor) {
        // the close box saves like Escape; the pane goes once the event is over
        event.Veto();
        RequestEquationEditorClose();
        return;
    }
    event.Skip();
    if (!m_syntaxErrorPanel || event.GetPane()->window != m_syntaxErrorPanel) return;
    wxPelgorSyntaxErrorPanel::SaveCoords(m_syntaxErrorPanel, *event.GetPane());
    HighlightLoopVariables(false, {});
}

// Returns how many records reached the list. It returns 0 when updates are held back, when nothing
// is queued and when no pane can be made. The test for held-back updates precedes the take, so
// those records stay queued.
int wxPelgorTopWindow::MoveErrorRecordsToPane(bool fromIdle)
{
    // while the window holds its other windows' updates back the records wait
    if (m_otherDialogUpdatesDisabled) return 0;
    std::vector<PELGOR_ERROR_STRUCT> records = program_error_records().take();
    if (records.empty()) return 0;
    // without a model there is nothing the records could point at
    if (!EnsureSyntaxErrorPane()) return 0;
    for (const PELGOR_ERROR_STRUCT &record : records) m_syntaxErrorPanel->AddErrorLine(record);
    m_syntaxErrorPanel->FlushPendingErrors();
    // Only the idle path blinks, as CheckModel decides for itself whether to show the pane.
    if (fromIdle && !IsSyntaxErrorPaneShown()) StartErrorListBlink();
    return static_cast<int>(records.size());
}

// Saves the open edit, empties the list, checks the model and lists what it reports. With quiet
// set the result boxes are left out, but the refusal during a run or a game is still shown.
void wxPelgorTopWindow::CheckModel(bool quiet, bool showSyntaxPane)
{
    if (IsRunInProgress() || m_runMode == run_mode_game) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    model_hnd model = m_part.model;
    if (!model || !LeaveLiveSimulation()) return;
    if (!EnsureSyntaxErrorPane()) return;
    // the check is of the text the user sees: the editor's edit goes in first, as far as the
    // parser takes it; one it refuses is named below
    int refused = 0;
    wxString edited;
    if (m_equationEditor && !m_equationEditorClosing && m_equationEditor->GetSymbolTableIndex()) {
        edited = wxString::FromUTF8(symbol_display_name(model, m_equationEditor->GetSymbolTableIndex(), 1));
        m_equationEditor->SaveEditBlockToModel(true, &refused);
        // Codes below first_parse_error are not parser refusals, so they count as an accepted
        // edit.
        if (refused < first_parse_error) refused = 0;
    }
    // records still queued belong to an earlier check
    MoveErrorRecordsToPane(false);
    // Clearing follows the move, so leftover records vanish with the list; in the other order they
    // would be listed among the new ones.
    m_syntaxErrorPanel->ClearErrorList();
    session_clear_message_counts();
    bool clean;
    {
        // The braces end the message scope as soon as the check is over, before the records are
        // moved and counted.
        session_message_scope to_pane{message_target_error_list};
        cache_builtin_symbols(model);
        clean = session_check_model(model, 1) == 1;  // every message, as the pane lists them all
    }
    MoveErrorRecordsToPane(false);
    m_syntaxErrorPanel->RefreshErrorList();
    int listed = m_syntaxErrorPanel->GetErrorCount();
    // A refused edit is reported ahead of a clean result, because the model was then checked
    // without that edit. A clean result needs both a return of 1 and an empty list.
    if (refused && !quiet)
        wxMessageBox(wxString::Format(GetMessageText(key_check_edit_not_taken), edited,
                                      wxString::FromUTF8(code_text_1000(refused))),
                     GetMessageText(key_caption), wxOK | wxICON_WARNING, this);
    else if (clean && listed == 0 && !quiet)
        wxMessageBox(GetMessageText(key_check_clean), GetMessageText(key_caption), wxOK | wxICON_INFORMATION, this);
    if (showSyntaxPane && listed > 0) ShowSyntaxErrorPane(true);
}

void wxPelgorTopWindow::OnErrorListTool(wxCommandEvent &)
{
    if (!EnsureSyntaxErrorPane()) return;
    bool show = !IsSyntaxErrorPaneShown();
    ShowSyntaxErrorPane(show);
    StopErrorListBlink();
    // Opening the pane also runs a fresh check, quietly, since the list itself shows the outcome;
    // hiding it runs none.
    if (show) CheckModel(true, true);
}

void wxPelgorTopWindow::StartErrorListBlink()
{
    // Starting from off makes the next tick turn the icon red. A running timer is left alone, so a
    // stream of new records does not keep putting the next flip off.
    m_errorListBlinkOn = false;
    if (!m_errorListBlinkTimer.IsRunning()) m_errorListBlinkTimer.Start(blink_ms);
}

void wxPelgorTopWindow::OnErrorListBlink()
{
    // The call was queued by the timer handler and may arrive when the window is already being
    // closed.
    if (m_dying || !m_simulationToolBar) return;
    m_errorListBlinkOn = !m_errorListBlinkOn;
    if (!m_simulationToolBar->FindTool(id_error_list)) return;
    int size = FromDIP(sketch_icon_size());
    m_simulationToolBar->SetToolBitmap(
        id_error_list, LoadToolBitmap(m_errorListBlinkOn ? wxS("errorlist_red.svg") : wxS("errorlist.svg"), size, size));
    m_simulationToolBar->Refresh(false);
}

void wxPelgorTopWindow::StopErrorListBlink()
{
    // Read before Stop, which would make it false. The plain icon is put back only if the tool was
    // blinking.
    bool was_running = m_errorListBlinkTimer.IsRunning();
    m_errorListBlinkTimer.Stop();
    m_errorListBlinkOn = false;
    if (!was_running || !m_simulationToolBar || !m_simulationToolBar->FindTool(id_error_list)) return;
    int size = FromDIP(sketch_icon_size());
    m_simulationToolBar->SetToolBitmap(id_error_list, LoadToolBitmap(wxS("errorlist.svg"), size, size));
    m_simulationToolBar->Refresh(false);
}

void wxPelgorTopWindow::HighlightLoopVariables(bool flag, const std::vector<uint32_t> &symbols)
{
    // With flag false the symbols are ignored and a null list is passed, which is why the pane's
    // close handler can give an empty one.
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->HighlightLoop(flag ? 1 : 0, flag ? &symbols : nullptr);
}

void wxPelgorTopWindow::FindErrorVariableOnSketch(const wxString &name)
{
    SetWorkBenchVar(name, false);
    // The find handler is called directly with a made-up menu event that carries the name as its
    // string, so the search does not wait for the event queue.
    wxCommandEvent find(wxEVT_MENU, id_find_next);
    find.SetString(name);
    FindVariableOnSketch(find);
}
