// Initialisation of a run, the time loop and the re-initialisation check.
#include "engine/sim/time_loop.h"

#include <cmath>
#include <cstring>

#include "engine/model/fp_control.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/game_values.h"
#include "engine/sim/integration.h"
#include "engine/sim/linearisation_trace.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/range_checks.h"
#include "engine/sim/run_memory.h"
#include "engine/sim/save_values.h"
#include "engine/sim/section_entry.h"
#include "engine/runtime/live_state.h"

time_axis_fault time_axis_span_fault(double start, double final_time, double step, double *steps, double *widest)
{
    // A run that must step and whose step is lost in the rounding of TIME at the end of
    // larger magnitude would never reach FINAL TIME (between the ends |TIME| is no larger).
    const double wide_end = std::fabs(start) > std::fabs(final_time) ? start : final_time;
    // the figures may be anything (a span of 1e300 in steps of 1e-300): no trap while weighed
    const uint32_t masks = fp_current_masks();
    fp_mask_exceptions();
    const bool lost = final_time > start + step / 2 && wide_end + step == wide_end;
    const double whole_steps = std::floor((final_time - start) / step);
    fp_restore_masks(masks);
    if (steps) *steps = whole_steps;
    if (widest) *widest = wide_end;
    if (whole_steps > max_run_steps) return time_axis_fault::too_many_steps;
    return lost ? time_axis_fault::step_lost : time_axis_fault::none;
}

namespace {

constexpr int subkind_reinit = 201;
constexpr int slider_kind_kept = 648;

// Tolerances of the re-initialisation check; the missing value switches a test off.
float reinit_abs_tol = static_cast<float>(missing_value);
float reinit_rel_tol = static_cast<float>(missing_value);

bool starts_missing(uint8_t type)
{
    return type >= 1 && type <= LAST_DYNAMIC && type != EXG && type != EXG_DYNAMIC && type != DATA_EQ;
}

// Slider entries (eight 64-bit words each; entry 0 is the head, whose fifth 32-bit word
// is the count): the value slot is word 4 of an entry, the kind the eleventh 32-bit word.
void clear_slider_values()
{
    if (!run_ctx->slider_table) return;
    auto *words = static_cast<int64_t *>(run_ctx->slider_table);
    int32_t count = reinterpret_cast<int32_t *>(words)[4];
    for (int32_t e = 1; e < count; e++) {
        int64_t *entry = words + 8 * e;
        int32_t kind = reinterpret_cast<int32_t *>(entry)[10];
        int64_t slot = entry[4];
        if (kind == 0 || kind == slider_kind_kept || slot < 0 || slot >= run_ctx->n_slots) continue;
        run_ctx->value_vector[slot] = missing_value;
        run_ctx->last_saved[slot] = missing_value;
    }
}

// Whether any dynamic variable declares a minimum or a maximum: the per-step range check
// walks every symbol of the model, so a run with nothing to test skips it. The same
// symbols as range_check's pass 1.
bool dynamic_ranges_declared(model_hnd model)
{
    const float no_bound = static_cast<float>(missing_value);
    tag_model_block *head = model_head(model);
    if (!head || !head->sorted_symbols) return false;
    for (int32_t i = 0; i < head->symbol_count; i++) {
        const tag_sym_entry *e = sym_entry(model, head->sorted_symbols[i]);
        if (!e || !e->name || e->type < 1 || e->type > LAST_DYNAMIC || e->type == TIME_BASE) continue;
        if (e->range_min != no_bound || e->range_max != no_bound) return true;
    }
    return false;
}

// A run goes from a finite INITIAL TIME to a finite FINAL TIME in steps above 0: false after
// reporting (kind 5) the first of INITIAL TIME, TIME, TIME STEP and, with with_final, FINAL
// TIME that has no such value, and with with_final a FINAL TIME before TIME, a step that does
// not move TIME or more than max_run_steps steps. Checked before the saves, so that an
// impossible time axis is named as such and never weighed as a number of saves. A model
// that changes FINAL TIME or TIME STEP during the run is not held to the bound after this.
bool time_axis_usable(bool with_final)
{
    auto named = [](const char *name, const char *fallback) { return name && *name ? name : fallback; };
    // the missing value is a finite number, but no time
    auto is_time = [](double value) { return std::isfinite(value) && value != missing_value; };
    auto refused = [](const char *name, double value) {
        if (value == missing_value) report(0, msg_box_error, GetResourceString(msg_time_axis_missing), name);
        else report(0, msg_box_error, GetResourceString(msg_time_axis_not_finite), name, value);
        return false;
    };
    if (!is_time(*run_ctx->initial_time_ptr))
        return refused(named(GV.initial_time_name, "INITIAL TIME"), *run_ctx->initial_time_ptr);
    // TIME takes INITIAL TIME through its own equation
    if (!is_time(run_ctx->time)) return refused(named(GV.time_name, "Time"), run_ctx->time);
    const double step = *run_ctx->time_step_ptr;
    const char *step_name = named(GV.time_step_name, "TIME STEP");
    if (step == missing_value) return refused(step_name, step);
    if (!std::isfinite(step) || step <= 0) {
        report(0, msg_box_error, GetResourceString(msg_time_axis_step), step_name, step);
        return false;
    }
    if (!with_final) return true;
    const char *final_name = named(GV.final_time_name, "FINAL TIME");
    const double start = run_ctx->time, final_time = *run_ctx->final_time_ptr;
    if (!is_time(final_time)) return refused(final_name, final_time);
    // equal is legal: the run makes its first save and one step
    if (final_time < start) {
        report(0, msg_box_error, GetResourceString(msg_time_axis_backwards), final_name, final_time,
               named(GV.initial_time_name, "INITIAL TIME"), start);
        return false;
    }
    double steps = 0, widest = 0;
    switch (time_axis_span_fault(start, final_time, step, &steps, &widest)) {
    case time_axis_fault::too_many_steps:
        report(0, msg_box_error, GetResourceString(msg_time_axis_too_many_steps), steps, step, start, final_time,
               max_run_steps);
        return false;
    case time_axis_fault::step_lost:
        report(0, msg_box_error, GetResourceString(msg_time_axis_step_lost), step_name, step, widest);
        return false;
    case time_axis_fault::none:
        break;
    }
    return true;
}

// Ends an initialisation that goes no further: the trace goes, the message level is put back.
// By hand, not by a quiet_level_scope: the initialisation works under the floating-point
// trap, whose long jump passes no destructor, and only a run refused here puts it back.
int32_t refuse_run(int8_t damping)
{
    trace_close();
    set_message_quiet_level(damping);
    return -1;
}

void set_time_fields(double time, double time_step)
{
    run_ctx->time = time;
    run_ctx->time_step = time_step;
    run_ctx->time_plus = time + time_step / 2;
    run_ctx->time_minus = time - time_step / 2;
}

// The rest of initialise_run after its sections: the first save and the time loop.
// damping is the message level to put back when the saves are refused.
int32_t first_save_and_loop(int32_t mode, int8_t damping)
{
    if (mode == 'S' && run_ctx->saveper != 0) {
        tools_services.record_sensitivity_values();  // the sensitivity code keeps its own saves
        run_ctx->next_save = run_ctx->time + run_ctx->saveper;
    } else if (mode == 'T') {
        tools_services.payoff_step(run_ctx->saveper != 0);
        run_ctx->next_save = run_ctx->time + run_ctx->saveper;
    } else if (mode == 'R' && run_ctx->saveper != 0) {
        // refused before the values fill the memory, with the figures that would fill it
        if (check_saved_values_memory() < 0) return refuse_run(damping);
        int r = save_step(0);
        if (r != 0) return r;
        run_ctx->next_save = run_ctx->time + run_ctx->saveper;
    }
    if (live_state() == live_starting) run_ctx->live_start_time = run_ctx->value_vector[0];

    run_ctx->simulation_state = 6;
    int32_t r = time_loop(mode);
    run_ctx->simulation_state = 4;
    // a held game keeps its trace open until the run ends
    if (run_ctx->run_state == 0 || !game_is_paused()) trace_close();
    return r;
}

}  // namespace

int32_t initialise_run(int32_t mode)
{
    // the level a refused run puts back by hand (refuse_run)
    const int8_t damping = message_quiet_level();
    model_hnd model = run_ctx->model;
    double *vals = run_ctx->value_vector;
    run_ctx->save_count = 0;
    run_ctx->cur_slot = 1;
    run_ctx->rate_dest = 0;
    run_ctx->cur_section = 0;
    run_ctx->initial_pass = 0;

    if (mode == 'R' && (!live_mode_on() || run_ctx->run_name)) {
        const uint8_t *types = model_head(model)->slot_types;
        for (int64_t s = 0; s < run_ctx->n_slots; s++)
            if (starts_missing(types[s])) vals[s] = missing_value;
    }
    std::memcpy(run_ctx->last_saved, vals, run_ctx->n_slots * sizeof(double));
    if (mode == 'R' && (run_ctx->slider_mode & 1)) clear_slider_values();

    eval_initial_time_section();
    reseed_random_streams(0);

    const double *recompute = value_slot_by_name("RECOMPUTE DATA");
    run_ctx->recompute_data = recompute && *recompute != missing_value ? static_cast<uint8_t>(static_cast<int>(*recompute)) : 0;
    if (run_ctx->data_cache && static_cast<int32_t *>(run_ctx->data_cache)[10] == 1) static_cast<int32_t *>(run_ctx->data_cache)[10] = 2;
    run_ctx->init_count++;

    run_ctx->time = run_ctx->initial_time = *run_ctx->time_ptr;
    if (mode == 'R') {
        if (!live_mode_on()) run_ctx->first_init_done = 1;
        if (get_stop_request() != stop_none) {
            set_stop_request(stop_none);
            set_message_quiet_level(damping);
            return -1;
        }
    }

    // A worker's run keeps no trace and reads no data series (worker_ctx_possible).
    const bool worker = on_worker_ctx();
    if (!worker) trace_start();  // does nothing unless the model's settings ask for the trace

    run_ctx->time_plus = run_ctx->time_minus = run_ctx->time;
    // data variables start at their first value, then take their value at TIME
    if (!worker) reset_run_data(vals, run_ctx->time);
    if (!worker) update_run_data(vals, run_ctx->time, run_ctx->time, run_ctx->time, model);
    eval_initial_time_step_section();
    set_time_fields(run_ctx->time, *run_ctx->time_step_ptr);
    if (!time_axis_usable(false)) return refuse_run(damping);
    if (!worker) update_run_data(vals, run_ctx->time, run_ctx->time_plus, run_ctx->time_minus, model);
    eval_initial_section();

    if (live_mode_on() && *run_ctx->final_time_ptr - *run_ctx->initial_time_ptr >= run_ctx->time_step * 1e6) {
        int8_t live = live_state();
        if (live == live_starting) set_live_state(live_off);  // so that the two reports get through
        report(0, msg_error, "%s", GetResourceString(msg_live_too_long));
        report(0, msg_continuation, "%s", GetResourceString(msg_live_too_long_hint));
        set_live_state(live);
        abort_run();
    }
    // a game draws again from here when a value set at its first pause is taken in
    if (run_ctx->integration != 0 || (mode == 'R' && run_ctx->run_state != 0)) save_random_states();

    run_ctx->initial_pass = 1;
    eval_time_step_section();
    if (mode == 'R' && !live_mode_on() &&
        (reinit_abs_tol != static_cast<float>(missing_value) || reinit_rel_tol != static_cast<float>(missing_value)))
        reinit_check();
    else
        eval_aux_section();
    run_ctx->initial_pass = 0;

    run_ctx->final_time = *run_ctx->final_time_ptr;
    run_ctx->saveper = *run_ctx->saveper_ptr;
    set_time_fields(run_ctx->time, *run_ctx->time_step_ptr);
    if (!time_axis_usable(true)) return refuse_run(damping);
    set_pl_start_time();

    if (message_quiet_level() == 0) range_check(0);

    // the first pause of a game comes after initialisation, before the first save
    if (mode == 'R' && run_ctx->run_state != 0 && run_ctx->time_plus > run_ctx->next_pause) {
        game_note_pause(1);
        return 0;
    }
    return first_save_and_loop(mode, damping);
}

namespace {

// The loop itself. A game (compile-time flag, so that every other run keeps the plain
// loop) pauses after a step's auxiliary section, before its save, at the first TIME past
// the next pause less half a step, or at the step reached when a stop is requested; it
// notes FINAL TIME when it gets there. from_save goes on from such a pause: with the
// held step's save.
template <bool game>
int32_t run_steps(int32_t mode, bool from_save)
{
    const bool check_ranges = dynamic_ranges_declared(run_ctx->model);
    int32_t r = 0;
    for (;;) {
        if (!game || !from_save) {
            eval_stateful_level_section();
            if (tag_matrix *levels = trace_level_matrix()) trace_record(levels, trace_target_matrix(), 1, 1);
            r = integration_step<game>(mode);
            run_ctx->final_time = *run_ctx->final_time_ptr;
            run_ctx->saveper = *run_ctx->saveper_ptr;
            if (check_ranges && message_quiet_level() == 0 && !live_mode_on()) range_check(1);

            if constexpr (game) {
                if (run_ctx->time_plus > run_ctx->next_pause || get_stop_request() != stop_none) {
                    set_stop_request(stop_none);
                    game_note_pause(0);
                    return 0;
                }
            }
        }
        if constexpr (game) from_save = false;
        bool saved = false;
        if (mode == 'S' && run_ctx->saveper != 0 && run_ctx->time_plus > run_ctx->next_save) {
            tools_services.record_sensitivity_values();
            run_ctx->next_save = run_ctx->time + run_ctx->saveper;
            if (live_mode_on() && get_stop_request() != stop_none) return -1;
            if (run_ctx->final_time <= run_ctx->time_plus) return r;
            continue;
        }
        if (mode == 'T') {
            const bool at_save = run_ctx->saveper != 0 && run_ctx->time_plus > run_ctx->next_save;
            if (at_save) run_ctx->next_save = run_ctx->time + run_ctx->saveper;
            tools_services.payoff_step(at_save);
            // the optimization decides about a stop between its simulations
            if (get_stop_request() != stop_none) return -1;
            if (run_ctx->final_time <= run_ctx->time_plus) return r;
            continue;
        }
        if (mode == 'R' && run_ctx->saveper != 0 && run_ctx->time_plus > run_ctx->next_save) {
            r = save_step(0);
            if (r != 0) return r;
            run_ctx->next_save = run_ctx->time + run_ctx->saveper;
            saved = true;
        }
        if (!saved) {
            int stop = poll_stop_request(mode == 'R' && run_ctx->saveper != 0);
            if (stop != 0) return stop;
        }
        if (run_ctx->final_time <= run_ctx->time_plus) {
            if constexpr (game) game_note_end();
            return r;
        }
    }
}

}  // namespace

int32_t time_loop(int32_t mode)
{
    return mode == 'R' && run_ctx->run_state != 0 ? run_steps<true>(mode, false) : run_steps<false>(mode, false);
}

int32_t resume_game_loop(bool changed, bool at_initialisation)
{
    if (changed) {
        // the pause's TIME again with the values set: the same draws as the first time
        restore_random_states();
        run_ctx->cur_slot = 1;
        eval_time_step_section();
        update_run_data(run_ctx->value_vector, run_ctx->time, run_ctx->time_plus, run_ctx->time_minus, run_ctx->model);
        eval_aux_section();
    }
    if (at_initialisation) return first_save_and_loop('R', message_quiet_level());
    run_ctx->simulation_state = 6;
    int32_t r = run_steps<true>('R', true);
    run_ctx->simulation_state = 4;
    if (!game_is_paused()) trace_close();
    return r;
}

void reinit_check()
{
    model_hnd model = run_ctx->model;
    double *vals = run_ctx->value_vector;
    run_ctx->init_snapshot = static_cast<double *>(sized_alloc(run_ctx->n_slots * sizeof(double)));
    std::memcpy(run_ctx->init_snapshot, vals, run_ctx->n_slots * sizeof(double));
    bool abs_on = reinit_abs_tol != static_cast<float>(missing_value);
    bool rel_on = reinit_rel_tol != static_cast<float>(missing_value);

    eval_time_step_section();
    eval_aux_section();

    bool first = true;
    for (int64_t s = 0; s < run_ctx->n_slots; s++) {
        double before = run_ctx->init_snapshot[s];
        if (before == missing_value || before == vals[s]) continue;
        double d = std::fabs(before - vals[s]);
        bool flagged = (!abs_on || d > reinit_abs_tol) && (!rel_on || d > std::fabs(before) * reinit_rel_tol);
        if (!flagged || message_quiet_level() != 0) continue;
        text_path.err_line = 0;
        text_path.err_symbol = symbol_of_slot(model, s);
        if (first) report(subkind_reinit, msg_warning, "%s", GetResourceString(msg_reinit_changed));
        first = false;
        report(subkind_reinit, msg_warning, GetResourceString(msg_reinit_value), slot_display_name(model, s), before,
               vals[s]);
    }
    sized_free(run_ctx->init_snapshot);
    run_ctx->init_snapshot = nullptr;
}

void set_reinit_tolerances(float absolute, float relative)
{
    reinit_abs_tol = absolute;
    reinit_rel_tol = relative;
}

void set_pl_start_time()
{
    const double *start = value_slot_by_name("PL START TIME");
    run_ctx->pl_start_time = start ? *start : run_ctx->time + run_ctx->time_step;
}
