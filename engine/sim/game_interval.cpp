// The game interval, continuing and backing up a game, ending it, and the file-argument
// and accept-all entry points.
#include "engine/sim/game_interval.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gui_services.h"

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
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/rundata/run_value_helpers.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/run_driver.h"

namespace {


constexpr uint8_t game_paused = 2;
constexpr uint8_t game_at_first_save = 4;

// The busy count (non-zero while an engine job or modal dialog runs: slider clicks are
// ignored meanwhile) and the scratch hold count, changed under the tool mutex because the
// main thread reads them.
void change_busy_count(int by)
{
    lock_with_timeout(&GV.counters_mutex, -1);
    engine_preferences.worker_job_count += by;
    pthread_mutex_unlock(&GV.counters_mutex);
}

void clear_progress()
{
    progress_printf(1, "%s", "");
}

const char *current_run_name()
{
    tag_run_request *request = model_run_request(GV.current_model);
    return request ? run_request_text(GV.current_model, request->run_name) : nullptr;
}

int64_t model_slot_count()
{
    tag_model_block *head = model_head(GV.current_model);
    return head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
}

}  // namespace

void set_pause_time(double interval)
{
    GV.pause_interval = interval <= 0 ? 1 : interval;
}

double get_pause_time()
{
    return GV.pause_interval <= 0 ? 1 : GV.pause_interval;
}

void default_game_interval()
{
    if (!GV.sess_vals || !GV.current_model) return;
    for (const char *name : {"GAME INTERVAL", "SAVEPER", "TIME STEP"}) {
        char writable[32];
        std::snprintf(writable, sizeof writable, "%s", name);
        const tag_sym_entry *e = sym_entry(GV.current_model, find_symbol(GV.current_model, writable, 0));
        if (!e || e->first_slot < 0 || e->first_slot >= model_slot_count()) continue;
        set_pause_time(GV.sess_vals[e->first_slot]);
        return;
    }
}

int continue_game(int flags, int set_next)
{
    if (GV.run_state == 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_no_game));
        return 0;
    }
    GV.run_state = game_paused;
    if (set_next && GV.sess_vals) GV.next_pause = GV.sess_vals[0] + get_pause_time();

    const int64_t saved_target = GV.report_target;
    void *saved_window = GV.report_context;
    if (!saved_window) {
        set_report_window_title(GetResourceString(msg_game_window_title));
        GV.report_target = -1;
    }
    change_busy_count(1);
    change_scratch_hold(1);
    tag_run_request *request = model_run_request(GV.current_model);
    const int32_t result = request ? simulate(request, 0) : simulate_refused;
    change_scratch_hold(-1);
    GV.report_target = saved_target;
    GV.report_context = saved_window;

    if (result > simulate_done) {
        clear_progress();
        change_busy_count(-1);  // before the message: a kind-8 report may leave this frame
        report(0, msg_box_error, "%s", GetResourceString(msg_simulation_failed));
        return 0;
    }
    if (flags == 0) {
        // the display runs belong to the model-file layer
        const char *name = run_request_text(GV.current_model, request->run_name);
        if (name)
            engine_services.add_display_run(GV.current_model, 1, change_extension(name, file_kind_run_data_x, 1), 0, 0);
    }
    clear_progress();
    change_busy_count(-1);
    return 1;
}

void back_up_game(const char *time_text)
{
    if (GV.run_state == 0 || GV.run_state == game_at_first_save || !GV.sess_vals) return;
    tag_model_block *head = model_head(GV.current_model);
    if (head && head->memory_slot_count != 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_backup_special_levels));
        return;
    }
    double target = GV.sess_vals[0] - get_pause_time();
    if (time_text && *time_text) std::sscanf(time_text, "%lf", &target);

    GV.message_counts[msg_error] = 0;
    GV.report_target = -1;
    GV.last_time_index = 0;
    const char *name = current_run_name();
    const int run = name ? find_run(name) : -1;
    const int64_t read = run >= 0 ? run_values_at_time(run, GV.sess_vals, 1, target) : 0;
    end_report_batch();
    GV.next_pause = GV.sess_vals[0];

    // values that were not read would let the game go on from the wrong time
    if (GV.message_counts[msg_error] > 0 || read <= 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_backup_read_failed));
        end_game();
        return;
    }
    GV.run_state = game_paused;
    continue_game(0, 0);
    GV.run_state = GV.last_time_index == 1 ? game_at_first_save : game_paused;
    update_tool_windows(-1);
}

void end_game()
{
    // The gauge table and the game window of a gaming tool are never made in this
    // program, so there is nothing of theirs to release.
    discard_random_streams(1);
    reset_run_buffers();
    GV.run_state = 0;
}

char *resolve_file_argument(const char *text, int w1, int w2, int w3, int w4, int kind, int dialog_flags)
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
        const char *name = current_run_name();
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
