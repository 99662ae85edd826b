// Routing and carrying out the toolbar's main commands.
#include "gui/classic/main/toolbar_commands.h"

#include <cstdio>

#include "engine/runtime/scratch_record.h"

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/classic_small_windows.h"
#include "gui/classic/dialogs/datasets_page.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/dialogs/slider_settings_dialog.h"
#include "engine/files/classic_run_fields.h"
#include "engine/files/prompt_names.h"
#include "engine/files/sketch_commit.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/session/simulation_setup.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

constexpr uint32_t cmd_second_field = 100, cmd_run_field = 101;
constexpr uint32_t cmd_setup = 629, cmd_simulate = 630, cmd_leave = 631, cmd_choose_name = 634;
constexpr uint32_t cmd_field = 637, cmd_paused_a = 638, cmd_paused_b = 639, cmd_model_tests = toolbar_model_tests;
constexpr uint32_t cmd_method = 643, cmd_second_runs = 644, cmd_live = 645, first_engine_command = 501;
constexpr uint32_t cmd_reset_slider = 649, cmd_slider_down = 650, cmd_run_as = 651;
constexpr uint32_t cmd_select_pointer = 359;
constexpr uint32_t cmd_sensitivity = 641, cmd_optimize = 642, cmd_optimize_2 = 662;
// The dialogs asked before those runs; a dialog that does not end with a nonzero value
// (as when the language file has no such template) starts no run. They have no procedure
// of their own: the emulation's default dialog handling alone ends them.
constexpr int32_t template_sensitivity = 252, template_optimize = 256;
constexpr int64_t from_engine = 0xFFFFFFFF;
constexpr int run_file_filter = 1 << 3;
constexpr int field_room = 1024;
constexpr int run_files = 0;
constexpr uint32_t request_second_runs = 61602;  // a kind of ours, naming the work
constexpr int32_t code_run_as = 2, code_rerun_now = 1;

int run_command(void *argument)
{
    return execute_main_command(static_cast<tag_main_command *>(argument));
}

// A run that went to its end says so on the status line, with its name and the time it
// ended at; one that failed or stopped says so in its messages.
void show_run_finished()
{
    const tag_run_fields *fields = classic_run_fields();
    if (!run_ctx->run_finished || !fields || !fields->read) return;
    char name[field_room] = "";
    fields->read(run_name_field, name, sizeof name);
    name[sizeof name - 1] = 0;
    char notice[field_room + 64];
    std::snprintf(notice, sizeof notice, GetResourceString(msg_gui_run_finished_status), name, run_ctx->run_end_time);
    set_window_status_text(notice);
}

// The simulate family: the run-name field is read into the model first, so the run goes
// under the name it holds (in set-up and live mode a field left empty refuses the run),
// and from idle the window goes back to the pointer tool after the run; the other windows
// are hidden while it runs. With a dialog template, the run waits for that dialog and is
// dropped when it ends with 0.
void simulate(uint32_t engine_command, int32_t dialog_template = 0)
{
    model_hnd model = session_model();
    bool from_idle = classic_simulation_state() == classic_idle;
    if (!from_idle) {
        if (!commit_sketch_edits(model, 1) || !check_pause_field(model, 0, session_preferences().toolkit_gui != 0))
            return;
    } else {
        if (!model) return;
        classic_sync_run_name_fields(model, 0);
        if (!commit_sketch_edits(model, 1) || !check_model_ready(model, 0)) return;
    }
    int before = classic_simulation_state();
    classic_window_rec *window = active_model_window();
    show_other_model_windows(1, window);
    if (!dialog_template || PelgorDialogBox(dialog_template, nullptr, null_window_procedure, 0) != 0) {
        set_classic_simulation_state(classic_running);
        run_simulation_command(static_cast<int>(engine_command), 0, 0);
        // the outputs shown over the sketch's objects follow the new run
        refresh_model_io_objects();
        // a run begun from set-up ends back in idle, with the idle toolbar
        set_classic_simulation_state(before);
        if (before != classic_idle) end_simulation_mode(0);
    }
    show_other_model_windows(0, window);
    if (from_idle && window) PostMessageEmulation(model_frame(window), wm_command, cmd_select_pointer, 0);
    if (engine_command == sim_command_simulate) show_run_finished();
}

// The run name chosen with the file prompt goes into the run-name field. With run_as, in
// the live mode, the model is simulated once under that name; the field and the model get
// the name they held before once that run is over.
void choose_run_name(bool run_as)
{
    const tag_run_fields *fields = classic_run_fields();
    if (!fields || !fields->read || !fields->write) return;
    char old_name[field_room] = "";
    fields->read(run_name_field, old_name, sizeof old_name);
    old_name[sizeof old_name - 1] = 0;
    bool live = session_live_state() == 2;
    // the file chooser asks before a run is replaced as the user wants it, quiet messages or not
    int mode = live && session_preferences().confirm_run_overwrite ? prompt_save_confirm : prompt_save_plain;
    const char *answer = prompt_file_name(GetResourceString(msg_choose_run_name), old_name, mode, run_file_filter, 0,
                                          run_file_filter, 0, 0, "ydfx");
    if (!answer || !*answer) return;
    const char *name = change_extension(answer, file_kind_none, 1);
    if (!run_as || !live) {
        fields->write(run_name_field, name);
        return;
    }
    if (!classic_set_run_name(session_model(), name)) return;
    request_simulation(code_run_as, old_name, nullptr, -1);
}

}  // namespace

bool command_needs_worker(uint32_t command)
{
    // the slider buttons work the sliders' windows, on the main thread
    return command != cmd_paused_a && command != cmd_paused_b && command != cmd_reset_slider && command != cmd_slider_down;
}

int queue_main_command(uint32_t command, int64_t word, int64_t parameter)
{
    if (engine_job_running()) return 0;
    tag_toolbar_record *toolbar = current_toolbar();
    if (!toolbar) return 0;
    auto *record = scratch_record<tag_main_command>();
    if (!record) return 0;
    *record = tag_main_command{command, word, parameter, toolbar};
    if (!command_needs_worker(command)) return execute_main_command(record);
    return run_in_thread(run_command, record, 1);
}

int execute_main_command(tag_main_command *record)
{
    if (record->toolbar) record->toolbar->hover = 0;
    uint32_t command = record->command;
    switch (command) {
    case cmd_second_field:
    case cmd_run_field:
    case cmd_field: return 1;
    case cmd_setup: begin_simulation_setup(0, 0); return 1;
    case cmd_simulate: simulate(sim_command_simulate); return 1;
    case cmd_model_tests: simulate(sim_command_model_test); return 1;
    case cmd_sensitivity: simulate(sim_command_sensitivity, template_sensitivity); return 1;
    case cmd_optimize: simulate(sim_command_optimize, template_optimize); return 1;
    case cmd_optimize_2: simulate(sim_command_optimize_2, template_optimize); return 1;
    case cmd_leave:
        commit_sketch_edits(session_model(), 0);
        end_simulation_mode(0);
        show_other_model_windows(0, active_model_window());
        return 1;
    case cmd_live:
        show_other_model_windows(1, active_model_window());
        start_drevlin_mode(0);
        return 1;
    case cmd_method: {
        // the label belongs to the toolbar window: it changes on the main thread
        PostMessageEmulation(record->toolbar->window, toolbar_step_method, 0, 0);
        return 1;
    }
    case cmd_second_runs:
        // the run files chosen join those the second field lists already
        run_on_main_thread(request_second_runs, [record] {
            edit_run_file_list_field(toolbar_field(record->toolbar, second_run_field_id), run_files);
        });
        return 1;
    case cmd_choose_name: choose_run_name(false); return 1;
    case cmd_run_as: choose_run_name(true); return 1;
    case cmd_reset_slider: slider_keyboard_command(0); return 1;
    case cmd_slider_down: slider_keyboard_command(2); return 1;
    default: break;
    }
    if (!commit_sketch_edits(session_model(), 0)) return 1;
    if (command < first_engine_command) {
        if (classic_window_rec *window = active_model_window())
            PostMessageEmulation(model_frame(window), wm_command, command, 0);
        return 1;
    }
    if (!commit_sketch_edits(session_model(), 1)) return 1;
    PostMessageEmulation(classic_main_window(), wm_command, command, from_engine);
    return 1;
}

void post_main_command(int kind)
{
    tag_toolbar_record *toolbar = current_toolbar();
    if (!toolbar) return;
    if (kind == 3) {
        if (classic_simulation_state() == classic_live) {
            commit_sketch_edits(session_model(), 0);
            queue_main_command(cmd_leave, 0, 0);
        } else {
            queue_main_command(cmd_live, 0, 0);
        }
        return;
    }
    if (kind == 0) {
        if (classic_simulation_state() == classic_idle)
            PostMessageEmulation(toolbar->window, wm_command, cmd_setup, 0);
        return;
    }
    PostMessageEmulation(toolbar->window, wm_command, cmd_simulate, 0);
}

int toolbar_field_key_hook(PelgorHandle window, PelgorMessage *message)
{
    if (!message || message->window != window) return 0;
    constexpr uint64_t key_return = 269, key_control = 273, key_page_up = 289, key_page_down = 290;
    if (message->message == wm_key_down) {
        bool control = (static_cast<uint16_t>(PelgorGetKeyState(key_control)) & 0xF000) != 0;
        uint64_t key = message->wparam;
        if (key == key_return || (control && key == 'R')) {
            // in the live mode the model is simulated again at once, with what the field holds
            if (session_live_state() == 2) request_simulation(code_rerun_now, nullptr, nullptr, -1);
            else post_main_command(1);
            return 1;
        }
        if (control && key == 'B') {
            post_main_command(3);
            return 1;
        }
        if (control && key == 'E') post_main_command(0);
        if (key == key_page_up || key == key_page_down) {
            if (tag_sketch_state *s = model_window_state(active_model_window()); s && s->sketch_child) {
                message->window = static_cast<PelgorHandle>(s->sketch_child);
                return 0;
            }
        }
    }
    PelgorTranslateMessage(message);
    PelgorDispatchMessage(message);
    return 1;
}
