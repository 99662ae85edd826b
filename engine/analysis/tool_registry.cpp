// The tool registry: settings records, defaults, option-set lines and icons of every
// tool kind, the tool-type table, and running a tool on the calling thread.
#include "engine/analysis/tool_registry.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "engine/files/sensitivity_option_set.h"
#include "engine/model/units_check.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/text_output.h"
#include "engine/analysis/tool_operations.h"
#include "engine/analysis/plausor_tests.h"
#include "engine/analysis/graph_tool.h"
#include "engine/analysis/strip_graph.h"
#include "engine/analysis/table_window.h"
#include "engine/analysis/tree_diagram.h"

const tag_tool_type analysis_tool_types[9] = {
    {"Tree Diagram", 1, tool_kind_tree},      {"Loops", 13, tool_kind_loops},
    {"Document", 2, tool_kind_document},      {"Table", 6, tool_kind_table},
    {"Graph", 5, tool_kind_graph},            {"Strip Graph", 3, tool_kind_strip_graph},
    {"Units Check", 7, tool_kind_units_check}, {"Runs Compare", 8, tool_kind_runs_compare},
    {"Sensitivity to all", 17, tool_kind_sens_to_all},
};

namespace {

// The first chunk of a fresh heap block starts at word 7 (hblk.h).
constexpr uint32_t tool_record_off = 7;
constexpr uint32_t tool_spare_bytes = 64;
constexpr size_t settings_byte = (sizeof(tag_tool_rec) + 7) & ~size_t{7};

int64_t icon_at(int x, int y) { return int64_t{x} | (int64_t{y} << 16); }

#define F(type, field) {static_cast<int32_t>(offsetof(type, field)), 
// Tree Diagram: depth, tree type, the two follow flags, filters 1-8, fonts 1-5, uses
// depth, colour, thickness and polarity from the arrow.
const toptset_field tree_fields[] = {
    F(tag_tree_settings, depth) toptset_int},
    F(tag_tree_settings, tree_type) toptset_byte},
    F(tag_tree_settings, follow_initial) toptset_byte},
    F(tag_tree_settings, follow_dynamic) toptset_byte},
    F(tag_tree_settings, filters[0]) toptset_byte}, F(tag_tree_settings, filters[1]) toptset_byte},
    F(tag_tree_settings, filters[2]) toptset_byte}, F(tag_tree_settings, filters[3]) toptset_byte},
    F(tag_tree_settings, filters[4]) toptset_byte}, F(tag_tree_settings, filters[5]) toptset_byte},
    F(tag_tree_settings, filters[6]) toptset_byte}, F(tag_tree_settings, filters[7]) toptset_byte},
    F(tag_tree_settings, fonts[0]) toptset_font}, F(tag_tree_settings, fonts[1]) toptset_font},
    F(tag_tree_settings, fonts[2]) toptset_font}, F(tag_tree_settings, fonts[3]) toptset_font},
    F(tag_tree_settings, fonts[4]) toptset_font},
    F(tag_tree_settings, uses_depth) toptset_int},
    F(tag_tree_settings, colour_from_arrow) toptset_byte},
    F(tag_tree_settings, thickness_from_arrow) toptset_byte},
    F(tag_tree_settings, polarity_from_arrow) toptset_byte},
    {-1, 0}};

const toptset_field document_fields[] = {
    F(tag_document_settings, values_constants) toptset_byte},
    F(tag_document_settings, cause_comments) toptset_byte},
    F(tag_document_settings, values_other) toptset_byte},
    F(tag_document_settings, units_check) toptset_byte},
    F(tag_document_settings, numbering) toptset_byte},
    F(tag_document_settings, equations) toptset_byte},
    F(tag_document_settings, reserved[0]) toptset_byte},
    F(tag_document_settings, reserved[1]) toptset_byte},
    F(tag_document_settings, reserved[2]) toptset_byte},
    F(tag_document_settings, wrapped_comments) toptset_byte},
    F(tag_document_settings, reserved4) toptset_byte},
    F(tag_document_settings, comments) toptset_byte},
    F(tag_document_settings, to_file) toptset_byte},
    F(tag_document_settings, units_range) toptset_byte},
    F(tag_document_settings, use_comments) toptset_byte},
    F(tag_document_settings, uses) toptset_byte},
    F(tag_document_settings, own_value) toptset_byte},
    F(tag_document_settings, scope) toptset_byte},
    F(tag_document_settings, order) toptset_byte},
    F(tag_document_settings, text_form) toptset_byte},
    F(tag_document_settings, line_width) toptset_int},
    F(tag_document_settings, font) toptset_font},
    {-1, 0}};

const toptset_field compare_fields[] = {
    F(tag_compare_settings, rel_tolerance) toptset_float},
    F(tag_compare_settings, abs_tolerance) toptset_float},
    F(tag_compare_settings, classes[0]) toptset_byte}, F(tag_compare_settings, classes[1]) toptset_byte},
    F(tag_compare_settings, classes[2]) toptset_byte}, F(tag_compare_settings, classes[3]) toptset_byte},
    F(tag_compare_settings, classes[4]) toptset_byte}, F(tag_compare_settings, classes[5]) toptset_byte},
    F(tag_compare_settings, reserved[0]) toptset_byte}, F(tag_compare_settings, reserved[1]) toptset_byte},
    F(tag_compare_settings, font) toptset_font},
    F(tag_compare_settings, game_inputs) toptset_byte},
    {-1, 0}};

const toptset_field table_fields[] = {
    F(tag_table_settings, variable_choice) toptset_byte},
    F(tag_table_settings, causes_flag_1) toptset_byte},
    F(tag_table_settings, causes_flag_2) toptset_byte},
    F(tag_table_settings, number_style) toptset_byte},
    F(tag_table_settings, kind_filter[0]) toptset_byte}, F(tag_table_settings, kind_filter[1]) toptset_byte},
    F(tag_table_settings, kind_filter[2]) toptset_byte}, F(tag_table_settings, kind_filter[3]) toptset_byte},
    F(tag_table_settings, kind_filter[4]) toptset_byte}, F(tag_table_settings, kind_filter[5]) toptset_byte},
    F(tag_table_settings, kind_filter[6]) toptset_byte}, F(tag_table_settings, kind_filter[7]) toptset_byte},
    F(tag_table_settings, table_font) toptset_font},
    F(tag_table_settings, label_width) toptset_int},
    F(tag_table_settings, value_width) toptset_int},
    F(tag_table_settings, follow_rows) toptset_byte},
    F(tag_table_settings, column_interval) toptset_float},
    F(tag_table_settings, relative_tolerance) toptset_float},
    F(tag_table_settings, absolute_tolerance) toptset_float},
    F(tag_table_settings, changed_levels) toptset_byte},
    F(tag_table_settings, stat_time) toptset_float},
    F(tag_table_settings, stat_time_choice) toptset_byte},
    F(tag_table_settings, array_layout) toptset_byte},
    F(tag_table_settings, series_hook) toptset_byte},
    F(tag_table_settings, spare_number) toptset_float},
    {static_cast<int32_t>(offsetof(tag_table_settings, number_format)), 8},
    {-1, 0}};

// The mask, the font, the flag.
const toptset_field text_editor_fields[] = {
    {static_cast<int32_t>(offsetof(tag_text_editor_settings, file_mask)), 30},
    F(tag_text_editor_settings, font) toptset_font},
    F(tag_text_editor_settings, flag) toptset_byte},
    {-1, 0}};

const toptset_field strip_fields[] = {
    F(tag_strip_graph_settings, plot_style) toptset_byte},
    F(tag_strip_graph_settings, variable_choice) toptset_byte},
    F(tag_strip_graph_settings, causes_flag_1) toptset_byte},
    F(tag_strip_graph_settings, causes_flag_2) toptset_byte},
    F(tag_strip_graph_settings, x_axis_mode) toptset_byte},
    F(tag_strip_graph_settings, kind_filter[0]) toptset_byte}, F(tag_strip_graph_settings, kind_filter[1]) toptset_byte},
    F(tag_strip_graph_settings, kind_filter[2]) toptset_byte}, F(tag_strip_graph_settings, kind_filter[3]) toptset_byte},
    F(tag_strip_graph_settings, kind_filter[4]) toptset_byte}, F(tag_strip_graph_settings, kind_filter[5]) toptset_byte},
    F(tag_strip_graph_settings, kind_filter[6]) toptset_byte}, F(tag_strip_graph_settings, kind_filter[7]) toptset_byte},
    F(tag_strip_graph_settings, strips_per_page) toptset_int},
    F(tag_strip_graph_settings, max_pages) toptset_int},
    F(tag_strip_graph_settings, show_comments) toptset_byte},
    F(tag_strip_graph_settings, text_fonts[0]) toptset_font},
    F(tag_strip_graph_settings, text_fonts[1]) toptset_font},
    F(tag_strip_graph_settings, text_fonts[2]) toptset_font},
    F(tag_strip_graph_settings, strip_width) toptset_int},
    F(tag_strip_graph_settings, strip_height) toptset_int},
    F(tag_strip_graph_settings, reserved_number) toptset_float},
    F(tag_strip_graph_settings, reserved_flag) toptset_byte},
    {-1, 0}};

const toptset_field graph_fields[] = {
    F(tag_graph_tool_settings, width) toptset_float},
    F(tag_graph_tool_settings, height) toptset_float},
    F(tag_graph_tool_settings, size_code) toptset_byte},
    F(tag_graph_tool_settings, graph_type) toptset_byte},
    F(tag_graph_tool_settings, dots) toptset_byte},
    F(tag_graph_tool_settings, label_intervals) toptset_byte},
    F(tag_graph_tool_settings, fixed_x_divisions) toptset_byte},
    F(tag_graph_tool_settings, spare[0]) toptset_byte}, F(tag_graph_tool_settings, spare[1]) toptset_byte},
    F(tag_graph_tool_settings, spare[2]) toptset_byte}, F(tag_graph_tool_settings, spare[3]) toptset_byte},
    F(tag_graph_tool_settings, spare[4]) toptset_byte}, F(tag_graph_tool_settings, spare[5]) toptset_byte},
    F(tag_graph_tool_settings, spare[6]) toptset_byte}, F(tag_graph_tool_settings, spare[7]) toptset_byte},
    F(tag_graph_tool_settings, spare[8]) toptset_byte}, F(tag_graph_tool_settings, spare[9]) toptset_byte},
    F(tag_graph_tool_settings, spare[10]) toptset_byte},
    F(tag_graph_tool_settings, options) toptset_byte},
    F(tag_graph_tool_settings, fonts[0]) toptset_font}, F(tag_graph_tool_settings, fonts[1]) toptset_font},
    F(tag_graph_tool_settings, fonts[2]) toptset_font}, F(tag_graph_tool_settings, fonts[3]) toptset_font},
    F(tag_graph_tool_settings, fonts[4]) toptset_font}, F(tag_graph_tool_settings, fonts[5]) toptset_font},
    F(tag_graph_tool_settings, legend_flags) toptset_byte},
    F(tag_graph_tool_settings, skip_empty) toptset_byte},
    {-1, 0}};
#undef F

// The program's default font; a fixed face when the window layer gives none.
yfont default_font()
{
    const yfont *font = engine_default_font(0);
    if (font) return *font;
    yfont f{};
    f.colour = -1;
    f.size = 10;
    strcpy(f.face, "DejaVu Sans");
    return f;
}
// The font of text output; the program's default font when the window layer gives none.
yfont output_text_font()
{
    const yfont *font = engine_default_font(2);
    return font ? *font : default_font();
}
// The default face at a point size, every other property zero.
yfont face_at(int points)
{
    yfont f{};
    yfont d = default_font();
    memcpy(f.face, d.face, sizeof f.face);
    f.size = static_cast<int8_t>(points);
    return f;
}

void tree_defaults(tag_tree_settings *s)
{
    *s = tag_tree_settings{};
    const int sizes[5] = {18, 12, 10, 8, 6};
    for (int i = 0; i < 5; i++) s->fonts[i] = face_at(sizes[i]);
    s->depth = s->uses_depth = 2;
    s->follow_initial = s->follow_dynamic = 1;
    memset(s->filters, 1, sizeof s->filters);
}
void document_defaults(tag_document_settings *s)
{
    *s = tag_document_settings{};
    s->font = output_text_font();
    s->line_width = 75;
    s->equations = 1;
    s->reserved[0] = s->reserved[1] = s->reserved[2] = 1;
    s->comments = 1;
    s->units_range = 1;
    s->scope = 4;
}
void compare_defaults(tag_compare_settings *s)
{
    *s = tag_compare_settings{};
    s->font = default_font();
    s->classes[4] = s->classes[5] = 1;
}
void strip_defaults(tag_strip_graph_settings *s)
{
    *s = tag_strip_graph_settings{};
    s->text_fonts[0] = face_at(12);
    s->text_fonts[1] = face_at(10);
    s->text_fonts[2] = face_at(8);
    s->strips_per_page = 6;
    s->max_pages = 2;
    s->strip_width = 60;
    s->strip_height = 25;
    s->reserved_number = 40.0f;
    s->variable_choice = 4;
    s->causes_flag_1 = s->causes_flag_2 = 1;
    memset(s->kind_filter, 1, 6);
}
void graph_defaults(tag_graph_tool_settings *s)
{
    *s = tag_graph_tool_settings{};
    graph_default_fonts(s->fonts);
    s->width = 16.0f;
    s->height = 12.0f;
    s->size_code = 2;
}

int32_t settings_size(int kind)
{
    switch (kind) {
    case tool_kind_tree: return sizeof(tag_tree_settings);
    case tool_kind_document: return sizeof(tag_document_settings);
    case tool_kind_table: return sizeof(tag_table_settings);
    case tool_kind_graph: return sizeof(tag_graph_tool_settings);
    case tool_kind_strip_graph: return sizeof(tag_strip_graph_settings);
    case tool_kind_runs_compare: return sizeof(tag_compare_settings);
    case tool_kind_sens_to_all: return sizeof(tag_sens_to_all_options);
    case tool_kind_text_editor: return sizeof(tag_text_editor_settings);
    default: return 0;
    }
}

bool kind_registered(int kind)
{
    return settings_size(kind) > 0 || kind == tool_kind_loops || kind == tool_kind_units_check ||
           kind == tool_kind_plausor;
}

// Icons that follow the settings, derived after the line is read.
int64_t settings_icon(int kind, const void *settings)
{
    switch (kind) {
    case tool_kind_tree: {
        int type = static_cast<const tag_tree_settings *>(settings)->tree_type;
        return type == 1 ? icon_at(16, 45) : type == 2 ? icon_at(144, 30) : icon_at(0, 45);
    }
    case tool_kind_document: {
        int scope = static_cast<const tag_document_settings *>(settings)->scope;
        return scope == 0 || scope == 4 ? icon_at(48, 0) : icon_at(144, 45);
    }
    case tool_kind_table:
        return static_cast<const tag_table_settings *>(settings)->follow_rows ? icon_at(112, 45) : icon_at(48, 45);
    case tool_kind_graph: {
        const auto *g = static_cast<const tag_graph_tool_settings *>(settings);
        int x = g->dots ? (g->graph_type == 1 ? 48 : g->graph_type == 2 ? 64 : 32)
                        : (g->graph_type == 1 ? 96 : g->graph_type == 2 ? 112 : 80);
        return icon_at(x, 15);
    }
    case tool_kind_strip_graph: {
        const auto *s = static_cast<const tag_strip_graph_settings *>(settings);
        int x = (s->variable_choice == 0 ? 0 : s->variable_choice == 1 ? 16 : 32) + (s->plot_style ? 48 : 0);
        return icon_at(x, 30);
    }
    case tool_kind_loops: return icon_at(128, 15);
    case tool_kind_units_check: return icon_at(32, 45);
    case tool_kind_runs_compare: return icon_at(32, 0);
    case tool_kind_plausor: return icon_at(80, 45);
    default: return tool_no_icon;
    }
}

void units_check_tool(model_hnd model, tool_hnd tool, const tag_tool_session &)
{
    if (!model) return;
    // The report goes to a text window titled with the tool's name, made by its first line
    // (a clean model only gets the check's message box); where no window can be made it
    // goes where a report without a window goes. A later check from elsewhere opens its own.
    set_units_report_window_title(tool_name(tool));
    check_units(model, tool);
    set_units_report_window_title(nullptr);
}

void (*run_operation(int kind))(model_hnd, tool_hnd, const tag_tool_session &)
{
    switch (kind) {
    case tool_kind_tree: return tree_diagram_tool;
    case tool_kind_loops: return loops_tool;
    case tool_kind_document: return document_tool;
    case tool_kind_units_check: return units_check_tool;
    case tool_kind_runs_compare: return runs_compare_tool;
    case tool_kind_table: return run_table_tool;
    case tool_kind_graph: return run_graph_tool;
    case tool_kind_strip_graph: return run_strip_graph_tool;
    case tool_kind_plausor: return plausor_tool_run;
    default: return nullptr;
    }
}

void fill_defaults(int kind, void *settings)
{
    switch (kind) {
    case tool_kind_tree: tree_defaults(static_cast<tag_tree_settings *>(settings)); break;
    case tool_kind_document: document_defaults(static_cast<tag_document_settings *>(settings)); break;
    case tool_kind_runs_compare: compare_defaults(static_cast<tag_compare_settings *>(settings)); break;
    case tool_kind_strip_graph: strip_defaults(static_cast<tag_strip_graph_settings *>(settings)); break;
    case tool_kind_graph: graph_defaults(static_cast<tag_graph_tool_settings *>(settings)); break;
    case tool_kind_text_editor: {
        // every file, in the fixed-width face at 10 points
        auto *t = static_cast<tag_text_editor_settings *>(settings);
        *t = tag_text_editor_settings{};
        strcpy(t->file_mask, "*.*");
        t->font.size = 10;
        strcpy(t->font.face, "Monospace");
        break;
    }
    case tool_kind_sens_to_all: {
        tag_sens_to_all_tool t{};
        register_sens_to_all_tool(0, &t, nullptr, 0);
        memcpy(settings, &t.options, sizeof t.options);
        break;
    }
    default: break;
    }
}

// The next line of the current line input, in the shared line buffer (line is that
// buffer), without its line end; null at the end.
char *next_line(char *line)
{
    if (!line || read_line(0) == 0) return nullptr;
    line = text_path.line_buffer;
    size_t n = strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    return line;
}

void write_text_line(FILE *file, tool_hnd tool, uint32_t off)
{
    fputs(tool_text(tool, off), file);
    fputc('\n', file);
}

}  // namespace

int64_t tool_settings_icon(int kind, const void *settings) { return settings_icon(kind, settings); }

void graph_default_fonts(yfont fonts[6])
{
    for (int i = 0; i < 6; i++) fonts[i] = default_font();
    const yfont *second = engine_default_font(1);
    if (second) fonts[0] = fonts[1] = fonts[2] = fonts[4] = *second;
}

const toptset_field *tool_option_fields(int kind)
{
    switch (kind) {
    case tool_kind_tree: return tree_fields;
    case tool_kind_document: return document_fields;
    case tool_kind_table: return table_fields;
    case tool_kind_graph: return graph_fields;
    case tool_kind_strip_graph: return strip_fields;
    case tool_kind_runs_compare: return compare_fields;
    case tool_kind_text_editor: return text_editor_fields;
    default: return nullptr;
    }
}

const tag_tool_type *find_analysis_tool_type(const char *type)
{
    if (!type) return nullptr;
    for (const tag_tool_type &t : analysis_tool_types)
        if (strcmp(t.name, type) == 0) return &t;
    return nullptr;
}

tag_tool_rec *tool_record(tool_hnd tool)
{
    return tool && *tool ? reinterpret_cast<tag_tool_rec *>(hblk_ptr(tool, tool_record_off)) : nullptr;
}

void *tool_settings(tool_hnd tool)
{
    tag_tool_rec *t = tool_record(tool);
    if (!t || settings_size(t->kind) == 0) return nullptr;
    return reinterpret_cast<unsigned char *>(t) + settings_byte;
}

const char *tool_text(tool_hnd tool, uint32_t off)
{
    if (!off || !tool || !*tool) return "";
    return hblk_text(tool, off);
}

const char *tool_name(tool_hnd tool)
{
    tag_tool_rec *t = tool_record(tool);
    return t ? tool_text(tool, t->name) : "";
}

void set_table_tool_defaults(tag_table_settings *s, tag_tool_rec *tool)
{
    *s = tag_table_settings{};
    s->table_font = output_text_font();
    s->spare_number = 40.0f;
    s->label_width = 30;
    s->value_width = 14;
    s->variable_choice = 4;
    s->causes_flag_1 = s->causes_flag_2 = s->number_style = 1;
    memset(s->kind_filter, 1, 6);
    if (tool) {
        tool->run = run_operation(tool_kind_table);
        tool->icon = settings_icon(tool_kind_table, s);
    }
}

int32_t register_tool(int op, tool_hnd tool, FILE *file, char *line, int kind)
{
    int32_t size = settings_size(kind);
    if (!tool || !kind_registered(kind)) return size;
    tag_tool_rec *t = tool_record(tool);
    if (!t) return size;
    void *settings = reinterpret_cast<unsigned char *>(t) + settings_byte;
    const toptset_field *fields = tool_option_fields(kind);

    if (op == 0) {
        t->kind = static_cast<uint8_t>(kind);
        if (kind == tool_kind_table)
            set_table_tool_defaults(static_cast<tag_table_settings *>(settings), t);
        else
            fill_defaults(kind, settings);
        t->run = run_operation(kind);
        if (line && size > 0 && (line = next_line(line)) != nullptr) {
            if (kind == tool_kind_sens_to_all)
                sens_to_all_read_line(static_cast<tag_sens_to_all_options *>(settings), line);
            else
                read_toptset(line, settings, fields);
            if (kind == tool_kind_strip_graph) {
                auto *s = static_cast<tag_strip_graph_settings *>(settings);
                if (s->strips_per_page < 1) s->strips_per_page = 1;
                if (s->max_pages < 1) s->max_pages = 1;
            }
            if (kind == tool_kind_graph) {
                // The title, text B and text A follow, one line each (empty: none).
                uint32_t offs[3] = {0, 0, 0};
                for (uint32_t &off : offs)
                    if ((line = next_line(text_path.line_buffer)) != nullptr && *line)
                        off = hblk_heap_add_string(tool, line, 10);
                t = tool_record(tool);  // the block may have grown
                auto *g = reinterpret_cast<tag_graph_tool_settings *>(reinterpret_cast<unsigned char *>(t) +
                                                                      settings_byte);
                g->title = offs[0];
                g->text_b = offs[1];
                g->text_a = offs[2];
                settings = g;
            }
        }
        t->icon = settings_icon(kind, settings);
        return size;
    }
    if (op == 1 && file && size > 0) {
        if (kind == tool_kind_sens_to_all) {
            sens_to_all_write_line(static_cast<const tag_sens_to_all_options *>(settings), file);
        } else {
            write_toptset(file, settings, fields);
            if (kind == tool_kind_graph) {
                const auto *g = static_cast<const tag_graph_tool_settings *>(settings);
                write_text_line(file, tool, g->title);
                write_text_line(file, tool, g->text_b);
                write_text_line(file, tool, g->text_a);
            }
        }
    }
    return size;
}

tool_hnd tool_new(const tag_tool_type *type, const char *name)
{
    if (!type) return nullptr;
    int32_t size = register_tool(0, nullptr, nullptr, nullptr, type->kind);
    uint32_t bytes = static_cast<uint32_t>(settings_byte) + static_cast<uint32_t>(size) + tool_spare_bytes;
    tool_hnd tool = hblk_heap_create(bytes + 64, 256, 0);
    if (!tool) return nullptr;
    uint32_t off = hblk_heap_alloc(tool, bytes, 1, 0);
    if (off != tool_record_off) {
        hblk_free(tool);
        return nullptr;
    }
    uint32_t name_off = hblk_heap_add_string(tool, name ? name : type->name, 0);
    tag_tool_rec *t = tool_record(tool);
    t->name = name_off;
    t->foreground = t->background = -1;
    t->tool_class = type->tool_class;
    t->kind = type->kind;
    register_tool(0, tool, nullptr, nullptr, type->kind);
    return tool;
}

void tool_free(tool_hnd tool)
{
    tag_tool_rec *t = tool_record(tool);
    if (!t) return;
    // A tree kept without a window goes with its tool.
    if (t->kind == tool_kind_tree) free_tree_output(static_cast<tag_tree_output *>(t->output));
    if (t->kind == tool_kind_table) destroy_table_window(static_cast<tag_table_window *>(t->output));
    if (t->kind == tool_kind_strip_graph) delete static_cast<tag_strip_graph_pages *>(t->output);
    hblk_free(tool);
}

// The headless output of the tool running on this thread.
static thread_local const tag_tool_output *active_output = nullptr;

const tag_tool_output *tool_headless_output() { return active_output; }

int run_analysis_tool(model_hnd model, tool_hnd tool, const tag_tool_output *output, const tag_tool_session &session)
{
    tag_tool_rec *t = tool_record(tool);
    if (!t || !t->run) return 0;
    void (*run)(model_hnd, tool_hnd, const tag_tool_session &) = t->run;
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.hold_count++;
    pthread_mutex_unlock(&GV.counters_mutex);
    tag_tool_output none{};
    const tag_tool_output *saved = active_output;
    active_output = output ? output : &none;
    run(model, tool, session);
    active_output = saved;
    lock_with_timeout(&GV.counters_mutex, -1);
    GV.hold_count--;
    pthread_mutex_unlock(&GV.counters_mutex);
    return 1;
}

int tool_text_destination(const char *title, int line_length, int width)
{
    void *window = open_text_window(title, -1, -1, -1, -1, 0, nullptr);
    if (window) {
        set_output_destination(line_length, width, 0, output_to_text_window_2, window, nullptr);
        return 1;
    }
    const tag_tool_output *out = active_output;
    if (out && out->file)
        set_output_destination(line_length, width, 1, output_to_file, nullptr, out->file);
    else
        set_output_destination(line_length, width, 0, output_to_memory, nullptr, nullptr);
    return 1;
}
