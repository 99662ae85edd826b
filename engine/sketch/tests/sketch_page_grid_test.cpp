// The page grid of a printed sketch: page sizes on the screen, the first page-break line of
// a scrolled window and the span of a page-aligned print.
#include "engine/sketch/sketch_page_grid.h"

#include <gtest/gtest.h>

namespace {

TEST(SketchPageGrid, APageIsItsPrintableLengthLessOneInchOnTheScreen)
{
    // 8 inches printable at 300 dots an inch are 7 inches: 672 pixels at 96
    EXPECT_EQ(page_grid_side(2400, 300, 96, 0), 672);
    // no printer (or a page without room): 7.2 by 9.7 inches of the screen
    EXPECT_EQ(page_grid_side(0, 300, 96, 0), 691);
    EXPECT_EQ(page_grid_side(0, 300, 96, 1), 931);
    EXPECT_EQ(page_grid_side(2400, 0, 96, 1), 931);
}

TEST(SketchPageGrid, TheFirstBreakIsAtOrRightOfTheWindowsEdge)
{
    struct row {
        int n;
        int32_t origin, page, first;
    } rows[] = {
        {1, 0, 700, 0},      // unscrolled: the line at the sketch's origin
        {2, 100, 700, 600},  // scrolled 100 right: the next page's line
        {3, 700, 700, 0},
        {4, 1500, 700, 600},
        {5, -100, 700, 100},  // scrolled left of the origin: the origin's line
    };
    for (const row &r : rows) EXPECT_EQ(first_page_break(r.origin, r.page), r.first) << "row " << r.n;
}

TEST(SketchPageGrid, APageAlignedPrintCoversWholePages)
{
    struct row {
        int n;
        int32_t min, max, page, from, to;
    } rows[] = {
        {1, 100, 500, 700, 0, 700},
        {2, 600, 800, 700, 0, 1400},     // across a page break: two pages
        {3, 700, 1399, 700, 700, 1400},  // a minimum on the line starts that page
        {4, -50, 300, 700, -700, 700},   // left of the origin: the page before it
        {5, -900, -100, 700, -1400, 0},  // all left of it
    };
    for (const row &r : rows) {
        int32_t from = 0, to = 0;
        page_aligned_span(r.min, r.max, r.page, &from, &to);
        EXPECT_EQ(from, r.from) << "row " << r.n;
        EXPECT_EQ(to, r.to) << "row " << r.n;
    }
}

}  // namespace
