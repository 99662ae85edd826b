// Time look-ups of a graph series.
#include "gui/output/GraphSeries.h"

#include <cmath>

#include <wx/debug.h>

double GraphSeries::ValueAtTime(size_t *hint, double time, double tolerance) const
{
    size_t index = hint ? *hint : 0;
    while (index < x.size() && time > x[index] + tolerance) index++;
    if (index < x.size() && index < y.size() && time >= x[index] - tolerance) {
        // the nearest sample wins; on equal distance the earlier one
        while (index + 1 < x.size() && index + 1 < y.size() && std::fabs(x[index] - time) > std::fabs(x[index + 1] - time))
            index++;
        if (hint) *hint = index + 1;
        return y[index];
    }
    if (hint) *hint = index;
    return missing_value;
}

double GraphSeries::ValueAtTimeInterp(size_t *hint, double time) const
{
    const std::vector<double> &times = useAltTimes ? altTimes : x;
    size_t index = hint ? *hint : 0;
    if (times.empty()) return missing_value;
    while (index + 1 < times.size() && time >= times[index + 1]) index++;
    if (hint) *hint = index;
    if (index >= times.size() || index >= y.size() || times[index] > time) return missing_value;
    if (times[index] == time) return y[index];
    if (index + 1 >= times.size() || index + 1 >= y.size() || is_missing(y[index]) || is_missing(y[index + 1]))
        return missing_value;
    double frac = (time - times[index]) / (times[index + 1] - times[index]);
    // unsorted times give a fraction outside [0, 1]; the value is still returned
    wxASSERT(frac >= 0.0);
    wxASSERT(frac <= 1.0);
    return y[index] * (1 - frac) + y[index + 1] * frac;
}

double GraphSeries::PlotValue(size_t index) const
{
    if (index >= y.size()) return missing_value;
    double v = y[index];
    if (!logScale || is_missing(v)) return v;
    return v > 0 ? std::log10(v) : missing_value;
}
