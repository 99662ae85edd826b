// The main window: frame, menu bar, model attachment, closing and the title.
#include "gui/mainwindow/wxPelgorTopWindow.h"

#include <cstdio>
#include <cstring>

#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "engine/files/model_file_open.h"
#include "engine/files/model_text_file.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/resource_archive.h"
#include "gui/dialogs/wxPelgorTopStatusBar.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/struxel_commands.h"
#include "gui/output/wxPelgorControlPanel.h"

namespace {
constexpr int path_bytes = 1025;
constexpr int start_retry_ms = 20;
}  // namespace

wxPelgorTopWindow *wxPelgorTopWindow::s_openTarget = nullptr;
wxPelgorTopWindow::model_loader wxPelgorTopWindow::s_modelLoader = nullptr;
wxPelgorTopWindow::start_file_taker wxPelgorTopWindow::s_startFileTaker = nullptr;

wxPelgorTopWindow::wxPelgorTopWindow()
    : wxFrame(nullptr, wxID_ANY, GetMessageText(key_caption), wxDefaultPosition,
              wxGetClientDisplayRect().GetSize() * 3 / 4)
{
#ifdef __WXGTK3__
    // The toolkit's deferred first show lays the window out once at a width of two pixels
    // while it waits for the frame extents, which makes GTK complain that the menu bar
    // gets less than it needs. The window is maximised anyway, so nothing is lost.
    m_deferShow = false;
#endif
    SetIcon(LoadArchiveIcon(wxS("pelgor_icon.svg")));
    BuildMenuBar();
    SetStatusBar(new wxPelgorTopStatusBar(this));
    m_auiManager.SetManagedWindow(this);
    m_waitCheck.SetOwner(this);
    CreateSimulationToolBar();
    CreateSketchToolBar();
    CreateAnalysisToolBar();
    m_sketchWindow = new wxPelgorSketchWindow(this, this);
    m_sketchWindow->ShowWorkbenchVariable(GetMessageText(key_workbench_none));
    const wxString &bar_name = GetMessageText(key_dock_simulation);
    m_auiManager.AddPane(m_simulationToolBar, wxAuiPaneInfo().Name(bar_name).Caption(bar_name).ToolbarPane().Top().Row(1)
                                                  .LeftDockable(true).RightDockable(true).CloseButton(false));
    const wxString &sketch_bar_name = GetMessageText(key_dock_sketch);
    // a row of its own: beside the simulation tool bar it pushed the run-name box out of sight
    m_auiManager.AddPane(m_sketchToolBar, wxAuiPaneInfo().Name(sketch_bar_name).Caption(sketch_bar_name).ToolbarPane()
                                              .Top().Row(2).LeftDockable(true).RightDockable(true).CloseButton(false));
    m_auiManager.AddPane(m_sketchWindow, wxAuiPaneInfo().Name(wxS("sketch")).CenterPane());
    Bind(wxEVT_CLOSE_WINDOW, &wxPelgorTopWindow::OnClose, this);
    BindMenuCommands();
    BindEditCommands();
    BindViewCommands();
    BindOutputWindowCommands();
    BindPrintExportCommands();
    BindSubscriptsCommands();
    BindPlausorCommands();
    m_menuBar->BindCommandTo(this, id_struxels, [this](wxCommandEvent &) { ToggleStruxelBrowser(this); });
    BindSpellCheckCommand();
    BindHelpCommands();
    RebuildSimulationToolBar();  // its tools follow the commands now bound
    Maximize(true);
    m_startTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { DeferredStart(); });
    CallAfter(&wxPelgorTopWindow::DeferredStart);
}

// The first window is made for the empty model of the engine's start; once it is on
// screen it opens the file the program was started with, so a slow model never keeps the
// window from appearing.
void wxPelgorTopWindow::DeferredStart()
{
    if (m_dying || !s_startFileTaker) return;
    // the main thread never waits for a worker: the job that made this window may still
    // be ending and holding the model lock
    if (engine_job_running()) {
        m_startTimer.StartOnce(start_retry_ms);
        return;
    }
    wxString path = s_startFileTaker();
    if (path.empty()) return;
    wxWindowUpdateLocker frozen(this);
    set_startup_file(nullptr);
    SetModelOpenTarget(true);
    // a command script is no model to show
    if (file_kind_of(path.utf8_str(), -1) != file_kind_command_script) OpenModelFile(path);
}

wxPelgorTopWindow::~wxPelgorTopWindow()
{
    m_dying = true;
    m_waitCheck.Stop();
    m_startTimer.Stop();
    m_errorListBlinkTimer.Stop();
    if (m_part.model) CloseModel(nullptr, false);
    // an editor a run kept open goes while this window can still answer its calls
    DestroyEquationEditorPane();
    DestroyControlPanel();
    DestroyLayoutToolBar();
    m_auiManager.UnInit();
}

void wxPelgorTopWindow::RefreshSketch()
{
    if (m_sketchWindow) m_sketchWindow->GetSketchPanel()->Refresh();
}

bool wxPelgorTopWindow::OpenModelFile(const wxString &path)
{
    // A file's model takes the shown one's place only once it has been read. The file this
    // window shows is read again from disk: its model goes first, since the open leaves
    // alone a file that a window shows.
    bool own_file = !path.empty() && !m_modelPath.empty() &&
                    wxFileName(m_modelPath).SameAs(wxFileName(wxFileName(path).GetAbsolutePath()));
    if (m_part.model && !(path.empty() || own_file ? CloseModel(nullptr, true) : ReadyToReplaceModel())) return false;
    if (!path.empty() && !wxFileName::FileExists(path)) {
        wxMessageBox(UnopenableModelText(path), GetMessageText(key_caption), wxOK | wxCENTRE, this);
    }
    bool from_file = !path.empty() && wxFileName::FileExists(path);
    char buffer[path_bytes] = {};
    wxString absolute = from_file ? wxFileName(path).GetAbsolutePath() : wxString();
    strncpy(buffer, absolute.utf8_str(), sizeof buffer - 1);
    // With windows the engine hands the opened model to this window itself.
    s_openTarget = this;
    if (s_modelLoader) {
        // the model the loader makes current comes to this window
        model_hnd model = s_modelLoader(from_file ? 1 : 0, 0, buffer, nullptr);
        // refused (the file is shown elsewhere): this window still shows a model
        if (!model && !m_part.model) model = s_modelLoader(0, 0, "", nullptr);
        s_openTarget = nullptr;
        // failed, or shown elsewhere: this window's model stays, and so does its question
        if (m_part.model && m_part.model != model) KeepModelAfterFailedOpen();
        return model && m_part.model == model;
    }
    model_hnd model = open_model_file(from_file ? 1 : 0, 0, buffer, session_preferences());
    if (!model && m_part.model) {
        s_openTarget = nullptr;
        KeepModelAfterFailedOpen();
        return false;
    }
    if (!model && from_file) {
        buffer[0] = 0;
        model = open_model_file(0, 0, buffer, session_preferences());  // an empty model instead
        from_file = false;
    }
    s_openTarget = nullptr;
    if (!model) return false;
    if (m_part.model != model) AttachModel(model, from_file ? absolute : wxString());
    return true;
}

void wxPelgorTopWindow::AttachModel(model_hnd model, const wxString &path)
{
    if (m_part.model && m_part.model != model) CloseModel(nullptr, false);
    m_modelPath = path;
    // the current model belongs to this window: the engine never frees it
    if (session_model() != model) set_current_model(model, this, 0, nullptr, path.empty() ? nullptr : static_cast<const char *>(path.utf8_str()));
    // a model without a sketch gets its first view, so that it can be drawn
    if (model_head(model)->sketch_view_count == 0 && sketch_view_append(model, view_look_of(session_preferences())) == 0)
        snprintf(view_record(sketch_view_at(model, 0))->name, view_name_max + 1, "View 1");
    load_working_view(&m_part, model, 0);
    if (wxPelgorSketchPanel *panel = GetSketchPanel()) panel->ForgetCopySource();
    m_part.sketch_ready = true;
    ForgetViewState();
    wxPelgorSketchPanel *panel = m_sketchWindow->GetSketchPanel();
    panel->ClearDrawingCaches();
    m_sketchWindow->ReloadViewList();
    panel->ResetVirtualSize();
    StartUndoHistory();
    // the load gave a cause a word and an equation: the model differs from its file
    if (m_part.load_changed_model) {
        m_undo.m_savedUndoPoint = -2;
        UpdateTitle();
    }
    RestartAutoSave();
    FollowModelInProjectPane();
    RefreshRunNameFromModel();
    EnsureControlPanel();
    UpdateKeyInputWindows();
    RefreshAll(0);
    // keys typed right after the open (Ctrl+R) reach the sketch, not the control that had
    // the focus before; after the events of the open, when the window can take it
    CallAfter([this]() {
        if (wxPelgorSketchPanel *sketch = GetSketchPanel(); sketch && m_part.model) sketch->SetFocus();
    });
    // the notes come once the window has finished attaching, not while the file is read
    CallAfter([this, model]() {
        if (m_part.model == model) ShowModelStartupMessage();
    });
}

void wxPelgorTopWindow::SwitchToView(int index)
{
    // -1 asks for a new view
    if (!m_part.model || index < -1 || index == m_part.view_index) return;
    SetCurrentView(index, true, true, true);
}

void wxPelgorTopWindow::SetHideLevel(int level)
{
    if (!m_part.model || level < 0 || level > 17) return;
    m_part.hide_level = level;
    m_sketchWindow->SetHideLevelChoice(level);
    m_sketchWindow->GetSketchPanel()->Refresh();
}






