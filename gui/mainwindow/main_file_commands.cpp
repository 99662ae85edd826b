// The main window's file commands: New, Open, the recent models, Save and Save As, closing
// a model with the save question, the title, the autosave timer and the recovery copy.
#include <cstring>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "gui/classic/main/model_window_record.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_file_open.h"
#include "engine/files/model_password.h"
#include "engine/files/model_save.h"
#include "engine/files/save_model_as.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "gui/app_support/file_dialogs.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/app_support/wxPelgorQuestionBar.h"
#include "gui/app_support/run_mode.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/recent_models.h"
#include "gui/mainwindow/save_as_name.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"

namespace {
constexpr int path_bytes = 1025;
constexpr int autosave_interval_ms = 6000;

// Ticks of the autosave timer since the last save, shared by every main window, and how
// many make an autosave.
int autosave_ticks = 0;
int autosave_threshold = 10;
}  // namespace

wxString SaveAsStartName(const wxString &modelPath)
{
    return modelPath.empty() ? wxString(wxS("untitled.mdl")) : wxFileName(modelPath).GetFullName();
}

wxString SaveAsFileName(const wxString &chosen, int filterIndex)
{
    auto saved_kind = [](const wxFileName &name) {
        return name.GetExt().IsSameAs(wxS("mdl"), false) || name.GetExt().IsSameAs(wxS("ymfx"), false);
    };
    wxFileName name(chosen);
    if (!saved_kind(name)) return name.GetFullPath() + (filterIndex == 1 ? wxS(".ymfx") : wxS(".mdl"));
    wxFileName typed(name.GetPath(), name.GetName());
    return saved_kind(typed) ? typed.GetFullPath() : name.GetFullPath();
}

void wxPelgorTopWindow::SetAutoSaveThreshold(int ticks)
{
    autosave_threshold = ticks < 1 ? 1 : ticks;
}

void wxPelgorTopWindow::SetUpFileCommands()
{
    m_autoSaveTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &wxPelgorTopWindow::OnAutoSaveTimer, this, m_autoSaveTimer.GetId());
}

void wxPelgorTopWindow::OnRecentModel(wxCommandEvent &event)
{
    int index = event.GetId() - id_recent_first;
    if (index < 0 || index >= recent_model_count) {
        event.Skip();
        return;
    }
    std::vector<std::string> list = recent_model_entries();
    if (index >= static_cast<int>(list.size())) return;
    wxString path = wxString::FromUTF8(list[index]).Trim(true).Trim(false);
    OpenModelFileRequest(path, false);
}

void wxPelgorTopWindow::SetModelOpenTarget(bool)
{
    s_openTarget = this;
}

wxString wxPelgorTopWindow::UnopenableModelText(const wxString &path)
{
    if (!path.empty() && model_path_problem(path.utf8_str()) == msg_model_not_regular)
        return wxString::Format(FromEngineText(GetResourceString(msg_model_not_regular)), path);
    return wxString::Format(GetMessageText(key_no_such_model), path);
}

bool wxPelgorTopWindow::OpenModelFileRequest(const wxString &path, bool keepTarget)
{
    if (!keepTarget) SetModelOpenTarget(true);
    if (IsRunInProgress() || m_runMode != run_mode_idle) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
        return false;
    }
    if (path.empty() || !wxFileName::FileExists(path)) {
        wxMessageBox(UnopenableModelText(path), GetMessageText(key_caption), wxOK, this);
        return false;
    }
    return OpenModelFile(path);
}

void wxPelgorTopWindow::OnOpenCommand(wxCommandEvent &)
{
    wxString folder = !m_modelPath.empty() ? wxFileName(m_modelPath).GetPath()
                      : model_directory()    ? wxString::FromUTF8(model_directory())
                                             : wxString();
    wxString wildcard = GetMessageText(key_filter_all_models) +
                        wxS(" (*.mdl, *.ymfx, *.ymf, *.ypmx, *.ypm, *.xmile, *.stmx, *.itmx)|"
                            "*.mdl;*.ymfx;*.ymf;*.ypmx;*.ypm;*.xmile;*.stmx;*.itmx") +
                        wxS("|") + GetMessageText(key_filter_model_text_pattern) + wxS("|") +
                        GetMessageText(key_filter_binary_model) + wxS(" (*.ymfx,*.ymf)|*.ymfx;*.ymf") + wxS("|") +
                        GetMessageText(key_filter_packaged_models) + wxS(" (*.ypmx,*.ypm)|*.ypmx;*.ypm") + wxS("|") +
                        GetMessageText(key_filter_packaged_analyses) + wxS(" (*.ypax,*.ypa)|*.ypax;*.ypa") +
                        wxS("|") + GetMessageText(key_filter_xmile) +
                        wxS(" (*.xmile,*.xml,*.stmx,*.itmx)|*.xmile;*.xml;*.stmx;*.itmx");
    wxFileDialog dialog(this, GetMessageText(key_open_title), folder, wxString(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_CANCEL) return;
    SetModelOpenTarget(true);
    OpenModelFile(dialog.GetPath());
}

void wxPelgorTopWindow::OnNewCommand(wxCommandEvent &)
{
    SetModelOpenTarget(true);
    if (m_part.model && !CloseModel(nullptr, true)) return;
    // the new model starts from the engine's defaults; its settings dialog may change them
    if (OpenModelFile(wxString())) ShowNewModelSettings();
}

void wxPelgorTopWindow::OnCloseCommand(wxCommandEvent &)
{
    // with the one main window, closing the model leaves the window with a new empty one
    if (m_part.model && !CloseModel(nullptr, true)) return;
    SetModelOpenTarget(true);
    OpenModelFile(wxString());
}

void wxPelgorTopWindow::OnClose(wxCloseEvent &event)
{
    if (!CloseModel(&event, true)) return;
    m_autoSaveTimer.Stop();
    m_dyingFiles = true;
    Destroy();
}

void wxPelgorTopWindow::RestartAutoSave()
{
    // a save or a load answers the autosave's question
    if (m_sketchWindow) m_sketchWindow->GetQuestionBar()->Withdraw();
    autosave_ticks = 0;
    if (m_part.model) m_autoSaveTimer.Start(autosave_interval_ms, wxTIMER_CONTINUOUS);
}

bool wxPelgorTopWindow::SaveModel(bool saveAs)
{
    if (!m_part.model) return false;
    // the file takes the variable the editor shows as it is there
    SaveShownEquation();
    m_autoSaveTimer.Stop();
    // the loop highlight lives in the sketch records: a save must not keep it
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->ClearLoopHighlight();
    wxString path = m_modelPath;
    // a package or another kind the save cannot write is saved under a new name, and so is
    // a model kept without text its file held, which would lose that text over the file
    if (saveAs || path.empty() || !model_file_savable(path.utf8_str()) || !model_text_read_whole(m_part.model)) {
        wxString filter = GetMessageText(key_filter_model_text) + wxS(" (*.mdl)|*.mdl|") +
                          GetMessageText(key_filter_binary_model) + wxS(" (*.ymfx)|*.ymfx");
        wxString start = SaveAsStartName(path);
        wxString folder = path.empty() ? wxString::FromUTF8(model_directory() ? model_directory() : "")
                                       : wxFileName(path).GetPath();
        wxFileDialog dialog(this, GetMessageText(key_save_as_title), folder, start, filter,
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
        if (ShowFileDialog(dialog) != wxID_OK) {
            RestartAutoSave();
            return false;
        }
        wxString chosen_path = SaveAsFileName(ChosenFilePath(dialog), dialog.GetFilterIndex());
        // choosing the model's own file is a plain save
        if (chosen_path != m_modelPath) {
            char buffer[path_bytes] = {};
            strncpy(buffer, chosen_path.utf8_str(), sizeof buffer - 1);
            if (save_model_as_prompt(m_part.model, buffer, sizeof buffer, save_as_given, session_preferences()) == save_as_nothing) {
                RestartAutoSave();
                return false;
            }
            chosen_path = wxString::FromUTF8(buffer);
        }
        path = chosen_path;
        // the password lives in the binary file's protected block, which a text file lacks
        if (model_has_password(m_part.model) && file_kind_of(path.utf8_str(), -1) == file_kind_model_text)
            wxMessageBox(GetMessageText(key_ms_password_not_in_text), GetMessageText(key_caption), wxOK | wxCENTRE,
                         this);
    }
    char buffer[path_bytes] = {};
    strncpy(buffer, path.utf8_str(), sizeof buffer - 1);
    int converted = 0;
    StoreViewState();
    if (!save_model_to_file(m_part.model, buffer, sizeof buffer, &converted)) {
        RestartAutoSave();
        return false;
    }
    // the changes are in a file now: the copy this window kept of them is not needed, and
    // the file holds all the model has
    DeleteOwnRecoveryCopy();
    forget_text_left_out(m_part.model);
    m_modelPath = wxString::FromUTF8(buffer);
    m_undo.MarkSaved();
    RestartAutoSave();
    UpdateTitle();
    SetFocus();
    add_recent_model(m_modelPath.utf8_str());
    return true;
}

int wxPelgorTopWindow::AskSaveChanges(bool can_cancel)
{
    wxString name = m_modelPath.empty() ? GetMessageText(key_untitled_model) : m_modelPath;
    long buttons = can_cancel ? wxYES_NO | wxCANCEL : wxYES_NO;
    wxMessageDialog question(this, name + GetMessageText(key_save_changes_question),
                             GetMessageText(key_save_changes_caption), buttons | wxCENTRE | wxICON_QUESTION);
    return question.ShowModal();
}

bool wxPelgorTopWindow::ReadyToReplaceModel()
{
    if (!m_part.model || m_replaceAnswered) return true;
    if (m_runMode != run_mode_idle || IsRunInProgress()) {
        wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
        return false;
    }
    // the editor's edit goes into the model, which may yet stay
    if (!CloseEquationEditorPanel(false)) return false;
    // quiet, the close itself saves (or keeps the recovery copy) without asking
    if (get_quiet_messages() == 1) return true;
    if (IsModified()) {
        int answer = AskSaveChanges(true);
        if (answer == wxID_CANCEL || (answer == wxID_YES && !SaveModel(false))) return false;
    }
    m_replaceAnswered = true;
    return true;
}

void wxPelgorTopWindow::KeepModelAfterFailedOpen()
{
    m_replaceAnswered = false;
    MakeModelCurrent();
    UpdateTitle();
}

bool wxPelgorTopWindow::CloseModel(wxCloseEvent *event, bool askSave)
{
    bool can_veto = !event || event->CanVeto();
    if (m_runMode != run_mode_idle || IsRunInProgress()) {
        if (!m_dying) wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
        if (event) event->Veto();
        return false;
    }
    model_hnd model = m_part.model;
    if (!model) return true;
    // the editor's edit block belongs to this model: saved into it and closed first
    if (!CloseEquationEditorPanel(false)) {
        if (event) event->Veto();
        return false;
    }
    bool keep_recovery = false;
    // an open that replaces the model asked the question already
    const bool answered = m_replaceAnswered;
    m_replaceAnswered = false;
    if (IsModified() && !answered) {
        if (get_quiet_messages() == 1) {
            // nobody is asked; a save that fails leaves the changes in the recovery copy
            if (!SaveModel(false)) keep_recovery = true;
        } else if (askSave) {
            int answer = AskSaveChanges(can_veto);
            if (answer == wxID_CANCEL) {
                if (event) event->Veto();
                return false;
            }
            if (answer == wxID_YES && !SaveModel(false)) {
                // nothing was saved: the model stays, or when it cannot stay its copy is kept
                if (can_veto) {
                    if (event) event->Veto();
                    return false;
                }
                keep_recovery = true;
            }
        } else {
            // nobody can be asked (the session ends): the changes survive in the recovery copy
            keep_recovery = true;
        }
        if (keep_recovery && !m_modelPath.empty()) WriteRecoverySnapshot(wxString());
    }
    m_autoSaveTimer.Stop();
    if (m_sketchWindow) m_sketchWindow->GetQuestionBar()->Withdraw();
    // The file is left as it is: a model file changes only when it is saved (a changed
    // model was offered that above), never behind the user's back at a close.
    if (!m_modelPath.empty()) {
        add_recent_model(m_modelPath.utf8_str());
        m_closeModelText = m_modelPath;
    }
    if (!keep_recovery) DeleteOwnRecoveryCopy();
    m_recoveryCopyPath.clear();
    ClearUndoPoints();
    CloseObjectPanes();  // they show objects of this model
    // so do its graphs, tables and message windows; a window kept open refuses and stays
    close_output_windows(false, this);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) {
        panel->ForgetLinkApprovals();
        // the selection holds object numbers of this model's view: kept, the next model's
        // Cut and Delete would take the objects that bear them there
        panel->SelectionClear();
        panel->GetSketchControls().DestroyAll();  // the next model may sit at the same address
        panel->DestroyEmbeddedGraphs(0, -1);  // they show this model's runs
        panel->GetFlashGraphs().clear();
    }
    DestroySyntaxErrorPane();  // its records name variables of this model
    close_sketch_window(m_modelRecord, 0);  // the model itself is freed below
    m_modelRecord = nullptr;
    m_part = tag_model_window_part{};
    RefreshSubscriptsPanel();  // empty now: it named elements of this model
    session_forget_model(model);
    free_model(model, 0);
    m_modelPath.clear();
    ForgetViewState();
    if (m_sketchWindow) m_sketchWindow->GetSketchPanel()->ClearDrawingCaches();
    return true;
}

void wxPelgorTopWindow::UpdateTitle()
{
    wxString name = m_modelPath.empty() ? GetMessageText(key_untitled) : wxFileName(m_modelPath).GetFullName();
    wxString version = GetMessageText(key_caption) + wxS(" ");
    wxString title = version + wxString::Format(GetMessageText(key_title), name, IsModified() ? wxS("*") : wxS(""), wxS(""));
    CallAfter([this, title]() {
        SetTitle(title);
        // The recent models too: items added while a menu opens keep its old size.
        UpdateMenus();
    });
}

void wxPelgorTopWindow::OnAutoSaveTimer(wxTimerEvent &)
{
    if (run_ctx->simulation_state != 0 || IsRunInProgress()) {
        m_autoSaveTimer.Start(autosave_interval_ms, wxTIMER_CONTINUOUS);
        autosave_ticks = 0;
        return;
    }
    if (!m_part.model || m_dyingFiles || m_undo.ChangesSinceAutoSave() == 0) return;
    if (++autosave_ticks < autosave_threshold) return;
    m_autoSaveTimer.Stop();
    if (!m_modelPath.empty()) {
        // written after this event, and only for the model that was due
        CallAfter([this, due = m_modelPath]() {
            if (m_modelPath == due) WriteRecoverySnapshot(wxString());
        });
        m_undo.MarkAutoSaved();
        m_autoSaveTimer.Start(autosave_interval_ms, wxTIMER_CONTINUOUS);
        autosave_ticks = 0;
        return;
    }
    // A model without a file: offer to save it; the timer stays off until a save or a load.
    // A box would come unannounced and take the clicks and keys the user meant for the
    // work it interrupts: the bar under the sketch asks, and waits to be answered.
    if (!m_sketchWindow) return;
    m_sketchWindow->GetQuestionBar()->Ask(GetMessageText(key_autosave_question), GetMessageText(key_run_config_yes),
                                          GetMessageText(key_run_config_no), [this](bool yes) {
                                              if (yes) SaveModel(false);
                                          });
}

bool wxPelgorTopWindow::WriteRecoverySnapshot(const wxString &path)
{
    if (!m_part.model || m_dyingFiles) return false;
    wxString target = path.empty() ? m_modelPath : path;
    if (target.empty()) return false;
    if (!write_recovery_copy(m_part.model, target.utf8_str())) return false;
    m_recoveryCopyPath = wxString::FromUTF8(recovery_copy_name(target.utf8_str()));
    return true;
}

void wxPelgorTopWindow::DeleteOwnRecoveryCopy()
{
    // a copy an earlier session left stays: it may hold work that was never saved
    if (!m_recoveryCopyPath.empty()) wxRemoveFile(m_recoveryCopyPath);
    m_recoveryCopyPath.clear();
}
