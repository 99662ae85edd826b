// Custom graph definitions evaluated into graph records: the definition's entries expanded
// into series per element, each tied to its run, grouped by SCALE, and collected through
// the Graph tool's series collection.
#include "engine/analysis/custom_graph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"

namespace {

constexpr int16_t default_divisions = 4;
constexpr int32_t n_palette = 12;
// Series past the twelfth reuse the colours through a modulo: series 12 is blue again, as series 0
// is.
constexpr int32_t live_max_points = 200;

// The default colours of series 0 to 11, packed as colour texts read (red + 256 green +
// 65536 blue): blue, red, green, black, magenta, cyan, brown, grey, violet, teal, maroon,
// dark green.
constexpr uint32_t palette[n_palette] = {0xff0000, 0x0000ff, 0x00c000, 0x000000, 0xff00ff, 0xc0c000,
                                         0x0080c0, 0x808080, 0xff0080, 0x808000, 0x000080, 0x008000};

// Copies a text out of the heap, with a missing one turned into "", so that callers need only test
// for empty.
std::string text_at(tag_hblk_head **heap, uint32_t off)
{
    const char *t = graph_text(heap, off);
    return t ? t : "";
}

// A dot counts as the start of an extension only when no slash follows it: "out/base.vdf" gives
// "out/base", while "runs.d/base" stays whole.
std::string without_extension(const std::string &name)
{
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.find('/', dot) == std::string::npos) return name.substr(0, dot);
    return name;
}

// Units belong to the variable, not to an element, so the subscript is cut off before the lookup:
// "Stock[north]" is looked up as "Stock". An unknown name or one without units gives "".
std::string units_of_element(model_hnd model, const std::string &element)
{
    std::string name = element.substr(0, element.find('['));
    uint32_t sym = find_symbol(model, name.data(), 0);
    tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e || !e->units) return "";
    const char *text = units_record_text(model, e->units);
    return text ? text : "";
}

// The element names of one VAR entry.
std::vector<std::string> entry_elements(model_hnd model, const tag_graph_item *item, const std::string &text,
                                        bool supplied)
{
    // Supplied data holds one series for each entry, so the entry must stay a single element here;
    // expanding it would give several elements the same data.
    if (supplied) return {text};
    char **names = nullptr;
    // An entry that is not plain gives every element its reference expands to. That can be none,
    // and build_custom_graph then skips the entry.
    if (!item->plain) {
        int32_t k = expand_variable_reference(model, nullptr, text.c_str(), &names, 0);
        std::vector<std::string> out;
        for (int32_t i = 0; i < k; i++)
            if (names[i]) out.emplace_back(names[i]);
        return out;
    }
    // A plain entry gives one element: the first of a subscripted variable of the types listed,
    // otherwise the text as written, even when the model does not know it.
    std::string name = text;
    uint32_t sym = find_symbol(model, name.data(), 0);
    tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (e && (e->type == AUXILIARY || e->type == LEVEL || e->type == EXG || e->type == TIME_BASE) &&
        expand_subscript_elements(model, sym, &names, 0) > 0 && names && names[0])
        return {names[0]};
    return {text};
}

// One series to draw, gathered before the groups can be sized. The run is an index among the
// loaded runs, or -2 for the simulation now running.
struct tag_kept_series {
    std::string element, label, group_label;
    int run;
    int8_t width;
    int scale;
    // True when group_label came from the entry itself and not from the variable's units; such a
    // label takes precedence in naming the group.
    bool explicit_units;
};

}  // namespace

// Reads tick labels such as "?0=low?50=mid?100=high" and sets the axis range, divisions, texts and
// positions from them. Axis 0 is y, any other value x. Fewer than two pieces, or values that are
// all equal, leave the record as it was.
void parse_axis_tick_labels(tag_graph_record *g, const char *text, int axis)
{
    if (!g || !text) return;
    std::string s = text;
    size_t start = s.find_first_not_of('?');
    if (start == std::string::npos) return;
    s = s.substr(start);
    std::vector<std::string> pieces;
    for (size_t from = 0;;) {
        size_t q = s.find('?', from);
        pieces.push_back(s.substr(from, q == std::string::npos ? std::string::npos : q - from));
        if (q == std::string::npos) break;
        from = q + 1;
    }
    if (pieces.size() < 2) return;
    std::vector<double> numbers;
    std::vector<std::string> labels;
    for (const std::string &p : pieces) {
        double v = 0;
        // Only the leading number is read, so "50=mid" gives 50. A piece without one counts as 0
        // and still takes part in the range.
        if (sscanf(p.c_str(), "%lg", &v) != 1) v = 0;
        numbers.push_back(v);
        size_t eq = p.find('=');
        labels.push_back(eq == std::string::npos ? "" : p.substr(eq + 1));
    }
    double low = *std::min_element(numbers.begin(), numbers.end());
    double high = *std::max_element(numbers.begin(), numbers.end());
    // Equal ends would make the divisions below divide by zero.
    if (!(low < high)) return;
    std::vector<int32_t> positions;
    for (double v : numbers) {
        // Positions run from 0 to 10000 along the axis, and on y they count down from the highest
        // value: 0, 50 and 100 land at 10000, 5000 and 0 on y, but at 0, 5000 and 10000 on x.
        float f = axis == 0 ? 10000.0f * static_cast<float>(high - v) / static_cast<float>(high - low)
                            : 10000.0f * static_cast<float>(v - low) / static_cast<float>(high - low);
        positions.push_back(static_cast<int32_t>(f));
    }
    auto n = static_cast<int16_t>(pieces.size());
    if (axis == 0) {
        g->y_divisions = n;
        // One y range for the whole graph: the first group carries it.
        if (g->groups.empty()) g->groups.push_back(tag_graph_group{"", FLT_MAX, -FLT_MAX, 0});
        g->groups[0].y_min = low;
        g->groups[0].y_max = high;
        g->y_tick_texts = labels;
        g->y_tick_positions = positions;
    } else {
        g->x_divisions = n;
        g->x_min = low;
        g->x_max = high;
        g->x_tick_texts = labels;
        g->x_tick_positions = positions;
    }
}

// Works in stages: header fields, entries expanded into kept series, groups sized and labelled,
// bounds and tick labels, then the values collected and the output opened. The supplied array,
// when given, is indexed by the entry's place in the definition. The caller gets a ready record,
// or null with nothing left allocated here.
tag_graph_record *build_custom_graph(model_hnd model, const tag_graph_def *def, const tag_graph_series *supplied,
                                     tag_hblk_head **heap, const tag_tool_session &session)
{
    if (!def || !heap || !model || !model_head(model)) return nullptr;
    bool live = session.live_state != 0;
    // These refusals come before keep_loaded_runs, so they have no unloading to do. Every later
    // exit has to call loaded_runs_unload_all, as fail and the normal end both do.
    if (live && !def->head.wip && !supplied) return nullptr;
    int run_type = default_run_file_type();
    // Runs loaded from here on are ours to unload; those loaded before stay.
    keep_loaded_runs();

    auto *g = new tag_graph_record{};
    graph_default_fonts(g->fonts);
    g->title = g->window_title = text_at(heap, def->head.title ? def->head.title : def->head.name);
    g->stamp_a = text_at(heap, def->stamp);
    g->stamp_b = text_at(heap, def->stamp2);

    // The x variable: time unless X-AXIS names another.
    std::string x_axis = text_at(heap, def->x_axis);
    uint32_t x_sym = 0;
    bool x_not_time = false;
    if (x_axis.empty()) {
        g->x_variable = symbol_display_name(model, model_time_symbol(model), 0);
    } else {
        std::string name = x_axis;
        x_sym = find_symbol(model, name.data(), 0);
        tag_sym_entry *e = x_sym ? sym_entry(model, x_sym) : nullptr;
        // A name the model does not know counts as not being time.
        x_not_time = !e || e->type != TIME_BASE;
        g->x_not_time = x_not_time;
        char **names = nullptr;
        if (e && e->type <= LAST_DYNAMIC && expand_subscript_elements(model, x_sym, &names, 0) > 0 && names &&
            names[0])
            g->x_variable = names[0];
        else
            g->x_variable = x_axis;
    }
    // An unset bound is stored as an inverted pair, minimum above maximum, which no real range can
    // be.
    g->x_min = def->x_min != graph_not_set_min ? def->x_min : FLT_MAX;
    g->x_max = def->x_max != graph_not_set_max ? def->x_max : -FLT_MAX;
    if (def->x_label)
        g->x_title = text_at(heap, def->x_label);
    else if (x_axis.empty())
        g->x_title = symbol_label_text(model, nullptr, model_time_symbol(model), 0);
    else if (x_not_time)
        g->x_title = g->x_variable;
    else
        g->x_title = symbol_label_text(model, nullptr, x_sym, 0);
    // Zero means different things on the two axes: for x it becomes -1 and a negative value gives
    // the default 4, while for y zero gives the default.
    g->x_divisions = def->x_div < 0 ? default_divisions : def->x_div == 0 ? -1 : def->x_div;
    g->y_divisions = def->y_div ? def->y_div : default_divisions;
    g->dots = def->dots;
    g->soft_bounds = def->soft_bounds;
    g->legend_flags = def->no_legend;
    g->label_intervals = def->label_intervals;
    g->graph_style = static_cast<uint8_t>(def->graph_style);
    g->max_points = 2 * def->max_points;

    // Runs for entries without DATASET come from the display runs.
    tag_model_settings *ms = model_head(model)->settings;
    const char *run_names[16] = {};
    char kinds[16] = {};
    // The display runs are asked for at most once with success or failure, and only when an entry
    // names no DATASET.
    int n_display = -1;  // not yet asked
    // The one way out after g exists: it frees the record and unloads the runs. Message 0 fails
    // silently.
    auto fail = [&](int message) {
        // on a sketch a graph without runs or values stays empty; the box would come back
        // at every load of the view
        const bool nothing_yet = message == msg_graph_no_runs || message == msg_graph_nothing;
        if (message && !(session.embedded && nothing_yet)) report(0, msg_box_error, "%s", GetResourceString(message));
        delete g;
        loaded_runs_unload_all(0);
        return nullptr;
    };

    std::vector<tag_kept_series> kept;
    // Runs parallel to kept; both must grow together.
    std::vector<const tag_graph_series *> kept_supplied;
    bool any_width = false, dropped = false;
    int entry = 0;
    // The entry count advances in the loop header, so skipped entries still count and
    // supplied[entry] stays matched to its entry.
    for (const tag_graph_item *item = graph_at<tag_graph_item>(heap, def->first); item;
         item = graph_at<tag_graph_item>(heap, item->next), entry++) {
        if (!item->name) continue;
        std::string text = text_at(heap, item->name);
        std::vector<std::string> elements = entry_elements(model, item, text, supplied != nullptr);
        if (item->line) any_width = true;
        if (elements.empty()) continue;
        int run;
        std::string run_label = text_at(heap, item->dataset2);
        if (item->dataset) {
            std::string dataset = text_at(heap, item->dataset);
            const char *file = change_extension(dataset.c_str(), run_type, 1);
            run = file ? find_run(file) : -1;
            if (run_label.empty()) run_label = without_extension(dataset);
        } else {
            if (n_display < 0) n_display = collect_display_run_names(model, 1, run_names, kinds);
            if (n_display < 1 && !supplied && !live) {
                return fail(msg_graph_no_runs);
            }
            // A slot is an index into the display runs, -2 for the running simulation or -1 for no
            // run. With three display runs, index 1 gives slot 1, index 5 gives -1, and index -1
            // gives the last, slot 2, or -2 when live or supplied.
            int slot;
            int8_t sel = item->dataset_index;
            if (sel == -1 && (live || supplied))
                slot = -2;
            else if (n_display < 1)
                slot = -1;
            else if (sel < 0)
                slot = n_display - 1;
            else
                slot = sel < n_display ? sel : -1;
            run = slot < 0 ? slot : display_run_entry(ms, slot)->run_index;
            if (run_label.empty() && slot >= 0 && run_names[slot]) run_label = without_extension(run_names[slot]);
            // The running simulation goes by the run it is writing.
            if (run_label.empty() && slot == -2) run_label = without_extension(current_run_name(ms));
        }
        // An entry whose run is not found is dropped and the rest of the graph goes on; -2 is no
        // failure and must pass.
        if (run < 0 && run != -2) {
            dropped = true;
            continue;
        }
        std::string label = text_at(heap, item->second);
        std::string units = text_at(heap, item->units);
        for (const std::string &element : elements) {
            // Without a label of its own a series reads like "Stock[north] : base". An entry's own
            // label is repeated for all its elements.
            std::string series_label = label.empty() ? element + " : " + run_label : label;
            kept.push_back(tag_kept_series{element, series_label,
                                           units.empty() ? units_of_element(model, element) : units, run,
                                           item->line, item->scale, !units.empty()});
            kept_supplied.push_back(supplied ? &supplied[entry] : nullptr);
            if (g->dots && (item->shape || item->shape_n)) {
                // Shapes stay empty until an entry sets one; the resize then fills the earlier
                // series with zeros, and the tail is padded after the loop.
                g->shapes.resize(kept.size(), {0, 0});
                g->shapes.back() = {item->shape, item->shape_n};
            }
            if (item->text_kind == item_text_colour) {
                // The series before it keep their palette colours.
                while (g->colours.size() < kept.size()) g->colours.push_back(palette[g->colours.size() % n_palette]);
                g->colours.back() = item->text;
            }
        }
    }
    // A live graph with nothing to draw fails without a message.
    if (kept.empty()) return fail(live ? 0 : msg_graph_no_series);
    if (live && dropped && !get_quiet_messages())
        report(0, msg_box_info, "%s", GetResourceString(msg_graph_series_dropped));
    if (!g->colours.empty())
        while (g->colours.size() < kept.size()) g->colours.push_back(palette[g->colours.size() % n_palette]);
    if (!g->shapes.empty()) g->shapes.resize(kept.size(), {0, 0});

    // Scale groups count from 0 in entry order, so the series are already group-major.
    g->groups.assign(static_cast<size_t>(kept.back().scale) + 1, tag_graph_group{"", FLT_MAX, -FLT_MAX, 0});
    std::vector<bool> explicit_label(g->groups.size(), false);
    for (const tag_kept_series &k : kept) {
        tag_graph_group &group = g->groups[std::min<size_t>(k.scale, g->groups.size() - 1)];
        group.count++;
        g->labels.push_back(k.label);
        g->elements.push_back(k.element);
        g->runs.push_back(k.run);
        // One entry with a width is enough for every series to get one, which keeps widths in step
        // with labels, elements and runs.
        if (any_width) g->widths.push_back(k.width);
        size_t gi = &group - g->groups.data();
        // The first label that is not empty names the group until an entry with explicit units
        // replaces it, and the first explicit one is final. Variable units "Year", then explicit
        // "kg", then explicit "m" give "kg".
        if ((group.label.empty() && !explicit_label[gi]) || (k.explicit_units && !explicit_label[gi])) {
            group.label = k.group_label;
            explicit_label[gi] = k.explicit_units;
        }
    }
    // Series bounds: each entry's Y-MIN and Y-MAX set its group's.
    for (const tag_graph_item *item = graph_at<tag_graph_item>(heap, def->first); item;
         item = graph_at<tag_graph_item>(heap, item->next)) {
        // Entries of one group overwrite each other's bounds, so the last one set wins. Entries
        // dropped for lack of a run still count here.
        if (!item->name || item->scale < 0 || static_cast<size_t>(item->scale) >= g->groups.size()) continue;
        if (item->y_min != graph_not_set_min) g->groups[item->scale].y_min = item->y_min;
        if (item->y_max != graph_not_set_max) g->groups[item->scale].y_max = item->y_max;
    }
    // Must follow the bounds loop: tick labels replace the range of group 0, and on x the X-MIN
    // and X-MAX values.
    if (def->y_label) parse_axis_tick_labels(g, text_at(heap, def->y_label).c_str(), 0);
    if (def->x_div_label) parse_axis_tick_labels(g, text_at(heap, def->x_div_label).c_str(), 1);

    // Applied as it is, without the doubling that the definition's own limit gets.
    if (live && g->max_points == 0) g->max_points = live_max_points;
    g->orientation = def->portrait ? "PF" : "LF";
    if (def->cumulative) {
        g->graph_type = 1;
    } else if (def->stack) {
        g->graph_type = 2;
        // The limit is one less than the stack value: 3 gives 2, and 1 gives 0. Cumulative wins
        // when both are set.
        int n = def->stack - 1;
        g->stack_limit = static_cast<int8_t>(n >= 1 ? n : 0);
    }
    g->page_width = def->width;
    g->page_height = def->height;

    std::vector<tag_graph_series> data;
    if (supplied) {
        // Copied by kept series, not by entry, so that dropped entries leave no gap and data[k]
        // belongs to series k of the record.
        data.resize(kept.size(), tag_graph_series{nullptr, nullptr, 0});
        for (size_t k = 0; k < kept.size(); k++)
            if (kept_supplied[k]) data[k] = *kept_supplied[k];
    }
    tag_engine_preferences &preferences = session.preferences;
    tag_graph_options options = graph_options_of(preferences, live ? 1 : 0);
    int32_t collected = collect_graph_series(model, g, &options, 0, supplied ? data.data() : nullptr);
    graph_options_settle_zoom(options, &preferences);
    // A negative count fails silently; zero, or an output that does not open, reports that there
    // is nothing to show, unless the graph is live.
    if (collected < 1 || !graph_open_output(g)) return fail(collected >= 0 && !live ? msg_graph_nothing : 0);
    // A name the run does not hold would otherwise leave a silent gap in the legend.
    for (size_t k = 0; k < g->points.size() && k < g->runs.size(); k++)
        if (g->runs[k] >= 0 && g->points[k].x.empty())
            report(0, msg_warning, GetResourceString(msg_graph_not_in_run), g->elements[k].c_str());
    g->ready = 1;
    loaded_runs_unload_all(0);
    return g;
}

// Returns the graph now shown, which may be the earlier one: a non-null result does not prove that
// a new graph was built. Only a null definition, or a failure with nothing shown before, gives
// null.
void *open_custom_graph_output(model_hnd model, void *definition, int forced, tag_hblk_head **heap,
                               tag_engine_preferences &preferences, int live_state)
{
    // Only the preview and named graphs come here, neither of them forced: the WIP rule of
    // live runs is build_custom_graph's.
    (void)forced;
    const auto *def = static_cast<const tag_graph_def *>(definition);
    if (!def) return nullptr;
    // Shown again (after a run, or by an on-sketch graph): the new graph takes the place
    // of the one shown before, so repeated showing does not pile graphs up; a graph that
    // cannot be made leaves the one shown before in place.
    auto *shown = static_cast<tag_graph_record *>(graph_head_window(&def->head));
    tag_graph_record *built = build_custom_graph(model, def, nullptr, heap, tag_tool_session{preferences, live_state});
    if (!built) return shown;
    graph_close_output(shown);
    return built;
}
