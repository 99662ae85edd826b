// Model windows from the engine: loading in place of the current model, the window that
// takes the next model, and opening a file again after the engine read it.
#include "gui/app/model_windows.h"

#include <cstring>

#include <sys/stat.h>

#include <wx/event.h>
#include <wx/filename.h>

#include "gui/classic/main/model_window_record.h"
#include "engine/files/model_file_open.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorSplashScreen.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {
constexpr int path_bytes = 1025;

wxPelgorTopWindow *window_to_reuse = nullptr;
bool empty_model_request = false;

// The main window showing the engine's current model, unless it is going.
wxPelgorTopWindow *window_of_current_model()
{
    if (!session_model()) return nullptr;
    for (wxPelgorTopWindow *w : wxGetApp().GetTopWindows())
        if (w && w->GetModel() == session_model() && !w->IsBeingDeleted()) return w;
    return nullptr;
}

// Hands window a close event for its model, keeping the window; false when it was vetoed.
bool close_model_keeping_window(wxPelgorTopWindow *window, bool can_veto)
{
    wxCloseEvent event(wxEVT_CLOSE_WINDOW, window->GetId());
    event.SetEventObject(window);
    event.SetCanVeto(can_veto);
    bool closed = window->CloseModel(&event, true);
    return closed && !event.GetVeto();
}

// A worker's start-up open holds the lock while it may wait for this thread: the wait
// serves the workers meanwhile.
struct model_open_lock {
    model_open_lock() { lock_serving_workers(&GV.model_open_mutex); }
    ~model_open_lock() { pthread_mutex_unlock(&GV.model_open_mutex); }
};
}  // namespace

bool same_model_file(const wxString &a, const wxString &b)
{
    if (a.empty() || a.Lower() != b.Lower()) return false;
    if (a == b) return true;
    struct stat sa, sb;
    return stat(a.utf8_str(), &sa) == 0 && stat(b.utf8_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

model_hnd newgui_load_model(int openFile, int newModel, const char *path, void *options)
{
    const char *given = path ? path : "";
    if (*given && newgui_check_model_open(given, 0)) return nullptr;
    empty_model_request = !openFile && !newModel && !*given;
    // The window that takes the model gives up its own, the current model of another
    // window stays there. A file's model replaces it only once read: until then the
    // shown model stays, and stays when the open fails or is declined.
    wxPelgorTopWindow *target = wxPelgorTopWindow::GetOpenTarget();
    wxPelgorTopWindow *shown = window_of_current_model();
    if (shown && (!target || target == shown)) {
        if (!(openFile ? shown->ReadyToReplaceModel() : close_model_keeping_window(shown, true))) return nullptr;
        window_to_reuse = shown;
    }
    model_open_lock lock;
    char buffer[path_bytes] = {};
    strncpy(buffer, given, sizeof buffer - 1);
    model_hnd model = openFile ? open_model_file(1, 0, buffer, session_preferences()) : nullptr;
    wxPelgorTopWindow *holder = target ? target : window_to_reuse;
    if (!model && openFile && holder && holder->GetModel()) {
        window_to_reuse = nullptr;
        holder->KeepModelAfterFailedOpen();
        return nullptr;
    }
    if (!model) {
        // a file that cannot be loaded leaves an empty model, so one is always current
        buffer[0] = 0;
        model = open_model_file(0, 0, buffer, session_preferences());
    }
    if (model) compact_symbol_list(model);
    return model;
}

bool newgui_empty_model_requested() { return empty_model_request; }

int newgui_open_model_prompt(const char *path)
{
    int close_if_open = get_sim_mode() > 0 ? 1 : 0;
    const char *given = path ? path : "";
    if (*given && newgui_check_model_open(given, close_if_open)) return 1;
    wxString chosen = FromEngineText(given);
    if (chosen.empty()) {
        char *answer = prompt_file_name(GetMessageText(key_open_title).utf8_str(), "", 0, 2, 0, 0, 0, 0, "mdl");
        chosen = FromEngineText(answer);
    }
    if (chosen.empty()) return 0;
    return newgui_load_model(1, 0, chosen.utf8_str(), nullptr) ? 1 : 0;
}

void newgui_new_model()
{
    for (wxPelgorTopWindow *w : wxGetApp().GetTopWindows())
        if (w && !w->StopLiveSimulation(true, true)) return;
    newgui_load_model(0, 1, "", nullptr);
}

void newgui_ensure_model_shown()
{
    PelgorApp &app = wxGetApp();
    if (!app.IsStartingUp()) return;
    for (wxPelgorTopWindow *w : app.GetTopWindows())
        if (w && w->GetModel()) return;
    newgui_load_model(0, 0, "", nullptr);
}

wxPelgorTopWindow *newgui_attach_model_window(model_hnd model, const char *path, const char *title, int library)
{
    PelgorApp &app = wxGetApp();
    // a window opening a model on its own behalf takes it
    wxPelgorTopWindow *target = wxPelgorTopWindow::GetOpenTarget();
    if (!target) target = window_to_reuse;
    // Otherwise the model that was current makes way in its window. The open has mostly
    // made the new model current already (its check does): the window of the model that
    // was current is then the active main window.
    if (!target) {
        wxPelgorTopWindow *shown = session_model() != model ? window_of_current_model() : nullptr;
        wxPelgorTopWindow *main = app.GetMainTopWindow(false);
        if (!shown && main && main->GetModel() && main->GetModel() != model && !main->IsBeingDeleted())
            shown = main;
        if (shown) {
            close_model_keeping_window(shown, false);
            target = shown;
        }
    }
    // The first main window exists before any model: while it shows none it takes one.
    if (!target) {
        wxPelgorTopWindow *main = app.GetMainTopWindow(false);
        if (main && !main->GetModel() && !main->IsBeingDeleted()) target = main;
    }
    if (!target) target = app.CreateTopWindow();
    // the first main window shows the start screen once it is up
    if (!app.GetSplashScreenDisplayed()) target->CallAfter([target]() { show_start_screen_at_start(target); });
    app.SetSplashScreenDisplayed();
    window_to_reuse = nullptr;
    classic_window_rec *record = make_model_window_record(model, path, title, library);
    target->AttachModel(model, FromEngineText(path));
    target->SetModelRecord(record);
    return target;
}

void newgui_remember_window_to_reuse(wxPelgorTopWindow *window) { window_to_reuse = window; }
wxPelgorTopWindow *newgui_window_to_reuse() { return window_to_reuse; }

void newgui_forget_window(wxPelgorTopWindow *window)
{
    if (window_to_reuse == window) window_to_reuse = nullptr;
}

int reopen_model_file_in_windows(const char *path)
{
    if (!path || !*path) return 0;
    wxString wanted = wxFileName(FromEngineText(path)).GetAbsolutePath();
    bool matched = false;
    std::vector<wxPelgorTopWindow *> windows = wxGetApp().GetTopWindows();
    for (wxPelgorTopWindow *w : windows) {
        if (!w || !same_model_file(w->GetModelFileName(), wanted)) continue;
        matched = true;
        close_model_keeping_window(w, false);
        window_to_reuse = w;
    }
    return matched ? newgui_open_model(path) : 0;
}
