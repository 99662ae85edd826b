// The graph widget's plotted values from the loaded ones: restored, then cumulated over
// time, differenced from a reference series and stacked within each graph, only for the
// points whose times lie in the window asked for, so a live run recomputes its new points.
#include <wx/debug.h>

#include "gui/output/wxPelgorGraphWidget.h"

namespace {
const std::vector<double> &times_of(const GraphSeries &s) { return s.useAltTimes ? s.altTimes : s.x; }

bool in_range(const std::vector<double> &x, size_t k, double lower, double upper)
{
    return k < x.size() && lower <= x[k] && x[k] <= upper;
}

// value[k] combined with base's value at the same times: base missing makes it missing,
// and a missing value of its own stays missing rather than becoming a huge number.
template <class Combine>
void combine_with(GraphSeries &s, const GraphSeries &base, double lower, double upper, Combine combine)
{
    const std::vector<double> &x = times_of(s);
    size_t hint = 0;
    for (size_t k = 0; k < s.y.size(); k++) {
        if (!in_range(x, k, lower, upper)) continue;
        double other = base.ValueAtTimeInterp(&hint, x[k]);
        s.y[k] = is_missing(other) || is_missing(s.y[k]) ? missing_value : combine(s.y[k], other);
    }
}
}  // namespace

void wxPelgorGraphWidget::CalcModifiedData(double lower, double upper)
{
    if (lookupMode) return;
    for (GraphSeries &s : series) {
        const std::vector<double> &x = times_of(s);
        for (size_t k = 0; k < s.y.size() && k < s.baseY.size(); k++)
            if (in_range(x, k, lower, upper)) s.y[k] = s.baseY[k];
    }
    for (GraphSeries &s : series) {
        if (!s.cumulative) continue;
        const std::vector<double> &x = times_of(s);
        for (size_t k = 0; k < s.y.size(); k++) {
            if (!in_range(x, k, lower, upper)) continue;
            // the left rectangle rule; the carry survives between calls, so a later window
            // goes on from the point before it
            double value = k == 0 ? 0.0 : s.cumulativeCarry * (x[k] - x[k - 1]) + s.y[k - 1];
            if (k > 0 && (is_missing(s.cumulativeCarry) || is_missing(s.y[k - 1]))) value = missing_value;
            s.cumulativeCarry = s.y[k];
            s.y[k] = value;
        }
    }
    if (showDifference) {
        // every difference is taken before any reference is set to zero
        for (GraphSeries &s : series) {
            if (s.differenceFrom < 0 || static_cast<size_t>(s.differenceFrom) >= series.size()) continue;
            const GraphSeries &reference = series[static_cast<size_t>(s.differenceFrom)];
            combine_with(s, reference, lower, upper, [](double value, double other) { return value - other; });
        }
        for (GraphSeries &s : series) {
            if (s.differenceFrom != -1) continue;
            const std::vector<double> &x = times_of(s);
            for (size_t k = 0; k < s.y.size(); k++)
                if (in_range(x, k, lower, upper)) s.y[k] = 0.0;
        }
    }
    for (wxPelgorGraph *graph : graphs) {
        const std::vector<int32_t> &indices = graph->seriesIndices;
        for (size_t j = 1; j < indices.size(); j++) {
            GraphSeries &s = series[static_cast<size_t>(indices[j])];
            if (!stackSeries && !s.stacked) continue;
            const GraphSeries *base = nullptr;
            switch (stackRule) {
            case 0:
                for (size_t b = j; b-- > 0;)
                    if (series[static_cast<size_t>(indices[b])].units == s.units) {
                        base = &series[static_cast<size_t>(indices[b])];
                        break;
                    }
                break;
            case 1: break;
            case 2:
            case 3: base = &series[static_cast<size_t>(indices[j - 1])]; break;
            default: wxFAIL_MSG("false"); break;
            }
            if (base) combine_with(s, *base, lower, upper, [](double value, double other) { return value + other; });
        }
    }
}
