// The run driver: simulate, the run set-up, the run body, live re-runs and the end of a
// run.
#include "engine/sim/run_driver.h"

#include <pthread.h>
#include <time.h>

#include <csetjmp>
#include <cstring>

#include "engine/model/constant_values.h"
#include "engine/model/eval_sections.h"
#include "engine/model/fp_control.h"
#include "engine/model/model_check.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/writer.h"
#include "engine/rundata/run_buffers.h"
#include "engine/rundata/run_file_writer.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/log_file.h"
#include "engine/runtime/main_ctx_run.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/fp_trap.h"
#include "engine/sim/interpreter.h"
#include "engine/sim/linearisation_trace.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/run_memory.h"
#include "engine/sim/save_values.h"
#include "engine/sim/stateful_objects.h"
#include "engine/sim/time_loop.h"
#include "engine/sim/worker_ctx.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/live_state.h"

namespace {

constexpr int output_limit_during_run = 128;
constexpr int end_lock_ms = 1000;
constexpr size_t run_pool_chunk = 100000;
// A slot a save list leaves out keeps no type: the run saves nothing of it and its run
// file lists no values for it (a listed constant keeps its one value).
constexpr uint8_t save_type_not_saved = 0;
constexpr uint8_t save_type_saved = TIME_BASE;
constexpr float open_segment_width = 4096.0f;

// Whether simulate opened a level of the log file that end_run must close: set-ups made
// by other callers (live re-runs, the model tests) open none.
bool log_level_held = false;

int32_t tick_count_ms()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int32_t>(static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

// The data series of the run from its data-file list, through the data import.
bool load_data_runs(const char *list)
{
    return setup_run_data(run_ctx->model, list, model_directory()) != 0;
}

// A variable that takes its values from data (no equation of its own) needs a data run to
// read them from; without one its slot would hold the missing value, which the equations
// would then compute with as if it were a number. False (reported, kind 5) for the first
// such slot when the run reads no data.
bool data_variables_have_a_source(const char *data_runs)
{
    if (data_runs && *data_runs) return true;
    tag_model_block *head = model_head(run_ctx->model);
    for (int64_t s = 0; s < run_ctx->n_slots; s++) {
        if (head->slot_types[s] != EXG) continue;
        report(0, msg_error, GetResourceString(msg_no_data_source), slot_display_name(run_ctx->model, s));
        return false;
    }
    return true;
}

// Binds one control variable; a missing one is reported (kind 5).
double *bind_control(const char *name, bool required)
{
    double *value = value_slot_by_name(name);
    if (!value && required) report(0, msg_error, GetResourceString(msg_missing_control), name);
    return value;
}

// Copies the run arrays from the run-buffer images (or, when there are none, from the
// model's own arrays, which the model check filled) into the run's own arrays.
void copy_run_arrays(model_hnd model)
{
    tag_model_block *head = model_head(model);
    drop_stale_run_buffers(model);
    run_ctx->model_arrays_keep = {head->value_vector, head->lookup_records, head->run_structure, head->run_heap};
    set_kept_model_arrays(&run_ctx->model_arrays_keep);
    const double *value_image = run_ctx->sess_vals ? run_ctx->sess_vals : head->value_vector;
    const void *lookup_image = run_ctx->sess_vals ? run_ctx->sess_lookup_recs : head->lookup_records;
    tag_hblk_head **lookup_block = run_ctx->sess_vals ? run_ctx->sess_lookup_block : head->run_structure;
    tag_hblk_head **text_block = run_ctx->sess_vals ? run_ctx->sess_text_block : head->run_heap;

    size_t value_bytes = static_cast<size_t>(run_ctx->n_slots) * sizeof(double);
    size_t lookup_bytes = static_cast<size_t>(head->lookup_count) * sizeof(tag_lookup_rec);
    auto *values = static_cast<double *>(sized_alloc(value_bytes));
    void *records = sized_alloc(lookup_bytes);
    if (value_image) std::memcpy(values, value_image, value_bytes);
    if (lookup_image && lookup_bytes) std::memcpy(records, lookup_image, lookup_bytes);

    head->value_vector = run_ctx->value_vector = values;
    head->lookup_records = run_ctx->lookup_records = records;
    head->run_structure = run_ctx->run_lookup_block = lookup_block ? hblk_copy(lookup_block) : nullptr;
    head->run_heap = run_ctx->run_text_block = text_block ? hblk_copy(text_block) : nullptr;
    run_ctx->lookup_block = head->run_structure;
    run_ctx->lookup_data = head->run_structure ? reinterpret_cast<float *>(*head->run_structure) : nullptr;
    run_ctx->data_words = head->run_heap ? reinterpret_cast<uint32_t *>(*head->run_heap) : nullptr;
}

// Puts the model's own run arrays back after freeing the run's copies.
void restore_model_arrays(tag_model_block *head)
{
    if (!run_ctx->model_arrays_keep.values && !run_ctx->model_arrays_keep.lookup_recs && !run_ctx->model_arrays_keep.lookup_block &&
        !run_ctx->model_arrays_keep.text_block)
        return;
    sized_free(head->value_vector);
    sized_free(head->lookup_records);
    hblk_release(head->run_structure);
    hblk_release(head->run_heap);
    head->value_vector = run_ctx->value_vector = run_ctx->model_arrays_keep.values;
    head->lookup_records = run_ctx->lookup_records = run_ctx->model_arrays_keep.lookup_recs;
    head->run_structure = run_ctx->lookup_block = run_ctx->model_arrays_keep.lookup_block;
    head->run_heap = run_ctx->model_arrays_keep.text_block;
    run_ctx->lookup_data = head->run_structure ? reinterpret_cast<float *>(*head->run_structure) : nullptr;
    run_ctx->data_words = head->run_heap ? reinterpret_cast<uint32_t *>(*head->run_heap) : nullptr;
    run_ctx->run_lookup_block = run_ctx->run_text_block = nullptr;
    run_ctx->model_arrays_keep = {};
}

// The protected part of the run body: initialisation and time loop under the run's abort
// point. Holds nothing with a destructor (the trap jumps into it).
int32_t run_body_trapped(int32_t mode)
{
    tag_abort_point point;
    int32_t r;
    fp_arm_run_point(&point);
    if (sigsetjmp(point.env, 1) == 0) {
        r = initialise_run(mode == 3 ? 'O' : 'R');
        if (mode == 3) r = 0;
    } else {
        fp_report_trap();
        r = run_failure(mode < 3);
    }
    fp_disarm_run_point(&point);
    return r;
}

// simulate_once's protected part; holds nothing with a destructor (the trap jumps into it).
int32_t simulate_once_trapped(int32_t mode_letter, bool *faulted)
{
    tag_abort_point point;
    volatile int32_t r = 0;
    fp_arm_run_point(&point);
    if (sigsetjmp(point.env, 1) == 0) {
        run_ctx->simulation_state = 5;
        // every simulation starts its step control afresh, as a plain run does, so that
        // its values do not depend on the simulation made before it
        run_ctx->rk_substeps = 1;
        r = initialise_run(mode_letter);
    } else {
        fp_report_trap();
        *faulted = true;
    }
    fp_disarm_run_point(&point);
    run_ctx->simulation_state = 4;
    return r;
}

// The trapped preparation of simulate (time-base ranges, lookup records, control values,
// runs the model reads): true when it went through.
bool prepare_run(const char *data_runs)
{
    tag_abort_point point;
    fp_arm_run_point(&point);
    if (sigsetjmp(point.env, 1) != 0) {
        fp_report_trap();
        return false;  // the trap disarmed the point
    }
    set_time_base_ranges(run_ctx->model);
    bind_lookup_records();
    run_ctx->time_step = *run_ctx->time_step_ptr;
    run_ctx->initial_time = *run_ctx->initial_time_ptr;
    run_ctx->final_time = *run_ctx->final_time_ptr;
    run_ctx->saveper = *run_ctx->saveper_ptr;
    bool ok = load_data_runs(data_runs) && data_variables_have_a_source(data_runs);
    fp_disarm_run_point(&point);
    return ok;
}

}  // namespace

int write_results(const char *flags, int *kept_file)
{
    if (kept_file) *kept_file = -1;
    if (!run_ctx->save_head) {
        // a game at its first pause has saved nothing yet, and says nothing of it
        if (run_ctx->run_state == 0) report(0, msg_info, "%s", GetResourceString(msg_nothing_saved));
        return 0;
    }
    if (!run_ctx->run_name || !*run_ctx->run_name) {
        report(0, msg_error, "%s", GetResourceString(msg_no_run_name));
        return -1;
    }
    tag_run_output out{};
    out.model = run_ctx->model;
    out.vals = run_ctx->value_vector;
    out.save_types = run_ctx->save_types;
    out.save_types_own = run_ctx->save_types_own;
    out.last_saved = run_ctx->last_saved;
    out.state_objs = reinterpret_cast<void *const *>(run_ctx->state_objs);
    out.results_mutex = &GV.run_values_mutex;
    run_data_output(&out.data_series, &out.n_data_series, &out.data_times, &out.n_data_times);
    // only a caller that takes the file over may have it left open
    out.sensitivity_record = flags && kept_file ? tools_services.sensitivity_header() : nullptr;
    const char *path = change_extension(run_ctx->run_name, file_kind_run_data_x, 1);
    int file = write_run_file(&out, path, run_ctx->save_head, flags);
    if (file < 0) return -1;
    run_ctx->results_written++;
    if (out.sensitivity_record && kept_file) *kept_file = file;
    return 0;
}

uint32_t run_results_written() { return run_ctx->results_written; }

tag_run_request *model_run_request(model_hnd model)
{
    tag_model_block *head = model_head(model);
    if (!head || !head->settings) return nullptr;
    return reinterpret_cast<tag_run_request *>(reinterpret_cast<uint8_t *>(head->settings) +
                                               settings_run_request_byte);
}

const char *run_request_text(model_hnd model, uint32_t name_off)
{
    tag_model_block *head = model_head(model);
    if (!name_off || !head || !head->settings || !head->settings->heap) return nullptr;
    return hblk_text(head->settings->heap, name_off);
}

int32_t simulate(model_hnd model, tag_run_request *request, int32_t mode, int64_t memory_limit_mb)
{
    main_ctx_run_scope one_run;
    if (!request || !model_head(model)) return simulate_refused;
    run_ctx->memory_limit_mb = memory_limit_mb;
    log_file_control(log_append);
    log_level_held = true;
    clear_run_error_notice();
    run_ctx->payoff_count = 0;
    run_ctx->payoff_total = 0;
    set_stop_request(stop_none);
    reset_message_counts();
    set_message_limits({output_limit_during_run, output_limit_during_run});
    run_ctx->integration = request->integration;
    run_ctx->save_lost = 0;

    const char *sens_control = nullptr, *sens_save_list = nullptr;
    bool take_sensitivity = request->sensitivity_mode == 1 || (request->sensitivity_mode == 0 &&
                                                                live_mode_on() && run_ctx->drevlin_sens > 0);
    if (take_sensitivity) {
        const char *control = run_request_text(model, request->sens_control);
        const char *list = run_request_text(model, request->sens_save_list);
        if (control && list) {
            sens_control = control;
            sens_save_list = list;
        } else {
            report(0, request->sensitivity_mode ? msg_error : msg_info, "%s", GetResourceString(msg_sens_names_missing));
        }
    }
    if (request->sensitivity_variant == 2) {
        // sensitivity to all: the control lines and the save list are the main window's
        sens_control = reserved_list_name(reserved_control);
        sens_save_list = reserved_list_name(reserved_save_list);
    }
    const char *save_list = sens_save_list;
    if (!save_list && request->sensitivity_mode == 0 && !live_mode_on())
        save_list = run_request_text(model, request->save_list);

    run_setup(model, mode, save_list, sens_control, request);
    if (error_count() != 0) {
        end_run();
        set_message_limits({});
        return simulate_refused;
    }
    const char *name = run_request_text(model, request->run_name);
    const char *data_runs = run_request_text(model, request->data_runs);
    char *run_name_copy = block_pool_strdup(run_ctx->run_pool, name ? name : "");
    char *data_runs_copy = data_runs ? block_pool_strdup(run_ctx->run_pool, data_runs) : nullptr;

    if (get_stop_request() < 0 || error_count() != 0) {
        end_run();
        return simulate_refused;
    }

    bool prepared;
    {
        fp_run_scope exceptions;
        fp_trap_install();
        prepared = prepare_run(data_runs_copy);
        fp_trap_restore();
    }
    if (!prepared) {
        report(0, msg_error, "%s", GetResourceString(msg_not_prepared));
        unload_all_runs(0);
        end_run();
        return simulate_refused;
    }
    set_message_count(msg_error, 0);
    unload_all_runs(0);
    if (error_count() != 0) {
        report(0, msg_error, "%s", GetResourceString(msg_unload_failed));
        end_run();
        return simulate_refused;
    }

    // a sequence of simulations shows its count, not the TIME of each of them
    const uint8_t silent = run_ctx->silent_run;
    if (sens_control || request->optimize_variant != 0) run_ctx->silent_run = 1;
    // an optimization makes its simulations first, then the run with the values it found
    int32_t r = request->optimize_variant != 0 && !live_mode_on()
                    ? tools_services.run_optimization(request->optimize_variant, mode, run_name_copy)
                    : run_body(mode, run_name_copy, sens_control);
    run_ctx->silent_run = silent;
    if (live_mode_on()) {
        release_saved_values();
        return simulate_done;  // the run stays set up for re-simulation
    }
    if (run_ctx->run_state != 0) return r >= 0 ? simulate_done : simulate_stopped;  // a game holds its run
    end_run();
    return r >= 0 ? simulate_done : simulate_stopped;
}

void run_setup(model_hnd model, int32_t mode, const char *save_list, const char *sens_control, tag_run_request *request)
{
    if (live_state() == live_on) return;
    run_ctx->model = model;
    tag_model_block *head = model_head(model);
    run_ctx->run_pool = create_block_pool(run_pool_chunk);
    clear_run_lacked_memory();
    run_ctx->pace_start_ms = 0;
    run_ctx->data_cache = nullptr;
    run_ctx->simulation_state = 4;

    run_ctx->n_slots = static_cast<int64_t>(head->level_slot_count + head->aux_slot_count);
    copy_run_arrays(model);
    reset_parse_pool();

    if (mode == 0 && save_list && sens_control) {
        // The save list and the control file decide what the sensitivity records hold
        // (read into the sensitivity header); the base run saves as the model says.
        auto *flags = static_cast<uint8_t *>(sized_alloc(run_ctx->n_slots));
        std::memset(flags, 0, run_ctx->n_slots);
        read_save_list(save_list, flags);
        tools_services.read_sensitivity_control(sens_control, flags);
        sized_free(flags);
        run_ctx->save_types = head->slot_types;
    } else if (mode == 0 && save_list) {
        run_ctx->save_types_own = static_cast<uint8_t *>(sized_alloc(run_ctx->n_slots));
        run_ctx->save_types = run_ctx->save_types_own;
        std::memset(run_ctx->save_types_own, save_type_not_saved, run_ctx->n_slots);
        run_ctx->save_types_own[0] = save_type_saved;
        report(0, msg_info, GetResourceString(msg_reading_save_list), save_list);
        read_save_list(save_list, run_ctx->save_types_own);
    } else {
        run_ctx->save_types = head->slot_types;
    }

    run_ctx->time_ptr = bind_control("Time", true);
    run_ctx->time_step_ptr = bind_control("TIME STEP", true);
    run_ctx->initial_time_ptr = bind_control("INITIAL TIME", true);
    run_ctx->final_time_ptr = bind_control("FINAL TIME", true);
    run_ctx->saveper_ptr = bind_control("SAVEPER", true);
    run_ctx->pause_ptr = bind_control("SIMULATION PAUSE", false);

    int64_t n_levels = static_cast<int64_t>(head->level_slot_count);
    run_ctx->rates = static_cast<double *>(block_pool_alloc(run_ctx->run_pool, (n_levels > 0 ? n_levels : 1) * sizeof(double), 0));
    run_ctx->rates[0] = 1.0;
    run_ctx->last_saved = static_cast<double *>(sized_alloc(run_ctx->n_slots * sizeof(double)));
    if (run_ctx->save_pool) {
        report(0, msg_box_internal, "%s", "sim/init_vec1");
        run_ctx->save_pool = nullptr;
    }
    // model-test runs (modes 1 to 3) also compile the test inputs and constraints
    build_sections(model, mode >= 1 && mode <= 3 ? mode : 0);
    interp_derive_sections();
}

void bind_lookup_records()
{
    tag_model_block *head = model_head(run_ctx->model);
    auto *records = static_cast<tag_lookup_rec *>(run_ctx->lookup_records);
    run_ctx->lookup_note_index = nullptr;  // built afresh for the chains as they are now
    if (!head || !records || !run_ctx->lookup_data) return;
    int64_t n = static_cast<int64_t>(head->lookup_count);

    // Range flags are kept unless messages are damped (the model's range-message settings
    // are not kept by this engine, so damping alone decides).
    if (message_quiet_level() == 0) {
        int64_t previous_first = -1;
        uint64_t previous_flags = 0;
        for (int64_t i = 0; i < n; i++) {
            tag_lookup_warn_block *block = &records[i].warn;
            while (block) {
                if (block->first_slot != previous_first || !previous_flags) {
                    size_t bytes = block->n_slots > 0 ? static_cast<size_t>(block->n_slots) : 1;
                    previous_flags = reinterpret_cast<uint64_t>(block_pool_alloc(run_ctx->run_pool, bytes, 0));
                    previous_first = block->first_slot;
                }
                block->flags = previous_flags;
                block = block->next && head->uses_block
                            ? reinterpret_cast<tag_lookup_warn_block *>(hblk_ptr(head->uses_block, block->next))
                            : nullptr;
            }
        }
    }
    for (int64_t i = 0; i < n; i++) {
        tag_lookup_rec *rec = &records[i];
        int32_t points = lookup_point_count(rec);
        rec->segment = 0;
        if (points < 1) continue;
        const float *X = run_ctx->lookup_data + rec->x_offset;
        const float *Y = run_ctx->lookup_data + rec->y_offset;
        int second = points > 1 ? 1 : 0;
        rec->x0 = X[0];
        rec->x1 = X[second];
        rec->dx = rec->x1 - rec->x0;
        if (rec->dx == 0) rec->dx = open_segment_width;
        rec->y0 = Y[0];
        rec->dy = Y[second] - Y[0];
    }
}

int32_t run_body(int32_t mode, const char *run_name, const char *sens_control)
{
    run_ctx->run_name = block_pool_strdup(run_ctx->run_pool, run_name ? run_name : "");
    int32_t r;
    {
        fp_run_scope exceptions;
        fp_trap_install();
        run_ctx->simulation_state = 5;
        r = run_body_trapped(mode);
        run_ctx->simulation_state = 4;
        fp_trap_restore();
    }
    int kept_file = -1;
    if (mode < 3 && r >= 0) {
        const char *flags = live_mode_on() && run_ctx->drevlin_sens < 2 ? nullptr : sens_control;
        if (write_results(flags, &kept_file) < 0) r = -1;
    }
    if (run_ctx->save_lost && r >= 0) r = -1;  // a save was skipped: the results are incomplete
    if (kept_file >= 0) {
        if (r >= 0) {
            release_saved_values();
            if (tools_services.run_sensitivity(kept_file) < 0) r = -1;
        } else {
            file_close_handle(kept_file);  // the previous file stays
        }
    }
    if (run_ctx->run_state == 0) discard_random_streams(0);  // a game's held run draws on
    return r;
}

int32_t simulate_once(int32_t mode_letter)
{
    if (on_worker_ctx()) return worker_simulate();  // the pool keeps the process's trap installed
    main_ctx_run_scope one_run;
    bool faulted = false;
    int32_t r;
    {
        fp_run_scope exceptions;
        fp_trap_install();
        r = simulate_once_trapped(mode_letter, &faulted);
        fp_trap_restore();
    }
    discard_random_streams(1);
    if (faulted) return 1;
    return r < 0 ? r : 0;
}

int32_t resimulate(int32_t level, int64_t memory_limit_mb)
{
    tag_model_block *head = model_head(run_ctx->model);
    if (!head || !run_ctx->value_vector) return -1;
    run_ctx->memory_limit_mb = memory_limit_mb;
    if (level == 0 && (head->model_flags & model_flag_outside)) return 0;

    // The stop request is the caller's to clear, when it takes the request for this run: a
    // stop asked since is for this run and must stop it.
    run_ctx->save_types = run_ctx->slider_mode && run_ctx->save_types_own ? run_ctx->save_types_own : head->slot_types;
    int32_t slider_mode = run_ctx->slider_mode;
    uint8_t *held = run_ctx->held_levels;

    const double *value_image = run_ctx->sess_vals ? run_ctx->sess_vals : run_ctx->model_arrays_keep.values;
    const void *lookup_image = run_ctx->sess_vals ? run_ctx->sess_lookup_recs : run_ctx->model_arrays_keep.lookup_recs;
    tag_hblk_head **lookup_block = run_ctx->sess_vals ? run_ctx->sess_lookup_block : run_ctx->model_arrays_keep.lookup_block;
    if (value_image) std::memcpy(run_ctx->value_vector, value_image, run_ctx->n_slots * sizeof(double));
    if (lookup_image) std::memcpy(run_ctx->lookup_records, lookup_image, head->lookup_count * sizeof(tag_lookup_rec));
    if (lookup_block) {
        hblk_release(head->run_structure);
        head->run_structure = run_ctx->lookup_block = run_ctx->run_lookup_block = hblk_copy(lookup_block);
        run_ctx->lookup_data = reinterpret_cast<float *>(*head->run_structure);
    }
    bind_lookup_records();
    char *run_name = run_ctx->run_name;
    if (level == 0) run_ctx->run_name = nullptr;
    run_ctx->save_lost = 0;

    volatile bool faulted = false;  // set at the abort point
    int32_t r;
    {
        // keeps the level to put back once the results are written: the re-run damps its
        // warnings inside the trap's block, which holds no object with a destructor
        quiet_level_scope damping(message_quiet_level());
        // the user watches a live re-run on the sketch: its saves show no progress
        run_ctx->silent_run = 1;
        {
            fp_run_scope exceptions;
            fp_trap_install();
            tag_abort_point point;
            fp_arm_run_point(&point);
            if (sigsetjmp(point.env, 1) == 0) {
                run_ctx->simulation_state = 5;
                damping.set(1);
                r = initialise_run('R');
                if (r == 0) r = 1;
            } else {
                fp_report_trap();
                fp_trap_restore();
                faulted = true;
                run_error_status(level != 0 ? 2 : 1);
                if (level != 0 && run_ctx->last_saved && run_ctx->value_vector[0] != run_ctx->last_saved[0])
                    save_step(1);
                r = -1;
            }
            fp_disarm_run_point(&point);
            fp_trap_restore();
        }
        if (r >= 0) run_ctx->live_save_count = run_ctx->save_count;
        if (level != 0 && (r >= 0 || level < 0)) {
            if (run_ctx->save_lost) r = -1;
            if (lock_with_timeout(&GV.run_values_mutex, 10000)) {
                if (write_results(run_ctx->drevlin_sens < 2 ? nullptr : "exists") < 0) r = -1;
                pthread_mutex_unlock(&GV.run_values_mutex);
            }
        }
        // the error of an earlier re-run goes once one gets through; this one's stays shown
        if (*run_error_text() && !faulted) run_error_status(0);
        run_ctx->silent_run = 0;
    }
    run_ctx->slider_mode = slider_mode;
    run_ctx->held_levels = held;
    run_ctx->run_name = run_name;
    discard_random_streams(1);
    run_ctx->simulation_state = 3;

    // a run in place writes no file, but its saves must go too: the next run that writes
    // would write them before its own
    release_saved_values();
    if (level < 0) {
        end_run();
        discard_random_streams(0);
        if (toolkit_gui_active()) set_live_state(live_off);
        run_ctx->simulation_state = 0;
    }
    return faulted ? resimulate_faulted : r;
}

void end_run()
{
    set_message_limits({});
    end_run_data();
    if (!lock_with_timeout(&GV.run_values_mutex, end_lock_ms)) return;
    tag_model_block *head = model_head(run_ctx->model);

    run_ctx->save_types = nullptr;
    sized_free(run_ctx->save_types_own);
    run_ctx->save_types_own = nullptr;

    sized_free(run_ctx->drevlism_start_level_hndl);
    sized_free(run_ctx->drevlism_start_tab_hndl);
    hblk_release(run_ctx->drevlin_start_lookup_block);
    hblk_release(run_ctx->drevlin_start_text_block);
    run_ctx->drevlism_start_level_hndl = nullptr;
    run_ctx->drevlism_start_tab_hndl = nullptr;
    run_ctx->drevlin_start_lookup_block = run_ctx->drevlin_start_text_block = nullptr;

    if (head) restore_model_arrays(head);

    free_state_objects();
    for (int i = 0; i < 6; i++) {
        sized_free(run_ctx->work_vec[i]);
        run_ctx->work_vec[i] = run_ctx->work_ptr[i] = nullptr;
    }
    sized_free(run_ctx->init_snapshot);
    run_ctx->init_snapshot = nullptr;

    release_saved_values();
    sized_free(run_ctx->last_saved);
    run_ctx->last_saved = nullptr;
    if (log_level_held) log_file_control(log_release);
    log_level_held = false;
    run_ctx->simulation_state = 0;

    // Everything from the run pool goes with it.
    trace_release();
    interp_forget_derived_sections();
    free_block_pool(run_ctx->run_pool);
    run_ctx->run_pool = nullptr;
    run_ctx->lookup_note_index = nullptr;
    run_ctx->rates = nullptr;
    run_ctx->run_name = nullptr;
    run_ctx->range_state = nullptr;
    for (void **&section : run_ctx->section_list) section = nullptr;
    free_block_pool(run_ctx->data_cache_pool);
    run_ctx->data_cache_pool = nullptr;
    run_ctx->data_cache = nullptr;
    run_ctx->slider_mode = 0;
    run_ctx->held_levels = nullptr;
    run_ctx->slider_table = nullptr;
    free_block_pool(run_ctx->slider_pool);
    run_ctx->slider_pool = nullptr;
    run_ctx->slider_aux = nullptr;
    run_ctx->slot_message_mask = nullptr;
    run_ctx->time_ptr = run_ctx->time_step_ptr = run_ctx->final_time_ptr = run_ctx->initial_time_ptr = run_ctx->saveper_ptr = run_ctx->pause_ptr = nullptr;
    pthread_mutex_unlock(&GV.run_values_mutex);
}

int32_t run_clock_ms()
{
    return tick_count_ms();
}

void report_run_time(int32_t start_ms)
{
    report(0, msg_info, GetResourceString(msg_run_time), (tick_count_ms() - start_ms) / 1000.0);
}
