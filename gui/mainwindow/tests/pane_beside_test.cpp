// A pane asked to stand over the object it edits moves beside it, on the first side where
// it fits the display whole; elsewhere it stands where it was asked to, held inside.
#include "gui/mainwindow/pane_beside.h"

#include <gtest/gtest.h>

namespace {

TEST(PaneBeside, LeavesTheObjectClearOnTheFirstSideThatFits)
{
    const wxRect area(0, 0, 1600, 1200);
    const wxSize size(640, 500);
    const struct {
        int n;
        wxPoint preferred;
        wxRect avoid;
        wxPoint expected;
    } rows[] = {
        // 0: nothing in the way: where asked
        {0, {100, 100}, {900, 900, 80, 40}, {100, 100}},
        // 1: over the object: to its right, at the height asked for
        {1, {300, 280}, {260, 290, 90, 40}, {358, 280}},
        // 2: no room on the right: to its left
        {2, {1300, 280}, {1260, 290, 90, 40}, {612, 280}},
        // 3: a wide object near both edges: below it
        {3, {50, 100}, {20, 110, 1500, 40}, {50, 158}},
        // 4: asked outside the display: held inside, then clear of the object
        {4, {-50, 1100}, {0, 700, 60, 40}, {68, 700}},
        // 5: no empty box to avoid: where asked
        {5, {10, 10}, {}, {10, 10}},
    };
    for (const auto &r : rows) {
        const wxPoint at = place_pane_beside(area, size, r.preferred, r.avoid);
        EXPECT_EQ(at, r.expected) << "row " << r.n;
        EXPECT_TRUE(area.Contains(wxRect(at, size))) << "row " << r.n;
        if (!r.avoid.IsEmpty()) {
            EXPECT_FALSE(wxRect(at, size).Intersects(r.avoid)) << "row " << r.n;
        }
    }
}

}  // namespace
