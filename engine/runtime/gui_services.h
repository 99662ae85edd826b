// The GUI and bridge's services to the engine: message boxes, prompts, model windows,
// panels and refreshes. The program with windows installs its table at start; without it
// the headless entries (service_tables.cpp) stand: nothing is shown, what a window would
// show goes to standard error, questions get the answer quiet mode gives, dialogs cancel.
// Engine code calls the wrappers at the end of this file, never the table directly.
#pragma once

#include "engine/runtime/services.h"

#include <cstdint>
#include <string>
#include <vector>

struct tag_hblk_head;
typedef tag_hblk_head **model_hnd;
struct tag_model_settings;
struct yfont;
struct tag_tool_graph_request;
struct tag_strip_graph_request;
struct tag_bar_graph_request;
struct tag_graph_record;
struct tag_spell_checker;

// Each entry's comment says what the headless entry does.
struct tag_gui_services {
    // --- start-up
    // Registers the window classes and makes the classic main frame; a negative result
    // fails the start. Headless: 0.
    int (*create_engine_main_window)();
    // Opens the first model once start-up is done: path (may be empty) and the start-up
    // state (1 normal, 2 "-N"). Headless: nothing; the program opens what it needs.
    void (*open_startup_model)(const char *path, int startup_state);

    // --- messages and text output
    // Message box owned by the main window, any thread; the button (1 OK, 2 Cancel, 6 Yes,
    // 7 No). Headless: caption and text on standard error; a question (styles 35, 36) is
    // answered Yes (6) and logged, anything else OK (1).
    int (*message_box)(const char *text, const char *caption, int style);
    // Native alert with an OK button. Headless: standard error, 1.
    int (*native_alert)(const char *title, const char *text, int buttons);
    // Appends text line by line to a classic text window. Headless: standard error.
    int (*textwin_write)(int length, void *window, int flag, int raw, const char *text);
    // Appends one line to a toolkit text output window. Headless: standard error.
    void (*text_window_add_line)(void *window, const char *text);
    // The message list window and the equation editor; null while closed (headless always).
    void *(*message_list_window)();
    void *(*equation_editor_window)();
    // Adds a line to the equation editor's message list. Headless: nothing.
    void (*add_equation_message)(int kind, const char *prefix, const char *text);
    // Writes a message to the batch report window or the check panel. Headless: nothing.
    void (*report_writer)(int subkind, int kind, const char *prefix, const char *text);
    // Every reported message that is not a box nor a command's echo, as it is delivered,
    // any thread: where a reader sees it when no window lists it. Headless: standard error.
    void (*message_echo)(int kind, const char *prefix, const char *text);
    // Shows, under the message just reported, the equation it is about: node is the
    // equation's expression nodes (null: only the input line, which no window uses).
    // Headless: nothing.
    void (*output_listing_line)(void *model, void *node, int32_t line);
    // The toolkit GUI's pick-one list; the chosen index, -1 when cancelled. Headless: -1.
    int (*choose_from_list)(const char *title, const char *const *items, int count, int selected);
    // The classic dialogs: the one- or two-field text prompt (second non-null: two fields;
    // the result holds the first text, a NUL and the second), the one-line prompt, the
    // pick-one list and the variable chooser. Texts in scratch memory. Headless: cancelled
    // (null, -1).
    char *(*text_prompt)(void *parent, const char *title, const char *default_text, const char *second);
    char *(*line_prompt)(const char *title, const char *default_text);
    // Asks for a password, showing what is typed masked; the text in scratch memory, which
    // the caller wipes once it has used it, never logged. Headless: cancelled (null).
    char *(*password_prompt)(const char *title);
    int (*list_dialog)(const char *title, const char *const *items, int count, int selected);
    char *(*variable_chooser)(int reserved, const char *title, const char *filter, int type, int keep_mode,
                              int options, const char *initial);
    // Clears the status line once a worker job has finished. Headless: nothing.
    void (*clear_status_line)();
    // The command-script mode changed. Headless: nothing.
    void (*newgui_set_command_script_flag)(int32_t mode, int32_t argument);
    // Text for the progress line, with its code. Headless: nothing.
    void (*progress_write)(int code, const char *text);
    // A classic text output window; null when none can be made. Headless: null.
    void *(*open_text_window)(const char *title, int x, int y, int width, int height, int flags,
                              const char *window_title);
    // Forgets and frees the classic singleton window of kind (1 log, 2 units listing,
    // 3 listing, 4 strip graph page); its handler's result. Headless: none is open, 1.
    int (*close_window_by_kind)(int kind, void *window);
    // A file name chosen by the user (the engine frees nothing: the text lives until the
    // next prompt); null when cancelled. flags: prompt_flag_model_files (prompt_names.h)
    // or 0. Headless: null.
    char *(*prompt_file_name)(const char *title, const char *default_name, int mode, int filters,
                              int second_filters, int selected, int selected_second, int flags,
                              const char *default_extension);
    // The program's spelling checker for the classic spell-check dialogs
    // (spell_check_service.h); null where the program has none. Headless: null.
    const tag_spell_checker *(*spell_checker)();

    // --- model windows
    // 1 when this program shows models in windows (then create_sketch_window makes a
    // model current); headless 0, and the engine makes an opened model current itself.
    int (*has_model_windows)();
    // The window showing the model file at path, or null. Headless: null.
    void *(*find_model_window)(const char *path, int flags, int more);
    // Makes the model window of model, any thread. Headless: nothing.
    void (*create_sketch_window)(model_hnd model, const char *path, const char *title, int x, int y, int width,
                                 int height, int library, int reserved);
    // Remembers path in the recent-model list. Headless: nothing.
    void (*recent_models)(const char *path, int mode);
    // Writes the automatic backup copies of changed models. Headless: nothing.
    void (*save_all_changed_models)();
    // Asks whether to save changed models; 1 when the caller may go on. Headless: 1.
    int (*query_save_changes)(int mode);
    // 1 while a model window can show a model's errors. Headless: 0.
    int (*view_change_check_installed)();
    // The check a view change must pass before a command (0 refuses). Headless: 1.
    int (*sketch_commit_check)();
    // Fills the sketch part of new model settings. Headless: nothing (zeroed defaults).
    void (*init_sketch_defaults)(tag_model_settings *settings);
    // The program's first (0) and second (1) default fonts, and (2) the font of text output
    // (document and table windows). Headless: null.
    const yfont *(*engine_default_font)(int which);
    // Redraws the sketch window, any thread. Headless: nothing.
    void (*invalidate_sketch_window)(void *window);
    // Measures one line of text in a sketch font (null: the view's default): its width and
    // the line height, in sketch units. Headless: a fixed-pitch estimate, 0.6 x the size
    // per character and 1.2 x the size per line (size 10 when the font gives none).
    void (*measure_sketch_text)(const yfont *font, const char *text, int *width, int *line_height);
    // 1 when the sketch window shows values on its variables. Headless: 0.
    int (*sketch_window_shows_values)(void *window);
    // Applies the sketch's slider inputs to a run. Headless: nothing.
    void (*apply_slider_inputs)(int mode);
    // Headless: nothing.
    void (*refresh_sketch_sliders)();
    // Asks the live mode to re-simulate (mode 1); while a live simulation is under way it
    // notes that another one is needed. Headless: nothing (there is no live mode).
    void (*request_simulation)(int mode);
    // Every saved step of a live run, on the run's worker thread, after the save: values is
    // the run's value vector (valid only during the call), time is TIME, half_step half the
    // TIME STEP. Must not wait for the main thread. Headless: nothing.
    void (*newgui_live_run_step)(const double *values, int at_initial, int at_final, double time, double half_step);
    // 1 while the interface is restricted (published models). Headless: 0.
    int (*ui_restricted)();

    // --- main window, menus, panels (headless: nothing)
    void (*reset_main_menus)();
    void (*update_main_window_title)(const char *text);
    void (*set_window_status_text)(const char *text);
    void (*post_main_frame_message)(int message, intptr_t parameter);
    void (*post_main_frame_work)();
    void (*reset_control_window)(int mode);
    void (*set_control_time_axis)(int32_t a, int32_t b);
    void (*update_tool_windows)(int mode);
    void (*update_variable_list)(int a, int b, int c);
    // Writes where the remembered windows stand into the settings being written (the
    // preferences' writer calls it). Headless: nothing.
    void (*write_window_placements)();
    // A rich-text document as plain text in scratch memory; other texts unchanged.
    // Headless: every text is taken as plain.
    const char *(*rich_text_to_plain)(const char *text);

    // --- workbench variable and its log window (headless: nothing, unless said)
    void (*variable_list_show)(char **names, int count, int reset_scroll);
    // 0 when the sketch refuses to change views now. Headless: 1.
    int (*sketch_view_change_allowed)();
    void (*clear_view_selection_flags)();
    void (*mark_variables_on_views)(model_hnd model, uint16_t flag);
    void (*newgui_set_workbench_variable)(const char *name);
    // The workbench log window; null when none. Headless: null.
    void *(*workbench_log_create)(const char *title, int x, int y, int width, int height);
    void (*workbench_log_append)(void *window, const char *line);
    void (*workbench_log_refresh)(void *window);
    // Headless: leaves the four values as they are.
    void (*workbench_log_rectangle)(void *window, int *x, int *y, int *width, int *height);
    void (*workbench_log_free)(void *window);

    // --- custom graphs and tables (headless: nothing, unless said)
    // (Graph and table definitions are shown by the tools' open_custom_graph_window and
    // open_custom_table_window.)
    void (*set_window_id)(void *window, int id);
    // Edit dialogs; non-zero when accepted. Headless: 0 (cancelled).
    int (*custom_graph_dialog)(void *parent, void *record);
    int (*custom_table_dialog)(void *parent, void *record);
    // The lookup dialog on the lookup edit buffer (engine/model/lookup_edit.h), main thread:
    // 1 when accepted, the edited points then in the buffer. Headless: 0 (cancelled).
    int (*lookup_dialog)();
    void (*custom_graph_list_fill)(char **names, int count);
    // The user's order of names (malloc'ed, the caller frees); null when cancelled.
    // Headless: null.
    int *(*order_names_dialog)(const char *title, char **names, int count);
    // The reform and clean options of model asked of the user (sets reform_options and
    // stores them in the model's settings); 1 when accepted. Headless: 0 (cancelled).
    int (*reform_clean_options_dialog)(model_hnd model);
    void (*newgui_refresh_embedded_graphs)();
    void (*newgui_refresh_control_panel)();

    // --- runs and datasets (headless: nothing)
    void (*fill_datasets_page)(const char *const *names, int count, int selected);
    void (*refresh_control_panel)(int mode);
    void (*refresh_datasets_list)();
    void (*newgui_refresh_value_views)();

    // --- toolkit GUI notices (headless: nothing)
    void (*newgui_show_model_description)(model_hnd model, const char *text);
    void (*newgui_show_model_errors)();
    void (*newgui_end_wip_windows)(int mode);
    void (*newgui_post_sim_control_after)();
    // A run's floating-point error for the main window's notice, posted without waiting
    // (any thread; text is copied): variable the value slot being computed, -2 an error
    // while values were saved, -3 one in the integration with text naming the level that
    // ran away; -1 no error any more. time is TIME at the error. Headless: nothing.
    void (*newgui_report_floating_point_error)(int64_t variable, const char *text, double time);
    // The engine changed the model of the main window: an undo point is recorded (the
    // model counts as modified). Any thread; waits for the main thread.
    void (*newgui_record_undo_point)();

    // --- model windows of the toolkit GUI, asked for by the engine (any thread; the
    // worker waits for the main thread)
    // Opens the model file at path in a main window, or asks for a file when path is
    // empty; 1 when that model is open afterwards (opened now or already shown), else 0.
    // Headless: 0.
    int (*newgui_open_model)(const char *path);
    // 1 when a main window shows the file at path (letter case ignored); that window is
    // raised and the user told, unless close_if_open, which closes its model instead (then
    // 0). Headless: 0.
    int (*newgui_check_model_open)(const char *path, int close_if_open);
    // The engine read the file at path again: a main window showing it closes its model
    // (no question) and opens the file anew. The open's result, 0 when none showed it.
    // Headless: 0.
    int (*newgui_reopen_model_file)(const char *path);
    // The main window's run mode (0 idle, 1 live simulation, ...); 0 without a main window.
    // Headless: 0.
    int (*newgui_get_run_mode)();
    // The main window's run-name box takes the current model's run name. Headless: nothing.
    void (*newgui_update_run_name)();
    // Shuts the program down as Exit does, once the current command script has ended when
    // one runs. Headless: nothing.
    void (*newgui_post_app_close)();
    // A command script reached line of script (UTF-8). Headless: nothing.
    void (*newgui_command_script_progress)(const char *script, int line);
    // The main window's sketch redraws now; main thread only. Headless: nothing.
    void (*newgui_refresh_sketch)();
    // Opens symbol of model in the main window's equation editor (any thread; a worker
    // waits until it is shown). 0 once shown there; 16 when refused (a run holds the
    // model, no window shows it, no such variable). Opening changes nothing in the model.
    // Headless: 16.
    int (*edit_variable_equation)(model_hnd model, uint32_t symbol);
    // The Graph tool's graph window (any thread; the worker waits): 1 when the toolkit
    // GUI took the request, whether it showed a window or a question or notice ended it.
    // Headless: 0, the tool keeps its own graph record.
    int (*newgui_show_tool_graph)(const tag_tool_graph_request *request);
    // The Strip Graph tool's windows, as newgui_show_tool_graph. Headless: 0.
    int (*newgui_create_tool_graphs)(const tag_strip_graph_request *request);
    // A bar graph of the selected variables at one time, as newgui_show_tool_graph; no
    // engine routine asks for one yet. Headless: 0.
    int (*newgui_show_bar_graph_at_time)(const tag_bar_graph_request *request);
    // The Table tool's table window of model for the tool record (any thread; the worker
    // waits): 1 when the toolkit GUI took the request, whether it made or extended a window
    // or a notice ended it. Headless: 0, the tool writes its own table.
    int (*newgui_create_tool_table)(model_hnd model, void *tool);
    // An opened graph record (of the Graph tool or a custom graph) in a window of the
    // engine's own classic windows, any thread (a worker waits). show 1: shown, 1 when a
    // window took it (closing that window closes the graph with graph_close_output);
    // show 0: the graph is being closed, its window goes without touching it (1 when
    // there was one). Headless: 0, the record is only kept.
    int (*show_graph_output)(tag_graph_record *graph, int show);
    // The classic table window for the table the Table tool just filled (its output): 1
    // when a window shows it, and the tool then writes no text copy. Headless: 0.
    int (*show_tool_table)(void *tool);

    // --- the toolkit's view of the desktop
    // Copies the working directory (UTF-8) into buffer of size bytes; 1, or 0 with the
    // buffer unchanged when it is empty or does not fit. Headless: 0.
    int (*newgui_get_working_directory)(char *buffer, int size);
    // 1 when the desktop's appearance is dark. Headless: 0.
    int (*newgui_is_dark_appearance)();
    // The colour (red in bits 16 to 23) as the display draws it: lightness inverted while
    // the dark display setting is on. Headless: the colour unchanged.
    int32_t (*newgui_display_colour)(int32_t rgb);

    // --- data import
    // The layout of an interactive sheet import: the import grid (tag_import_grid, its
    // defaults set) is shown for editing on the main thread while the worker waits. 1 to
    // import with the layout as left, 0 to abandon the import. Headless: 1, the defaults.
    int (*newgui_import_layout)(void *grid);
    // The same in the engine's own layout dialog, asked for by the caller (any thread).
    // Headless: 1, the defaults.
    int (*engine_import_layout)(void *grid);

    // --- sensitivity to all
    // The lists the main window keeps for a sensitivity-to-all run, copied into lines (its
    // old content replaced), any thread: the save list (variable names), the control
    // lines ("400,A", then the names of the constants to vary, none for all) and the
    // payoff lines ("name/weight"). The engine reads them for the reserved list names.
    // 1 when copied; 0 where no main window keeps them. Headless: 0 (the names refused).
    int (*newgui_take_save_list)(std::vector<std::string> *lines);
    int (*newgui_take_sensitivity_list)(std::vector<std::string> *lines);
    int (*newgui_take_payoff_list)(std::vector<std::string> *lines);

    // --- threads
    // On the main thread: runs what workers wait for the main thread to do now (their
    // requests to the windows), for a main thread that itself waits for a worker
    // (lock_serving_workers). Headless: nothing, as no worker waits for windows.
    void (*serve_waiting_workers)();
};

// The active table, and the headless one.
extern tag_gui_services gui_services;
const tag_gui_services &gui_services_headless();
// Makes table the active one (null entries: headless). See services.h.
void services_install(const tag_gui_services &table);
template <> inline tag_gui_services &services_active<tag_gui_services>() { return gui_services; }

// --- the names engine code calls
inline int PelgorMessageBox(const char *text, const char *caption, int style)
{
    return gui_services.message_box(text, caption, style);
}
inline int MacMessageBox(const char *title, const char *text, int buttons)
{
    return gui_services.native_alert(title, text, buttons);
}
// Formats the text, then textwin_write; the number of bytes formatted.
int textwin_printf(int length, void *window, int flag, int raw, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// Formats, then progress_write.
void progress_printf(int code, const char *format, ...) __attribute__((format(printf, 2, 3)));
// progress_printf for the steps of a run: nothing while the running simulation is silent
// (run_ctx->silent_run).
void progress_step(int code, const char *format, ...) __attribute__((format(printf, 2, 3)));
inline void newgui_text_window_add_line(void *window, const char *text)
{
    gui_services.text_window_add_line(window, text);
}
inline void *message_list_window() { return gui_services.message_list_window(); }
inline void *equation_editor_window() { return gui_services.equation_editor_window(); }
inline void add_equation_message(int kind, const char *prefix, const char *text)
{
    gui_services.add_equation_message(kind, prefix, text);
}
inline void report_writer(int subkind, int kind, const char *prefix, const char *text)
{
    gui_services.report_writer(subkind, kind, prefix, text);
}
inline void output_listing_line(void *model, void *node, int32_t line)
{
    gui_services.output_listing_line(model, node, line);
}
inline int gui_choose_from_list(const char *title, const char *const *items, int count, int selected)
{
    return gui_services.choose_from_list(title, items, count, selected);
}
inline void clear_status_line() { gui_services.clear_status_line(); }
inline void newgui_set_command_script_flag(int32_t mode, int32_t argument)
{
    gui_services.newgui_set_command_script_flag(mode, argument);
}
inline void *open_text_window(const char *title, int x, int y, int width, int height, int flags,
                              const char *window_title)
{
    return gui_services.open_text_window(title, x, y, width, height, flags, window_title);
}
inline char *prompt_file_name(const char *title, const char *default_name, int mode, int filters, int second_filters,
                              int selected, int selected_second, int flags, const char *default_extension)
{
    return gui_services.prompt_file_name(title, default_name, mode, filters, second_filters, selected,
                                         selected_second, flags, default_extension);
}
inline const tag_spell_checker *spell_checker() { return gui_services.spell_checker(); }
inline int has_model_windows() { return gui_services.has_model_windows(); }
inline void *find_model_window(const char *path, int flags, int more)
{
    return gui_services.find_model_window(path, flags, more);
}
inline void create_sketch_window(model_hnd model, const char *path, const char *title, int x, int y, int width,
                                 int height, int library, int reserved)
{
    gui_services.create_sketch_window(model, path, title, x, y, width, height, library, reserved);
}
inline void recent_models(const char *path, int mode) { gui_services.recent_models(path, mode); }
inline void save_all_changed_models() { gui_services.save_all_changed_models(); }
inline int query_save_changes(int mode) { return gui_services.query_save_changes(mode); }
inline int view_change_check_installed() { return gui_services.view_change_check_installed(); }
inline int sketch_commit_check() { return gui_services.sketch_commit_check(); }
inline void init_sketch_defaults(tag_model_settings *settings) { gui_services.init_sketch_defaults(settings); }
inline const yfont *engine_default_font(int which) { return gui_services.engine_default_font(which); }
inline void invalidate_sketch_window(void *window) { gui_services.invalidate_sketch_window(window); }
inline void measure_sketch_text(const yfont *font, const char *text, int *width, int *line_height)
{
    gui_services.measure_sketch_text(font, text, width, line_height);
}
inline int sketch_window_shows_values(void *window) { return gui_services.sketch_window_shows_values(window); }
inline void apply_slider_inputs(int mode) { gui_services.apply_slider_inputs(mode); }
inline void refresh_sketch_sliders() { gui_services.refresh_sketch_sliders(); }
inline void request_simulation(int mode) { gui_services.request_simulation(mode); }
inline int ui_restricted() { return gui_services.ui_restricted(); }
inline void reset_main_menus() { gui_services.reset_main_menus(); }
inline void update_main_window_title(const char *text) { gui_services.update_main_window_title(text); }
inline void set_window_status_text(const char *text) { gui_services.set_window_status_text(text); }
inline void post_main_frame_message(int message, intptr_t parameter)
{
    gui_services.post_main_frame_message(message, parameter);
}
inline void post_main_frame_work() { gui_services.post_main_frame_work(); }
inline void reset_control_window(int mode) { gui_services.reset_control_window(mode); }
inline void set_control_time_axis(int32_t a, int32_t b) { gui_services.set_control_time_axis(a, b); }
inline void update_tool_windows(int mode) { gui_services.update_tool_windows(mode); }
inline void update_variable_list(int a, int b, int c) { gui_services.update_variable_list(a, b, c); }
inline void save_window_placements() { gui_services.write_window_placements(); }
inline const char *rich_text_to_plain(const char *text) { return gui_services.rich_text_to_plain(text); }
inline void variable_list_show(char **names, int count, int reset_scroll)
{
    gui_services.variable_list_show(names, count, reset_scroll);
}
inline int sketch_view_change_allowed() { return gui_services.sketch_view_change_allowed(); }
inline void clear_view_selection_flags() { gui_services.clear_view_selection_flags(); }
inline void mark_variables_on_views(model_hnd model, uint16_t flag) { gui_services.mark_variables_on_views(model, flag); }
inline void newgui_set_workbench_variable(const char *name) { gui_services.newgui_set_workbench_variable(name); }
inline void *workbench_log_create(const char *title, int x, int y, int width, int height)
{
    return gui_services.workbench_log_create(title, x, y, width, height);
}
inline void workbench_log_append(void *window, const char *line) { gui_services.workbench_log_append(window, line); }
inline void workbench_log_refresh(void *window) { gui_services.workbench_log_refresh(window); }
inline void workbench_log_rectangle(void *window, int *x, int *y, int *width, int *height)
{
    gui_services.workbench_log_rectangle(window, x, y, width, height);
}
inline void workbench_log_free(void *window) { gui_services.workbench_log_free(window); }
inline void set_window_id(void *window, int id) { gui_services.set_window_id(window, id); }
inline int custom_graph_dialog(void *parent, void *record) { return gui_services.custom_graph_dialog(parent, record); }
inline int custom_table_dialog(void *parent, void *record) { return gui_services.custom_table_dialog(parent, record); }
inline int show_lookup_dialog() { return gui_services.lookup_dialog(); }
inline void custom_graph_list_fill(char **names, int count) { gui_services.custom_graph_list_fill(names, count); }
inline int *order_names_dialog(const char *title, char **names, int count)
{
    return gui_services.order_names_dialog(title, names, count);
}
inline int reform_clean_options_dialog(model_hnd model) { return gui_services.reform_clean_options_dialog(model); }
inline void newgui_refresh_embedded_graphs() { gui_services.newgui_refresh_embedded_graphs(); }
inline void newgui_refresh_control_panel() { gui_services.newgui_refresh_control_panel(); }
inline void fill_datasets_page(const char *const *names, int count, int selected)
{
    gui_services.fill_datasets_page(names, count, selected);
}
inline void refresh_control_panel(int mode) { gui_services.refresh_control_panel(mode); }
inline void refresh_datasets_list() { gui_services.refresh_datasets_list(); }
inline void newgui_refresh_value_views() { gui_services.newgui_refresh_value_views(); }
inline void newgui_live_run_step(const double *values, int at_initial, int at_final, double time, double half_step)
{
    gui_services.newgui_live_run_step(values, at_initial, at_final, time, half_step);
}
inline void newgui_show_model_description(model_hnd model, const char *text)
{
    gui_services.newgui_show_model_description(model, text);
}
inline void newgui_show_model_errors() { gui_services.newgui_show_model_errors(); }
inline void newgui_end_wip_windows(int mode) { gui_services.newgui_end_wip_windows(mode); }
inline void newgui_post_sim_control_after() { gui_services.newgui_post_sim_control_after(); }
inline void newgui_report_floating_point_error(int64_t variable, const char *text, double time)
{
    gui_services.newgui_report_floating_point_error(variable, text, time);
}
inline void newgui_record_undo_point() { gui_services.newgui_record_undo_point(); }
inline int newgui_open_model(const char *path) { return gui_services.newgui_open_model(path); }
inline int newgui_check_model_open(const char *path, int close_if_open)
{
    return gui_services.newgui_check_model_open(path, close_if_open);
}
inline int newgui_reopen_model_file(const char *path) { return gui_services.newgui_reopen_model_file(path); }
inline int newgui_get_run_mode() { return gui_services.newgui_get_run_mode(); }
inline void newgui_update_run_name() { gui_services.newgui_update_run_name(); }
inline void newgui_post_app_close() { gui_services.newgui_post_app_close(); }
inline void newgui_command_script_progress(const char *script, int line)
{
    gui_services.newgui_command_script_progress(script, line);
}
inline void newgui_refresh_sketch() { gui_services.newgui_refresh_sketch(); }
inline int edit_variable_equation(model_hnd model, uint32_t symbol)
{
    return gui_services.edit_variable_equation(model, symbol);
}
inline int newgui_show_tool_graph(const tag_tool_graph_request *request)
{
    return gui_services.newgui_show_tool_graph(request);
}
inline int newgui_create_tool_graphs(const tag_strip_graph_request *request)
{
    return gui_services.newgui_create_tool_graphs(request);
}
inline int newgui_show_bar_graph_at_time(const tag_bar_graph_request *request)
{
    return gui_services.newgui_show_bar_graph_at_time(request);
}
inline int newgui_create_tool_table(model_hnd model, void *tool)
{
    return gui_services.newgui_create_tool_table(model, tool);
}
inline int show_graph_output(tag_graph_record *graph, int show) { return gui_services.show_graph_output(graph, show); }
inline int show_tool_table(void *tool) { return gui_services.show_tool_table(tool); }
inline int newgui_get_working_directory(char *buffer, int size)
{
    return gui_services.newgui_get_working_directory(buffer, size);
}
inline int newgui_take_save_list(std::vector<std::string> *lines) { return gui_services.newgui_take_save_list(lines); }
inline int newgui_take_sensitivity_list(std::vector<std::string> *lines)
{
    return gui_services.newgui_take_sensitivity_list(lines);
}
inline int newgui_take_payoff_list(std::vector<std::string> *lines) { return gui_services.newgui_take_payoff_list(lines); }
inline int newgui_is_dark_appearance() { return gui_services.newgui_is_dark_appearance(); }
inline int32_t newgui_display_colour(int32_t rgb) { return gui_services.newgui_display_colour(rgb); }
