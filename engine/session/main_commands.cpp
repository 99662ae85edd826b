// The main-menu commands of the engine and the helpers that sit beside them.
#include "engine/session/main_commands.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/session/gui_switch.h"
#include "engine/files/prompt_names.h"
#include "engine/files/sketch_commit.h"
#include "engine/model/units_check.h"
#include "engine/runtime/code_pages.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/help_pages.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/sync.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/session/workbench.h"

namespace {

// Starts with null entries, so until a table is installed only the commands that need neither a
// window part nor a condition are available.
tag_main_command_windows windows{};

// The values are the menu's own command numbers, and two ranges are used as arithmetic: 552 to 562
// go to choose_window unchanged, while 568 to 577 become recent model indexes 0 to 9 by
// subtracting 568.
enum : int {
    cmd_simulate = 501,
    cmd_keep_models_behind = 502,
    cmd_about = 518,
    cmd_help_contents = 580,
    cmd_help_topics = 599,
    cmd_options = 529,
    cmd_show_models = 504,
    cmd_front_window = 509,
    cmd_new_model = 523,
    cmd_struxel_library = 528,
    cmd_open_model = 524,
    cmd_exit = 526,
    cmd_show_outputs = 530,
    cmd_check_units = 532,
    cmd_live = 542,
    cmd_close_outputs = 563,
    cmd_text_window = 566,
    cmd_save_as = 583,
    cmd_leave_mode = 585,
    cmd_language = 591,
    cmd_reform_clean = 536,
    cmd_model_settings = 537,
    cmd_text_format = 592,
    cmd_import_data = 533,
    cmd_model_tests = 579,
    cmd_control_panel = 564,
    cmd_first_window = 552,
    cmd_last_window = 561,
    cmd_more_windows = 562,
    cmd_log_view = 565,
    cmd_first_recent = 568,
    cmd_last_recent = 577,
    cmd_quit = 593,
    cmd_spell_check = 597,
    cmd_switch_windows = 660,
    cmd_nothing = 5250,
};

constexpr int layer_models = 1, layer_panels = 2, layer_outputs = 3;
constexpr int cmd_window_reform_clean = 495;
// the model window toolbar's commands behind the Simulate menu's
constexpr int toolbar_simulate = 630, toolbar_leave_mode = 631, toolbar_live = 645;

// A zero answer means the user held the command back. The callers then change nothing and still
// return 1, so a result of 1 does not prove that the command did its work.
bool user_agrees() { return query_save_changes(1) != 0; }

// Opens path after the current model's windows closed.
int open_model_path(const char *path)
{
    if (!path || !*path) return 1;
    if (session_preferences().toolkit_gui && newgui_open_model(path)) return 0;
    // When the current model's windows refuse to close, nothing is opened and the current model
    // stays.
    if (close_model_windows(2)) open_model_in_worker(1, 0, path);
    return 1;
}

// Serves both the open command, which asks for a file, and the recent model commands, which look
// their path up: command 570 asks for index 2. The question about unsaved changes comes before
// either, so a refusal shows no file dialog.
int open_model_command(int command)
{
    if (!user_agrees()) return 1;
    if (command != cmd_open_model) {
        char *path = windows.recent_model_path ? windows.recent_model_path(command - cmd_first_recent) : nullptr;
        return open_model_path(path);
    }
    int mode, kinds, more_kinds, kind, more_kind, flags;
    const char *extension;
    model_file_dialog_options(&mode, &kinds, &more_kinds, &kind, &more_kind, &flags, &extension);
    char *path = prompt_file_name(GetResourceString(msg_open_model_title), "", mode, kinds, more_kinds, kind,
                                  more_kind, flags, extension);
    return open_model_path(path);
}

// The text format, and when its two code pages differ, a text file converted from the one
// to the other (the file is asked for).
int text_format_command()
{
    if (!user_agrees() || !windows.text_format_dialog()) return 1;
    // The two code pages are read after the dialog was accepted, so they are the session's values
    // as they stand once it has closed.
    if (this_session().convert_from_code_page != this_session().convert_to_code_page)
        convert_text_encoding(nullptr, this_session().convert_from_code_page, this_session().convert_to_code_page);
    return 1;
}

// In the classic GUI the model's windows close first and quit_program is asked next; a refusal
// from either leaves the program running, because the close message is posted last. The toolkit
// GUI skips both steps and goes from the save question straight to the post.
int exit_command()
{
    if (!user_agrees()) return 1;
    if (!session_preferences().toolkit_gui && !close_model_windows(2)) return 1;
    if (!session_preferences().toolkit_gui && windows.quit_program && !windows.quit_program()) return 1;
    newgui_post_app_close();
    return 1;
}

// The commands that need a classic window part; each is available when that part is.
bool needs_windows(int command, bool *available)
{
    switch (command) {
    // Both entries are needed, as the command flips the option and then shows the layers again.
    case cmd_keep_models_behind: *available = windows.toggle_models_behind && windows.show_window_layer; return true;
    case cmd_show_models:
    case cmd_show_outputs: *available = windows.show_window_layer != nullptr; return true;
    case cmd_front_window: *available = windows.bring_active_to_front != nullptr; return true;
    case cmd_struxel_library: *available = windows.open_struxel_library != nullptr; return true;
    case cmd_spell_check: *available = windows.spell_check != nullptr; return true;
    case cmd_text_format: *available = windows.text_format_dialog != nullptr; return true;
    case cmd_reform_clean: *available = windows.post_main_window_command != nullptr; return true;
    case cmd_model_settings: *available = windows.model_settings_dialog != nullptr; return true;
    case cmd_about: *available = windows.about_dialog != nullptr; return true;
    case cmd_help_contents:
    case cmd_help_topics: *available = windows.open_help_page != nullptr; return true;
    case cmd_options: *available = windows.options_dialog != nullptr; return true;
    case cmd_import_data: *available = windows.import_data != nullptr; return true;
    case cmd_model_tests: *available = windows.model_tests != nullptr; return true;
    case cmd_control_panel: *available = windows.control_panel != nullptr; return true;
    case cmd_log_view: *available = windows.show_log_view != nullptr; return true;
    case cmd_simulate:
    case cmd_live:
    case cmd_leave_mode: *available = windows.toolbar_command != nullptr; return true;
    case cmd_save_as: *available = windows.save_model_as != nullptr; return true;
    case cmd_close_outputs: *available = windows.close_output_windows != nullptr; return true;
    case cmd_text_window: *available = windows.toggle_text_window != nullptr; return true;
    default: break;
    }
    // The upper bound is 562, one past the numbered windows, since choose_window serves that
    // command too.
    if (command >= cmd_first_window && command <= cmd_more_windows) {
        *available = windows.choose_window != nullptr;
        return true;
    }
    if (command >= cmd_first_recent && command <= cmd_last_recent) {
        *available = windows.recent_model_path != nullptr;
        return true;
    }
    return false;
}

// Knows more numbers than can be run: 503, 525, 531, 541, 578, 589 and 590 pass here but are never
// available, so they end quietly with 0 instead of the unknown command report.
bool known_command(int command)
{
    switch (command) {
    case 501: case 502: case 503: case 504: case 509: case 518: case 523: case 524: case 525: case 526:
    case 528: case 529: case 530: case 531: case 532: case 533: case 536: case 537: case 541: case 542: case 562:
    case 563: case 564: case 565: case 566: case 578: case 579: case 580: case 583: case 585: case 589:
    case 590: case 591: case 592: case 593: case 597: case 599: case 660: case 5250:
        return true;
    default:
        return (command >= cmd_first_window && command <= cmd_last_window) ||
               (command >= cmd_first_recent && command <= cmd_last_recent);
    }
}

// The command number travels inside the pointer value itself, so the worker has no memory to read
// or free. start_engine_command makes the matching cast.
int main_command_job(void *argument)
{
    return run_engine_command(static_cast<int>(reinterpret_cast<intptr_t>(argument)));
}

}  // namespace

// The table is copied, so the caller's struct may go away afterwards, but the functions it points
// to must stay callable. The whole table is replaced: entries left null in the new one switch
// their commands off.
void install_main_command_windows(const tag_main_command_windows &table) { windows = table; }

uint32_t main_command_needs(int command)
{
    switch (command) {
    // a run starts from idle or from the set-up, never while the live mode is on
    case cmd_simulate:
    case cmd_live:
    // The bits add up to 3, and both must hold; leaving a mode needs 1 and 4, which is 5.
    case cmd_model_tests: return main_cond_model_window | main_cond_runs_possible;
    case cmd_leave_mode: return main_cond_model_window | main_cond_mode_on;
    // the model window's own commands: saving under a new name, reform and clean
    case cmd_save_as:
    case cmd_reform_clean: return main_cond_model_window;
    case cmd_close_outputs: return main_cond_outputs_open;
    default: return 0;
    }
}

// Without a callback no condition holds, so a command that needs one stays unavailable even when
// its window part is installed.
uint32_t main_command_conditions() { return windows.conditions ? windows.conditions() : 0; }

int main_command_available(int command)
{
    bool available = false;
    if (!needs_windows(command, &available)) {
        switch (command) {
        case cmd_new_model:
        case cmd_open_model:
        case cmd_exit:
        case cmd_quit:
        case cmd_check_units:
        case cmd_language:
        case cmd_switch_windows:
        case cmd_nothing: available = true; break;
        default: return 0;  // built by later parts of the program
        }
    }
    if (!available) return 0;
    uint32_t needs = main_command_needs(command);
    // Comparing with needs, not with zero, demands each bit: for simulate (needs 3), conditions 1
    // give 1 and refuse, while 11 gives 3 and passes. A command with needs 0 passes under any
    // conditions.
    return (main_command_conditions() & needs) == needs ? 1 : 0;
}

// The checks run in a fixed order: known number, availability, recovery copies, then the view
// check, which can still refuse. The switch relies on the availability test having ruled out null
// window entries, so a new case that uses one also needs its line in needs_windows.
int run_engine_command(int command)
{
    if (!known_command(command)) {
        report(0, msg_box_error, GetResourceString(msg_unknown_command), command);
        return 0;
    }
    if (!main_command_available(command)) return 0;
    // The classic windows keep recovery copies of changed models fresh before a command.
    if (!session_preferences().toolkit_gui && run_ctx->simulation_state == 0 && session_preferences().autobackup_minutes)
        save_all_changed_models();
    // The view check is optional and is asked only when there is a current model; a zero answer
    // refuses the command before it has started.
    if (current_model() && view_change_check && !view_change_check()) return 0;

    switch (command) {
    case cmd_keep_models_behind: {
        windows.toggle_models_behind();
        // The option is flipped first so that the layers are shown under its new state; outputs
        // come first and models last.
        for (int layer : {layer_outputs, layer_panels, layer_models}) windows.show_window_layer(layer);
        return 1;
    }
    case cmd_show_models: windows.show_window_layer(layer_models); return 1;
    case cmd_show_outputs: windows.show_window_layer(layer_outputs); return 1;
    case cmd_front_window: windows.bring_active_to_front(); return 1;
    case cmd_struxel_library:
        if (user_agrees()) windows.open_struxel_library();
        return 1;
    case cmd_text_format: return text_format_command();
    case cmd_model_settings:
        if (current_model()) windows.model_settings_dialog();
        return 1;
    case cmd_reform_clean:
        if (user_agrees()) windows.post_main_window_command(cmd_window_reform_clean);
        return 1;
    case cmd_about: windows.about_dialog(); return 1;
    case cmd_help_contents:
    // The help result is dropped here, so a missing page is reported to the user but the command
    // still gives 1.
    case cmd_help_topics: open_help_topic(0); return 1;
    case cmd_options: windows.options_dialog(); return 1;
    case cmd_import_data: windows.import_data(); return 1;
    case cmd_model_tests: windows.model_tests(); return 1;
    case cmd_control_panel: windows.control_panel(); return 1;
    case cmd_log_view: windows.show_log_view(); return 1;
    case cmd_new_model:
        if (!user_agrees()) return 1;
        // The new model is opened only after the old one's windows have closed; a refusal there
        // keeps the old model.
        if (close_model_windows(2)) open_model_in_worker(0, 1, "");
        return 1;
    case cmd_open_model: return open_model_command(command);
    case cmd_spell_check:
        if (user_agrees()) windows.spell_check();
        return 1;
    case cmd_exit:
    case cmd_quit: return exit_command();
    case cmd_check_units:
        if (model_hnd model = session_model()) check_units(model, nullptr);
        return 1;
    case cmd_switch_windows:
        if (user_agrees()) newgui_toggle_new_gui();
        return 1;
    case cmd_simulate: windows.toolbar_command(toolbar_simulate); return 1;
    case cmd_live: windows.toolbar_command(toolbar_live); return 1;
    case cmd_leave_mode: windows.toolbar_command(toolbar_leave_mode); return 1;
    // the model stays open: nothing to ask about its changes
    case cmd_save_as: windows.save_model_as(); return 1;
    case cmd_close_outputs: windows.close_output_windows(); return 1;
    case cmd_text_window: windows.toggle_text_window(); return 1;
    case cmd_language: choose_language_file(nullptr); return 1;
    case cmd_nothing: return 1;
    default: break;
    }
    if (command >= cmd_first_window && command <= cmd_more_windows) return windows.choose_window(command) ? 1 : 0;
    if (command >= cmd_first_recent && command <= cmd_last_recent) return open_model_command(command);
    return 0;
}

int start_engine_command(int command)
{
    // A running engine job makes this return 0 at once; the command is not queued, so a caller
    // that still wants it must ask again.
    if (engine_job_running()) return 0;
    return run_in_thread(main_command_job, reinterpret_cast<void *>(static_cast<intptr_t>(command)), 1);
}

int close_model_windows(int kind)
{
    if (kind != 2 || !current_model()) return 1;
    // A missing callback counts as -1, the same as a model without a window, and both fall through
    // to saving the tool sets. A 0 from the callback is a refusal and goes back as it is, which
    // stops the callers that open or exit.
    int closed = windows.close_current_model_windows ? windows.close_current_model_windows() : -1;
    if (closed >= 0) return closed;
    return save_changed_tool_sets(0);
}

// The output pointers are written without a null test, so each must be valid. The extension is set
// to a string constant, which the caller must not free or change.
int model_file_dialog_options(int *mode, int *kinds, int *more_kinds, int *default_kind, int *default_more_kind,
                              int *flags, const char **extension)
{
    *mode = 0;
    *kinds = 15;
    *more_kinds = 40;
    *default_kind = 1;
    *default_more_kind = 0;
    // a folder of models shows them all at first, whatever their kind
    *flags = prompt_flag_model_files;
    *extension = "mdl";
    return 1;
}

namespace {

// The page below the documentation address, when one is set; false without one.
bool open_page_at_address(const char *page)
{
    std::string address = documentation_address();
    if (address.empty()) return false;
    // Exactly one slash is added when the address lacks it, so "docs" and "docs/" both give
    // "docs/index.html".
    if (address.back() != '/') address += '/';
    windows.open_help_page((address + page).c_str());
    return true;
}

}  // namespace

int open_help_topic(int topic)
{
    if (topic == -1 || !windows.open_help_page) return 1;
    if (open_page_at_address(topic == 1 ? "readme.html" : "index.html")) return 1;
    const std::string path = topic == 1 ? help_read_me_file() : help_index_file();
    // A shipped page is checked on disk before it is opened, which a page at the documentation
    // address is not.
    if (!help_file_exists(path)) {
        report(0, msg_box_error, GetResourceString(msg_help_page_missing), path.c_str());
        return 0;
    }
    windows.open_help_page(path.c_str());
    return 1;
}

int open_help_page_at(const char *page)
{
    if (!windows.open_help_page || !page) return 1;
    if (open_page_at_address(page)) return 1;
    const std::string path = help_page_path(page);
    // An empty path means that neither the page nor the index is there, so the report names the
    // index file.
    if (path.empty()) {
        report(0, msg_box_error, GetResourceString(msg_help_page_missing), help_index_file().c_str());
        return 0;
    }
    windows.open_help_page(path.c_str());
    return 1;
}

size_t sample_models_folder(char *buffer, size_t size)
{
    if (!buffer || size == 0) return 0;
    char folder[1025];
    shared_data_dir(folder, sizeof folder);
    size_t used = strlen(folder);
    // An empty folder also gets the slash, so the result then starts at the root:
    // "/Help/HTML/Models/".
    const char *between = used && folder[used - 1] == '/' ? "" : "/";
    int n = snprintf(buffer, size, "%s%sHelp/HTML/Models/", folder, between);
    // The length is measured in the buffer, because snprintf returns the length the full text
    // would have. With folder "/a" and size 8 the buffer holds "/a/Help" and the result is 7, not
    // 20. A path cut short is not signalled otherwise.
    return n < 0 ? 0 : strlen(buffer);
}
