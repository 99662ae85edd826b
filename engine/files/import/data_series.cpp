// Data series for runs: the data time axis, the points of each data element on it, and
// the element values at every step.
#include "engine/files/import/data_series.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/runtime/message_ids.h"
#include "engine/files/import/data_sources.h"
#include "engine/files/import/external_data.h"
#include "engine/model/display_names.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/message_tally.h"

namespace {

// Limit per set, counted in gap_warnings, which setup_data_series puts back to 0.
constexpr int max_gap_warnings = 50;
constexpr int listed_missing_elements = 10;
constexpr uint16_t sym_flag_data_keyword = 0x02;
constexpr uint16_t sym_flag_hold_backward = 0x800;
constexpr uint16_t sym_flag_look_forward = 0x400;
constexpr uint16_t sym_flag_raw = 0x4000;

// The order of the tests decides when several flags are set: hold backward wins over look forward,
// and that over raw. Without a flag the data is interpolated.
uint8_t mode_of(const tag_sym_entry *e)
{
    if (e->flags & sym_flag_hold_backward) return data_hold_backward;
    if (e->flags & sym_flag_look_forward) return data_look_forward;
    if (e->flags & sym_flag_raw) return data_raw;
    return data_interpolate;
}

// An EXG symbol always counts as data; constants, levels and auxiliaries need the data keyword
// flag as well.
bool is_data_variable(const tag_sym_entry *e)
{
    if (e->type == EXG) return true;
    return (e->type == CONSTANT || e->type == LEVEL || e->type == AUXILIARY) && (e->flags & sym_flag_data_keyword);
}

float f32(double v) { return static_cast<float>(v); }

// One gap warning for element k (kind -1 no data yet, 0 data resume, 1 data ended).
void report_data_gap(tag_data_series_set *set, const tag_data_element &d, int kind, double time, model_hnd model)
{
    // Gap states are still tracked by the callers when this returns silently.
    if (set->quiet || set->gap_warnings >= max_gap_warnings) return;
    const char *name = model ? slot_display_name(model, d.slot) : "";
    if (kind == -1) {
        // Without a usable first value there is nothing to warn about, and the call does not count
        // towards the limit.
        if (d.values.empty() || d.values[0] == missing_value) return;
        report(0, msg_warning, GetResourceString(msg_data_before_first), name);
    } else if (kind == 0) {
        report(0, msg_warning, GetResourceString(msg_data_resume), name, static_cast<double>(f32(time)));
    } else {
        report(0, msg_warning, GetResourceString(msg_data_ended), name, static_cast<double>(f32(time)));
    }
    // The warning that reaches the limit is followed by one note, and later gaps pass in silence.
    if (++set->gap_warnings == max_gap_warnings) report(0, msg_info, "%s", GetResourceString(msg_data_gap_limit));
}

// The series of every element whose slot a data-definition function fills, by slot.
// False after messages.
bool read_function_series(model_hnd model, int64_t n_slots, std::vector<std::pair<int64_t, tag_data_fill_series>> *out)
{
    // Success is judged by the error count, not by single results: a definition that fails is
    // skipped and the loop goes on, so one call can report several bad definitions.
    int errors = message_count(msg_error);
    const uint8_t *types = model_head(model)->slot_types;
    for (int32_t i = 0; i < model_head(model)->symbol_count && types; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || !is_data_variable(e)) continue;
        int64_t first = e->first_slot;
        if (first < 0 || first >= n_slots || types[first] != EXG_DYNAMIC) continue;
        uint32_t eq = 0;
        const tag_expr_node *call = data_definition_call(model, sym, DATADEF_FUNC, &eq);
        if (!call) continue;
        // Set before the series is read, so that messages from the read point at this equation.
        set_message_position(model, sym, eq);
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t count = sub && sub->element_count > 0 ? sub->element_count : 1;
        std::string name = symbol_display_name(model, sym, 1);
        std::vector<tag_data_fill_series> series;
        if (!get_data_function_series(model, call, name.c_str(), count, 0, 0, &series)) continue;
        // Consecutive elements occupy consecutive slots from first; those past n_slots are left
        // out.
        for (int64_t k = 0; k < count && first + k < n_slots; k++)
            out->emplace_back(first + k, std::move(series[static_cast<size_t>(k)]));
    }
    return message_count(msg_error) == errors;
}

}  // namespace

// Narrows the set's step to the finest real gap seen so far. A step of 0 means not set yet: it
// then starts from the model's step if that is usable, else from the first gap, or 1 for a single
// point. Times 0, 1, 1.25 start with 1 and end with 0.25.
void note_data_time_step(tag_data_series_set *set, const double *times, int64_t n, double model_time_step)
{
    double &step = set->time_step;
    if (step == 0) {
        if (model_time_step != missing_value && model_time_step > 0) step = model_time_step;
        else step = n < 2 ? 1 : times[1] - times[0];
    }
    for (int64_t i = 1; i < n; i++) {
        double gap = times[i] - times[i - 1];
        // a gap below a millionth of the step is rounding, not a finer step
        if (gap > 0 && gap < step && gap * 1000000 > step) step = gap;
    }
}

// Adds times to the sorted axis, treating those within a third of the step as the same position,
// so note_data_time_step must have seen all series first. With step 1 and axis 0, 1, 2, a time of
// 1.2 falls on 1, while 1.5 is inserted before 2.
void merge_data_times(tag_data_series_set *set, const double *times, int64_t n)
{
    std::vector<double> &axis = set->times;
    if (axis.empty()) {
        // The first series becomes the axis unchanged, so its times must already ascend.
        axis.assign(times, times + n);
        return;
    }
    double tolerance = set->time_step / 3;
    size_t p = 0;
    for (int64_t i = 0; i < n; i++) {
        double t = times[i];
        // p moves forward only while the times rise; a time that does not exceed its predecessor
        // restarts the search from the front.
        if (i > 0 && !(t > times[i - 1])) p = 0;
        while (p < axis.size() && t > axis[p] + tolerance) p++;
        if (p < axis.size() && !(axis[p] > t + tolerance)) continue;
        axis.insert(axis.begin() + static_cast<int64_t>(p), t);
    }
}

// Marks in map, one bit per axis position, where the series has a point, and packs the matching
// values to the front of values. The k-th set bit thus belongs to values[k], which
// update_data_values relies on when it counts points. Returns the number kept, or -1 without an
// axis.
int64_t map_series_points(tag_data_series_set *set, const double *times, double *values, int64_t n,
                          std::vector<uint8_t> &map)
{
    const std::vector<double> &axis = set->times;
    if (set->time_step == 0 || axis.empty()) {
        report(0, msg_box_error, "Internal memory problem. Please use Model>Reform/Clean (code AT4114)");
        return -1;
    }
    // Rounded up to whole bytes: 8 positions take 1 byte, 9 take 2.
    map.assign(static_cast<size_t>((axis.size() - 1) / 8 + 1), 0);
    double tolerance = set->time_step / 3;
    std::vector<double> t(times, times + n);
    size_t p = 0;
    int64_t kept = 0;
    for (int64_t i = 0; i < n; i++) {
        while (p < axis.size() && t[i] > axis[p] + tolerance) p++;
        // Points behind the end of the axis have no position and are dropped.
        if (p == axis.size()) break;
        // of several points on one position the last one stays
        if (i + 1 < n && axis[p] + tolerance >= t[i + 1]) continue;
        map[p / 8] |= static_cast<uint8_t>(1u << (p % 8));
        // Packing in place works because kept never exceeds i, so no value is overwritten before
        // it is read. With step 1, axis 0, 1, 2, times 0, 0.9, 1.1, 2 and values 5, 6, 7, 8, the
        // result is 5, 7, 8.
        values[kept++] = values[i];
    }
    return kept;
}

// Both output arrays need room for run_time_count(run) entries. A run in which the variable has
// only missing values returns 0, just like one without the variable.
int64_t get_run_series_any(const char *name, int run, double *times, double *values)
{
    int64_t size = run_time_count(run);
    if (size <= 0) return 0;
    std::vector<float> v(static_cast<size_t>(size)), t(static_cast<size_t>(size));
    int64_t n = 0;
    if (run_kind(run) == 'A') {
        n = get_run_values(name, "Time", run, v.data(), t.data(), nullptr, nullptr);
    } else {
        n = get_run_series(name, "Time", run, v.data(), t.data(), nullptr, nullptr, nullptr);
    }
    int64_t kept = 0;
    for (int64_t i = 0; i < n && i < size; i++) {
        // The run's values are floats, so the missing marker has to be rounded to float before it
        // is compared.
        if (v[i] == f32(missing_value)) continue;
        times[kept] = t[i];
        values[kept++] = v[i];
    }
    return kept;
}

// Builds the axis from the runs and the function series, then maps each data element onto it. With
// axis_only it stops after the axis. Only the elements and the warning count are cleared here;
// times and time_step carry over, so what an earlier call left in them is extended.
int setup_data_series(tag_data_series_set *set, model_hnd model, const int *runs, const uint8_t *sources, int n_runs,
                      int axis_only)
{
    set->elements.clear();
    set->gap_warnings = 0;
    tag_model_block *m = model_head(model);
    int errors_before = message_count(msg_error);
    int64_t n_slots = static_cast<int64_t>(m->level_slot_count + m->aux_slot_count);
    if (!axis_only) {
        int64_t first_exg = -1;
        bool others = false;
        // The search ends at the first EXG slot, since others matters only when there is none.
        for (int64_t s = 0; s < n_slots && m->slot_types; s++) {
            uint8_t type = m->slot_types[s];
            if (type == EXG) {
                first_exg = s;
                break;
            }
            if (type == DATA_EQ || type == EXG_DYNAMIC) others = true;
        }
        // A model without data slots needs no axis, which counts as success.
        if (first_exg < 0 && !others) return 1;
        // EXG slots take their values from runs, so without a run they cannot be filled.
        if (first_exg >= 0 && n_runs == 0) {
            report(0, msg_error, GetResourceString(msg_no_data_source), slot_display_name(model, first_exg));
            return 0;
        }
    }

    // Series of data-definition functions carry their own times: read them first, so that
    // their times join the data time axis.
    std::vector<std::pair<int64_t, tag_data_fill_series>> own;
    if (!axis_only && !read_function_series(model, n_slots, &own)) {
        report(0, msg_error, "%s", GetResourceString(msg_data_definition_errors));
        close_cached_workbooks(1);
        return 0;
    }

    // The two buffers are shared by all runs, so they are sized for the longest one, and for at
    // least one entry.
    int64_t capacity = 1;
    for (int r = 0; r < n_runs; r++) capacity = std::max<int64_t>(capacity, run_time_count(runs[r]));
    std::vector<double> times(static_cast<size_t>(capacity)), values(static_cast<size_t>(capacity));
    double model_step = missing_value;
    if (n_runs > 0) {
        // The first pass settles the step over all runs and the second merges. In a single pass
        // the merge tolerance would depend on the order of the runs.
        for (int pass = 1; pass <= 2; pass++) {
            for (int r = 0; r < n_runs; r++) {
                int64_t size = run_time_count(runs[r]);
                if (size <= 0) continue;
                std::vector<float> v(static_cast<size_t>(size)), t(static_cast<size_t>(size));
                int64_t n = run_kind(runs[r]) == 'A'
                                ? get_run_values("Time", "Time", runs[r], v.data(), t.data(), nullptr, nullptr)
                                : get_run_series("Time", "Time", runs[r], v.data(), t.data(), nullptr, nullptr, nullptr);
                // a dataset's own axis is its Time series: its values are the times
                const std::vector<float> &axis = run_kind(runs[r]) == 'A' ? v : t;
                std::vector<double> d(axis.begin(), axis.begin() + std::max<int64_t>(n, 0));
                if (pass == 1) note_data_time_step(set, d.data(), n, model_step);
                else merge_data_times(set, d.data(), n);
            }
        }
    }
    // The same two passes for the function series, whose times join the axis of the runs.
    for (int pass = 1; pass <= 2; pass++)
        for (const auto &[slot, series] : own) {
            int64_t n = static_cast<int64_t>(series.times.size());
            if (pass == 1) note_data_time_step(set, series.times.data(), n, model_step);
            else merge_data_times(set, series.times.data(), n);
        }
    if (axis_only) return 1;

    int missing = 0;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || !is_data_variable(e)) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t count = sub && sub->element_count > 0 ? sub->element_count : 1;
        for (int64_t k = 0; k < count; k++) {
            e = sym_entry(model, sym);
            int64_t slot = e->first_slot + k;
            // Slots outside the level and auxiliary range are not data targets, and slot_types is
            // indexed only after this test.
            if (slot < 0 || slot >= n_slots) continue;
            uint8_t type = model_head(model)->slot_types[slot];
            if (type != EXG && type != DATA_EQ && type != EXG_DYNAMIC) continue;
            tag_data_element d;
            d.slot = slot;
            d.mode = mode_of(e);
            if (type == EXG_DYNAMIC) {
                auto it = std::find_if(own.begin(), own.end(), [&](const auto &o) { return o.first == slot; });
                // No series was read for this slot, so it gets no element and its value is never
                // written from here.
                if (it == own.end()) continue;
                // A copy, because map_series_points packs the values in place. The series must
                // have as many times as values.
                std::vector<double> v = it->second.values;
                int64_t kept = map_series_points(set, it->second.times.data(), v.data(),
                                                 static_cast<int64_t>(v.size()), d.map);
                if (kept > 0) d.values.assign(v.begin(), v.begin() + kept);
                set->elements.push_back(std::move(d));
                continue;
            }
            std::string name = element_display_name(model, sym, k);
            if (type == DATA_EQ) {
                // Listed with a flag but without points: the reset and update functions then leave
                // the slot's value alone.
                d.flags = data_flag_equation;
                set->elements.push_back(std::move(d));
                continue;
            }
            int64_t n = 0;
            // Runs are tried in the order given and the first with a point supplies the whole
            // element; points of different runs are not mixed. source ends as the entry of the run
            // tried last, which is the one that succeeded if any did.
            for (int r = 0; r < n_runs && n == 0; r++) {
                n = get_run_series_any(name.c_str(), runs[r], times.data(), values.data());
                d.source = sources ? sources[r] : 0;
            }
            if (n == 0) {
                // The first ten missing elements are named, then one note stands for the rest,
                // unless every warning is to be listed.
                if (missing < listed_missing_elements || every_warning_listed())
                    report(0, msg_warning, GetResourceString(msg_data_not_found), name.c_str());
                if (++missing == listed_missing_elements && !every_warning_listed())
                    report(0, msg_info, "%s", GetResourceString(msg_data_more_not_found));
                // Missing data is a warning, not an error, so setup can still return 1; the flag
                // keeps the element out of the updates.
                d.flags = data_flag_not_found;
            } else {
                int64_t kept = map_series_points(set, times.data(), values.data(), n, d.map);
                if (kept > 0) d.values.assign(values.begin(), values.begin() + kept);
            }
            set->elements.push_back(std::move(d));
        }
    }
    // Compares with the count on entry, so errors reported by called functions also make the setup
    // fail.
    return message_count(msg_error) == errors_before ? 1 : 0;
}

// Puts all elements before their first point; needed after setup and before the first
// update_data_values, or whenever time goes back. point_index -1 means no point passed yet.
void reset_data_series(tag_data_series_set *set, double *values, double time, const uint8_t *held)
{
    set->time_index = 0;
    for (tag_data_element &d : set->elements) {
        d.point_index = -1;
        // Gap states: 0 nothing to report, -1 waiting for the first point, 1 last point reached, 2
        // end already handled.
        d.gap = 0;
        d.point_time = f32(time);
        d.slope = 0;
        if (d.flags & (data_flag_equation | data_flag_not_found)) continue;
        // A held slot keeps the value its owner gave it.
        if (held && held[d.slot]) continue;
        // Before its first point an element shows its first value; raw data shows missing instead.
        values[d.slot] = d.mode == data_raw || d.values.empty() ? missing_value : d.values[0];
    }
}

// Moves the elements past every axis position up to time, then computes their values. Progress is
// kept in time_index and point_index and never runs backward, so times must not decrease between
// resets. The two half-step bounds decide which points count as belonging to the current step.
void update_data_values(tag_data_series_set *set, double *values, double time, double time_plus_half,
                        double time_minus_half, const uint8_t *held, model_hnd model)
{
    const std::vector<double> &axis = set->times;
    int64_t count = static_cast<int64_t>(axis.size());
    auto active = [](const tag_data_element &d) { return !(d.flags & (data_flag_equation | data_flag_not_found)); };
    // One call may pass several positions when the model's step is longer than the data's;
    // afterwards time_index is the first position later than time.
    while (set->time_index < count && time >= axis[set->time_index]) {
        int64_t i = set->time_index;
        for (tag_data_element &d : set->elements) {
            if (!active(d)) continue;
            if (d.has(i)) {
                // Advanced for held elements too, so that point_index stays in line with the map
                // bits.
                d.point_index++;
                d.point_time = axis[i];
                d.slope = 0;
                // Raw data needs neither a slope nor gap warnings.
                if (d.mode == data_raw) continue;
                // Looks for the element's own next point, since the axis also holds positions that
                // came from other series.
                int64_t q = i + 1;
                while (q < count && !d.has(q)) q++;
                if (q == count) {
                    // This was the last point. The slope stays 0, so its value holds from here on.
                    d.gap = 1;
                } else if (d.gap < 0) {
                    report_data_gap(set, d, 0, time, model);
                    d.gap = 0;
                }
                // Values 10 at time 2 and 16 at time 4 give a slope of 3, so time 3 yields 13.
                if (d.mode == data_interpolate && q < count &&
                    d.point_index + 1 < static_cast<int32_t>(d.values.size()))
                    d.slope = (d.values[d.point_index + 1] - d.values[d.point_index]) / (axis[q] - axis[i]);
            } else if (d.point_index == -1 && d.mode != data_raw && d.gap == 0 && (i + 1 >= count || axis[i + 1] > time)) {
                // Reached only at the last position passed in this call, so a first point that
                // lies among the positions being passed does not cause a warning.
                report_data_gap(set, d, -1, time, model);
                d.gap = -1;
            }
        }
        set->time_index++;
    }
    // With time still before the whole axis the loop above did not run, so the same warning is
    // given here.
    if (set->time_index == 0)
        for (tag_data_element &d : set->elements)
            if (active(d) && d.point_index == -1 && d.mode != data_raw && d.gap == 0) {
                report_data_gap(set, d, -1, time, model);
                d.gap = -1;
            }

    int64_t i = set->time_index;
    for (tag_data_element &d : set->elements) {
        if (!active(d) || (held && held[d.slot]) || d.values.empty()) continue;
        double v;
        if (d.mode == data_raw) {
            // A raw point shows only in the step it falls into. At time 4 with bounds 3.5 and 4.5,
            // a point at 4.2 is the coming position and one at 3.8 the position just passed; both
            // would show, the coming one first. Otherwise the value is missing.
            v = missing_value;
            if (i < count && time_plus_half > axis[i] && d.has(i) &&
                d.point_index + 1 < static_cast<int32_t>(d.values.size()))
                v = d.values[d.point_index + 1];
            else if (i > 0 && i <= count && axis[i - 1] > time_minus_half && axis[i - 1] < time_plus_half &&
                     d.has(i - 1) && d.point_index >= 0)
                v = d.values[d.point_index];
            values[d.slot] = v;
            continue;
        }
        // Before the first point its value is used, whatever the mode.
        if (d.point_index == -1) {
            v = d.values[0];
        } else if (d.mode == data_look_forward) {
            // Takes the next point's value once the step has clearly left the current point. With
            // points at 2 and 4 and a half step of 0.5, time 2 shows the value at 2 and time 3 the
            // value at 4. After the last point there is nothing ahead.
            bool ahead = time_minus_half > d.point_time && d.gap <= 0 &&
                         d.point_index + 1 < static_cast<int32_t>(d.values.size());
            v = d.values[d.point_index + (ahead ? 1 : 0)];
        } else {
            // Serves both remaining modes: hold backward has a slope of 0 and so repeats the last
            // point's value.
            v = d.values[d.point_index] + (time - d.point_time) * d.slope;
        }
        values[d.slot] = v;
        // Waits until the step lies behind the last point, so a run that ends on that point gives
        // no warning; state 2 prevents a repeat.
        if (d.gap == 1 && time_minus_half > d.point_time) {
            report_data_gap(set, d, 1, time, model);
            d.gap = 2;
        }
    }
}
