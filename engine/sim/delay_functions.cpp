// The delay families of the stateful objects: pipelines of values or material, the stage
// cascades of DELAY N and SMOOTH N, DELAY BATCH, and the creation of the memory functions.
#include "engine/sim/delay_functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/queues.h"

namespace {

bool is_material(int code) { return code == state_delay_material || code == state_material_pipeline; }

// Moves the contents of `from` stages onto `to` stages (to < from) by the overlap of the
// old and new stage intervals on [0, 1]: material moves with its share of each old stage
// (DELAY N); levels are averaged over each new stage (SMOOTH N). New stage j draws only on
// old stages j and later, so ascending j can overwrite in place.
void redistribute_stages(tag_state_entry *stage, int64_t from, int64_t to, int delay_flag)
{
    for (int64_t j = 0; j < to; j++) {
        const double lo = static_cast<double>(j) / to, hi = static_cast<double>(j + 1) / to;
        double sum = 0;
        for (int64_t i = j; i < from; i++) {
            const double a = static_cast<double>(i) / from, b = static_cast<double>(i + 1) / from;
            if (a >= hi) break;
            double overlap = std::min(b, hi) - std::max(a, lo);
            if (overlap > 0) sum += stage[i].b * overlap * (delay_flag ? from : to);
        }
        stage[j].b = sum;
    }
    for (int64_t j = to; j < from; j++) stage[j].b = 0;
}

// Periods of DEPRECIATE STRAIGHTLINE: T the period, k the whole periods of dtime.
void straightline_periods(double dtime, double fperiod, double *T, int64_t *k)
{
    *T = std::max(fperiod, run_ctx->time_step);
    *k = state_whole_count(std::trunc(dtime / *T + 0.5), 1, max_state_entries);
}

}  // namespace

double pipeline_create(tag_state_obj *obj, double x, double y, double z)
{
    obj->count = 0;
    obj->p0 = x;
    obj->p1 = y;
    obj->p2 = z;
    return y;
}

void pipeline_advance(model_hnd model, int64_t index, double v, double dtime)
{
    tag_state_obj *obj = state_object(index);
    const int code = obj->code;
    const double q = code == state_delay_material ? v * run_ctx->time_step : v;
    const bool fixed = code == state_delay_fixed || code == state_fixed_pipeline;
    const double t = run_ctx->time + (fixed ? obj->p0 : dtime);
    if (obj->count >= obj->capacity) obj = grow_state_entries(model, index, -1, 0, 0);
    tag_state_entry *e = state_entries(obj);
    int64_t p = obj->count;
    if (p > 0 && e[p - 1].a > t) {
        // the delay shrank: the new value is due before some queued ones
        while (p > 0 && !(e[p - 1].a < t)) p--;
        if (is_material(code))
            std::memmove(e + p + 1, e + p, static_cast<size_t>(obj->count - p) * sizeof *e);
        else
            obj->count = p;
    }
    e[p] = {t, q};
    obj->count++;
}

double delay_n_create(tag_state_obj *obj, double init, int64_t order)
{
    obj->count = order;
    obj->p1 = init;
    obj->p2 = init;
    return init;
}

void delay_n_update(tag_state_obj *obj, double in, double dtime, int delay_flag)
{
    const double dt = run_ctx->time_step;
    int64_t order = obj->count;
    double tau = dtime / static_cast<double>(order);
    if (dt > tau) {
        const double whole = std::trunc(dtime / dt);
        int64_t m;
        if (!(whole >= 1)) {
            m = 1;
            tau = dt;
        } else {
            m = whole < static_cast<double>(order) ? static_cast<int64_t>(whole) : order;
            tau = dtime / static_cast<double>(m);
        }
        if (m < order) {
            report(0, msg_warning, GetResourceString(msg_order_lowered), state_slot_name(obj), static_cast<int>(m));
            if (obj->started) redistribute_stages(state_entries(obj), order, m, delay_flag);
            obj->count = order = m;
        }
    }

    tag_state_entry *stage = state_entries(obj);
    if (!obj->started) {
        const double content = delay_flag ? obj->p1 * tau : obj->p1;
        for (int64_t k = 0; k < order; k++) stage[k].b = content;
        obj->started = 1;
    }
    const double previous = obj->p2;
    int64_t k = order - 1;
    if (delay_flag && order >= 2) {
        stage[k].b += (stage[k - 1].b / tau - previous) * dt;
        k--;
    }
    // each stage moves towards the one before it, still holding its value of the last step
    for (; k >= 1; k--) stage[k].b += (stage[k - 1].b - stage[k].b) * dt / tau;
    double output;
    if (delay_flag) {
        const double outflow = order != 1 ? stage[0].b / tau : previous;
        stage[0].b += (in - outflow) * dt;
        output = stage[order - 1].b / tau;
    } else {
        stage[0].b += (in - stage[0].b) * dt / tau;
        output = stage[order - 1].b;
    }
    obj->p2 = output;
}

double delay_batch_create(tag_state_obj *obj, double inittime, double initbatch, double initbacklog)
{
    obj->count = 0;
    obj->p1 = initbacklog;
    if (inittime > run_ctx->time_plus) {
        obj->p0 = inittime;  // the initial batch is still travelling
        obj->p2 = initbatch;
        return 0;
    }
    obj->p0 = 0;
    obj->p2 = 0;
    return initbatch / run_ctx->time_step;
}

void delay_batch_advance(tag_state_obj *obj, double inflow, double batchsize, double batchtime)
{
    obj->p1 += inflow * run_ctx->time_step;
    if (obj->p2 == 0 && obj->p1 >= batchsize) {
        obj->p1 -= batchsize;
        obj->p0 = run_ctx->time + batchtime;
        obj->p2 = batchsize;
    }
}

int64_t straightline_entries(double dtime, double fperiod)
{
    double T;
    int64_t k;
    straightline_periods(dtime, fperiod, &T, &k);
    return k + 1;
}

double schedule_create(model_hnd model, tag_state_obj *obj, const double *schedule, const double *init_quantities,
                       double dtime, double fstart)
{
    obj->p0 = std::max(dtime, run_ctx->time_step);
    double phase = obj->p0 > 0 ? std::fmod(fstart - run_ctx->time, obj->p0) : 0;
    if (phase < 0) phase += obj->p0;
    obj->p1 = phase;
    schedule_weights(model, obj, schedule, init_quantities);
    obj->started = -1;
    obj->p2 = missing_value;
    return missing_value;
}

double straightline_create(tag_state_obj *obj, double dtime, double initstock, double fperiod)
{
    double T;
    int64_t k;
    straightline_periods(dtime, fperiod, &T, &k);
    obj->p0 = T * static_cast<double>(k);
    obj->count = k;
    obj->p1 = 0;
    tag_state_entry *e = state_entries(obj);
    const double kd = static_cast<double>(k);
    for (int64_t i = 0; i < k; i++)
        e[i] = {1 / kd, static_cast<double>(k - i - 1) * initstock * obj->p0 / kd / kd};
    obj->started = -1;
    obj->p2 = missing_value;
    return initstock;
}

double npv_create(tag_state_obj *obj, double fperiod, double fstart, double foffset)
{
    obj->p0 = fperiod;
    obj->p1 = std::clamp(foffset, 0.0, 1.0);
    obj->first_entry.a = fstart;
    return 0;
}
