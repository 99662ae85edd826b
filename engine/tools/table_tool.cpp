// The Table tool: columns from saved times, series matched to them, and the rows of the
// listed variables for every display run.
#include "engine/tools/table_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/files/display_runs.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"
#include "engine/tools/table_window.h"
#include "engine/tools/tool_operations.h"

namespace {

constexpr uint32_t axis_start_byte = 328;
constexpr uint32_t axis_end_byte = 336;
constexpr uint32_t marked_time_byte = 344;
constexpr int zero_width = 8;  // "0" without a screen

// Both sides are narrowed to float, so a missing value still matches after it has been stored in a
// float series and widened back to double.
bool is_missing(double v) { return static_cast<float>(v) == static_cast<float>(missing_value); }

// Order of choice: a given value that is not missing, then the double at that byte of the settings
// record. The fallback counts only when there is no record.
double setting_or(tag_model_settings *s, uint32_t byte, const double *given, double fallback)
{
    if (given && !is_missing(*given)) return *given;
    return s ? *settings_field<double>(s, byte) : fallback;
}

// The model's output interval as the run keeps it.
double output_interval(int run)
{
    // A result of 0 means no usable SAVEPER; build_table_times then replaces an interval of 0 with
    // 1.
    float saveper = 0;
    if (get_run_constant("SAVEPER", run, &saveper) && saveper > 0) return saveper;
    return 0;
}

std::string format_single(const char *format, int number_style, double value)
{
    if (is_missing(value)) return "--";
    return format_number(format, number_style == 0 ? 1 : 0, value);
}

}  // namespace

// Fills out->columns with rising indexes into out->times, which the caller must have filled in
// time order, and sets the tolerance that match_to_table_times uses later. With no saved times the
// columns are left empty and the tolerance is not touched.
void pick_table_columns(tag_table_columns *out, double from, double to, double interval, bool has_marked,
                        double marked)
{
    const std::vector<float> &t = out->times;
    int64_t n = static_cast<int64_t>(t.size());
    out->columns.clear();
    if (n == 0) return;
    // A zero interval would keep the loop below at the same time for ever, so it never passed the
    // end.
    if (interval <= 0) interval = 1;
    float wide, narrow;
    if (n == 1) {
        // A single saved time has no step to measure, so the tolerance comes from the time itself:
        // 10 gives 0.11.
        wide = narrow = static_cast<float>(0.01 * t[0] + 0.01);
    } else {
        // The average step over the saved times. Times 0 to 10 in 11 points give a step of 1, so
        // wide is 0.5 and narrow 0.125.
        float step = (t.back() - t.front()) / static_cast<float>(n - 1);
        wide = step / 2;
        narrow = step / 8;
    }
    // Columns closer together than the saved times need a smaller tolerance: interval 0.5 over
    // step 1 cuts wide to 0.25. As wide is at most half the interval, the windows of neighbouring
    // columns do not overlap and one saved time is not taken for two columns.
    if (wide > interval / 2) {
        wide = static_cast<float>(interval / 2);
        narrow = static_cast<float>(interval / 8);
    }
    out->tolerance = wide;
    int64_t k = 0;
    // The size test lets one column more than table_max_columns through, which is how
    // build_table_times notices that there were too many.
    for (int64_t i = 0; out->columns.size() <= static_cast<size_t>(table_max_columns); i++) {
        // Multiplied out from the start rather than added up, so that rounding errors do not build
        // up over many columns.
        double time = from + static_cast<double>(i) * interval;
        if (time > to + wide) break;
        while (k < n && t[k] < time - wide) k++;
        // A column time with no saved time in its window gets no column. As k only moves forward,
        // the indexes come out sorted. Saved times 0 to 10 by 1 with interval 2 give 0, 2, 4, 6, 8
        // and 10.
        if (k < n && t[k] < time + wide) out->columns.push_back(static_cast<int32_t>(k));
    }
    // The marked time: the saved time within the narrow tolerance, else the last one, put
    // in time order so that the matching, which walks the columns from the last, sees
    // rising times; a column already there is not made twice.
    if (has_marked) {
        // With a step of 1 the narrow tolerance is 0.125: a marked time of 3.1 finds the saved
        // time 3, while 3.4 finds none and falls to the last saved time.
        int32_t at = static_cast<int32_t>(n - 1);
        for (int64_t i = 0; i < n; i++)
            if (std::fabs(t[i] - marked) <= narrow) {
                at = static_cast<int32_t>(i);
                break;
            }
        auto place = std::lower_bound(out->columns.begin(), out->columns.end(), at);
        if (place == out->columns.end() || *place != at) out->columns.insert(place, at);
    }
}

// Reads the run's time variable into out->times, settles the range, the interval and the marked
// time, and has pick_table_columns choose. Returns 0 after a message when the run has no times;
// too many columns are reported too, but the result is still 1 with the list cut.
int build_table_times(model_hnd model, const char *time_name, tag_table_columns *out, double interval,
                      const double *start, const double *end, const double *extra, char kind, int run)
{
    tag_model_settings *s = model_head(model) ? model_head(model)->settings : nullptr;
    int64_t room = std::max<int64_t>(run_time_count(run), run_series_length(run));
    // At least one element each, even for an empty run.
    std::vector<float> values(room > 0 ? room : 1), times(room > 0 ? room : 1);
    double first = 0, last = 0;
    int64_t n = 0;
    if (room > 0) {
        // The test for a nonzero kind must come first, because strchr also finds the terminating
        // zero and would accept kind 0.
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
    double from = setting_or(s, axis_start_byte, start, t.front());
    double to = setting_or(s, axis_end_byte, end, t.back());
    if (interval <= 0) interval = output_interval(run);
    if (interval <= 0) interval = 1;

    // An empty or reversed range is replaced by the whole span of the run.
    if (to <= from) {
        from = t.front();
        to = t.back();
    }
    bool has_marked = s || (extra && !is_missing(*extra));
    double marked = has_marked ? setting_or(s, marked_time_byte, extra, t.back()) : 0;
    pick_table_columns(out, from, to, interval, has_marked, marked);
    if (out->columns.size() > static_cast<size_t>(table_max_columns)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_table_too_many_columns));
        // The columns are in time order, so the cut drops the latest ones, and the marked time
        // with them if it lies there.
        out->columns.resize(table_max_columns);
    }
    return 1;
}

// Writes one value for each column, missing where the series has no point within the tolerance.
// Columns and points are both walked from the last to the first and p never moves back up, so both
// must be in rising time order; one pass over the series serves the whole row.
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
        // The point at p is too early for this column, but p stays where it is because an earlier
        // column may still need it.
        if (p < 0 || times[p] < ct - c->tolerance) {
            out[col] = missing;
            continue;
        }
        while (p > 0 && std::fabs(times[p - 1] - ct) < std::fabs(times[p] - ct)) p--;
        // The step back above needs a strictly nearer point, so on a tie the later one wins: for a
        // column at 5 with points at 4.75 and 5.25, the value at 5.25 is taken.
        out[col] = values[p];
        p--;  // a point serves one column
    }
}

// Lists the variables, fixes the time columns from the first display run, adds the rows to the
// tool's table and prints the rows just added as text. Without a tool record, settings, a model,
// display runs or variables it returns without a message.
void run_table_tool(tool_hnd tool)
{
    tag_tool_rec *t = tool_record(tool);
    auto *s = static_cast<tag_table_settings *>(tool_settings(tool));
    model_hnd model = GV.current_model;
    if (!t || !s || !model_head(model)) return;
    tag_model_settings *ms = model_head(model)->settings;
    const char *names[16] = {};
    char kinds[16] = {};
    int n_runs = ms ? collect_display_run_names(0, names, kinds) : 0;
    if (n_runs <= 0) return;

    uint8_t saved_filter[sizeof engine_preferences.var_kind_filter];
    memcpy(saved_filter, engine_preferences.var_kind_filter, sizeof saved_filter);
    // The tool's own kind filter stands in the shared preferences only while the variables are
    // listed. It must be put back before the first return below, or it would stay in force for
    // everything else that reads the preferences.
    memcpy(engine_preferences.var_kind_filter, s->kind_filter, sizeof saved_filter);
    tag_var_node *list = nullptr;
    const char *title = nullptr;
    int mode = s->variable_choice >= 3 && s->variable_choice <= 5 ? s->variable_choice : 4;
    list_tool_variables(&list, mode, &title);
    memcpy(engine_preferences.var_kind_filter, saved_filter, sizeof saved_filter);
    if (!list) return;

    // The first display run alone decides the columns; the series of the other runs are matched to
    // its times.
    int first_run = display_run_entry(ms, 0)->run_index;
    if (run_time_count(first_run) == 0) {
        report(0, msg_box_error, GetResourceString(msg_table_run_empty), names[0]);
        return;
    }
    const char *time_name = symbol_display_name(model, GV.time_symbol, 0);
    std::string time_caption = time_name;
    tag_table_columns columns;
    // Columns are never finer than the output interval: SAVEPER 0.5 with a column interval of 2
    // gives 2, and with 0 gives 0.5.
    double interval = std::max(output_interval(first_run), static_cast<double>(s->column_interval));
    if (!build_table_times(model, time_caption.c_str(), &columns, interval, nullptr, nullptr, nullptr, kinds[0],
                           first_run))
        return;

    // A table kept from an earlier run of the tool is used again, so new rows go below the old
    // ones.
    auto *table = static_cast<tag_table_window *>(t->output);
    if (!table) {
        table = open_table_window(tool_name(tool), t->placement[0], t->placement[1], t->placement[2],
                                  t->placement[3], &s->table_font, s->label_width * zero_width,
                                  s->value_width * zero_width, s->follow_rows);
        tool_record(tool)->output = table;
    }
    // Marks where this run's rows begin, for the text output at the end.
    size_t rows_before = table->rows.size();
    std::vector<float> column_times(columns.columns.size());
    for (size_t i = 0; i < columns.columns.size(); i++) column_times[i] = columns.times[columns.columns[i]];
    add_table_row(table, time_caption.c_str(), nullptr, column_times.data(), nullptr,
                  static_cast<int32_t>(column_times.size()), 0, nullptr, 0, 0);

    // The title row, then the runs by name without the run-file extension.
    std::vector<std::string> run_names(n_runs);
    for (int r = 0; r < n_runs; r++) {
        run_names[r] = names[r];
        size_t dot = run_names[r].rfind('.');
        // Only a dot in the last part of the path starts an extension: "out/base.x" becomes
        // "out/base", but "out.x/base" stays whole.
        if (dot != std::string::npos && run_names[r].find('/', dot) == std::string::npos) run_names[r].resize(dot);
    }
    std::string heading = std::string(title ? title : "") + " " + GetResourceString(msg_table_runs) + run_names[0];
    // Each further run follows a tab and one character between backslashes, '0' plus r % 12: run 1
    // gives 1, run 10 gives the colon that follows 9, and run 12 starts again at 0.
    for (int r = 1; r < n_runs; r++)
        heading += "\t\\" + std::string(1, static_cast<char>('0' + r % 12)) + "\\" + run_names[r];
    add_table_row(table, heading.c_str(), nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0);

    int64_t room = static_cast<int64_t>(columns.times.size());
    // The buffers are shared by all rows, so they are sized for the longest of the display runs.
    for (int r = 0; r < n_runs; r++)
        room = std::max({room, run_time_count(display_run_entry(ms, r)->run_index),
                         run_series_length(display_run_entry(ms, r)->run_index)});
    std::vector<float> values(room + 1), times(room + 1), matched(columns.columns.size());
    const char *format = s->number_format[0] ? s->number_format : nullptr;
    uint32_t previous = 0;
    for (tag_var_node *node = list; node; node = node->next) {
        uint32_t n_elements = node->n_elements ? node->n_elements : 1;
        // A variable gets a heading row of its own when it has several elements or when the next
        // node belongs to the same symbol; the comparison with previous keeps the heading to the
        // first node.
        bool heading_row = node->sym_off != previous && (n_elements >= 2 || (node->next && node->next->sym_off == node->sym_off));
        if (heading_row)
            add_table_row(table, symbol_display_name(model, node->sym_off, 1), nullptr, nullptr, nullptr, 0, 0,
                          nullptr, 0, 0);
        previous = node->sym_off;
        tag_sym_entry *e = sym_entry(model, node->sym_off);
        for (uint32_t k = 0; k < n_elements; k++) {
            const char *element = node->element_names ? node->element_names[k] : node->text;
            if (!element) element = symbol_display_name(model, node->sym_off, 1);
            std::string label = element;
            if (heading_row) {
                // Under a heading the name need not be repeated: "stock[a]" becomes "[a]".
                size_t bracket = label.find('[');
                if (bracket != std::string::npos) label = label.substr(bracket);
            }
            for (int r = 0; r < n_runs; r++) {
                int run = display_run_entry(ms, r)->run_index;
                std::string row_label = r == 0 ? label : s->follow_rows ? "" : std::string(" : ") + run_names[r];
                int colour = r + 1;
                // A lookup has x and y points instead of values over time, so it skips the column
                // matching: a label row, then one row of x and one of y, which borrow the times
                // and values buffers.
                if (e && e->type == LOOKUP) {
                    add_table_row(table, row_label.c_str(), nullptr, nullptr, nullptr, 0, 0, nullptr, 0, colour);
                    int64_t points = read_run_lookup(element, run, times.data(), values.data(), room);
                    if (points > 0) {
                        add_table_row(table, "x...", nullptr, times.data(), nullptr, static_cast<int32_t>(points),
                                      s->number_style, format, 1, colour);
                        add_table_row(table, "y...", nullptr, values.data(), nullptr, static_cast<int32_t>(points),
                                      s->number_style, format, 1, colour);
                    }
                    continue;
                }
                int flag = 0;
                int64_t c = get_run_data(element, time_name, run, values.data(), times.data(), 0, 0, &flag);
                // A single value is shown once as text, and no data as "--". Runs of kind 'A' are
                // the exception: their one point goes on to be matched to a column by its time.
                if (c <= 1 && !(c == 1 && run_kind(run) == 'A')) {
                    std::string text = c == 1 ? format_single(format, s->number_style, values[0]) : "--";
                    const char *texts[] = {text.c_str()};
                    add_table_row(table, row_label.c_str(), texts, nullptr, nullptr, 1, 0, nullptr, 0, colour);
                    continue;
                }
                if (s->series_hook) continue;
                // The matching writes every column, so nothing from the previous row is left in
                // the shared buffer.
                match_to_table_times(values.data(), times.data(), c, &columns, matched.data());
                add_table_row(table, row_label.c_str(), nullptr, matched.data(), nullptr,
                              static_cast<int32_t>(matched.size()), s->number_style, format, 1, colour);
            }
        }
    }

    // Without a window the rows of this run go where the tool's text goes.
    tag_table_window part = *table;
    // The copy keeps the table's other properties but only the rows added by this run, so earlier
    // rows are not printed again and the table itself keeps them all.
    part.rows.assign(table->rows.begin() + static_cast<std::ptrdiff_t>(rows_before), table->rows.end());
    std::string text = table_export_text(&part);
    tool_text_destination(table->title.c_str(), 512, 512);
    for (size_t from = 0; from < text.size();) {
        size_t to = text.find('\n', from);
        docprint_text(text.data() + from, to - from);
        docprintf("\n");
        from = to + 1;
    }
}
