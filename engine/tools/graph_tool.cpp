// The Graph tool: variables and scale groups, series per element and display run, and the
// collection of their values into plot points.
#include "engine/tools/graph_tool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <strings.h>

#include "engine/files/display_runs.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/var_list.h"
#include "engine/tools/graph_scaling.h"
#include "engine/tools/tool_operations.h"

namespace {

// Byte offsets into the model settings record; the double found there stands in for an x end the
// graph record leaves unset.
constexpr uint32_t axis_start_byte = 328;
constexpr uint32_t axis_end_byte = 336;
constexpr int16_t default_divisions = 4;
constexpr int32_t max_shown_series = 16;
// Bit 1 takes the variables from the view. When both group bits are set, option_group_all wins,
// because the grouping test in build_graph_tool_record checks it first.
constexpr uint8_t option_selected = 0x02, option_group_each = 0x04, option_group_all = 0x08;

// An empty result means no units are known. The grouping code never treats two empty results as
// equal units.
std::string units_of(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !e->units) return "";
    const char *text = units_record_text(model, e->units);
    return text ? text : "";
}

// Cuts at the last dot only when no slash follows it: "out/base.run" becomes "out/base", while
// "v1.2/base" stays whole because its dot belongs to a folder. A null name gives an empty string.
std::string without_extension(const char *name)
{
    std::string s = name ? name : "";
    size_t dot = s.rfind('.');
    if (dot != std::string::npos && s.find('/', dot) == std::string::npos) s.resize(dot);
    return s;
}

// One variable to plot with the names of its elements. Each element later yields one series per
// display run.
struct tag_graph_variable {
    uint32_t sym;
    std::vector<std::string> elements;
    std::string units;
};

}  // namespace

// Works in two passes over the groups, because points can only be scaled once the x range is
// final. The first loads the series and settles the ranges, the second scales. labels, elements
// and runs are parallel lists, and the groups divide them in order by count. Returns -1 when
// stacking fails, 0 when there is no data, else the number of series counted as having data. On -1
// the groups handled earlier may already have new y bounds.
int32_t collect_graph_series(model_hnd model, tag_graph_record *g, int tool_flag, const tag_graph_series *supplied)
{
    tag_model_settings *ms = model_head(model) ? model_head(model)->settings : nullptr;
    // FLT_MAX as minimum and -FLT_MAX as maximum mean "not set", so chosen here means that this
    // function picks that end. Without model settings the markers pass through into x0 and x1.
    bool x_min_chosen = g->x_min == FLT_MAX, x_max_chosen = g->x_max == -FLT_MAX;
    double x0 = x_min_chosen && ms ? *settings_field<double>(ms, axis_start_byte) : g->x_min;
    double x1 = x_max_chosen && ms ? *settings_field<double>(ms, axis_end_byte) : g->x_max;
    if (!(x1 > x0) && (x_min_chosen || x_max_chosen)) {
        x0 = FLT_MAX;  // the data decide
        x1 = -FLT_MAX;
    }
    size_t n = g->labels.size();
    std::vector<std::vector<float>> times(n), values(n);
    std::vector<tag_graph_series> series(n);
    int32_t with_data = 0;
    size_t first = 0;
    for (tag_graph_group &group : g->groups) {
        // The limit n keeps the walk inside the lists even when the group counts add up to more
        // than there are labels.
        size_t end = std::min(n, first + static_cast<size_t>(group.count));
        for (size_t i = first; i < end; i++) {
            // Starts as an empty series, so every early continue below leaves a count of 0, which
            // the later loops skip.
            series[i] = tag_graph_series{nullptr, nullptr, 0};
            if (supplied) {
                const tag_graph_series &in = supplied[i];
                if (in.count <= 0 || !in.times || !in.values) continue;
                with_data++;
                // The samples are copied so that cumulating, stacking and scaling work on buffers
                // owned here and not on the caller's arrays. The buffers must outlive both passes,
                // since series holds bare pointers into them.
                times[i].assign(in.times, in.times + in.count);
                values[i].assign(in.values, in.values + in.count);
                series[i] = tag_graph_series{times[i].data(), values[i].data(), in.count};
                continue;
            }
            int run = g->runs[i];
            int64_t count = run_time_count(run);
            // At least 2 slots even for a run with a single time, because the flat line below
            // writes to index 1.
            int64_t room = std::max<int64_t>({count, run_series_length(run), 2});
            if (count <= 0) continue;
            // Counted before the values are read, so a series whose read yields nothing still
            // counts as long as its run has times.
            with_data++;
            times[i].resize(room);
            values[i].resize(room);
            double f = 0, l = 0;
            int flag = 0;
            // The reader for runs of kind 'A' reports no flag, so flag keeps its 0 for them; the
            // flat line test therefore checks the kind separately.
            int64_t c = run_kind(run) == 'A'
                            ? get_run_values(g->elements[i].c_str(), g->x_variable.c_str(), run, values[i].data(),
                                             times[i].data(), &f, &l)
                            : get_run_series(g->elements[i].c_str(), g->x_variable.c_str(), run, values[i].data(),
                                             times[i].data(), &f, &l, &flag);
            if (c == 1 && flag == 0 && g->dots == 0 && run_kind(run) != 'A') {
                // One value: a flat line over the run's times.
                std::vector<float> v(room), t(room);
                // Reading the x variable against itself fills t with the run's times. A single
                // value 5 in a run from 0 to 100 becomes the points (0, 5) and (100, 5). With dots
                // on, the single point stays as it is.
                int64_t k = get_run_series(g->x_variable.c_str(), g->x_variable.c_str(), run, v.data(), t.data(), &f,
                                           &l, nullptr);
                if (k > 1) {
                    values[i][1] = values[i][0];
                    times[i][0] = t[0];
                    times[i][1] = t[k - 1];
                    c = 2;
                }
            }
            series[i] = tag_graph_series{times[i].data(), values[i].data(), static_cast<int32_t>(c > 0 ? c : 0)};
        }
        // Cumulating works on one series at a time, stacking on the whole group together. Both
        // come before the y range is sought, so that the range fits the values actually drawn.
        if (g->graph_type == 1)
            for (size_t i = first; i < end; i++) cumulate_series(&series[i]);
        if (g->graph_type == 2 && end > first &&
            stack_series(&series[first], static_cast<int32_t>(end - first), g->stack_limit, group.label.c_str()) < 0)
            return -1;
        // The data decide the x range when it is not set.
        for (size_t i = first; i < end; i++) {
            if (series[i].count <= 0) continue;
            // Uses the first and last sample as the ends, which relies on times in rising order.
            // This has to precede group_y_range, which takes x0 and x1.
            if (x_min_chosen && x0 == FLT_MAX) x0 = std::min<double>(x0, series[i].times[0]);
            if (x_max_chosen && x1 == -FLT_MAX) x1 = std::max<double>(x1, series[i].times[series[i].count - 1]);
        }
        bool choose = group.y_min == FLT_MAX || group.y_max == -FLT_MAX || g->soft_bounds || g->graph_style;
        if (choose) {
            double low, high;
            group_y_range(&series[first], static_cast<int32_t>(end - first), x0, x1, g->y_divisions > 0, &low,
                          &high);
            // An unset bound takes the value from the data. A set bound stays, unless soft_bounds
            // or graph_style lets it widen, and it never narrows: bounds 0 to 10 with a range of 2
            // to 14 become 0 to 14.
            if (group.y_min == FLT_MAX || g->soft_bounds || g->graph_style) group.y_min = std::min(group.y_min, low);
            if (group.y_max == -FLT_MAX || g->soft_bounds || g->graph_style) group.y_max = std::max(group.y_max, high);
        }
        first = end;
    }
    if (with_data == 0) return 0;
    // Each group has its own y bounds, so a line at 0 or 1 is worked out only when a single group
    // makes its place unambiguous.
    if (g->groups.size() == 1) {
        g->zero_line = graph_value_line(0, g->groups[0].y_min, g->groups[0].y_max);
        g->one_line = graph_value_line(1, g->groups[0].y_min, g->groups[0].y_max);
    }
    if (x_min_chosen || x_max_chosen) {
        double a = x0, b = x1;
        // Ends of a million or more, and ranges that do not rise, go to nice_axis_range. That
        // includes ends still at their FLT_MAX markers because no series had points. A range of 0
        // to 100 goes to axis_range.
        if (std::fabs(x0) >= 1000000 || std::fabs(x1) >= 1000000 || !(x1 > x0))
            nice_axis_range(&a, &b, x0, x1);
        else
            axis_range(&a, &b, x0, x1);
        // Only an end picked here takes the rounded value; one set by the caller stays exact.
        if (x_min_chosen) x0 = a;
        if (x_max_chosen) x1 = b;
    }
    g->x_min = x0;
    g->x_max = x1;
    // -1 asks for a computed number of divisions, which must follow the rounding because it
    // depends on the final range.
    if (g->x_divisions == -1) g->x_divisions = graph_x_divisions(x0, x1);

    g->points.assign(n, tag_graph_points{});
    first = 0;
    int32_t shown = 0;
    g->empty_series = 0;
    for (const tag_graph_group &group : g->groups) {
        size_t end = std::min(n, first + static_cast<size_t>(group.count));
        for (size_t i = first; i < end; i++) {
            tag_graph_points &p = g->points[i];
            if (series[i].count > 0) {
                // Room for two points per sample and two more, so 10 samples get 22 slots. The
                // size is passed on as the limit, and the lists are then cut to the number
                // returned.
                p.x.resize(static_cast<size_t>(series[i].count) * 2 + 2);
                p.y.resize(p.x.size());
                int32_t k = scale_series_range(series[i].times, series[i].values, series[i].count, p.x.data(),
                                               p.y.data(), g->dots, static_cast<int32_t>(p.x.size()), x0, x1,
                                               group.y_min, group.y_max);
                p.x.resize(k > 0 ? k : 0);
                p.y.resize(p.x.size());
            }
            // Once 16 series are shown, later empty ones no longer raise empty_series, so that
            // empty_series + 16 is exactly where the cut below belongs. With 20 series of which
            // the 3rd and 18th are empty, empty_series ends at 1 and the first 17 are kept.
            if (g->skip_empty && p.x.empty() && !(tool_flag && shown >= max_shown_series))
                g->empty_series++;
            else
                shown++;
        }
        first = end;
    }
    if (tool_flag && shown > max_shown_series && !get_quiet_messages()) {
        report(0, msg_box_warning, GetResourceString(msg_graph_too_many_series), shown);
        size_t keep = static_cast<size_t>(g->empty_series + max_shown_series);
        if (keep < n) {
            // The parallel lists are cut together to stay in step. The group counts are not
            // changed, so any walk over the groups must stop at the list size, as the loops above
            // do.
            g->labels.resize(keep);
            g->elements.resize(keep);
            g->runs.resize(keep);
            g->points.resize(keep);
        }
    }
    return with_data;
}

// Gathers the variables, orders them by units, lays out one series per element and run, then has
// collect_graph_series fill in the points. Returns nullptr when there are no settings, variables,
// runs or data; otherwise the caller owns the record.
tag_graph_record *build_graph_tool_record(const tag_graph_tool_settings *s, const char *tool_name, const char *title,
                                          const char *text_a, const char *text_b)
{
    model_hnd model = GV.current_model;
    tag_model_settings *ms = model_head(model) ? model_head(model)->settings : nullptr;
    tag_workbench_fields *wb = model_workbench(model);
    if (!ms || !s) return nullptr;

    // The variables: those selected on the view (option bit 1), else the workbench variable.
    std::vector<tag_graph_variable> vars;
    std::string variable_text;
    uint8_t saved_filter[sizeof engine_preferences.var_kind_filter];
    memcpy(saved_filter, engine_preferences.var_kind_filter, sizeof saved_filter);
    // The filter is shared by the whole engine, so it is set to 1 throughout only while the
    // variables are listed. A return added before the copy back would leave the preference
    // changed.
    memset(engine_preferences.var_kind_filter, 1, sizeof saved_filter);
    if (s->options & option_selected) {
        tag_var_node *root = nullptr;
        const char *list_title = nullptr;
        int32_t count = list_tool_variables(&root, 4, &list_title);
        // A list holding nothing but one entry for the workbench variable is passed over; the
        // fallback below then expands that variable into all its elements.
        if (count > 0 && root && (!wb || root->sym_off != wb->sym_off || root->next)) {
            for (tag_var_node *node = root; node; node = node->next) {
                // Neighbouring nodes with the same symbol are elements of one variable, so only a
                // change of symbol starts a new entry.
                if (vars.empty() || vars.back().sym != node->sym_off)
                    vars.push_back(tag_graph_variable{node->sym_off, {}, units_of(model, node->sym_off)});
                vars.back().elements.push_back(node->text ? node->text : symbol_display_name(model, node->sym_off, 1));
            }
            variable_text = list_title ? list_title : "";
        }
    }
    memcpy(engine_preferences.var_kind_filter, saved_filter, sizeof saved_filter);
    if (vars.empty()) {
        if (!wb || !sym_entry(model, wb->sym_off)) return nullptr;
        char **names = nullptr;
        int32_t k = expand_subscript_elements(model, wb->sym_off, &names, 1);
        tag_graph_variable v{wb->sym_off, {}, units_of(model, wb->sym_off)};
        for (int32_t i = 0; i < k; i++) v.elements.push_back(names[i]);
        vars.push_back(v);
        variable_text = symbol_display_name(model, wb->sym_off, 1);
    }
    // Reordering matters only when units decide the groups; with either group option the order of
    // the list is kept.
    bool by_units = (s->options & option_selected) && !(s->options & (option_group_each | option_group_all));
    if (by_units) {
        // Variables of equal units (without regard to case) move up behind the first.
        std::vector<tag_graph_variable> ordered;
        std::vector<bool> taken(vars.size(), false);
        // The grouping below compares a variable only with the one before it, so equal units must
        // be adjacent. Units kg, m, KG become kg, KG, m. Variables without units keep their turn
        // and pull nothing forward.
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
    int n_runs = collect_display_run_names(0, run_names, kinds);
    size_t n_elements = 0;
    for (const tag_graph_variable &v : vars) n_elements += v.elements.size();
    // Checked before the record is allocated, so there is nothing to free on this path.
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
    // The markers for "not set", which leave both x ends to collect_graph_series; the groups below
    // start with the same markers for y.
    g->x_min = FLT_MAX;
    g->x_max = -FLT_MAX;
    g->graph_type = s->graph_type;
    g->x_variable = symbol_display_name(model, GV.time_symbol, 0);
    g->x_title = symbol_label_text(model, nullptr, GV.time_symbol, 0);
    g->x_divisions = s->fixed_x_divisions ? default_divisions : -1;
    g->y_divisions = default_divisions;
    g->dots = static_cast<int8_t>(s->dots);
    g->legend_flags = s->legend_flags;
    g->skip_empty = s->skip_empty;
    g->label_intervals = s->label_intervals;

    std::string time_units = units_of(model, GV.time_symbol);
    for (size_t i = 0; i < vars.size(); i++) {
        // Units kg, KG, m and two variables without units give four groups: kg with KG, m, and one
        // for each variable without units. option_group_all leaves just the first group, labelled
        // with the first variable's units.
        bool new_group = i == 0 || (!(s->options & option_group_all) &&
                                    ((s->options & option_group_each) || vars[i].units.empty() ||
                                     strcasecmp(vars[i].units.c_str(), vars[i - 1].units.c_str()) != 0));
        if (new_group) {
            std::string label = vars[i].units;
            // A sum over time has the variable's units times the time units: "kg" with "Month"
            // gives "kg*Month", and with neither known the label is "1*?".
            if (g->graph_type == 1) label = (label.empty() ? "1" : label) + "*" + (time_units.empty() ? "?" : time_units);
            g->groups.push_back(tag_graph_group{label, FLT_MAX, -FLT_MAX, 0});
        }
        for (const std::string &element : vars[i].elements)
            for (int r = 0; r < n_runs; r++) {
                // Runs vary fastest: elements a and b with two runs give a, a, b, b. The three
                // lists and the group's count must grow together, since collect_graph_series finds
                // a group's series by position alone.
                g->labels.push_back(element + " : " + without_extension(run_names[r]));
                g->elements.push_back(element);
                // r is a place in the display list; the record stores the run_index found there,
                // which is what the run readers are given.
                g->runs.push_back(display_run_entry(ms, r)->run_index);
                g->groups.back().count++;
            }
    }
    int32_t collected = collect_graph_series(model, g, 1);
    if (collected <= 0) {
        // Only a result of 0 is reported here; a negative one, from failed stacking, ends without
        // a message from this function. Either way the record is freed.
        if (collected == 0 && !get_quiet_messages()) report(0, msg_box_error, "%s", GetResourceString(msg_graph_nothing));
        delete g;
        return nullptr;
    }
    g->ready = 1;
    return g;
}

void run_graph_tool(tool_hnd tool)
{
    tag_tool_rec *t = tool_record(tool);
    const auto *s = static_cast<const tag_graph_tool_settings *>(tool_settings(tool));
    if (!t || !s) return;
    tag_graph_record *g = build_graph_tool_record(s, tool_name(tool), tool_text(tool, s->title),
                                                  tool_text(tool, s->text_a), tool_text(tool, s->text_b));
    // A failed build leaves the tool's previous output in place, because the old record is deleted
    // only once a new one exists.
    if (!g) return;
    // Without a window the record stays with the tool until its next run.
    delete static_cast<tag_graph_record *>(tool_record(tool)->output);
    // The tool now owns the record. It is looked up afresh rather than through t, so the store
    // does not depend on a pointer taken before the build.
    tool_record(tool)->output = g;
}
