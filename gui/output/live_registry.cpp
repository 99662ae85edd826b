// The live-data registry and the whole rewrite of registered series from the live dataset.
#include "gui/output/live_registry.h"

#include <cfloat>
#include <set>

#include "engine/model/var_lookup.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/wxPelgorOutputWidget.h"

namespace {

// Longest wait for the run values in ApplyLiveSeries; when it runs out, nothing is rewritten and
// the result is 0.
constexpr int results_try_ms = 20;

// To be called with the live-data mutex held, as the functions below do. Indexing the map with an
// unknown owner creates an empty record, so lookups that must not create one use find().
std::map<const void *, SimData> &registry()
{
    static std::map<const void *, SimData> data;
    return data;
}

// 0 stands for "no slot": null model, empty reference or unknown name. RegisterLiveSeries turns it
// into false.
int64_t slot_of(model_hnd model, const wxString &reference)
{
    if (!model || reference.empty()) return 0;
    int64_t slot = 0;
    // The named buffer keeps the UTF-8 text alive until the lookup has returned.
    const wxScopedCharBuffer text = reference.utf8_str();
    if (!var_slot_from_name(model, text.data(), nullptr, &slot, 0, 0)) return 0;
    return slot;
}

}  // namespace

wxMutex &drevlin_sim_data_mutex()
{
    // Recursion is needed within this file too: PrepareLiveWindow calls PrepareLiveData while it
    // holds the lock.
    static wxMutex mutex(wxMUTEX_RECURSIVE);
    return mutex;
}

void PrepareLiveData(const void *owner, model_hnd model)
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    SimData &data = registry()[owner];
    // Steps collected but not yet applied go together with the registrations that hold them.
    data.vars.clear();
    data.model = model;
    tag_model_settings *settings = GetModelSettingsRecord(model);
    data.displayRuns = settings ? display_run_count(settings) : 0;
}

void ForgetLiveData(const void *owner)
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    registry().erase(owner);
}

void PrepareLiveWindow(const void *owner, model_hnd model)
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    // a window filled again keeps the series it registered before
    auto found = registry().find(owner);
    // A record for another model is emptied and rebuilt, since its slots belong to that model's
    // value vector.
    if (found == registry().end() || found->second.model != model) PrepareLiveData(owner, model);
    registry()[owner].window = true;
}

void ForgetLiveWindows()
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    // erase() returns the next iterator, so the loop steps forward itself only past records it
    // keeps, those of sketches.
    for (auto it = registry().begin(); it != registry().end();) it = it->second.window ? registry().erase(it) : ++it;
}

// Returns a copy of the owners, so the caller can go through them without holding the mutex.
std::vector<const void *> LiveWindows()
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    std::vector<const void *> owners;
    for (const auto &[owner, data] : registry())
        if (data.window) owners.push_back(owner);
    return owners;
}

// Views of the same reference share one SimDataVar, so a step is collected once however many
// widgets show it. If owner was never prepared, the record made here has a null model and
// CollectLiveStep passes it by.
bool RegisterLiveSeries(const void *owner, model_hnd model, const wxString &reference, wxPelgorOutputWidget *widget,
                        int seriesIndex)
{
    int64_t slot = slot_of(model, reference);
    if (slot <= 0) return false;
    wxMutexLocker lock(drevlin_sim_data_mutex());
    SimDataVar &var = registry()[owner].vars[reference];
    var.slot = slot;
    // Both vectors grow together; position k in one belongs to position k in the other.
    var.widgets.push_back(widget);
    var.widgetSeries.push_back(seriesIndex);
    return true;
}

void RegisterFlashSeries(const void *owner, const wxString &reference, int64_t slot, int index, int seriesIndex)
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    SimDataVar &var = registry()[owner].vars[reference];
    // Set before the search for a duplicate, so registering the same graph again still refreshes
    // the slot.
    var.slot = slot;
    // a flash graph made anew (an override changed) is registered once
    for (size_t i = 0; i < var.flashIndices.size(); i++)
        if (var.flashIndices[i] == index && var.flashSeries[i] == seriesIndex) return;
    var.flashIndices.push_back(index);
    var.flashSeries.push_back(seriesIndex);
}

SimData LiveDataOf(const void *owner)
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    auto found = registry().find(owner);
    return found == registry().end() ? SimData() : found->second;
}

// visit must not drop the record it is given: the loop still needs that entry to reach the next
// one.
void ForEachLiveRecord(const std::function<void(const void *owner, SimData &data)> &visit)
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    for (auto &[owner, data] : registry()) visit(owner, data);
}

bool WithLiveRecord(const void *owner, const std::function<void(SimData &data)> &visit)
{
    wxMutexLocker lock(drevlin_sim_data_mutex());
    auto found = registry().find(owner);
    if (found == registry().end()) return false;
    visit(found->second);
    return true;
}

int ApplyLiveSeries(const void *owner, int dataset,
                    const std::function<void(int, int, const std::vector<double> &, const std::vector<double> &)> &flash)
{
    // Working on a copy means the live-data mutex is not held during the wait for the run values
    // or the calls to flash.
    SimData data = LiveDataOf(owner);
    if (data.vars.empty()) return 0;
    if (!session_lock_run_values(results_try_ms)) return 0;
    int rewritten = 0;
    std::set<wxPelgorOutputWidget *> changed;
    std::vector<double> x, y;
    for (const auto &[reference, var] : data.vars) {
        float *times = nullptr, *values = nullptr;
        // times and values are copied into x and y while the run values are locked. Without data
        // both vectors are empty, and the series registered for the variable are emptied too.
        int32_t count = get_var_series(var.slot, &times, &values, -1, dataset, nullptr);
        x.assign(times && count > 0 ? times : nullptr, times && count > 0 ? times + count : nullptr);
        y.assign(values && count > 0 ? values : nullptr, values && count > 0 ? values + count : nullptr);
        // The values arrive as floats, where the missing marker has lost precision; this restores
        // the exact double that later comparisons expect.
        for (double &v : y)
            if (v == static_cast<float>(missing_value)) v = missing_value;
        for (size_t k = 0; k < var.widgets.size(); k++) {
            wxPelgorOutputWidget *widget = var.widgets[k];
            int s = var.widgetSeries[k];
            if (!widget || s < 0 || static_cast<size_t>(s) >= widget->series.size()) continue;
            GraphSeries &series = widget->series[static_cast<size_t>(s)];
            series.x = x;
            series.y = y;
            series.baseY = y;
            // A set, so a widget showing several variables recomputes once, after the lock is
            // released.
            changed.insert(widget);
            rewritten++;
        }
        for (size_t k = 0; k < var.flashIndices.size() && flash; k++) {
            flash(var.flashIndices[k], var.flashSeries[k], x, y);
            rewritten++;
        }
    }
    session_unlock_run_values();
    // The widest possible time range, because whole series were replaced; ApplyLiveSteps passes
    // just the times of its steps.
    for (wxPelgorOutputWidget *widget : changed) widget->DataChanged(nullptr, false, -DBL_MAX, DBL_MAX, 0);
    return rewritten;
}
