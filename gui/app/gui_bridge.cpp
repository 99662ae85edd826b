// The GUI's entries of the engine's service table.
#include "gui/app/gui_bridge.h"
#include "gui/app/live_bridge.h"
#include "gui/app_support/message_report.h"
#include "gui/app/tool_graph_bridge.h"
#include "gui/app/tool_table_bridge.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/classic_prompts.h"
#include "gui/classic/dialogs/import_format_dialog.h"
#include "gui/classic/main/model_window_record.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "engine/files/settings_record.h"
#include "engine/model/model_services.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/message_routing.h"
#include "engine/session/model_state.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/error_record.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/list_chooser.h"
#include "gui/app/model_windows.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app/text_window_services.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/dialogs/lookup_editor_request.h"
#include "gui/dialogs/spell_check_service.h"
#include "gui/dialogs/wxPelgorDataImportDialog.h"
#include "gui/dialogs/wxPelgorGetOneFromListDialog.h"
#include "gui/mainwindow/engine_dialogs.h"
#include "gui/mainwindow/recent_models.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/settings/password_question.h"
#include "gui/sketch/sketch_records.h"

#include "engine/runtime/gui_services.h"
#include "engine/runtime/report.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

namespace {

constexpr int main_frame_state_message = 1026;  // a worker left the model state to refresh

int has_windows() { return 1; }

constexpr int refresh_titles = 0;
constexpr int refresh_reload_view = 3;

// mode 0: titles; 3: the current view read again from the model and redrawn; any other
// mode at or above 1: redrawn.
void refresh_model_windows(int mode)
{
    if (mode < refresh_titles) return;
    for (wxPelgorTopWindow *w : wxGetApp().GetTopWindows()) {
        if (!w || !w->GetModel()) continue;
        if (mode == refresh_titles) {
            w->UpdateTitle();
        } else if (mode == refresh_reload_view) {
            // the engine changed the view's records: their geometry is computed again
            w->SwitchToView(w->GetSketchSpecific()->view_index);
            w->RefreshSketch();
        } else {
            w->RefreshSketch();
        }
    }
}

// No path: every model window is brought up to date by mode (0 titles, 3 the view read
// again from the model, 1 and up a redraw). With a path: the window showing that model,
// raised unless mode is below 0.
void *find_window(const char *path, int mode, int)
{
    if (!path) {
        wxGetApp().CallAfter([mode]() { refresh_model_windows(mode); });
        return nullptr;
    }
    if (!*path) return nullptr;
    wxString file = wxString::FromUTF8(path);
    wxPelgorTopWindow *found = nullptr;
    wxGetApp().RunOnMainThread([&]() {
        found = wxGetApp().FindTopWindowOfModel(file);
        if (found && mode >= 0) found->Raise();
        return 1;
    });
    return found;
}

// A main window shows the engine's new model; the engine's record of it goes with the
// window, which frees it when the model goes. A worker (the start-up's empty model, a
// model opened by a job) hands the nine arguments over as a request and waits until the
// main thread has attached the model.
constexpr uint32_t request_create_sketch_window = 33;

int64_t attach_requested_model(winemu::PelgorGuiRequest *request)
{
    auto text = [request](int i) { return reinterpret_cast<const char *>(request->args[i]); };
    model_hnd model = reinterpret_cast<model_hnd>(request->args[0]);
    return newgui_attach_model_window(model, text(1), text(2), static_cast<int>(request->args[7])) ? 1 : 0;
}

void create_window(model_hnd model, const char *path, const char *title, int x, int y, int width, int height,
                   int library, int reserved)
{
    if (winemu::on_gui_thread()) {
        newgui_attach_model_window(model, path, title, library);
        return;
    }
    winemu::PelgorGuiRequest request;
    request.kind = request_create_sketch_window;
    request.call = attach_requested_model;
    const int64_t numbers[] = {x, y, width, height, library, reserved};
    request.args[0] = reinterpret_cast<uint64_t>(model);
    request.args[1] = reinterpret_cast<uint64_t>(path);
    request.args[2] = reinterpret_cast<uint64_t>(title);
    for (int i = 0; i < 6; i++) request.args[3 + i] = static_cast<uint64_t>(numbers[i]);
    winemu::MarshalGuiCall(&request);
}

// Request and wait: the service runs on the main thread with the record, at once when the
// caller is the main thread. A request the program no longer serves (shut-down) leaves
// the record as it was made.
template <typename Record>
void run_request(Record &record, void (PelgorApp::*service)(Record *))
{
    if (!wxTheApp) return;
    PelgorApp &app = wxGetApp();
    app.RunOnMainThread([&]() {
        (app.*service)(&record);
        return 1;
    });
}

int open_model_request(const char *path)
{
    PELGOR_MODELOPEN_CLASS record;
    record.path = path;
    run_request(record, &PelgorApp::OpenModelFromEngine);
    return record.result;
}

int check_model_open_request(const char *path, int close_if_open)
{
    PELGOR_CHECKISMODELOPEN_CLASS record;
    record.path = path;
    record.closeIfOpen = static_cast<int8_t>(close_if_open != 0);
    run_request(record, &PelgorApp::CheckIsModelOpen);
    return record.result;
}

int reopen_model_request(const char *path)
{
    return wxGetApp().RunOnMainThread([path]() { return reopen_model_file_in_windows(path); });
}

int run_mode_request()
{
    PELGOR_GET_SIM_SETUP_MODE_CLASS record;
    run_request(record, &PelgorApp::GetRunModeFromEngine);
    return record.result;
}

void run_name_request()
{
    PELGOR_UPDATE_RUNNAME_CLASS record;
    run_request(record, &PelgorApp::UpdateRunName);
}

void workbench_variable_request(const char *name)
{
    if (!name) return;
    PELGOR_SET_WORKBENCHVAR_CLASS record;
    record.name = name;
    run_request(record, &PelgorApp::SetWorkBenchVarFromEngine);
}

void script_flag_request(int32_t mode, int32_t sub_mode)
{
    PELGOR_COMMAND_SCRIPT_FLAG_STRUCT record{mode, sub_mode, wxIsMainThread()};
    run_request(record, &PelgorApp::SetCommandScriptFlag);
}

void script_progress_request(const char *script, int line)
{
    PELGOR_CMD_SCRIPT_PROGRESS_UPDATE_STRUCT record;
    record.text = script_progress_text(script, line);
    run_request(record, &PelgorApp::CommandScriptProgress);
}

// Closes as Exit does; during a command script (simulation mode 1) only once it has ended.
void post_app_close()
{
    if (!wxTheApp) return;
    int mode = get_sim_mode();
    wxGetApp().CallAfter([mode]() { wxGetApp().CloseAll(mode); });
}

void refresh_main_sketch()
{
    if (wxTheApp) wxGetApp().RefreshSketch();
}

// The main window that shows model opens the variable in its editor, on the main thread;
// a worker waits for it.
int edit_equation_request(model_hnd model, uint32_t symbol)
{
    if (!wxTheApp || !model) return 16;
    return wxGetApp().RunOnMainThread([model, symbol]() {
        for (wxPelgorTopWindow *w : wxGetApp().GetTopWindows())
            if (w && w->GetModel() == model) return w->EditVariableEquation(symbol, -1, 0);
        return 16;
    });
}

int working_directory(char *buffer, int size)
{
    // a folder removed under the program is no directory: no message for it
    wxLogNull quiet;
    wxString folder = wxGetCwd();
    if (folder.empty() || !buffer || size <= 0) return 0;
    wxScopedCharBuffer text = folder.utf8_str();
    if (text.length() + 1 > static_cast<size_t>(size)) return 0;
    memcpy(buffer, text.data(), text.length() + 1);
    return 1;
}

int dark_appearance() { return IsDarkAppearance() ? 1 : 0; }

int32_t display_colour(int32_t rgb) { return colour_to_rgb_int(get_display_colour(colour_from_rgb_int(rgb))); }

// Rich text (an XML document) reduced to its plain text in scratch memory; any other text
// is returned as it was given.
const char *rich_text_plain(const char *text)
{
    if (!text || !wxTheApp) return text;
    const char *plain = text;
    wxGetApp().RunOnMainThread([&]() {
        plain = newgui_rich_text_to_plain(text);
        return 1;
    });
    return plain;
}

// The engine's first model: an empty one, opened by a worker, whose window request makes
// the first main window; that window then opens the start file itself. The job starts when
// the event loop runs, because start-up still reads and writes the settings after the
// engine has started. "-N" gets the empty model too, so a main window always appears.
void open_startup(const char *, int)
{
    wxGetApp().CallAfter([]() {
        if (!open_model_in_worker(0, -1, "")) newgui_load_model(0, 0, "", nullptr);
    });
}

// Messages to the engine's classic main window, which serves them on the main thread; the
// state message asks for the current-model state that a worker could not refresh.
void post_to_main_frame(int message, intptr_t parameter)
{
    if (winemu::PelgorHandle main = classic_main_window())
        winemu::PostMessageEmulation(main, static_cast<uint32_t>(message), static_cast<uint64_t>(parameter), 0);
    if (message == main_frame_state_message) wxGetApp().CallAfter([]() { refresh_model_state(); });
    if (message == main_frame_state_message) post_live_results();  // also the live worker's results
}

void main_frame_work()
{
    wxGetApp().CallAfter([]() { refresh_model_state(); });
}

void reset_menus()
{
    wxGetApp().CallAfter([]() {
        if (wxPelgorTopWindow *w = wxGetApp().GetMainTopWindow(true)) w->UpdateMenus();
    });
}

void update_title(const char *)
{
    wxGetApp().CallAfter([]() {
        if (wxPelgorTopWindow *w = wxGetApp().GetMainTopWindow(true)) w->UpdateTitle();
    });
}

void invalidate_window(void *window)
{
    wxGetApp().CallAfter([window]() {
        if (wxPelgorTopWindow *w = wxGetApp().FindTopWindow(window)) w->RefreshSketch();
    });
}

// Measures in the font the sketch is drawn with (the sketch panel's, or the classic
// sketch's on the classic road), so sizes fitted to text match the drawing. Fonts live on
// the main thread; after shut-down the headless estimate answers.
void measure_text(const yfont *font, const char *text, int *width, int *line_height)
{
    if (!toolkit_gui_active()) {
        if (!measure_sketch_words(font, text, width, line_height))
            gui_services_headless().measure_sketch_text(font, text, width, line_height);
        return;
    }
    yfont f = font ? *font : yfont{};
    // a view without a font of its own is drawn in the panel's sketch font
    if (f.size <= 0) f.size = 12;
    f.face[font_face_bytes - 1] = 0;
    if (!f.face[0]) strcpy(f.face, "Pelgor Sans");
    wxString t = FromEngineText(text ? text : "");
    int w = 0, h = 0;
    int done = wxGetApp().RunOnMainThread([&]() {
        wxBitmap bitmap(1, 1);
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(yfont_to_wxFont(f)));
        dc.GetTextExtent(t, &w, nullptr);
        h = dc.GetCharHeight();
        return 1;
    });
    if (!done) {
        gui_services_headless().measure_sketch_text(font, text, width, line_height);
        return;
    }
    if (width) *width = w;
    if (line_height) *line_height = h;
}

// The engine's file-name prompt, owned by the main window.
char *file_prompt(const char *title, const char *default_name, int mode, int mask_low, int mask_high, int select_low,
                  int select_high, int flags, const char *default_extension)
{
    char *chosen = nullptr;
    wxGetApp().RunOnMainThread([&]() {
        chosen = run_engine_file_prompt(wxGetApp().GetMainTopWindow(false), title, default_name, mode, mask_low,
                                        mask_high, select_low, select_high, prompt_flags_filter(flags),
                                        default_extension);
        return 1;
    });
    return chosen;
}

// The toolkit program has no classic simulation modes to leave: the caller may go on, and
// nothing is saved behind the user's back.
int may_go_on(int) { return 1; }
// Recovery copies of changed models are the main window's own (autosave, before a run).
void no_classic_recovery_copies() {}

// The main window records the engine's change as an undo point; a worker waits for it.
void record_undo_point()
{
    wxGetApp().RunOnMainThread([]() {
        if (wxPelgorTopWindow *w = wxGetApp().GetMainTopWindow(false)) w->RecordEngineUndoPoint();
        return 1;
    });
}

// Progress texts of engine work: stored for the showing work-in-progress window, which
// takes them at idle; a busy store drops the text rather than keep the worker waiting.
void progress_to_store(int code, const char *text)
{
    if (!wxTheApp) return;
    if (wxGetApp().GetProgressTexts().record(code, text, progress_clock_ms())) wxWakeUpIdle();
}

void end_wip_windows(int code)
{
    if (wxTheApp) wxGetApp().PostEndWipWindows(code);
}

// The engine's text does not outlive the call: the record posted holds a copy.
void floating_point_notice(int64_t variable, const char *text, double time)
{
    if (!wxTheApp) return;
    PELGOR_FLOATING_POINT_STRUCT record{variable, text ? text : "", time};
    wxGetApp().CallAfter([record]() { wxGetApp().FloatingPointError(record); });
}

void post_sim_control_after()
{
    if (!wxTheApp) return;
    wxGetApp().CallAfter([]() {
        if (wxPelgorTopWindow *w = wxGetApp().GetMainTopWindow(false)) w->SimControlAfter();
    });
}

// The model's sketch defaults when its settings record is first set up: automatic (-1)
// background and fill, the preferences' outline, arrow and marked-arrow colours, the
// preferences' sketch font, automatic slider colours and a slider font that follows the
// sketch font. The word shapes follow the preferences each time the settings are read; a
// shapes line in the file overrides them afterwards. The toolkit sketch has no classic
// look, so the classic-sketch flag stays off.
void sketch_defaults(tag_model_settings *settings)
{
    if (!settings) return;
    const tag_engine_preferences &p = session_preferences();
    tag_settings_lines *lines = settings_lines(settings);
    for (int i = 0; i < 5; i++) lines->appearance[i] = static_cast<uint8_t>(p.variable_shapes[i]);
    if (lines->appearance_set) return;
    lines->appearance_set = 1;
    lines->byte_102 = 0;
    lines->byte_108 = p.NewGui2[1] ? 1 : 0;
    const int32_t colours[5] = {-1, p.view_outline_colour, p.view_arrow_colour, -1, p.view_second_arrow_colour};
    std::copy(std::begin(colours), std::end(colours), lines->colours);
    std::fill(std::begin(lines->more_colours), std::end(lines->more_colours), -1);
    lines->sketch_font = p.default_fonts[sketch_preference_font];
    lines->second_font = lines->sketch_font;
    lines->second_font.face[0] = 0;
    lines->second_font.size = 10;
}

}  // namespace

int newgui_choose_from_list(const char *title, const char *const *items, int count, int selected)
{
    if (!items) count = 0;
    // 0 from the hand-over means the program is shutting down: cancelled
    int chosen = wxGetApp().RunOnMainThread([&]() {
        wxWindow *parent = wxGetApp().GetTopWindow();
        wxPelgorGetOneFromListDialog dialog(title, items, count, selected, parent);
        if (parent) dialog.CentreOnParent(wxBOTH);
        return dialog.ShowModal() + 1;
    });
    return chosen - 1;
}

// The layout of an interactive sheet import, shown on the main thread while the worker
// waits; 0 (no import) when the program is shutting down.
int newgui_import_layout(void *grid)
{
    int accepted = wxGetApp().RunOnMainThread([&]() {
        wxPelgorTopWindow *top = wxGetApp().GetMainTopWindow(false);
        wxString folder = top ? top->GetModelDirectory() : wxString();
        return ShowDataImportDialog(top, folder, static_cast<tag_import_grid *>(grid)) + 1;
    });
    return accepted > 1 ? 1 : 0;
}

// The engine's own layout dialog, which the caller asked for, over the main window.
static int engine_layout_dialog(void *grid)
{
    int accepted = wxGetApp().RunOnMainThread([&]() {
        if (register_window_classes() != 1) return 1;
        return classic_import_layout(grid) + 1;
    });
    return accepted > 1 ? 1 : 0;
}

// Opening a model file may run on a worker: the question is asked on the main thread.
static char *password_question(const char *question)
{
    char *answer = nullptr;
    wxGetApp().RunOnMainThread([&]() {
        answer = AskModelPassword(wxGetApp().GetTopWindow(), question);
        return 1;
    });
    return answer;
}

int newgui_message_box(const char *text, const char *caption, int style)
{
    PELGOR_MSGBOX_CLASS record;
    record.text = text;
    record.caption = caption;
    record.style = style;
    run_request(record, &PelgorApp::MessageBoxFromEngine);
    return record.result;
}

void newgui_wip_window(const char *first, const char *second)
{
    if (wxTheApp) wxGetApp().SetWipWindowTexts(first, second);
}

// A model check sends its messages to the syntax-error pane's list.
constexpr int message_target_error_list = 3;

// The equation a reported message is about goes under it in the message window, and only
// under a message that went there: the engine asks for it also after messages its filters
// dropped (quiet levels, limits), and a check's messages go to the syntax-error pane, which
// marks the equation in its own way. A message bound for the window notes the engine's
// report serial of its own thread; a listing line while no other message came follows it.
// (The message counts would not do: a check or a run clears them, and a total that climbs
// back to a message shown before would let a held-back check's equation through.)
static thread_local uint64_t window_message_serial = 0;  // 0: none

// Standard error keeps a copy of every message the message window shows, each line marked
// as the program's so that it stands apart from the toolkit's own complaints; the messages
// of a model check stay in the syntax-error pane that lists them (the check after every
// edit of a model being typed names each variable not yet written). The message window
// counts the errors of the messages that reach it (the engine's message-list road).
static void echo_message(int kind, const char *prefix, const char *text)
{
    const bool to_error_list = session_message_target() == message_target_error_list;
    std::string all = std::string(prefix ? prefix : "") + (text ? text : "");
    for (size_t from = 0; !to_error_list;) {
        size_t to = all.find('\n', from);
        fprintf(stderr, "pelgor: %s\n", all.substr(from, to == std::string::npos ? std::string::npos : to - from).c_str());
        if (to == std::string::npos) break;
        from = to + 1;
    }
    bool to_window = !to_error_list && !equation_editor_window();
    bool to_message_list = to_window && session_report_batch() == 0 && session_message_target() != 1 && session_message_target() != 2;
    if (to_message_list) message_report_note_kind(kind);
    window_message_serial = to_window ? report_serial() : 0;
}

static void *message_list_token() { return message_report_window_token(); }

// The messages of a report batch (a run): those of a model check go to the error list of
// the syntax-error pane, all others to the message window.
static void report_message(int subkind, int kind, const char *prefix, const char *text)
{
    if (session_message_target() == message_target_error_list) {
        error_list_report_writer(subkind, kind, prefix, text);
        return;
    }
    if (message_report_is_command_echo(prefix)) return;
    message_report_add(kind, prefix, text, subkind == subkind_result);
}

static void listing_line(void *model, void *node, int32_t)
{
    if (!node || !window_message_serial || window_message_serial != report_serial()) return;
    std::string text =
        expression_listing_text(static_cast<model_hnd>(model), static_cast<const tag_expr_node *>(node));
    if (!text.empty()) message_report_add_line(message_report_window_token(), text.c_str());
}

static void wake_idle()
{
    wxWakeUpIdle();
}

// The main window's sensitivity-to-all lists for the engine's run, from its worker: the
// lists take their own lock. 0 when there is no main window.
template <void (sens_to_all_lists::*take)(std::vector<std::string> *) const>
int take_sens_to_all_list(std::vector<std::string> *lines)
{
    lines->clear();
    wxPelgorTopWindow *main = wxTheApp ? wxGetApp().GetMainTopWindow(true) : nullptr;
    if (!main) return 0;
    (main->GetSensToAllLists().*take)(lines);
    return 1;
}

// The tools' default fonts are the preference's graph title and label fonts, as they stand
// when a tool is made. Document and table windows of the classic windows take the output text
// font of the options dialog; the toolkit's windows keep the title font.
static const yfont *preference_default_font(int which)
{
    switch (which) {
    case 0: return &session_preferences().graph_fonts[1];
    case 1: return &session_preferences().graph_fonts[2];
    case 2: return session_preferences().toolkit_gui ? &session_preferences().graph_fonts[1] : &session_preferences().default_fonts2[0];
    default: return nullptr;
    }
}

// The engine's lookup dialog: the lookup editor over the main window, on the main thread
// while a worker that asked waits; cancelled when the program is shutting down.
static int lookup_dialog_request()
{
    if (!wxTheApp) return 0;
    const int shown = wxGetApp().RunOnMainThread([] {
        wxPelgorTopWindow *main = wxGetApp().GetMainTopWindow(false);
        return RunLookupEditorForEngine(main, main) + 1;
    });
    return shown > 1 ? 1 : 0;
}

// The main thread waits for a worker: what the workers wait for meanwhile, their winemu
// requests and their synchronisation-slot calls, runs now rather than from the event loop.
static void serve_waiting_workers()
{
    winemu::PelgorServeRequestSlots();
    if (wxTheApp)
        if (sync_slot *slot = wxGetApp().GetSyncSlot()) slot->serve_waiting();
}

void install_gui_services()
{
    tag_gui_services gui{};
    gui.create_engine_main_window = create_main_window;
    gui.message_box = newgui_message_box;
    gui.message_echo = echo_message;
    gui.message_list_window = message_list_token;
    set_message_report_wake(wake_idle);
    gui.report_writer = report_message;
    gui.output_listing_line = listing_line;
    set_error_list_wake(wake_idle);
    install_text_window_services(gui);
    gui.has_model_windows = has_windows;
    gui.find_model_window = find_window;
    gui.create_sketch_window = create_window;
    gui.open_startup_model = open_startup;
    gui.serve_waiting_workers = serve_waiting_workers;
    gui.post_main_frame_message = post_to_main_frame;
    gui.post_main_frame_work = main_frame_work;
    gui.reset_main_menus = reset_menus;
    gui.update_main_window_title = update_title;
    gui.invalidate_sketch_window = invalidate_window;
    gui.measure_sketch_text = measure_text;
    gui.text_prompt = classic_text_prompt;
    gui.line_prompt = classic_line_prompt;
    gui.password_prompt = password_question;
    gui.newgui_record_undo_point = record_undo_point;
    gui.prompt_file_name = file_prompt;
    gui.spell_checker = ProgramSpellChecker;
    gui.choose_from_list = newgui_choose_from_list;
    gui.list_dialog = newgui_choose_from_list;
    gui.newgui_import_layout = newgui_import_layout;
    gui.engine_import_layout = engine_layout_dialog;
    gui.recent_models = recent_models_service;
    gui.progress_write = progress_to_store;
    gui.newgui_end_wip_windows = end_wip_windows;
    gui.newgui_post_sim_control_after = post_sim_control_after;
    gui.newgui_report_floating_point_error = floating_point_notice;
    gui.newgui_set_command_script_flag = script_flag_request;
    gui.newgui_set_workbench_variable = workbench_variable_request;
    gui.rich_text_to_plain = rich_text_plain;
    gui.newgui_open_model = open_model_request;
    gui.newgui_check_model_open = check_model_open_request;
    gui.newgui_reopen_model_file = reopen_model_request;
    gui.newgui_get_run_mode = run_mode_request;
    gui.newgui_update_run_name = run_name_request;
    gui.newgui_post_app_close = post_app_close;
    gui.newgui_command_script_progress = script_progress_request;
    gui.newgui_refresh_sketch = refresh_main_sketch;
    gui.edit_variable_equation = edit_equation_request;
    gui.lookup_dialog = lookup_dialog_request;
    gui.newgui_get_working_directory = working_directory;
    gui.newgui_is_dark_appearance = dark_appearance;
    gui.newgui_display_colour = display_colour;
    gui.engine_default_font = preference_default_font;
    gui.query_save_changes = may_go_on;
    gui.init_sketch_defaults = sketch_defaults;
    gui.save_all_changed_models = no_classic_recovery_copies;
    gui.newgui_take_save_list = take_sens_to_all_list<&sens_to_all_lists::GetSensToAllSaveList>;
    gui.newgui_take_sensitivity_list = take_sens_to_all_list<&sens_to_all_lists::GetSensToAllControlLines>;
    gui.newgui_take_payoff_list = take_sens_to_all_list<&sens_to_all_lists::GetSensToAllPayoffLines>;
    install_tool_graph_bridge(gui);
    install_tool_table_bridge(gui);
    install_live_bridge(gui);
    services_install(gui);
}
