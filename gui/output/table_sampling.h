// The times a time-series table shows and its series brought onto them: a pick of the
// saved times at a chosen step, and each series' value at every picked time. No windows.
#pragma once

#include <vector>

#include "gui/output/GraphSeries.h"

// The times of source (rising) from the first not below from, each next one the saved time
// nearest last + step (the earlier on a tie) among those not above to; sampling stops at
// the first candidate below last + step - tolerance. A missing step takes every saved time
// in [from, to].
std::vector<double> compute_table_times(const std::vector<double> &source, double from, double to, double step,
                                        double tolerance);

// series.x becomes times and its y and baseY the values at them (the nearest saved value
// within tolerance, else missing). No times: series unchanged.
void resample_series(GraphSeries &series, const std::vector<double> &times, double tolerance);
