// The Table tool and custom tables: the values of a group of variables in every display
// run, one row per element and run, one column per table time (or, in the array layout,
// one subscript spread across the columns at one time); single values get a row of their
// own, lookups a pair of rows of their points. The columns are picked from a run's saved
// times and every series is matched to them by nearest time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

struct tag_engine_preferences;

// The columns of a table: the saved times and, per column, the index of its saved time
// (-1 none), with the matching tolerance they were picked with.
struct tag_table_columns {
    std::vector<float> times;
    std::vector<int32_t> columns;
    double tolerance;
};

constexpr int32_t table_max_columns = 8000;

// Columns at start, start + interval, ... up to end from the saved times of the run
// (index run, kind letter kind) read as the series of time_name, and the extra time put
// in time order among them. start, end and extra null (or missing) take the model's
// time-axis start, end and marked time; an interval of 0 or less takes the model's output
// interval, else 1. 1, or 0 after message 1648 (kind 8) when the times cannot be read.
int build_table_times(model_hnd model, const char *time_name, tag_table_columns *out, double interval,
                      const double *start, const double *end, const double *extra, char kind, int run);

// The columns over out->times (rising): one per interval step from `from` up to `to`
// where a saved time lies within the wide tolerance (half the saved step, at most half the
// interval), and with has_marked the saved time nearest the marked time (within the
// narrow tolerance, else the last), in time order. Sets out->columns and out->tolerance.
void pick_table_columns(tag_table_columns *out, double from, double to, double interval, bool has_marked,
                        double marked);

struct tag_table_settings;
// The element references the Table tool with settings s lists for the current workbench
// variable (by its variable choice and cause flags, under its kind filter), in table
// order, and in *title what the list is ("\"name\" and its causes "). Empty when there is
// nothing to list.
std::vector<std::string> table_tool_references(model_hnd model, const tag_table_settings *s, std::string *title);

// Shows a custom table definition (a table record of the model's graph set, its texts and
// lines in block): its lines' variables in the model's display runs under columns picked
// from the first line's run, after the row of column times unless the definition drops
// it. The rows also go to the text output channel as the window would show them under the
// caller's preferences (table_decimal_comma). The table record (free it with
// destroy_table_window), or null after message 1650 (no line names a run there is) or
// 1648 (the run's times cannot be read).
void *show_custom_table(model_hnd model, void *definition, tag_hblk_head **block,
                        const tag_engine_preferences &preferences);
// Shows a custom table definition where no window can keep it: its rows go to the text
// output channel and the record is let go. Always null.
void *open_custom_table_output(model_hnd model, void *definition, tag_hblk_head **block,
                               const tag_engine_preferences &preferences);

// One value per column: the value whose time is nearest the column's time within the
// tolerance, else the missing value. Times rise; each source point serves one column.
void match_to_table_times(const float *values, const float *times, int64_t n, const tag_table_columns *columns,
                          float *out);
