// Model > Export as XMILE (6215) and Model > Compare Models (6216): the model written to
// an XMILE file it stays apart from, and the differences from another model file listed
// in a text window.
#include <atomic>
#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "engine/files/model_comparison.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_save.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/sync.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/app_support/start_screen_messages.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/app_support/run_mode.h"

namespace {
constexpr int path_bytes = 1025;
const wxString xmile_patterns = wxS(" (*.xmile,*.xml,*.stmx,*.itmx)|*.xmile;*.xml;*.stmx;*.itmx");

// The comparison runs on a worker: reading the other model may ask questions, which come
// to the main thread while the work-in-progress window waits for the end.
struct tag_compare_request {
    model_hnd model = nullptr;
    std::string path;
} compare_request;

int compare_job(void *)
{
    int compared = compare_models(compare_request.model, compare_request.path.c_str(), session_preferences());
    newgui_end_wip_windows(0);
    return compared;
}
}  // namespace

void wxPelgorTopWindow::BindModelFileCommands()
{
    m_menuBar->BindCommand(this, id_export_xmile, &wxPelgorTopWindow::OnExportXmile);
    m_menuBar->BindCommand(this, id_compare_models, &wxPelgorTopWindow::OnCompareModels);
}

void wxPelgorTopWindow::OnExportXmile(wxCommandEvent &)
{
    if (!m_part.model) return;
    wxString name;
    if (!m_modelPath.empty()) {
        wxFileName file(m_modelPath);
        file.SetExt(wxS("xmile"));
        name = file.GetFullName();
    }
    wxFileDialog dialog(this, GetMessageText(key_export_xmile_title), GetModelDirectory(), name,
                        GetMessageText(key_filter_xmile) + xmile_patterns, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    wxString path = dialog.GetPath();
    // the XMILE kinds are told by the extension: a name without one gets ".xmile"
    if (wxFileName(path).GetExt().empty()) path += wxS(".xmile");
    // The file written is a copy: the model stays attached to its own file, keeps its
    // unsaved changes and records no undo point.
    SaveShownEquation();
    StoreViewState();
    MakeShownModelCurrent();
    char buffer[path_bytes] = {};
    strncpy(buffer, path.utf8_str(), sizeof buffer - 1);
    if (save_model_to_file(m_part.model, buffer, sizeof buffer, nullptr))
        SetStatusText(wxString::Format(GetMessageText(key_export_xmile_done), path), 0);
}

void wxPelgorTopWindow::OnCompareModels(wxCommandEvent &)
{
    if (!m_part.model) return;
    if (IsRunInProgress() || m_runMode != run_mode_idle) {
        wxMessageBox(GetMessageText(key_compare_refused_running), GetMessageText(key_caption), wxOK | wxCENTRE, this);
        return;
    }
    wxString wildcard = GetMessageText(key_filter_all_models) +
                        wxS(" (*.mdl, *.ymfx, *.ymf, *.xmile, *.stmx, *.itmx)|"
                            "*.mdl;*.ymfx;*.ymf;*.xmile;*.xml;*.stmx;*.itmx");
    wxFileDialog dialog(this, GetMessageText(key_compare_title), GetModelDirectory(), wxString(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK) return;
    // the listing compares with the model as the window shows it now
    SaveShownEquation();
    MakeShownModelCurrent();
    compare_request = {m_part.model, std::string(dialog.GetPath().utf8_str())};
    BeginEngineWait();
    // nothing to cancel: the listing is quick and cannot stop half way
    if (run_in_thread(compare_job, nullptr, 0))
        WaitInWipWindow(GetMessageText(key_compare_title), wxNO_DEFAULT, dialog.GetPath(), wxS(" "), 0, false);
    else
        EndWipWindow(0);
}
