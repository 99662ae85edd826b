// Values for the placeholders of sketch texts.
#include "gui/sketch/sketch_placeholders.h"

#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/sketch/placeholder_text.h"
#include "gui/app_support/run_mode.h"
#include "gui/output/graph_data_access.h"
#include "gui/output/model_texts.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {

constexpr int live_dataset = 0;
constexpr int results_try_ms = 20;

// The last value of the variable in the live run; the missing value when it has none yet.
double live_value(int64_t slot)
{
    double value = missing_value;
    // When the lock is not had in this time, the missing value is returned instead of holding up
    // the drawing. Once it is had, each way out must pass the unlock, and the series pointers are
    // used only before it.
    if (!session_lock_run_values(results_try_ms)) return value;
    float *times = nullptr, *values = nullptr;
    int32_t n = get_var_series(slot, &times, &values, -1, live_dataset, nullptr);
    // The series holds floats, so the missing value is narrowed before the comparison; as a double
    // it might not compare equal.
    if (n >= 1 && values && values[n - 1] != static_cast<float>(missing_value)) value = values[n - 1];
    session_unlock_run_values();
    return value;
}

// The functions capture host and the model handle and read the values when they are called, so the
// result must not be kept longer than the host. A null host or part is allowed.
tag_placeholder_values values_for(wxPelgorSketchHost *host, tag_model_window_part *part)
{
    tag_placeholder_values v;
    model_hnd model = part ? part->model : nullptr;
    v.workbench = [host] { return std::string(host ? host->GetWorkBenchVarName().utf8_str() : ""); };
    v.workbench_no_subscripts = [host, model](std::string *name) {
        if (!model) return false;
        wxString shown = host ? host->GetWorkBenchVarName() : wxString();
        // a name that begins with "[" is not cut
        int bracket = shown.Find('[');
        // "Sales[North]" becomes "Sales"; a name without a bracket gives -1 and stays whole.
        if (bracket > 0) shown.Truncate(static_cast<size_t>(bracket));
        *name = shown.utf8_str();
        return true;
    };
    v.status = [host] { return std::string(run_status_text(host ? host->GetRunStatusCode() : 0)); };
    v.variable = [host, model](const std::string &name, double *value) {
        if (!model) return false;
        int64_t slot = 0;
        const int type = var_slot_from_name(model, name.c_str(), nullptr, &slot, 1, 0);
        if (host && host->GetRunMode() == run_mode_live) {
            // live: a name without a series shows "NA" rather than its text
            *value = type ? live_value(slot) : missing_value;
            return true;
        }
        // Outside live mode an unknown name, or a model with no run on display, reports that there
        // is no value.
        if (!type) return false;
        tag_model_settings *settings = GetModelSettingsRecord(model);
        if (!settings || display_run_count(settings) < 1) return false;
        // Only the first run on display is read, and of its series the last point; an empty series
        // still counts as a value, the missing one.
        int run = display_run_entry(settings, 0)->run_index;
        GraphSeries s = GetVarData(run, wxString::FromUTF8(name), type == LOOKUP, time_base_name(GetModelSettingsRecord(model)), true);
        *value = s.y.empty() ? missing_value : s.y.back();
        return true;
    };
    return v;
}

std::vector<std::string> utf8_list(const wxArrayString &list)
{
    std::vector<std::string> out;
    for (const wxString &t : list) out.emplace_back(t.utf8_str());
    return out;
}

}  // namespace

void CollectPlaceholders(const wxString &text, wxArrayString &list)
{
    list.clear();
    for (const std::string &t : collect_placeholders(std::string(text.utf8_str()))) list.Add(wxString::FromUTF8(t));
}

void ExpandPlaceholderList(wxPelgorSketchHost *host, tag_model_window_part *part, const wxArrayString &list,
                           wxString &text)
{
    // The work is done on a UTF-8 copy, and text is replaced once at the end.
    std::string utf8(text.utf8_str());
    expand_placeholder_list(utf8_list(list), values_for(host, part), &utf8);
    text = wxString::FromUTF8(utf8);
}

bool ExpandPlaceholders(wxPelgorSketchHost *host, tag_model_window_part *part, wxString &text)
{
    // Each placeholder carries at signs, so a text without one is turned away before any parsing
    // or value lookup.
    if (text.Find('@') == wxNOT_FOUND) return false;
    wxArrayString list;
    CollectPlaceholders(text, list);
    if (list.empty()) return false;
    ExpandPlaceholderList(host, part, list, text);
    return true;
}
