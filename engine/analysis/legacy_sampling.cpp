// Legacy sensitivity sampling, asked for by a negative seed: each simulation's values are
// drawn just before it, from strata made on the first simulation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/sim/random_numbers.h"
#include "engine/analysis/sensitivity.h"

namespace {

constexpr int kind = random_kind_sampling;
constexpr double vector_end_tolerance = 1.001;

// An argument with no value behind it reads as 0, so a parameter that lacks both bounds has max
// equal to min and takes no part.
double arg(const tag_sens_param *p, int i) { return p->arguments[i] ? *p->arguments[i] : 0.0; }
bool takes_part(const tag_sens_param *p) { return arg(p, 1) > arg(p, 0); }
bool is_vector(const tag_sens_param *p) { return p->distribution == sens_vector; }
// A VECTOR that the all-VECTOR odometer steps through.
bool steps(const tag_sens_param *p) { return is_vector(p) && takes_part(p) && arg(p, 2) > 0; }

bool all_vectors(const tag_sens_state *st)
{
    for (tag_sens_param *p = st->parameters; p; p = p->next)
        if (!is_vector(p)) return false;
    // An empty list does not count as all VECTORs, so it never reaches the odometer.
    return st->parameters != nullptr;
}

// The first parameter from p on that takes part and is not a finished VECTOR.
tag_sens_param *next_varied(tag_sens_param *p)
{
    for (; p; p = p->next)
        if (takes_part(p) && !(is_vector(p) && p->position == -1)) return p;
    return nullptr;
}

// The first stepping VECTOR turns fastest. With A from 0 to 2 by 1 and B from 5 to 6 by 1, the
// calls give (0,5), (1,5), (2,5), (0,6) and so on. A call writes just the wheels it turns, so the
// others must already hold their values in v.
bool vector_odometer(tag_sens_state *st, double *v)
{
    for (tag_sens_param *p = st->parameters; p; p = p->next) {
        if (!steps(p)) continue;
        p->position++;
        double value = arg(p, 0) + p->position * arg(p, 2);
        // The tolerance absorbs rounding: from 0 to 0.3 by 0.1, the last step computes slightly
        // more than 0.3 but stays under 0.3003 and is kept.
        if (value <= arg(p, 1) * vector_end_tolerance) {
            v[p->slot] = value;
            return true;
        }
        p->position = 0;
        v[p->slot] = arg(p, 0);
    }
    return false;  // the carry ran past the last VECTOR
}

bool univariate(tag_sens_state *st, double *v)
{
    tag_sens_param *p = st->current;
    // The previous parameter gets its saved value back before another is varied, so one parameter
    // at a time departs from its base value.
    if (p) v[p->slot] = st->legacy_saved;
    // A VECTOR that is under way keeps its turn until its position becomes -1. Otherwise the turn
    // passes down the list and wraps to the start, which may pick the same parameter again.
    if (!p || !(is_vector(p) && p->position != -1)) {
        tag_sens_param *next = next_varied(p ? p->next : st->parameters);
        p = next ? next : next_varied(st->parameters);
    }
    st->current = p;
    if (!p) return false;
    st->legacy_saved = v[p->slot];
    v[p->slot] = draw_sensitivity_value(p, 0);
    return true;
}

// Each stratum of a parameter is used once: a random one is taken from those left and then
// removed. The unused samples are the first legacy_remaining entries; n_samples keeps its original
// value.
bool latin(tag_sens_state *st, double *v)
{
    if (st->simulation_index == 0) {
        for (tag_sens_param *p = st->parameters; p; p = p->next)
            if (takes_part(p)) stratify_legacy_parameter(p, st->simulation_count);
        st->legacy_remaining = st->simulation_count;
    }
    if (st->legacy_remaining <= 0) return false;
    for (tag_sens_param *p = st->parameters; p; p = p->next) {
        if (!takes_part(p) || p->n_samples == 0) continue;
        int32_t left = std::min<int32_t>(st->legacy_remaining, static_cast<int32_t>(p->n_samples));
        int32_t i = static_cast<int32_t>(random_uniform(kind, 0, left, p->seed_argument));
        // The clamp keeps the index inside the unused samples even if the draw returns the upper
        // bound itself.
        i = std::clamp(i, 0, left - 1);
        v[p->slot] = p->samples[i];
        // With 4 samples left and i = 1, samples 2 and 3 move down one place, and the next
        // simulation picks among 3.
        std::memmove(p->samples + i, p->samples + i + 1, (left - i - 1) * sizeof(double));
    }
    st->legacy_remaining--;
    return true;
}

bool grid(tag_sens_state *st, double *v)
{
    int32_t c = st->legacy_points;
    if (st->simulation_index == 0) {
        for (tag_sens_param *p = st->parameters; p; p = p->next)
            if (takes_part(p)) {
                stratify_legacy_parameter(p, c);
                p->position = 0;
            }
    } else {
        // The first parameter taking part moves fastest. With 3 points and two parameters the
        // positions run (0,0), (1,0), (2,0), (0,1), up to (2,2).
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            if (!takes_part(p)) continue;
            if (++p->position < c) break;
            p->position = 0;
        }
    }
    // A parameter whose samples could not be allocated has n_samples 0 and keeps its present
    // value.
    for (tag_sens_param *p = st->parameters; p; p = p->next)
        if (takes_part(p) && p->position < static_cast<int32_t>(p->n_samples)) v[p->slot] = p->samples[p->position];
    return true;
}

// The next line of the sample file: each parameter in list order takes the number of its
// field (a field that holds none leaves the value); a line that ends early leaves the rest.
// False at the end of the file, which is then closed.
bool sample_line(tag_sens_state *st, double *v)
{
    if (!sensitivity_sample_file_current()) return false;
    if (!read_nonblank_line(1, 0)) {
        close_sensitivity_sample_file();
        return false;
    }
    const char *at = text_path.current_line;
    for (tag_sens_param *p = st->parameters; p; p = p->next) {
        double x = 0;
        if (sample_field_number(at, &x)) v[p->slot] = x;
        const char *tab = strchr(at, '\t');
        if (!tab) break;
        at = tab + 1;
    }
    return true;
}

}  // namespace

void stratify_legacy_parameter(tag_sens_param *p, int32_t n)
{
    // Cleared first, so that an early return leaves the parameter without samples and the callers
    // pass over it.
    p->n_samples = 0;
    if (n <= 0) return;
    auto *s = static_cast<double *>(block_pool_alloc(sens_state()->pool, static_cast<size_t>(n) * sizeof(double), 1));
    if (!s) return;
    p->samples = s;
    p->n_samples = static_cast<uint32_t>(n);
    double min = arg(p, 0), max = arg(p, 1);
    if (p->distribution == sens_uniform || is_vector(p)) {
        // These are the midpoints of n equal strata: 0 to 10 with n = 5 gives 1, 3, 5, 7 and 9. A
        // VECTOR's step plays no part here.
        for (int32_t i = 0; i < n; i++) s[i] = min + (i + 0.5) * (max - min) / n;
        return;
    }
    int64_t m = n < 800 ? std::max<int64_t>(20LL * n, 2000) : n < 8000 ? 16000 : n;
    std::vector<double> draws(static_cast<size_t>(m));
    for (double &d : draws) d = draw_sensitivity_value(p, 0);
    std::sort(draws.begin(), draws.end());
    // Takes the middle rank of each stratum of the sorted draws. For n = 100 there are 2000 draws
    // and the ranks are 10, 30, up to 1990; from n = 8000 on, every draw is used.
    for (int32_t i = 0; i < n; i++) s[i] = draws[static_cast<size_t>(((2LL * i + 1) * m) / (2LL * n))];
}

int64_t begin_legacy_sampling()
{
    tag_sens_state *st = sens_state();
    double *v = experiment_values(run_ctx->model);
    for (tag_sens_param *p = st->parameters; p; p = p->next) p->position = 0;
    reseed_random_streams(kind);
    random_unit(kind, 0.0);  // the first draw has always been thrown away
    st->simulation_index = 0;
    st->current = nullptr;
    int64_t count = st->simulation_count;
    if (st->method == sens_grid) {
        // Keeps the points per parameter, because simulation_count is overwritten below with the
        // size of the whole grid.
        st->legacy_points = st->simulation_count;
        int k = 0;
        for (tag_sens_param *p = st->parameters; p; p = p->next) k += takes_part(p);
        double product = std::pow(std::max(st->simulation_count, 0), k);
        // A grid too large for 32 bits returns -1 and leaves simulation_count as it was.
        count = product > INT32_MAX ? -1 : static_cast<int64_t>(product);
    } else if (st->method == sens_from_file) {
        count = 1;  // raised while sample lines remain
    } else if (st->method == sens_to_all) {
        count = 0;
    } else if ((st->method == sens_multivariate || st->method == sens_univariate) && all_vectors(st)) {
        count = st->method == sens_multivariate ? 1 : 0;
        bool first = true;
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            if (!steps(p)) continue;
            // Adding 1.5 before truncation counts both ends and rounds to nearest: 0 to 2 by 1
            // gives 3.5, so 3 points.
            int64_t points = static_cast<int64_t>((arg(p, 1) - arg(p, 0)) / arg(p, 2) + 1.5);
            if (st->method == sens_univariate) {
                count += points;
                continue;
            }
            count = count > INT32_MAX / std::max<int64_t>(points, 1) ? INT32_MAX : count * points;
            if (v) v[p->slot] = arg(p, 0);
            // The fastest wheel starts one step early, since the odometer advances before it
            // reads; the first simulation then gets its minimum.
            if (first) p->position = -1;
            first = false;
        }
    }
    if (count >= 0) st->simulation_count = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
    return count;
}

int next_legacy_sample()
{
    tag_sens_state *st = sens_state();
    double *v = experiment_values(run_ctx->model);
    if (!v || st->simulation_index >= st->simulation_count) return 0;
    bool applied = false;
    switch (st->method) {
    case sens_multivariate:
        if (all_vectors(st)) {
            applied = vector_odometer(st, v);
        } else {
            for (tag_sens_param *p = st->parameters; p; p = p->next)
                if (takes_part(p)) v[p->slot] = draw_sensitivity_value(p, 1);
            applied = true;
        }
        break;
    case sens_univariate: applied = univariate(st, v); break;
    case sens_latin: applied = latin(st, v); break;
    case sens_grid: applied = grid(st, v); break;
    case sens_from_file:
        applied = sample_line(st, v);
        // The count stays one ahead of the simulations done, so the check above lets the next call
        // try another line. After the first line it is 2 while the index becomes 1.
        if (applied) st->simulation_count = st->simulation_index + 2;
        break;
    default: applied = false;
    }
    if (!applied) return 0;
    // Advances only after values were applied; latin and grid rely on index 0 to build their
    // strata.
    st->simulation_index++;
    return 1;
}
