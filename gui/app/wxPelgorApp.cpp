// PelgorApp: start-up, the start model, the working directory and shut-down.
#include "gui/app/wxPelgorApp.h"
#include "gui/app_support/questions_in_front.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "engine/runtime/session_record.h"
#include "engine/session/session.h"
#include "engine/files/import/import_layer.h"
#include "engine/analysis/tools_layer.h"
#include "engine/files/model_file_open.h"
#include "engine/session/model_state.h"
#include "engine/runtime/engine_start.h"
#include "engine/analysis/tool_set_file.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/paths.h"
#include "engine/session/simulation_setup.h"
#include "engine/runtime/md5.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "gui/app_support/accessible_names.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/app/gui_bridge.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_report.h"
#include "gui/app/message_window.h"
#include "gui/app/model_windows.h"
#include "gui/app_support/name_expressions.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/resource_loaders.h"
#include "gui/app_support/tool_cursors.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/classic_road.h"
#include "engine/session/gui_switch.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/engine_hooks.h"
#include "engine/session/preference_table.h"
#include "gui/classic/main/tool_pictures.h"
#include "formats/xmile/xmile_formats.h"
#include "gui/dialogs/variable_picker_dialog.h"
#include "gui/experiments/variable_picker.h"
#include "gui/mainwindow/recent_models.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_print_settings.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorOutputWindow.h"
#include "gui/sketch/sketch_pictures.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/layer.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/app_support/run_mode.h"

wxIMPLEMENT_APP_NO_MAIN(PelgorApp);

namespace {
const char vendor_name[] = "Pelgor Systems";
const char app_name[] = "Pelgor\xC2\xAE Nilo";

// The dark appearance setting: 0 light, 1 dark, anything else follows the desktop.
bool dark_mode_wanted()
{
    if (get_profile_string("DarkMode", "")) {
        // the preference rows write the value as the first of its fields ("1,,,,")
        char *end = nullptr;
        long value = strtol(text_path.line_buffer, &end, 10);
        if (end != text_path.line_buffer && (*end == 0 || *end == ',')) {
            if (value == 0) return false;
            if (value == 1) return true;
        }
    }
    return IsDarkAppearance();
}

// The engine asks for its main window once it has read the settings file: the windows of
// this session follow the stored choice, which stays as it is until the next start.
int recent_model_place(int index, char *buffer, size_t size)
{
    std::vector<std::string> list = recent_model_entries();
    if (index < 0 || static_cast<size_t>(index) >= list.size() || list[index].empty()) return 0;
    snprintf(buffer, size, "%s", list[index].c_str());
    return 1;
}

int create_engine_windows()
{
    read_preferences();
    tag_classic_road_hooks hooks{};
    hooks.recent_model = recent_model_place;
    if (install_classic_road(hooks)) return gui_services.create_engine_main_window();
    return create_main_window();
}
}  // namespace

bool PelgorApp::OnInit()
{
    // the program's session, for its whole life: the engine's end and the toolkit's last
    // windows still use it after the application object goes
    static tag_session session;
    session_hold(session);
    m_pendingCloseCode = 0;
    m_startDirectory = wxGetCwd();
    SetVendorName(wxASCII_STR(vendor_name));
    SetAppName(wxString::FromUTF8(app_name));
    SetExitOnFrameDelete(true);
    wxInitAllImageHandlers();
    if (!compile_name_expressions()) return false;
    // The toolkit may have set the user's locale: numbers are always read and written in
    // the C form.
    setlocale(LC_NUMERIC, "C");
    m_topWindowMutex = std::make_unique<wxMutex>();
    m_sync = std::make_unique<sync_slot>(std::this_thread::get_id());
    ResetDrawingDefaults();
    Bind(wxEVT_MENU, &PelgorApp::OnExitCommand, this, wxID_EXIT);
    Bind(wxEVT_MENU, &PelgorApp::OnToggleNewGui, this, id_toolkit_gui);
    // Ctrl+Tab, from the main window's accelerators: the next main window comes forward
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { ActivateNextTopWindow(GetMainTopWindow(false)); }, id_next_window);
    Bind(wxEVT_QUERY_END_SESSION, &PelgorApp::OnEndSession, this);
    Bind(wxEVT_END_SESSION, &PelgorApp::OnEndSession, this);
    winemu::PelgorInitLayer();
    winemu::PelgorSetBridgeMessageBox(newgui_message_box);
    winemu::PelgorSetIdleWork(engine_idle_hook);
    Bind(wxEVT_IDLE, &PelgorApp::OnIdle, this);
    place_questions_in_front();

    for (int i = 1; i < argc; i++) {
        if (i > 1) m_commandLine += wxS(" ");
        m_commandLine += argv[i];
    }
    session_install();
    import_layer_install();
    xmile_formats_install();
    tools_services_install();
    install_gui_services();
    {
        tag_gui_services chooser = gui_services;
        chooser.create_engine_main_window = create_engine_windows;
        services_install(chooser);
    }
    // the experiment and graph windows ask for variables through the filtered picker
    InstallVariablePicker(ShowVariablePicker);
    wxPelgorTopWindow::SetModelLoader(newgui_load_model);
    wxPelgorTopWindow::SetStartFileTaker([]() {
        wxString file = wxGetApp().GetCommandLineString();
        wxGetApp().SetCommandLineString(wxString());
        return file;
    });
    int started = engine_start(0, 0, m_commandLine.utf8_str(), 0);
    if (started <= 0) {
        if (started == 0) engine_end(0);
        return false;
    }
    m_engineStarted = true;
    const uint8_t road = session_preferences().toolkit_gui;
    if (read_ini_file(nullptr, nullptr, 1) == 1) {
        read_preferences();
        adopt_tool_set_setting();  // the analysis tool set the editor saved last
        apply_font_defaults();
        read_font_preferences();
        load_recent_models();
        write_ini_file(0);
    }
    session_preferences().toolkit_gui = road;
    SetPrintDefaults();
    InstallOutputWindowHooks();

    RebuildMessageMaps();
    m_resources = new CResources;
    SetResourcesObject(m_resources);
    try {
        m_resources->Open();
    } catch (const hlException &e) {
        wxMessageBox(wxString::FromUTF8(e.error_message().c_str()), GetMessageText(key_caption), wxOK | wxICON_ERROR);
        SetResourcesObject(nullptr);
        delete m_resources;
        m_resources = nullptr;
        engine_end(0);
        m_engineStarted = false;
        return false;
    }

    // program cursors of the classic windows come from the archive's cursor files
    winemu::PelgorSetCursorFileLoader(LoadProgramCursorFile);
    // and the pictures of their tool bars from its SVG members
    winemu::PelgorSetPictureFileLoader([](const char *file, int width, int height, wxBitmap *picture) {
        *picture = LoadToolBitmap(wxString::FromUTF8(file), width, height);
        return picture->IsOk();
    });

    bool settings = read_ini_file(nullptr, nullptr, 1) == 1;
    set_inverted_colours_option(settings ? dark_mode_wanted() : IsDarkAppearance());
    build_tool_cursors_and_icons();
    LoadSketchPictureBitmaps();
    m_startingUp = false;
    // The start model the engine took from the arguments or the settings. The first main
    // window opens it: the engine's empty start model makes that window once the event
    // loop runs. It is the engine's reading of the arguments that is kept, not the
    // arguments themselves, which may hold quotes, "-N" or a settings file.
    wxString start_file = FromEngineText(get_startup_file());
    bool with_arguments = !m_commandLine.empty();
    SetCommandLineString(start_file);
    ChooseWorkingDirectory(start_file, with_arguments);
    if (settings) write_ini_file(0);
    return true;
}

wxPelgorTopWindow *PelgorApp::CreateTopWindow()
{
    auto *frame = new wxPelgorTopWindow;
    m_topWindows.push_back(frame);
    // The model's path is remembered before the window's own close handler closes it.
    frame->Bind(wxEVT_CLOSE_WINDOW, [this, frame](wxCloseEvent &event) {
        if (!frame->GetModelFileName().empty()) m_lastModelPath = frame->GetModelFileName();
        m_endModelPath = frame->GetModelFileName();
        event.Skip();
    });
    frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent &event) {
        if (event.GetEventObject() == frame) RemoveTopWindow(frame);
        event.Skip();
    });
    // the active main window is the one engine requests address
    frame->Bind(wxEVT_ACTIVATE, [this, frame](wxActivateEvent &event) {
        if (event.GetActive() && !m_shuttingDown) SetMainTopWindow(frame);
        event.Skip();
    });
    SetMainTopWindow(frame);
    if (m_topWindows.size() == 1) SetTopWindow(frame);
    frame->Show();
    return frame;
}

void PelgorApp::ChooseWorkingDirectory(const wxString &start_file, bool with_arguments)
{
    wxString folder;
    if (!start_file.empty()) {
        folder = wxFileName(start_file).GetPath(wxPATH_GET_VOLUME);
    } else if (ini_table_loaded() && get_profile_string("ModelsOld0", "")) {
        folder = wxFileName(wxString::FromUTF8(text_path.line_buffer)).GetPath(wxPATH_GET_VOLUME);
    }
    if (folder.empty() || !wxDirExists(folder)) folder = wxStandardPaths::Get().GetDocumentsDir();
    wxSetWorkingDirectory(folder);
    // A start with arguments keeps the folder it was started in.
    if (with_arguments) wxSetWorkingDirectory(m_startDirectory);
}

wxPelgorTopWindow *PelgorApp::GetMainTopWindow(bool lock)
{
    if (!lock) return m_mainTopWindow;
    wxMutexLocker guard(*m_topWindowMutex);
    return m_mainTopWindow;
}

void PelgorApp::SetMainTopWindow(wxPelgorTopWindow *window)
{
    {
        wxMutexLocker guard(*m_topWindowMutex);
        m_mainTopWindow = window;
    }
    // The engine works on one current model: the active window's, unless a job, a run of
    // the current one or an open goes on (it is switched when the window is next
    // activated). An open on a worker builds its model as the current one.
    if (!window || !window->GetModel() || session_model() == window->GetModel()) return;
    if (engine_job_running() || model_open_in_progress() || run_ctx->simulation_state != 0) return;
    if (session_model() && session_model() != window->GetModel()) {
        for (wxPelgorTopWindow *w : m_topWindows)
            if (w && w != window && w->GetModel() == session_model() && w->IsRunInProgress()) return;
    }
    window->MakeModelCurrent();
}

void PelgorApp::ForgetMainTopWindow(wxPelgorTopWindow *window)
{
    if (GetMainTopWindow(true) != window) return;
    {
        wxMutexLocker guard(*m_topWindowMutex);
        m_mainTopWindow = nullptr;
    }
    // relative engine names no longer resolve against that window's model folder
    forget_model_directory();
}

void PelgorApp::RemoveTopWindow(wxPelgorTopWindow *window)
{
    auto at = std::find(m_topWindows.begin(), m_topWindows.end(), window);
    if (at != m_topWindows.end()) m_topWindows.erase(at);
    newgui_forget_window(window);
    if (GetMainTopWindow(true) == window) {
        wxPelgorTopWindow *next = m_topWindows.empty() ? nullptr : m_topWindows.front();
        if (m_shuttingDown) {
            wxMutexLocker guard(*m_topWindowMutex);
            m_mainTopWindow = next;
        } else {
            SetMainTopWindow(next);  // its model becomes the current one
        }
    }
    if (GetTopWindow() == window) SetTopWindow(m_topWindows.empty() ? nullptr : m_topWindows.front());
    if (m_topWindows.empty()) CloseAll(0);
}

void PelgorApp::HideOtherTopWindows(wxPelgorTopWindow *window)
{
    for (wxPelgorTopWindow *w : m_topWindows)
        if (w && w != window) w->Hide();
    for (wxFrame *f : m_floatingFrames)
        if (f) f->Hide();
}

void PelgorApp::PostShowAllTopWindows(wxPelgorTopWindow *window)
{
    CallAfter([this, window]() { ShowAllTopWindows(window); });
}

void PelgorApp::ShowAllTopWindows(wxPelgorTopWindow *window)
{
    for (wxPelgorTopWindow *w : m_topWindows)
        if (w) w->Show();
    for (wxFrame *f : m_floatingFrames)
        if (f) f->Show();
    // a window closed since the call was posted is not raised
    if (window && FindTopWindow(window)) window->Raise();
}

void PelgorApp::ActivateNextTopWindow(wxPelgorTopWindow *window)
{
    int shown = 0;
    for (wxPelgorTopWindow *w : m_topWindows)
        if (w && w->IsShown()) shown++;
    if (shown < 2) return;
    auto at = std::find(m_topWindows.begin(), m_topWindows.end(), window);
    if (at == m_topWindows.end()) return;
    size_t n = m_topWindows.size(), i = static_cast<size_t>(at - m_topWindows.begin());
    size_t step = wxGetKeyState(WXK_SHIFT) ? n - 1 : 1;
    size_t next = (i + step) % n;
    // hidden windows are passed over; at least one other is shown, so this ends
    while (!m_topWindows[next] || !m_topWindows[next]->IsShown()) next = (next + step) % n;
    m_topWindows[next]->Raise();
    m_topWindows[next]->SetFocus();
}

void PelgorApp::AddFloatingFrame(wxFrame *frame) { m_floatingFrames.push_back(frame); }

void PelgorApp::RemoveFloatingFrame(wxFrame *frame)
{
    auto at = std::find(m_floatingFrames.begin(), m_floatingFrames.end(), frame);
    if (at != m_floatingFrames.end()) m_floatingFrames.erase(at);
}

void PelgorApp::RaiseLastFloatingFrame()
{
    if (!m_floatingFrames.empty() && m_floatingFrames.back()) m_floatingFrames.back()->Raise();
}

bool PelgorApp::CloseFloatingFrames()
{
    // a frame that closes removes itself from the list: walk a copy
    std::vector<wxFrame *> frames = m_floatingFrames;
    for (wxFrame *f : frames)
        if (f && !f->Close(false)) return false;
    return true;
}

void PelgorApp::SetPrintDefaults()
{
    if (!m_printData) m_printData = std::make_unique<wxPrintData>();
    if (!m_pageSetupData) m_pageSetupData = std::make_unique<wxPageSetupDialogData>(*m_printData);
    m_pageSetupData->SetMarginTopLeft(wxPoint(15, 15));
    m_pageSetupData->SetMarginBottomRight(wxPoint(15, 15));
    // Sketches and graphs are wider than tall: automatic placement prints them landscape.
    m_printData->SetOrientation(wxLANDSCAPE);
    m_pageSetupData->GetPrintData().SetOrientation(wxLANDSCAPE);
}

void PelgorApp::InstallOutputWindowHooks()
{
    set_output_print_settings(m_printData.get(), m_pageSetupData.get());
    wxPelgorOutputWindow::tag_hooks hooks;
    hooks.model_folder = [this](wxWindow *window) {
        wxPelgorTopWindow *main = FindTopWindow(window);
        if (!main || main->GetModelFileName().empty()) return wxString();
        return wxFileName(main->GetModelFileName()).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    };
    hooks.sketch_area = [this](wxWindow *window, wxRect *area) {
        wxPelgorTopWindow *main = FindTopWindow(window);
        wxPelgorSketchPanel *panel = main ? main->GetSketchPanel() : nullptr;
        if (!panel) return false;
        *area = panel->GetScreenRect();
        return true;
    };
    hooks.model_key = [this](wxWindow *window, const wxKeyEvent &event) {
        wxPelgorTopWindow *main = FindTopWindow(window);
        return main && main->TakeModelKey(event);
    };
    hooks.drawing_area = [this](wxWindow *window, wxRect *area) {
        wxPelgorTopWindow *main = FindTopWindow(window);
        wxPelgorSketchPanel *panel = main ? main->GetSketchPanel() : nullptr;
        if (!panel) return false;
        *area = panel->GetDrawingScreenRect();
        return true;
    };
    wxPelgorOutputWindow::SetHooks(hooks);
    // once for a run of changes: a tool may open several windows in one go
    set_output_windows_listener([this]() {
        if (m_windowMenusDue) return;
        m_windowMenusDue = true;
        CallAfter([this]() {
            m_windowMenusDue = false;
            for (wxPelgorTopWindow *window : m_topWindows) window->RefreshWindowMenu();
        });
    });
}

void PelgorApp::ResetDrawingDefaults()
{
    m_rendererKind = 0;
    m_graphicsRenderer = wxGraphicsRenderer::GetDefaultRenderer();
    ::SetTextLineFactor(1.2);
}

wxGraphicsRenderer *PelgorApp::GetGraphicsRenderer(bool reset)
{
    if (reset) ResetDrawingDefaults();
    return m_graphicsRenderer;
}

double PelgorApp::GetTextLineFactor() const { return ::GetTextLineFactor(); }
void PelgorApp::SetTextLineFactor(double factor) { ::SetTextLineFactor(factor); }

wxString PelgorApp::GetUserToolsFolder() const
{
    return wxStandardPaths::Get().GetUserConfigDir() + wxS("/pelgor/");
}

void PelgorApp::MacOpenFile(const wxString &path)
{
    if (wxPelgorTopWindow *main = GetMainTopWindow(true)) {
        newgui_remember_window_to_reuse(main);
        main->OpenModelFileRequest(path, false);
        return;
    }
    newgui_open_model(path.utf8_str());
}

wxPelgorTopWindow *PelgorApp::FindTopWindowOfModel(const wxString &path)
{
    wxFileName wanted(path);
    wanted.MakeAbsolute();
    for (wxPelgorTopWindow *w : m_topWindows)
        if (w && !w->GetModelFileName().empty() && wxFileName(w->GetModelFileName()).SameAs(wanted)) return w;
    return nullptr;
}

void PelgorApp::RefreshAllTopWindows()
{
    for (wxPelgorTopWindow *w : m_topWindows)
        if (w) w->RefreshSketch();
}

wxPelgorTopWindow *PelgorApp::FindTopWindow(const void *window)
{
    for (wxPelgorTopWindow *w : m_topWindows)
        if (w == window) return w;
    return nullptr;
}

int PelgorApp::RunOnMainThread(const std::function<int()> &work)
{
    return m_sync->request(work, [this](std::function<void()> call) { CallAfter(std::move(call)); });
}

void PelgorApp::CloseAll(int code)
{
    if (code != 0) {
        m_pendingCloseCode = code;
        return;
    }
    if (m_shuttingDown) return;
    m_shuttingDown = true;
    // Changed tool sets are offered before any window closes: a cancel after the last
    // window had gone would leave a program with nothing on screen.
    if (!save_changed_tool_sets(1)) {
        m_shuttingDown = false;
        return;
    }
    std::vector<wxPelgorTopWindow *> windows = m_topWindows;
    for (wxPelgorTopWindow *window : windows) {
        if (!window) continue;
        if (!window->GetModelFileName().empty()) m_lastModelPath = window->GetModelFileName();
        if (!window->Close(false)) {
            m_shuttingDown = false;
            return;
        }
    }
    if (!CloseFloatingFrames()) {
        m_shuttingDown = false;
        return;
    }
    // Kept output windows go too: keeping a window open is no reason to refuse the exit.
    close_output_windows(true);
    clear_tool_cursors_and_icons();
    // Workers still waiting for the main thread are released: nothing will serve them now.
    m_sync->shutdown();
    ExitMainLoop();
}

void PelgorApp::OnExitCommand(wxCommandEvent &event)
{
    wxPelgorTopWindow *main = GetMainTopWindow(true);
    if (!main || (!main->IsRunInProgress() && main->GetRunMode() == run_mode_idle)) {
        CloseAll(0);
        return;
    }
    wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
    event.Skip();
}

void PelgorApp::OnToggleNewGui(wxCommandEvent &) { newgui_toggle_new_gui(); }

void PelgorApp::OnEndSession(wxCloseEvent &event)
{
    // The desktop's logout waits for a run to end; otherwise it goes its own way.
    wxPelgorTopWindow *main = GetMainTopWindow(true);
    if (!main || (!main->IsRunInProgress() && main->GetRunMode() == run_mode_idle)) return;
    wxMessageBox(GetMessageText(key_run_in_progress), GetMessageText(key_caption), wxOK | wxCENTRE);
    event.SetCanVeto(true);
    event.Veto();
}

void PelgorApp::OnIdle(wxIdleEvent &event)
{
    event.Skip();
    winemu::PelgorIdle(nullptr);
    if (wxPelgorTopWindow *main = GetMainTopWindow(false)) main->OnAppIdle();
    if (message_report_pending()) show_queued_messages();
}

void PelgorApp::SetWipWindowTexts(const char *first, const char *second)
{
    // Only the texts are stored: the showing window takes them at idle, so no worker ever
    // touches a window that may be ending.
    uint64_t now = progress_clock_ms();
    if (first && *first) GetProgressTexts().record(1, first, now);
    if (second && *second) GetProgressTexts().record(2, second, now);
    wxWakeUpIdle();
}

void PelgorApp::PostEndWipWindows(int code)
{
    CallAfter([this, code]() { EndWipWindows(code); });
}

void PelgorApp::EndWipWindows(int code)
{
    for (wxPelgorTopWindow *w : m_topWindows)
        if (w) w->EndWipWindow(code);
}

int PelgorApp::FilterEvent(wxEvent &event)
{
    name_controls_for_event(event);
    return Event_Skip;
}

int PelgorApp::OnExit()
{
    set_output_windows_listener({});
    if (m_sync) m_sync->shutdown();
    if (m_engineStarted) {
        // the preferences of this session, then the engine
        if (ini_table_loaded() || read_ini_file(nullptr, nullptr, 1) == 1) {
            if (!m_lastModelPath.empty()) add_recent_model(m_lastModelPath.utf8_str());
            store_recent_models();
            session_preferences().dark_mode = inverted_colours_option() ? 1 : 0;  // written with the preference rows
            write_preferences(1);
            // The windows have closed their models by now, so the engine no longer knows
            // the one shown at the end: the last window's file opens at the next start.
            if (!m_endModelPath.empty() && read_ini_file(nullptr, nullptr, 1) == 1) {
                write_profile_string("Model", m_endModelPath.utf8_str());
                write_ini_file(1);
            }
        }
        if (int held = draw_contexts_in_use()) fprintf(stderr, "INTERNAL: %d drawing contexts not given back\n", held);
        release_classic_resources();
        engine_end(0);
        m_engineStarted = false;
    }
    // the pictures go while the toolkit can still free them; the program's windows are
    // gone and nothing draws them any more
    ClearSketchPictureBitmaps();
    // Every window record must be gone by now: what is left is a leak of ours.
    if (int left = winemu::release_window_resources())
        fprintf(stderr, "INTERNAL: %d window and drawing handles left at exit\n", left);
    winemu::PelgorSetCursorFileLoader(nullptr);
    winemu::PelgorSetPictureFileLoader(nullptr);
    SetResourcesObject(nullptr);
    delete m_resources;
    m_resources = nullptr;
    release_name_expressions();
    m_pageSetupData.reset();
    m_printData.reset();
    return wxApp::OnExit();
}
