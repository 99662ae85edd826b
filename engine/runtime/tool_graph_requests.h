// The requests with which the Graph and Strip Graph tools, and the bar graph at a time,
// hand their output to the toolkit GUI's graph windows (gui_services): what the tool's
// settings and the screen drawing options ask of the graph, nothing of how it is drawn.
#pragma once

#include <cstdint>

#include "engine/runtime/yfont.h"

struct tag_hblk_head;

// The Graph tool: one graph of the workbench variable (or the variables selected on the
// sketch) over every display run.
struct tag_tool_graph_request {
    tag_hblk_head **model;
    bool use_selection;        // the variables selected on the sketch
    bool cumulative;           // graph type 1
    bool stack_series;         // graph type 2
    bool show_markers;
    bool black_and_white;
    bool patterns;
    bool labels_between_ticks;
    bool show_legend;
    bool keep_empty_series;
    const char *title_text;    // UTF-8, null or empty: none
    const char *caption_text;
    const char *footer_text;
    const yfont *fonts[4];     // title, number labels, legend, plot caption; null: the default
    int8_t size_option;        // 0 custom (custom_width x custom_height), 1 to 4 fixed sizes
    int32_t axis_mode;         // 0 one y axis per units, 1 one per series, 2 one for all
    float custom_width, custom_height;  // centimetres with the metric option, else inches
};

struct tag_strip_graph_settings;

// The Strip Graph tool: one strip per variable of a list, in windows of at most
// per_window strips.
struct tag_strip_graph_request {
    tag_hblk_head **model;
    int32_t list_mode;         // 0 causes, 1 uses, 3 all, 4 selected, 5 the view's, else the variable
    int32_t max_windows;       // more windows than this ask first
    int32_t per_window;
    bool show_markers;
    bool black_and_white;
    bool patterns;
    bool labels_between_ticks;
    const yfont *font;         // title, number labels and legend; null: the default
    bool list_initial;         // causes follow the levels' initial side
    bool list_dynamic;         // causes follow the levels' rate side
    // The kinds listed: levels, auxiliaries, data, initials, constants, lookups, test
    // inputs, constraints, (unused); 0 leaves a kind out.
    uint8_t kind_filter[9];
    float strip_width, strip_height;  // one strip's plot, centimetres
    const tag_strip_graph_settings *settings;  // the whole settings record (classic pages)
    const char *tool_title;
};

// Which time a bar graph shows.
enum : int8_t {
    bar_time_start = 0,     // the start of the graph time range
    bar_time_end = 1,       // its end
    bar_time_explicit = 3,  // explicit_time
    bar_time_whole = 5,     // no one time: every saved value
    // any other value: the current time of the time range
};

// A bar graph of the values the selected variables (or the workbench variable) take at
// one time, one bar per variable and display run.
struct tag_bar_graph_request {
    tag_hblk_head **model;
    const yfont *font;      // number labels, title and legend; null: the default
    bool black_and_white;
    bool patterns;
    int8_t time_choice;     // bar_time_...
    double explicit_time;   // the time for bar_time_explicit, taken as it is
};

// How the screen drawing option byte (bits 0-1 colour mode, bits 2-3 patterns) reads.
inline bool screen_black_and_white(uint8_t options) { return (options & 3) == 2; }
inline bool screen_patterns(uint8_t options)
{
    int p = (options >> 2) & 3;
    return p == 1 || p == 3 || (p == 0 && screen_black_and_white(options));
}
