// The statistics row of a table and the placing of a new window like an older one.
#include <gtest/gtest.h>
#include <wx/grid.h>

#include "gui/output/output_helpers.h"

namespace {

// Fills row 0 of a fresh nine-column table from a list of numbers and compares the cells as text;
// dashes written beforehand show which cells the call leaves alone.
TEST(OutputHelpers, StatisticsRow)
{
    // For 3, 1, 2 the deviation divides by the count, sqrt(2 / 3) = 0.816497, and over the mean 2
    // gives 0.408248.
    struct Row {
        int row;
        std::vector<double> values;
        bool abbreviate;
        std::vector<const char *> cells;  // columns 0 to 8; "-" untouched
    } rows[] = {
        {1, {}, false, {"0", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {2, {3, 1, 2}, false, {"3", "1", "3", "2", "2", "0.816497", "0.408248", "2", "3"}},
        {3, {-1, 1}, false, {"2", "-1", "1", "0", "0", "1", "-", "1", "1"}},  // mean 0
        {4, {2500000, 4, 1, 3}, true, {"4", "1", "2.5 M", "625002", "3.5", "1.08253 M", "1.73204", "4", "2.5 M"}},
    };
    for (const Row &r : rows) {
        wxGridStringTable table(1, 9);
        for (int c = 0; c < 9; c++) table.SetValue(0, c, wxASCII_STR("-"));
        // A copy, because the call sorts its list in place and the row is const.
        std::vector<double> values = r.values;
        FillStatisticsRow(&table, values, 0, r.abbreviate, {0.5, 1.0});
        for (int c = 0; c < 9; c++)
            EXPECT_EQ(table.GetValue(0, c), wxString::FromUTF8(r.cells[c])) << "row " << r.row << " column " << c;
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "row " << r.row;
    }
}

}  // namespace
