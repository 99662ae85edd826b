// Bodies of the built-in functions called out of the interpreter loop and the shared run
// helpers (value by name, changeable types, float clamp, simultaneous convergence).
#include "engine/sim/builtin_functions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/engine_state.h"

// --- time functions ---

double builtin_step(double height, double step_time)
{
    return run_ctx->time_plus > step_time ? height : 0.0;
}

double builtin_ramp(double slope, double start, double finish)
{
    if (start > finish || run_ctx->time_plus <= start) return 0.0;
    double t = std::max(0.0, run_ctx->time - start);
    return t > finish - start ? (finish - start) * slope : t * slope;
}

double builtin_pulse(double start, double duration)
{
    double width = duration != 0.0 ? duration : run_ctx->time_step;
    // the pulse ends once its end no longer lies beyond time_plus
    return run_ctx->time_plus > start && start + width > run_ctx->time_plus ? 1.0 : 0.0;
}

double builtin_pulse_train(double start, double duration, double repeat_time, double end)
{
    if (run_ctx->time_minus > end || start > run_ctx->time_plus) return 0.0;
    if (run_ctx->time_step >= repeat_time) return 1.0;
    double k = std::trunc((run_ctx->time_plus - start) / repeat_time);
    double width = duration != 0.0 ? duration : run_ctx->time_step;
    // equal is still on: a train's pulse includes its end point
    return start + k * repeat_time + width >= run_ctx->time_plus ? 1.0 : 0.0;
}

double builtin_time_base(double start, double slope)
{
    return start + slope * run_ctx->time;
}

// --- number functions ---

double builtin_quantum(double x, double q)
{
    if (q < 1e-6) return x;
    double r = x / q;
    if (!(r > -2e9) || !(r < 2e9)) return x;
    return q * static_cast<double>(static_cast<int64_t>(r));
}

double builtin_modulo(double x, double b)
{
    if (b < 1e-6) return x;
    return x - b * std::trunc(x / b);
}

double builtin_power(double x, double y)
{
    if (y == std::trunc(y) && y >= INT32_MIN && y <= INT32_MAX) {
        // A whole power is a product of |y| factors. Squaring gives that product without
        // |y| multiplications, exactly where the factors are exact.
        int64_t n = static_cast<int64_t>(y);
        double base = x;
        if (n < 0) {
            base = 1.0 / x;  // 0 here is a division by zero for the run's trap
            n = -n;
        }
        double result = 1.0;
        while (n > 0) {
            if (n & 1) result *= base;
            n >>= 1;
            if (n > 0) base *= base;
        }
        return result;
    }
    if (x == 0.0 && y > 0.0) return 0.0;
    if (x < 0.0) abort_run();
    return std::exp(y * std::log(x));
}

double log_gamma(double x)
{
    static const double c[6] = {76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -5.36382e-06};
    double y = x - 1.0;
    double t = y + 5.5;
    t -= (y + 0.5) * std::log(t);
    double series = 1.0;
    for (int j = 0; j < 6; j++) series += c[j] / (y + j + 1);
    return -t + std::log(2.50662827465 * series);
}

double builtin_message(const char *text, double display)
{
    // Silent in the intermediate evaluations: it speaks once per step, after the step.
    if (run_ctx->simulation_state == 7 || run_ctx->simulation_state == 5) return 0.0;
    if (!(display > 0.0)) return 0.0;
    int kind = display > 3.5 ? msg_box_error : display > 2.5 ? 7 : display > 1.5 ? msg_box_info : msg_warning;
    report(0, kind, "%s", text ? text : "");
    return 1.0;
}

// --- helpers ---

double *value_slot_by_name(const char *name)
{
    if (!name || !*name || !run_ctx->model || !run_ctx->value_vector) return nullptr;
    int64_t slot = -1;
    int type = var_slot_from_name(run_ctx->model, name, nullptr, &slot, 0, 0);
    if (type <= 0 || type >= LOOKUP || slot < 0) return nullptr;
    if (run_ctx->n_slots > 0 && slot >= run_ctx->n_slots) return nullptr;
    return run_ctx->value_vector + slot;
}

int is_changeable_type(model_hnd model, int type)
{
    // a game changes its gaming variables at its pauses, and nothing else
    if (run_ctx->run_state != 0) return type == GAMING_VAR && run_ctx->simulation_state <= 4 ? 1 : 0;
    return type == INITIAL || type == CONSTANT ? 1 : 0;
}

float clamp_to_float(double x)
{
    if (x > FLT_MAX) return FLT_MAX;
    if (x < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(x);
}

int simul_converge(int mode)
{
    if (mode == -1) {
        report(0, msg_error, GetResourceString(msg_simul_no_convergence), static_cast<double>(static_cast<float>(run_ctx->time)));
        return 1;
    }
    tag_model_block *head = model_head(run_ctx->model);
    if (!head || !run_ctx->value_vector || run_ctx->n_slots <= 0) return 1;
    int64_t first = static_cast<int64_t>(head->level_slot_count);
    if (first >= run_ctx->n_slots) return 1;
    if (!run_ctx->work_vec[5]) {
        run_ctx->work_vec[5] = static_cast<double *>(sized_alloc(run_ctx->n_slots * sizeof(double)));
        run_ctx->work_ptr[5] = run_ctx->work_vec[5];
    }
    double *previous = run_ctx->work_vec[5];
    const double *values = run_ctx->value_vector;
    if (mode == 1) {
        std::memcpy(previous + first, values + first, (run_ctx->n_slots - first) * sizeof(double));
        return 1;
    }
    for (int64_t i = first; i < run_ctx->n_slots; i++) {
        double change = std::fabs(values[i] - previous[i]);
        if (change > 0.001 && change > std::fabs(0.001 * previous[i])) return 0;
    }
    return 1;
}
