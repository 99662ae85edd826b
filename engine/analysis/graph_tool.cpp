// The Graph tool: variables and scale groups, series per element and display run, and the
// collection of their values into plot points.
#include "engine/analysis/graph_tool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <strings.h>

#include <mutex>

#include "engine/files/graph_definitions.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_check.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/axis_scale.h"
#include "engine/runtime/dates.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tool_graph_requests.h"
#include "engine/runtime/var_list.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/value_caches.h"
#include "engine/analysis/graph_scaling.h"
#include "engine/analysis/tool_operations.h"

namespace {

constexpr int16_t default_divisions = 4;
constexpr int32_t max_shown_series = 16;
// With neither group bit set, variables are grouped by equal units; when both are set,
// option_group_all wins.
constexpr uint8_t option_selected = 0x02, option_group_each = 0x04, option_group_all = 0x08;

// An empty result matters to the grouping: variables without units are never matched with one
// another, so each starts a scale group of its own unless all share one.
std::string units_of(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !e->units) return "";
    const char *text = units_record_text(model, e->units);
    return text ? text : "";
}

std::string without_extension(const char *name)
{
    std::string s = name ? name : "";
    size_t dot = s.rfind('.');
    // A dot counts as an extension only when no slash follows it: "runs/base.dat" loses its
    // ending, "runs.old/base" stays whole.
    if (dot != std::string::npos && s.find('/', dot) == std::string::npos) s.resize(dot);
    return s;
}

// One variable to be graphed with its chosen elements; each element later gives one series per
// display run.
struct tag_graph_variable {
    uint32_t sym;
    std::vector<std::string> elements;
    std::string units;
};

// The series of element against the x variable over the run's saved times: x into times,
// y into values (each of room entries). The number of pairs.
int64_t read_xy_series(model_hnd model, const char *element, const char *x_variable, int run, float *values,
                       float *times, double *first, double *last)
{
    // Both variables are read from the same run, so that each pair belongs to one saved time. A
    // failed or empty read returns 0 and leaves first and last untouched.
    int64_t n = align_two_runs(model, element, run, values, x_variable, run, times, nullptr, nullptr);
    if (n > 0) {
        *first = times[0];
        *last = times[n - 1];
    }
    return n > 0 ? n : 0;
}

// A live series may follow a variable computed at every step, or a constant.
bool live_type(int type)
{
    if (type == CONSTANT || type == UNCHANGABLE_CONSTANT) return true;
    return type > 0 && type <= LAST_DYNAMIC && type != EXG && type != EXG_DYNAMIC && type != DATA_EQ;
}

// The value slot + 1 of a variable stepped in the running simulation; 0 when it has none.
int64_t stepped_slot(model_hnd model, const char *name)
{
    int64_t slot = 0;
    int type = var_slot_from_name(model, name, nullptr, &slot, 0, 0);
    // The slot is shifted by one because slot 0 is a real position, which leaves 0 free to mean
    // that the series is not fed by the simulation.
    return type >= 1 && type <= 25 ? slot + 1 : 0;
}

}  // namespace

// Converts a model time to the units shown on the time axis. It gives t back unchanged unless the
// settings name a symbol other than model time that really is a time base with a range_max other
// than 0.
double graph_displayed_time(model_hnd model, double t)
{
    tag_model_state_fields *st = model_state_fields(settings_of(model));
    if (!st || !st->time_base_symbol || st->time_base_symbol == model_time_symbol(model)) return t;
    tag_sym_entry *e = sym_entry(model, st->time_base_symbol);
    if (!e || e->type != TIME_BASE || e->range_max == 0) return t;
    tag_time_basis basis{st->time_base_symbol, e->type, e->range_min, e->range_max};
    double out = t;
    time_basis_label(&basis, t, &out, 0, nullptr);
    return out;
}

// Makes divisions + 1 labels, one for each tick including both ends: 0 to 12 in 4 divisions is
// labelled at 0, 3, 6, 9 and 12. The result is empty when dates are not shown, and the caller then
// has no tick texts.
std::vector<std::string> graph_date_labels(model_hnd model, double x0, double x1, int divisions)
{
    std::vector<std::string> out;
    tag_model_settings *ms = settings_of(model);
    if (!ms || *settings_field<int32_t>(ms, settings_dates_shown_byte) == 0) return out;
    // Keeps the division below from dividing by 0, and makes at least the two end labels.
    if (divisions < 1) divisions = 1;
    tag_settings_lines *lines = settings_lines(ms);
    const char *format = settings_heap_text(ms, lines->date_format);
    int unit = lines->date_time_unit;
    // The base date becomes a count of the same unit the axis uses, so axis positions can simply
    // be added to it.
    double start = date_value_in_units(unit, lines->base_year, lines->base_month, lines->base_day) + x0;
    for (int k = 0; k <= divisions; k++) {
        const char *text = format_value_field(format ? format : "", unit, start + k * (x1 - x0) / divisions);
        out.emplace_back(text ? text : "");
    }
    return out;
}

// Works in two passes over the groups. The first reads, cumulates or stacks the series and settles
// each y range while widening the x range; the second scales to plot points, which must wait
// because the last group may still move the x bounds. Returns the number of series with data, 0
// when there is nothing to draw, or -1 after a stacking mismatch. A group owns the next
// group.count entries of the flat label, element and run lists, so their order must follow the
// groups.
int32_t collect_graph_series(model_hnd model, tag_graph_record *g, tag_graph_options *options, int tool_flag,
                             const tag_graph_series *supplied)
{
    if (!options) return 0;
    tag_model_settings *ms = settings_of(model);
    bool live_mode = options->live != 0;
    int live_run = sketch_values.current_loaded_run;
    // Bound modes: 0 fixed, 1 the model's time axis, 2 from the data.
    int x_min_mode = g->x_min != FLT_MAX ? 0 : g->x_not_time ? 2 : 1;
    int x_max_mode = g->x_max != -FLT_MAX ? 0 : g->x_not_time ? 2 : 1;
    // An unset bound keeps its FLT_MAX or -FLT_MAX here, which lets the first series with an x
    // replace it through min or max in mode 2.
    double x0 = g->x_min, x1 = g->x_max;
    if (x_min_mode == 1)
        x0 = ms ? graph_displayed_time(model, settings_value<double>(ms, settings_axis_start_byte)) : 0;
    if (x_max_mode == 1) x1 = ms ? graph_displayed_time(model, settings_value<double>(ms, settings_axis_end_byte)) : 0;
    // This applies only when both ends come from the model; a single fixed end is respected even
    // if the model's other end does not lie beyond it.
    if (x_min_mode == 1 && x_max_mode == 1 && !(x1 > x0)) {
        // No time axis yet: the data decide.
        x_min_mode = x_max_mode = 2;
        x0 = FLT_MAX;
        x1 = -FLT_MAX;
    }

    size_t n = g->labels.size();
    // Every series needs its element and run (and its supplied values, which the caller
    // sizes alike).
    if (g->elements.size() != n || g->runs.size() != n || n > static_cast<size_t>(INT32_MAX)) return 0;
    // There are n + 1 entries: one per series, then one for the x variable. Clearing them drops
    // slots left from an earlier collection.
    if (!g->live_slots.empty() || live_mode) g->live_slots.assign(n + 1, 0);
    std::vector<std::vector<float>> times, values;
    times.resize(n);
    values.resize(n);
    // These entries point into the buffers of times and values, so an inner vector must not be
    // resized once its series has been set. A series that is skipped keeps count 0 and its index,
    // so labels and points stay aligned.
    std::vector<tag_graph_series> series(n, tag_graph_series{nullptr, nullptr, 0});
    std::vector<bool> live(n, false);
    int32_t with_data = 0;
    size_t first = 0;
    for (size_t gi = 0; gi < g->groups.size(); gi++) {
        tag_graph_group &group = g->groups[gi];
        // The end is clamped to the number of series, and a negative count is taken as an empty
        // group, so a wrong count cannot index past the lists.
        size_t end = std::min(n, first + static_cast<size_t>(std::max(group.count, 0)));
        for (size_t i = first; i < end; i++) {
            const char *element = g->elements[i].c_str();
            if (supplied) {
                const tag_graph_series &in = supplied[i];
                if (in.count <= 0 || !in.times || !in.values) continue;
                with_data++;
                // The supplied values are copied because cumulating and stacking overwrite the
                // series in place, and the input is const.
                times[i].assign(in.times, in.times + in.count);
                values[i].assign(in.values, in.values + in.count);
                series[i] = tag_graph_series{times[i].data(), values[i].data(), in.count};
                continue;
            }
            int run = g->runs[i];
            if (run == -2) {
                // A series of the running simulation: filled while it runs.
                int64_t slot = 0;
                int type = var_slot_from_name(model, element, nullptr, &slot, 0, 0);
                if (!live_type(type)) {
                    report(0, msg_info, GetResourceString(msg_graph_not_in_run), element);
                    continue;
                }
                // Outside live mode the slots may still be empty, so the first series of this kind
                // makes room for all of them.
                if (g->live_slots.size() < n + 1) g->live_slots.assign(n + 1, 0);
                g->live_slots[i] = slot + 1;
                live[i] = true;
                // Counted although it has no points yet; otherwise a graph made only of live
                // series would be given up as having nothing to show.
                with_data++;
                continue;
            }
            int64_t count = run_time_count(run);
            if (count <= 0) continue;
            // Counted as soon as the run has times, before the read, so a variable absent from the
            // run gives an empty series rather than an empty graph.
            with_data++;
            // At least 2 entries, because a constant may be drawn as a line from the first time to
            // the last.
            int64_t room = std::max<int64_t>({count, run_series_length(run), 2});
            times[i].resize(room);
            values[i].resize(room);
            double f = 0, l = 0;
            int flag = 0;
            int64_t c;
            bool dataset = run_kind(run) == 'A';
            if (g->x_not_time)
                c = read_xy_series(model, element, g->x_variable.c_str(), run, values[i].data(), times[i].data(), &f,
                                   &l);
            else if (dataset)
                c = get_run_values(element, g->x_variable.c_str(), run, values[i].data(), times[i].data(), &f, &l);
            else
                c = get_run_series(element, g->x_variable.c_str(), run, values[i].data(), times[i].data(), &f, &l,
                                   &flag);
            // With dots switched on, a single value stays a single point instead of being
            // stretched to a line.
            if (!dataset && c == 1 && flag == 0 && g->dots == 0) {
                // One stored value: a flat line over the run's times (at every time in
                // live mode, where the points are replaced one by one).
                std::vector<float> v(room), t(room);
                double tf = 0, tl = 0;
                // Reading the x variable against itself fetches the run's x positions, which the
                // read of a single value did not supply. With fewer than two of them no line can
                // be drawn and the point is left as it is.
                int64_t k = get_run_series(g->x_variable.c_str(), g->x_variable.c_str(), run, v.data(), t.data(), &tf,
                                           &tl, nullptr);
                if (k > 1) {
                    float value = values[i][0];
                    if (live_mode) {
                        for (int64_t p = 0; p < k; p++) {
                            times[i][p] = t[p];
                            values[i][p] = value;
                        }
                        c = k;
                    } else {
                        // Two end points are enough for a flat line: the value 5 in a run from 0
                        // to 100 becomes (0, 5) and (100, 5).
                        values[i][1] = value;
                        times[i][0] = t[0];
                        times[i][1] = t[k - 1];
                        c = 2;
                    }
                }
            }
            // Only a series of the run now being simulated is tied to a slot; series of other
            // loaded runs keep 0 and do not grow.
            if (!dataset && live_mode && run == live_run && flag == 0 && !g->live_slots.empty())
                g->live_slots[i] = stepped_slot(model, element);
            series[i] = tag_graph_series{times[i].data(), values[i].data(), static_cast<int32_t>(c > 0 ? c : 0)};
        }
        // Cumulating and stacking come before the ranges are taken, so that the y scale fits the
        // values as drawn and not the raw ones.
        if (g->graph_type == 1)
            for (size_t i = first; i < end; i++) cumulate_series(&series[i]);
        if (g->graph_type == 2 && end > first &&
            stack_series(&series[first], static_cast<int32_t>(end - first), g->stack_limit, group.label.c_str()) < 0)
            return -1;

        // A taken zoom replaces the group's bounds before they are tested below, so they count as
        // fixed unless the graph has soft bounds. The first group uses it up, and later groups
        // find none pending.
        graph_options_take_zoom(options, &group.y_min, &group.y_max);
        // An empty group does not count as all live, so it still goes through the range step and
        // ends up with the default bounds.
        bool all_live = end > first;
        for (size_t i = first; i < end; i++) all_live = all_live && live[i];
        bool soft = g->soft_bounds || g->graph_style;
        // A group made only of live series keeps the bounds it came with, as it has no values to
        // take a range from. Soft bounds are starting values that the data may widen.
        bool free_min = !all_live && (group.y_min == FLT_MAX || soft);
        bool free_max = !all_live && (group.y_max == -FLT_MAX || soft);
        for (size_t i = first; i < end; i++) {
            double lo = 0, hi = 0;
            // Done before the exit for fixed y bounds below, because such a group must still widen
            // the x range.
            if (!series_x_span(series[i], &lo, &hi)) continue;
            if (x_min_mode == 2) x0 = std::min(x0, lo);
            if (x_max_mode == 2) x1 = std::max(x1, hi);
        }
        if (!free_min && !free_max) {
            first = end;
            continue;
        }
        double lo = group.y_min, hi = group.y_max;
        // With tick texts of its own the y axis gets no rounding. Otherwise bounds moved by the
        // data are made readable if divisions are drawn and exact ranges are off; failing that,
        // only equal bounds are spread apart.
        int rounding = !g->y_tick_texts.empty()                          ? 0
                       : !options->exact_range && g->y_divisions > 0 ? 2
                                                                      : 1;
        // Bounds taken from the data already include this group's x values, so none of its points
        // is cut off here even though later groups may widen the range further.
        group_y_range(&series[first], static_cast<int32_t>(end - first), x0, x1, rounding, &lo, &hi);
        // Rounding works on both bounds together, but only a free one is stored, so a fixed bound
        // keeps its exact value.
        if (free_min) group.y_min = lo;
        if (free_max) group.y_max = hi;
        first = end;
    }
    if (with_data == 0) return 0;
    // A marker line needs one y scale to be placed on; with several groups 0 and 1 would lie at a
    // different height in each.
    if (g->groups.size() == 1) {
        const tag_graph_group &only = g->groups[0];
        if (options->marks & graph_mark_zero) g->zero_line = graph_value_line(0, only.y_min, only.y_max);
        if (options->marks & graph_mark_one) g->one_line = graph_value_line(1, only.y_min, only.y_max);
    }
    // The x variable's slot goes behind the last series, at index n, so that new points can be
    // given their x.
    if (live_mode && !g->live_slots.empty()) g->live_slots[n] = stepped_slot(model, g->x_variable.c_str());

    if (x_min_mode != 0 || x_max_mode != 0) {
        if (x0 == FLT_MAX || x1 == -FLT_MAX) {
            // Nothing but live series to take an x range from.
            if (x0 == FLT_MAX) x0 = 0;
            if (x1 == -FLT_MAX) x1 = x0 + 1;
        }
        // Rounding writes to copies, so that an end the graph fixed stays exact while the other is
        // rounded. An empty range such as 5 to 5 goes to nice_axis_range, as do bounds of a
        // million or more.
        double a = x0, b = x1;
        if (std::fabs(x0) >= 1000000 || std::fabs(x1) >= 1000000 || !(x1 > x0))
            nice_axis_range(&a, &b, x0, x1);
        else
            axis_range(&a, &b, x0, x1);
        if (x_min_mode != 0) x0 = a;
        if (x_max_mode != 0) x1 = b;
    }
    // From here on the record's bounds are set, so collecting into the same record again treats
    // them as fixed.
    g->x_min = x0;
    g->x_max = x1;
    if ((options->marks & graph_mark_time) && !g->x_not_time && ms) {
        double t = graph_displayed_time(model, settings_value<double>(ms, settings_current_time_byte));
        // Measured from the left edge in ten-thousandths: time 25 on an axis from 0 to 100 gives
        // 2500. A time on or outside the edges leaves the line as it was.
        if (x0 < t && t < x1) g->time_line = static_cast<int16_t>(10000 * (t - x0) / (x1 - x0));
    }
    // The width is in ten-thousandths of the x range: an interval of 1 on an axis from 0 to 50
    // gives 200. The cap keeps a wide bar on a short axis within int16_t.
    if (options->bar_interval > 0.0001f && x1 > x0)
        g->bar_width = static_cast<int16_t>(std::min(32767.0, options->bar_interval * 10000.0 / (x1 - x0)));
    if (g->x_divisions == -1) g->x_divisions = graph_x_divisions(x0, x1);
    // This has to follow the choice of divisions, since one label is made for each tick.
    if (g->x_tick_texts.empty()) g->x_tick_texts = graph_date_labels(model, x0, x1, g->x_divisions);

    g->points.assign(n, tag_graph_points{});
    first = 0;
    int32_t shown = 0;
    g->empty_series = 0;
    for (const tag_graph_group &group : g->groups) {
        size_t end = std::min(n, first + static_cast<size_t>(std::max(group.count, 0)));
        for (size_t i = first; i < end; i++) {
            tag_graph_points &p = g->points[i];
            if (live[i]) {
                // Room for the running simulation's points; none yet.
                p.x.reserve(static_cast<size_t>(std::max(g->max_points, 0)));
                p.y.reserve(p.x.capacity());
            } else if (series[i].count > 0) {
                // The buffers are made larger than the input, 22 entries for 10 values, and cut
                // back afterwards to the number of points actually written.
                p.x.resize(static_cast<size_t>(series[i].count) * 2 + 2);
                p.y.resize(p.x.size());
                int32_t k = scale_series_range(series[i].times, series[i].values, series[i].count, p.x.data(),
                                               p.y.data(), g->dots, static_cast<int32_t>(p.x.size()), x0, x1,
                                               group.y_min, group.y_max);
                p.x.resize(k > 0 ? k : 0);
                p.y.resize(p.x.size());
                // Only a series with a slot gets spare room, since the others receive no further
                // points. Reserving it keeps the sizes at the points present now.
                if (live_mode && !g->live_slots.empty() && g->live_slots[i] != 0) {
                    // The simulation may add as many points again.
                    p.capacity = 2 * static_cast<int32_t>(p.x.size());
                    p.x.reserve(p.capacity);
                    p.y.reserve(p.capacity);
                }
            }
            // Once 16 series are shown, later empty ones are no longer counted as empty.
            // empty_series therefore holds just those ahead of the sixteenth shown series, and the
            // cut below falls right behind it: with 3 empty ones among the first 19, 19 are kept.
            if (g->skip_empty && p.x.empty() && !(tool_flag && shown >= max_shown_series))
                g->empty_series++;
            else
                shown++;
        }
        first = end;
    }
    if (tool_flag && shown > max_shown_series && !get_quiet_messages()) {
        report(0, msg_box_warning, GetResourceString(msg_graph_too_many_series), shown);
        // The groups keep their counts after the cut, so a walk over them has to stop at the
        // number of labels, as the loops above do.
        size_t keep = static_cast<size_t>(g->empty_series + max_shown_series);
        if (keep < n) {
            g->labels.resize(keep);
            g->elements.resize(keep);
            g->runs.resize(keep);
            g->points.resize(keep);
            if (!g->live_slots.empty()) {
                // The x variable's slot stays behind the series.
                int64_t x_slot = g->live_slots.back();
                g->live_slots.resize(keep + 1);
                g->live_slots[keep] = x_slot;
            }
        }
    }
    return with_data;
}

// Builds the record in steps: choose the variables, order them by units, lay out groups and
// series, then collect values and open the output. Returns nullptr when there is nothing to graph.
// A returned record stays owned by the list of open outputs and is freed by graph_close_output, so
// the caller must not delete it.
tag_graph_record *build_graph_tool_record(model_hnd model, const tag_graph_tool_settings *s,
                                          tag_graph_options *options, const char *tool_name, const char *title,
                                          const char *text_a, const char *text_b)
{
    tag_model_settings *ms = model_head(model) ? model_head(model)->settings : nullptr;
    tag_workbench_fields *wb = model_workbench(model);
    if (!ms || !s || !options) return nullptr;

    // The variables: those selected on the view (option bit 1), else the workbench variable.
    std::vector<tag_graph_variable> vars;
    std::string variable_text;
    if (s->options & option_selected) {
        tag_var_node *root = nullptr;
        const char *list_title = nullptr;
        int32_t count = list_tool_variables(model, &root, 4, &list_title, every_var_kind);
        // A selection holding just the workbench variable is passed over, so that the branch below
        // expands its elements instead.
        if (count > 0 && root && (!wb || root->sym_off != wb->sym_off || root->next)) {
            for (tag_var_node *node = root; node; node = node->next) {
                // Neighbouring nodes of the same symbol are elements of one variable and are
                // merged; only the last entry is compared, so this relies on the list keeping them
                // together.
                if (vars.empty() || vars.back().sym != node->sym_off)
                    vars.push_back(tag_graph_variable{node->sym_off, {}, units_of(model, node->sym_off)});
                vars.back().elements.push_back(node->text ? node->text : symbol_display_name(model, node->sym_off, 1));
            }
            variable_text = list_title ? list_title : "";
        }
    }
    if (vars.empty()) {
        if (!wb || !sym_entry(model, wb->sym_off)) return nullptr;
        char **names = nullptr;
        int32_t k = expand_subscript_elements(model, wb->sym_off, &names, 1);
        tag_graph_variable v{wb->sym_off, {}, units_of(model, wb->sym_off)};
        for (int32_t i = 0; i < k; i++) v.elements.push_back(names[i]);
        vars.push_back(v);
        variable_text = symbol_display_name(model, wb->sym_off, 1);
    }
    bool by_units = (s->options & option_selected) && !(s->options & (option_group_each | option_group_all));
    // The grouping further down compares a variable only with the one before it, so equal units
    // have to be neighbours: units kg, m, KG are reordered to kg, KG, m and give two groups
    // instead of three.
    if (by_units) {
        // Variables of equal units (without regard to case) move up behind the first.
        std::vector<tag_graph_variable> ordered;
        std::vector<bool> taken(vars.size(), false);
        for (size_t i = 0; i < vars.size(); i++) {
            if (taken[i]) continue;
            ordered.push_back(vars[i]);
            for (size_t j = i + 1; j < vars.size(); j++)
                if (!taken[j] && !vars[j].units.empty() && strcasecmp(vars[j].units.c_str(), vars[i].units.c_str()) == 0) {
                    ordered.push_back(vars[j]);
                    taken[j] = true;
                }
        }
        vars = ordered;
    }
    const char *run_names[16] = {};
    char kinds[16] = {};
    int n_runs = collect_display_run_names(model, 0, run_names, kinds);
    size_t n_elements = 0;
    for (const tag_graph_variable &v : vars) n_elements += v.elements.size();
    // Checked before the record is allocated, so this return has nothing to free.
    if (n_elements == 0 || n_runs <= 0) return nullptr;

    auto *g = new tag_graph_record{};
    memcpy(g->fonts, s->fonts, sizeof g->fonts);
    if (!title || !*title) {
        g->title = variable_text;
        g->window_title = std::string(tool_name ? tool_name : "") + GetResourceString(msg_graph_title_join) + variable_text;
    } else {
        g->title = g->window_title = title;
    }
    g->stamp_a = text_a ? text_a : "";
    g->stamp_b = text_b ? text_b : "";
    // Unset bounds with x_not_time left at 0 make the collection take the model's time axis.
    g->x_min = FLT_MAX;
    g->x_max = -FLT_MAX;
    g->graph_type = s->graph_type;
    const uint32_t time = model_time_symbol(model);
    g->x_variable = symbol_display_name(model, time, 0);
    g->x_title = symbol_label_text(model, nullptr, time, 0);
    // -1 asks the collection to choose the divisions once the x range is known.
    g->x_divisions = s->fixed_x_divisions ? default_divisions : -1;
    g->y_divisions = default_divisions;
    g->dots = static_cast<int8_t>(s->dots);
    g->legend_flags = s->legend_flags;
    g->skip_empty = s->skip_empty;
    g->label_intervals = s->label_intervals;
    g->orientation = "LF";
    g->size_code = s->size_code;
    g->page_width = s->width;
    g->page_height = s->height;

    // Cumulative values are in the variable's units times the units of time.
    std::string time_name = g->x_variable.empty() ? "Time" : g->x_variable;
    uint32_t time_sym = find_symbol(model, time_name.data(), 0);
    for (size_t i = 0; i < vars.size(); i++) {
        // The first variable always opens a group. After that, option_group_all opens no more,
        // option_group_each opens one per variable, and otherwise a change of units or missing
        // units does.
        bool new_group = i == 0 || (!(s->options & option_group_all) &&
                                    ((s->options & option_group_each) || vars[i].units.empty() ||
                                     strcasecmp(vars[i].units.c_str(), vars[i - 1].units.c_str()) != 0));
        if (new_group) {
            std::string label = vars[i].units;
            if (g->graph_type == 1) {
                const char *product = time_sym ? product_units_text(model, vars[i].sym, time_sym) : nullptr;
                label = product ? product : "?";
            }
            // The bounds start unset so that the data or a zoom can fill them, and the count grows
            // as series are added below.
            g->groups.push_back(tag_graph_group{label, FLT_MAX, -FLT_MAX, 0});
        }
        for (const std::string &element : vars[i].elements)
            for (int r = 0; r < n_runs; r++) {
                // The runs of one element stay next to each other: 2 elements and 3 runs give 6
                // series, the first three for the first element. Labels, elements and runs must
                // grow together, or the collection refuses the record.
                g->labels.push_back(element + " : " + without_extension(run_names[r]));
                g->elements.push_back(element);
                g->runs.push_back(display_run_entry(ms, r)->run_index);
                g->groups.back().count++;
            }
    }
    int32_t collected = collect_graph_series(model, g, options, 1);
    // Output is opened only after something was collected, so a record deleted below has not
    // entered the list of open outputs.
    if (collected <= 0 || !graph_open_output(g)) {
        // A result of -1 is left out because stack_series has already reported it, and a live run
        // with no values yet is expected to stay quiet.
        if (collected == 0 && !options->live && !get_quiet_messages())
            report(0, msg_box_error, "%s", GetResourceString(msg_graph_nothing));
        delete g;
        return nullptr;
    }
    g->ready = 1;
    return g;
}

// Offers the graph to the toolkit GUI first and builds the engine's own record only when that
// declines. Both are driven by one copy of the preferences made at the start.
void run_graph_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session)
{
    const auto *s = static_cast<const tag_graph_tool_settings *>(tool_settings(tool));
    if (!tool_record(tool) || !s) return;
    tag_engine_preferences &preferences = session.preferences;
    tag_graph_options options = graph_options_of(preferences, session.live_state);
    // The toolkit GUI draws the graph in a window of its own when it is there.
    tag_tool_graph_request request{};
    request.model = model;
    request.use_selection = (s->options & option_selected) != 0;
    request.cumulative = s->graph_type == 1;
    request.stack_series = s->graph_type == 2;
    request.show_markers = s->dots != 0;
    request.black_and_white = screen_black_and_white(options.screen_colours);
    request.patterns = screen_patterns(options.screen_colours);
    request.labels_between_ticks = s->label_intervals != 0;
    request.show_legend = s->legend_flags == 0;
    request.keep_empty_series = s->skip_empty == 0;
    request.title_text = tool_text(tool, s->title);
    request.caption_text = tool_text(tool, s->text_a);
    request.footer_text = tool_text(tool, s->text_b);
    // The request points at the fonts inside the tool's settings and does not copy them, so the
    // settings have to stay in place during the call.
    for (int i = 0; i < 4; i++) request.fonts[i] = &s->fonts[i];
    request.size_option = static_cast<int8_t>(s->size_code);
    // The order of the tests gives option_group_all precedence, as the grouping in
    // build_graph_tool_record does.
    request.axis_mode = (s->options & option_group_all) ? 2 : (s->options & option_group_each) ? 1 : 0;
    request.custom_width = s->width;
    request.custom_height = s->height;
    // When the GUI shows the graph, these options have taken no zoom, so the pending one in the
    // preferences is left alone.
    if (newgui_show_tool_graph(&request)) return;
    build_graph_tool_record(request.model, s, &options, tool_name(tool), tool_text(tool, s->title),
                            tool_text(tool, s->text_a), tool_text(tool, s->text_b));
    graph_options_settle_zoom(options, &preferences);
}

namespace {

// Graphs opened without a window, oldest first.
std::mutex outputs_lock;
// The list owns its records: they enter in graph_open_output and are deleted in
// graph_close_output. Access goes through outputs_lock.
std::vector<tag_graph_record *> open_outputs;

}  // namespace

int graph_open_output(tag_graph_record *g)
{
    if (!g) return 0;
    {
        // The lock covers the list only and is released before the window call. std::mutex is not
        // recursive, so a window that opened or closed a graph in turn would otherwise deadlock.
        std::lock_guard<std::mutex> hold(outputs_lock);
        open_outputs.push_back(g);
    }
    // the engine's own windows show it where they are installed
    show_graph_output(g, 1);
    return 1;
}

void graph_close_output(tag_graph_record *g)
{
    if (!g) return;
    {
        std::lock_guard<std::mutex> hold(outputs_lock);
        // Finding and removing happen under one lock, so of two closes of the same record only one
        // goes on to delete it. The pointer is merely compared, which lets a record not in the
        // list be ignored.
        auto it = std::find(open_outputs.begin(), open_outputs.end(), g);
        if (it == open_outputs.end()) return;
        open_outputs.erase(it);
    }
    // The windows let go of the record before it is freed, since they are handed its address.
    show_graph_output(g, 0);
    forget_custom_graph_window(g);
    delete g;
}

std::vector<tag_graph_record *> graph_open_outputs()
{
    std::lock_guard<std::mutex> hold(outputs_lock);
    // The caller gets a copy of the list, which can be walked without the lock, even while closing
    // graphs. The records are not copied, so each pointer holds only until its graph is closed.
    return open_outputs;
}
