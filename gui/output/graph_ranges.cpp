// Axis ranges and ticks of the graph control: the x range and bar layout, the y axes from
// the series, the rounding of automatic ends to ticks, tick positions on linear and log
// axes, and the check that guards every range the mouse sets.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include <wx/log.h>

#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorGraph.h"

namespace {

// A value is missing when it is the missing value once narrowed to the run's 32 bits.
bool value_missing(double v)
{
    return static_cast<double>(static_cast<float>(v)) == static_cast<double>(static_cast<float>(missing_value));
}

// The fixed bounds of the widget apply to an axis without taking logarithms.
void apply_widget_fixed_y(const wxPelgorGraphHost *widget, Yaxis &axis)
{
    // DBL_MAX means "not set" for both widget bounds, unlike a series, whose unset upper bound is
    // -DBL_MAX. On a log axis these bounds are decades: a fixedYMin of 2 puts the lower end at
    // 100.
    if (widget->fixedYMin != DBL_MAX) {
        axis.min = widget->fixedYMin;
        axis.autoMin = false;
    }
    if (widget->fixedYMax != DBL_MAX) {
        axis.max = widget->fixedYMax;
        axis.autoMax = false;
    }
}

// One log tick from position v (decades): the tick and the next position, both in decades.
// false when the list must end.
bool next_log_tick(double v, double perDecade, bool first, double *tick, double *following)
{
    // low and high are the powers of ten around v, on a grid of perDecade; inc is the linear step
    // between them. With perDecade 2, position 0 gives tick 1 and next 5, then 5 and next 10, so
    // the ticks read 1, 5, 10, 50 and so on.
    double d = perDecade;
    double low = std::floor(std::floor(v) * d) / d;
    double high = std::ceil(std::ceil(v) * d) / d;
    if (first) {
        low = std::max(low, -256.0);
        high = std::max(high, -256.0);
    } else if (v < -256 || v > 256) {
        return false;
    }
    double inc = std::pow(10.0, high) / std::ceil(d);
    double q = std::pow(10.0, v) / inc;
    // The first tick must lie at or below the start, hence floor. Later positions are ticks
    // computed by the previous call, and rounding removes their small floating-point error.
    q = first ? std::floor(q) : std::round(q);
    // A quotient of 0 means v lies far below one step; the tick is then the power of ten below it,
    // since zero has no logarithm.
    double t = q == 0 ? std::pow(10.0, low) : q * inc;
    double next = (q + 1) * inc;
    // v sits exactly on a grid power, so the step must come from the next interval up; otherwise
    // the next tick after 10 with one tick per decade would be 20 instead of 100.
    if (low == high) {
        high += std::ceil(1 / d);
        if (!first && high > 256) return false;
        inc = std::pow(10.0, high) / d;
        next = inc * std::ceil(std::pow(10.0, low) / inc);
    }
    *tick = std::log10(t);
    *following = std::log10(next);
    return true;
}

}  // namespace

// The caller seeds min with DBL_MAX and max with -DBL_MAX; an empty list leaves them so, which
// FinishAxisRange recognises. NaN values change nothing, because comparisons with them are false.
void ExtendRangeOverValues(double &min, double &max, const std::vector<double> &values)
{
    for (double v : values) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
}

void FinishAxisRange(double &min, double &max, bool widen)
{
    if (min == DBL_MAX) min = 0;
    if (max == -DBL_MAX) max = 10;
    // Equal or reversed ends are opened by a power of ten of matching size. Both ends at 250 give
    // d = 100 and a range of 150 to 350; both at 0 give -1 to 1. max is set first because it needs
    // the old min.
    if (widen && min >= max) {
        double magnitude = min == 0 ? 1 : std::fabs(min);
        double d = std::pow(10.0, std::trunc(std::log10(magnitude)));
        max = min + d;
        min = min - d;
    }
}

// The ticks enclose the range: the first may lie below min and the last above max, which
// ExpandMinMax uses to round the ends. On a log axis the range and the result are in decades.
std::vector<double> CalculateTicks(uint32_t length, uint32_t spacing, bool log, double min, double max)
{
    std::vector<double> ticks;
    double span = max - min;
    double nt = spacing ? static_cast<double>(length) / spacing : 2;
    nt = std::max(nt, 2.0);
    double step = span / nt;
    double perDecade = 1;
    if (!log) {
        // The step is rounded to a power of ten and then adjusted by 2 or 5 towards the wanted
        // count nt. A span of 100 with length 400 and spacing 100 has nt = 4 and a raw step of 25;
        // this rounds to 10, which gives 10 steps, so it is doubled to 20.
        step = std::pow(10.0, std::round(std::log10(step)));
        double n = span / step;
        if (n >= 5 * nt) step *= 5;
        else if (n > nt) step *= 2;
        else if (nt >= 5 * n) step /= 5;
        else if (nt >= 2 * n) step /= 2;
    } else {
        double m = std::round(span / step);
        // The density is the power of two nearest to the wanted ticks per decade: 6 ticks over 3
        // decades give 2, and 4 over 8 decades give 0.5, one tick every second decade.
        perDecade = std::pow(2.0, std::round(std::log2(m / span)));
    }
    double lengthForTolerance = length < 2 ? 1 : length;
    // A quarter of a pixel. An end that misses a tick only by rounding error does not bring in a
    // further tick.
    double tol = span / lengthForTolerance / 4;
    // a range that is not a number, or steps that no longer move, give no list
    if (!std::isfinite(span) || !std::isfinite(step) || step <= 0) return ticks;
    if (!log) {
        double first = std::floor((min + tol) / step) * step;
        ticks.push_back(first);
        for (int i = 1; max - tol > ticks.back(); i++) {
            // Multiplying from the first tick keeps rounding errors from adding up along the list.
            ticks.push_back(first + i * step);
            if (ticks.size() > 100000) break;
        }
        return ticks;
    }
    double tick, position;
    if (!std::isfinite(perDecade) || perDecade <= 0) return ticks;
    if (!next_log_tick(min + tol, perDecade, true, &tick, &position)) return ticks;
    ticks.push_back(tick);
    while (max - tol > ticks.back() && ticks.size() < 100000) {
        double t;
        if (!next_log_tick(position, perDecade, false, &t, &position)) break;
        ticks.push_back(t);
    }
    return ticks;
}

void ExpandMinMax(double &min, double &max, uint32_t length, uint32_t spacing, bool log)
{
    double lo = min, hi = max;
    // lo and hi are the range stretched to include zero. With GraphOption_Autozero on, 20 to 100
    // has a ratio of 0.8 and starts at zero, while 80 to 100 has 0.2 and stays; with it off zero
    // is included regardless.
    if (lo > 0) lo = 0;
    else if (hi < 0) hi = 0;
    if (!GraphOption_Autozero || (max - min) / (hi - lo) > 0.7) {
        min = lo;
        max = hi;
    }
    double startMin = min, startMax = max;
    int passes = 0;
    // A wider range can change the tick step, so the ends are rounded again until they stay put,
    // at most five times. With four steps wanted, 0 to 97 becomes 0 to 100 in the first pass and
    // the second confirms it.
    for (; passes < 5; passes++) {
        std::vector<double> ticks = CalculateTicks(length, spacing, log, min, max);
        if (ticks.empty()) break;
        double newMin = std::min(min, ticks.front());
        double newMax = std::max(max, ticks.back());
        bool changed = !(newMin == min) || !(newMax == max);
        min = newMin;
        max = newMax;
        if (!changed) break;
    }
    if (passes == 5)
        wxLogDebug(wxASCII_STR("Looped too many times in ExpandMinMax, please report this (%f, %f)"), startMin, startMax);
}

// min and max are written only on success, so callers that ignore the result simply keep the old
// range. The negated comparison also refuses NaN. For a log axis the arguments are decades,
// limited to powers a double can hold.
bool ValidateRange(double &min, double &max, bool log, double newMin, double newMax)
{
    const double big = DBL_MAX / 1024;
    if (!(newMin < newMax) || newMin < -big || newMax > big) return false;
    if (log) {
        const double lo = std::log10(DBL_MIN * 1024), hi = std::log10(big);
        if (newMin < lo || newMax > hi || newMax - newMin > 308) return false;
    }
    min = newMin;
    max = newMax;
    return true;
}

// x comes first because only points inside the x range count towards y; with recomputeX false the
// y axes are fitted to the current x range. Clearing yAxes invalidates pointers to its elements,
// so callers must fetch them again.
void wxPelgorGraph::CalculateAxisRanges(bool recomputeX)
{
    std::vector<GraphSeries> &all = widget->series;
    if (recomputeX) {
        xMin = DBL_MAX;
        xMax = -DBL_MAX;
        bool allLookups = true;
        for (const GraphSeries &s : all) {
            if (!widget->sharedXAxis && s.graphName != graphName) continue;
            if (!s.isLookup) allLookups = false;
            ExtendRangeOverValues(xMin, xMax, s.x);
        }
        if (widget->outputKind == output_bar_graph && !seriesIndices.empty() &&
            static_cast<size_t>(seriesIndices[0]) < all.size()) {
            const GraphSeries &first = all[seriesIndices[0]];
            size_t n = first.x.size();
            double k = static_cast<double>(seriesIndices.size());
            // Bars are laid out on the average spacing of the first series, with margins and gaps
            // in units of bar width. For spacing 1 and two series the width is 1 / (1/3 + 3) =
            // 0.3: two bars, a gap of 0.1 and margins of 0.15 fill the spacing exactly.
            barSpacing = n > 1 ? (first.x[n - 1] - first.x[0]) / (n - 1) : 1.0;
            barMargin = 0.5;
            barGap = 1.0 / 3;
            barWidth = barSpacing / (barGap * (k - 1) + (2 * barMargin + k));
            xMin -= barSpacing / 2;
            xMax += barSpacing / 2;
        }
        if (!allLookups) {
            // Fixed x bounds come after the room added for bars, so they hold exactly. They do not
            // apply when the graph has only lookups.
            if (widget->fixedXMin != DBL_MAX) xMin = widget->fixedXMin;
            if (widget->fixedXMax != DBL_MAX) xMax = widget->fixedXMax;
        }
        FinishAxisRange(xMin, xMax, widget->outputKind == output_line_graph);
    }

    yAxes.clear();
    seriesAxes.assign(seriesIndices.size(), -1);
    for (size_t k = 0; k < seriesIndices.size(); k++) {
        int32_t position = seriesIndices[k];
        if (position < 0 || static_cast<size_t>(position) >= all.size()) continue;
        const GraphSeries &s = all[position];
        Yaxis &axis = GetAxisForSeries(s.units, s.seriesId, s.axisNumber);
        // An index is stored, not a pointer, because adding a further axis can move the elements
        // of yAxes.
        seriesAxes[k] = static_cast<int32_t>(&axis - yAxes.data());
        if (s.logScale) axis.logScale = true;
        // A bound that is not positive has no logarithm, so a log series ignores it and that end
        // stays automatic.
        if (s.fixedMin != DBL_MAX && (!s.logScale || s.fixedMin > 0)) {
            axis.min = s.logScale ? std::log10(s.fixedMin) : s.fixedMin;
            axis.autoMin = false;
        }
        if (s.fixedMax != -DBL_MAX && (!s.logScale || s.fixedMax > 0)) {
            axis.max = s.logScale ? std::log10(s.fixedMax) : s.fixedMax;
            axis.autoMax = false;
        }
        // Applied after the series' own bounds, so the widget's bounds override them.
        apply_widget_fixed_y(widget, axis);
        if (s.y.size() != s.x.size() || (!axis.autoMin && !axis.autoMax)) continue;
        for (size_t j = 0; j < s.y.size(); j++) {
            double v = s.y[j];
            if (value_missing(v) || !(s.x[j] >= xMin && s.x[j] <= xMax)) continue;
            if (s.logScale) {
                if (!(v > 0)) continue;
                v = std::log10(v);
            }
            if (axis.autoMin) axis.min = std::min(axis.min, v);
            if (axis.autoMax) axis.max = std::max(axis.max, v);
        }
    }
    // Drawing needs at least one axis, so an empty graph gets a nameless one.
    if (yAxes.empty()) apply_widget_fixed_y(widget, GetAxisForSeries(wxString(), 0, 0));
    for (Yaxis &axis : yAxes) FinishAxisRange(axis.min, axis.max, true);
}

void wxPelgorGraph::ExpandAxisRanges()
{
    wxRect rect = GetPlotRect();
    uint32_t spacing = static_cast<uint32_t>(4 * GetLabelHeight());
    for (Yaxis &axis : yAxes) {
        if (!axis.autoMin && !axis.autoMax) continue;
        // Both ends are expanded on copies and only automatic ones are written back, so a fixed
        // bound stays where it was set. The spacing is the same as in GetYTicks, so the rounded
        // ends fall on drawn ticks.
        double min = axis.min, max = axis.max;
        ExpandMinMax(min, max, static_cast<uint32_t>(rect.height), spacing, axis.logScale);
        if (axis.autoMin) axis.min = min;
        if (axis.autoMax) axis.max = max;
    }
}

std::vector<double> wxPelgorGraph::GetXTicks(const wxRect &rect)
{
    double w = GetXLabelWidth() * 1.5;
    // Other kinds of graph put ticks on actual x values of the widget's first series, thinned to a
    // minimum gap. For x = 0, 10, up to 100 and a gap of 22 the ticks are 0, 30, 60 and 90.
    if (widget->outputKind != output_line_graph) {
        std::vector<double> ticks;
        if (widget->series.empty()) return ticks;
        double nt = std::max(rect.width / w, 2.0);
        double gap = (xMax - xMin) / nt;
        for (double x : widget->series[0].x)
            if (ticks.empty() || x >= ticks.back() + gap) ticks.push_back(x);
        return ticks;
    }
    return CalculateTicks(static_cast<uint32_t>(rect.width), static_cast<uint32_t>(w), false, xMin, xMax);
}

std::vector<double> wxPelgorGraph::GetYTicks(const wxRect &rect, const Yaxis &axis)
{
    return CalculateTicks(static_cast<uint32_t>(rect.height), static_cast<uint32_t>(4 * GetLabelHeight()),
                          axis.logScale, axis.min, axis.max);
}
