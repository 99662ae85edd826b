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
        {9, wxRect(38, 1100, 1000, 900), {wxRect(38, 1100, 400, 90)}, wxPoint(38 + 28, 122)},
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
    };
    for (const Case &c : cases) EXPECT_EQ(fit_to_free_area(report, c.free, c.across, 6), c.expected) << "row " << c.row;
}

}  // namespace
