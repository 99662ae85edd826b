// The tool-set file: writing the toolbar editor's list, the variants of new tools, reading a
// named file's lines, and the file name kept with the table and in the settings file.
#include "engine/analysis/tool_set_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/settings_file.h"
#include "engine/analysis/tool_sets.h"

namespace {

// The option lines are printf formats for write_default_tool_entry, which also tells them apart by
// address, so a variant must point at these arrays and not at a copy of the text. The tree and
// table lines hold one %d, the graph and strip lines two, the document and compare lines none;
// changing a count means changing the call there too.
const char tree_line[] = "2,%d,1,1,1,1,1,1,1,1,0,0,Verdana|18||0-0-0,Verdana|12||0-0-0,Verdana|10||0-0-0,"
                         "Verdana|8||0-0-0,Verdana|6||0-0-0,2,1,0,0,";
const char graph_line[] = "16,12,2,%d,%d,0,0,0,0,0,0,0,0,0,0,0,0,0,2,Verdana|12||0-0-0,Verdana|10||0-0-0,"
                          "Verdana|8||0-0-0,Verdana|16||0-0-0,Verdana|12||0-0-0,Verdana|48||0-0-0,0,1,";
const char table_line[] = "4,1,1,1,1,1,1,1,1,1,0,0,Verdana|12||0-0-0,50,14,%d,0,0,0,0,0,0,0,0,40,,";
// The first number is the plot style and the second the variable choice: "Strip scatter (uses)"
// carries 1 and 1, so its line starts "1,1,0,1".
const char strip_line[] = "%d,%d,0,1,0,1,1,1,1,1,1,0,0,6,2,1,Verdana|12||0-0-0,Verdana|10||0-0-0,"
                          "Verdana|8||0-0-0,60,25,40,0,";
const char document_line[] = "1,1,1,1,0,1,1,1,1,1,0,1,0,1,1,1,1,4,1,0,75,Verdana|12||0-0-0,";
const char compare_line[] = "0,0,0,0,0,0,1,1,0,0,Verdana|12||0-0-0,0,";

// The loader compares the start of a file's first line with the title from the language file, and
// asks the user before it goes on when they differ.
const char tool_set_title[] = "1.62 - Pelgor Analysis Tools";

}  // namespace

// The option line's placeholders: tree (second field), table (transposed), strip (scatter,
// variant) take graph_style and graph_scatter as their two numbers.
const tag_tool_variant tool_variants[tool_variant_count] = {
    {"tree.svg", "Tree Diagram", "Tree", tree_line, 2, 0},
    {"causes_tree.svg", "Tree Diagram", "Causes Tree", tree_line, 0, 0},
    {"uses_tree.svg", "Tree Diagram", "Uses Tree", tree_line, 1, 0},
    {"line-chart.svg", "Graph", "Graph", graph_line, 0, 0},
    {"line-chart-cumulative.svg", "Graph", "Cumulative", graph_line, 1, 0},
    {"line_chart_stacked.svg", "Graph", "Stacked", graph_line, 2, 0},
    {"scatter.svg", "Graph", "Scatter", graph_line, 0, 1},
    {"scatter_cumulative.svg", "Graph", "Scatter plot (cumulative)", graph_line, 1, 1},
    {"scatter_stacked.svg", "Graph", "Scatter plot (stacked)", graph_line, 2, 1},
    {"table_time_across.svg", "Table", "Table", table_line, 0, 0},
    {"table_time_down.svg", "Table", "Table Transposed", table_line, 1, 0},
    {"strip_graph.svg", "Strip Graph", "Strip graph", strip_line, 0, 4},
    {"strip_causes.svg", "Strip Graph", "Strip graph (causes)", strip_line, 0, 0},
    {"strip_uses.svg", "Strip Graph", "Strip graph (uses)", strip_line, 0, 1},
    {"strip_graph_scatter.svg", "Strip Graph", "Strip scatter", strip_line, 1, 4},
    {"strip_graph_scatter_causes.svg", "Strip Graph", "Strip scatter (causes)", strip_line, 1, 0},
    {"strip_graph_scatter_uses.svg", "Strip Graph", "Strip scatter (uses)", strip_line, 1, 1},
    {"document.svg", "Document", "Document", document_line, 0, 0},
    {"loops.svg", "Loops", "Loops", nullptr, 0, 0},
    {"units.svg", "Units Check", "Units Check", nullptr, 0, 0},
    {"runs_compare.svg", "Runs Compare", "Compare runs", compare_line, 0, 0},
};

const char *const tool_set_settings_key = "AnalysisToolSet";

// The match is exact, case included. The index found can be passed on as the variant of a list
// entry.
int tool_variant_of_icon(const char *icon)
{
    for (int i = 0; icon && i < tool_variant_count; i++)
        if (strcmp(tool_variants[i].icon, icon) == 0) return i;
    return -1;
}

void write_default_tool_entry(FILE *file, int variant, int y)
{
    // A variant out of range still gets its two lines, "|" and the position, and then stops before
    // the options.
    const tag_tool_variant *v = variant >= 0 && variant < tool_variant_count ? &tool_variants[variant] : nullptr;
    fprintf(file, "%s|%s\n", v ? v->type_name : "", v ? v->tool_name : "");
    // 4294967295 is -1 in 32 unsigned bits, the palette default of the tool record.
    fprintf(file, "x=%d,y=%d,foreground=%ld,background=%ld,auto=%d,sx=%d,sy=%d,sw=%d,sh=%d,\n", 0, y,
            4294967295L, 4294967295L, 0, 0, 0, 0, 0);
    if (!v || !v->option_line) return;
    // Printf ignores surplus arguments, so the document and compare lines can share the two-number
    // call.
    if (v->option_line == tree_line || v->option_line == table_line)
        fprintf(file, v->option_line, v->graph_style);
    else
        fprintf(file, v->option_line, v->graph_style, v->graph_scatter);
    fputc('\n', file);
    // A Graph is read back as four lines, so the empty texts must be there; otherwise the next
    // tool's lines would be taken for them.
    if (v->option_line == graph_line) fputs("\n\n\n", file);  // the graph's three texts, unset
}

namespace {

// A tool of the engine's table, from its record; the table keeps owning it.
void write_record_entry(FILE *file, tool_hnd tool, int y)
{
    // The record keeps only the class code, which is turned into a table row for the type name and
    // registry kind. An unknown class gives row -1, hence an empty name and kind -1.
    const tag_tool_rec *t = tool_record(tool);
    int row = analysis_tool_type_index(t->tool_class);
    fprintf(file, "%s|%s\n", analysis_tool_type_name(row), tool_name(tool));
    // The casts through uint32_t print a colour of -1 as 4294967295 even where long has 64 bits,
    // the same text a default entry gets.
    fprintf(file, "x=%d,y=%d,foreground=%ld,background=%ld,auto=%d,sx=%d,sy=%d,sw=%d,sh=%d,\n", 0, y,
            static_cast<long>(static_cast<uint32_t>(t->foreground)),
            static_cast<long>(static_cast<uint32_t>(t->background)), t->auto_flag, t->placement[0], t->placement[1],
            t->placement[2], t->placement[3]);
    // Op 1 only writes: the option lines come from the tool's present settings.
    register_tool(1, tool, file, nullptr, analysis_tool_registry_kind(row));
}

}  // namespace

int write_tool_set_file(const char *path, const tag_tool_set_entry *entries, int n)
{
    if (!path || !*path) {
        report(0, msg_box_error, "%s", GetResourceString(msg_tool_set_no_path));
        return 0;
    }
    // beside, then renamed: a failing write leaves the old file whole
    std::string temporary = std::string(path) + ".new";
    FILE *file = file_fopen(temporary.c_str(), "w");
    if (!file) {
        report(0, msg_box_error, GetResourceString(msg_tool_set_not_written), path);
        return 0;
    }
    fprintf(file, "%s\n", tool_set_title);
    // The loader takes these fields by order and refuses fewer than six, so the unnamed ones
    // count. The first is the number of rows, the second the slots per row. Each tool fills two
    // slots: tool 1 asks for slot 1, finds it taken by tool 0 and moves to slot 2, and tool 2
    // moves on to slot 4. With 4n slots no row has to be added.
    fprintf(file, "width=%d,height=%d,=%d,=%d,=%d,=%d\n", 1, 4 * n, 1, 1, 1, 1);
    for (int i = 0; i < n; i++) {
        // An entry whose tool has no record falls back to its variant.
        if (entries[i].tool && tool_record(entries[i].tool))
            write_record_entry(file, entries[i].tool, i);
        else
            write_default_tool_entry(file, entries[i].variant, i);
    }
    fputc('\n', file);
    // Buffered output may fail only when flushed, for instance on a full disk, so the flush comes
    // before the error test, and both before the close that ends the stream.
    bool written = fflush(file) == 0 && !ferror(file);
    file_fclose(file);
    if (!written || rename(temporary.c_str(), path) != 0) {
        remove(temporary.c_str());
        report(0, msg_box_error, GetResourceString(msg_tool_set_not_written), path);
        return 0;
    }
    return n;
}

// The result points into the engine's string heap, so copy it before renaming the table's file, as
// load_tool_set does.
const char *tool_set_file_name(int kind)
{
    const tag_tool_set *table = tool_table(kind);
    if (!table->name || !GV.engine_strings || !*GV.engine_strings) return "";
    return hblk_text(GV.engine_strings, table->name);
}

int set_tool_set_file_name(int kind, const char *path)
{
    tag_hblk_head **strings = engine_string_heap();
    if (!strings) return 0;
    tag_tool_set *table = tool_table(kind);
    std::string copy = path ? path : "";  // path may be the table's own text
    // The name is a word offset into the heap, so the offset returned has to be stored back.
    table->name = hblk_heap_replace_string(strings, table->name, copy.c_str(), 0);
    return 1;
}

void adopt_tool_set_setting()
{
    // The value found is picked up from the shared line buffer and must be used before another
    // read overwrites it.
    if (ini_table_loaded() && get_profile_string(tool_set_settings_key, "")) set_tool_set_file_name(0, text_path.line_buffer);
}

int remember_tool_set_file(const char *path)
{
    // If the settings cannot be read, nothing is written, so the existing file stays as it was.
    if (read_ini_file(nullptr, nullptr, -1) != 1) return 0;
    write_profile_string(tool_set_settings_key, path && *path ? path : nullptr);
    return write_ini_file(1);
}

// Reads twice, first to count the lines and then to copy them. The array and its texts are scratch
// memory, and the outputs are set only once every copy has succeeded.
bool read_tool_set_file_lines(const char *path, char ***lines, int *count)
{
    std::ifstream in(path ? path : "");
    if (!path || !in) return false;
    std::string all, line;
    int n = 0;
    while (std::getline(in, line)) n++;
    if (in.bad()) return false;
    // Reaching the end leaves the stream in a failed state, in which the seek would not work.
    in.clear();
    in.seekg(0);
    // An empty file still gets an array of one element and succeeds with a count of 0.
    char **out = scratch_array<char *>(static_cast<size_t>(n > 0 ? n : 1));
    if (!out) return false;
    for (int i = 0; i < n && std::getline(in, line); i++) {
        // A file with carriage return and line feed endings can keep the carriage return after
        // getline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out[i] = scratch_strdup(line.c_str());
        if (!out[i]) return false;
    }
    *lines = out;
    *count = n;
    return true;
}
