// Reading and writing the keyword-line text form of custom graph definitions.
#include "engine/files/graph_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/settings_section.h"
#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/text_path.h"

namespace {

// keep in step with the k_ codes below; index 1 is the settings marker after its colon
const char *const keywords[] = {
    "",             "L\x7f<%^E!@",  "BAR-GRAPH",    "GRAPH",       "REPORT",          "TABLE",
    "ACTIVE-LEGEND", "AS-RUN",      "BAR-BY-TIME",  "BAR-TIME",    "BAR-VAR-TIME",    "CELLWIDTH",
    "CONFIDENCE",   "COMLINE",      "CUMMULATIVE",  "CUMULATIVE",  "DATASET",         "DOTS",
    "DOTS-LINES",   "END-OF-REPORT", "FIRST-CELLWIDTH", "FILE",    "FONT",            "FORCE",
    "FORMAT",       "GRAPH-STYLE",  "HEIGHT",       "HORIZONTAL",  "LABEL-INTERVALS", "LABEL-LINES",
    "LANDSCAPE",    "LINE-COLOR",   "LINE-STYLE",   "LINE-WIDTH",  "LOCATION",        "MAX-POINTS",
    "MEAN",         "NEWPAGE",      "NO-LEGEND",    "NOTIME",      "OSUBTITLE",       "OVAR",
    "PORTRAIT",     "PRETTYNUM",    "PRINT-EVERY",  "RUN",         "SCALE",           "SENS-LINES",
    "SENS-XY",      "SHAPE",        "SIZE",         "SOFT-BOUNDS", "SORT",            "SPECIAL-TIME",
    "STACK",        "STACK-FILL",   "STAMP",        "SUBTITLE",    "TIME-DOWN",       "TITLE",
    "UNITS",        "VAR",          "WIDTH",        "WIP",         "X-AXIS",          "X-DIV",
    "X-LABEL",      "X-MAX",        "X-MIN",        "Y-DIV",       "Y-LABEL",         "Y-MAX",
    "Y-MIN",
};
// Each code is the position of its word in keywords, so a new word goes to the same place in both
// lists. The digit codes follow directly: k_count is 73 now and k_digit_first is 73 too, so a
// longer table means moving k_digit_first, k_digit_last and the 72 that line_code adds.
enum keyword_code {
    k_none = 0, k_marker, k_bar_graph, k_graph, k_report, k_table, k_active_legend, k_as_run,
    k_bar_by_time, k_bar_time, k_bar_var_time, k_cellwidth, k_confidence, k_comline, k_cummulative,
    k_cumulative, k_dataset, k_dots, k_dots_lines, k_end_of_report, k_first_cellwidth, k_file, k_font,
    k_force, k_format, k_graph_style, k_height, k_horizontal, k_label_intervals, k_label_lines,
    k_landscape, k_line_color, k_line_style, k_line_width, k_location, k_max_points, k_mean, k_newpage,
    k_no_legend, k_notime, k_osubtitle, k_ovar, k_portrait, k_prettynum, k_print_every, k_run, k_scale,
    k_sens_lines, k_sens_xy, k_shape, k_size, k_soft_bounds, k_sort, k_special_time, k_stack,
    k_stack_fill, k_stamp, k_subtitle, k_time_down, k_title, k_units, k_var, k_width, k_wip, k_x_axis,
    k_x_div, k_x_label, k_x_max, k_x_min, k_y_div, k_y_label, k_y_max, k_y_min, k_count,
    k_digit_first = 73, k_digit_last = 81,
};
// This compares the two lengths only. Two words swapped in one list still pass and would be read
// and written under each other's codes.
static_assert(sizeof keywords / sizeof keywords[0] == k_count);

// The position in these two lists is the number kept in an item. Entry 0 is the empty word, so an
// option line without a value resets the field to its plain setting.
const char *const line_styles[] = {"", "DASH", "DOT", "DASHDOT", "DASHDOTDOT"};
const char *const shapes[] = {"",  "SQUARE",  "SOLID-SQUARE", "CIRCLE", "SOLID-CIRCLE",
                              "X", "DIAMOND", "TRIANGLE",     "UPTRIANGLE", "CROSS"};

// Relies on the marker and the four definition words holding codes 1 to 5 without a gap. The
// settings marker counts as a head so that it also ends the definition being read.
bool is_head(int code) { return code >= k_marker && code <= k_table; }

// The current line of the reader, taken apart.
struct tag_graph_reader {
    // Refreshed by each call of set_of, from index.
    tag_graph_set *set;
    int index;
    int quiet;
    int code;           // -1 at the end of the input
    std::string line;   // the whole line as read (continuations joined)
    std::string value;  // the text after the keyword
    // Offset of value within line, passed along with messages so that they can point at the bad
    // value.
    int value_column;
};

// Looks the set up again on each call instead of trusting the pointer kept from an earlier one,
// and leaves the result in r.set as well.
tag_graph_set *set_of(tag_graph_reader &r) { return r.set = graph_set_at(r.index); }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The code of the current line: the table index, 73 to 81 for a digit keyword, 0 for
// empty, comment and unusable lines. silent suppresses the messages about bad lines.
int line_code(tag_graph_reader &r, bool silent)
{
    // Cleared first so that a line rejected below does not leave the value of the previous line
    // behind.
    r.value.clear();
    r.value_column = 0;
    const char *p = r.line.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p || *p == '!' || *p == '\n' || *p == '\r') return k_none;
    // The marker has its own test ahead of the keyword scan, so its line needs neither the colon
    // check nor the table lookup.
    if (is_settings_marker(p)) return k_marker;
    if (*p != ':') {
        if (!silent) report_formatted(msg_warning, -1, "%s", GetResourceString(msg_no_colon));
        return k_none;
    }
    // The keyword runs to a blank, comma, hash or equals sign, and one such character is dropped
    // together with the blanks after it. ":X-MIN = 5" gives the keyword X-MIN, but its value is "=
    // 5", since the blank was the character dropped; ":X-MIN=5" gives the value "5". A bar does
    // not end a keyword, which matters for digit keywords (see read_dataset).
    ++p;
    const char *key_start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != ',' && *p != '#' && *p != '=') ++p;
    std::string key(key_start, p);
    if (*p) ++p;
    while (*p == ' ' || *p == '\t') ++p;
    r.value_column = static_cast<int>(p - r.line.c_str());
    r.value = p;
    while (!r.value.empty() && is_blank(r.value.back())) r.value.pop_back();
    while (!key.empty() && is_blank(key.back())) key.pop_back();
    // The table is in upper case, so the keyword is folded before the comparison; the value keeps
    // its case.
    fold_case(key.data());
    for (int i = 1; i < k_count; ++i)
        if (key == keywords[i]) return i;
    // Only the first character is looked at: '1' gives 1 + 72 = 73, which is k_digit_first, and
    // '9' gives 81, which is k_digit_last.
    if (!key.empty() && key[0] >= '1' && key[0] <= '9') return key[0] - '0' + 72;
    // A word starting with COM that is not in the table is a comment and passes without a message.
    // The test has to stay behind the table lookup, or COMLINE would be lost here.
    if (key.compare(0, 3, "COM") == 0) return k_none;
    if (silent) return k_none;
    if (key == "?") report(0, msg_info, "%s", GetResourceString(msg_question_keyword));
    else report_formatted(msg_warning, -1, GetResourceString(msg_unknown_keyword), key.c_str());
    return k_none;
}

// Reads the next line and returns its code, -1 at the end of the input.
int next_line(tag_graph_reader &r, bool silent = false)
{
    // At the end of the input the old line and value are dropped and the code becomes -1, the one
    // negative code. The loops over a definition test for it with code >= 0.
    if (read_nonblank_line(0, '\\') == 0) {
        r.line.clear();
        r.value.clear();
        return r.code = -1;
    }
    // The line is copied out of the shared text_path, so it stays whole until the next call of
    // next_line. A null cursor counts as an empty line and yields k_none.
    r.line = text_path.cursor ? text_path.cursor : "";
    return r.code = line_code(r, silent);
}

uint32_t add_text(tag_graph_reader &r, const std::string &text)
{
    // Offset 0 stands for "no text" throughout the records: empty text takes no heap space, and
    // the writers leave out a line whose offset is 0.
    return text.empty() ? 0 : hblk_heap_add_string(set_of(r)->heap, text.c_str(), 0);
}

// A title as read: an empty one is kept as a title of its own, since a definition without
// a title line takes its name for the title.
uint32_t add_title(tag_graph_reader &r, const std::string &text)
{
    if (!text.empty()) return add_text(r, text);
    // One byte holding just the terminator gives a nonzero offset to an empty text. write_head
    // then writes a bare ":TITLE", which reads back as an empty title again.
    uint32_t off = hblk_heap_alloc(set_of(r)->heap, 1, 1, 0);
    if (off) *hblk_text(set_of(r)->heap, off) = 0;
    return off;
}

// Leading blanks are skipped and trailing text is ignored, so "12 pt" reads as 12. When no number
// is found *out keeps its old value, and many callers rely on that to keep a default.
bool read_int(const std::string &text, int *out) { return sscanf(text.c_str(), "%d", out) == 1; }
bool read_float(const std::string &text, float *out) { return sscanf(text.c_str(), "%f", out) == 1; }
bool read_int_pair(const std::string &text, int16_t *a, int16_t *b)
{
    // Both numbers are read into locals first, so a value with just one of them, such as "100",
    // changes neither field. Blanks around the comma are accepted.
    int x = 0, y = 0;
    if (sscanf(text.c_str(), "%d , %d", &x, &y) != 2) return false;
    *a = static_cast<int16_t>(x);
    *b = static_cast<int16_t>(y);
    return true;
}

// Splits "a|b" at the first bar; *second gets the rest (empty when there is no bar).
std::string split_bar(const std::string &text, std::string *second)
{
    // Neither half is trimmed: "a |b" gives "a " and "b". Callers that need bare text trim it
    // themselves.
    size_t bar = text.find('|');
    if (bar == std::string::npos) {
        second->clear();
        return text;
    }
    *second = text.substr(bar + 1);
    return text.substr(0, bar);
}

std::string trimmed(std::string text)
{
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    return text.substr(start);
}

// The head lines of a definition: name, TITLE, LOCATION, SIZE and WIP. The current line
// is the head line; returns the code of the first line that is none of these.
int read_definition_head(tag_graph_reader &r, tag_graph_head &h)
{
    // This wipes the whole head, so callers have to set head.kind after the call, not before it.
    memset(&h, 0, sizeof h);
    std::string name = r.value;
    // A nameless definition is numbered by the definitions already in the set: with three stored
    // it becomes USER3.
    if (name.empty()) name = "USER" + std::to_string(set_of(r)->count);
    blanks_commas_to_underscores(name.data());
    h.name = add_text(r, name);
    // The title shares the offset of the name until a TITLE line replaces it, so h.title is
    // normally nonzero and a TITLE line is written even for a definition that had none.
    h.title = h.name;
    for (;;) {
        switch (next_line(r)) {
        case k_title: h.title = add_title(r, r.value); break;
        case k_location: read_int_pair(r.value, &h.x, &h.y); break;
        case k_size: read_int_pair(r.value, &h.w, &h.h); break;
        case k_wip: h.wip = 1; break;
        // The line that ended the head is still the current one. Its code goes back to the caller,
        // which must handle it before reading on.
        default: return r.code;
        }
    }
}

// Stores a definition record at off. The records begin with a pointer-sized field but sit
// on word offsets in the heap, so they are copied in as bytes rather than assigned.
template <typename T>
void put_definition(tag_hblk_head **heap, uint32_t off, const T &record)
{
    std::memcpy(hblk_ptr(heap, off), &record, sizeof record);
}

// Stores a new definition record in the reader's set and appends it there; its offset, or
// 0 when the heap could not grow.
template <typename T>
uint32_t store_new_definition(tag_graph_reader &r, const T &record, int wip)
{
    tag_graph_set *set = set_of(r);
    // Each kind of record gets a chunk of the same size, whatever T is, so no definition type may
    // grow beyond graph_def_chunk_bytes.
    uint32_t off = hblk_heap_alloc(set->heap, graph_def_chunk_bytes, 1, 0);
    if (!off) return 0;
    // The record is filled in before append_definition makes it reachable through the set, so a
    // failed allocation leaves the set as it was.
    put_definition(set->heap, off, record);
    append_definition(set, off, wip);
    return off;
}

// A copy of the definition record at off (see put_definition).
template <typename T>
T get_definition(tag_hblk_head **heap, uint32_t off)
{
    // The caller gets a copy, so changes to it do not reach the heap. T may also be just the head
    // of a larger record, because the head lies at the start of each definition.
    T record;
    std::memcpy(&record, hblk_ptr(heap, off), sizeof record);
    return record;
}

// Appends item to the chain whose first link is at first_off (word offset of the field in
// the definition, which is not yet in the heap: first is kept in *first).
uint32_t store_item(tag_graph_reader &r, const tag_graph_item &item, uint32_t *first, uint32_t last)
{
    tag_hblk_head **heap = set_of(r)->heap;
    uint32_t off = hblk_heap_alloc(heap, sizeof(tag_graph_item), 1, 0);
    // Without space the old tail is returned, so the chain built so far stays intact and a later
    // item can still be added behind it.
    if (!off) return last;
    *graph_at<tag_graph_item>(heap, off) = item;
    // A last of 0 means the chain is empty, and the offset then goes to the first link in the
    // caller's own record. The new item comes in with next 0, which ends the chain.
    if (last) graph_at<tag_graph_item>(heap, last)->next = off;
    else *first = off;
    return off;
}

// Splits a VAR value into items (commas and bars inside subscripts or quotes do not
// split) and stores a copy of item for each; returns the number stored.
int store_var_items(tag_graph_reader &r, const std::string &value, const tag_graph_item &item, uint32_t *first,
                    uint32_t *last)
{
    std::string text = value;
    int n = 0;
    size_t pos = 0;
    // Example: "Sales[East,West]|Old, Cost" stores two items, Sales[East,West] with second text
    // "Old", and Cost with none. Each pass reaches the end of the text or steps over a comma, so
    // the loop moves on even when no name is recognised.
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos >= text.size()) break;
        size_t start = pos;
        // The name scanner is given a writable copy. Its end position is turned into an offset and
        // carried over to text, which stays unchanged.
        std::string scan = text.substr(start);
        tag_var_ref ref{};
        tag_var_ref *found = scan_var_name(scan.data(), &ref, 1, 0);
        size_t after = start;
        // The search for a separator starts behind the recognised name, which is what keeps commas
        // in its subscripts from splitting it. If nothing was recognised, the search starts at the
        // first character.
        if (found && ref.cursor) after = start + static_cast<size_t>(ref.cursor - scan.data());
        if (after > text.size()) after = text.size();
        size_t stop = text.find_first_of(",|", after);
        if (stop == std::string::npos) stop = text.size();
        std::string name = trimmed(text.substr(start, stop - start));
        std::string second;
        pos = stop;
        if (pos < text.size() && text[pos] == '|') {
            size_t end = text.find(',', pos + 1);
            if (end == std::string::npos) end = text.size();
            second = text.substr(pos + 1, end - pos - 1);
            pos = end;
        }
        if (pos < text.size()) ++pos;  // the comma
        // Doubled or trailing commas give an empty name, which stores nothing and is not counted:
        // "a,,b" makes two items.
        if (name.empty()) continue;
        // Each name on the line gets all options read for it, so the copies share the offsets of
        // texts such as the units.
        tag_graph_item copy = item;
        copy.name = add_text(r, name);
        copy.second = add_text(r, second);
        copy.plain = !found || ref.subscript_count == 0;
        *last = store_item(r, copy, first, *last);
        ++n;
    }
    return n;
}

// DATASET, FILE and RUN values, and the digit keywords.
void read_dataset(tag_graph_reader &r, tag_graph_item &item, int code)
{
    std::string second;
    if (code >= k_digit_first) {
        // Digit keywords count from 1 and the index from 0: ":3" has code 75 and gives index 2.
        item.dataset_index = static_cast<int8_t>(code - k_digit_first);
        // The bar is looked up in the whole line because ":1|base" is taken as one keyword
        // "1|base" with an empty value, so r.value would not contain it.
        size_t bar = r.line.find('|');
        if (bar != std::string::npos) item.dataset2 = add_text(r, trimmed(r.line.substr(bar + 1)));
        return;
    }
    std::string name = split_bar(r.value, &second);
    if (!second.empty()) item.dataset2 = add_text(r, second);
    // A star means a dataset by position instead of by name: "*3" gives index 2 and "*B" gives -2.
    // A bare "*" leaves the index as it was. put_dataset_index writes these same forms.
    if (!name.empty() && name[0] == '*') {
        if (name.size() >= 2 && (name[1] == 'B' || name[1] == 'b')) item.dataset_index = -2;
        else if (name.size() >= 2 && name[1] >= '1' && name[1] <= '9') item.dataset_index = static_cast<int8_t>(name[1] - '1');
        return;
    }
    if (!name.empty()) item.dataset = add_text(r, name);
}

int find_name(const char *const *names, int count, std::string value)
{
    // The value is a copy, so trimming and folding do not touch the caller's text. An empty value
    // matches entry 0, and an unknown word gives -1, which callers take as "leave the field
    // alone".
    value = trimmed(value);
    fold_case(value.data());
    for (int i = 0; i < count; ++i)
        if (value == names[i]) return i;
    return -1;
}

// The option lines of one graph item; returns the code of the line that ended them.
int read_graph_item_options(tag_graph_reader &r, tag_graph_item &item)
{
    for (;;) {
        int code = next_line(r);
        switch (code) {
        // An empty UNITS line is stored as one blank, since empty text would get offset 0 and look
        // like no UNITS line at all.
        case k_units: item.units = add_text(r, r.value.empty() ? std::string(" ") : r.value); break;
        case k_y_min: read_float(r.value, &item.y_min); break;
        case k_y_max: read_float(r.value, &item.y_max); break;
        case k_dataset: case k_file: case k_run: read_dataset(r, item, code); break;
        case k_confidence:
        case k_sens_lines:
            // item.text is shared by three options and text_kind says what it holds. A CONFIDENCE
            // or SENS-LINES line takes it over even from a colour read earlier.
            item.text_kind = code == k_confidence ? item_text_confidence : item_text_sens_lines;
            item.text = add_text(r, r.value);
            break;
        case k_line_color:
            // A colour is accepted only while the field is free, so it never displaces a
            // CONFIDENCE or SENS-LINES text, and of two LINE-COLOR lines the first counts. Here
            // text is the colour number itself, not a heap offset.
            if (item.text_kind == 0) {
                item.text = static_cast<uint32_t>(read_colour_field(r.value.c_str(), nullptr));
                item.text_kind = item_text_colour;
            }
            break;
        case k_mean:
            item.mean_flag = 1;
            item.mean = add_text(r, r.value);
            break;
        case k_line_width: {
            int width;
            // Width and style share item.line: positive is a width, negative a style, and the
            // later line wins.
            if (read_int(r.value, &width)) item.line = static_cast<int8_t>(width);
            break;
        }
        case k_line_style: {
            int style = find_name(line_styles, 5, r.value);
            // The style is stored negated: DASHDOT is entry 3, so line becomes -3, and write_graph
            // negates it again to find the word.
            if (style >= 0) item.line = static_cast<int8_t>(-style);
            break;
        }
        case k_shape: {
            std::string name = r.value;
            // "CIRCLE,5" gives shape_n 5 and shape 3. The count has to be cut off before the
            // lookup, which compares the entire text.
            size_t comma = name.find(',');
            if (comma != std::string::npos) {
                int n;
                if (read_int(name.substr(comma + 1), &n)) item.shape_n = static_cast<int8_t>(n);
                name.resize(comma);
            }
            int shape = find_name(shapes, 10, name);
            if (shape >= 0) item.shape = static_cast<int8_t>(shape);
            break;
        }
        default:
            if (code >= k_digit_first && code <= k_digit_last) {
                read_dataset(r, item, code);
                break;
            }
            // Any other line ends the item, a comment line included. It has been read already, so
            // its code is returned for the caller to handle.
            return code;
        }
    }
}

// A GRAPH definition; the current line is its head line.
int read_graph_definition(tag_graph_reader &r)
{
    tag_graph_def g{};
    int code = read_definition_head(r, g.head);
    g.head.kind = graph_kind_graph;
    // These values mark a limit that was not given; write_graph compares against them to leave the
    // line out.
    g.x_min = graph_not_set_min;
    g.x_max = graph_not_set_max;
    // Limits given before a VAR line are the starting values for the items that follow. Limits
    // given after it are read by read_graph_item_options and apply to that line's items.
    float y_min = graph_not_set_min, y_max = graph_not_set_max;
    // Until a SCALE line appears, each VAR line opens a scale of its own: two VAR lines get scales
    // 0 and 1. After a SCALE line the number moves only with SCALE lines, so SCALE, VAR, VAR,
    // SCALE, VAR gives 0, 0, 1.
    int scale = -1;
    bool explicit_scales = false;
    uint32_t last = 0;
    std::string second;
    while (code >= 0 && !is_head(code)) {
        int value = 0;
        switch (code) {
        case k_x_min: read_float(r.value, &g.x_min); break;
        case k_x_max: read_float(r.value, &g.x_max); break;
        case k_width:
        case k_height: {
            float *field = code == k_width ? &g.width : &g.height;
            if (!read_float(r.value, field)) {
                if (code == k_width) report_formatted(msg_warning, r.value_column, "%s", GetResourceString(msg_width_bad));
                else report_formatted(msg_error, r.value_column, "%s", GetResourceString(msg_height_bad));
                *field = 0;
            }
            break;
        }
        case k_y_min: read_float(r.value, &y_min); break;
        case k_y_max: read_float(r.value, &y_max); break;
        case k_x_div:
            if (read_int(r.value, &value)) g.x_div = static_cast<int16_t>(value);
            // Three forms are read: "5" is a count, "5|Year" a count with a label, and "?Year" a
            // label alone, where the number read above fails and the count stays as it was.
            if (!r.value.empty() && r.value[0] == '?') {
                g.x_div_label = add_text(r, trimmed(r.value.substr(1)));
            } else {
                split_bar(r.value, &second);
                if (r.value.find('|') != std::string::npos) g.x_div_label = add_text(r, second);
            }
            break;
        case k_y_div: if (read_int(r.value, &value)) g.y_div = static_cast<int16_t>(value); break;
        case k_max_points: if (read_int(r.value, &value)) g.max_points = static_cast<int16_t>(value); break;
        case k_graph_style: g.graph_style = static_cast<int8_t>(read_int(r.value, &value) ? value : 0); break;
        // A bare NO-LEGEND means 1, while an explicit number is kept, so ":NO-LEGEND 0" leaves the
        // field at 0.
        case k_no_legend: g.no_legend = static_cast<uint8_t>(read_int(r.value, &value) ? value : 1); break;
        case k_stack:
        case k_stack_fill:
            // Stored one higher than written so that 0 can mean "not stacked": a bare STACK gives
            // 1 and ":STACK 1" gives 2. STACK-FILL differs only by setting dots to -1, a field
            // that DOTS and DOTS-LINES set as well.
            g.stack = static_cast<uint8_t>((read_int(r.value, &value) ? value : 0) + 1);
            if (code == k_stack_fill) g.dots = -1;
            break;
        case k_dots: g.dots = 1; break;
        case k_dots_lines: g.dots = 2; break;
        case k_cummulative: case k_cumulative: g.cumulative = 1; break;
        case k_portrait: g.portrait = 1; break;
        case k_landscape: g.portrait = 0; break;
        case k_label_intervals: g.label_intervals = 1; break;
        case k_label_lines: g.label_intervals = 0; break;
        case k_soft_bounds: g.soft_bounds = 1; break;
        case k_wip: g.head.wip = 1; break;
        case k_stamp: {
            std::string first = split_bar(r.value, &second);
            g.stamp = add_text(r, first);
            g.stamp2 = add_text(r, second);
            break;
        }
        case k_title: g.head.title = add_title(r, r.value); break;
        case k_x_axis: g.x_axis = add_text(r, r.value); break;
        case k_x_label: g.x_label = add_text(r, r.value); break;
        case k_y_label: g.y_label = add_text(r, r.value); break;
        case k_scale:
            explicit_scales = true;
            ++scale;
            break;
        case k_var: {
            // The value has to be saved here, because reading the option lines below overwrites
            // r.value. The items are stored after the options, when their settings are known.
            std::string held = r.value;
            tag_graph_item item{};
            item.y_min = y_min;
            item.y_max = y_max;
            // The default dataset depends on WIP, so a WIP line counts only for the VAR lines
            // behind it.
            item.dataset_index = g.head.wip ? -1 : 0;
            code = read_graph_item_options(r, item);
            if (!explicit_scales) ++scale;
            item.scale = static_cast<int8_t>(scale);
            g.items = static_cast<int16_t>(g.items + store_var_items(r, held, item, &g.first, &last));
            // code already holds the next line to handle; falling through to next_line below would
            // skip that line.
            continue;  // the line that ended the options is handled here
        }
        default: break;
        }
        code = next_line(r);
    }
    // The record has been built in a local until here, with just its texts and items in the heap.
    // Without an item it is reported and not added to the set.
    if (g.items > 0) {
        store_new_definition(r, g, g.head.wip);
    } else {
        report(0, msg_error, GetResourceString(msg_graph_no_var), graph_text(set_of(r)->heap, g.head.name));
    }
    return code;
}

// A TABLE definition; the current line is its head line.
int read_table_definition(tag_graph_reader &r)
{
    tag_table_def t{};
    int code = read_definition_head(r, t.head);
    t.head.kind = graph_kind_table;
    // For these four fields graph_na is the "not given" value that write_table tests for.
    t.print_every = t.x_min = t.x_max = t.special_time = graph_na;
    uint32_t last = 0;
    while (code >= 0 && !is_head(code)) {
        int value = 0;
        switch (code) {
        case k_cellwidth: if (read_int(r.value, &value)) t.cell_width = static_cast<int16_t>(value); break;
        case k_first_cellwidth: if (read_int(r.value, &value)) t.first_cell_width = static_cast<int16_t>(value); break;
        case k_width: t.width = static_cast<int16_t>(read_int(r.value, &value) ? value : 0); break;
        case k_height: t.height = static_cast<int16_t>(read_int(r.value, &value) ? value : 0); break;
        // Unlike in a graph, text that is not a number puts the field back to "not given", even
        // after an earlier valid line.
        case k_x_min: if (!read_float(r.value, &t.x_min)) t.x_min = graph_na; break;
        case k_x_max: if (!read_float(r.value, &t.x_max)) t.x_max = graph_na; break;
        case k_print_every: if (!read_float(r.value, &t.print_every)) t.print_every = graph_na; break;
        case k_special_time: if (!read_float(r.value, &t.special_time)) t.special_time = graph_na; break;
        case k_notime: t.no_time = 1; break;
        case k_prettynum: t.pretty_numbers = 1; break;
        case k_time_down: t.time_down = 1; break;
        case k_title: t.head.title = add_title(r, r.value); break;
        case k_font: read_font_field(&t.font, r.value.c_str(), nullptr, nullptr); break;
        case k_comline: {
            tag_graph_item row{};
            // A COMLINE row has its text in second and no name. write_table uses the missing name
            // to tell such a row from a VAR row.
            row.second = add_text(r, r.value);
            last = store_item(r, row, &t.first, last);
            ++t.items;
            break;
        }
        case k_var: {
            // As in a graph, the value is saved before the option lines replace it, and the line
            // that ends them is handled by the outer loop. In a table row, text holds the FORMAT.
            std::string held = r.value;
            tag_graph_item row{};
            for (;;) {
                code = next_line(r);
                if (code == k_dataset || code == k_file || code == k_run ||
                    (code >= k_digit_first && code <= k_digit_last)) {
                    read_dataset(r, row, code);
                } else if (code == k_format) {
                    row.text = add_text(r, r.value);
                } else {
                    break;
                }
            }
            t.items = static_cast<int16_t>(t.items + store_var_items(r, held, row, &t.first, &last));
            continue;
        }
        default: break;
        }
        code = next_line(r);
    }
    if (t.items > 0) {
        store_new_definition(r, t, t.head.wip);
    } else {
        report(0, msg_error, GetResourceString(msg_table_no_row), graph_text(set_of(r)->heap, t.head.name));
    }
    return code;
}

// A bar graph or report: not built into records, but kept as its lines so that a save
// writes it back. The current line is its head line.
int keep_definition(tag_graph_reader &r, uint8_t kind)
{
    tag_graph_head h{};
    std::string name = r.value;
    if (name.empty()) name = "USER" + std::to_string(set_of(r)->count);
    blanks_commas_to_underscores(name.data());
    // The head line is kept as it was written, with its original name. The name with underscores
    // goes into the record alone.
    std::string text = trimmed(r.line);
    std::string blanks;  // empty lines are kept only between lines of the definition
    int code;
    // Lines are read silently, since words unknown to the table are simply kept here and need no
    // message.
    while ((code = next_line(r, true)) >= 0 && !is_head(code)) {
        std::string line = r.line;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (trimmed(line).empty()) {
            blanks += "\n";
            continue;
        }
        // Each line is joined with a newline in front, so the text has none at its end. Lines A,
        // empty, B become "A", two newlines, "B", while empty lines after the last kept line stay
        // in blanks and are dropped.
        text += "\n" + blanks + line;
        blanks.clear();
    }
    h.kind = kind;
    h.kept_text = 1;
    h.name = add_text(r, name);
    h.title = h.name;
    uint32_t text_off = add_text(r, text);
    uint32_t off = store_new_definition(r, h, 0);
    // The offset of the kept text goes into the chunk eight words past its start, written after
    // the record has been copied in. graph_set_text reads the same place, so the two must change
    // together.
    if (off) *hblk_ptr(set_of(r)->heap, off + 8) = text_off;
    return code;
}

// --- writing ---

void put_line(std::string &out, int code, const std::string &value)
{
    out += ':';
    out += keywords[code];
    if (!value.empty()) {
        out += ' ';
        out += value;
    }
    out += '\n';
}
void put_flag(std::string &out, int code) { put_line(out, code, std::string()); }
void put_int(std::string &out, int code, int value) { put_line(out, code, std::to_string(value)); }
void put_float(std::string &out, int code, float value) { put_line(out, code, graph_float_text(value)); }
void put_pair(std::string &out, int code, const char *text, const char *second)
{
    // Either text may be null. The bar is written only with a second text, so a plain value reads
    // back without an empty second half.
    std::string value = text ? text : "";
    if (second && *second) value += std::string("|") + second;
    put_line(out, code, value);
}
void put_dataset_index(std::string &out, int code, int index, const char *second)
{
    // The counterpart of the star forms in read_dataset: index 2 gives "*3", -2 gives "*B" and -1
    // a bare "*".
    std::string value = "*";
    if (index == -2) value += 'B';
    else if (index >= 0) value += std::to_string(index + 1);
    if (second && *second) value += std::string("|") + second;
    put_line(out, code, value);
}

void write_head(std::string &out, tag_hblk_head **heap, const tag_graph_head &h, const char *keyword)
{
    out += ':';
    out += keyword;
    const char *name = graph_text(heap, h.name);
    if (name && *name) out += std::string(" ") + name;
    out += '\n';
    if (h.title) put_line(out, k_title, graph_text(heap, h.title));
    // The pair is written when either number is nonzero. Leaving out 0,0 loses nothing, because
    // the head starts out zeroed when it is read.
    if (h.x || h.y) put_line(out, k_location, std::to_string(h.x) + "," + std::to_string(h.y));
    if (h.w || h.h) put_line(out, k_size, std::to_string(h.w) + "," + std::to_string(h.h));
    if (h.wip) put_flag(out, k_wip);
    if (h.head_legend) put_int(out, k_no_legend, h.head_legend);
}

void write_item_dataset(std::string &out, tag_hblk_head **heap, const tag_graph_item &item)
{
    const char *second = graph_text(heap, item.dataset2);
    // A dataset name takes precedence over the index. Index -1 with no second dataset writes no
    // line, while index 0 is written as "*1".
    if (item.dataset) put_pair(out, k_dataset, graph_text(heap, item.dataset), second);
    else if (item.dataset_index >= 0 || item.dataset_index == -2 || item.dataset2)
        put_dataset_index(out, k_dataset, item.dataset_index, second);
}

void write_graph(std::string &out, tag_hblk_head **heap, const tag_graph_def &g)
{
    if (g.stamp || g.stamp2) put_pair(out, k_stamp, graph_text(heap, g.stamp), graph_text(heap, g.stamp2));
    if (g.x_axis) put_line(out, k_x_axis, graph_text(heap, g.x_axis));
    if (g.x_label) put_line(out, k_x_label, graph_text(heap, g.x_label));
    if (g.y_label) put_line(out, k_y_label, graph_text(heap, g.y_label));
    // Writes the three forms that read_graph_definition accepts for X-DIV.
    if (g.x_div) put_pair(out, k_x_div, std::to_string(g.x_div).c_str(), graph_text(heap, g.x_div_label));
    else if (g.x_div_label) put_line(out, k_x_div, std::string("?") + graph_text(heap, g.x_div_label));  // keeps a label without a count
    if (g.y_div) put_int(out, k_y_div, g.y_div);
    if (g.x_min != graph_not_set_min) put_float(out, k_x_min, g.x_min);
    if (g.x_max != graph_not_set_max) put_float(out, k_x_max, g.x_max);
    if (g.width != 0) put_float(out, k_width, g.width);
    if (g.height != 0) put_float(out, k_height, g.height);
    if (g.cumulative) put_flag(out, k_cummulative);
    // Takes off the one added on reading: a stored 1 is written as 0 and reads back as 1. A dots
    // value of -1 selects STACK-FILL and is ignored by the DOTS lines further down.
    if (g.stack) put_int(out, g.dots != -1 ? k_stack : k_stack_fill, g.stack - 1);
    if (g.portrait) put_flag(out, k_portrait);
    if (g.label_intervals) put_flag(out, k_label_intervals);
    if (g.graph_style) put_int(out, k_graph_style, g.graph_style);
    if (g.soft_bounds) put_flag(out, k_soft_bounds);
    if (g.no_legend) put_int(out, k_no_legend, g.no_legend);
    if (g.dots == 2) put_flag(out, k_dots_lines);
    else if (g.dots > 0) put_flag(out, k_dots);
    if (g.max_points) put_int(out, k_max_points, g.max_points);

    // Starting from -1 makes the first item of scale 0 write a SCALE line. The text therefore
    // names its scales explicitly, and items that shared a scale still share it when read back.
    int scale = -1;
    for (uint32_t off = g.first; off; off = graph_at<tag_graph_item>(heap, off)->next) {
        const tag_graph_item item = *graph_at<tag_graph_item>(heap, off);
        if (item.scale != scale) put_flag(out, k_scale);
        scale = item.scale;
        put_pair(out, k_var, graph_text(heap, item.name), graph_text(heap, item.second));
        if (item.units) put_line(out, k_units, graph_text(heap, item.units));
        if (item.y_min != graph_not_set_min) put_float(out, k_y_min, item.y_min);
        if (item.y_max != graph_not_set_max) put_float(out, k_y_max, item.y_max);
        write_item_dataset(out, heap, item);
        const char *mean = graph_text(heap, item.mean);
        // text_kind has to be checked before item.text is used, since it is a heap offset for
        // these two kinds and a plain number for a colour.
        if (item.text_kind == item_text_confidence || item.text_kind == item_text_sens_lines) {
            const char *text = graph_text(heap, item.text);
            put_line(out, item.text_kind == item_text_confidence ? k_confidence : k_sens_lines, text ? text : "");
            if (item.mean_flag) put_line(out, k_mean, mean ? mean : "");
        } else {
            if (item.text_kind == item_text_colour) {
                char colour[48] = {};
                write_colour_field(static_cast<int32_t>(item.text), nullptr, colour);
                put_line(out, k_line_color, colour);
            }
            // a MEAN without CONFIDENCE or SENS-LINES is kept too
            if (item.mean_flag) put_line(out, k_mean, mean ? mean : "");
        }
        // The sign tells width from style; 0 is the plain line and writes nothing. The remainder
        // keeps the lookup within the five entries.
        if (item.line > 0) put_int(out, k_line_width, item.line);
        else if (item.line < 0) put_line(out, k_line_style, line_styles[(-item.line) % 5]);
        if (item.shape > 0) {
            std::string value = shapes[item.shape % 10];
            if (item.shape_n) value += "," + std::to_string(item.shape_n);
            put_line(out, k_shape, value);
        }
    }
}

void write_table(std::string &out, tag_hblk_head **heap, const tag_table_def &t)
{
    if (t.pretty_numbers) put_flag(out, k_prettynum);
    // An interval of 0 is left out just like one that was not given.
    if (t.print_every != 0 && t.print_every != graph_na) put_float(out, k_print_every, t.print_every);
    if (t.x_min != graph_na) put_float(out, k_x_min, t.x_min);
    if (t.x_max != graph_na) put_float(out, k_x_max, t.x_max);
    if (t.special_time != graph_na) put_float(out, k_special_time, t.special_time);
    if (t.no_time) put_flag(out, k_notime);
    if (t.time_down) put_flag(out, k_time_down);
    if (t.first_cell_width > 0) put_int(out, k_first_cellwidth, t.first_cell_width);
    if (t.cell_width > 0) put_int(out, k_cellwidth, t.cell_width);
    // WIDTH and HEIGHT are not shown by the dialogs but are kept
    if (t.width) put_int(out, k_width, t.width);
    if (t.height) put_int(out, k_height, t.height);
    // An empty face name means no font was set, so no FONT line is written.
    if (t.font.face[0]) {
        char *text = nullptr;
        write_font_field(&t.font, nullptr, &text, 1, 1);
        put_line(out, k_font, text ? text : "");
    }
    for (uint32_t off = t.first; off; off = graph_at<tag_graph_item>(heap, off)->next) {
        const tag_graph_item row = *graph_at<tag_graph_item>(heap, off);
        if (row.name) {
            put_pair(out, k_var, graph_text(heap, row.name), graph_text(heap, row.second));
            write_item_dataset(out, heap, row);
            if (row.text) put_line(out, k_format, graph_text(heap, row.text));
        } else {
            const char *text = graph_text(heap, row.second);
            put_line(out, k_comline, text ? text : "");
        }
    }
}

void write_bar_items(std::string &out, tag_hblk_head **heap, uint32_t first, int code)
{
    // An AS-RUN line is written where the group changes. Items of group 0 at the start of the
    // chain therefore have none in front of them.
    int group = 0;
    for (uint32_t off = first; off; off = graph_at<tag_bar_item>(heap, off)->next) {
        const tag_bar_item item = *graph_at<tag_bar_item>(heap, off);
        if (item.group != group) put_line(out, k_as_run, item.run ? graph_text(heap, item.run) : "");
        group = item.group;
        put_pair(out, code, graph_text(heap, item.name), graph_text(heap, item.second));
        if (item.bar_time != graph_na) put_float(out, k_bar_var_time, item.bar_time);
    }
}

void write_bar_graph(std::string &out, tag_hblk_head **heap, const tag_bar_def &b)
{
    if (b.y_div) put_int(out, k_y_div, b.y_div);
    if (b.x_label) put_line(out, k_x_label, graph_text(heap, b.x_label));
    if (b.y_min != graph_not_set_min) put_float(out, k_y_min, b.y_min);
    if (b.y_max != graph_not_set_max) put_float(out, k_y_max, b.y_max);
    if (b.bar_time != graph_na) put_float(out, k_bar_time, b.bar_time);
    if (b.width != 0) put_float(out, k_width, b.width);
    if (b.height != 0) put_float(out, k_height, b.height);
    if (b.horizontal) put_flag(out, k_horizontal);
    if (b.bar_by_time) put_flag(out, k_bar_by_time);
    // FORCE and SORT share one field: 1 and -1 are written as FORCE, and values beyond them as a
    // SORT one step nearer to zero, so 3 gives ":SORT 2" and -2 gives ":SORT -1".
    if (b.sort >= 2) put_int(out, k_sort, b.sort - 1);
    else if (b.sort <= -2) put_int(out, k_sort, b.sort + 1);
    else if (b.sort != 0) put_flag(out, k_force);
    if (b.soft_bounds) put_flag(out, k_soft_bounds);
    if (b.subtitle) put_line(out, k_subtitle, graph_text(heap, b.subtitle));
    if (b.osubtitle) put_line(out, k_osubtitle, graph_text(heap, b.osubtitle));
    write_bar_items(out, heap, b.first_var, k_var);
    write_bar_items(out, heap, b.first_ovar, k_ovar);
    for (uint32_t off = b.first_dataset; off; off = graph_at<tag_bar_item>(heap, off)->next) {
        const tag_bar_item item = *graph_at<tag_bar_item>(heap, off);
        // In this chain the run field supplies the text after the bar, for named and indexed
        // datasets alike.
        if (item.dataset) put_pair(out, k_dataset, graph_text(heap, item.dataset), graph_text(heap, item.run));
        else put_dataset_index(out, k_dataset, item.dataset_index, graph_text(heap, item.run));
    }
}

}  // namespace

std::string graph_float_text(float value)
{
    char text[float_text_bytes];
    float_round_trip_text(value, text);
    return text;
}

int read_graph_section(int index, int quiet, int at_marker)
{
    (void)at_marker;  // the marker line is the current line; reading starts behind it
    tag_graph_reader r{};
    r.index = index;
    r.quiet = quiet;
    // set_of has to come first, because it fills the r.set that the second test uses. Without a
    // set or heap the function returns before reading a line.
    if (!set_of(r) || !r.set->heap) return graph_code_end;
    int code = next_line(r);
    while (code >= 0 && code != k_marker) {
        // The definition readers return the code of the line that stopped them, so that line is
        // dispatched here directly. The cases that use up a single line fetch the next one
        // themselves.
        switch (code) {
        case k_graph: code = read_graph_definition(r); break;
        case k_table: code = read_table_definition(r); break;
        case k_bar_graph: code = keep_definition(r, graph_kind_bar); break;
        case k_report: code = keep_definition(r, graph_kind_report); break;
        case k_none: code = next_line(r); break;
        default:
            if (!quiet) report(0, msg_error, "%s", GetResourceString(msg_option_outside));
            code = next_line(r);
            break;
        }
    }
    // On a marker that line is still the current one, so the caller can go on from it.
    return code < 0 ? graph_code_end : graph_code_settings_marker;
}

void graph_set_text(tag_graph_set *set, std::string &out)
{
    // out is appended to, not replaced; an empty set adds nothing.
    if (!set || !set->heap || set->count <= 0) return;
    tag_hblk_head **heap = set->heap;
    for (int i = 0; i < set->count; ++i) {
        uint32_t off = set->offsets[i];
        if (i > 0) out += '\n';
        // The head alone is read first, because its kind decides which full record type may be
        // copied from the same offset.
        const tag_graph_head h = get_definition<tag_graph_head>(heap, off);
        if (h.kept_text) {
            // Kept definitions are written back as their stored lines, from the word that
            // keep_definition filled. The final newline is added here, as the stored text ends
            // without one.
            const char *text = graph_text(heap, *hblk_ptr(heap, off + 8));
            if (text) out += std::string(text) + "\n";
            continue;
        }
        const char *keyword = h.kind == graph_kind_graph   ? keywords[k_graph]
                              : h.kind == graph_kind_table ? keywords[k_table]
                              : h.kind == graph_kind_bar   ? keywords[k_bar_graph]
                              : h.kind == graph_kind_report ? keywords[k_report]
                                                            : nullptr;
        if (keyword) write_head(out, heap, h, keyword);
        switch (h.kind) {
        case graph_kind_graph: write_graph(out, heap, get_definition<tag_graph_def>(heap, off)); break;
        case graph_kind_table: write_table(out, heap, get_definition<tag_table_def>(heap, off)); break;
        case graph_kind_bar: write_bar_graph(out, heap, get_definition<tag_bar_def>(heap, off)); break;
        // A kind with no writer is reported with its number, and the loop goes on to the next
        // definition.
        default: report(0, msg_box_internal, "LFTT%d", h.kind); break;
        }
    }
}
