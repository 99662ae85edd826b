// The sensitivity-to-all tool kind's option record: its defaults and its one-line option
// set in tool-set files and a model's tool definitions.
//
// Option record (172 bytes), with the field type of the option-set line
// (0 integer "%d", 3 font text, 5 colour "%ld"):
//   0   i32 (0)            4   yfont (second default font)   44  colour 255 (red)
//   48  colour 0xFF0000    52  i32 switch (1)   56  i32 switch (1)   60  i32 switch (1)
//   64  i32 count (3)      68  colour 0        72  colour 255   76  colour 0xFF0000
//   80  yfont (first default font)   120 yfont (second default font)
//   160 i32 window width (600)   164 i32 window height (400)   168 i32 (0)
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/runtime/yfont.h"

constexpr int sens_to_all_tool_kind = 29;
constexpr int64_t sens_to_all_header_mark = -2000;

struct tag_sens_to_all_options {
    int32_t constant_order;      // 0 to 3: the results' first order (largest change first,
                                 // smallest first, names A to Z, Z to A)
    yfont chart_font;            // the results chart's texts
    int32_t minus_colour;        // bars of the -10 % runs
    int32_t plus_colour;         // bars of the +10 % runs
    int32_t hide_no_effect;      // leave out constants whose changes are both about 0
    int32_t show_bar_values;     // write each bar's value
    int32_t show_hover_text;     // a text about the constant under the pointer
    int32_t graphs_per_row;      // small graphs in a row of a graph page
    int32_t base_line_colour;    // small graphs' lines: the base run,
    int32_t minus_line_colour;   // the -10 % run
    int32_t plus_line_colour;    // and the +10 % run
    yfont graph_title_font;      // small graphs' title (its colour also the axis titles')
    yfont graph_label_font;      // small graphs' axis labels and titles
    int32_t window_width, window_height;
    int32_t what_to_show;        // the measure shown, 0 to 4 (5 to 8 reach it only here)
};
static_assert(sizeof(tag_sens_to_all_options) == 172);

// The parts of a tool record this kind sets: the header fields it owns, then its options.
struct tag_sens_to_all_tool {
    void (*run)(tag_sens_to_all_tool *tool);
    int64_t mark;
    tag_sens_to_all_options options;
};

// Option record size (172), always. Without a tool nothing is touched. op 0 fills the
// defaults, the run routine and the header mark, then, with read_next set, reads the next
// line of the current line input and applies it as an option-set line (fields that do
// not parse keep their defaults). Another op with a file writes the option-set line.
int register_sens_to_all_tool(int op, tag_sens_to_all_tool *tool, FILE *file, int read_next);
// The kind's run routine: the tool does its work in its own window, so running does nothing.
void sens_to_all_tool_run(tag_sens_to_all_tool *tool);
// Applies one option-set line to options; fields that do not parse keep their value.
void sens_to_all_read_line(tag_sens_to_all_options *options, const char *line);
// The option-set line of options, ending in a line feed, to file.
void sens_to_all_write_line(const tag_sens_to_all_options *options, FILE *file);
