// The row and column views of an import grid: the lines the layout dialog lists, for
// cells with text, without text and missing, substituted cells, missing rows, and the
// column view's cut after its first hundred rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/classic/dialogs/import_grid_listing.h"
#include "engine/files/import/sheet_format.h"
#include "engine/runtime/language_file.h"

namespace {

using lines = std::vector<std::string>;

class GridListing : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadResourceStrings(0, nullptr), 1); }
    // Row 0: Time 1 2; row 1: a, an absent cell, c, an empty cell; row 2 missing; row 3: x.
    void SetUp() override
    {
        grid.set_cell(0, 0, "Time", false);
        grid.set_cell(0, 1, "1", false);
        grid.set_cell(0, 2, "2", false);
        grid.set_cell(1, 0, "a", false);
        grid.set_cell(1, 2, "c", false);
        grid.set_cell(1, 3, "", false);
        grid.set_cell(3, 0, "x", false);
    }
    tag_import_grid grid;
};

TEST_F(GridListing, RowAndColumnViewsMarkEveryCellWithoutText)
{
    struct row {
        int number;
        bool row_view;
        int index;
        lines expected;
    } const table[] = {
        {1, true, 0, {"001| Time", "002| 1", "003| 2"}},
        {2, true, 1, {"001| a", "002| --", "003| c", "004| --"}},
        {3, true, 2, {}},  // a row the sheet does not have
        {4, true, 9, {}},  // beyond the grid
        {5, false, 0, {"001| Time", "002| a", "003| --", "004| x"}},
        {6, false, 2, {"001| 2", "002| c", "003| --", "004| --"}},
        {7, false, 7, {"001| --", "002| --", "003| --", "004| --"}},
    };
    for (const row &r : table)
        EXPECT_EQ(r.row_view ? grid_row_lines(grid, r.index) : grid_column_lines(grid, r.index), r.expected)
            << "row " << r.number;
}

TEST_F(GridListing, ASubstitutedCellShowsItsNewText)
{
    grid.rows[1]->substituted.emplace_back(2, "C2");
    EXPECT_EQ(grid_row_lines(grid, 1), (lines{"001| a", "002| --", "003| C2", "004| --"}));
    EXPECT_EQ(grid_column_lines(grid, 2)[1], "002| C2");
}

// A WK1 sheet's rows all reach its widest: the row view lists a row's missing cells up to it.
TEST_F(GridListing, RowsReachTheSpanOfTheirSheet)
{
    grid.row_span = 5;
    EXPECT_EQ(grid_row_lines(grid, 0), (lines{"001| Time", "002| 1", "003| 2", "004| --", "005| --"}));
    EXPECT_EQ(grid_row_lines(grid, 2), lines{}) << "a row the sheet does not have";
}

TEST(GridListingLong, TheColumnViewStopsAfterAHundredRows)
{
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    for (int rows : {100, 250}) {
        tag_import_grid grid;
        for (int r = 0; r < rows; r++) grid.set_cell(r, 0, std::to_string(r + 1), false);
        const lines shown = grid_column_lines(grid, 0);
        ASSERT_EQ(shown.size(), rows == 100 ? 100u : 101u) << rows;
        EXPECT_EQ(shown[99], "100| 100") << rows;
        if (rows > 100) {
            EXPECT_EQ(shown.back(), "Further values suppressed");
        }
    }
}

}  // namespace
