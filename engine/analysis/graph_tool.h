// The Graph tool's graph record without its window: the series of the workbench variable
// (or of the variables selected on the sketch view) over every display run, grouped into
// scale groups, read from the runs and turned into plot points (0 to 10000 in both
// directions, y from the top) with their axis ranges.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/runtime/yfont.h"
#include "engine/analysis/graph_options.h"
#include "engine/analysis/graph_scaling.h"
#include "engine/analysis/tool_registry.h"

struct tag_graph_group {
    std::string label;     // normally the units
    double y_min, y_max;   // FLT_MAX / -FLT_MAX: chosen from the data
    int32_t count;         // series in the group
};

struct tag_graph_points {
    std::vector<uint16_t> x, y;
    int32_t capacity;  // points a live update may write; 0 when the series is not refreshed
};

struct tag_graph_record {
    std::string title, window_title, stamp_a, stamp_b;
    std::string x_variable, x_title;
    double x_min, x_max;  // FLT_MAX / -FLT_MAX: chosen
    int16_t x_divisions;  // -1: chosen
    int16_t y_divisions;
    int16_t zero_line, one_line, time_line;
    std::vector<tag_graph_group> groups;
    // Per series, group-major: label, element name, loaded-run index, points.
    std::vector<std::string> labels, elements;
    std::vector<int> runs;
    std::vector<tag_graph_points> points;
    int32_t empty_series;
    int8_t dots;
    uint8_t graph_type;  // 0 plain, 1 cumulative, 2 stacked
    uint8_t legend_flags, skip_empty, label_intervals, soft_bounds, graph_style;
    int8_t stack_limit;
    yfont fonts[6];
    uint8_t ready;
    // Set by custom graph definitions only; empty when the definition leaves them out.
    std::vector<int8_t> widths;        // per series: line width (> 0) or minus a style
    std::vector<uint32_t> colours;     // per series palette colour
    std::vector<std::pair<int8_t, int8_t>> shapes;  // per series: shape and its number
    std::vector<std::string> x_tick_texts, y_tick_texts;
    std::vector<int32_t> x_tick_positions, y_tick_positions;  // 0 to 10000, y from the top
    std::string orientation;  // "LF" or "PF"
    // The page asked for: size code 0 custom (page_width x page_height, cm), 1 small,
    // 2 normal, 3 large, 4 very large.
    uint8_t size_code;
    float page_width, page_height;
    int32_t max_points;
    uint8_t x_not_time;  // the x variable is another variable than time
    int16_t bar_width;   // in x plot units; 0 none
    // In live mode: per series its value slot + 1 (0 not live), then the x variable's.
    std::vector<int64_t> live_slots;
};

// Reads every series of the record from its run, applies the cumulative and stacked
// modes, settles the x range and divisions and each group's y range, and makes the plot
// points. The number of series with data; 0 when none; -1 after message 697.
// With supplied (one series per record series), the values come from there, not from a run.
// A series of run -2 follows the running simulation: it gets its value slot and room for
// max_points points but no points yet. A calendar time axis gets one date text per grid
// line as x tick texts without positions (they sit at the grid lines).
// The marks, bars and rounding come from options; the first scale group takes the
// options' pending zoom (graph_options_take_zoom), so the caller settles it after.
int32_t collect_graph_series(model_hnd model, tag_graph_record *g, tag_graph_options *options, int tool_flag,
                             const tag_graph_series *supplied = nullptr);

// The Graph tool's record for model with the settings, opened; null (after message 691,
// kind 8, when nothing could be collected) when there is nothing to graph. Its series are
// collected with options, whose pending zoom it may take as collect_graph_series does.
tag_graph_record *build_graph_tool_record(model_hnd model, const tag_graph_tool_settings *s,
                                          tag_graph_options *options, const char *tool_name, const char *title,
                                          const char *text_a, const char *text_b);

// A time of the model in the displayed time base: unchanged unless the model's settings
// name a time base variable other than Time.
double graph_displayed_time(model_hnd model, double t);
// The dates of the grid lines of a time axis from x0 to x1 when the model shows dates on
// it (divisions + 1 texts, divisions counting as at least 1); none otherwise.
std::vector<std::string> graph_date_labels(model_hnd model, double x0, double x1, int divisions);

// Opens a built graph: from then on the record belongs to the output side, which keeps it
// until graph_close_output. Where the engine's own windows are installed a window shows
// it; without one the record is only kept. 0 when it cannot be opened (the caller still
// owns it).
int graph_open_output(tag_graph_record *g);
// Closes an open graph: its window goes, the custom graph definition showing it forgets
// it, and it is freed. A record that is not open is left alone.
void graph_close_output(tag_graph_record *g);
// The open graphs, oldest first.
std::vector<tag_graph_record *> graph_open_outputs();
