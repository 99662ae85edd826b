// The main window's side of the simulation control dialog: opening it (command 6217),
// its launchers and its end, the constant changes that wait for the next run, the
// run-name box and run comment it shares with the window (command 6307).
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <string>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "engine/files/settings_record.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/gui_services.h"
#include "engine/sim/run_driver.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"
#include "gui/experiments/wxPelgorSimControl_Dialog.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app_support/run_mode.h"

namespace {
// the modes a launcher of the dialog may leave the window in
constexpr int highest_mode_after_set_up = 12;
constexpr int request_from_set_up = 2;  // Simulate without the engine's pre-run check again
constexpr int request_from_set_up_plausor = 4;  // the tests, likewise
constexpr uint32_t run_name_spare = 10;
constexpr uint8_t sim_state_values_current = 4;
const wxSize sim_control_size(600, 550);
}  // namespace

void wxPelgorTopWindow::BindSimControlCommands()
{
    m_menuBar->BindCommand(this, id_simulation_control, &wxPelgorTopWindow::OnSimulationControl);
    m_menuBar->BindCommand(this, id_run_comment, &wxPelgorTopWindow::OnEditRunComment);
}

void wxPelgorTopWindow::OnSimulationControl(wxCommandEvent &)
{
    if (m_dying || IsWaiting() || m_simulateDepth > 0) return;
    if (IsSimSetupActive(true)) return;
    OpenSimControlDialog(true);
}

void wxPelgorTopWindow::OpenSimControlDialog(bool showDialog)
{
    model_hnd model = m_part.model;
    if (!model || !HasModelFileName()) return;
    if (session_model() != model)
        set_current_model(model, this, 0, nullptr, static_cast<const char *>(m_modelPath.utf8_str()));
    ResetSketchTool();
    tag_model_settings *s = settings_of(model);
    tag_run_request *request = model_run_request(model);
    if (s && request && m_runNameControl) {
        wxString name = m_runNameControl->GetValue();
        name.Trim(true).Trim(false);
        set_settings_text(s, &request->run_name, name.utf8_str(), run_name_spare);
    }
    if (showDialog && wxGetKeyState(WXK_SHIFT)) {
        // Shift: a run at once without the dialog, on the same road as the Simulate
        // command, so the window waits for it and nothing edits the model meanwhile
        Simulate(0);
        return;
    }
    ClearPendingChanges();
    m_runMode = run_mode_sim_setup;
    if (!prepare_simulation(-1, 1)) {
        m_runMode = run_mode_idle;
        return;
    }
    ClearPendingChanges();
    // the sketch tools other than the lock follow the command rules while the dialog is open
    ResetSketchTool();
    if (m_simControlDialog || !showDialog) return;
    HideOtherWindowsForRun();
    wxString title = wxStripMenuCodes(GetMessageText(key_simulate));
    title.EndsWith(wxS("..."), &title);
    m_simControlDialog = new wxPelgorSimControl_Dialog(this, this, title, wxID_ANY, wxDefaultPosition,
                                                       FromDIP(sim_control_size));
    m_simControlDialog->Show();
    m_simControlDialogUsed = true;
    UpdateCommandStates();
}

void wxPelgorTopWindow::DestroySimControlDialog()
{
    if (!m_simControlDialog) return;
    m_simControlDialog->Destroy();
    m_simControlDialog = nullptr;
}

void wxPelgorTopWindow::OnSimControlClosed(int mode)
{
    DestroySimControlDialog();
    m_runMode = mode;
    if (mode == run_mode_idle) {
        ShowOtherWindowsAfterRun();
        run_ctx->simulation_state = 0;
        query_save_changes(0);
    } else if (mode < 0 || mode > highest_mode_after_set_up) {
        wxFAIL_MSG("false");
    }
    if (wxPelgorSketchPanel *panel = GetSketchPanel(); panel && !IsReadOnlyView()) {
        panel->ClearSelectionSet();
        panel->SelectionChanged(true);
        panel->Refresh();
    }
    UpdateCommandStates();
}

bool wxPelgorTopWindow::IsLaunchBuilt(int runKind)
{
    return runKind == sim_run_plain || runKind == sim_run_sensitivity || runKind == sim_run_game ||
           runKind == sim_run_plausor || runKind == sim_run_drevlin || runKind == sim_run_optimize ||
           runKind == sim_run_optimize_2;
}

void wxPelgorTopWindow::OnSimControlSimulate()
{
    ApplySimSetupPendingChanges(true);
    DestroySimControlDialog();
    m_runMode = run_mode_idle;
    // The run waits in a modal loop, which would delete the dialog while its button's
    // handler is still on the stack: it starts once that handler has returned.
    CallAfter([this, name = RunNameBoxText()] {
        settled_run_name settled(m_settledRunName, name);
        Simulate(request_from_set_up);
        OnSimControlClosed(run_mode_idle);
    });
}

void wxPelgorTopWindow::OnSimControlDrevlin()
{
    ApplySimSetupPendingChanges(true);
    // the start waits in a modal loop, which would delete the dialog while its button's
    // handler is still on the stack: it starts once that handler has returned
    CallAfter([this, name = RunNameBoxText()] {
        settled_run_name settled(m_settledRunName, name);
        if (!StartLiveFromSetUp()) return;
        OnSimControlClosed(run_mode_live);
        if (m_lookupEditor) m_lookupEditor->SetLookupMode(lookup_mode_live);
    });
}

bool wxPelgorTopWindow::StartLiveFromSetUp()
{
    // live mode starts from the set-up's values, as a run from the set-up does
    DestroySimControlDialog();
    m_runMode = run_mode_idle;
    if (StartLiveSimulation(true)) return true;
    OnSimControlClosed(run_mode_idle);
    return false;
}

void wxPelgorTopWindow::OnSimControlPlausor()
{
    if (!IsLaunchBuilt(sim_run_plausor)) return;
    ApplySimSetupPendingChanges(true);
    OnSimControlClosed(run_mode_idle);
    // the panel is modal: it opens once the set-up's button handler has returned
    CallAfter([this, name = RunNameBoxText()] {
        settled_run_name settled(m_settledRunName, name);
        RunPlausorTests(request_from_set_up_plausor);
    });
}

void wxPelgorTopWindow::OnSimControlGame()
{
    ApplySimSetupPendingChanges(true);
    DestroySimControlDialog();
    m_runMode = run_mode_idle;
    // as a run, the game starts once the button's handler has returned
    CallAfter([this, name = RunNameBoxText()] {
        settled_run_name settled(m_settledRunName, name);
        OnSimControlClosed(run_mode_idle);
        StartGame();
    });
}

void wxPelgorTopWindow::OnSimControlClose() { OnSimControlClosed(run_mode_idle); }

void wxPelgorTopWindow::OnSimControlReserved()
{
    ApplySimSetupPendingChanges(false);
    OnSimControlClosed(run_mode_idle);
    // The runs wait in a modal loop, which would delete the dialog while its button's
    // handler is still on the stack: they start once that handler has returned.
    CallAfter([this] { ContinueSensitivity(1); });
}

void wxPelgorTopWindow::OnSensToAllRun()
{
    ApplySimSetupPendingChanges(false);
    OnSimControlClosed(run_mode_idle);
    PostSensToAllRuns();
}

wxString wxPelgorTopWindow::GetModelDirectory()
{
    if (!m_modelPath.empty()) {
        wxString folder = wxFileName(m_modelPath).GetPath();
        if (wxDirExists(folder)) return folder;
    }
    const wxString here = wxGetCwd();
    return here.empty() ? wxStandardPaths::Get().GetDocumentsDir() : here;
}

void wxPelgorTopWindow::SetRunNameBoxText(const wxString &text)
{
    if (!m_runNameControl) return;
    m_runNameBoxGuard = true;
    m_runNameControl->SetValue(text);
    m_runNameBoxGuard = false;
}

void wxPelgorTopWindow::OnRunNameText(wxCommandEvent &event)
{
    event.Skip();
    if (m_dying) return;
    RefreshSketch();
    if (!m_runNameBoxGuard && m_simControlDialog) m_simControlDialog->UpdateRunNameFromBox(m_runNameControl);
}

void wxPelgorTopWindow::OnEditRunComment(wxCommandEvent &)
{
    tag_model_settings *s = settings_of(m_part.model);
    if (!s) return;
    uint32_t *comment = &settings_lines(s)->run_info;
    const char *old = settings_heap_text(s, *comment);
    wxTextEntryDialog dialog(m_simControlDialog ? static_cast<wxWindow *>(m_simControlDialog) : this,
                             GetMessageText(key_run_comment_prompt), GetMessageText(key_caption),
                             wxString::FromUTF8(old ? old : ""), wxOK | wxCANCEL | wxCENTRE | wxTE_MULTILINE);
    if (dialog.ShowModal() != wxID_OK) return;
    wxString text = dialog.GetValue();
    set_settings_text(s, comment, text.utf8_str(), 0);
    if (m_simControlDialog) m_simControlDialog->SetRunComment(text);
}

void wxPelgorTopWindow::SetPendingConstantValue(const long long &slot, const double &value)
{
    wxMutexLocker guard(m_pendingValuesMutex);
    m_pendingConstantValues[slot] = value;
}

void wxPelgorTopWindow::ClearPendingChanges()
{
    wxMutexLocker guard(m_pendingValuesMutex);
    m_pendingConstantValues.clear();
    m_pendingLookupPoints.clear();
}

std::map<long long, double> wxPelgorTopWindow::GetPendingConstantValues()
{
    wxMutexLocker guard(m_pendingValuesMutex);
    return m_pendingConstantValues;
}

bool wxPelgorTopWindow::ApplyPendingChanges(wxArrayString *list, bool clearWhenNoValues)
{
    wxMutexLocker guard(m_pendingValuesMutex);
    // the run to come starts from the run buffers; a run under way works on the values
    double *values = run_ctx->simulation_state < sim_state_values_current ? run_ctx->sess_vals : run_ctx->value_vector;
    if (!values) {
        if (clearWhenNoValues) {
            m_pendingConstantValues.clear();
            m_pendingLookupPoints.clear();
        }
        return false;
    }
    tag_model_block *head = model_head(m_part.model);
    const int64_t n_slots = head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
    for (const auto &[slot, value] : m_pendingConstantValues) {
        // a slot of no value of this model is never written
        if (slot < 0 || slot >= n_slots) continue;
        if (list) {
            const char *name = slot_display_name(m_part.model, slot);
            list->Add(wxString::Format(wxS("%s=%g"), wxString::FromUTF8(name ? name : ""), value));
        } else if (values[slot] != value) {
            values[slot] = value;
        }
    }
    for (const auto &[slot, points] : m_pendingLookupPoints) {
        if (list) {
            const char *name = lookup_slot_name(m_part.model, slot);
            list->Add(wxString::FromUTF8(name ? name : "") + wxS("(...)"));
        } else {
            SetLiveLookupPoints(slot, points, m_simControlDialog ? static_cast<wxWindow *>(m_simControlDialog) : this);
        }
    }
    return true;
}

void wxPelgorTopWindow::RunValueChanged()
{
    if (IsLiveSimulationOn()) RequestLiveRun(0, false);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->Refresh();
}
