// Tool sets: reading a tool-set text into one of the engine's two tool tables, placing
// each tool in its two slots, and the built-in sets from the language file.
#include "engine/analysis/tool_sets.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/analysis/tool_set_file.h"

namespace {

const tag_tool_type sketch_tool_types[10] = {
    {"Pointer", 1, 17},           {"Variable", 2, 18},         {"Arrow", 3, 19},
    {"Rate", 4, 20},              {"Existing Variable", 5, 21}, {"Sketch Comment", 6, 23},
    {"Input Output Object", 10, 24}, {"Reference Mode", 9, 26}, {"Delete", 7, 27},
    {"Equations", 8, 28},
};

// The built-in sets: one line per message number, 0 an empty line.
const int32_t analysis_set_messages[] = {2226, 2229, 2230, 2231, 2232, 2233, 2234, 2235, 2236, 2237, 2238, 2239,
                                         2240, 2461, 2462, 2241, 2242, 2243, 2244, 2245, 2246, 2247, 0,    0,
                                         0,    2248, 2249, 2250, 2251, 2252, 2253, 2608, 2609, 2254, 2255, 2256};
static_assert(std::size(analysis_set_messages) == 36);
const int32_t sketch_set_messages[] = {2227, 2266, 2267, 2268, 2269, 2270, 2271, 2272, 2273, 2274, 2275, 2276, 2277,
                                       2278, 2279, 2280, 2281, 2282, 2283, 2284, 2285, 2286, 2287, 2288, 2289, 0,
                                       2290, 2291, 2292, 2293, 2294, 0,    2295, 2296, 2297, 2298, 2299, 0};
static_assert(std::size(sketch_set_messages) == 38);

tag_tool_set tables[2];

// The next line without its line end; null at the end of the input.
char *next_set_line()
{
    if (read_line(0) == 0) return nullptr;
    char *line = text_path.line_buffer;
    size_t n = strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    return line;
}

// The integer after the next equals sign from *p on (the field's name is not checked:
// fields are taken in their order). false when there is no equals sign left.
bool next_field(const char **p, long *value)
{
    const char *eq = strchr(*p, '=');
    if (!eq) return false;
    char *end = nullptr;
    *value = strtol(eq + 1, &end, 10);
    *p = end && end > eq + 1 ? end : eq + 1;
    return true;
}

bool slot_empty(const tag_tool_set *t, int row, int slot)
{
    return !t->slots[static_cast<size_t>(row) * t->per_row + slot];
}

// A tool may stand at (row, slot) when it and the next slot are empty and the slot
// before it, if any, is empty too (that one would be another tool's second slot).
bool place_free(const tag_tool_set *t, int row, int slot)
{
    if (row < 0 || row >= t->rows || slot < 0 || slot + 1 >= t->per_row) return false;
    if (!slot_empty(t, row, slot) || !slot_empty(t, row, slot + 1)) return false;
    return slot == 0 || slot_empty(t, row, slot - 1);
}

// The slot index for a tool that asks for (row, slot): that place when free, else the
// first free place in row order, else the first slot of a row added for it. -1 when
// memory for a new row cannot be had.
long place_tool(tag_tool_set *t, long row, long slot)
{
    if (row >= 0 && row < t->rows && slot >= 0 && slot < t->per_row && place_free(t, int(row), int(slot)))
        return row * t->per_row + slot;
    for (int r = 0; r < t->rows; r++)
        for (int s = 0; s + 1 < t->per_row; s++)
            if (place_free(t, r, s)) return long(r) * t->per_row + s;
    size_t old_count = static_cast<size_t>(t->rows) * t->per_row;
    auto *grown = static_cast<tool_hnd *>(realloc(t->slots, (old_count + t->per_row) * sizeof(tool_hnd)));
    if (!grown) return -1;
    memset(grown + old_count, 0, t->per_row * sizeof(tool_hnd));
    t->slots = grown;
    t->rows++;
    return static_cast<long>(old_count);
}

void free_tools(tag_tool_set *t, bool clear)
{
    if (!t->slots) return;
    size_t n = static_cast<size_t>(t->rows) * t->per_row;
    for (size_t i = 0; i < n; i++) {
        if (!t->slots[i]) continue;
        tool_free(t->slots[i]);
        if (clear) t->slots[i] = nullptr;
    }
}

}  // namespace

tag_tool_set *tool_table(int kind) { return &tables[kind == 0 ? 0 : 1]; }

char **message_lines(const int32_t *numbers, int count)
{
    char **lines = scratch_array<char *>(static_cast<size_t>(count > 0 ? count : 1));
    if (!lines) return nullptr;
    for (int i = 0; i < count; i++) lines[i] = scratch_strdup(numbers[i] ? GetResourceString(numbers[i]) : "");
    return lines;
}

int load_tool_set_lines(tag_tool_set *table, char **lines, int n_lines, const tag_tool_type *types, int count,
                        const char *title, bool toolkit_gui)
{
    if (!push_line_input_lines(lines, n_lines, 0)) return 0;
    char *line = next_set_line();
    if (!line) {
        report(0, msg_box_internal, "RT2314");
        pop_line_input();
        return 0;
    }
    int differs = 0;
    if (strncmp(line, title, strlen(title)) != 0) {
        if (!message_box_printf(GetResourceString(msg_tool_set_title_differs), line)) {
            pop_line_input();
            return 0;
        }
        differs = 1;
    }
    long size[6];
    line = next_set_line();
    const char *p = line;
    for (long &v : size)
        if (!p || !next_field(&p, &v)) {
            pop_line_input();
            return 0;
        }
    if (size[0] < 1 || size[1] < 2 || size[0] > 1000 || size[1] > 1000) {
        pop_line_input();
        return 0;
    }
    free_tools(table, true);
    free(table->slots);
    table->rows = static_cast<int32_t>(size[0]);
    table->per_row = static_cast<int32_t>(size[1]);
    table->slots = static_cast<tool_hnd *>(calloc(static_cast<size_t>(size[0] * size[1]), sizeof(tool_hnd)));
    if (!table->slots) {
        table->rows = table->per_row = 0;
        pop_line_input();
        return 0;
    }

    int placed = 0;
    while ((line = next_set_line()) != nullptr) {
        std::string whole = line;
        size_t bar = whole.find('|');
        std::string type_name = whole.substr(0, bar);
        std::string tool_name_text = bar == std::string::npos ? whole : whole.substr(bar + 1);
        const tag_tool_type *type = nullptr;
        for (int i = 0; i < count; i++)
            if (type_name == types[i].name) type = &types[i];
        if (!type) {
            // Each line of an unknown tool is reported on its own; the toolkit GUI shows none.
            // Empty lines close a set and follow a sensitivity-to-all entry: no warning.
            if (!toolkit_gui && !whole.empty())
                report(0, msg_warning, GetResourceString(msg_tool_type_unknown), whole.c_str());
            continue;
        }
        tool_hnd tool = tool_new(type, tool_name_text.c_str());
        if (!tool) break;
        long pos[9];
        int n_read = 0;
        for (long &v : pos) v = -1;
        if ((line = next_set_line()) != nullptr) {
            const char *q = line;
            for (long &v : pos) {
                if (!next_field(&q, &v)) break;
                n_read++;
            }
        }
        tag_tool_rec *t = tool_record(tool);
        // colours and area only from a whole position line; the low 32 bits of a colour
        if (n_read == 9) {
            t->foreground = static_cast<int32_t>(static_cast<uint32_t>(pos[2]));
            t->background = static_cast<int32_t>(static_cast<uint32_t>(pos[3]));
        }
        t->auto_flag = pos[4] > 0 ? static_cast<int32_t>(pos[4]) : 0;
        if (n_read == 9 && pos[8] != -1)
            for (int i = 0; i < 4; i++) t->placement[i] = static_cast<int16_t>(pos[5 + i]);
        register_tool(0, tool, nullptr, text_path.line_buffer, type->kind);
        long at = place_tool(table, pos[0], pos[1]);
        if (at < 0) {
            tool_free(tool);
            break;
        }
        table->slots[at] = tool;
        placed++;
    }
    pop_line_input();
    table->current_row = 0;
    table->title_differs = differs;
    // the palette's cells fit the names of the set it last measured: this set is measured anew
    table->slot_width = table->slot_height = 0;
    return placed;
}

int load_tool_set(const char *file_name, int kind, bool toolkit_gui)
{
    bool analysis = kind == 0;
    tag_tool_set *table = tool_table(kind);
    if (!analysis) {
        free_tools(table, true);
        free(table->slots);
        table->slots = nullptr;
        table->rows = table->per_row = 0;
    }
    const tag_tool_type *types = analysis ? analysis_tool_types : sketch_tool_types;
    int count = analysis ? int(std::size(analysis_tool_types)) : int(std::size(sketch_tool_types));
    const char *title = GetResourceString(analysis ? msg_analysis_tool_set_title : msg_sketch_tool_set_title);
    // A named analysis set is read from its file; one that cannot be read gives way to the
    // built-in set and forgets its name.
    if (analysis && file_name && *file_name) {
        std::string name = file_name;  // file_name may be the table's own text
        char **file_lines = nullptr;
        int n_file = 0;
        if (read_tool_set_file_lines(name.c_str(), &file_lines, &n_file)) {
            int placed = load_tool_set_lines(table, file_lines, n_file, types, count, title, toolkit_gui);
            if (table->slots) set_tool_set_file_name(0, name.c_str());
            return placed;
        }
        report(0, msg_box_error, GetResourceString(msg_tool_set_not_read), name.c_str());
        set_tool_set_file_name(0, nullptr);
    }
    const int32_t *numbers = analysis ? analysis_set_messages : sketch_set_messages;
    int n = analysis ? int(std::size(analysis_set_messages)) : int(std::size(sketch_set_messages));
    char **lines = message_lines(numbers, n);
    if (!lines) return 0;
    return load_tool_set_lines(table, lines, n, types, count, title, toolkit_gui);
}

void free_tool_table(int kind)
{
    tag_tool_set *table = tool_table(kind);
    free_tools(table, true);
    if (table->name && GV.engine_strings) hblk_heap_free(GV.engine_strings, table->name);
    table->name = 0;
}

void release_tool_handles(tag_tool_set *table)
{
    if (table) free_tools(table, false);
}

const char *analysis_tool_type_name(int index)
{
    return index >= 0 && index < analysis_tool_type_count() ? analysis_tool_types[index].name : "";
}
int analysis_tool_type_code(int index)
{
    return index >= 0 && index < analysis_tool_type_count() ? analysis_tool_types[index].tool_class : -1;
}
int analysis_tool_type_count() { return int(std::size(analysis_tool_types)); }
int analysis_tool_type_index(int code)
{
    for (int i = 0; i < analysis_tool_type_count(); i++)
        if (analysis_tool_types[i].tool_class == code) return i;
    return -1;
}
int analysis_tool_registry_kind(int index)
{
    return index >= 0 && index < analysis_tool_type_count() ? analysis_tool_types[index].kind : -1;
}
