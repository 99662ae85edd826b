// One integration step: Euler or Runge-Kutta with step doubling, and the publishing of
// the stateful objects' outputs.
#include "engine/sim/integration.h"

#include <cmath>
#include <cstring>

#include "engine/model/model_block.h"
#include "engine/model/model_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/masked_fp.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/section_entry.h"
#include "engine/sim/stateful_objects.h"

namespace {

constexpr double default_tolerance = 0.001;
constexpr int max_substeps = 256;
constexpr double min_quarter_substep = 1e-5;

bool flows_out(uint16_t code) { return code == 2 || code == 130 || code == 136; }

// Removes the first queued entry; returns its amount.
double pop_entry(tag_state_obj *obj)
{
    tag_state_entry *entries = &obj->first_entry;
    double amount = entries[0].b;
    std::memmove(entries, entries + 1, static_cast<size_t>(obj->count - 1) * sizeof(tag_state_entry));
    obj->count--;
    return amount;
}

// The output of one object for the new TIME; false leaves the slot's value unchanged.
bool object_output(tag_state_obj *obj, double current, double *out)
{
    const tag_state_entry *entries = &obj->first_entry;
    switch (obj->code) {
    case 133:
    case 134:
    case 135:
    case 145:
    case 154: *out = obj->p2; return true;
    case 157:
        if (obj->p2 == 0) {
            *out = 0;
        } else if (run_ctx->time_plus > obj->p0) {
            *out = obj->p2 / run_ctx->time_step;
            obj->p2 = 0;
        } else {
            *out = 0;
        }
        return true;
    case 159:
    case 160:
    case 161:
    case 162: return false;
    default: break;
    }

    // For the clamp of a level (code 4) the first entry is the pair D, E, not a queue.
    if (obj->code != 4 && obj->count > 0 && entries[0].a < run_ctx->time_plus) {
        double value = pop_entry(obj);
        obj->started = 1;
        while (obj->count > 0 && entries[0].a < run_ctx->time_plus) {
            double amount = pop_entry(obj);
            value = flows_out(obj->code) ? value + amount : amount;
        }
        if (flows_out(obj->code)) value /= run_ctx->time_step;  // the amounts released become a flow
        *out = value;
        return true;
    }

    if (obj->code != 4) {
        if (!obj->started) *out = obj->p1;
        else if (obj->code == 2 || obj->code == 130) *out = obj->p2;
        else if (obj->code == 136) *out = 0;
        else return false;
        return true;
    }

    // The clamp of a level: minimum p0, maximum p1, quantum p2, then snapping to D within E.
    double v = current;
    if (obj->p0 != missing_value && obj->p0 > v) v = obj->p0;
    else if (obj->p1 != missing_value && v > obj->p1) v = obj->p1;
    if (obj->p2 != missing_value && obj->p2 > 0) {
        float k = static_cast<float>(std::trunc(v / obj->p2 + 0.5));
        v = obj->p2 * k;
    }
    double d = entries[0].a, e = entries[0].b;
    if (d != missing_value && e > 0 && d - e < v && v < d + e) v = d;
    *out = v;
    return true;
}

int64_t level_count()
{
    tag_model_block *head = model_head(run_ctx->model);
    int64_t n = head ? static_cast<int64_t>(head->level_slot_count) : 1;
    return n > run_ctx->n_slots ? run_ctx->n_slots : n;
}

// One Runge-Kutta evaluation at the current values: the rates come back in run_ctx->rates.
void evaluate()
{
    restore_random_states();
    run_ctx->cur_slot = 1;
    eval_time_step_section();
    eval_aux_section();
    eval_rate_section();
    run_ctx->cur_slot = 0;
}

// A fourth-order step of length h from y0 with start rates k1: the result in out. sum is
// work space. The level values in run_ctx->value_vector are those of the last stage afterwards.
void rk4(const double *y0, const double *k1, double h, double *out, double *sum, int64_t n)
{
    double *vals = run_ctx->value_vector;
    const double *rates = run_ctx->rates;
    for (int64_t j = 0; j < n; j++) {
        sum[j] = k1[j];
        vals[j] = y0[j] + h / 2 * k1[j];
    }
    evaluate();
    for (int64_t j = 0; j < n; j++) {
        sum[j] += 2 * rates[j];
        vals[j] = y0[j] + h / 2 * rates[j];
    }
    evaluate();
    for (int64_t j = 0; j < n; j++) {
        sum[j] += 2 * rates[j];
        vals[j] = y0[j] + h * rates[j];
    }
    evaluate();
    for (int64_t j = 0; j < n; j++) out[j] = y0[j] + h / 6 * (sum[j] + rates[j]);
}

// The Euler step of levels from to end, one at a time: an overflow traps at its level,
// those before it stepped (what the failed run saves, and which level it names as running
// away, depend on it). Vectorised by the compiler, two levels in one operation, an
// overflow in the second trapped with the first not stepped: the empty statement a level
// keeps the loop one level at a time.
void step_levels(double *vals, const double *rates, double step, int64_t from, int64_t end)
{
    for (int64_t i = from; i < end; i++) {
        double stepped = vals[i] + step * rates[i];
#if defined(__GNUC__) && defined(__x86_64__)
        asm("" : "+x"(stepped));
#endif
        vals[i] = stepped;
    }
}

#ifdef PELGOR_PAIR_AVX
// The Euler step four levels at a time, with every exception masked (see masked_fp.h): four
// results not all finite are done again one at a time, unmasked, so that a fault traps at
// its level as step_levels does it. Returns the levels it stepped, all but the last n mod 4.
__attribute__((target("avx"))) int64_t euler_four_wide(double *vals, const double *rates, double step, int64_t n)
{
    const uint32_t words = mask_for_run();
    vals = ordered(vals), rates = ordered(rates);
    const __m256d h = _mm256_set1_pd(step);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_add_pd(_mm256_loadu_pd(vals + i), _mm256_mul_pd(h, _mm256_loadu_pd(rates + i)));
        if (__builtin_expect(_mm256_movemask_pd(four_wide_finite(v)) == 0xF, 1)) {
            _mm256_storeu_pd(vals + i, v);
            continue;
        }
        _mm256_zeroupper();  // before scalar code that is not AVX code
        unmask_after_run(words);
        vals = ordered(vals), rates = ordered(rates);
        step_levels(vals, rates, step, i, i + 4);
        mask_for_run();
        vals = ordered(vals), rates = ordered(rates);
    }
    _mm256_zeroupper();
    unmask_after_run(words);
    return i;
}
#endif

// The Euler step of the levels, in their order. The step and the rates are read once; read
// through run_ctx, they were read again at every level, as a store to a level might change
// them. (A level's rate is never a level: the two vectors do not overlap.)
void euler_step(double *vals, const double *rates, double step, int64_t n)
{
    int64_t done = 0;
#ifdef PELGOR_PAIR_AVX
    if (four_wide_division && n >= 16 && masked_results_show_traps()) done = euler_four_wide(vals, rates, step, n);
#endif
    step_levels(vals, rates, step, done, n);
}

// True when the two half steps (in run_ctx->value_vector) agree with the whole step.
bool within_tolerance(const double *full, int m, int64_t n)
{
    tag_run_ctx *const rc = run_ctx;
    const double *vals = rc->value_vector;
    for (int64_t j = 1; j < n; j++) {
        double err = std::fabs(m * (vals[j] - full[j]));
        if (err > rc->abs_tol && err > std::fabs(vals[j]) * rc->rel_tol) return false;
    }
    return true;
}

double tolerance_of(const char *name)
{
    const double *value = value_slot_by_name(name);
    return value ? *value : default_tolerance;
}

// Takes the values left in run_ctx->value_vector as the start of the next substep.
void accept_substep(double *y0, double *k1, int64_t n)
{
    std::memcpy(y0, run_ctx->value_vector, n * sizeof(double));
    evaluate();
    std::memcpy(k1, run_ctx->rates, n * sizeof(double));
}

}  // namespace

void runge_kutta_step()
{
    tag_run_ctx *const rc = run_ctx;
    int64_t n = level_count();
    if (!rc->work_vec[0]) {
        for (int i = 0; i < 5; i++) rc->work_ptr[i] = rc->work_vec[i] = static_cast<double *>(sized_alloc(n * sizeof(double)));
        rc->abs_tol = tolerance_of("ABSOLUTE TOLERANCE");
        rc->rel_tol = tolerance_of("RELATIVE TOLERANCE");
        rc->rk_substeps = 1;
    }
    double *y0 = rc->work_ptr[0], *full = rc->work_ptr[1], *k1 = rc->work_ptr[2], *sum = rc->work_ptr[3],
           *half = rc->work_ptr[4];
    double *vals = rc->value_vector;

    int m = rc->rk_substeps;
    double h = rc->time_step / m;
    double t0 = vals[0];
    std::memcpy(y0, vals, n * sizeof(double));
    std::memcpy(k1, rc->rates, n * sizeof(double));
    bool refined = false, forced = false;

    for (int i = 0; i < m;) {
        rk4(y0, k1, h, full, sum, n);
        rk4(y0, k1, h / 2, half, sum, n);
        std::memcpy(vals, half, n * sizeof(double));
        evaluate();
        rk4(half, rc->rates, h / 2, vals, sum, n);  // reads the rates before the stages change them

        if (forced || within_tolerance(full, m, n)) {
            accept_substep(y0, k1, n);
            i++;
            continue;
        }
        refined = true;
        m *= 2;
        i *= 2;
        h = rc->time_step / m;
        if (h / 4 < min_quarter_substep || m > max_substeps) {
            report(0, msg_error, GetResourceString(msg_rk_limit), static_cast<double>(static_cast<float>(vals[0])));
            m /= 2;
            i /= 2;
            h = rc->time_step / m;
            forced = true;
            accept_substep(y0, k1, n);  // the two half steps left in the values
            i++;
        }
    }
    rc->rk_substeps = !refined && m >= 2 ? m / 2 : m;
    vals[0] = t0 + rc->time_step;  // TIME free of rounding in the substeps
}

void publish_state_objects()
{
    tag_run_ctx *const rc = run_ctx;
    tag_model_block *head = model_head(run_ctx->model);
    if (!head || !rc->state_objs) return;
    int64_t n = static_cast<int64_t>(head->memory_slot_count);
    for (int64_t i = 0; i < n; i++) {
        tag_state_obj *obj = rc->state_objs[i];
        if (!obj) continue;
        int64_t slot = obj->slot;
        if (slot < 0 || slot >= rc->n_slots) continue;
        double out;
        if (object_output(obj, rc->value_vector[slot], &out)) rc->value_vector[slot] = out;
    }
}

template <bool game>
int integration_step(int mode)
{
    tag_run_ctx *const rc = run_ctx;
    eval_rate_section();
    if (!(*rc->time_step_ptr > 0)) {
        report(0, msg_error, "%s", GetResourceString(msg_bad_time_step));
        abort_run();
    }
    rc->simulation_state = 7;
    rc->cur_slot = 0;

    double *vals = rc->value_vector;
    if (get_hold_levels() && (rc->slider_mode != 0 || toolkit_gui_active())) {
        vals[0] += rc->time_step;
    } else if (rc->integration == 1) {
        runge_kutta_step();
    } else {
        euler_step(vals, rc->rates, rc->time_step, level_count());
    }
    rc->time = *rc->time_ptr;
    rc->time_plus = rc->time + rc->time_step / 2;
    rc->time_minus = rc->time - rc->time_step / 2;
    rc->simulation_state = 6;
    rc->cur_slot = 1;
    // live test inputs take their value at the new TIME before anything reads them
    if (rc->slider_mode != 0) apply_slider_inputs(0);

    publish_state_objects();
    if (game || rc->integration != 0) save_random_states();
    eval_time_step_section();
    if (*rc->time_step_ptr != rc->time_step) {
        rc->time_step = *rc->time_step_ptr;
        rc->time_plus = rc->time + rc->time_step / 2;
        rc->time_minus = rc->time - rc->time_step / 2;
    }
    if (!on_worker_ctx()) update_run_data(vals, rc->time, rc->time_plus, rc->time_minus, run_ctx->model);
    eval_aux_section();
    return 0;
}

template int integration_step<false>(int mode);
template int integration_step<true>(int mode);
