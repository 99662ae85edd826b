// Reading one variable or lookup of a loaded run into a graph series. Each run data call
// takes and releases the run's own lock; none is held across calls.
#include "gui/output/graph_data_access.h"

#include <algorithm>
#include <vector>

#include <wx/debug.h>

#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/file_kinds.h"
#include "engine/session/display_runs.h"

GraphSeries GetVarData(int run, const wxString &name, bool isLookup, const wxString &timeBase, bool constantLine,
                       double tmin, double tmax)
{
    GraphSeries result;
    result.isLookup = isLookup;
    int64_t n = run_time_count(run);
    if (n <= 0) return result;
    int64_t capacity = 2 * std::max(n, run_series_length(run));
    std::vector<double> xs(static_cast<size_t>(capacity)), ys(static_cast<size_t>(capacity));
    const wxScopedCharBuffer nameUtf8 = name.utf8_str();
    const wxScopedCharBuffer baseUtf8 = timeBase.utf8_str();
    const char *base = timeBase.empty() ? nullptr : baseUtf8.data();

    int64_t count;
    if (run_kind(run) == 'A' || isLookup) {
        std::vector<float> xf(static_cast<size_t>(capacity)), yf(static_cast<size_t>(capacity));
        count = run_kind(run) == 'A' ? get_run_values(nameUtf8.data(), base, run, yf.data(), xf.data(), nullptr, nullptr)
                                     : read_run_lookup(nameUtf8.data(), run, xf.data(), yf.data(), capacity);
        std::copy(xf.begin(), xf.end(), xs.begin());
        std::copy(yf.begin(), yf.end(), ys.begin());
    } else {
        // The stored values as they are: narrowed to f32 first, a value's six-digit text
        // could differ in its last digit from the table pelgor-cli writes of the same run.
        count = get_run_series_stored(nameUtf8.data(), base, run, ys.data(), xs.data());
        // One value (a constant) becomes a flat line over the saved times. A series of a
        // run with one saved time gives the same single point either way.
        if (count == 1 && constantLine) {
            std::vector<double> scratch(static_cast<size_t>(capacity));
            const char *axisName = base ? base : "Time";
            int64_t times = get_run_series_stored(axisName, base, run, xs.data(), scratch.data());
            if (times >= 1) {
                count = std::min(capacity, times);
                std::fill(ys.begin() + 1, ys.begin() + count, ys[0]);
            }
        }
    }
    count = std::min(count, capacity);
    for (int64_t i = 0; i < count; i++) {
        double xv = xs[static_cast<size_t>(i)];
        // an undefined x fails both comparisons and is dropped
        if (!isLookup && !(xv >= tmin && xv <= tmax)) continue;
        result.x.push_back(xv);
        result.y.push_back(ys[static_cast<size_t>(i)]);
    }
    wxASSERT_MSG(result.x.size() == result.y.size(), "nNumXPoints == nNumYPoints");
    return result;
}

GraphSeries GetVarDataAgainst(int run, const wxString &name, const wxString &xVariable, const wxString &timeBase)
{
    const GraphSeries y = GetVarData(run, name, false, timeBase, true);
    const GraphSeries x = GetVarData(run, xVariable, false, timeBase, true);
    GraphSeries result;
    // both are read over the run's one time axis: a time either holds is the same number
    for (size_t i = 0, j = 0; i < y.x.size() && j < x.x.size();) {
        if (y.x[i] < x.x[j]) {
            i++;
        } else if (x.x[j] < y.x[i]) {
            j++;
        } else {
            result.x.push_back(x.y[j++]);
            result.y.push_back(y.y[i++]);
        }
    }
    return result;
}

int ResolveRunIndex(int index, int count, int defaultRun)
{
    if (index >= 0 && index < count) return index;
    if (index == -2 && count >= 1) return count - 1;
    if (index == -1) return defaultRun >= 1 && defaultRun <= count ? defaultRun - 1 : count - 1;
    return -1;
}

wxString GetDisplayRunName(tag_model_settings *settings, int entry)
{
    if (!settings || entry < 0 || entry >= max_display_runs) return wxString();
    const char *text = settings_heap_text(settings, display_run_entry(settings, entry)->name);
    wxString name = wxString::FromUTF8(text ? text : "");
    if (text && file_kind_of(text, -1) == file_kind_run_data_x) name.RemoveLast(5);
    return name;
}

tag_model_settings *GetModelSettingsRecord(model_hnd model)
{
    return model ? settings_of(model) : nullptr;
}
