// Sensitivity sampling: each parameter's samples drawn from its distribution and arranged
// by the method (independent, univariate, Latin hypercube, grid), and the next sample put
// into the value vector before every simulation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/model/constant_values.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/random_numbers.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/statistics.h"

namespace {

// Turns each parameter's distribution into a list of samples, then feeds these into the model's
// value vector one simulation at a time. prepare_sensitivity_samples comes first: it fills the
// lists, or caches the sample file, and gives the number of simulations. next_sensitivity_sample
// is then called before each simulation until it returns 0. The parameters form a linked list in
// the shared sensitivity state, each with its samples, its position in them and its base value.
constexpr int kind = random_kind_sampling;
constexpr int32_t max_strata_buffer = 100000;
constexpr int32_t max_draws_per_stratum = 100;
constexpr double max_grid = 4294967295.0;
// More points than this for one VECTOR is refused rather than fill memory.
constexpr double max_vector_points = 1e8;
// Cached sample files: about this many values in all, between min_cache and max_cache
// samples per parameter.
constexpr int32_t max_cached_values = 1000000, min_cache = 100, max_cache = 10000;

double argument(const tag_sens_param *p, int i) { return p->arguments[i] ? *p->arguments[i] : 0.0; }

double vector_increment(tag_sens_param *p)
{
    return p->arguments[2] ? *p->arguments[2] : 0.0;
}

// Points p->samples at a new block from the state's pool, or gives null above 1e9 values. The
// caller sets n_samples.
double *new_samples(tag_sens_param *p, double count)
{
    if (count > max_vector_points * 10) return nullptr;
    auto *s = static_cast<double *>(
        block_pool_alloc(sens_state()->pool, static_cast<size_t>(count > 0 ? count : 1) * sizeof(double), 1));
    p->samples = s;
    return s;
}

// The VECTOR points; false (reported) when they cannot be held.
bool vector_samples(tag_sens_param *p, int32_t n, int method)
{
    double min = argument(p, 0), max = argument(p, 1), inc = vector_increment(p);
    double points;
    if (inc > 0) {
        // The 0.001 of a step keeps a last point that rounding would lose: 0 to 10 by 2.5 gives
        // floor(5.001) = 5 points, 0, 2.5, 5, 7.5 and 10.
        points = std::max(2.0, std::floor((max - min + 0.001 * inc) / inc + 1.0));
    } else if (inc == 0) {
        // the record's own increment: the argument may be a model variable
        p->own_increment = inc = max - min;
        p->arguments[2] = &p->own_increment;
        points = 2;
    } else {
        points = 1;
    }
    bool blocks = method == sens_multivariate || method == sens_latin;
    // Joint methods take one value per simulation, so the points are repeated in whole blocks
    // until there are more than n: n = 10 with 4 points gives (2 + 1) * 4 = 12 samples.
    double count = blocks ? (std::floor(std::max(n, 0) / points) + 1) * points : points;
    if (!(points <= max_vector_points) || !(count <= max_vector_points) || !new_samples(p, count)) {
        report(0, msg_error, GetResourceString(msg_sens_too_many_samples), slot_display_name(run_ctx->model, p->slot));
        return false;
    }
    int32_t np = static_cast<int32_t>(points);
    p->n_samples = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < p->n_samples; i++) p->samples[i] = min + (i % np) * inc;
    // Each block is shuffled by itself, so a run of np simulations that starts on a block edge
    // still uses every point once.
    if (blocks)
        for (uint32_t b = 0; b < p->n_samples; b += np) shuffle_doubles(kind, p->samples + b, np);
    return true;
}

// Method F cached: every line of the sample file is read now, and the first cache_size
// samples are kept per parameter, to be run again and again.
void cache_sample_file(tag_sens_state *st)
{
    st->simulation_count = 0;
    int32_t n_parameters = 0;
    for (tag_sens_param *p = st->parameters; p; p = p->next) n_parameters++;
    if (n_parameters == 0) return;
    double *values = experiment_values(run_ctx->model);
    // 400 parameters get 1000000 / 400 = 2500 samples each; 50 would get 20000 and are held to
    // 10000.
    int32_t c = std::clamp(max_cached_values / n_parameters, min_cache, max_cache);
    st->cache_size = c;
    for (tag_sens_param *p = st->parameters; p; p = p->next) {
        p->samples = static_cast<double *>(block_pool_alloc(st->pool, static_cast<size_t>(c) * sizeof(double), 0));
        p->position = p->done = 0;
        // Taken before the first line is read, because reading a line overwrites the value vector.
        p->base_value = values ? values[p->slot] : 0.0;
    }
    int32_t n = 0;
    bool warned = false;
    // The loop goes on past the cache size so that the reader reaches the end of the file and
    // closes it; the extra lines are counted but not kept.
    while (values && read_sensitivity_sample_line() > 0) {
        n++;
        if (n > c && !warned) {
            report(0, msg_warning, "%s",
                   "Sensitivity file sample is too big to cache for stochastic optimization; downsampling");
            warned = true;
        }
        if (n <= c)
            for (tag_sens_param *p = st->parameters; p; p = p->next) p->samples[n - 1] = values[p->slot];
    }
    st->simulation_count = std::min(n, c);
    for (tag_sens_param *p = st->parameters; p; p = p->next) p->n_samples = static_cast<uint32_t>(st->simulation_count);
}

}  // namespace

// Reads the number at the start of a tab-separated field. *out is written on success alone, so the
// caller's default survives an empty or non-numeric field.
bool sample_field_number(const char *field, double *out)
{
    while (*field == ' ') field++;
    // strtod skips tabs as white space, so without this test an empty field would take the number
    // of the next one.
    if (*field == '\t' || *field == 0) return false;
    char *end = nullptr;
    double x = strtod(field, &end);
    if (end == field) return false;
    *out = x;
    return true;
}

// Puts the next line of the sample file into the value vector, fields in parameter order, and
// returns how many numbers it found, 0 at the end. With three parameters, a line holding 1.5, an
// empty field and 7 returns 2 and leaves the second at its previous value with a warning.
int read_sensitivity_sample_line()
{
    tag_sens_state *st = sens_state();
    double *values = experiment_values(run_ctx->model);
    if (!sensitivity_sample_file_current() || !values) return 0;
    for (;;) {
        if (!read_nonblank_line(1, 0)) {
            close_sensitivity_sample_file();
            return 0;
        }
        const char *at = text_path.current_line;
        int n_read = 0;
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            double x = values[p->slot];
            if (sample_field_number(at, &x))
                n_read++;
            else
                report(0, msg_warning, "Missing value in sensitivity file at sample %d; using previous value",
                       st->simulation_index + 1);
            values[p->slot] = x;
            const char *tab = strchr(at, '\t');
            if (!tab) {
                if (p->next)
                    report(0, msg_warning, "Missing values in sensitivity file at sample %d; using previous values",
                           st->simulation_index + 1);
                break;
            }
            at = tab + 1;
        }
        if (n_read > 0) return n_read;  // a line without any number is passed over
    }
}

// One draw from the parameter's distribution. wrap matters for VECTOR alone, which steps through
// its points by p->position instead of drawing.
double draw_sensitivity_value(tag_sens_param *p, int wrap)
{
    run_ctx->cur_slot = p->slot;
    double a[6];
    // The third argument of a lookup distribution points to a lookup record, not to a number, so
    // it must not be read as a double.
    for (int i = 0; i < 6; i++) a[i] = p->distribution == sens_lookup && i == 2 ? 0.0 : argument(p, i);
    double seed = p->seed_argument;
    switch (p->distribution) {
    case sens_binomial: return random_binomial(kind, a[0], a[1], a[2], a[3], a[4], a[5], seed);
    case sens_exponential: return random_exponential(kind, a[0], a[1], a[2], a[3], seed);
    case sens_gamma: return random_gamma(kind, a[0], a[1], a[2], a[3], a[4], seed);
    case sens_lookup:
        return random_lookup(kind, reinterpret_cast<tag_lookup_rec *>(p->arguments[2]), a[0], a[1], a[3], a[4], seed);
    case sens_negative_binomial: return random_negative_binomial(kind, a[0], a[1], a[2], a[3], a[4], a[5], seed);
    case sens_normal: return random_normal(kind, a[0], a[1], a[2], a[3], seed);
    case sens_poisson: return random_poisson(kind, a[0], a[1], a[2], a[3], a[4], seed);
    case sens_beta: return random_beta(kind, a[0], a[1], a[2], a[3], a[4], a[5], seed);
    case sens_triangular: return random_triangular(kind, a[0], a[1], a[2], a[3], a[4], seed);
    case sens_uniform: return random_uniform(kind, a[0], a[1], seed);
    case sens_weibull: return random_weibull(kind, a[0], a[1], a[2], a[3], a[4], seed);
    case sens_vector: {
        double min = a[0], max = a[1], inc = vector_increment(p);
        double value = min + p->position * inc;
        p->position++;
        double end = max * (max > 0 ? 1.0001 : 0.9999);
        // Without wrap, position becomes -1 once the last point has been handed out. With wrap,
        // the step past the end gives min again: 0 to 10 by 2.5 runs 0, 2.5, 5, 7.5, 10, 0.
        if (!wrap) {
            if (min + p->position * inc > end) p->position = -1;
        } else if (value > end) {
            value = min;
            p->position = 1;
        }
        return value;
    }
    default: return a[0];
    }
}

// Fills one parameter's samples and rewinds it. Failure is told through st->status = -1, which
// ends the loop in prepare_sensitivity_samples.
void draw_parameter_samples(tag_sens_param *p, int32_t n, double *buffer, int32_t buffer_size)
{
    tag_sens_state *st = sens_state();
    double *values = experiment_values(run_ctx->model);
    p->n_samples = 0;
    p->position = 0;
    p->done = 0;
    p->base_value = values ? values[p->slot] : 0.0;
    if (p->distribution == sens_vector) {
        if (!vector_samples(p, n, st->method)) st->status = -1;
        return;
    }
    if (n <= 0) return;
    if (!new_samples(p, n)) {
        report(0, msg_error, GetResourceString(msg_sens_too_many_samples), slot_display_name(run_ctx->model, p->slot));
        st->status = -1;
        return;
    }
    p->n_samples = static_cast<uint32_t>(n);
    bool stratified = st->method == sens_latin || st->method == sens_grid;
    if (!stratified) {
        for (int32_t i = 0; i < n; i++) p->samples[i] = draw_sensitivity_value(p, 1);
        return;
    }
    if (p->distribution == sens_uniform) {
        double min = argument(p, 0), w = (argument(p, 1) - min) / n;
        // Equal-width strata are equally likely for a uniform distribution, so one draw in each is
        // enough: 0 to 10 with n = 5 draws from 0-2, 2-4, 4-6, 6-8 and 8-10.
        for (int32_t i = 0; i < n; i++) p->samples[i] = random_uniform(kind, min + i * w, min + (i + 1) * w, 0.0);
    } else {
        // n k sorted draws, one sample from each run of k: every stratum gives one value,
        // also when the buffer is smaller than the number of strata
        int32_t k = std::clamp(buffer_size / n, 1, max_draws_per_stratum);
        // With n = 5000 and a buffer of 100000, k is 20. With n = 200000, k is raised to 1 and the
        // draws no longer fit, so a private buffer takes over.
        std::vector<double> own;
        if (static_cast<int64_t>(n) * k > buffer_size || !buffer) {
            own.resize(static_cast<size_t>(n) * k);
            buffer = own.data();
        }
        int64_t total = static_cast<int64_t>(n) * k;
        for (int64_t j = 0; j < total; j++) buffer[j] = draw_sensitivity_value(p, 0);
        std::sort(buffer, buffer + total);
        for (int32_t i = 0; i < n; i++) p->samples[i] = buffer[random_index(kind, i * k, i * k + k - 1)];
    }
    // The samples are in rising order here. Latin hypercube shuffles each list on its own, or low
    // would meet low in every simulation; a grid combines all points anyway.
    if (st->method == sens_latin) shuffle_doubles(kind, p->samples, n);
}

// Two parameters with 3 and 4 samples take 3 + 4 = 7 simulations in the univariate method and 3 *
// 4 = 12 in the grid; the joint methods use the stored count. -1 means a grid above max_grid,
// already reported.
int64_t sensitivity_simulation_count()
{
    tag_sens_state *st = sens_state();
    switch (st->method) {
    case sens_multivariate:
    case sens_latin:
    case sens_file_cached: return st->simulation_count;
    case sens_univariate: {
        int64_t sum = 0;
        for (tag_sens_param *p = st->parameters; p; p = p->next) sum += p->n_samples;
        return sum;
    }
    case sens_grid: {
        double product = 1;
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            // Dividing the limit tests the product before it is made; the zero test stands first
            // so that there is no division by zero.
            if (p->n_samples == 0 || product > max_grid / p->n_samples) {
                if (p->n_samples == 0) return 0;
                report(0, msg_box_error, "More than %.0f simulations required; too many sensitivity grid points",
                       max_grid);
                return -1;
            }
            product *= p->n_samples;
        }
        return static_cast<int64_t>(product);
    }
    default: return 0;
    }
}

// Leaves the positions at 0, so the first call of apply_next_sensitivity_sample puts this same
// point in again and no grid point is skipped.
static void apply_first_grid_point()
{
    double *values = experiment_values(run_ctx->model);
    for (tag_sens_param *p = sens_state()->parameters; p; p = p->next)
        if (p->n_samples > 0 && values) values[p->slot] = p->samples[0];
}

// Returns the number of simulations, or -1 on failure. A sample file read line by line gives 0, as
// its length is not known until the runs reach its end.
int32_t prepare_sensitivity_samples()
{
    tag_sens_state *st = sens_state();
    reseed_random_streams(kind);
    if (st->method == sens_from_file) {
        // the sample file's lines are read as the simulations go
        st->simulation_count = 0;
    } else if (st->method == sens_file_cached) {
        cache_sample_file(st);
    } else {
        std::vector<double> buffer;
        if (st->method == sens_latin || st->method == sens_grid)
            buffer.resize(std::min<int64_t>(100LL * std::max(st->simulation_count, 0), max_strata_buffer));
        for (tag_sens_param *p = st->parameters; p && st->status >= 0; p = p->next)
            draw_parameter_samples(p, st->simulation_count, buffer.data(), static_cast<int32_t>(buffer.size()));
        if (st->status < 0) return -1;
    }
    st->simulation_index = 0;
    st->status = 1;
    if (st->method == sens_grid) apply_first_grid_point();
    int64_t count = sensitivity_simulation_count();
    // A grid of 3e9 points passes the max_grid test but does not fit the 32-bit result, so it is
    // refused here.
    return count > INT32_MAX ? -1 : static_cast<int32_t>(count);
}

int apply_next_sensitivity_sample()
{
    tag_sens_state *st = sens_state();
    double *values = experiment_values(run_ctx->model);
    if (!values) return 0;
    switch (st->method) {
    case sens_multivariate:
    case sens_latin:
    case sens_file_cached:
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            if (p->position >= 0 && static_cast<uint32_t>(p->position) < p->n_samples) {
                values[p->slot] = p->samples[p->position++];
            } else {
                shuffle_doubles(kind, p->samples, static_cast<int32_t>(p->n_samples));
                p->position = 0;
                p->done = 1;
            }
        }
        return 1;
    case sens_univariate: {
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            if (static_cast<uint32_t>(p->position) < p->n_samples) {
                st->current = p;
                values[p->slot] = p->samples[p->position++];
                return 1;
            }
            // A used-up parameter goes back to its base before the next one varies, so the samples
            // of two parameters are not mixed. done keeps this to a single write.
            if (!p->done) {
                values[p->slot] = p->base_value;
                p->done = 1;
            }
        }
        st->current = nullptr;
        return 0;
    }
    case sens_grid: {
        if (!st->parameters) return 0;
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            // The last parameter is not wrapped below, so its position reaching n_samples marks
            // the end of the grid.
            if (static_cast<uint32_t>(p->position) >= p->n_samples) return 0;
            values[p->slot] = p->samples[p->position];
        }
        tag_sens_param *p = st->parameters;
        // Counts like an odometer with the first parameter fastest: 2 by 3 samples run (0,0),
        // (1,0), (0,1), (1,1), (0,2), (1,2).
        p->position++;
        while (static_cast<uint32_t>(p->position) >= p->n_samples && p->next) {
            p->position = 0;
            p = p->next;
            p->position++;
        }
        return 1;
    }
    default: return 0;
    }
}

int next_sensitivity_sample()
{
    tag_sens_state *st = sens_state();
    switch (st->method) {
    case sens_multivariate:
    case sens_latin:
    case sens_file_cached:
        if (st->simulation_index >= st->simulation_count) return 0;
        apply_next_sensitivity_sample();
        st->simulation_index++;
        return 1;
    case sens_univariate:
    case sens_grid:
        if (!apply_next_sensitivity_sample()) return 0;
        st->simulation_index++;
        return 1;
    case sens_from_file:
        if (read_sensitivity_sample_line() <= 0) return 0;
        st->simulation_index++;
        st->simulation_count++;
        return 1;
    default: return 0;
    }
}

// Runs the samples already drawn again from the start. Apart from a grid's first point the value
// vector is not touched; restore_sensitivity_base_values does that.
void restart_sensitivity_samples()
{
    tag_sens_state *st = sens_state();
    reseed_random_streams(kind);
    for (tag_sens_param *p = st->parameters; p; p = p->next) p->position = p->done = 0;
    st->simulation_index = 0;
    if (st->method == sens_grid) apply_first_grid_point();
}

void restore_sensitivity_base_values()
{
    double *values = experiment_values(run_ctx->model);
    if (!values) return;
    for (tag_sens_param *p = sens_state()->parameters; p; p = p->next) values[p->slot] = p->base_value;
}
