// Picking a table's times from a run's saved times and sampling series at them.
#include "gui/output/table_sampling.h"

#include <cmath>

std::vector<double> compute_table_times(const std::vector<double> &source, double from, double to, double step,
                                        double tolerance)
{
    std::vector<double> result;
    size_t n = source.size();
    size_t i = 0;
    while (i < n && from > source[i]) i++;
    if (i >= n) return result;
    if (is_missing(step)) {
        for (; i < n && source[i] <= to; i++) result.push_back(source[i]);
        return result;
    }
    result.push_back(source[i++]);
    while (i < n && source[i] <= to) {
        double target = result.back() + step;
        // strictly nearer: a tie keeps the earlier time
        while (i + 1 < n && source[i + 1] <= to &&
               (source[i] < target - tolerance || std::fabs(source[i + 1] - target) < std::fabs(source[i] - target)))
            i++;
        if (source[i] < target - tolerance) break;
        result.push_back(source[i++]);
    }
    return result;
}

void resample_series(GraphSeries &series, const std::vector<double> &times, double tolerance)
{
    if (times.empty()) return;
    std::vector<double> values;
    values.reserve(times.size());
    size_t hint = 0;
    for (double t : times) values.push_back(series.ValueAtTime(&hint, t, tolerance));
    series.baseY = values;
    series.y = std::move(values);
    series.x = times;
}
