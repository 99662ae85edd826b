// Services the output windows share: the statistics row of a table, and the placing of a
// new tool window where the user last had one of the same title.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

class wxGridTableBase;
class wxWindow;

// Statistics column order: count, minimum, maximum, mean, median, standard deviation,
// coefficient of variation, then one column per percentile.
enum { stats_count = 0, stats_min, stats_max, stats_mean, stats_median, stats_std_dev, stats_cv, stats_first_percentile };

// Sorts values and writes their statistics into row of table (numbers abbreviated when
// asked); the percentiles are fractions from 0 to 1. Without values only the count 0 is
// written; with a mean of 0 the coefficient of variation is left as it was.
void FillStatisticsRow(wxGridTableBase *table, std::vector<double> &values, int row, bool abbreviate,
                       const std::vector<double> &percentiles);

// Gives window the position and size of the newest window of listed (oldest first) whose
// recorded title, as titleOf reads it, is not empty and equals title; else leaves it.
void PlaceLikeSameTitledWindow(wxWindow *window, const wxString &title, const std::vector<wxWindow *> &listed,
                               const std::function<wxString(wxWindow *)> &titleOf);
