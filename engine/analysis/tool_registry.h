// The analysis tools' registry: the tool record, the settings record of every tool kind
// with its defaults and option-set line, the tool-type table of tool-set files, and
// running a tool on the calling thread.
//
// A tool lives in its own heap handle block. The block's first chunk holds tag_tool_rec
// followed directly by the kind's settings record; further chunks hold the tool's texts,
// named by word offset.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/runtime/yfont.h"
#include "engine/analysis/option_sets.h"

struct tag_hblk_head;
typedef tag_hblk_head **tool_hnd;
typedef tag_hblk_head **model_hnd;

// Tool kinds (registry numbers).
constexpr int tool_kind_tree = 1;
constexpr int tool_kind_loops = 3;
constexpr int tool_kind_document = 4;
constexpr int tool_kind_table = 5;
constexpr int tool_kind_graph = 7;
constexpr int tool_kind_strip_graph = 8;
constexpr int tool_kind_units_check = 12;
constexpr int tool_kind_runs_compare = 13;
constexpr int tool_kind_plausor = 16;
constexpr int tool_kind_sens_to_all = 29;
// No tool-set type names it: a text-editor tool exists only where an opener makes one.
constexpr int tool_kind_text_editor = 2;

constexpr int64_t tool_no_icon = -2000;

struct tag_engine_preferences;

// What a tool reads of the session that runs it, handed down by run_analysis_tool's caller
// so that the tools read no session of their own: that session's preferences (the graph
// tools settle their one-shot zoom in them), its live state (0: no live run), and whether
// the output goes onto a sketch's output object, where a graph with nothing to show stays
// empty instead of saying so in a box (the sketch draws its objects at every load).
struct tag_tool_session {
    tag_engine_preferences &preferences;
    int live_state;
    int embedded = 0;
};

// Heap chunks are 4-byte aligned: so is the record.
#pragma pack(push, 4)
struct tag_tool_rec {
    // set by the registry; null: running does nothing
    void (*run)(model_hnd model, tool_hnd tool, const tag_tool_session &session);
    uint32_t name;               // word offset of the name text in the tool's block
    void *output;                // output record of the last run (tools that keep one window)
    int32_t foreground, background;  // -1 the palette default
    int64_t icon;                // x in bits 0-15, y in bits 16-31; tool_no_icon for none
    int16_t placement[4];        // x, y, width, height of the output window
    uint8_t tool_class;
    int32_t auto_flag;
    uint8_t palette_state;
    uint8_t kind;
};
#pragma pack(pop)

// Kind 1, "Tree Diagram".
struct tag_tree_settings {
    yfont fonts[5];  // tried largest first
    int32_t depth;
    int32_t uses_depth;
    uint8_t tree_type;  // 0 causes, 1 uses, 2 both
    uint8_t follow_initial;
    uint8_t follow_dynamic;
    uint8_t thickness_from_arrow;
    uint8_t colour_from_arrow;
    uint8_t polarity_from_arrow;
    uint8_t filters[9];  // levels, auxiliaries, data, initials, constants, lookups, test inputs, constraints, (unsaved)
};

// Kind 4, "Document".
struct tag_document_settings {
    yfont font;
    int32_t line_width;
    uint8_t values_constants;     // constants and lookups among the causes (workbench scope)
    uint8_t cause_comments;
    uint8_t values_other;         // values of the other causes (workbench scope)
    uint8_t units_check;
    uint8_t numbering;
    uint8_t equations;
    uint8_t reserved[3];
    uint8_t wrapped_comments;
    uint8_t comments;
    uint8_t to_file;
    uint8_t units_range;
    uint8_t use_comments;
    uint8_t uses;
    uint8_t own_value;
    uint8_t scope;  // 0 workbench variable, 1-3 whole model, 4 selected on the view, 5 all of the view
    uint8_t reserved4;
    uint8_t order;      // 0 model, 1 symbol table, 2 by group, 3 by type and dependency
    uint8_t text_form;  // 0 as written, 1 regenerated, 2 listing form
};

// Kind 13, "Runs Compare".
struct tag_compare_settings {
    float rel_tolerance;
    float abs_tolerance;
    yfont font;
    uint8_t classes[6];  // levels, auxiliaries, data, initials, constants, lookups
    uint8_t reserved[2];
    uint8_t game_inputs;
};

// Kind 5, "Table".
struct tag_table_settings {
    yfont table_font;
    float stat_time;          // the array layout's time when stat_time_choice is 3
    float column_interval;    // the model's output interval is used when larger
    float relative_tolerance, absolute_tolerance;  // of the changed-levels layout
    float time_tolerance;     // matching tolerance kept with the saved columns (not in the line)
    float spare_number;
    int32_t label_width, value_width;  // in widths of "0"
    // The saved columns, so that later runs line up under them (not in the line).
    int32_t saved_column_count, saved_time_count;
    uint32_t saved_times, saved_columns, saved_time_name;  // word offsets in the tool's block
    uint8_t changed_levels;
    uint8_t variable_choice;
    uint8_t causes_flag_1, causes_flag_2;
    uint8_t number_style;
    uint8_t kind_filter[9];
    uint8_t follow_rows;  // handed to the table window; its one-column-per-variable layout
    uint8_t stat_time_choice;
    uint8_t array_layout;
    uint8_t series_hook;
    char number_format[8];
};
static_assert(sizeof(tag_table_settings) == 120);

// Kind 2, the text editor: the files it opens and the font it shows them in.
struct tag_text_editor_settings {
    yfont font;
    char file_mask[30];  // such as "*.cin": at most 29 bytes and the terminating zero
    uint8_t flag;
};

// Kind 8, "Strip Graph".
struct tag_strip_graph_settings {
    yfont text_fonts[3];       // tried in this order until the page fits
    int32_t strips_per_page;   // raised to 1 when read smaller
    int32_t max_pages;         // more pages make the tool ask first; raised to 1
    int32_t strip_width;       // tenths of a centimetre
    int32_t strip_height;
    float reserved_number;
    uint8_t plot_style;        // 0 lines, else point symbols
    uint8_t variable_choice;   // 0 causes, 1 uses, 3 all, 4 selected on the view, 5 all of the view
    uint8_t causes_flag_1, causes_flag_2;
    uint8_t x_axis_mode;
    uint8_t show_comments;
    uint8_t reserved_flag;
    uint8_t kind_filter[9];
};

// Kind 7, "Graph".
#pragma pack(push, 1)
struct tag_graph_tool_settings {
    yfont fonts[6];
    uint32_t title, text_a, text_b;  // word offsets in the tool's block, 0 none
    float width, height;
    uint8_t size_code;
    uint8_t graph_type;
    uint8_t dots;
    uint8_t label_intervals;
    uint8_t fixed_x_divisions;
    uint8_t spare[11];
    uint8_t spare_unsaved;
    uint8_t options;
    uint8_t legend_flags;
    uint8_t skip_empty;
};
#pragma pack(pop)
static_assert(sizeof(tag_graph_tool_settings) == 280);

// One row of the tool-type table of tool-set files.
struct tag_tool_type {
    const char *name;  // the type field of a tool-set file
    uint8_t tool_class;
    uint8_t kind;
};
extern const tag_tool_type analysis_tool_types[9];

// The row of the analysis table named type (case as written); null when none.
const tag_tool_type *find_analysis_tool_type(const char *type);

// op 0 (initialise) or 1 (write) on a tool of a kind. With a null tool: the size of the
// kind's settings record (0 for kinds without settings and kinds not registered).
// op 0: defaults, run operation and icon; with line set, reads the next line of the
// current line input and applies it as the kind's option-set line (kinds without
// settings read none); icons that depend on settings follow the values read.
// op 1: writes the option-set line (and the Graph's three text lines) to file; kinds
// without settings write nothing. Kinds not registered do nothing. The result of op 0
// and 1 carries no meaning.
int32_t register_tool(int op, tool_hnd tool, FILE *file, char *line, int kind);

// A new tool of a type-table row named name, initialised with op 0 and no line; null when
// out of memory. Free with tool_free.
// The engine's six default graph fonts: the second default font for legends and labels, the
// first for titles.
void graph_default_fonts(yfont fonts[6]);
tool_hnd tool_new(const tag_tool_type *type, const char *name);
void tool_free(tool_hnd tool);

// The tool record, its settings record (null for kinds without one) and its name.
tag_tool_rec *tool_record(tool_hnd tool);
void *tool_settings(tool_hnd tool);
const char *tool_name(tool_hnd tool);
// The tool's text at word offset off (the empty text for 0).
const char *tool_text(tool_hnd tool, uint32_t off);

// The option-set line of kind's settings as it is read and written; null for kinds
// without settings (and the Graph, whose line is the first of four).
const toptset_field *tool_option_fields(int kind);

// The icon cell a tool of kind gets from its settings (after its options changed).
int64_t tool_settings_icon(int kind, const void *settings);

// Kind 5 defaults, run operation and icon.
void set_table_tool_defaults(tag_table_settings *settings, tag_tool_rec *tool);

// Where the text a tool would show in its window goes when no window is made: a file,
// or (file null) the lines of the text output channel kept in memory, which the caller
// reads with output_lines or join_lines after the run.
struct tag_tool_output {
    FILE *file;
};

// Runs the tool over model on the calling thread with output, holding scratch memory for
// the run. model is the session's current model: what the tool reads through the session
// (runs, values) is of that model; session is what the tool reads of the session that runs
// it. Returns 1 when the tool ran, 0 when it has no run operation.
int run_analysis_tool(model_hnd model, tool_hnd tool, const tag_tool_output *output, const tag_tool_session &session);

// For the tools: makes the text destination of a tool's window. With a window opened
// by the window layer output goes there (kind 2); headless it goes to the run's file
// (kind 3, lines ended by line feeds) or to memory. Returns 1.
int tool_text_destination(const char *title, int line_length, int width);
// The headless output of the running tool; null outside run_analysis_tool.
const tag_tool_output *tool_headless_output();
