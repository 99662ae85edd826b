// Where a new output window opens among the open ones: its given place, kept off the main
// window's bars, beside the open windows where there is room, else one step on; and the
// first size of a report, a share of the free area.
#include <gtest/gtest.h>

#include "gui/output/output_placement.h"

namespace {

TEST(OutputPlacement, GivenPlaceBesideOrOneStepOn)
{
    // a main window over the whole screen; its sketch below the menu and tool bars
    const wxRect main(0, 0, 1600, 1200), sketch(38, 122, 1100, 1000);
    const wxRect graph(38, 122, 434, 338);
    struct Case {
        int row;
        wxRect window;
        std::vector<wxRect> open;
        wxPoint expected;
    } cases[] = {
        {1, wxRect(38, 122, 434, 338), {}, wxPoint(38, 122)},                    // nothing open: as given
        {2, wxRect(0, 0, 434, 338), {}, wxPoint(38, 122)},                       // not over the menu bar
        {3, wxRect(-1700, 40, 434, 338), {}, wxPoint(-1700, 40)},                // another screen: as given
        {4, wxRect(600, 500, 300, 200), {graph}, wxPoint(600, 500)},             // free of the open window
        {5, wxRect(38, 122, 627, 506), {graph}, wxPoint(38 + 434 + 6, 122)},     // the table beside the graph
        {6, wxRect(38, 122, 700, 506), {graph}, wxPoint(38, 122 + 338 + 6)},     // too wide beside: below
        // no room beside or below: one step on from the open corner
        {7, wxRect(38, 122, 1000, 900), {graph}, wxPoint(38 + 28, 122 + 28)},
        {8, wxRect(38, 122, 1000, 900), {graph, wxRect(66, 150, 1000, 900)}, wxPoint(38 + 56, 122 + 56)},
        // the title bar would leave the sketch: again at its top, a step further right
        {9, wxRect(38, 1100, 1000, 990), {wxRect(38, 1100, 400, 90)}, wxPoint(38 + 28, 122)},
        // an open window at the far right and bottom: no room right of it or below, so left
        // of it, else above it (before, one step on, over it)
        {10, wxRect(622, 500, 516, 600), {wxRect(622, 500, 516, 600)}, wxPoint(622 - 6 - 516, 500)},
        {11, wxRect(38, 822, 1100, 300), {wxRect(38, 822, 1100, 300)}, wxPoint(38, 822 - 6 - 300)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(place_output_window(c.window, main, sketch, c.open, 28, 6), c.expected) << "row " << c.row;
    EXPECT_EQ(place_output_window(wxRect(0, 0, 100, 100), main, wxRect(), {graph}, 28, 6), wxPoint(0, 0))
        << "without a sketch the place stays as given";
}

TEST(OutputPlacement, FirstSizeSharesTheFreeArea)
{
    const wxSize report(800, 800);
    struct Case {
        int row;
        wxRect free;
        int across;
        wxSize expected;
    } cases[] = {
        {1, wxRect(38, 122, 1560, 1030), 3, wxSize((1560 - 2 * 6) / 3, 800)},  // three side by side
        {2, wxRect(38, 122, 1560, 600), 3, wxSize(516, 600)},                  // no higher than the sketch
        {3, wxRect(0, 0, 3000, 2000), 3, report},                               // room enough: as wanted
        {4, wxRect(), 3, report},                                               // no sketch: as wanted
        {5, wxRect(0, 0, 10, 10), 3, wxSize(1, 10)},                            // never below one pixel
        {6, wxRect(900, 122, 600, 1030), 3, wxSize(600, (1030 - 2 * 6) / 3)},  // a tall strip: one under another
    };
    for (const Case &c : cases) EXPECT_EQ(fit_to_free_area(report, c.free, c.across, 6), c.expected) << "row " << c.row;
}

TEST(OutputPlacement, TheFreeAreaLeavesTheDrawingSeen)
{
    const wxRect sketch(38, 122, 1560, 1000);
    struct Case {
        int row;
        wxRect drawing;
        wxRect expected;
    } cases[] = {
        // a drawing at the top left: the strip below it is the larger one
        {1, wxRect(148, 180, 590, 293), wxRect(38, 479, 1560, 643)},
        // a wide drawing, low: the strip above it
        {2, wxRect(38, 700, 1560, 300), wxRect(38, 122, 1560, 572)},
        // a drawing down the left side: the strip right of it
        {3, wxRect(38, 122, 500, 1000), wxRect(544, 122, 1054, 1000)},
        // a drawing on the right, its strips left and below: left is larger
        {4, wxRect(1000, 122, 400, 800), wxRect(38, 122, 956, 1000)},
        // the drawing fills the sketch: the right third
        {5, wxRect(0, 100, 1700, 1100), wxRect(38 + 1560 - 520, 122, 520, 1000)},
        // strips narrower than the minimum do not count
        {6, wxRect(138, 222, 1360, 800), wxRect(38 + 1560 - 520, 122, 520, 1000)},
        // no drawing, or one scrolled out of sight: the whole sketch
        {7, wxRect(), sketch},
        {8, wxRect(2000, 122, 300, 300), sketch},
    };
    for (const Case &c : cases)
        EXPECT_EQ(free_area_beside_drawing(sketch, c.drawing, 200, 6), c.expected) << "row " << c.row;
    // a tall sketch filled: its bottom third
    EXPECT_EQ(free_area_beside_drawing(wxRect(0, 0, 600, 900), wxRect(0, 0, 600, 900), 200, 6),
              wxRect(0, 600, 600, 300));
}

}  // namespace
