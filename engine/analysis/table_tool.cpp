// The Table tool and custom tables: columns from saved times, series matched to them, the
// rows of the listed variables for every display run, the array and changed-levels
// layouts, and the tables the model file defines.
#include "engine/analysis/table_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/graph_sets.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/dates.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/var_list.h"
#include "engine/session/display_runs.h"
#include "engine/analysis/table_window.h"
#include "engine/analysis/tool_operations.h"
#include "engine/analysis/var_uses.h"

namespace {

// A width given in characters is multiplied by this to get the width handed to the table window,
// so the default label of 30 characters becomes 240 and the default value cell of 14 becomes 112.
constexpr int zero_width = 8;  // "0" without a screen
// The element whose count reaches this number triggers the question in within_limit. The 255
// before it are listed without asking.
constexpr int element_limit = 256;
constexpr int default_label_chars = 30;
constexpr int default_value_chars = 14;
constexpr int dots_per_inch = 96;  // without a screen

// Both sides are narrowed to float because many values have passed through float buffers. The
// missing value read back from one need not equal the double constant, so comparing as doubles
// could let it through as a number.
bool is_missing(double v) { return static_cast<float>(v) == static_cast<float>(missing_value); }

// The order of preference is a given value that is not missing, then the model's setting, then the
// fallback. The fallback therefore counts only for a model without settings. A custom table passes
// its own values as given, while the tool passes null and so follows the model.
double setting_or(tag_model_settings *s, uint32_t byte, const double *given, double fallback)
{
    if (given && !is_missing(*given)) return *given;
    return s ? settings_value<double>(s, byte) : fallback;
}

// The model's output interval as the run keeps it.
double output_interval(int run)
{
    // Returns 0 when the run has no such constant or holds one that is not positive. Callers treat
    // 0 as unknown and end up with an interval of 1, so it must not be used as a step directly.
    float saveper = 0;
    if (get_run_constant("SAVEPER", run, &saveper) && saveper > 0) return saveper;
    return 0;
}

// A missing value is written as "--", the same mark that dates and elements without data get, so
// an empty cell looks alike however its row was made.
std::string format_single(const char *format, int number_style, double value)
{
    if (is_missing(value)) return "--";
    return format_number(format, number_style == 0 ? 1 : 0, value);
}

// Cuts at the last dot, but only when no slash follows it, so that a dot in a folder name is left
// alone: "out/base.abc" becomes "out/base", while "out.1/base" stays whole. A null name gives an
// empty text.
std::string without_extension(const char *name)
{
    std::string s = name ? name : "";
    size_t dot = s.rfind('.');
    if (dot != std::string::npos && s.find('/', dot) == std::string::npos) s.resize(dot);
    return s;
}

// A message text with its texts filled in.
std::string formatted(const char *format, const char *a, const char *b = "")
{
    // The result is cut to 511 characters. A format with a single placeholder may be given both
    // texts, since the surplus argument is ignored.
    char buffer[512];
    snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// One variable of the listing with the element names its rows show.
struct tag_table_item {
    // Symbol of the variable. Neighbouring items may carry the same symbol, in which case the
    // listing puts them under one heading row.
    uint32_t sym;
    std::vector<std::string> elements;
};

// What the rows of one table are written with.
struct tag_table_writer {
    // The columns have to be set before size_buffers runs, and size_buffers before any row is
    // written, because the row functions read runs straight into these buffers without checking
    // their size.
    model_hnd model;
    tag_table_window *table;
    std::string time_name;
    tag_table_columns columns;
    std::vector<float> values, times, matched;
    // Null when no format is chosen. The pointer is borrowed, so the text it points to must
    // outlive the rows written with it.
    const char *format;
    int number_style;
    int64_t written;  // elements so far, against the limit
    bool limit_lifted;
};

// The value and time buffers get room for the longest of the column times and every listed run,
// plus one so that they are never empty. The matched buffer has one cell per column. It has to be
// called again if either the columns or the runs change.
void size_buffers(tag_table_writer &w, const std::vector<int> &runs)
{
    int64_t room = static_cast<int64_t>(w.columns.times.size());
    for (int run : runs) room = std::max({room, run_time_count(run), run_series_length(run)});
    w.values.assign(room + 1, 0);
    w.times.assign(room + 1, 0);
    w.matched.assign(w.columns.columns.size(), 0);
}

// The row of column times under the caption: dates when the model shows dates on its time
// axis, else numbers.
void add_time_row(tag_table_writer &w, const char *caption)
{
    const tag_table_columns &c = w.columns;
    size_t n = c.columns.size();
    tag_model_settings *ms = model_head(w.model) ? model_head(w.model)->settings : nullptr;
    const char *date_format = nullptr;
    if (ms && settings_value<int32_t>(ms, settings_dates_shown_byte) != 0) {
        // An empty date format counts as none, and the row then falls back to plain numbers.
        date_format = settings_heap_text(ms, settings_lines(ms)->date_format);
        if (date_format && !*date_format) date_format = nullptr;
    }
    std::vector<float> times(n);
    // A negative column index stands for a column without a saved time. It becomes the missing
    // value here and is shown as "--" in a row of dates; match_to_table_times treats such an index
    // in the same way.
    for (size_t i = 0; i < n; i++)
        times[i] = c.columns[i] < 0 ? static_cast<float>(missing_value) : c.times[c.columns[i]];
    if (!date_format) {
        add_table_row(w.table, caption, nullptr, times.data(), nullptr, static_cast<int32_t>(n), 0, nullptr, 0, 0);
        return;
    }
    tag_settings_lines *lines = settings_lines(ms);
    int unit = lines->date_time_unit;
    // The model's time is an offset from the base date. The base is first turned into the same
    // units as the time axis, so that each column's date is simply base plus time.
    double base = date_value_in_units(unit, lines->base_year, lines->base_month, lines->base_day);
    std::vector<std::string> texts(n);
    // The pointers refer to the strings in texts, which has its full size from the start. Growing
    // it while the pointers are collected could move the strings and leave the earlier pointers
    // dangling.
    std::vector<const char *> pointers(n);
    for (size_t i = 0; i < n; i++) {
        texts[i] = is_missing(times[i]) ? "--" : format_value_field(date_format, unit, base + times[i]);
        pointers[i] = texts[i].c_str();
    }
    add_table_row(w.table, caption, pointers.data(), nullptr, nullptr, static_cast<int32_t>(n), 0, nullptr, 0, 0);
}

// Counts one element against the limit; false when the user stops the listing.
bool within_limit(tag_table_writer &w, int64_t total)
{
    // The count goes up before the test, so elements 1 to 255 pass and the 256th asks. A yes sets
    // limit_lifted, and the question is not put again during this listing. After a no the caller
    // has to stop, since a further call would ask again.
    if (++w.written < element_limit || w.limit_lifted) return true;
    if (!message_box_printf(GetResourceString(msg_table_many_elements), static_cast<int>(total),
                            static_cast<int>(w.written)))
        return false;
    w.limit_lifted = true;
    return true;
}

// One element of one run: a single value as a row of one text, or a series matched to the
// columns. A run of kind 'A' keeps even one value as a series.
void write_element_row(tag_table_writer &w, const char *label, const char *element, int run, int colour)
{
    // Reads the element into the shared value and time buffers, overwriting what the previous
    // element left there. Zero values give one "--" cell, one value gives one formatted cell, and
    // two or more are lined up with the time columns.
    int flag = 0;
    int64_t c = get_run_data(element, w.time_name.c_str(), run, w.values.data(), w.times.data(), 0, 0, &flag);
    if (c <= 1 && !(c == 1 && run_kind(run) == 'A')) {
        std::string text = c == 1 ? format_single(w.format, w.number_style, w.values[0]) : "--";
        const char *texts[] = {text.c_str()};
        add_table_row(w.table, label, texts, nullptr, nullptr, 1, 0, nullptr, 0, colour);
        return;
    }
    // The raw series may have more, fewer or other times than the table has columns. Matching
    // yields exactly one value per column, with the missing value where the run has no point near
    // enough.
    match_to_table_times(w.values.data(), w.times.data(), c, &w.columns, w.matched.data());
    add_table_row(w.table, label, nullptr, w.matched.data(), nullptr, static_cast<int32_t>(w.matched.size()),
                  w.number_style, w.format, 1, colour);
}

// --- the array layout ---

struct tag_array_element {
    // A name split into variable and subscripts, so that "x[a,b]" is held as "x" with "a" and "b".
    // The texts are copies and do not depend on the scanned buffer.
    std::string name;
    std::vector<std::string> subscripts;
};

// Puts the name together again as "x[a,b]", stopping before subscript skip_from; the default takes
// them all. A variable without subscripts is returned without brackets.
std::string subscript_list(const tag_array_element &e, size_t skip_from = std::string::npos)
{
    std::string out = e.name;
    if (e.subscripts.empty()) return out;
    out += '[';
    for (size_t i = 0; i < e.subscripts.size() && i < skip_from; i++) out += (i ? "," : "") + e.subscripts[i];
    return out + ']';
}

// The display name of the range an element of a subscript belongs to, or "*".
std::string range_name_of(model_hnd model, const std::string &element)
{
    // The lookup takes a writable text, so it is given a copy. An element that belongs to several
    // ranges gets the first one in the order of the model's sorted symbols, and the element's own
    // symbol is passed over.
    std::string text = element;
    uint32_t sym = find_symbol(model, text.data(), 0);
    tag_model_block *mb = model_head(model);
    if (!sym || !mb) return "*";
    for (int32_t i = 0; i < mb->symbol_count; i++) {
        uint32_t range = mb->sorted_symbols[i];
        if (range != sym && range_element_position(model, range, sym) >= 0)
            return symbol_display_name(model, range, 1);
    }
    return "*";
}

// A failed lookup and a value that is itself missing both come back as the missing value, so the
// callers can print the result without a separate test.
double array_value(tag_table_writer &w, const std::string &element, int run, double t)
{
    double v = missing_value;
    if (!run_value_at_time(element.c_str(), w.time_name.c_str(), run, &v, &t, 1)) return missing_value;
    return v;
}

// The elements of one variable spread across the columns at time t: elements that differ
// only in one subscript p (all before it equal) make a row; its cells are headed by the
// texts at p, and the row is labelled with the text of the subscript q before p that
// changes from one group to the next. A heading row is written whenever it changes.
void write_array_rows(tag_table_writer &w, const tag_table_item &item, const std::vector<int> &runs, double t)
{
    std::vector<tag_array_element> elements;
    for (const std::string &name : item.elements) {
        // The scanner gets a copy because it takes a writable text. Names it cannot split are left
        // out of the grouping.
        std::string copy = name;
        tag_var_ref ref{};
        if (!scan_var_name(copy.data(), &ref, 0, 0) || ref.error || !ref.name) continue;
        tag_array_element e;
        e.name = ref.name;
        for (int i = 0; i < ref.subscript_count; i++) e.subscripts.push_back(ref.subscripts[i] ? ref.subscripts[i] : "");
        elements.push_back(std::move(e));
    }
    // The heading, cells and label position of the previous group are remembered so that equal
    // groups share one heading row. A previous_q of -1 means that no subscript serves as the row
    // label.
    std::string previous_heading;
    std::vector<std::string> previous_cells;
    int previous_q = -1;
    bool force_heading = false;
    for (size_t k = 0; k < elements.size();) {
        const tag_array_element &first = elements[k];
        size_t n_subs = first.subscripts.size();
        // p is the first subscript in which this element and the next differ, and it spreads
        // across the columns. For x[a,1], x[a,2] it is 1; for x[a,1], x[b,1] it is 0. It stays at
        // n_subs when there is no next element, the subscript counts differ or there are no
        // subscripts, and the element then stands alone.
        size_t p = n_subs;
        if (k + 1 < elements.size() && elements[k + 1].subscripts.size() == n_subs)
            for (size_t i = 0; i < n_subs; i++)
                if (elements[k + 1].subscripts[i] != first.subscripts[i]) {
                    p = i;
                    break;
                }
        if (p == n_subs) {
            // A single element: its name and value on a line of their own.
            for (size_t r = 0; r < runs.size(); r++) {
                std::string label = r == 0 ? subscript_list(first) : "";
                std::string value = format_single(w.format, w.number_style, array_value(w, item.elements[k], runs[r], t));
                const char *texts[] = {value.c_str()};
                add_table_row(w.table, label.c_str(), texts, nullptr, nullptr, 1, 0, nullptr, 0,
                              static_cast<int>(r) + 1);
            }
            k++;
            continue;
        }
        // The group runs on while the subscripts before p equal those of its first element. With
        // x[a,1], x[a,2], x[b,1], x[b,2] the first group ends at index 2, giving cells "1" and "2"
        // in a row for a.
        size_t end = k + 1;
        auto agrees = [&](const tag_array_element &e) {
            if (e.subscripts.size() != n_subs) return false;
            for (size_t i = 0; i < p; i++)
                if (e.subscripts[i] != first.subscripts[i]) return false;
            return true;
        };
        while (end < elements.size() && agrees(elements[end])) end++;
        // q comes from comparing this group with the element after it. In the example of x[a,1] to
        // x[b,2] that element has b instead of a, so q is 0 and the row is labelled "a". The last
        // group has nothing after it and keeps the previous q, which gives it the label "b" under
        // the same heading.
        int q = previous_q;
        if (end < elements.size() && elements[end].subscripts.size() == n_subs) {
            for (size_t i = 0; i < p; i++)
                if (elements[end].subscripts[i] != first.subscripts[i]) {
                    q = static_cast<int>(i);
                    break;
                }
        }
        // A label position kept from an earlier group is of no use when it lies at or beyond the
        // spread subscript, since that subscript is already in the cells. The row then has no
        // label.
        if (q >= static_cast<int>(p)) q = -1;
        // With three subscripts, the last group of x[a,...] sees the first subscript change next,
        // so q would drop from 1 to 0. Its row still belongs under the current heading, so the old
        // position is kept for it and only the group after it is made to start a new heading.
        if (q < previous_q) {
            // The label position moved outwards: the next group starts a heading afresh.
            q = previous_q < static_cast<int>(p) ? previous_q : -1;
            force_heading = true;
        }
        std::string heading = first.name + "[";
        for (size_t i = 0; i < n_subs; i++) {
            // Subscripts that vary, at q and p, appear in the heading by the name of their range,
            // while fixed ones appear as they are. Equal headings are what lets consecutive groups
            // share one heading row.
            std::string s = static_cast<int>(i) == q || i == p ? range_name_of(w.model, first.subscripts[i])
                                                               : first.subscripts[i];
            heading += (i ? "," : "") + s;
        }
        heading += "]";
        std::vector<std::string> cells;
        for (size_t i = k; i < end; i++) cells.push_back(elements[i].subscripts[p]);
        if (heading != previous_heading || cells != previous_cells || q != previous_q) {
            std::vector<const char *> pointers;
            for (const std::string &c : cells) pointers.push_back(c.c_str());
            add_table_row(w.table, heading.c_str(), pointers.data(), nullptr, nullptr,
                          static_cast<int32_t>(pointers.size()), 0, nullptr, 0, 0);
        }
        // Storing an empty heading makes the comparison fail for the next group, which is how a
        // forced heading comes about. The flag is cleared straight after, so it affects that one
        // group only.
        previous_heading = force_heading ? std::string() : heading;
        previous_cells = cells;
        previous_q = q;
        force_heading = false;
        std::vector<float> row(end - k);
        for (size_t r = 0; r < runs.size(); r++) {
            // Each run gets a row of its own in the same cell order as the heading. Only the first
            // run's row carries the label, and the colour number counts runs from 1, 0 being used
            // for headings.
            for (size_t i = k; i < end; i++) row[i - k] = static_cast<float>(array_value(w, item.elements[i], runs[r], t));
            std::string label = r == 0 && q >= 0 ? first.subscripts[q] : "";
            add_table_row(w.table, label.c_str(), nullptr, row.data(), nullptr, static_cast<int32_t>(row.size()),
                          w.number_style, w.format, 1, static_cast<int>(r) + 1);
        }
        k = end;
    }
}

// --- the listing ---

void add_item(model_hnd model, std::vector<tag_table_item> &items, uint32_t sym)
{
    char **names = nullptr;
    int32_t n = expand_subscript_elements(model, sym, &names, 1);
    tag_table_item item{sym, {}};
    for (int32_t i = 0; i < n; i++) item.elements.push_back(names[i]);
    if (item.elements.empty()) item.elements.push_back(symbol_display_name(model, sym, 1));
    items.push_back(std::move(item));
}

// The variables by choice: 0 the workbench variable and its causes, 1 it and its uses,
// 3 to 5 as the tool listings give them, others the workbench variable alone. The title
// is set to what the choice lists.
std::vector<tag_table_item> list_by_choice(model_hnd model, const tag_table_settings *s, std::string *title)
{
    std::vector<tag_table_item> items;
    tag_workbench_fields *wb = model_workbench(model);
    uint32_t workbench = wb ? wb->sym_off : 0;
    int choice = s->variable_choice;
    if (choice >= 3 && choice <= 5) {
        tag_var_node *list = nullptr;
        const char *label = nullptr;
        // The list may hold one record per element, following each other with the same symbol, or
        // one record with all its element names. Both end up as one item per variable: a record
        // that repeats the last symbol and has a text only adds an element.
        int32_t n = list_tool_variables(model, &list, choice, &label, s->kind_filter);
        for (tag_var_node *node = list; node; node = node->next) {
            if (!node->sym_off) continue;
            if (!items.empty() && items.back().sym == node->sym_off && node->text) {
                items.back().elements.push_back(node->text);
                continue;
            }
            tag_table_item item{node->sym_off, {}};
            for (uint32_t k = 0; k < node->n_elements; k++) item.elements.push_back(node->element_names[k]);
            if (item.elements.empty())
                item.elements.push_back(node->text ? node->text : symbol_display_name(model, node->sym_off, 1));
            items.push_back(std::move(item));
        }
        if (n > 0 && label) {
            *title = std::string(label) + " ";
            return items;
        }
        choice = 2;  // no variable found: the workbench variable alone
    }
    // Items collected by a tool listing that gave no count or no label are dropped before the
    // fallback. Without a workbench variable the list stays empty, and run_table_tool then ends
    // without opening a window.
    items.clear();
    if (!sym_entry(model, workbench)) return items;
    *title = "\"" + std::string(symbol_display_name(model, workbench, 1)) + "\" ";
    add_item(model, items, workbench);
    if (choice == 0) {
        *title += GetResourceString(msg_table_and_causes);
        // The causes are obtained by letting the uses report write into memory and reading its
        // lines back as records with symbols. The destination has to be set before the report
        // runs, and the lines are read from root.children only after sorting, which may relink
        // them.
        set_output_destination(512, 512, 0, output_to_memory, nullptr, nullptr);
        for (const std::string &element : std::vector<std::string>(items[0].elements))
            document_variable_uses(model, element.c_str(), s->causes_flag_1, s->causes_flag_2);
        tag_var_node root{};
        root.sym_off = workbench;
        root.children = output_lines();
        sort_var_tree(model, &root);
        // Several elements of the workbench variable can share a cause, so each symbol is taken
        // once. The list starts with the workbench variable itself, which is already the first
        // item and would otherwise be repeated if it appeared among its own causes.
        std::vector<uint32_t> seen{workbench};
        for (tag_var_node *l = root.children; l; l = l->next)
            if (l->sym_off && std::find(seen.begin(), seen.end(), l->sym_off) == seen.end()) {
                seen.push_back(l->sym_off);
                add_item(model, items, l->sym_off);
            }
    } else if (choice == 1) {
        *title += GetResourceString(msg_table_and_uses);
        // The flags are cleared before the uses are gathered, so that marks from an earlier tree
        // do not carry over. Unlike the causes, the uses are added as they come, without a check
        // for repeats here.
        clear_symbol_flags(model, sym_flag_in_tree);
        tag_var_node root{};
        root.sym_off = workbench;
        build_uses_level(model, &root, 1, macro_internals_shown());
        sort_var_tree(model, &root);
        for (tag_var_node *u = root.children; u; u = u->next)
            if (u->sym_off) add_item(model, items, u->sym_off);
    } else {
        *title += " ";
    }
    return items;
}

std::vector<tag_table_item> list_changed(model_hnd model, int run, const tag_table_settings *s)
{
    std::vector<tag_table_item> items;
    // The first changed level is held in this local record and later ones are chained to it, so
    // the loop starts at the head itself. When the search reports nothing, the list is empty and
    // the tool stops there.
    tag_level_list_node head{};
    if (!find_changed_levels(run, &head, s->relative_tolerance, s->absolute_tolerance)) return items;
    for (tag_level_list_node *n = &head; n; n = n->next) {
        tag_table_item item{n->symbol, {}};
        for (int32_t i = 0; i < n->n_names; i++) item.elements.push_back(n->names[i]);
        items.push_back(std::move(item));
    }
    (void)model;
    return items;
}

// The saved columns of the tool (kept in its block, so that later runs into the same
// window line up); false when there are none.
bool restore_columns(tool_hnd tool, tag_table_columns *c)
{
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    if (!s || s->saved_column_count <= 0 || !s->saved_times || !s->saved_columns) return false;
    int32_t n_times = s->saved_time_count, n_columns = s->saved_column_count;
    c->tolerance = s->time_tolerance;
    c->times.resize(n_times);
    c->columns.resize(n_columns);
    memcpy(c->times.data(), hblk_ptr(tool, s->saved_times), static_cast<size_t>(n_times) * 4);
    memcpy(c->columns.data(), hblk_ptr(tool, s->saved_columns), static_cast<size_t>(n_columns) * 4);
    return true;
}

void drop_columns(tool_hnd tool)
{
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    if (!s) return;
    // The offsets are noted and the fields zeroed before anything is freed, so the settings never
    // refer to freed room. The settings pointer is not used once freeing starts; callers fetch it
    // afresh afterwards.
    uint32_t offs[] = {s->saved_times, s->saved_columns, s->saved_time_name};
    s->saved_times = s->saved_columns = s->saved_time_name = 0;
    s->saved_column_count = s->saved_time_count = 0;
    for (uint32_t off : offs)
        if (off) hblk_heap_free(tool, off);
}

void save_columns(tool_hnd tool, const tag_table_columns &c, const char *time_name)
{
    // Old columns go first, so a failed save leaves none at all and the next run builds them
    // again. Each allocation is tried only if the one before it worked, which makes a zero name
    // the single sign that any of them failed.
    drop_columns(tool);
    uint32_t times = hblk_heap_alloc(tool, static_cast<uint32_t>(std::max<size_t>(c.times.size(), 1)) * 4, 1, 0);
    uint32_t columns = times ? hblk_heap_alloc(tool, static_cast<uint32_t>(std::max<size_t>(c.columns.size(), 1)) * 4, 1, 0) : 0;
    uint32_t name = columns ? hblk_heap_add_string(tool, time_name, 0) : 0;
    if (!name) {
        // Out of room: the columns are made again by the next run.
        if (columns) hblk_heap_free(tool, columns);
        if (times) hblk_heap_free(tool, times);
        return;
    }
    // Only offsets are carried across the three allocations. They become pointers, and the
    // settings are fetched, once the heap has stopped changing, as an allocation may move the
    // block.
    memcpy(hblk_ptr(tool, times), c.times.data(), c.times.size() * 4);
    memcpy(hblk_ptr(tool, columns), c.columns.data(), c.columns.size() * 4);
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    s->saved_times = times;
    s->saved_columns = columns;
    s->saved_time_name = name;
    s->saved_time_count = static_cast<int32_t>(c.times.size());
    s->saved_column_count = static_cast<int32_t>(c.columns.size());
    s->time_tolerance = static_cast<float>(c.tolerance);
}

// The chosen time of the array layout.
double array_time(tag_model_settings *ms, const tag_table_settings *s)
{
    // Choice 3 uses the time entered in the tool, 1 the start of the time axis, 2 its end and any
    // other the model's current time. Without model settings the result is 0, except for choice 3.
    if (s->stat_time_choice == 3) return s->stat_time;
    if (!ms) return 0;
    uint32_t byte = s->stat_time_choice == 1   ? settings_axis_start_byte
                    : s->stat_time_choice == 2 ? settings_axis_end_byte
                                               : settings_current_time_byte;
    return settings_value<double>(ms, byte);
}

// Sends the rows added since `from` where the tool's text goes, as the window would show
// them (with decimal_comma, the caller's).
void write_rows_out(const tag_table_window *table, size_t from, bool decimal_comma)
{
    // A copy of the table keeps its layout and title for the export while its rows are replaced by
    // the new ones, so the real table is untouched. A `from` of 0 exports everything.
    tag_table_window part = *table;
    part.rows.assign(table->rows.begin() + static_cast<std::ptrdiff_t>(from), table->rows.end());
    std::string text = table_export_text(&part, decimal_comma);
    for (size_t at = 0; at < text.size();) {
        // Every exported line, the last one included, has to end in a newline, because the loop
        // continues just after the newline it finds. The newline itself is sent separately.
        size_t to = text.find('\n', at);
        docprint_text(text.data() + at, to - at);
        docprintf("\n");
        at = to + 1;
    }
}

}  // namespace

// Gives the element names the tool would list by its variable choice, without reading any run. The
// changed-levels setting is not looked at. The title must point to a string, which the listing
// fills in.
std::vector<std::string> table_tool_references(model_hnd model, const tag_table_settings *s, std::string *title)
{
    std::vector<std::string> references;
    if (!model_head(model) || !s) return references;
    std::vector<tag_table_item> items = list_by_choice(model, s, title);
    for (const tag_table_item &item : items)
        for (const std::string &element : item.elements) references.push_back(element);
    return references;
}

// Expects the saved times in out->times, in rising order, and fills in the column indices and the
// tolerance. A wanted time with no saved time near it gets no column at all rather than an empty
// one.
void pick_table_columns(tag_table_columns *out, double from, double to, double interval, bool has_marked,
                        double marked)
{
    const std::vector<float> &t = out->times;
    int64_t n = static_cast<int64_t>(t.size());
    out->columns.clear();
    if (n == 0) return;
    if (interval <= 0) interval = 1;
    float wide, narrow;
    if (n == 1) {
        // A single saved time has no step to derive a tolerance from, so one percent of the time
        // plus 0.01 is used: a time of 100 gives 1.01.
        wide = narrow = static_cast<float>(0.01 * t[0] + 0.01);
    } else {
        // The mean step sets the tolerances. Times 0 to 100 in steps of 1 give 0.5 for ordinary
        // columns and 0.125 for the marked time.
        float step = (t.back() - t.front()) / static_cast<float>(n - 1);
        wide = step / 2;
        narrow = step / 8;
    }
    // The tolerance may not exceed half the interval. Neighbouring wanted times then have windows
    // that do not overlap, which keeps one saved time from filling two columns. With a step of 1
    // and an interval of 0.5 it drops from 0.5 to 0.25.
    if (wide > interval / 2) {
        wide = static_cast<float>(interval / 2);
        narrow = static_cast<float>(interval / 8);
    }
    out->tolerance = wide;
    int64_t k = 0;
    // The loop may go one column past the maximum, which is how build_table_times learns that
    // there were too many. Stopping at the maximum would hide it.
    for (int64_t i = 0; out->columns.size() <= static_cast<size_t>(table_max_columns); i++) {
        // Each time is computed from the start instead of adding up steps, so rounding errors do
        // not build up along the table. From 0 to 10 by 5 this asks for 0, 5 and 10, and stops at
        // 15.
        double time = from + static_cast<double>(i) * interval;
        if (time > to + wide) break;
        while (k < n && t[k] < time - wide) k++;
        if (k < n && t[k] < time + wide) out->columns.push_back(static_cast<int32_t>(k));
    }
    // The marked time: the saved time within the narrow tolerance, else the last one, put
    // in time order so that the matching, which walks the columns from the last, sees
    // rising times; a column already there is not made twice.
    if (has_marked) {
        int32_t at = static_cast<int32_t>(n - 1);
        for (int64_t i = 0; i < n; i++)
            if (std::fabs(t[i] - marked) <= narrow) {
                at = static_cast<int32_t>(i);
                break;
            }
        // The columns hold rising indices, so a binary search finds the place. With columns 0, 5
        // and 10 a marked index of 7 goes between the last two, and one of 5 changes nothing. The
        // marked time is added even if it lies outside the chosen range.
        auto place = std::lower_bound(out->columns.begin(), out->columns.end(), at);
        if (place == out->columns.end() || *place != at) out->columns.insert(place, at);
    }
}

int build_table_times(model_hnd model, const char *time_name, tag_table_columns *out, double interval,
                      const double *start, const double *end, const double *extra, char kind, int run)
{
    tag_model_settings *s = model_head(model) ? model_head(model)->settings : nullptr;
    int64_t room = std::max<int64_t>(run_time_count(run), run_series_length(run));
    std::vector<float> values(room > 0 ? room : 1), times(room > 0 ? room : 1);
    double first = 0, last = 0;
    int64_t n = 0;
    if (room > 0) {
        // The kind is tested for zero first, because strchr also finds the terminating zero of its
        // text and would take a run without a kind for one of these.
        if (kind && strchr("RrPpSs", kind))
            n = get_run_series(time_name, nullptr, run, values.data(), times.data(), &first, &last, nullptr);
        else
            n = get_run_values(time_name, nullptr, run, values.data(), times.data(), &first, &last);
    }
    if (n <= 0) {
        report(0, msg_box_error, GetResourceString(msg_table_no_times), time_name);
        return 0;
    }
    // The saved times are the values of the time variable.
    out->times.assign(values.begin(), values.begin() + n);
    const std::vector<float> &t = out->times;
    // The ends of the saved times serve only when neither the caller nor the model's settings give
    // a range. An empty or reversed range is replaced by the full saved range further down.
    double from = setting_or(s, settings_axis_start_byte, start, t.front());
    double to = setting_or(s, settings_axis_end_byte, end, t.back());
    if (interval <= 0) interval = output_interval(run);
    if (interval <= 0) interval = 1;

    if (to <= from) {
        from = t.front();
        to = t.back();
    }
    // A model with settings always marks a time, its current time if the caller gives none.
    // Without settings a column is marked only when the caller passes a time that is not missing.
    bool has_marked = s || (extra && !is_missing(*extra));
    double marked = has_marked ? setting_or(s, settings_current_time_byte, extra, t.back()) : 0;
    pick_table_columns(out, from, to, interval, has_marked, marked);
    // Too many columns is not a failure: the user is told, the earliest columns are kept and the
    // table is still made. Only a run without saved times returns 0.
    if (out->columns.size() > static_cast<size_t>(table_max_columns)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_table_too_many_columns));
        out->columns.resize(table_max_columns);
    }
    return 1;
}

// One pass from the end, with p moving down through the points as the columns do, so both the
// column times and the point times must be rising. With no points p starts at -1 and every column
// is missing.
void match_to_table_times(const float *values, const float *times, int64_t n, const tag_table_columns *c,
                          float *out)
{
    const float missing = static_cast<float>(missing_value);
    int64_t p = n - 1;
    for (int64_t col = static_cast<int64_t>(c->columns.size()) - 1; col >= 0; col--) {
        int32_t index = c->columns[col];
        if (index < 0) {
            out[col] = missing;
            continue;
        }
        double ct = c->times[index];
        while (p >= 0 && times[p] > ct + c->tolerance) p--;
        // A point that is too early for this column is not used up; p stays on it for the columns
        // further left.
        if (p < 0 || times[p] < ct - c->tolerance) {
            out[col] = missing;
            continue;
        }
        while (p > 0 && std::fabs(times[p - 1] - ct) < std::fabs(times[p] - ct)) p--;
        // The inner loop has moved p to the nearest point, the later one on a tie. For column time
        // 5 with tolerance 0.5 and points at 4.8 and 5.1, the value at 5.1 is taken, and 4.8 is
        // left for an earlier column.
        out[col] = values[p];
        p--;  // a point serves one column
    }
}

void run_table_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session)
{
    tag_tool_rec *t = tool_record(tool);
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    if (!t || !s || !model_head(model)) return;
    // The toolkit GUI shows the table in a window of its own when it is there.
    if (newgui_create_tool_table(model, tool)) return;
    tag_model_settings *ms = model_head(model)->settings;
    const char *names[16] = {};
    char kinds[16] = {};
    // A model without settings or without display runs ends the tool here without a message.
    int n_runs = ms ? collect_display_run_names(model, 0, names, kinds) : 0;
    if (n_runs <= 0) return;
    std::vector<int> runs;
    std::vector<std::string> run_names;
    for (int r = 0; r < n_runs; r++) {
        // The run indices and the shortened names are kept in the same order, so position r means
        // the same run in both, and r + 1 is its colour number.
        runs.push_back(display_run_entry(ms, r)->run_index);
        run_names.push_back(without_extension(names[r]));
    }

    std::vector<tag_table_item> items;
    std::string title;
    if (s->changed_levels) {
        // Changed levels are looked for in the first display run only, but the levels found are
        // then listed for all display runs.
        items = list_changed(model, runs[0], s);
    } else {
        items = list_by_choice(model, s, &title);
    }
    if (items.empty()) return;
    s = static_cast<tag_table_settings *>(tool_settings(tool));

    if (run_time_count(runs[0]) == 0) {
        report(0, msg_box_error, GetResourceString(msg_table_run_empty), names[0]);
        return;
    }
    tag_table_writer w{};
    w.model = model;
    w.time_name = symbol_display_name(model, model_time_symbol(model), 0);
    w.format = s->number_format[0] ? s->number_format : nullptr;
    w.number_style = s->number_style;

    // A table left by an earlier run of the tool is added to, not replaced. The new rows then
    // stand under the old ones and must use the same columns.
    auto *table = static_cast<tag_table_window *>(t->output);
    if (!table) {
        table = open_table_window(tool_name(tool), t->placement[0], t->placement[1], t->placement[2],
                                  t->placement[3], &s->table_font, s->label_width * zero_width,
                                  s->value_width * zero_width, s->follow_rows);
        tool_record(tool)->output = table;
        // A new window starts with columns of its own.
        drop_columns(tool);
        // Dropping the columns works on the tool's heap, so the settings pointer is fetched again
        // before it is used. The same is done after the columns are saved.
        s = static_cast<tag_table_settings *>(tool_settings(tool));
    }
    w.table = table;
    set_table_follow_row(table);
    // Marks where this run's rows begin, so that the text output at the end leaves out rows
    // written by earlier runs.
    size_t rows_before = table->rows.size();

    // When columns were saved, the time row above still holds and no new one is written. The array
    // layout needs no time columns, so it neither builds nor saves any and only writes a row of
    // text.
    bool saved = restore_columns(tool, &w.columns);
    double chosen_time = array_time(ms, s);
    if (s->array_layout) {
        add_table_row(table, GetResourceString(saved ? msg_table_array_kept_columns : msg_table_array_values), nullptr,
                      nullptr, nullptr, 0, 0, nullptr, 0, 0);
    } else if (!saved) {
        // The larger of the run's output interval and the chosen one is used, as finer columns
        // would find nothing saved: 0.25 and 1 give 1. The null arguments leave the range and the
        // marked time to the model's settings.
        double interval = std::max(output_interval(runs[0]), static_cast<double>(s->column_interval));
        if (!build_table_times(model, w.time_name.c_str(), &w.columns, interval, nullptr, nullptr, nullptr, kinds[0],
                               runs[0]))
            return;
        add_time_row(w, w.time_name.c_str());
        save_columns(tool, w.columns, w.time_name.c_str());
        s = static_cast<tag_table_settings *>(tool_settings(tool));
    }
    size_buffers(w, runs);

    // The title row, then the runs by name without the run-file extension.
    std::string heading;
    if (s->changed_levels) {
        std::string rel = format_number(nullptr, 1, s->relative_tolerance);
        std::string abs = format_number(nullptr, 1, s->absolute_tolerance);
        heading = formatted(GetResourceString(msg_table_changed_levels), rel.c_str(), abs.c_str());
    } else {
        heading = title;
    }
    if (s->array_layout) {
        std::string at = format_number(nullptr, 1, chosen_time);
        heading += formatted(GetResourceString(msg_table_at_time), at.c_str());
    }
    heading += std::string(GetResourceString(msg_table_runs)) + run_names[0];
    // Runs after the first are separated by tabs and preceded by a one-character code between
    // backslashes. It counts from '0', passes the two characters after '9' for 10 and 11, and
    // starts over at 12.
    for (int r = 1; r < n_runs; r++)
        heading += "\t\\" + std::string(1, static_cast<char>('0' + r % 12)) + "\\" + run_names[r];
    add_table_row(table, heading.c_str(), nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);

    // The full count is needed before the first row, because the limit question tells the user how
    // many elements there are in all.
    int64_t total = 0;
    for (const tag_table_item &item : items) total += static_cast<int64_t>(item.elements.size());
    bool stopped = false;
    for (size_t i = 0; i < items.size() && !stopped; i++) {
        const tag_table_item &item = items[i];
        if (s->array_layout) {
            // All elements of one variable go into one spread; the limit counts them.
            for (size_t k = 0; k < item.elements.size() && !stopped; k++) stopped = !within_limit(w, total);
            // A no at any element leaves out the whole variable, since its spread cannot be cut
            // short. Variables already written stay in the table.
            if (!stopped) write_array_rows(w, item, runs, chosen_time);
            continue;
        }
        // A heading row is written for the first item of a variable that has several elements or
        // goes on in the next item. For price[a] and price[b] it shows "price", and the rows below
        // show just "[a]" and "[b]". A single element keeps its full name and gets no heading.
        bool heading_row = (i == 0 || items[i - 1].sym != item.sym) &&
                           (item.elements.size() >= 2 || (i + 1 < items.size() && items[i + 1].sym == item.sym));
        if (heading_row)
            add_table_row(table, symbol_display_name(model, item.sym, 1), nullptr, nullptr, nullptr, 0, 0, nullptr,
                          0, 0);
        tag_sym_entry *e = sym_entry(model, item.sym);
        for (const std::string &element : item.elements) {
            if (!within_limit(w, total)) {
                stopped = true;
                break;
            }
            std::string label = element;
            if (heading_row) {
                size_t bracket = label.find('[');
                if (bracket != std::string::npos) label = label.substr(bracket);
            }
            for (int r = 0; r < n_runs; r++) {
                // Only the first run's row names the element. The others show their run name, or
                // nothing when the rows follow the selection.
                std::string row_label = r == 0 ? label : s->follow_rows ? "" : std::string(" : ") + run_names[r];
                int colour = r + 1;
                // Lookups have no time axis, so they bypass the column matching. A label row is
                // followed by a row of x and a row of y values, with the shared time buffer
                // holding the x values. A run without points leaves the label row alone.
                if (e && e->type == LOOKUP) {
                    add_table_row(table, r == 0 ? label.c_str() : "", nullptr, nullptr, nullptr, 0, 0, nullptr, 0,
                                  colour);
                    int64_t room = static_cast<int64_t>(w.values.size());
                    int64_t points = read_run_lookup(element.c_str(), runs[r], w.times.data(), w.values.data(), room);
                    if (points > 0) {
                        add_table_row(table, "x...", nullptr, w.times.data(), nullptr, static_cast<int32_t>(points),
                                      s->number_style, w.format, 1, colour);
                        add_table_row(table, "y...", nullptr, w.values.data(), nullptr,
                                      static_cast<int32_t>(points), s->number_style, w.format, 1, colour);
                    }
                    continue;
                }
                // With this setting, elements with two or more values get no row and only single
                // or absent values are written. The data is read here just to count it;
                // write_element_row reads it again.
                if (s->series_hook) {
                    int flag = 0;
                    int64_t c = get_run_data(element.c_str(), w.time_name.c_str(), runs[r], w.values.data(),
                                             w.times.data(), 0, 0, &flag);
                    if (c >= 2) continue;  // handed to a routine that writes nothing
                }
                write_element_row(w, row_label.c_str(), element.c_str(), runs[r], colour);
            }
        }
    }

    // Without a window the rows of this run go where the tool's text goes.
    if (show_tool_table(tool)) return;
    // The destination has to be set before the rows are sent. Only the rows added by this run go
    // out.
    tool_text_destination(table->title.c_str(), 512, 512);
    write_rows_out(table, rows_before, table_decimal_comma(session.preferences));
}

void *show_custom_table(model_hnd model, void *definition, tag_hblk_head **block,
                        const tag_engine_preferences &preferences)
{
    auto *def = static_cast<tag_table_def *>(definition);
    if (!def || !block || !model || !model_head(model)) return nullptr;
    tag_model_settings *ms = model_head(model)->settings;
    const char *names[16] = {};
    char kinds[16] = {};
    // The display runs are needed only by lines that do not name a run of their own, so having
    // none is not an error at this point.
    int n_display = ms ? collect_display_run_names(model, 1, names, kinds) : 0;

    // Each line's run: its own run name, "*" the last display run, else its display run.
    struct tag_line {
        // The texts are pointers into the definition's block, not copies, so the block has to stay
        // as it is until the last row is written.
        const char *variable, *label, *format;
        bool single;
        int run;
    };
    std::vector<tag_line> lines;
    int first_run = -1;
    for (uint32_t off = def->first; off;) {
        tag_graph_item *item = graph_at<tag_graph_item>(block, off);
        tag_line line{graph_text(block, item->name), graph_text(block, item->second), graph_text(block, item->text),
                      item->plain != 0, -1};
        // One leading bar is taken off the label and does not appear in the table.
        if (line.label && *line.label == '|') line.label++;
        const char *run_name = graph_text(block, item->dataset);
        if (run_name && *run_name && *run_name != '*') {
            std::string name = run_name;
            // The run-file extension is added only when the name has no dot anywhere: "base" is
            // looked up as "base.ydfx", while "base.old" is looked up as it stands.
            if (name.find('.') == std::string::npos) name += ".ydfx";
            line.run = find_run(name.c_str());
        } else if (n_display > 0) {
            int index = (run_name && *run_name == '*') || item->dataset_index == -2 ? n_display - 1
                                                                                     : item->dataset_index;
            // An index outside the display runs leaves the run at -1. The line is kept, and its
            // elements are shown as "--".
            if (index >= 0 && index < n_display) line.run = display_run_entry(ms, index)->run_index;
        }
        // The first line with both a variable and a run decides which saved times the columns are
        // picked from. The other runs are matched to those times.
        if (line.variable && line.run >= 0 && first_run < 0) first_run = line.run;
        lines.push_back(line);
        off = graph_at<tag_graph_item>(block, off)->next;
    }
    if (first_run < 0) {
        report(0, msg_box_error, "%s", GetResourceString(msg_custom_table_no_run));
        return nullptr;
    }

    tag_table_writer w{};
    w.model = model;
    w.time_name = symbol_display_name(model, model_time_symbol(model), 0);
    w.number_style = def->pretty_numbers;
    double interval = def->print_every;
    // A zero or missing interval means that the run's own output interval is used, and 1 if that
    // is unknown too.
    if (interval == 0 || is_missing(interval)) interval = output_interval(first_run);
    if (interval <= 0) interval = 1;
    // These are passed by address, so a missing one falls back to the model's axis range or
    // current time inside build_table_times.
    double start = def->x_min, end = def->x_max, extra = def->special_time;
    if (!build_table_times(model, w.time_name.c_str(), &w.columns, interval, &start, &end, &extra,
                           run_kind(first_run), first_run))
        return nullptr;
    std::vector<int> used;
    // Lines without a run are left out, as -1 is no run to ask for a length.
    for (const tag_line &l : lines)
        if (l.run >= 0) used.push_back(l.run);
    size_buffers(w, used);

    int label_chars = def->first_cell_width ? def->first_cell_width : default_label_chars;
    int value_chars = def->cell_width ? def->cell_width : default_value_chars;
    int width = def->width * dots_per_inch, height = def->height * dots_per_inch;
    tag_table_window *table = open_table_window(graph_text(block, def->head.title), -1, -1, width, height, &def->font,
                                                label_chars * zero_width, value_chars * zero_width, def->time_down);
    w.table = table;
    if (!def->no_time) add_time_row(w, w.time_name.c_str());

    for (const tag_line &l : lines) {
        // A line without a variable is a text row. It has no cells, and without a label it serves
        // as an empty row.
        if (!l.variable) {
            add_table_row(table, l.label ? l.label : "", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);
            continue;
        }
        // A variable text may end in a "%" format; the line's own format comes first.
        std::string text = l.variable;
        std::string format;
        // For example "price %5.2f" is split into the variable "price" and the format "%5.2f". The
        // blanks before the percent sign are removed, since they would otherwise be part of the
        // name looked up.
        size_t percent = text.find('%');
        if (percent != std::string::npos) {
            format = text.substr(percent);
            text.resize(percent);
            while (!text.empty() && text.back() == ' ') text.pop_back();
        }
        if (l.format && *l.format) format = l.format;
        // The writer borrows the text of the local string, which lives until this line's rows are
        // written. It is set anew for every line, so one line's format does not leak into the
        // next.
        w.format = format.empty() ? nullptr : format.c_str();
        std::vector<std::string> elements;
        char **element_names = nullptr;
        // A single line shows just the first element of its variable, or the text itself when it
        // does not expand, so it always has one row. Other lines show every element of the
        // reference and have no rows when it expands to nothing.
        if (l.single) {
            std::string name = text;
            uint32_t sym = find_symbol(model, name.data(), 0);
            tag_sym_entry *e = sym_entry(model, sym);
            int32_t n = e && e->type <= LOOKUP ? expand_subscript_elements(model, sym, &element_names, 1) : 0;
            elements.push_back(n > 0 ? element_names[0] : text);
        } else {
            int32_t n = expand_variable_reference(model, nullptr, text.c_str(), &element_names, 0);
            for (int32_t i = 0; i < n; i++) elements.push_back(element_names[i]);
        }
        for (const std::string &element : elements) {
            // A label on the line applies to each of its elements; without one every row shows its
            // own element name.
            const char *label = l.label && *l.label ? l.label : element.c_str();
            if (l.run < 0) {
                const char *texts[] = {"--"};
                add_table_row(table, label, texts, nullptr, nullptr, 1, 0, nullptr, 0, 0);
                continue;
            }
            write_element_row(w, label, element.c_str(), l.run, 0);
        }
    }
    // All rows are sent, since the table is new. The text destination is not set here, so the rows
    // go wherever it was directed before the call.
    write_rows_out(table, 0, table_decimal_comma(preferences));
    return table;
}

void *open_custom_table_output(model_hnd model, void *definition, tag_hblk_head **block,
                               const tag_engine_preferences &preferences)
{
    // The table is built for the text it sends while being made and is discarded at once. Null is
    // returned because no window remains for the caller to hold.
    destroy_table_window(static_cast<tag_table_window *>(show_custom_table(model, definition, block, preferences)));
    return nullptr;
}
