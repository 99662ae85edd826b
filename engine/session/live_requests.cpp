// The live worker: the request record, the hand-over between callers and the worker, the
// serving of one request, and the flag word the main thread's handler reads.
#include "engine/session/live_requests.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/classic_run_fields.h"
#include "engine/files/live_overrides.h"
#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/model/constant_values.h"
#include "engine/model/model_block.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/main_ctx_run.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/simulate_command.h"
#include "engine/session/value_caches.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/test_inputs.h"
#include "engine/runtime/live_state.h"

live_run_fn live_run_command = run_live_command;

namespace {

constexpr int message_live_results = 1026;
constexpr uint8_t state_after_live_run = 3;
constexpr uint8_t state_stopped = 0;
constexpr int job_count_of_a_run = 1000;
constexpr int flush_lock_ms = 10000;  // as long as a live run's write of its results waits

// The one request record; read and written under request_mutex.
struct tag_live_request {
    int32_t code;
    int32_t previous_state;
    std::string run_name;
    bool has_run_name;
    tag_live_slider *slider;
};

pthread_mutex_t request_mutex = PTHREAD_MUTEX_INITIALIZER;
tag_live_request request_record = {0, -1, "", false, nullptr};
std::atomic<uint32_t> flag_word{0};
std::atomic<bool> in_progress{false};
std::atomic<bool> graph_error{false};
std::atomic<int> workers{0};
tag_live_times times = {{0, 0}, {-1, -1}};
std::string base_run_name;  // the model's run name the live base belongs to
// Set by a stop once the last live run is in its in-memory file; flush_live_run_files
// writes the file to disk when the worker has gone.
std::atomic<bool> memory_runs_left{false};

void set_in_progress(bool on) { in_progress.store(on); }

// With stop_run the run under way is asked to stop, under the same lock: the worker clears
// the stop request as it takes a request, so a stop asked for a run it has taken is never
// lost to the start of that run.
void store_request(int32_t code, const char *run_name, tag_live_slider *slider, int32_t previous_state, bool keep_rest,
                   bool stop_run = false)
{
    pthread_mutex_lock(&request_mutex);
    request_record.code = code;
    request_record.has_run_name = run_name != nullptr;
    request_record.run_name = run_name ? run_name : "";
    if (!keep_rest) {
        request_record.slider = slider;
        request_record.previous_state = previous_state;
    }
    if (stop_run) set_stop_request(stop_at_once);
    pthread_mutex_unlock(&request_mutex);
}

void stop_running_request()
{
    pthread_mutex_lock(&request_mutex);
    set_stop_request(stop_at_once);
    pthread_mutex_unlock(&request_mutex);
}

// The worker's side: the newest request, and a stop request cleared for its run.
tag_live_request take_request()
{
    pthread_mutex_lock(&request_mutex);
    tag_live_request taken = request_record;
    set_stop_request(stop_none);
    pthread_mutex_unlock(&request_mutex);
    return taken;
}

const char *model_run_name()
{
    tag_model_settings *s = settings_of(current_model());
    tag_run_request *request = model_run_request(current_model());
    return s && request ? settings_heap_text(s, request->run_name) : nullptr;
}

// A live run that writes its results writes the run of the model's run name, which may
// have changed since the live mode began (a run under a chosen name, and the name given
// back after it). A file written to disk under a new name is made ready as every run's is
// (a loaded run of it is unloaded); one that cannot be written fails the run's write,
// which reports it.
void follow_model_run_name()
{
    const char *name = model_run_name();
    if (!name || !*name || !run_ctx->run_pool || (run_ctx->run_name && strcmp(run_ctx->run_name, name) == 0)) return;
    if (run_ctx->live_run_on_disk) prepare_output_file(change_extension(name, file_kind_run_data_x, 1));
    run_ctx->run_name = block_pool_strdup(run_ctx->run_pool, name);
}

void start_worker()
{
    reset_event(GV.run_request_event);
    workers.fetch_add(1);
    if (!run_in_thread(drevlin_worker, nullptr, 1)) workers.fetch_sub(1);
}


// Copies of the start images the sliders' reset goes back to; end_run frees them.
void take_start_snapshot()
{
    tag_model_block *head = model_head(current_model());
    if (!head || !run_ctx->value_vector) return;
    size_t n = static_cast<size_t>(run_ctx->n_slots > 0 ? run_ctx->n_slots : 1);
    const double *image = run_ctx->sess_vals ? run_ctx->sess_vals : run_ctx->model_arrays_keep.values;
    sized_free(run_ctx->drevlism_start_level_hndl);
    run_ctx->drevlism_start_level_hndl = static_cast<double *>(sized_alloc(n * sizeof(double)));
    if (run_ctx->drevlism_start_level_hndl && image) std::memcpy(run_ctx->drevlism_start_level_hndl, image, n * sizeof(double));
    const void *records = run_ctx->sess_vals ? run_ctx->sess_lookup_recs : run_ctx->model_arrays_keep.lookup_recs;
    size_t record_bytes = static_cast<size_t>(head->lookup_count) * sizeof(tag_lookup_rec);
    sized_free(run_ctx->drevlism_start_tab_hndl);
    run_ctx->drevlism_start_tab_hndl = nullptr;
    if (records && record_bytes) {
        run_ctx->drevlism_start_tab_hndl = sized_alloc(record_bytes);
        if (run_ctx->drevlism_start_tab_hndl) std::memcpy(run_ctx->drevlism_start_tab_hndl, records, record_bytes);
    }
}

// The live run's results become the first display run. When they replace dataset 0 in
// place, the live series buffers filled during the run stay; otherwise the datasets moved
// and the series cache starts again.
void show_live_run()
{
    const char *name = model_run_name();
    tag_model_settings *s = settings_of(current_model());
    if (name && *name && s) {
        std::string file = change_extension(name, file_kind_run_data_x, 1);
        const char *shown = display_run_count(s) > 0 ? settings_heap_text(s, display_run_entry(s, 0)->name) : nullptr;
        bool in_place = shown && file == change_extension(shown, file_kind_run_data_x, 1);
        add_display_run(current_model(), display_run_first, file.c_str(), 1, 1);
        if (in_place) return;
    }
    // the reset starts the save counts again: the first run's saves are what the live
    // dataset serves until the next re-simulation
    int32_t saves = run_ctx->save_count;
    series_cache_reset(current_model(), 0, 0);
    run_ctx->live_save_count = saves > 0 ? saves : 1;
    reset_display_values(0, values_live, 0);
}

void serve_start(int32_t previous_state)
{
    set_live_state(live_starting);
    graph_error.store(false);
    run_ctx->live_start_time = run_ctx->sess_vals ? run_ctx->time : missing_value;
    run_ctx->live_fail_time = 0;  // a failing run sets it to the missing value
    times.counters[0] = times.counters[1] = 0;
    times.base_slots[0] = times.base_slots[1] = -1;
    run_ctx->simulation_state = state_after_live_run;
    // The live run shows in dataset 0. It must be the live dataset before the first save,
    // or the first growth of the live buffers that readers make meanwhile drops them.
    series_cache_reset(current_model(), 0, 0);

    // The main thread reads the live state and the display runs as soon as its wait ends:
    // the end is posted only once both are complete.
    int32_t r = live_run_command(1);
    if (r >= 0 && run_ctx->live_fail_time != missing_value) {
        run_ctx->simulation_state = state_after_live_run;
        run_ctx->live_fail_time = run_ctx->time;
        // the first live run's results are the base of the re-simulations
        times.base_slots[0] = times.base_slots[1] = 0;
        const char *name = model_run_name();
        base_run_name = name ? name : "";
        show_live_run();
        add_live_flags(live_run_done);
        take_start_snapshot();
        set_live_state(live_on);
        newgui_end_wip_windows(0);
        return;
    }
    add_live_flags(live_start_failed);
    set_live_state(live_off);
    run_ctx->simulation_state = static_cast<uint8_t>(previous_state < 0 ? 0 : previous_state);
    if (live_run_command == run_live_command) end_run();
    // the worker ends after this request
    store_request(live_code_stop, nullptr, nullptr, -1, true);
    signal_event(GV.run_request_event);
    newgui_end_wip_windows(1);
}

}  // namespace

uint32_t live_flags() { return flag_word.load(); }
uint32_t take_live_flags(uint32_t rest) { return flag_word.exchange(rest); }
void add_live_flags(uint32_t bits) { flag_word.fetch_or(bits); }
bool live_run_in_progress() { return in_progress.load(); }
bool live_graph_error() { return graph_error.load(); }
const tag_live_times &live_times() { return times; }

int32_t run_live_command(int32_t code)
{
    if (tag_model_block *head = model_head(current_model()))
        live_overrides_sync(static_cast<int64_t>(head->level_slot_count + head->aux_slot_count), head->slot_types);
    const tag_test_input_marks &marks = test_input_marks();
    run_ctx->slider_table = test_input_table();
    run_ctx->slider_mode = marks.flags & test_inputs_in_force ? 1 : 0;
    if (live_state() == live_starting) {
        // the first live run sets the run up and keeps it set up
        int ran = start_simulation_command(sim_command_live, 0, code, 0);
        // a live run stays set up and the command leaves it counted as a busy job; the
        // live mode is no busy job, so main commands stay possible
        if (ran > 0 && live_mode_on()) change_job_count(-job_count_of_a_run);
        return ran > 0 && run_ctx->value_vector ? 1 : -1;
    }
    if (!run_ctx->value_vector) return -1;
    if (code > 0) follow_model_run_name();
    int32_t r = resimulate(code, session_preferences().run_memory_limit_mb);
    if (code >= 0) graph_error.store(r == resimulate_faulted);
    if (code > 0 && r >= 0) {
        const char *name = model_run_name();
        if (name && *name) {
            std::string file = change_extension(name, file_kind_run_data_x, 1);
            add_display_run(current_model(), display_run_first, file.c_str(), 1, 1);
        }
    }
    return r < 0 ? -1 : 1;
}

void request_simulation(int32_t code, const char *run_name, tag_live_slider *slider, int32_t previous_state)
{
    if (times.base_slots[0] == -1 && code == 0) code = 1;
    if (in_progress.load()) {
        if (slider) add_live_flags(live_slider_moved);
        if (code != 0) {
            stop_running_request();
            add_live_flags(code == live_code_stop ? live_stop_waiting : live_request_waiting);
            post_main_frame_message(message_live_results, 0);
        }
        return;
    }
    flag_word.fetch_and(~live_request_waiting);
    set_in_progress(true);
    // A re-simulation in the classic windows runs under the name the run-name field holds
    // now, as Simulate does; an empty field refuses it with a word. A start and a stop are
    // never refused here: the set-up checked the start, and a stop must always end the mode.
    if (code >= 0 && classic_run_fields() &&
        !check_pause_field(current_model(), 0, session_preferences().toolkit_gui != 0)) {
        set_in_progress(false);
        return;
    }
    store_request(code, run_name, slider, previous_state, false);

    if (code == live_code_stop) {
        signal_event(GV.run_request_event);  // the worker ends by itself
        run_drevlin_request(code, run_name, slider, previous_state);
        return;
    }
    if (code == live_code_start) {
        start_worker();
    } else {
        const char *name = model_run_name();
        if (!(name && base_run_name == name)) {
            times.base_slots[0] = times.base_slots[1] = -1;
            base_run_name = name ? name : "";
        }
    }
    reset_event(GV.run_done_event);
    signal_event(GV.run_request_event);
    if (!on_main_thread()) wait_event(GV.run_done_event, 0);
}

int post_drevlin_request(int32_t code, const char *run_name)
{
    if (code == 3) {
        code = 2;
        run_name = "signal";
    }
    if (base_run_name.empty()) {
        const char *name = model_run_name();
        base_run_name = name ? name : "";
        if (code == 0) code = 1;
    }
    store_request(code, run_name, nullptr, -1, true, in_progress.load());
    if (code == live_code_end_worker) {
        signal_event(GV.run_request_event);
        set_in_progress(false);
        return 1;
    }
    set_in_progress(true);
    if (code == live_code_start) start_worker();
    reset_event(GV.run_done_event);
    signal_event(GV.run_request_event);
    return 1;
}

int drevlin_worker(void *)
{
    // the worker runs on the main run context until it ends: no other run may start there
    owner_scope on_main_ctx(main_ctx_runs);
    // the live worker does not count as a busy engine job: main commands stay possible
    change_job_count(-1);
    bool ending = false;
    for (;;) {
        wait_event(GV.run_request_event, 0);
        reset_event(GV.run_request_event);
        tag_live_request r = take_request();
        if (r.code == live_code_stop) {
            signal_event(GV.run_done_event);
            break;
        }
        // The window waits for the start's first run, a named run (the live run saved) and
        // the end's last run, and takes a wait with no engine job under way for one whose end
        // was lost: the worker is a busy job while it serves them (for the end, until it has
        // gone).
        bool awaited = r.code == live_code_start || r.has_run_name;
        if (r.code == live_code_end_worker) {
            r.code = live_code_stop;
            ending = awaited = true;
        }
        if (awaited) change_job_count(1);
        run_drevlin_request(r.code, r.has_run_name ? r.run_name.c_str() : nullptr, r.slider, r.previous_state);
        signal_event(GV.run_done_event);
        if (ending) break;
        if (awaited) change_job_count(-1);
    }
    if (ending) {
        set_live_state(live_off);
        reset_display_values(-1, values_drop, 0);
        newgui_end_wip_windows(0);
    } else {
        change_job_count(1);
    }
    workers.fetch_sub(1);
    return 1;
}

void run_drevlin_request(int32_t code, const char *run_name, tag_live_slider *slider, int32_t previous_state)
{
    if (previous_state < 0) previous_state = run_ctx->simulation_state;
    double used = slider ? slider->value.load() : 0;
    if (code >= 0) {
        // a live run writes its run into memory; a named one keeps its run on disk
        const uint8_t on_disk = run_ctx->live_run_on_disk;
        if (run_name) run_ctx->live_run_on_disk = 1;
        int32_t r = live_run_command(code);
        run_ctx->live_run_on_disk = on_disk;
        if (run_name) {
            reset_display_values(-1, values_live, 0);
            // the run under a chosen name is made: the field and the model take the name back
            classic_set_run_name(current_model(), run_name);
            newgui_end_wip_windows(0);
        }
        bool success = code != 0 && r != -1;
        if (!slider) {
            if (success) flag_word.fetch_and(~live_slider_moved);
        } else {
            double now = slider->value.load();
            if (now != used) add_live_flags(live_slider_moved);
            else if (success) flag_word.fetch_and(~live_slider_moved);
            slider->last_simulated = now;
        }
        if (success) times.base_slots[0] = times.base_slots[1] = 0;  // its results are the base
        add_live_flags(success ? live_run_done : live_run_failed);
        post_main_frame_message(message_live_results, 0);
        set_in_progress(false);
        run_ctx->simulation_state = state_after_live_run;
        return;
    }
    if (code == live_code_stop) {
        live_run_command(-1);
        memory_runs_left.store(true);
        graph_error.store(false);
        flag_word.store(live_stopped);
        // idle again: a state that said "in simulation" kept every later check of this or
        // another model refused, so no model could be opened or simulated after live mode
        run_ctx->simulation_state = state_stopped;
        set_live_state(live_off);
    } else if (code == live_code_start) {
        serve_start(previous_state);
    }
    set_in_progress(false);
    post_main_frame_message(message_live_results, 0);
}

bool live_worker_running() { return workers.load() > 0; }

void flush_live_run_files()
{
    // Once the worker is gone: the flush closes and reopens loaded runs of those files,
    // which must not happen under a live run. A live mode begun meanwhile writes its files
    // anew. The results lock keeps readers on other threads off the runs meanwhile; while
    // it stays taken the files stay in memory.
    if (workers.load() > 0 || live_mode_on() || !memory_runs_left.load()) return;
    if (!lock_with_timeout(&GV.run_values_mutex, flush_lock_ms)) return;
    if (memory_runs_left.exchange(false)) flush_memory_files(-1);
    pthread_mutex_unlock(&GV.run_values_mutex);
}

int end_live_worker(int ms)
{
    if (!live_worker_running()) return 1;
    post_drevlin_request(live_code_end_worker, nullptr);
    return wait_live_worker_ended(ms);
}

int wait_live_worker_ended(int ms)
{
    for (int waited = 0; workers.load() > 0; waited++) {
        if (ms > 0 && waited >= ms) return 0;
        timespec pause{0, 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    if (on_main_thread()) flush_live_run_files();
    return 1;
}
