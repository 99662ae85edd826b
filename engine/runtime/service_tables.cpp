// The headless entries of every service table, and installing tables. Headless means the
// layer is not in this program: nothing is shown, what a window would show goes to
// standard error, questions get the answer quiet mode gives (in the log), dialogs cancel.
#include "engine/runtime/engine_services.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/formats_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/tools_services.h"
#include "engine/runtime/yfont.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// --- GUI and bridge

int no_main_window() { return 0; }
void no_startup_model(const char *, int) {}

// The style is compared as a whole value, not bit by bit: 36 is a question, but 36 + 256 = 292
// counts as a plain message.
bool is_question_style(int style) { return style == 35 || style == 36; }

// Plain messages are printed and return 1; the two question styles print nothing and return 6, the
// answer that the log records as Yes. Code that asks before a destructive step therefore goes
// ahead when no GUI is installed.
int message_box_on_stderr(const char *text, const char *caption, int style)
{
    if (!text) text = "";
    if (!caption) caption = "";
    if (!is_question_style(style)) {
        fprintf(stderr, "%s: %s\n", caption, text);
        return 1;
    }
    // No one is there to answer: the question and its answer are on record in the log
    // (kind 14 writes only there), not on the error stream.
    report(0, msg_log_only, "%s: %s - answered Yes", caption, text);
    return 6;
}

void measure_fixed_pitch(const yfont *font, const char *text, int *width, int *line_height)
{
    // A null font has to work here, because the headless engine_default_font returns null.
    int size = font && font->size > 0 ? font->size : 10;
    int characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // adds one character, not two.
    for (const char *p = text ? text : ""; *p; p++)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) characters++;  // UTF-8 lead bytes
    // The multiplications come before the division, so integer rounding happens once: 3 characters
    // at size 9 give 162 / 10 = 16. Either result pointer may be null when the caller needs only
    // the other value.
    if (width) *width = characters * size * 6 / 10;
    if (line_height) *line_height = size * 12 / 10;
}

// Returns 1, the same answer that message_box_on_stderr gives for a plain message.
int alert_on_stderr(const char *title, const char *text, int)
{
    fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    return 1;
}

// Adds a line end only when the text has none, so each write ends its line on the error stream.
// The result is the byte count of text without the added line end: "abc" prints four bytes and
// returns 3.
int text_on_stderr(int, void *, int, int, const char *text)
{
    // text must not be null here, unlike in the neighbouring functions; textwin_printf below
    // passes a string only after formatting has succeeded.
    size_t n = strlen(text);
    fputs(text, stderr);
    // The n == 0 test comes first because text[n - 1] would lie before the start of an empty text.
    if (n == 0 || text[n - 1] != '\n') fputc('\n', stderr);
    return static_cast<int>(n);
}

// The line end is added without looking at the text, so text that already ends in one leaves an
// empty line after it.
void line_on_stderr(void *, const char *text) { fprintf(stderr, "%s\n", text ? text : ""); }

void *no_window() { return nullptr; }
int no_equation_editor(model_hnd, uint32_t) { return 16; }
void no_equation_message(int, const char *, const char *) {}
void no_report_writer(int, int, const char *, const char *) {}
void message_on_stderr(int, const char *prefix, const char *text) { fprintf(stderr, "%s%s\n", prefix, text); }
void no_listing_line(void *, void *, int32_t) {}
// Serves both choose_from_list and list_dialog; -1 reports that nothing was chosen.
int list_cancelled(const char *, const char *const *, int, int) { return -1; }
// Null stands for a cancelled prompt, here and in the line, password, chooser and file name
// prompts, so callers have to test the result before they read it as text.
char *text_prompt_cancelled(void *, const char *, const char *, const char *) { return nullptr; }
char *line_prompt_cancelled(const char *, const char *) { return nullptr; }
char *password_prompt_cancelled(const char *) { return nullptr; }
char *chooser_cancelled(int, const char *, const char *, int, int, int, const char *) { return nullptr; }
void nothing() {}
void no_script_flag(int32_t, int32_t) {}
void no_progress(int, const char *) {}
// close_window_by_kind in run_flags.cpp answers -1 itself for kinds outside 1 to 4, so through
// that function this 1 is seen for the four known kinds.
int no_singleton_window(int, void *) { return 1; }
void *no_text_window(const char *, int, int, int, int, int, const char *) { return nullptr; }
char *prompt_cancelled(const char *, const char *, int, int, int, int, int, int, const char *) { return nullptr; }
// Shared by the entries that ask about a state which needs a GUI, such as open model windows, a
// restricted interface or a dark appearance. Changing the result changes the answer of all of
// them.
int zero() { return 0; }
// Shared by the sketch checks that give permission: with no sketch window to object, the commit or
// view change goes ahead.
int one() { return 1; }
void *no_model_window(const char *, int, int) { return nullptr; }
void no_sketch_window(model_hnd, const char *, const char *, int, int, int, int, int, int) {}
void no_recent_model(const char *, int) {}
// Lets the operation continue without asking and without saving anything, so unsaved changes are
// the caller's concern in a headless program.
int may_go_on(int) { return 1; }
void no_sketch_defaults(tag_model_settings *) {}
// Null is a valid answer for measure_fixed_pitch, which then assumes size 10.
const yfont *no_default_font(int) { return nullptr; }
void no_window_action(void *) {}
int window_shows_nothing(void *) { return 0; }
// Stands in for entries that take one int, in the GUI table and also for close_data_workbooks in
// the import table.
void ignore_mode(int) {}
void no_live_step(const double *, int, int, double, double) {}
void ignore_text(const char *) {}
void no_frame_message(int, intptr_t) {}
void no_time_axis(int32_t, int32_t) {}
void no_variable_list(int, int, int) {}
// Hands back the same pointer, not a copy: the result lives exactly as long as the argument, and
// markup in the text stays in it.
const char *text_as_plain(const char *text) { return text; }
void no_variable_list_show(char **, int, int) {}
void no_view_marks(model_hnd, uint16_t) {}
void *no_log_window(const char *, int, int, int, int) { return nullptr; }
void no_log_line(void *, const char *) {}
// The four outputs are not written, so the caller's own starting values stay in force and have to
// be set before the call.
void rectangle_unchanged(void *, int *, int *, int *, int *) {}
// This function and no_table_window fill entries of the tools table further down, not of the GUI
// table.
void *no_graph_window(model_hnd, void *, int, tag_hblk_head **, tag_engine_preferences &, int) { return nullptr; }
void *no_table_window(model_hnd, void *, tag_hblk_head **, const tag_engine_preferences &) { return nullptr; }
void no_window_id(void *, int) {}
int dialog_cancelled(void *, void *) { return 0; }
int lookup_dialog_cancelled() { return 0; }
void no_name_list(char **, int) {}
int *order_cancelled(const char *, char **, int) { return nullptr; }
int options_cancelled(model_hnd) { return 0; }
void no_datasets_page(const char *const *, int, int) {}
void no_model_description(model_hnd, const char *) {}
void no_fp_notice(int64_t, const char *, double) {}
int no_model_opened(const char *) { return 0; }
int no_tool_graph(const tag_tool_graph_request *) { return 0; }
int no_graph_output_window(tag_graph_record *, int) { return 0; }
int no_strip_graphs(const tag_strip_graph_request *) { return 0; }
int no_bar_graph(const tag_bar_graph_request *) { return 0; }
int no_tool_table(void *) { return 0; }
int no_model_tool_table(model_hnd, void *) { return 0; }
int no_model_shown(const char *, int) { return 0; }
void no_script_progress(const char *, int) {}
// The buffer is left as it was; the 0 result is the only sign that it holds no directory.
int no_working_directory(char *, int) { return 0; }
int32_t colour_as_given(int32_t rgb) { return rgb; }
int layout_as_set(void *) { return 1; }
// The vector is not cleared, so lines the caller already put in it are still there after the call.
// One function serves the save, sensitivity and payoff lists.
int no_lines_kept(std::vector<std::string> *) { return 0; }
const tag_spell_checker *no_spell_checker() { return nullptr; }
void nothing_to_serve() {}

// The entries can be called without a null test because each one listed here has a function, even
// if it does nothing. Designated initialisers must follow the member order of tag_gui_services,
// and a pointer member left out here would be null unless its declaration gives it a default. The
// table is constexpr so that it can initialise the constinit active table below.
constexpr tag_gui_services gui_headless = {
    .create_engine_main_window = no_main_window,
    .open_startup_model = no_startup_model,
    .message_box = message_box_on_stderr,
    .native_alert = alert_on_stderr,
    .textwin_write = text_on_stderr,
    .text_window_add_line = line_on_stderr,
    .message_list_window = no_window,
    .equation_editor_window = no_window,
    .add_equation_message = no_equation_message,
    .report_writer = no_report_writer,
    .message_echo = message_on_stderr,
    .output_listing_line = no_listing_line,
    .choose_from_list = list_cancelled,
    .text_prompt = text_prompt_cancelled,
    .line_prompt = line_prompt_cancelled,
    .password_prompt = password_prompt_cancelled,
    .list_dialog = list_cancelled,
    .variable_chooser = chooser_cancelled,
    .clear_status_line = nothing,
    .newgui_set_command_script_flag = no_script_flag,
    .progress_write = no_progress,
    .open_text_window = no_text_window,
    .close_window_by_kind = no_singleton_window,
    .prompt_file_name = prompt_cancelled,
    .spell_checker = no_spell_checker,
    .has_model_windows = zero,
    .find_model_window = no_model_window,
    .create_sketch_window = no_sketch_window,
    .recent_models = no_recent_model,
    .save_all_changed_models = nothing,
    .query_save_changes = may_go_on,
    .view_change_check_installed = zero,
    .sketch_commit_check = one,
    .init_sketch_defaults = no_sketch_defaults,
    .engine_default_font = no_default_font,
    .invalidate_sketch_window = no_window_action,
    .measure_sketch_text = measure_fixed_pitch,
    .sketch_window_shows_values = window_shows_nothing,
    .apply_slider_inputs = ignore_mode,
    .refresh_sketch_sliders = nothing,
    .request_simulation = ignore_mode,
    .newgui_live_run_step = no_live_step,
    .ui_restricted = zero,
    .reset_main_menus = nothing,
    .update_main_window_title = ignore_text,
    .set_window_status_text = ignore_text,
    .post_main_frame_message = no_frame_message,
    .post_main_frame_work = nothing,
    .reset_control_window = ignore_mode,
    .set_control_time_axis = no_time_axis,
    .update_tool_windows = ignore_mode,
    .update_variable_list = no_variable_list,
    .write_window_placements = nothing,
    .rich_text_to_plain = text_as_plain,
    .variable_list_show = no_variable_list_show,
    .sketch_view_change_allowed = one,
    .clear_view_selection_flags = nothing,
    .mark_variables_on_views = no_view_marks,
    .newgui_set_workbench_variable = ignore_text,
    .workbench_log_create = no_log_window,
    .workbench_log_append = no_log_line,
    .workbench_log_refresh = no_window_action,
    .workbench_log_rectangle = rectangle_unchanged,
    .workbench_log_free = no_window_action,
    .set_window_id = no_window_id,
    .custom_graph_dialog = dialog_cancelled,
    .custom_table_dialog = dialog_cancelled,
    .lookup_dialog = lookup_dialog_cancelled,
    .custom_graph_list_fill = no_name_list,
    .order_names_dialog = order_cancelled,
    .reform_clean_options_dialog = options_cancelled,
    .newgui_refresh_embedded_graphs = nothing,
    .newgui_refresh_control_panel = nothing,
    .fill_datasets_page = no_datasets_page,
    .refresh_control_panel = ignore_mode,
    .refresh_datasets_list = nothing,
    .newgui_refresh_value_views = nothing,
    .newgui_show_model_description = no_model_description,
    .newgui_show_model_errors = nothing,
    .newgui_end_wip_windows = ignore_mode,
    .newgui_post_sim_control_after = nothing,
    .newgui_report_floating_point_error = no_fp_notice,
    .newgui_record_undo_point = nothing,
    .newgui_open_model = no_model_opened,
    .newgui_check_model_open = no_model_shown,
    .newgui_reopen_model_file = no_model_opened,
    .newgui_get_run_mode = zero,
    .newgui_update_run_name = nothing,
    .newgui_post_app_close = nothing,
    .newgui_command_script_progress = no_script_progress,
    .newgui_refresh_sketch = nothing,
    .edit_variable_equation = no_equation_editor,
    .newgui_show_tool_graph = no_tool_graph,
    .newgui_create_tool_graphs = no_strip_graphs,
    .newgui_show_bar_graph_at_time = no_bar_graph,
    .newgui_create_tool_table = no_model_tool_table,
    .show_graph_output = no_graph_output_window,
    .show_tool_table = no_tool_table,
    .newgui_get_working_directory = no_working_directory,
    .newgui_is_dark_appearance = zero,
    .newgui_display_colour = colour_as_given,
    .newgui_import_layout = layout_as_set,
    .engine_import_layout = layout_as_set,
    .newgui_take_save_list = no_lines_kept,
    .newgui_take_sensitivity_list = no_lines_kept,
    .newgui_take_payoff_list = no_lines_kept,
    .serve_waiting_workers = nothing_to_serve,
};

// --- analysis tools

int no_opcode(uint32_t) { return 0; }
// The arrays passed in are neither read nor written; the value is 0.0 whatever the opcode and
// operands are.
double no_pl_function(int, void *, double *, double *, int64_t) { return 0.0; }
double no_pl_check(int, void *, double *, int64_t) { return 0.0; }
void no_comparison(void *, uint32_t, int64_t, double *, int) {}
void no_test_transition(void *, double *, const int32_t *) {}
void no_transition(void *, double *, double *, const int32_t *) {}
int switched_off(uint32_t) { return 0; }
// A null result means no node was built, so the code that builds expressions has to check for it
// before linking the node.
void *no_time_transition(const tag_expr_node *, uint32_t) { return nullptr; }
void *no_recorder(const tag_expr_node *, const tag_expr_node *) { return nullptr; }
int not_listed(const tag_expr_node *) { return -1; }
// Clears *chosen as well as returning null, so a caller that looks only at the flag also finds
// nothing chosen. chosen itself may be null.
const tag_expr_node *no_test_list(int32_t, int *chosen)
{
    if (chosen) *chosen = 0;
    return nullptr;
}

// Returns a count of 0 and leaves the pointer argument unwritten, so the caller may read the
// targets only when the count is above 0.
int32_t no_trace_targets(const int64_t **) { return 0; }

// Unlike the silent entries, this one reports an error, because the user asked for a mode that
// cannot start. The text goes through "%s", so a percent sign in a translated message prints as it
// stands.
int live_mode_missing(int)
{
    report(0, msg_error, "%s", GetResourceString(msg_no_live_mode));
    return 0;
}

// Used for both save lists and sensitivity control files. The language text is itself the format
// here and gets one argument, the name, so a translation may contain no conversion beyond a single
// %s. The byte buffer is left untouched.
void save_list_refused(const char *name, uint8_t *)
{
    report(0, msg_error, GetResourceString(msg_cannot_read_list), name ? name : "");
}

uint8_t *no_sensitivity_header() { return nullptr; }

// Takes over the file handle: it is closed even though nothing runs, so that a refused run leaves
// no file open. The caller must not use the handle after this call. No message is reported here.
int sensitivity_refused(int file)
{
    file_close_handle(file);
    return -1;
}

// Returns -1 like sensitivity_refused, but reports the reason and closes nothing.
int32_t optimization_refused(int, int32_t, const char *)
{
    report(0, msg_error, "%s", GetResourceString(msg_optim_missing_tools));
    return -1;
}

void no_payoff_step(int) {}

// Several entries reuse functions written for the GUI table, such as nothing, no_graph_window and
// no_table_window, so a change to one of those reaches this table too.
constexpr tag_tools_services tools_headless = {
    .opcode_supported = no_opcode,
    .eval_pl_function = no_pl_function,
    .eval_pl_check = no_pl_check,
    .record_comparison = no_comparison,
    .eval_test_time_transition = no_test_transition,
    .eval_time_transition = no_transition,
    .test_input_switched_on = switched_off,
    .build_time_transition = no_time_transition,
    .build_comparison_recorder = no_recorder,
    .test_list_entry_state = not_listed,
    .test_list_entry = no_test_list,
    .analysis_trace_targets = no_trace_targets,
    .start_live_mode = live_mode_missing,
    .read_save_list = save_list_refused,
    .read_sensitivity_control = save_list_refused,
    .sensitivity_header = no_sensitivity_header,
    .run_sensitivity = sensitivity_refused,
    .record_sensitivity_values = nothing,
    .run_optimization = optimization_refused,
    .payoff_step = no_payoff_step,
    .free_sensitivity_save_list = nothing,
    .open_plausor_dialog = nothing,
    .close_plausor_dialog = nothing,
    .open_custom_graph_window = no_graph_window,
    .open_custom_table_window = no_table_window,
};

// --- data import

int nothing_imported(model_hnd, const char *, int) { return 0; }

// Refuses only when there is something to load. A null or empty list of runs returns 1, so a
// simulation without data runs still starts; a list such as "base" is reported with its name and
// returns 0.
int no_data_runs(model_hnd, const char *data_runs, const char *)
{
    if (!data_runs || !*data_runs) return 1;
    report(0, msg_error, GetResourceString(msg_cannot_load_data_runs), data_runs);
    return 0;
}
void no_data_reset(double *, double) {}
void no_data_update(double *, double, double, double, model_hnd) {}
// Writes all four outputs, so the caller can loop over them without a special case: both counts
// are 0 and both pointers null. None of the four arguments may be null.
void no_data_output(const tag_data_series_entry **entries, int32_t *n_entries, const double **times, int64_t *n_times)
{
    *entries = nullptr;
    *n_entries = 0;
    *times = nullptr;
    *n_times = 0;
}

// Only mode 0 is an error, reported and answered with 0. In any other mode the call returns 1 and
// leaves the values array as it was, so the caller goes on with what the array already holds.
int no_external_data(model_hnd, double *, int mode, int)
{
    if (mode != 0) return 1;
    report(0, msg_error, "%s", GetResourceString(msg_constant_from_data));
    return 0;
}

constexpr tag_import_services import_headless = {
    .import_data_for_model = nothing_imported,
    .close_data_workbooks = ignore_mode,
    .setup_run_data = no_data_runs,
    .reset_run_data = no_data_reset,
    .update_run_data = no_data_update,
    .run_data_output = no_data_output,
    .end_run_data = nothing,
    .load_external_data = no_external_data,
};

// --- formats of other tools

char *interchange_unreadable(const char *path)
{
    // The language text is the format and path its one argument; a null path is replaced because
    // passing null for %s is undefined.
    report(0, msg_box_error, GetResourceString(msg_no_xmile_reader), path ? path : "");
    return nullptr;
}

// Returns 0 after reporting, and creates no file at path.
int interchange_not_written(model_hnd, const char *path)
{
    report(0, msg_box_error, GetResourceString(msg_no_xmile_writer), path ? path : "");
    return 0;
}

constexpr tag_formats_services formats_headless = {
    .ImportXmileModel = interchange_unreadable,
    .ExportXmileModel = interchange_not_written,
};

// --- between engine libraries

void model_not_freed(model_hnd, int) {}
// The 0 result comes without a message, so a caller that needs to tell the user has to report it
// itself.
int nothing_generated(model_hnd, uint32_t) { return 0; }
void no_test_input(model_hnd, const tag_expr_node *, int32_t) {}
void no_runs_loaded(int) {}
void nothing_kept_of(model_hnd) {}
// Pairs with no_tool_entry_to_free: since no entry is handed out, the free function has nothing to
// release and ignores its argument.
void *no_tool_entry(int) { return nullptr; }
void no_tool_entry_to_free(void *) {}
int no_view_symbols(model_hnd, int) { return 0; }
// Every name is answered with -1, in keeping with unload_run and close_run_file, which do nothing
// here because no run can be loaded.
int run_not_loaded(const char *) { return -1; }
void no_run(int) {}
int run_not_reopened(int) { return 0; }

// The int output is not written, so it means nothing when the result is null.
char *package_unreadable(const char *path, const char *, int *, const void *)
{
    report(0, 5, GetResourceString(msg_no_package), path ? path : "");
    return nullptr;
}

// The answer depends on the question: with archive_only set it is 0, otherwise 1, so a caller that
// closes any kind of package sees success although none is open.
int no_package_open(int archive_only) { return archive_only ? 0 : 1; }

// Reports the same message as package_unreadable, since both need the missing package support; the
// preferences are not used.
int package_not_written(const char *path, const tag_engine_preferences &)
{
    report(0, 5, GetResourceString(msg_no_package), path ? path : "");
    return 0;
}

// Serves both the graph and the settings section. It returns 1 although nothing is written, so
// saving a model goes on without these sections; the reading counterpart below returns 0.
int section_skipped(model_hnd, int) { return 1; }
int graph_section_unread(model_hnd, const char *, int64_t) { return 0; }
int display_run_not_added(model_hnd, int, const char *, int, int) { return 0; }
// Still does the part that needs no other layer, making the model current through
// make_current_model. The remaining arguments are ignored.
void current_model_only(model_hnd model, void *, int, const char *, const char *) { make_current_model(model); }
int no_tool_set_entry(int, const char *, model_hnd) { return 0; }
void display_run_names_kept(tag_model_settings *) {}

constexpr tag_engine_services engine_headless = {
    .start_layers = nothing,
    .end_layers = nothing,
    .language_installed = nothing,
    .language_released = nothing,
    .free_model = model_not_freed,
    .generate_instructions = nothing_generated,
    .generate_test_input = no_test_input,
    .unload_all_runs = no_runs_loaded,
    .forget_model = nothing_kept_of,
    .analysis_tool_entry = no_tool_entry,
    .free_tool_entry = no_tool_entry_to_free,
    .mark_view_symbols = no_view_symbols,
    .find_loaded_run = run_not_loaded,
    .unload_run = no_run,
    .close_run_file = no_run,
    .reopen_run_file = run_not_reopened,
    .open_package = package_unreadable,
    .close_package = no_package_open,
    .publish_from_settings_file = package_not_written,
    .write_model_graph_section = section_skipped,
    .write_model_settings_section = section_skipped,
    .read_model_graph_section = graph_section_unread,
    .add_display_run = display_run_not_added,
    .set_current_model = current_model_only,
    .refresh_model_state = nothing,
    .new_tool_set_entry = no_tool_set_entry,
    .rebase_display_run_names = display_run_names_kept,
};

}  // namespace

// The active tables start as the headless ones, before any code runs (constant
// initialisation), so a call during static start-up already finds an entry.
constinit tag_gui_services gui_services = gui_headless;
// Each active table is a separate copy of its headless table, so installing entries later leaves
// the headless one unchanged.
constinit tag_tools_services tools_services = tools_headless;
constinit tag_import_services import_services = import_headless;
constinit tag_formats_services formats_services = formats_headless;
constinit tag_engine_services engine_services = engine_headless;

// These return the constant headless tables, not the active ones, so the result is the same before
// and after services_install.
const tag_gui_services &gui_services_headless() { return gui_headless; }
const tag_tools_services &tools_services_headless() { return tools_headless; }
const tag_import_services &import_services_headless() { return import_headless; }
const tag_formats_services &formats_services_headless() { return formats_headless; }
const tag_engine_services &engine_services_headless() { return engine_headless; }

// The type of the argument selects which active table is filled, and the matching headless table
// goes along as the third argument. Callers such as textwin_printf read the active table without a
// lock, so a table has to be installed while no other thread is calling through it.
void services_install(const tag_gui_services &table) { services_copy(&gui_services, table, gui_headless); }
void services_install(const tag_tools_services &table) { services_copy(&tools_services, table, tools_headless); }
void services_install(const tag_import_services &table) { services_copy(&import_services, table, import_headless); }
void services_install(const tag_formats_services &table)
{
    services_copy(&formats_services, table, formats_headless);
}
void services_install(const tag_engine_services &table) { services_copy(&engine_services, table, engine_headless); }

// Formats the text in full and passes it on in one call, so the length is not bound by a fixed
// buffer. The result is the formatted byte count, not what the window entry returned; it is 0 for
// a null format or when formatting fails.
int textwin_printf(int length, void *window, int flag, int raw, const char *format, ...)
{
    if (!format) return 0;
    va_list args;
    va_start(args, format);
    char *text = nullptr;
    int n = vasprintf(&text, format, args);
    va_end(args);
    // After a failed vasprintf the contents of text are not defined, so it is neither used nor
    // freed.
    if (n < 0) return 0;
    // text is freed right after this call, so an installed entry that wants to keep it must copy
    // it.
    gui_services.textwin_write(length, window, flag, raw, text);
    free(text);
    return n;
}

// Common part of progress_printf and progress_step. It uses up args, so the caller may only call
// va_end on them afterwards. If formatting fails, nothing is written and the caller is not told.
static void progress_write_va(int code, const char *format, va_list args)
{
    char *text = nullptr;
    if (vasprintf(&text, format, args) < 0) return;
    gui_services.progress_write(code, text);
    free(text);
}

// Writes even during a silent run; progress_step is the variant that respects the silent_run flag.
void progress_printf(int code, const char *format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    progress_write_va(code, format, args);
    va_end(args);
}

void progress_step(int code, const char *format, ...)
{
    // Tested before any formatting, so a silent run does not pay for building texts at every step.
    // run_ctx must point to a run context when format is not null.
    if (!format || run_ctx->silent_run) return;
    va_list args;
    va_start(args, format);
    progress_write_va(code, format, args);
    va_end(args);
}
