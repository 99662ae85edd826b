// Cumulative and stacked series, group y ranges, marker lines and x divisions of graphs.
#include "engine/analysis/graph_scaling.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

namespace {

constexpr int16_t default_divisions = 4;
constexpr int32_t max_divisions = 20;

// missing_value is narrowed to float to match how the series store it; compared at a wider
// precision, a stored missing value could fail to match.
bool is_missing(float v) { return v == static_cast<float>(missing_value); }

}  // namespace

void cumulate_series(tag_graph_series *s)
{
    if (!s || s->count <= 0) return;
    double sum = 0;
    // The raw value is kept aside because values[p - 1] already holds the running sum when point p
    // is reached. Values 2, 4, 6 at times 0, 1, 3 become 0, 2, 10.
    float previous = s->values[0];
    s->values[0] = 0;
    for (int32_t p = 1; p < s->count; p++) {
        sum += static_cast<double>(previous) * (static_cast<double>(s->times[p]) - s->times[p - 1]);
        previous = s->values[p];
        s->values[p] = static_cast<float>(sum);
    }
}

int stack_series(tag_graph_series *series, int32_t n, int32_t stack_limit, const char *group_label)
{
    int32_t last = stack_limit > 0 && stack_limit < n ? stack_limit : n;
    const tag_graph_series &first = series[0];
    for (int32_t i = 1; i < last; i++) {
        bool same = series[i].count == first.count;
        for (int32_t p = 0; same && p < first.count; p++) same = series[i].times[p] == first.times[p];
        if (!same) {
            report(0, msg_box_error, GetResourceString(msg_graph_stack_mismatch), group_label ? group_label : "");
            return -1;
        }
    }
    // Going upwards matters: series i - 1 already holds its own sum by then, so single values 1,
    // 2, 3 become 1, 3, 6.
    for (int32_t i = 1; i < last; i++)
        for (int32_t p = 0; p < first.count; p++) series[i].values[p] += series[i - 1].values[p];
    return 1;
}

bool series_x_span(const tag_graph_series &s, double *low, double *high)
{
    double lo = FLT_MAX, hi = -FLT_MAX;
    for (int32_t p = 0; p < s.count; p++) {
        if (is_missing(s.times[p])) continue;
        lo = std::min<double>(lo, s.times[p]);
        hi = std::max<double>(hi, s.times[p]);
    }
    if (lo > hi) return false;
    *low = lo;
    *high = hi;
    return true;
}

void group_y_range(const tag_graph_series *series, int32_t n, double x0, double x1, int rounding, double *low,
                   double *high)
{
    double lo = *low, hi = *high;
    for (int32_t i = 0; i < n; i++) {
        const tag_graph_series &s = series[i];
        if (s.count <= 0) continue;
        // each point by its own x: the ends of a series against another variable say
        // nothing about the points between them
        for (int32_t p = 0; p < s.count; p++) {
            if (s.times[p] < x0 || s.times[p] > x1) continue;
            float v = s.values[p];
            if (v > hi) hi = v;
            if (v < lo && !is_missing(v)) lo = v;
        }
    }
    if (lo == FLT_MAX || hi == -FLT_MAX) {
        lo = 0;
        hi = 100;
    } else if (rounding > 0 && (lo == hi || (rounding > 1 && (lo != *low || hi != *high)))) {
        double a = lo, b = hi;
        nice_axis_range(&a, &b, lo, hi);
        lo = a;
        hi = b;
    }
    *low = lo;
    *high = hi;
}

int16_t graph_value_line(double v, double low, double high)
{
    if (!(low < v && v < high)) return 0;
    // Measured downwards from high: the value 0 in the range -50 to 150 gives 10000 x 150 / 200 =
    // 7500.
    return static_cast<int16_t>(10000.0 * (high - v) / (high - low));
}

int16_t graph_x_divisions(double x0, double x1)
{
    double span = x1 - x0;
    // Written as a negation so that a NaN bound also gets the default instead of reaching the
    // integer conversion below.
    if (!(x1 > x0) || span >= 10000) return default_divisions;
    // Short spans are scaled by tens until they reach 4.5: a span of 0.6 becomes 6, which gives 6
    // divisions.
    double m = 1;
    while (m * span < 4.5) m *= 10;
    int32_t divisions = static_cast<int32_t>(std::trunc(m * span - 0.5)) + 1;
    if (divisions > max_divisions) {
        // d has to divide the count exactly, so that ticks stay on whole units: for 50, d = 3 gets
        // under the limit but leaves a remainder, and d = 5 gives 10 divisions.
        int32_t d = 1;
        while (divisions / d > max_divisions) d++;
        while (divisions % d != 0) d++;
        // A prime count divides only by itself. Below 40 it is kept whole, so 23 stays 23, while
        // 41 drops to 1 and is then doubled to 4.
        if (d == divisions && divisions < 40) d = 1;
        divisions /= d;
    }
    while (divisions < 4) divisions *= 2;
    return static_cast<int16_t>(divisions);
}
