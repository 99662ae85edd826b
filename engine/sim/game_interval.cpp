// The game interval, continuing and backing up a game, ending it, and the file-argument
// and accept-all entry points.
#include "engine/sim/game_interval.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gui_services.h"

#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "engine/model/model_block.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/rundata/run_buffers.h"
#include "engine/sim/game_values.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/time_loop.h"
#include "engine/sim/fp_trap.h"
#include "engine/model/fp_control.h"
#include "engine/runtime/run_flags.h"

namespace {


constexpr uint8_t game_paused = 2;
constexpr uint8_t game_at_first_save = 4;

void clear_progress()
{
    progress_printf(1, "%s", "");
}

const char *current_run_name(model_hnd model)
{
    tag_run_request *request = model_run_request(model);
    return request ? run_request_text(model, request->run_name) : nullptr;
}

int64_t model_slot_count(model_hnd model)
{
    tag_model_block *head = model_head(model);
    return head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
}

}  // namespace

void set_pause_time(double interval)
{
    run_ctx->pause_interval = interval <= 0 ? 1 : interval;
}

double get_pause_time()
{
    return run_ctx->pause_interval <= 0 ? 1 : run_ctx->pause_interval;
}

void default_game_interval(model_hnd model)
{
    if (!run_ctx->sess_vals || !model) return;
    for (const char *name : {"GAME INTERVAL", "SAVEPER", "TIME STEP"}) {
        char writable[32];
        std::snprintf(writable, sizeof writable, "%s", name);
        const tag_sym_entry *e = sym_entry(model, find_symbol(model, writable, 0));
        if (!e || e->first_slot < 0 || e->first_slot >= model_slot_count(model)) continue;
        set_pause_time(run_ctx->sess_vals[e->first_slot]);
        return;
    }
}

namespace {

// The run file gets its values again after a step of the held run: 0, or -1 when it
// could not be written (reported).
int write_held_results()
{
    unload_all_runs(0);  // a loaded copy of the file would go stale
    return write_results(nullptr);
}

// The protected part of going on: holds nothing with a destructor (the trap jumps into it).
int32_t resume_trapped(bool changed, bool at_initialisation)
{
    tag_abort_point point;
    int32_t r;
    fp_arm_run_point(&point);
    if (sigsetjmp(point.env, 1) == 0) {
        r = resume_game_loop(changed, at_initialisation);
    } else {
        fp_report_trap();
        r = run_failure(1);
    }
    fp_disarm_run_point(&point);
    return r;
}

// Goes on with the held run to run_ctx->next_pause or FINAL TIME under the run's floating-point
// trap, writing the run file (write) when it stops. The loop's result, -1 when the file
// could not be written.
int32_t resume_held_run(bool write)
{
    const bool changed = game_changed_at_pause();
    const bool at_initialisation = game_paused_at_initialisation();
    set_stop_request(stop_none);
    game_segment_begin();
    int32_t r;
    {
        fp_run_scope exceptions;
        fp_trap_install();
        run_ctx->simulation_state = 5;
        r = resume_trapped(changed, at_initialisation);
        run_ctx->simulation_state = 4;
        fp_trap_restore();
    }
    if (write && r >= 0 && write_held_results() < 0) r = -1;
    if (run_ctx->save_lost && r >= 0) r = -1;
    return r;
}

enum class segment_kind { start, go_on, replay_step };

// One stretch of the game, from its start or the pause held to the next pause: the run is
// set up and initialised (start) or goes on (go_on writes the run file; a replay step
// does not). 1 when the run paused or reached FINAL TIME; 0 when it failed (599: the
// values up to the failure are written, the game stays, to be backed up or ended).
int run_segment(model_hnd model, segment_kind kind, int flags)
{
    const int64_t saved_target = run_ctx->report_target;
    void *saved_window = report_context();
    if (!saved_window) {
        set_report_window_title(GetResourceString(msg_game_window_title));
        run_ctx->report_target = -1;
    }
    change_job_count(1);
    change_scratch_hold(1);
    tag_run_request *request = model_run_request(model);
    const uint32_t files_before = run_results_written();
    int32_t result = simulate_done;
    if (kind == segment_kind::start) {
        game_segment_begin();
        // a replay keeps the limit the game started with
        result = request ? simulate(model, request, 0, run_ctx->memory_limit_mb) : simulate_refused;
    } else if (resume_held_run(kind == segment_kind::go_on) < 0) {
        result = simulate_stopped;
    }
    change_scratch_hold(-1);
    run_ctx->report_target = saved_target;
    set_report_context(saved_window);

    // a floating-point error ends the run "done", but short of its pause
    if (result > simulate_done || game_segment_failed()) {
        clear_progress();
        change_job_count(-1);  // before the message: a kind-8 report may leave this frame
        report(0, msg_box_error, "%s", GetResourceString(msg_simulation_failed));
        return 0;
    }
    run_ctx->run_state = game_is_paused() && game_pauses().size() == 1 ? game_at_first_save : game_paused;
    // the first pause has saved nothing, so it wrote no file to show
    if (flags == 0 && request && run_results_written() != files_before) {
        // the display runs belong to the model-file layer
        const char *name = run_request_text(model, request->run_name);
        if (name)
            engine_services.add_display_run(model, 1, change_extension(name, file_kind_run_data_x, 1), 0, 0);
    }
    clear_progress();
    change_job_count(-1);
    return 1;
}

// The index of the pause a back-up goes to: the one before the pause held (the last one
// when the game finished or failed), or the earlier pause nearest to the time in text.
// -1 when there is none.
int64_t back_up_target(const char *time_text)
{
    const std::vector<double> &pauses = game_pauses();
    const int64_t held = game_is_paused() ? static_cast<int64_t>(pauses.size()) - 1
                                          : static_cast<int64_t>(pauses.size());
    if (held <= 0) return -1;
    double wanted;
    if (!time_text || !*time_text || std::sscanf(time_text, "%lf", &wanted) != 1) return held - 1;
    int64_t nearest = 0;
    for (int64_t i = 1; i < held; i++)
        if (std::fabs(pauses[i] - wanted) < std::fabs(pauses[nearest] - wanted)) nearest = i;
    return nearest;
}

// Frees the held run, as the end of a run does.
void release_held_run()
{
    if (run_ctx->run_pool) end_run();
    discard_random_streams(0);
}

// Plays the game again from INITIAL TIME to the pause at time, pausing where the log set
// values and setting them there, exactly as the game first went: true when it got there.
bool replay_to(model_hnd model, double time, const std::vector<tag_game_setting> &log)
{
    run_ctx->next_pause = -HUGE_VAL;
    if (!run_segment(model, segment_kind::start, 1)) return false;
    size_t next = 0;
    while (next < log.size()) {
        const double at = log[next].time;
        if (game_pause_time() < at) {
            run_ctx->next_pause = at;
            if (!run_segment(model, segment_kind::replay_step, 1) || !game_is_paused() || game_pause_time() != at)
                return false;
        }
        for (; next < log.size() && log[next].time == at; next++)
            if (!set_gaming_value(log[next].slot, log[next].value)) return false;
    }
    if (game_pause_time() >= time) return game_pause_time() == time;
    run_ctx->next_pause = time;
    return run_segment(model, segment_kind::go_on, 0) && game_is_paused() && game_pause_time() == time;
}

}  // namespace

int start_game(model_hnd model, int64_t memory_limit_mb)
{
    if (run_ctx->run_state != 0 || !model || run_ctx->simulation_state != 0) return 0;
    run_ctx->memory_limit_mb = memory_limit_mb;
    // the interval and the start values come from this model's own arrays
    drop_stale_run_buffers(model);
    if (!run_ctx->sess_vals) alloc_run_buffers(model, 0, 1);
    if (run_ctx->pause_interval <= 0) default_game_interval(model);
    game_clear();
    run_ctx->run_state = game_paused;
    run_ctx->next_pause = -HUGE_VAL;  // the first pause follows initialisation
    if (run_segment(model, segment_kind::start, 0)) return 1;
    end_game();
    return 0;
}

int continue_game(int flags, int set_next)
{
    if (run_ctx->run_state == 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_game));
        return 0;
    }
    if (!game_is_paused()) {
        report(0, msg_box_error, "%s", GetResourceString(msg_game_cannot_go_on));
        return 0;
    }
    if (set_next) run_ctx->next_pause = game_pause_time() + get_pause_time();
    return run_segment(run_ctx->model, segment_kind::go_on, flags);
}

void back_up_game(const char *time_text)
{
    if (run_ctx->run_state == 0 || run_ctx->run_state == game_at_first_save) return;
    const int64_t target = back_up_target(time_text);
    if (target < 0) return;
    const double time = game_pauses()[target];
    game_drop_from_pause(static_cast<size_t>(target));
    const std::vector<tag_game_setting> log = game_settings();
    std::vector<double> pauses = game_pauses();
    pauses.push_back(time);

    // the model of the held run, which the replay sets up again
    const model_hnd model = run_ctx->model;
    release_held_run();
    game_clear();
    run_ctx->run_state = game_paused;
    if (!replay_to(model, time, log)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_backup_read_failed));
        end_game();
        return;
    }
    game_restore_pauses(pauses);
    run_ctx->run_state = target == 0 ? game_at_first_save : game_paused;
    update_tool_windows(-1);
}

void end_game()
{
    // The gauge table and the game window of a gaming tool are never made in this
    // program, so there is nothing of theirs to release.
    if (run_ctx->run_pool) end_run();
    game_clear();
    discard_random_streams(1);
    reset_run_buffers();
    run_ctx->run_state = 0;
}

char *resolve_file_argument(model_hnd model, const char *text, int w1, int w2, int w3, int w4, int kind, int dialog_flags)
{
    if (!text) return nullptr;
    const size_t length = std::strlen(text);
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
        char *bare = scratch_strdup(text + 1);
        bare[length - 2] = '\0';
        text = bare;
    }
    const char *extension = kind >= 0 && kind < n_file_kinds ? file_extension_table[kind] : nullptr;
    char *result = nullptr;
    if (text[0] == '?') {
        const char *title = text + 1;
        if (*title == '!') {
            title++;
            if (w1 == 0 && w2 == 0 && w3 == 0 && w4 == 0) w1 = w3 = 8;
        }
        result = prompt_file_name(title, "", dialog_flags, w1, w2, w3, w4, 0, extension);
    } else if (text[0] == '!') {
        const char *name = current_run_name(model);
        if (name) result = extension ? change_extension(name, kind, 1) : scratch_strdup(name);
    } else if (text[0] == '@') {
        result = scratch_strdup(text + 1);
    } else {
        result = to_forward_slashes(text);
    }
    return result && *result ? result : nullptr;
}

int accept_all_hook(void *, void *, void *, void *)
{
    return 1;
}
