// Model > Import Data... (6213), File > Publish (6005) and Model > Groups...: the main
// window's side of the model dialogs; with Shift the first two run the engine's dialogs.
#include <atomic>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/publish_dialog.h"
#include "engine/files/import/import_driver.h"
#include "engine/session/model_state.h"
#include "engine/files/publish_defaults.h"
#include "engine/model/model_check.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/sync.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/equations/wxPelgorGroupDialog.h"
#include "gui/dialogs/wxPelgorModelStartupMessage.h"
#include "gui/dialogs/wxPelgorPublishModelDialog.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/run_mode.h"

namespace {

// The import runs on a worker: its file prompt, layout dialog and messages come to the
// main thread while the work-in-progress window waits for its end.
std::atomic<int> import_result{0};

// What the import job is handed: the model it imports into, the window a sheet's layout
// opens over in the engine's own dialog, or null for the toolkit's, and whether to ask
// before a run data file is replaced. One import runs at a time.
struct tag_import_job {
    model_hnd model;
    void *owner;
    bool ask_before_replacing;
} import_job_argument;

int import_job(void *argument)
{
    const auto *job = static_cast<const tag_import_job *>(argument);
    import_result =
        import_data_command(job->model, import_kind_by_extension, 0, 0, job->owner, nullptr, job->ask_before_replacing);
    newgui_end_wip_windows(0);
    return import_result;
}

}  // namespace

void wxPelgorTopWindow::BindModelDialogCommands()
{
    m_menuBar->BindCommand(this, id_import_data, &wxPelgorTopWindow::OnImportData);
    m_menuBar->BindCommand(this, id_publish, &wxPelgorTopWindow::OnPublishModel);
    m_menuBar->BindCommand(this, id_groups, &wxPelgorTopWindow::OnGroups);
}

void wxPelgorTopWindow::MakeShownModelCurrent()
{
    if (session_model() == m_part.model) return;
    set_current_model(m_part.model, this, 0, nullptr,
                      m_modelPath.empty() ? nullptr : static_cast<const char *>(m_modelPath.utf8_str()));
}

void wxPelgorTopWindow::OnImportData(wxCommandEvent &)
{
    if (!m_part.model) return;
    if (IsRunInProgress() || m_runMode != run_mode_idle) {
        wxMessageBox(GetMessageText(key_dlg_import_refused_running), GetMessageText(key_caption), wxOK | wxCENTRE,
                     this);
        return;
    }
    MakeShownModelCurrent();
    import_result = 0;
    // with Shift a sheet's layout is edited in the engine's dialog
    import_job_argument = {m_part.model, wxGetKeyState(WXK_SHIFT) ? this : nullptr,
                           session_asks_before_replacing_run()};
    BeginEngineWait();
    if (run_in_thread(import_job, &import_job_argument, 0)) {
        WaitInWipWindow(GetMessageText(key_dlg_import_wip_title), wxCANCEL, GetMessageText(key_dlg_import_wip_text),
                        wxS(" "), 0, false);
    } else {
        EndWipWindow(0);
    }
    RefreshAll(0);
}

void wxPelgorTopWindow::OnPublishModel(wxCommandEvent &)
{
    if (!m_part.model) return;
    MakeShownModelCurrent();
    // with Shift the engine's publish dialog runs modally over this window; it refuses a
    // model from a package and checks the model itself
    if (wxGetKeyState(WXK_SHIFT)) {
        if (register_window_classes() == 1)
            publish_model_command(nullptr, m_modelPath.empty() ? nullptr : static_cast<const char *>(m_modelPath.utf8_str()));
        return;
    }
    // a package cannot be published again, nor a model the engine would refuse to run
    if (model_opened_from_package(m_part.model)) {
        wxMessageBox(GetMessageText(key_dlg_pub_from_package), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    CheckModel(true, true);
    if (model_head(m_part.model)->check_passed != 1) {
        wxMessageBox(GetMessageText(key_dlg_pub_check_failed), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    wxPelgorPublishModelDialog dialog(m_part.model, m_modelPath, GetModelDirectory(), this, wxDefaultPosition,
                                      wxSize(400, 300),
                                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dialog.ShowModal();
}

void wxPelgorTopWindow::OnGroups(wxCommandEvent &)
{
    if (!m_part.model) return;
    // every change the group editor makes is one undo step
    wxPelgorGroupDialog dialog(m_part.model, this, wxString(), wxID_ANY, GetMessageText(key_dlg_groups_title),
                               wxDefaultPosition, wxSize(400, 300),
                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL,
                               [this]() { URPoint(GetMessageText(key_dlg_groups_undo), undo_kind_model, -1); });
    dialog.ShowModal();
}

void wxPelgorTopWindow::ShowModelStartupMessage()
{
    wxString notes = model_startup_notes(m_part.model);
    if (notes.empty()) return;
    wxPelgorModelStartupMessage message(notes, this, wxString(), wxID_ANY, wxDefaultPosition, wxSize(400, 300),
                                        wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    message.ShowModal();
}
