// Opening a file by its kind. The desktop road goes through the link policy, so a file from
// the project pane meets the same question and refusals as a file link on the sketch, and
// the opener is started without a shell: no part of a file name is ever read as a command.
#include "gui/mainwindow/open_by_kind.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "engine/runtime/file_kinds.h"
#include "engine/runtime/paths.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/display_run_toggle.h"
#include "gui/app_support/comment_messages.h"
#include "gui/sketch/link_messages.h"
#include "gui/sketch/link_policy.h"
#include "gui/app_support/run_mode.h"

namespace {
// Kinds of the engine's extension table that this program opens as models.
bool is_model_kind(int kind)
{
    switch (kind) {
    case 1: case 2: case 34: case 35: case 40: case 41: case 42: case 43: case 44: case 45: case 46: return true;
    default: return false;
    }
}

void open_on_desktop(const std::string &path, wxWindow *parent)
{
    // a model or run file without a model to take it goes to the desktop too
    tag_link_decision d = decide_link(path, false, std::string());
    if (ReportRefusedLink(parent, d)) return;
    if (ShowLinkMessage(parent, key_cmt_link_open_file, d.target, true) != wxID_OK) return;
    OpenWithDesktop(parent, d.target);
}
}  // namespace

int open_road_of(const std::string &path, bool has_model)
{
    if (!has_model) return open_road_desktop;
    const int kind = file_kind_of(path.c_str(), -1);
    if (kind == 0 || kind == 39) return open_road_dataset;
    if (is_model_kind(kind)) return open_road_model;
    return open_road_desktop;
}

void OpenFileByType(const wxString &path, wxPelgorTopWindow *window)
{
    if (path.empty()) return;  // a folder
    const std::string utf8(path.utf8_str());
    const bool has_model = window && window->GetModel();
    switch (open_road_of(utf8, has_model)) {
    case open_road_dataset:
        ToggleDatasetFile(utf8, window->GetModel(), window, nullptr);
        window->RefreshAll(0);
        return;
    case open_road_model:
        // after the handler that asked: opening replaces the model the pane belongs to
        window->CallAfter([window, path] { window->OpenModelFileRequestFromExplorer(path); });
        return;
    default: open_on_desktop(utf8, window); return;
    }
}

void ToggleDatasetFile(const std::string &path, model_hnd model, wxPelgorTopWindow *window, wxWindow *)
{
    if (!model) return;
    // a run in progress holds the model's runs: nothing is loaded or unloaded under it
    if (window) {
        const int mode = window->GetRunMode();
        if (run_mode_in_progress(mode) || mode == run_mode_sim_setup) return;
    }
    // a file of the model's folder is kept by its bare name, as the datasets page keeps it
    wxString name = wxString::FromUTF8(path.c_str());
    if (window) {
        wxFileName file(name);
        if (file.GetPath() == window->GetModelDirectory()) name = file.GetFullName();
    }
    toggle_display_run(model, name);
}
