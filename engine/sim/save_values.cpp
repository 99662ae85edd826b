// The save step, stop requests, pacing and freeing of the saved-value chain.
#include "engine/sim/save_values.h"

#include <pthread.h>
#include <time.h>

#include <cfloat>
#include <cstring>

#include "engine/model/model_block.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/run_memory.h"
#include "engine/runtime/live_state.h"

namespace {

constexpr int save_lock_ms = 500;
constexpr int release_lock_ms = 1000;
constexpr uint32_t first_record_bit = 256;  // replaced by 1 on the first map
constexpr float missing_f32 = static_cast<float>(missing_value);
// The progress code of TIME: the first line, with a Stop button, at most ten a second.
constexpr int progress_time_code = -1;

double clamp_to_float_range(double x)
{
    if (x > FLT_MAX) return FLT_MAX;
    if (x < -FLT_MAX) return -FLT_MAX;
    return x;
}

int32_t tick_count_ms()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int32_t>(static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

void sleep_ms(int ms)
{
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Asks what to do with a stop request other than 2 and 3: 0 go on, -1 stop now, or a
// positive answer (end after this save).
int ask_about_stop()
{
    if (toolkit_gui_active() && get_sim_mode() >= 1) {
        int answer = message_box_printf("%s", GetResourceString(msg_stop_box));
        if (answer == 0) {
            set_sim_mode(1, 0);
            return 0;
        }
        if (answer == 1) set_sim_mode(0, 0);
        return -1;
    }
    // Yes ends the run after this save, No stops it now, Cancel goes on.
    int answer = ask_yes_no_cancel(GetResourceString(msg_stop_question), run_ctx->time);
    if (answer == -1) return 0;
    if (answer == 0) return -1;
    return answer;
}

// The answer of the save step to the stop request: 0 go on, -1 stop now, positive: end
// after this save. A request that lets the save go on is cleared.
int answer_stop_request()
{
    int request = get_stop_request();
    if (request == stop_none) return 0;
    if (request == stop_at_once) return -1;
    int result = request == 2 ? 1 : ask_about_stop();
    if (result >= 0) set_stop_request(stop_none);
    return result;
}

// Pool memory for the chain. Every request is a multiple of 8 bytes, so that records and
// values keep the 8-byte alignment of the pool's first block (the pool itself rounds to 4).
// null also when the run's memory limit is reached: the run then ends as when memory ran out.
void *chain_alloc(size_t bytes)
{
    size_t rounded = (bytes + 7) & ~size_t{7};
    if (!take_saved_values_memory(rounded)) return nullptr;
    return block_pool_alloc(run_ctx->save_pool, rounded, 1);
}

// A new change map when the record's bit has passed 128; false when the pool is exhausted.
bool open_change_map(save_record *record)
{
    if (record->change_bit <= 128) return true;
    record->change_map = static_cast<uint8_t *>(chain_alloc(run_ctx->n_saved));
    record->change_bit = 1;
    return record->change_map != nullptr;
}

// Appends an empty record to the chain (creating the pool at the first save); null when
// memory ran out.
save_record *append_record()
{
    if (!run_ctx->save_pool) {
        size_t chunk = run_ctx->n_slots > 10000 ? 1000000 : static_cast<size_t>(run_ctx->n_slots) * 100;
        run_ctx->save_pool = create_block_pool(chunk);
        reset_saved_values_memory();
        run_ctx->n_saved = 0;
        for (int64_t s = 0; s < run_ctx->n_slots; s++)
            if (is_saved_type(run_ctx->save_types[s])) run_ctx->n_saved++;
        auto *record = static_cast<save_record *>(chain_alloc(sizeof(save_record)));
        if (!record) return nullptr;
        record->change_bit = first_record_bit;
        run_ctx->save_head = run_ctx->save_tail = record;
        return open_change_map(record) ? record : nullptr;
    }
    auto *record = static_cast<save_record *>(chain_alloc(sizeof(save_record)));
    if (!record) return nullptr;
    record->change_bit = run_ctx->save_tail->change_bit * 2;
    record->change_map = run_ctx->save_tail->change_map;
    run_ctx->save_tail->next = record;
    run_ctx->save_tail = record;
    return open_change_map(record) ? record : nullptr;
}

// Landing of a floating-point fault while values were copied: names every value outside
// the float range and stores the changed values clamped.
void report_unsaveable_values(save_record *record)
{
    const double *vals = run_ctx->value_vector;
    int64_t n = 0;
    for (int64_t s = 0, k = 0; s < run_ctx->n_slots; s++) {
        if (!is_saved_type(run_ctx->save_types[s])) continue;
        if (vals[s] > FLT_MAX || vals[s] < -FLT_MAX)
            report(0, msg_error, GetResourceString(msg_value_cannot_be_saved), slot_display_name(run_ctx->model, s),
                   vals[s]);
        if (record->change_map[k] & record->change_bit) record->values[n++] = clamp_to_float_range(vals[s]);
        k++;
    }
}

// Marks the saved slots that changed since the last save in the record's map and copies
// their values; TIME alone when nothing changed. Holds nothing with a destructor: a
// floating-point fault may jump out of it.
int fill_record(save_record *record)
{
    const double *vals = run_ctx->value_vector;
    double *last = run_ctx->last_saved;
    int64_t changed = 0;
    for (int64_t s = 0, k = 0; s < run_ctx->n_slots; s++) {
        if (!is_saved_type(run_ctx->save_types[s])) continue;
        if (vals[s] != last[s]) {
            record->change_map[k] |= static_cast<uint8_t>(record->change_bit);
            changed++;
        }
        k++;
    }
    if (changed == 0) {
        if (live_mode_on() && toolkit_gui_active()) return -1;
        report(0, msg_box_internal, "%s", "NOT EVEN TIME CHANGING");
        record->change_map[0] |= static_cast<uint8_t>(record->change_bit);
        changed = 1;
    }
    record->values = static_cast<double *>(chain_alloc(changed * sizeof(double)));
    if (!record->values) return -2;

    tag_abort_point point;
    fp_arm_save_point(&point);
    if (sigsetjmp(point.env, 1) != 0) {
        fp_report_trap();
        report_unsaveable_values(record);
        run_ctx->fp_in_save = 0;
        pthread_mutex_unlock(&GV.run_values_mutex);
        fp_jump_to_run_point();
    }
    run_ctx->fp_in_save = 1;
    int64_t n = 0;
    for (int64_t s = 0, k = 0; s < run_ctx->n_slots; s++) {
        if (!is_saved_type(run_ctx->save_types[s])) continue;
        if (record->change_map[k] & record->change_bit) record->values[n++] = vals[s];
        k++;
    }
    run_ctx->fp_in_save = 0;
    fp_disarm_save_point(&point);
    std::memcpy(last, vals, run_ctx->n_slots * sizeof(double));
    return 0;
}

// Writes the values of this save into the live series buffers at place save_count, after
// growing them when they are full. Holds nothing with a destructor: a floating-point
// fault may jump out of it to the run's abort point (the lock released).
void fill_live_buffers(const double *vals)
{
    if (run_ctx->save_count >= live_buffer_capacity()) grow_live_buffers();
    tag_series_cache *c = series_cache();
    if (!c || !c->live_table || run_ctx->save_count >= c->live_capacity) return;

    tag_abort_point point;
    fp_arm_save_point(&point);
    if (sigsetjmp(point.env, 1) != 0) {
        fp_report_trap();
        run_ctx->fp_in_save = 0;
        pthread_mutex_unlock(&GV.run_values_mutex);
        fp_jump_to_run_point();
    }
    run_ctx->fp_in_save = 1;
    int32_t at = run_ctx->save_count;
    int64_t n = c->n_slots < run_ctx->n_slots ? c->n_slots : run_ctx->n_slots;
    for (int64_t s = 0; s < n; s++) {
        tag_series_entry *e = c->live_table[s];
        if (!e) continue;
        double v = vals[s];
        series_entry_values(e)[at] = v > FLT_MAX || v < -FLT_MAX ? missing_f32 : static_cast<float>(v);
    }
    run_ctx->fp_in_save = 0;
    fp_disarm_save_point(&point);
}

}  // namespace

bool is_saved_type(uint8_t type)
{
    switch (type) {
    case 0:  // left out by the save list
    case EXG:
    case EXG_DYNAMIC:
    case DATA_EQ:
    case INITIAL:
    case CONSTANT:
    case UNCHANGABLE_CONSTANT: return false;
    default: return true;
    }
}

static int save_values_of_step(int final, bool *lost);

namespace {

// Hands a live run's saved step to the toolkit GUI, after the run values lock is let go so
// that the GUI's live-data lock is never taken inside it. The first save of a live run is
// its initial time; a save within half a step of FINAL TIME is its final one.
void pass_live_step(int final)
{
    const double half = run_ctx->time_step / 2;
    newgui_live_run_step(run_ctx->value_vector, run_ctx->save_count == 1, final == 1 || run_ctx->time >= run_ctx->final_time - half,
                         run_ctx->time, half);
}

}  // namespace

int save_step(int final)
{
    bool lost = false;
    int result = save_values_of_step(final, &lost);
    if (result >= 0 && !lost && live_mode_on()) pass_live_step(final);
    return result;
}

// save_step without the hand-over; *lost is set when the lock was not had in time.
static int save_values_of_step(int final, bool *lost)
{
    if (!lock_with_timeout(&GV.run_values_mutex, save_lock_ms)) {
        report(0, msg_error, GetResourceString(msg_save_skipped), run_ctx->time);
        run_ctx->save_lost = 1;
        *lost = true;
        return 0;
    }
    if (live_mode_on()) {
        if (get_stop_request() == stop_at_once) {
            pthread_mutex_unlock(&GV.run_values_mutex);
            return -1;
        }
        if (live_buffer_capacity() > 0) {
            fill_live_buffers(run_ctx->value_vector);
            run_ctx->save_count++;
            // a re-run without results keeps no saved-value chain
            if (!run_ctx->run_name) {
                pthread_mutex_unlock(&GV.run_values_mutex);
                return 0;
            }
        } else {
            run_ctx->save_count++;
        }
    }
    progress_step(progress_time_code, GetResourceString(msg_progress_time), run_ctx->time);
    int result = answer_stop_request();
    if (result < 0) {
        pthread_mutex_unlock(&GV.run_values_mutex);
        return -1;
    }
    double *vals = run_ctx->value_vector;
    if (final == 1)
        for (int64_t s = 0; s < run_ctx->n_slots; s++) vals[s] = clamp_to_float_range(vals[s]);

    save_record *record = append_record();
    int filled = record ? fill_record(record) : -2;
    if (filled == -2) {
        pthread_mutex_unlock(&GV.run_values_mutex);
        saved_values_exhausted();
        return -1;
    }
    if (filled == -1) {
        pthread_mutex_unlock(&GV.run_values_mutex);
        return -1;
    }
    if (!live_mode_on()) run_ctx->save_count++;
    pthread_mutex_unlock(&GV.run_values_mutex);

    if (result == 0 && run_ctx->pause_ptr && !live_mode_on()) pace_run();
    return result;
}

int poll_stop_request(int saves_later)
{
    // a worker's pool decides for it; the user is asked on the thread that writes the records
    if (const int32_t *stop = run_ctx->worker_stop) return __atomic_load_n(stop, __ATOMIC_ACQUIRE) ? -1 : 0;
    int request = get_stop_request();
    if (request == stop_none) return 0;
    if (request == stop_at_once) return -1;
    if (request == 2) {
        if (saves_later) return 0;  // the next save ends the run
        set_stop_request(stop_none);
        return 1;
    }
    int result = ask_about_stop();
    if (result >= 0) set_stop_request(stop_none);
    return result;
}

void pace_run()
{
    int32_t now = tick_count_ms();
    if (run_ctx->pace_start_ms == 0) {
        run_ctx->pace_start_ms = now;
        run_ctx->pace_owed = 0;
        return;
    }
    run_ctx->pace_owed += *run_ctx->pause_ptr;
    int64_t w = static_cast<int64_t>(run_ctx->pace_owed * 50);  // the debt in 20 ms units
    if (w <= 0) return;
    if (w > 150) w = 150;
    for (;;) {
        now = tick_count_ms();
        int32_t units = (now - run_ctx->pace_start_ms) / 20;
        if (units < 0 || units >= w) break;
        sleep_ms(10);
    }
    int32_t spent = now - run_ctx->pace_start_ms;
    run_ctx->pace_owed -= spent > 0 ? spent / 1000.0 : 0.0;  // seconds, fractions kept
    run_ctx->pace_start_ms = now;
}

void grow_live_buffers()
{
    if (run_ctx->live_index < 0) {
        drop_live_series();
        return;
    }
    // room for the saves still to come, and a few more
    double rest = *run_ctx->final_time_ptr - run_ctx->time;
    if (*run_ctx->saveper_ptr > 0) rest /= *run_ctx->saveper_ptr;
    double wanted = run_ctx->save_count + rest + 5.5;
    int32_t capacity = wanted >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(wanted);
    if (capacity <= run_ctx->save_count) capacity = run_ctx->save_count + 1;  // TIME past FINAL TIME
    tag_series_cache *c = series_cache();
    if (!c) return;
    if (c->live_capacity > 0) grow_live_series(capacity, run_ctx->save_count);
    else c->live_capacity = capacity;
}

void saved_values_exhausted()
{
    mark_run_lacked_memory();
    release_saved_values();
    report(0, msg_box_error, "%s", GetResourceString(msg_out_of_memory));
}

void release_saved_values()
{
    if (!lock_with_timeout(&GV.run_values_mutex, release_lock_ms)) return;
    free_block_pool(run_ctx->save_pool);
    run_ctx->save_pool = nullptr;
    run_ctx->save_head = run_ctx->save_tail = nullptr;
    reset_saved_values_memory();
    pthread_mutex_unlock(&GV.run_values_mutex);
}
