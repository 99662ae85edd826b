// Sensitivity runs: the header and records appended to the base run's run data file, the
// recording at save times, and the loops of the sampling variants (prepared samples with a
// file, without one and cached, and legacy sampling), each on the worker pool when it can.
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/sim/run_driver.h"
#include "engine/sim/run_memory.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_file.h"
#include "engine/analysis/sensitivity_pool.h"
#include "engine/analysis/sensitivity_to_all.h"

namespace {

constexpr int64_t max_recorded = 65535;

bool is_recorded_constant(uint8_t flag) { return flag >= INITIAL && flag <= LAST_LEVOFF; }
bool is_series(uint8_t flag) { return flag >= 1 && flag < INITIAL; }

int64_t n_recorded(const tag_sens_header *h) { return int64_t{h->n_constants} + h->n_series; }

// All of n bytes, or false.
bool write_whole(int file, const void *bytes, int64_t n) { return n == 0 || file_write(file, bytes, n) == n; }

// The file position where the sensitivity block starts, kept by the run data writer.
int64_t block_start()
{
    tag_model_block *head = model_head(run_ctx->model);
    if (!head || !head->settings) return -1;
    return static_cast<int64_t>(reinterpret_cast<const tag_run_header *>(head->settings)->extra_off);
}

}  // namespace

// Seeks to the block and writes the header with its slot numbers; the first-record offset
// becomes the position reached. False after a failed seek or write.
bool sens_write_header(int file)
{
    tag_sens_state *st = sens_state();
    tag_sens_header *h = st->header;
    int64_t at = block_start();
    if (at <= 0 || file_seek(file, at, 0) != at) return false;
    h->first_record_off = static_cast<uint64_t>(at) + sizeof *h + 8 * n_recorded(h);
    return write_whole(file, h, sizeof *h) && write_whole(file, st->header_slots, 8 * n_recorded(h));
}

// The header's fixed part again, with the count of records in the file; the position is
// left at the end of the records. (Only the fixed part: a block without slots has its
// first record right behind it.)
bool sens_finish_header(int file, int32_t records)
{
    tag_sens_header *h = sens_state()->header;
    h->n_done = records;
    int64_t at = block_start();
    return file_seek(file, at, 0) == at && write_whole(file, h, sizeof *h);
}

// Completes the run data file: committed when every write went through, else closed
// unwritten so that the previous file stays (message 1231, kind 8). The trace goes with
// the runs it traced: kept with the file, thrown away without it.
int sens_close_run_file(int file, int result)
{
    tag_sens_state *st = sens_state();
    if (st->write_failed || !file_commit(file)) {
        if (st->write_failed) file_close_handle(file);
        close_sensitivity_trace(false);
        report(0, msg_box_error, "%s", GetResourceString(msg_sens_write_failed));
        return -1;
    }
    close_sensitivity_trace(true);
    return result;
}

// The shared record buffers and the header's save position, as a recording.
static tag_sens_recording shared_recording()
{
    tag_sens_state *st = sens_state();
    return {st->header->save_index, st->header->first_save_pending, st->constants, st->series};
}

static void keep_shared_position(const tag_sens_recording &r)
{
    tag_sens_header *h = sens_state()->header;
    h->save_index = r.save_index;
    h->first_save_pending = r.first_save_pending;
}

// The recording of the calling thread's simulation: a worker's own, else the shared one
// (whose position the caller keeps with keep_shared_position).
static tag_sens_recording *current_recording(tag_sens_recording *shared)
{
    if (auto *own = static_cast<tag_sens_recording *>(run_ctx->sens_recording)) return own;
    *shared = shared_recording();
    return shared;
}

// Moves the staged saves into their series, each series' run of them at once.
static void move_staged(tag_sens_recording &r)
{
    const int n_series = sens_state()->header->n_series;
    const int32_t first = r.save_index - r.n_staged;
    for (int s = 0; s < n_series; s++) {
        double *to = r.series[s] + first;
        for (int32_t i = 0; i < r.n_staged; i++) to[i] = r.staged[int64_t{i} * n_series + s];
    }
    r.n_staged = 0;
}

static void fill_missing_from(const tag_sens_recording &r, int32_t index)
{
    tag_sens_header *h = sens_state()->header;
    for (int s = 0; s < h->n_series; s++)
        for (int32_t i = index; i < h->n_saves; i++) r.series[s][i] = missing_value;
}

// After a floating-point error: the constants when no save came yet, the missing value
// from the save index on. (The values the error left are no values at a save time.)
static void record_after_error()
{
    tag_sens_state *st = sens_state();
    tag_sens_header *h = st->header;
    tag_sens_recording shared;
    tag_sens_recording &r = *current_recording(&shared);
    double *values = experiment_values(run_ctx->model);
    if (r.first_save_pending) {
        for (int c = 0; c < h->n_constants; c++) r.constants[c] = values[st->header_slots[c]];
        r.save_index = 0;
        r.first_save_pending = 0;
    }
    fill_missing_from(r, r.save_index);
    r.save_index = h->n_saves;
    if (&r == &shared) keep_shared_position(r);
}

static void report_error_parameters(const char *line_format)
{
    tag_sens_state *st = sens_state();
    double *values = experiment_values(run_ctx->model);
    report(0, msg_info, GetResourceString(msg_sens_fp_error), static_cast<float>(values[0]));
    if (st->method == sens_to_all) return;
    report(0, msg_info, "%s", "with sensitivity parameters:");
    for (tag_sens_param *p = st->parameters; p; p = p->next)
        report(0, msg_info, line_format, slot_display_name(run_ctx->model, p->slot),
               static_cast<float>(values[p->slot]));
}

int64_t sens_record_bytes()
{
    const tag_sens_header *h = sens_state()->header;
    return 8 * (int64_t{h->n_constants} + int64_t{h->n_series} * h->n_saves);
}

void sens_check_recorded(const tag_sens_recording &r)
{
    tag_sens_header *h = sens_state()->header;
    if (r.save_index != h->n_saves) {
        report(0, msg_error, "%s", GetResourceString(msg_sens_save_count));
        if (r.save_index < h->n_saves) fill_missing_from(r, r.save_index);
    }
}

// Writes the record of the simulation just made into r, starting its writeback when asked;
// false after a short write.
static bool write_record_of(tag_sens_recording r, bool start_writeback)
{
    tag_sens_state *st = sens_state();
    tag_sens_header *h = st->header;
    sens_check_recorded(r);
    const int64_t at = file_seek(st->recording_file, 0, 1);
    bool ok = write_whole(st->recording_file, r.constants, 8 * int64_t{h->n_constants});
    // a worker's series lie one behind the other: one write instead of one per series
    bool contiguous = h->n_series > 0;
    for (int s = 1; contiguous && s < h->n_series; s++) contiguous = r.series[s] == r.series[0] + int64_t{s} * h->n_saves;
    if (contiguous)
        ok = ok && write_whole(st->recording_file, r.series[0], 8 * int64_t{h->n_series} * h->n_saves);
    else
        for (int s = 0; ok && s < h->n_series; s++) ok = write_whole(st->recording_file, r.series[s], 8 * int64_t{h->n_saves});
    if (!ok) st->write_failed = true;
    // the records make up nearly all of a large file: on the disk while the runs go on
    if (ok && start_writeback) file_start_writeback(st->recording_file, at, file_seek(st->recording_file, 0, 1) - at);
    return ok;
}

static bool write_record() { return write_record_of(shared_recording(), true); }

int sens_simulate_unwritten(const char *error_line_format, bool *faulted)
{
    tag_sens_state *st = sens_state();
    if (st->recording) {
        if (auto *own = static_cast<tag_sens_recording *>(run_ctx->sens_recording)) {
            own->save_index = 0;
            own->first_save_pending = 1;
        } else {
            st->header->first_save_pending = 1;
        }
    }
    int32_t r = simulate_once(st->recording ? 'S' : 'O');
    if (st->recording) {
        auto *own = static_cast<tag_sens_recording *>(run_ctx->sens_recording);
        if (own && own->n_staged > 0) move_staged(*own);
    }
    if (r < 0) return -1;
    if (faulted) *faulted = r == 1;
    if (r == 1) {
        if (st->recording) record_after_error();
        report_error_parameters(error_line_format);
    }
    return 1;
}

bool sens_write_recorded(const tag_sens_recording &r)
{
    keep_shared_position(r);  // the header's fields end as one thread leaves them
    return write_record_of(r, false);
}

void sens_keep_recorded_position(const tag_sens_recording &r) { keep_shared_position(r); }

int sens_simulate_sample(const char *error_line_format, bool *faulted)
{
    tag_sens_state *st = sens_state();
    if (sens_simulate_unwritten(error_line_format, faulted) < 0) return -1;
    if (!st->recording) return 1;
    return write_record() ? 1 : 0;
}

// The number of records in the file: the simulations made and written.
static int32_t records_written = 0;

int build_sensitivity_header(const uint8_t *flags, int64_t n_slots)
{
    tag_sens_state *st = sens_state();
    std::vector<int64_t> parameters, constants, series;
    for (int64_t s = 0; s < n_slots; s++) {
        if (flags[s] == sens_parameter_flag) parameters.push_back(s);
        else if (is_recorded_constant(flags[s])) constants.push_back(s);
        else if (is_series(flags[s])) series.push_back(s);
    }
    int64_t c = static_cast<int64_t>(parameters.size() + constants.size());
    int64_t total = c + static_cast<int64_t>(series.size());
    if (total > max_recorded) {
        report(0, msg_error, GetResourceString(msg_sens_too_many_recorded), static_cast<long long>(total));
        return -1;
    }
    auto *h = static_cast<tag_sens_header *>(block_pool_alloc(st->pool, sizeof(tag_sens_header), 0));
    auto *slots = static_cast<int64_t *>(block_pool_alloc(st->pool, 8 * (total > 0 ? total : 1), 0));
    *h = {};
    h->n_parameters = static_cast<uint16_t>(parameters.size());
    h->n_constants = static_cast<uint16_t>(c);
    h->n_series = static_cast<uint16_t>(series.size());
    int64_t k = 0;
    for (int64_t s : parameters) slots[k++] = s;
    for (int64_t s : constants) slots[k++] = s;
    for (int64_t s : series) slots[k++] = s;
    st->header = h;
    st->header_slots = slots;
    return 0;
}

uint8_t *sensitivity_header_bytes()
{
    tag_sens_state *st = sens_state();
    return st->status >= 0 && st->header ? reinterpret_cast<uint8_t *>(st->header) : nullptr;
}

bool alloc_sensitivity_buffers()
{
    tag_sens_state *st = sens_state();
    tag_sens_header *h = st->header;
    if (!h || h->n_saves < 0) return false;
    size_t n = h->n_saves > 0 ? static_cast<size_t>(h->n_saves) : 1;
    double bytes = 8.0 * h->n_series * static_cast<double>(n) + 8.0 * h->n_constants;
    if (!fits_run_memory(bytes)) {
        st->constants = nullptr;
        report(0, msg_error, GetResourceString(msg_sens_memory_refused), int{h->n_series}, int{h->n_saves},
               memory_size_text(bytes).c_str(), memory_size_text(static_cast<double>(run_memory_limit())).c_str());
        return false;
    }
    st->constants = static_cast<double *>(block_pool_alloc(st->pool, 8 * (h->n_constants ? h->n_constants : 1), 1));
    st->series = static_cast<double **>(block_pool_alloc(st->pool, sizeof(double *) * (h->n_series ? h->n_series : 1), 1));
    bool ok = st->constants && st->series;
    for (int s = 0; ok && s < h->n_series; s++) {
        st->series[s] = static_cast<double *>(block_pool_alloc(st->pool, 8 * n, 1));
        ok = st->series[s] != nullptr;
    }
    if (!ok) {
        // recording stops at once: record_sensitivity_values needs every buffer
        st->constants = nullptr;
        report(0, msg_error, "%s", GetResourceString(msg_sens_no_memory));
    }
    return ok;
}

void record_sensitivity_values()
{
    tag_sens_state *st = sens_state();
    tag_sens_header *h = st->header;
    double *values = experiment_values(run_ctx->model);
    if (!h || !st->constants || !values) return;
    tag_sens_recording shared;
    tag_sens_recording &r = *current_recording(&shared);
    if (r.first_save_pending) {
        for (int c = 0; c < h->n_constants; c++) r.constants[c] = values[st->header_slots[c]];
        r.save_index = 0;
        r.n_staged = 0;
        r.first_save_pending = 0;
    }
    if (r.save_index >= h->n_saves) {
        if (&r == &shared) keep_shared_position(r);
        report(0, msg_error, "%s", GetResourceString(msg_sens_save_count));
        return;
    }
    const int64_t *series_slots = st->header_slots + h->n_constants;
    if (r.staged) {
        double *row = r.staged + int64_t{r.n_staged} * h->n_series;
        for (int s = 0; s < h->n_series; s++) row[s] = values[series_slots[s]];
        r.n_staged++;
        r.save_index++;
        if (r.n_staged == sens_staged_saves) move_staged(r);
        return;
    }
    for (int s = 0; s < h->n_series; s++) r.series[s][r.save_index] = values[series_slots[s]];
    r.save_index++;
    if (&r == &shared) keep_shared_position(r);
}

bool sensitivity_sample_file_current()
{
    tag_sens_state *st = sens_state();
    return st->sample_file_open && text_path.input_kind == 1 && text_path.input_name == st->sample_input;
}

void close_sensitivity_sample_file()
{
    tag_sens_state *st = sens_state();
    // another input on top (or the sample file closed by someone else) is left alone
    if (sensitivity_sample_file_current()) pop_line_input();
    st->sample_file_open = false;
    st->sample_input = nullptr;
}

// The stop question of the sample loops: true (the series stopped) to end the runs.
static bool sample_loop_stop_wanted()
{
    int stop = get_stop_request();
    if (stop == stop_none) return false;
    if (stop == stop_series || message_box_printf("%s", GetResourceString(msg_sens_stop_question))) {
        set_stop_request(stop_series);
        close_sensitivity_sample_file();
        return true;
    }
    set_stop_request(stop_none);
    return false;
}

// Runs the simulations of calls, on the worker pool when the run allows it, else one after
// another on this thread.
static void run_samples(tag_sens_pool_calls &calls, const char *error_line_format)
{
    if (sens_pool_run(calls, error_line_format)) return;
    for (int64_t k = 0; calls.next(k); k++)
        if (!calls.done(k, sens_simulate_sample(error_line_format, nullptr), false)) break;
}

void run_sensitivity_loop()
{
    tag_sens_state *st = sens_state();
    // The trace line of a simulation is written in run order, from the values it ended
    // with and the parameter it varied, which the sampling has moved past by then.
    std::deque<const tag_sens_param *> varied;
    const double *ended_values = nullptr;
    tag_sens_pool_calls calls;
    calls.next = [st, &varied](int64_t) {
        if (get_stop_request() == stop_series) return false;
        if (!next_sensitivity_sample()) return false;
        if (st->recording) {
            if (st->method == sens_from_file)
                progress_printf(1, GetResourceString(msg_sens_progress_sample), st->simulation_index);
            else
                progress_printf(1, GetResourceString(msg_sens_progress_of), st->simulation_index,
                                static_cast<int>(sensitivity_simulation_count()));
        }
        if (sample_loop_stop_wanted()) return false;
        varied.push_back(st->current);
        return true;
    };
    calls.stop_wanted = sample_loop_stop_wanted;
    if (st->trace_file) calls.ended = [&ended_values](int64_t, const double *values) { ended_values = values; };
    calls.done = [st, &varied, &ended_values](int64_t, int made, bool) {
        const tag_sens_param *p = varied.empty() ? nullptr : varied.front();
        if (!varied.empty()) varied.pop_front();
        const double *values = ended_values ? ended_values : experiment_values(run_ctx->model);
        ended_values = nullptr;
        if (made < 0) {
            // stopped inside the simulation: its record is not written
            set_stop_request(stop_series);
            close_sensitivity_sample_file();
            return false;
        }
        if (!st->recording) return true;
        if (made == 0) return false;
        records_written++;
        write_sensitivity_trace_line(values, p);
        return true;
    };
    run_samples(calls, "\t%s = %g");
}

int run_sensitivity(int file)
{
    tag_sens_state *st = sens_state();
    if (st->method == sens_to_all) return run_sensitivity_to_all(file);
    if (st->seed < 0) return run_sensitivity_legacy(file);
    return run_sensitivity_simulations(file);
}

int run_sensitivity_simulations(int file)
{
    tag_sens_state *st = sens_state();
    st->write_failed = false;
    records_written = 0;
    if (!st->header || !sens_write_header(file)) {
        st->write_failed = st->header != nullptr;
        if (!st->header) report(0, msg_error, "%s", GetResourceString(msg_sens_setup_failed));
        return sens_close_run_file(file, -1);
    }
    if (st->status < 0) {
        report(0, msg_error, "%s", GetResourceString(msg_sens_setup_failed));
        sens_finish_header(file, 0);
        return sens_close_run_file(file, -1);
    }
    if (st->status == 0) {
        if (!alloc_sensitivity_buffers() || prepare_sensitivity_samples() < 0) {
            if (!sens_finish_header(file, 0)) st->write_failed = true;
            return sens_close_run_file(file, -1);
        }
    }
    progress_printf(1, "%s", "");
    {
        quiet_level_scope quiet(st->warnings == 1 ? 0 : 1);
        set_stop_request(stop_none);
        if (st->trace && !open_sensitivity_trace(run_ctx->run_name)) st->trace = 0;
        if (st->trace_file) write_sensitivity_trace_header();

        st->recording = true;
        st->recording_file = file;
        run_sensitivity_loop();
        st->recording = false;
        st->recording_file = -1;
        close_sensitivity_sample_file();
        if (!sens_finish_header(file, records_written)) st->write_failed = true;
    }
    return sens_close_run_file(file, 1);
}

int run_sensitivity_without_file()
{
    tag_sens_state *st = sens_state();
    if (st->status < 0) {
        report(0, msg_error, "%s", "Sensitivity control file missing or unreadable");
        return -1;
    }
    if (st->status == 0) {
        if (st->seed < 0) {
            report(0, msg_warning, "%s", "Negative random seed not supported for stochastic optimization; using ABS(seed)");
            st->seed = -st->seed;
        }
        if (st->method == sens_from_file) st->method = sens_file_cached;
        if (prepare_sensitivity_samples() < 0) return -1;
    } else {
        restart_sensitivity_samples();
    }
    st->recording = false;
    st->recording_file = -1;
    run_sensitivity_loop();
    restore_sensitivity_base_values();
    return 1;
}

// The prepared samples without progress, trace or stop question: any stop request ends the
// runs at once with result -1, as does a simulation stopped inside or a failed write.
static void run_cached_loop(int *result)
{
    // the request becomes the series' stop: the simulations handed out before it finish, as
    // on one thread
    auto stop_now = [result] {
        if (get_stop_request() == stop_none) return false;
        set_stop_request(stop_series);
        close_sensitivity_sample_file();
        *result = -1;
        return true;
    };
    tag_sens_pool_calls calls;
    calls.next = [stop_now](int64_t) { return next_sensitivity_sample() && !stop_now(); };
    calls.stop_wanted = stop_now;
    calls.done = [result](int64_t, int made, bool) {
        if (made <= 0) {
            if (made < 0) close_sensitivity_sample_file();
            *result = -1;
            return false;
        }
        records_written++;
        return true;
    };
    run_samples(calls, "%s = %g");
}

// Legacy sampling draws each simulation's values just before it is handed out; a stop is
// asked about (message 1228) and a yes ends the runs with result -1.
static void run_legacy_loop(int *result)
{
    tag_sens_state *st = sens_state();
    auto stop_confirmed = [result] {
        if (get_stop_request() == stop_none) return false;
        if (message_box_printf("%s", GetResourceString(msg_sens_stop_question))) {
            set_stop_request(stop_series);  // asked once: the simulations handed out finish
            close_sensitivity_sample_file();
            *result = -1;
            return true;
        }
        set_stop_request(stop_none);
        return false;
    };
    tag_sens_pool_calls calls;
    calls.next = [st, stop_confirmed](int64_t) {
        if (!next_legacy_sample()) return false;
        if (st->method == sens_from_file)
            progress_printf(1, GetResourceString(msg_sens_progress_sample), st->simulation_index);
        else
            progress_printf(1, GetResourceString(msg_sens_progress_of), st->simulation_index, st->simulation_count);
        return !stop_confirmed();
    };
    calls.stop_wanted = stop_confirmed;
    calls.done = [result](int64_t, int made, bool) {
        if (made < 0) {
            close_sensitivity_sample_file();
            *result = -1;
            return false;
        }
        if (made == 0) return false;
        records_written++;
        return true;
    };
    run_samples(calls, "%s = %g");
}

int run_sensitivity_cached(int file)
{
    tag_sens_state *st = sens_state();
    st->write_failed = false;
    records_written = 0;
    if (!st->header || !sens_write_header(file)) {
        st->write_failed = st->header != nullptr;
        if (!st->header) report(0, msg_error, "%s", "Sensitivity control file missing or unreadable");
        return sens_close_run_file(file, -1);
    }
    int result = 1;
    if (st->status < 0) {
        report(0, msg_error, "%s", "Sensitivity control file missing or unreadable");
        result = -1;
    } else if (st->status == 0) {
        if (!alloc_sensitivity_buffers()) result = -1;
        if (st->seed < 0) {
            report(0, msg_warning, "%s",
                   "Negative random seed not supported for stochastic optimization & Drevlin; using ABS(seed)");
            st->seed = -st->seed;
        }
        if (result > 0 && prepare_sensitivity_samples() < 0) result = -1;
    } else {
        restart_sensitivity_samples();
    }
    st->recording = true;
    st->recording_file = file;
    if (result > 0) run_cached_loop(&result);
    st->recording = false;
    st->recording_file = -1;
    if (!sens_finish_header(file, records_written)) st->write_failed = true;
    return sens_close_run_file(file, result);
}

int run_sensitivity_legacy(int file)
{
    tag_sens_state *st = sens_state();
    report(0, msg_warning, "%s", "Sensitivity random seed < 0; using legacy sampling methods");
    st->write_failed = false;
    records_written = 0;
    if (!st->header || !sens_write_header(file)) {
        st->write_failed = st->header != nullptr;
        if (!st->header) report(0, msg_error, "%s", GetResourceString(msg_sens_setup_failed));
        return sens_close_run_file(file, -1);
    }
    int result = alloc_sensitivity_buffers() ? 1 : -1;
    progress_printf(1, "%s", "");
    {
        quiet_level_scope quiet(st->warnings == 1 ? 0 : 1);
        set_stop_request(stop_none);

        if (result > 0 && begin_legacy_sampling() < 0) {
            report(0, msg_box_error, "More than %d simulations required; too many sensitivity grid points",
                   INT32_MAX);
            result = -1;
        }
        st->recording = true;
        st->recording_file = file;
        if (result > 0) run_legacy_loop(&result);
        st->recording = false;
        st->recording_file = -1;
        close_sensitivity_sample_file();
        if (!sens_finish_header(file, records_written)) st->write_failed = true;
    }
    return sens_close_run_file(file, result);
}
