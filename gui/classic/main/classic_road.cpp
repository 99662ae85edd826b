// The classic road's service entries, the classic start and the classic end.
#include "gui/classic/main/classic_road.h"
#include "engine/runtime/link_opener.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "gui/classic/outputs/zoomed_output.h"

#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "gui/classic/dialogs/about_dialog.h"
#include "gui/classic/shared/classic_choices.h"
#include "gui/classic/shared/classic_file_prompt.h"
#include "gui/classic/main/classic_live_link.h"
#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/classic_prompts.h"
#include "gui/classic/main/classic_window_menu.h"
#include "gui/classic/dialogs/control_panel.h"
#include "gui/classic/outputs/custom_graph_dialogs.h"
#include "gui/classic/dialogs/custom_graph_page.h"
#include "gui/classic/dialogs/datasets_page.h"
#include "gui/classic/equations/equation_editor_dialog.h"
#include "gui/classic/equations/equation_messages.h"
#include "gui/classic/outputs/graph_drawing.h"
#include "gui/classic/equations/lookup_dialog.h"
#include "gui/classic/shared/long_list.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/winemu/files.h"
#include "gui/classic/dialogs/model_settings_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/dialogs/options_dialog.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/dialogs/import_format_dialog.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/dialogs/plausor_dialog.h"
#include "engine/session/main_commands.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/winemu/files.h"
#include "gui/classic/equations/reference_mode_tool.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/dialogs/spell_check_dialog.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/outputs/strip_graph_window.h"
#include "gui/classic/main/toolbar_commands.h"
#include "gui/classic/main/struxel_library.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/equations/variable_chooser.h"
#include "gui/classic/dialogs/text_format_dialog.h"
#include "gui/classic/dialogs/time_axis_page.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/classic/main/wip_window.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/main/window_placements.h"
#include "gui/classic/outputs/workbench_text_window.h"
#include "engine/session/preference_table.h"
#include "engine/files/import/import_driver.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/scratch.h"
#include "engine/sketch/sketch_command.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/test_inputs.h"
#include "engine/analysis/tool_sets.h"
#include "engine/runtime/session_record.h"
#include "gui/winemu/files.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr uint32_t request_classic_work = 61600;  // a kind of ours, naming the work
constexpr uint32_t request_open_help_page = 61665;  // a kind of ours, naming the work

// The program's link opener (the desktop's, unless the environment names one) shows a help
// page; an opener that cannot start, or ends with a failure (no browser), is told of.
class help_page_opening : public wxProcess {
public:
    explicit help_page_opening(std::string page) : m_page(std::move(page)) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0) report(0, msg_box_error, GetResourceString(msg_help_not_opened), m_page.c_str());
        delete this;
    }

private:
    std::string m_page;
};

void open_help_page(const std::string &page)
{
    const char *named = named_link_opener();
    const char *argv[] = {named ? named : "xdg-open", page.c_str(), nullptr};
    auto *opening = new help_page_opening(page);
    if (wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE, opening) <= 0) {
        // no process: nobody calls OnTerminate
        delete opening;
        report(0, msg_box_error, GetResourceString(msg_help_not_opened), page.c_str());
    }
}
constexpr uint32_t wm_close = 16;
constexpr int recent_places = 10;
constexpr uint32_t first_recent_command = 568;
constexpr int progress_open_splash = 10, progress_process_pending = -100;

tag_classic_road_hooks hooks{};
void (*program_recent_models)(const char *path, int mode) = nullptr;
int recent_items_shown = 0;  // File-menu items 568 on that show the list

// The File menu shows the program's recent models below a separator, newest first; any
// thread (the menu calls are carried out on the main thread).
void show_recent_models()
{
    PelgorHandle file = classic_file_menu();
    if (!file || !hooks.recent_model) return;
    char path[1025];
    for (int place = 0; place < recent_places; place++) {
        if (!hooks.recent_model(place, path, sizeof path)) break;
        uint32_t command = first_recent_command + static_cast<uint32_t>(place);
        if (place < recent_items_shown) {
            PelgorSafeModifyMenu(file, command, 0, command, path);
            continue;
        }
        if (recent_items_shown == 0) PelgorSafeAppendMenu(file, menu_separator, 0, nullptr);
        PelgorSafeAppendMenu(file, 0, command, path);
        recent_items_shown = place + 1;
    }
}

void recent_models_service(const char *path, int mode)
{
    if (program_recent_models) program_recent_models(path, mode);
    if (mode >= 1 || mode == 2) show_recent_models();
}

char *recent_model_path(int index)
{
    char path[1025];
    if (!hooks.recent_model || !hooks.recent_model(index, path, sizeof path)) return nullptr;
    return scratch_strdup(path);
}

int quit_on_main_thread()
{
    if (!confirm_close_all(-1)) return 0;
    int go_on = write_preferences(0) != 0 && close_all_model_windows() && save_changed_tool_sets(1);
    if (!go_on) load_tool_set("", 0, session_preferences().toolkit_gui != 0);
    return go_on;
}

int quit_from_command() { return run_on_main_thread(request_classic_work, quit_on_main_thread); }
void spell_check_from_command()
{
    run_on_main_thread(request_classic_work, [] { return ShowSpellCheckDialog(session_model()); });
}

void show_maximised(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    auto *frame = w ? dynamic_cast<wxTopLevelWindow *>(w->toolkit_window) : nullptr;
    // a frame shows through its own toolkit class, which maps it on the desktop; it fills
    // the desktop's work area also where the window manager does not maximise it
    if (frame) {
        frame->SetSize(wxGetClientDisplayRect());
        frame->Show(true);
        // maximised once it is on the desktop: a request before that can leave it the size
        // of its menu bar
        wxWeakRef<wxTopLevelWindow> shown(frame);
        wxTheApp->CallAfter([shown]() {
            if (shown) shown->Maximize(true);
        });
    }
    PelgorShowWindow(window, 1);
}

int make_classic_windows()
{
    // windows made during the start show together when the start is done
    open_show_batch();
    int made = create_main_window();
    if (made != 1) return made;
    PelgorHandle main = classic_main_window();
    start_window_layers();
    load_main_menus(main);
    show_recent_models();
    show_maximised(main);
    // the control panel where it stood at the last exit
    read_window_placements();
    classic_progress_write(progress_open_splash, "");
    return 1;
}

// The rest of the start once the main window stands: the default tool sets, then the
// first model (a file on the command line or the last one, else an empty model, as "-N"
// asks for too, so that there is a model window to work in as on the toolkit road). The
// worker starts when the event loop runs: the program's start goes on reading its
// settings through the engine's line buffer after the engine has started, and would
// overwrite the model text the worker is reading there.
void open_classic_startup_model(const char *path, int)
{
    load_tool_set("", 0, session_preferences().toolkit_gui != 0);
    load_tool_set("", 1, session_preferences().toolkit_gui != 0);
    reset_main_menus(classic_main_window());
    const std::string start_path = path ? path : "";
    wxTheApp->CallAfter([start_path]() {
        open_model_in_worker(start_path.empty() ? 0 : 1, -1, start_path.c_str());
        // closes the splash and shows what the start batched
        classic_progress_write(progress_process_pending, "");
    });
}

void show_layer(int layer) { switch_window_layer(layer); }
void bring_active_forward()
{
    if (PelgorHandle active = classic_active_window()) bring_window_to_front(active, 0, 0);
}

void title_service(const char *run_name) { classic_main_window_title(run_name); }
void menus_service() { reset_main_menus(classic_main_window()); }
int no_toolkit_model(const char *) { return 0; }
int current_model_settings() { return model_settings_dialog(session_model()); }
int current_model_text_format() { return text_format_dialog(session_model()); }
// Posted as the engine's own command: the main command that posts it may still be running
// when the window receives it.
void post_to_main_window(int command)
{
    if (PelgorHandle main = classic_main_window())
        PostMessageEmulation(main, wm_command, static_cast<uint64_t>(command), sketch_command_from_engine);
}

// The Model menu's import: the file's extension chooses the reader, and a sheet's layout
// shows in the engine's dialog.
void import_data()
{
    start_import_data_command(session_model(), import_kind_by_extension,
                              session_asks_before_replacing_run());
}
// The model tests as the toolbar runs them, on this worker.
// Classic text windows for the engine's text output; the log view's close keeps its place.
void *text_window_service(const char *title, int x, int y, int width, int height, int flags, const char *window_title)
{
    const char *name = window_title && *window_title ? window_title : title;
    return open_classic_text_window(name, x, y, width, height, flags > 0, nullptr);
}
int (*program_close_by_kind)(int kind, void *window) = nullptr;
int close_by_kind_service(int kind, void *window)
{
    if (kind == 1 && window) return remember_text_window_rect(static_cast<classic_window_rec *>(window));
    // a strip-graph page hands its strip height to the page that replaces it on a re-run
    if (kind == 4 && window) return keep_strip_graph_scale(static_cast<classic_window_rec *>(window));
    if (kind == workbench_text_close_kind && window) return close_workbench_text_window(window);
    return program_close_by_kind ? program_close_by_kind(kind, window) : 1;
}

void model_tests()
{
    tag_main_command record{toolbar_model_tests, 0, 0, current_toolbar()};
    execute_main_command(&record);
}

// The Simulate menu's commands are the toolbar's, carried out on the menu command's worker
// (a queued one would be dropped while that worker runs).
void toolbar_command(int command)
{
    tag_main_command record{static_cast<uint32_t>(command), 0, 0, current_toolbar()};
    if (record.toolbar) execute_main_command(&record);
}

uint32_t window_conditions()
{
    return static_cast<uint32_t>(run_on_main_thread(request_classic_work, []() -> int {
        uint32_t holding = 0;
        if (current_toolbar() && active_model_window()) holding |= main_cond_model_window;
        int state = classic_simulation_state();
        if (state == classic_idle || state == classic_setup) holding |= main_cond_runs_possible;
        if (state == classic_setup || state == classic_live) holding |= main_cond_mode_on;
        if (!wrapped_output_records().empty()) holding |= main_cond_outputs_open;
        return static_cast<int>(holding);
    }));
}

// The model window's own Save As, which asks for the name and saves.
void save_active_model_as()
{
    run_on_main_thread(request_classic_work, [] {
        if (classic_window_rec *record = active_model_window())
            SendMessageEmulation(model_frame(record), wm_command, model_window_save_as_command, 0);
    });
}

void close_outputs() { run_on_main_thread(request_classic_work, [] { close_text_windows(0); }); }
void toggle_text_window() { run_on_main_thread(request_classic_work, toggle_listing_window); }


}  // namespace

int confirm_close_all(int) { return 1; }

int quit_program(PelgorHandle window, int)
{
    // the output of the zoomed-output dialog ends that dialog, not the program
    if (end_zoomed_output(window)) return 1;
    return quit_from_command();
}

int install_classic_road(const tag_classic_road_hooks &given)
{
    if (session_preferences().toolkit_gui) return 0;
    hooks = given;
    recent_items_shown = 0;
    tag_gui_services classic = gui_services;
    program_recent_models = gui_services.recent_models;
    classic.recent_models = recent_models_service;
    classic.create_engine_main_window = make_classic_windows;
    classic.open_startup_model = open_classic_startup_model;
    classic.reset_main_menus = menus_service;
    classic.update_main_window_title = title_service;
    // a model shows in a classic model window inside the main window's container
    classic.has_model_windows = [] { return 1; };
    classic.find_model_window = find_classic_model_window;
    classic.create_sketch_window = create_classic_sketch_window;
    classic.invalidate_sketch_window = invalidate_classic_sketch_window;
    classic.query_save_changes = classic_command_may_go_on;
    classic.save_all_changed_models = autosave_model_windows;
    classic.choose_from_list = classic_list_dialog;
    classic.list_dialog = classic_list_dialog;
    classic.text_prompt = classic_text_prompt;
    classic.line_prompt = classic_line_prompt;
    classic.variable_chooser = classic_variable_chooser;  // the toolkit keeps its own pickers
    classic.prompt_file_name = classic_prompt_file_name_entry;
    classic.lookup_dialog = run_lookup_dialog;
    classic.set_window_status_text = classic_status_text_entry;
    classic.progress_write = classic_progress_write;
    classic.newgui_open_model = no_toolkit_model;
    classic.newgui_check_model_open = nullptr;
    classic.newgui_reopen_model_file = nullptr;
    classic.newgui_refresh_sketch = nullptr;
    classic.newgui_update_run_name = nullptr;
    classic.newgui_get_run_mode = nullptr;
    classic.edit_variable_equation = classic_edit_variable_equation;
    // while the classic equation editor is up, messages go to its list
    classic.equation_editor_window = classic_equation_editor_window;
    classic.add_equation_message = classic_add_equation_message;
    classic.reform_clean_options_dialog = classic_reform_clean_options_dialog;
    classic.order_names_dialog = classic_order_names_dialog;
    classic.newgui_import_layout = classic_import_layout;
    classic.engine_import_layout = classic_import_layout;
    // the control panel and its time axis (the toolkit keeps its own panel)
    classic.reset_control_window = classic_reset_control_window;
    classic.set_control_time_axis = classic_set_control_time_axis;
    classic.refresh_control_panel = classic_refresh_control_panel;
    classic.update_variable_list = classic_update_variable_list;
    classic.write_window_placements = write_window_placements;
    // graphs show in classic graphics windows, not in the toolkit's graph window
    classic.newgui_show_tool_graph = nullptr;
    classic.show_graph_output = show_graph_in_classic_window;
    // the live mode: requests to the worker, its results at idle, the sketch's sliders
    classic.request_simulation = classic_request_simulation;
    classic.post_main_frame_message = classic_post_frame_message;
    classic.apply_slider_inputs = apply_test_inputs;
    classic.refresh_sketch_sliders = refresh_classic_sketch_sliders;
    // the control panel's datasets and custom-graphs pages, and the definition editors
    classic.custom_graph_dialog = classic_custom_graph_dialog;
    classic.custom_table_dialog = classic_custom_table_dialog;
    classic.custom_graph_list_fill = fill_custom_graph_list;
    classic.fill_datasets_page = show_display_runs;
    classic.refresh_datasets_list = [] { refresh_datasets_page(); };
    // the engine's messages go to the classic message window
    classic.report_writer = [](int subkind, int kind, const char *prefix, const char *text) {
        write_message_to_text_window(subkind, kind, prefix, text);
    };
    classic.message_list_window = []() -> void * { return classic_message_window(); };
    classic.output_listing_line = write_listing_to_message_window;
    set_previous_textwin_write(gui_services.textwin_write, gui_services.text_window_add_line);
    classic.textwin_write = classic_textwin_write;
    classic.text_window_add_line = classic_text_window_add_line;  // a report's lines
    classic.open_text_window = text_window_service;
    install_workbench_text_window(classic);
    program_close_by_kind = gui_services.close_window_by_kind;
    classic.close_window_by_kind = close_by_kind_service;
    classic.show_tool_table = show_tool_table_window;  // the Table tool's rows in a table window
    classic.newgui_create_tool_table = nullptr;         // so, not in the toolkit's
    // the Strip Graph tool's pages open in classic graphics windows
    classic.newgui_create_tool_graphs = classic_create_strip_graphs;
    services_install(classic);
    install_classic_live_display();
    install_refmode_dialog_hooks();
    tag_tools_services tools = tools_services;
    tools.open_plausor_dialog = open_classic_plausor_dialog;
    tools.open_custom_table_window = show_custom_table_window;  // custom tables in table windows
    tools.close_plausor_dialog = close_classic_plausor_dialog;
    services_install(tools);

    tag_main_command_windows windows{};
    windows.show_window_layer = show_layer;
    windows.toggle_models_behind = toggle_models_behind;
    windows.bring_active_to_front = bring_active_forward;
    windows.quit_program = quit_from_command;
    windows.recent_model_path = recent_model_path;
    windows.choose_window = choose_window_from_menu;
    windows.open_struxel_library = open_struxel_library;
    windows.spell_check = spell_check_from_command;
    windows.text_format_dialog = current_model_text_format;
    windows.post_main_window_command = post_to_main_window;
    windows.model_settings_dialog = current_model_settings;
    windows.options_dialog = [] { options_dialog(); };
    windows.about_dialog = [] { show_about_dialog(about_dialog_template); };
    windows.import_data = import_data;
    windows.model_tests = model_tests;
    windows.control_panel = open_control_panel;
    windows.show_log_view = [] { show_file_in_text_window(0, -1, -1, -1, -1); };
    windows.conditions = window_conditions;
    windows.toolbar_command = toolbar_command;
    windows.save_model_as = save_active_model_as;
    windows.close_output_windows = close_outputs;
    windows.toggle_text_window = toggle_text_window;
    windows.open_help_page = [](const char *page) {
        // the opener is started from the main thread, as every toolkit call is
        std::string kept = page ? page : "";
        run_on_main_thread(request_open_help_page, [kept] { open_help_page(kept); });
    };
    install_main_command_windows(windows);
    return 1;
}
