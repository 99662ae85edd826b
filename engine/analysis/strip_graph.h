// The Strip Graph tool without its windows: the variables it shows (the workbench variable
// with its causes or uses, all variables, or those of the sketch view), their division
// into pages of time strips, constants and lookups, and each page's data read from the
// display runs into plot points (0 to 10000, y from the top of its strip).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/runtime/yfont.h"
#include "engine/analysis/graph_options.h"
#include "engine/analysis/tool_registry.h"

struct tag_var_node;

// One run's curve in one strip.
struct tag_strip_series {
    std::vector<uint16_t> x, y;
    int32_t capacity;  // points a live update may write: twice the count for the live run, else 0
};

struct tag_strip_page {
    std::string title;
    std::vector<std::string> run_names;  // display runs without the run-file extension
    std::string x_name, x_label;
    std::vector<std::string> date_labels;  // x_divisions + 1 dates of a calendar axis, else none
    float x_min, x_max;
    // Per strip: the names (elements), the comments when shown, the y range and the
    // positions (0 to 10000 from the top) of the lines at 0 and at 1 (0 none).
    std::vector<std::string> strip_names, strip_comments;
    std::vector<float> y_min, y_max;
    std::vector<uint8_t> y_dragged;  // 1: the range is the one the user dragged out, kept as it is
    std::vector<int16_t> zero_marks, one_marks;
    std::vector<tag_strip_series> series;  // strip-major: strip i, run r at i x runs + r
    std::vector<int64_t> live_slots;       // as series: value slot + 1, 0 none; empty outside live mode
    std::vector<std::string> constant_names, constant_comments;
    std::vector<float> constant_values;    // constant-major; the missing value when a run has none
    int32_t strip_width, strip_height;     // tenths of a centimetre
    int16_t y_divisions, x_divisions;      // at least 1
    int16_t x_axis_mode;
    int16_t gap_limit;    // largest joined x step in ten-thousandths of the range; 0 always joined
    int16_t time_marker;  // 0 to 10000 from the left; 0 none
    uint8_t plot_style, show_comments;
    int8_t x_label_kind, y_log_base;
    uint8_t lookup_page;
    yfont fonts[3];
};

// The pages of one run of the tool, which it keeps until its next run.
struct tag_strip_graph_pages {
    std::vector<tag_strip_page> pages;
};

// The measured page: the vertical scale the layout reached with the largest font, the
// drawing area's height and the text height, in device units.
struct tag_strip_fit {
    double vertical_scale;
    int32_t area_height;
    int32_t text_height;
};

// Pages of each kind and the constants that fit on one page.
struct tag_strip_plan {
    int32_t time_pages, constant_pages, lookup_pages;
    int32_t constants_per_page;  // at least 1
    bool paged;                  // the strips do not all fit on one page with the constants
};

// The variables the settings choose, into *head (scratch records, one per element name or
// per variable with its element names), and the page label into *label. The number of
// variables found; 0 when there is nothing to show.
int32_t strip_graph_variables(model_hnd model, const tag_strip_graph_settings *s, tag_var_node **head,
                              const char **label);

// How many time strips, constants and lookups the pages of a list show: each variable
// of the list by its type, with one entry per element (one for a variable without any).
struct tag_strip_counts {
    int32_t strips, constants, lookups;
};
tag_strip_counts strip_graph_counts(model_hnd model, const tag_strip_graph_settings *s, const tag_var_node *head);

// How nT strips, nK constants and nL lookups of nR runs go onto pages.
tag_strip_plan strip_graph_plan(int32_t nT, int32_t nK, int32_t nL, int32_t nR, int32_t strips_per_page,
                                const tag_strip_fit &fit);

// The fit assumed without a window: the requested area at the largest font.
tag_strip_fit strip_graph_headless_fit(const tag_strip_graph_settings *s);

// Builds and fills the pages of the list into out, each with options as
// fill_strip_graph_page. More pages than max_pages ask first (message 1010): No keeps the
// first page of each kind, Cancel makes none. The number of pages made.
int32_t build_strip_graph_pages(model_hnd model, const tag_strip_graph_settings *s, tag_graph_options *options,
                                const char *tool_title, tag_var_node *head, const char *label,
                                const tag_strip_fit &fit, tag_strip_graph_pages *out);

// Reads the page's strips (and constants) from the display runs. lookup_page 0 for time
// strips and constants, else the page holds lookups drawn against their x values. The
// divisions, marks, gaps and rounding come from options; the first strip takes the
// options' pending zoom (graph_options_take_zoom), so the caller settles it after.
void fill_strip_graph_page(model_hnd model, tag_strip_page *page, tag_graph_options *options, int lookup_page);

// While a simulation runs live (live_state, the session's, not 0): re-reads the live run's
// series of the page's strips that follow it and scales them again into their room (a
// series without room is emptied). A strip whose live values leave its range takes a
// range wide enough for them (rounded and marked as options say, unless the user dragged
// that range out), and its other runs' points are moved onto it. 1 when a series was
// read, so that the page's window is to be painted again; else 0.
int update_strip_graph_live(tag_strip_page *page, int live_state, const tag_graph_options &options);

// The tool's run operation: the pages of the chosen variables, kept with the tool.
void run_strip_graph_tool(model_hnd model, tool_hnd tool, const tag_tool_session &session);
