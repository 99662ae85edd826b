// The parts of graph series collection that work on values alone: cumulative and stacked
// series, a scale group's y range, the lines at 0 and 1, and the x divisions chosen for a
// range.
#pragma once

#include <cstdint>

// One series as collected: its times and values and their count.
struct tag_graph_series {
    float *times;
    float *values;
    int32_t count;
};

// Replaces the values by their running integral: the value at point p becomes the sum over
// the earlier points q of value(q) x (time(q+1) - time(q)); the first point becomes 0.
void cumulate_series(tag_graph_series *s);

// Stacks the series of a group on the first: every series below stack_limit (all when 0)
// must have the first's point count and times, else message 697 (kind 8) with the group's
// label and -1, nothing changed. Then each holds the sum of itself and those before it. 1.
int stack_series(tag_graph_series *series, int32_t n, int32_t stack_limit, const char *group_label);

// The smallest and largest x of a series with points, missing values left out: its first
// and last time on a time axis, but anywhere along it for another x variable, whose values
// swing back and forth. False when no point has an x.
bool series_x_span(const tag_graph_series &s, double *low, double *high);

// Widens *low and *high (FLT_MAX / -FLT_MAX when unset) to the values of a group's series
// whose x lies within [x0, x1]; missing values are left out. A bound still unset gives 0 to
// 100. Otherwise readable bounds are taken, with rounding 1 when the bounds are equal,
// with 2 also when the values moved a bound; 0 never.
void group_y_range(const tag_graph_series *series, int32_t n, double x0, double x1, int rounding, double *low,
                   double *high);

// Position (0 to 10000 from the top) of the line at value v in the range, 0 when v is
// not strictly inside it.
int16_t graph_value_line(double v, double low, double high);

// The x divisions of the range x0 to x1: about the number of whole units (tenths, ...) it
// spans, at most 20 and at least 4; the default 4 when the range is empty or 10000 or more.
int16_t graph_x_divisions(double x0, double x1);
