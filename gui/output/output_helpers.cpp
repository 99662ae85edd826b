// Statistics rows and the placing of new output windows.
#include "gui/output/output_helpers.h"

#include <algorithm>
#include <cmath>

#include <wx/grid.h>

#include "gui/app_support/newguiutils.h"

void FillStatisticsRow(wxGridTableBase *table, std::vector<double> &values, int row, bool abbreviate,
                       const std::vector<double> &percentiles)
{
    if (!table) return;
    // Sorts the caller's own vector; the minimum, maximum, median and percentiles below are all
    // read by position and depend on this order.
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    table->SetValue(row, stats_count, wxString::Format(wxASCII_STR("%zu"), n));
    // The other cells of the row keep whatever they held before.
    if (n == 0) return;
    auto number = [&](double v) {
        wxString format = wxASCII_STR("%g");
        return get_wxstring_number_abbreviated(abbreviate, format, v);
    };
    table->SetValue(row, stats_min, number(values.front()));
    table->SetValue(row, stats_max, number(values.back()));
    // With n = 5 this takes values[2]; with n = 4 it averages values[1] and values[2].
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    table->SetValue(row, stats_median, number(median));
    // one pass, steady for long lists of near values
    double mean = 0, sum = 0;
    // Running mean and sum of squared deviations: for 2 and 4 the mean goes 2, 3 and sum 0, 2, so
    // the deviation is sqrt(2 / 2) = 1. Counting from 1 keeps the division by k valid.
    for (size_t k = 1; k <= n; k++) {
        double v = values[k - 1];
        double d = v - mean;
        mean += d / static_cast<double>(k);
        sum += d * (v - mean);
    }
    double deviation = std::sqrt(sum / static_cast<double>(n));
    table->SetValue(row, stats_mean, number(mean));
    table->SetValue(row, stats_std_dev, number(deviation));
    if (mean != 0) table->SetValue(row, stats_cv, number(deviation / mean));
    for (size_t j = 0; j < percentiles.size(); j++) {
        double position = static_cast<double>(n) * percentiles[j];
        // The position is cut down, not interpolated: of 10 values, 0.25 gives 2.5 and so index 2,
        // while 1.0 gives 10, which the next line brings back to 9.
        size_t index = position > 0 ? static_cast<size_t>(position) : 0;
        if (index >= n) index = n - 1;
        table->SetValue(row, static_cast<int>(stats_first_percentile + j), number(values[index]));
    }
}

void PlaceLikeSameTitledWindow(wxWindow *window, const wxString &title, const std::vector<wxWindow *> &listed,
                               const std::function<wxString(wxWindow *)> &titleOf)
{
    if (!window || title.empty()) return;
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        // Skipping window itself lets the caller list it before placing it.
        if (!*it || *it == window || titleOf(*it) != title) continue;
        window->SetSize((*it)->GetRect(), wxSIZE_AUTO);
        return;
    }
}
