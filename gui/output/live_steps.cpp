// Collecting a live run's steps on its worker and splicing them into the plotted series on
// the main thread.
#include "gui/output/live_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/output/wxPelgorOutputWidget.h"

namespace {

// A worker starting a run waits no longer than this for the last steps to be drawn: the
// main thread may be in a wait of its own.
constexpr int redraw_wait_ms = 100;

// Set by CollectLiveStep when it asks for a redraw and cleared by ApplyLiveSteps, so steps
// arriving in between join the request already made.
bool request_pending = false;  // guarded by the live-data mutex

// Tied to the live-data mutex, which the function-local static makes sure is constructed first.
wxCondition &redraw_done()
{
    static wxCondition condition(drevlin_sim_data_mutex());
    return condition;
}

// Compared as floats, so a marker that has passed through single precision is still recognised.
bool missing(double v) { return static_cast<float>(v) == static_cast<float>(missing_value); }

// Number of entries CollectLiveStep may read from the value vector; 0 without a model, which rules
// out every slot.
int64_t slots_of(model_hnd model)
{
    const tag_model_block *m = model ? model_head(model) : nullptr;
    return m ? static_cast<int64_t>(m->level_slot_count + m->aux_slot_count) : 0;
}

}  // namespace

bool CollectLiveStep(model_hnd model, const double *values, bool atInitial, bool atFinal, double time, double halfStep)
{
    if (!model || !values) return false;
    wxMutexLocker lock(drevlin_sim_data_mutex());
    // The wait must come before ForEachLiveRecord: the recursive mutex is held just once here, so
    // waiting releases it and the main thread can get in to apply the steps. On a timeout the run
    // goes on and the old request stays pending.
    if (atInitial && request_pending) redraw_done().WaitTimeout(redraw_wait_ms);
    const int64_t n = slots_of(model);
    bool changed = false;
    ForEachLiveRecord([&](const void *, SimData &data) {
        if (data.model != model) return;
        if (atInitial) {
            data.minX = DBL_MAX;
            data.maxX = -DBL_MAX;
            data.finalStep = false;
            // Leftover steps of the run before must go, or times would fall back to the start
            // within one batch, while the splice relies on rising times.
            for (auto &[name, var] : data.vars) {
                var.x.clear();
                var.y.clear();
            }
        }
        data.minX = std::min(data.minX, time);
        data.maxX = std::max(data.maxX, time);
        data.halfStep = halfStep;
        for (auto &[name, var] : data.vars) {
            if (var.slot < 0 || var.slot >= n) continue;
            const double v = values[var.slot];
            // A missing value adds no point, so variables of one record can hold different numbers
            // of steps.
            if (missing(v)) continue;
            var.x.push_back(time);
            var.y.push_back(v);
            changed = true;
        }
        if (atFinal) data.finalStep = true;
    });
    // The steps are stored either way; false just means that no new request has to be sent.
    if (!changed || request_pending) return false;
    request_pending = true;
    return true;
}

bool LiveStepsPending()
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    return request_pending;
}

bool ApplyStepsToSeries(GraphSeries &series, const SimDataVar &var, bool forWidget, bool finalStep, double tolerance)
{
    // Steps are taken as pairs, so the shorter vector sets the count.
    const size_t m = std::min(var.x.size(), var.y.size());
    if (m == 0) return false;
    std::vector<double> &x = series.x;
    std::vector<double> &v = forWidget ? series.baseY : series.y;  // takes the values
    std::vector<double> &w = forWidget ? series.y : series.baseY;  // kept in step
    const double cachedBefore = series.cachedValue;
    // Checked before the resize hides it: a value vector of another length than the times counts
    // as a change.
    bool changed = v.size() != x.size();
    v.resize(x.size(), missing_value);
    w.resize(x.size(), missing_value);
    // The tolerance lets old points match despite small differences in time. Steps at 1 and 2 with
    // tolerance 0.5 give a window from 0.5 up to, but not including, 2.5.
    const double first = var.x.front() - tolerance, last = var.x[m - 1] + tolerance;

    const double cursor = series.cachedTime;
    if (!missing(cursor) && first <= cursor && cursor < last) {
        // Finds the step nearest the cursor; a tie keeps the earlier one. With steps at 1 and 3,
        // cursor 2 and tolerance 0.5, step 1 is chosen but lies too far off, so the cursor value
        // becomes missing.
        size_t k = 0;
        while (k + 1 < m && std::fabs(var.x[k + 1] - cursor) < std::fabs(var.x[k] - cursor)) k++;
        series.cachedValue = std::fabs(var.x[k] - cursor) <= tolerance ? var.y[k] : missing_value;
    }

    // the series' times rise, as the steps do
    size_t lo = static_cast<size_t>(std::lower_bound(x.begin(), x.end(), first) - x.begin());
    // lo and hi bound the old points inside the window, hi excluded. For times 0, 1, 2, 3 and a
    // window from 0.5 to 2.5, lo is 1, hi is 3 and two points are held.
    size_t hi = static_cast<size_t>(std::lower_bound(x.begin() + static_cast<std::ptrdiff_t>(lo), x.end(), last) - x.begin());
    const size_t held = hi - lo;
    // a step that only repeats what the series shows changes no graph: a slider seldom
    // moves every variable of a model
    const auto steps_end = static_cast<std::ptrdiff_t>(m);
    // The test held != m has to come before the comparisons: with equal counts, lo + m is hi, so
    // they stay inside the series.
    changed = changed || held != m ||
              !std::equal(var.x.begin(), var.x.begin() + steps_end, x.begin() + static_cast<std::ptrdiff_t>(lo)) ||
              !std::equal(var.y.begin(), var.y.begin() + steps_end, v.begin() + static_cast<std::ptrdiff_t>(lo));
    // Makes room so that the window holds exactly m points. Old times 1 and 2 replaced by 1, 1.5
    // and 2 need one more: it goes in at hi, and the copy below then overwrites the window. The
    // three vectors change together to keep equal lengths.
    if (held < m) {
        const size_t more = m - held;
        for (std::vector<double> *vec : {&x, &v, &w})
            vec->insert(vec->begin() + static_cast<std::ptrdiff_t>(hi), more, missing_value);
        hi += more;
    } else if (held > m) {
        const size_t fewer = held - m;
        for (std::vector<double> *vec : {&x, &v, &w}) {
            auto at = vec->begin() + static_cast<std::ptrdiff_t>(lo);
            vec->erase(at, at + static_cast<std::ptrdiff_t>(fewer));
        }
        // hi keeps pointing just past the window, which the tail cut below depends on.
        hi -= fewer;
    }
    std::copy(var.x.begin(), var.x.begin() + static_cast<std::ptrdiff_t>(m), x.begin() + static_cast<std::ptrdiff_t>(lo));
    std::copy(var.y.begin(), var.y.begin() + static_cast<std::ptrdiff_t>(m), v.begin() + static_cast<std::ptrdiff_t>(lo));
    // Cut only at the end of a run; before that, points after the window are the previous run's
    // curve, still to be overwritten by later steps.
    if (finalStep && x.size() > hi) {
        for (std::vector<double> *vec : {&x, &v, &w}) vec->resize(hi);
        changed = true;
    }
    // the cursor's value is shown too; the same bits are no change (a missing value is no NaN)
    return changed || std::memcmp(&cachedBefore, &series.cachedValue, sizeof cachedBefore) != 0;
}

std::set<int> ApplyLiveSteps(const void *owner, const std::function<GraphSeries *(int index, int series)> &flash,
                             bool *finalStep)
{
    std::set<int> touched;
    std::set<wxPelgorOutputWidget *> widgets;
    bool final = false;
    double start = DBL_MAX, end = -DBL_MAX, tolerance = 0;
    model_hnd model = nullptr;
    {
        // Clearing the request, reading the steps and emptying them happen under one lock, so a
        // step collected afterwards raises a request of its own and is not lost.
        wxMutexLocker lock(drevlin_sim_data_mutex());
        request_pending = false;
        redraw_done().Broadcast();
        WithLiveRecord(owner, [&](SimData &data) {
            final = data.finalStep;
            // Flag and time range are handed over once; the next batch starts with an empty range,
            // so widgets are told of its own times alone.
            data.finalStep = false;
            model = data.model;
            tolerance = data.halfStep;
            start = data.minX;
            end = data.maxX;
            data.minX = DBL_MAX;
            data.maxX = -DBL_MAX;
            for (auto &[name, var] : data.vars) {
                if (var.x.empty()) continue;
                for (size_t k = 0; k < var.widgets.size(); k++) {
                    wxPelgorOutputWidget *widget = var.widgets[k];
                    const int s = var.widgetSeries[k] < 0 ? 0 : var.widgetSeries[k];  // -1: the widget's own
                    if (!widget || static_cast<size_t>(s) >= widget->series.size()) continue;
                    ApplyStepsToSeries(widget->series[static_cast<size_t>(s)], var, true, final, tolerance);
                    // Added even if the splice changed nothing, unlike flash graphs, which are
                    // reported only on a change.
                    widgets.insert(widget);
                }
                for (size_t k = 0; k < var.flashIndices.size() && flash; k++)
                    if (GraphSeries *series = flash(var.flashIndices[k], var.flashSeries[k]))
                        if (ApplyStepsToSeries(*series, var, false, final, tolerance))
                            touched.insert(var.flashIndices[k]);
                // Remembered before the vectors are emptied, so the last step applied stays known.
                var.lastX = var.x.back();
                var.lastY = var.y.back();
                var.x.clear();
                var.y.clear();
            }
        });
    }
    // the worker goes on meanwhile: only the times of these steps are computed again
    for (wxPelgorOutputWidget *widget : widgets) widget->DataChanged(model, final, start, end, tolerance);
    // Without a record for owner this is false and the returned set is empty.
    if (finalStep) *finalStep = final;
    return touched;
}

void ApplyWindowLiveSteps()
{
    // LiveWindows has released the mutex by the time the loop runs, so each window takes it anew
    // and a worker can collect in between. These records are applied without flash graphs.
    for (const void *owner : LiveWindows()) ApplyLiveSteps(owner, nullptr, nullptr);
}
