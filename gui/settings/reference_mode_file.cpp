// The reference-mode text file.
#include "gui/settings/reference_mode_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/utf8_text.h"

namespace {

// Writes a set's series as text blocks and reads such blocks back into a set. Reading takes one
// line at a time from the shared text_path.line_buffer: scan_name_line turns a name line into
// symbols, the point lines after it are gathered in two vectors, and store_series copies them into
// the set's own store. The file pairs x with y, but the store keeps all x values before all y
// values. Each successful push of an input file needs its pop.
bool is_missing(float v) { return v == static_cast<float>(missing_value); }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The series a name line names; variable 0 when the model lacks the name or an element.
struct series_name {
    bool found = false;  // the line held a name at all
    uint32_t variable = 0;
    uint32_t elements[8] = {};
    int n_elements = 0;
};

series_name scan_name_line(model_hnd model, const char *line)
{
    series_name result;
    std::string text(line);
    tag_var_ref ref{};
    if (!scan_var_name(text.data(), &ref, 0, 0) || !ref.name || !*ref.name) return result;
    result.found = true;
    result.n_elements = ref.subscript_count;
    // A reference the scanner marks as wrong is treated like an unknown name: variable 0, and
    // reported below.
    uint32_t variable = ref.error ? 0 : find_symbol(model, ref.name, 0);
    for (int i = 0; variable && i < ref.subscript_count && i < 8; i++) {
        result.elements[i] = find_symbol(model, ref.subscripts[i], 0);
        // Clearing variable also ends the loop, so one unknown element drops the whole series.
        if (!result.elements[i]) variable = 0;
    }
    result.variable = variable;
    if (!variable) report_formatted(5, 0, GetResourceString(msg_refmode_file_unknown_name), ref.name,
                                    static_cast<int>(ref.subscript_count));
    return result;
}

// A point line starts, after blanks, with a sign or a digit; x is the number there, y the
// number after the next run of blanks. Either missing keeps no point.
bool read_point(const char *line, float *x, float *y)
{
    const char *p = line;
    while (is_blank(*p)) p++;
    *x = *y = static_cast<float>(missing_value);
    // sscanf leaves its target alone when it finds no number, so the missing value set above stays
    // as the sign of failure. "3 4.5" gives a point; "3" leaves y missing and gives none.
    sscanf(p, "%g", x);
    while (*p && !is_blank(*p)) p++;
    while (is_blank(*p)) p++;
    if (*p) sscanf(p, "%g", y);
    return !is_missing(*x) && !is_missing(*y);
}

bool is_point_line(const char *line)
{
    while (is_blank(*line)) line++;
    return *line == '-' || *line == '+' || isdigit(static_cast<unsigned char>(*line));
}

bool store_series(model_hnd model, int32_t set_index, const series_name &name, const std::vector<float> &xs,
                  const std::vector<float> &ys)
{
    tag_model_settings *s = settings_of(model);
    tag_refmode_set *set = refmode_set_make_room(s, set_index);
    if (!set) return false;
    const uint32_t n = static_cast<uint32_t>(xs.size());
    // One block holds both halves: 3 points take 6 floats, x at 0 to 2 and y at 3 to 5. The writer
    // relies on this when it reads y at n_points + k.
    uint32_t points = hblk_heap_alloc(set->store, sizeof(float) * 2 * n, 1, 0);
    if (!points) return false;
    tag_refmode_slot *slot = refmode_slot(set, set->n_used);
    *slot = tag_refmode_slot{};
    slot->variable = name.variable;
    for (int i = 0; i < name.n_elements && i < 8; i++) slot->elements[i] = name.elements[i];
    slot->n_elements = static_cast<uint32_t>(name.n_elements);
    slot->n_points = static_cast<int32_t>(n);
    slot->points = points;
    float *data = refmode_points(set, slot);
    memcpy(data, xs.data(), sizeof(float) * n);
    memcpy(data + n, ys.data(), sizeof(float) * n);
    // The count goes up last, so a failed allocation above leaves no half-filled series in the
    // set.
    set->n_used++;
    return true;
}

}  // namespace

int write_reference_mode_file(model_hnd model, tag_refmode_set *set, const char *path)
{
    FILE *out = file_fopen(path, "w");
    if (!out) return 0;
    // A null set still leaves an empty file and counts as success.
    for (int32_t i = 0; set && i < set->n_used; i++) {
        tag_refmode_slot *slot = refmode_slot(set, i);
        const float *points = refmode_points(set, slot);
        if (!points) continue;
        std::string name = symbol_display_name(model, slot->variable, 0);
        if (slot->n_elements > 0) {
            name += '[';
            for (uint32_t e = 0; e < slot->n_elements && e < 8; e++) {
                if (e) name += ',';
                name += symbol_display_name(model, slot->elements[e], 0);
            }
            name += ']';
        }
        fprintf(out, "%s\n", name.c_str());
        // "%g" keeps six significant digits, so 1234567 is written as 1.23457e+06 and reads back
        // as 1234570.
        for (int32_t k = 0; k < slot->n_points; k++)
            fprintf(out, "%g %g\n", static_cast<double>(points[k]), static_cast<double>(points[slot->n_points + k]));
    }
    file_fclose(out);
    return 1;
}

int reference_mode_file_readable(const char *path)
{
    if (!push_line_input_file(path, 0, 0, -1)) return 0;
    int first = read_line(0);
    // The pop comes before the result is returned, so the caller's own line input is current again
    // whether or not a line was read.
    pop_line_input();
    return first != 0;
}

int read_reference_mode_file(model_hnd model, int32_t set_index, const char *path)
{
    if (!push_line_input_file(path, 0, 0, -1)) return -1;
    int added = 0;
    int more = read_line(0);
    while (more != 0) {
        series_name name = scan_name_line(model, text_path.line_buffer);
        if (!name.found) {
            more = read_line(0);
            continue;
        }
        // the block's points run to the first line that is no point line, which is the
        // next name line
        std::vector<float> xs, ys;
        // The line that ends the block stays in the buffer and its result in more, so the outer
        // loop scans it as the next name without reading again.
        while ((more = read_line(0)) != 0 && is_point_line(text_path.line_buffer)) {
            float x, y;
            if (!read_point(text_path.line_buffer, &x, &y)) continue;
            xs.push_back(x);
            ys.push_back(y);
        }
        // The points of an unknown name were still read above, so they are dropped with it and not
        // taken for another block.
        if (name.variable && !xs.empty() && store_series(model, set_index, name, xs, ys)) added++;
    }
    pop_line_input();
    return added;
}
