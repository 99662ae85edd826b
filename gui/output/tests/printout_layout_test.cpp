// Page layout of the output printout: page counts, tiles clipped at the content's edges,
// a centred single page, and margins raised to the printer's unprintable ones.
#include <gtest/gtest.h>

#include "gui/output/wxPelgorPrintout.h"

namespace {

TEST(PrintoutLayout, PageCounts)
{
    const wxRect page(30, 40, 100, 200);
    struct row {
        int n;
        wxRect content;
        int pages;
    } rows[] = {
        {1, {0, 0, 100, 200}, 1},  // exactly the page
        {2, {0, 0, 101, 200}, 2},  // one pixel wider: two across
        {3, {0, 0, 250, 401}, 9},
        {4, {0, 0, 10, 10}, 1},
    };
    for (const row &r : rows) EXPECT_EQ(print_page_count(r.content, page), r.pages) << "row " << r.n;
}

TEST(PrintoutLayout, TilesGoAcrossThenDownAndEndWithTheContent)
{
    const wxRect page(30, 40, 100, 200), content(5, 7, 250, 300);
    int count = print_page_count(content, page);
    ASSERT_EQ(count, 6);
    tag_print_layout second = print_page_layout(content, page, 2, count, true);
    EXPECT_EQ(second.clip, wxRect(105, 7, 100, 200));
    EXPECT_EQ(second.offset, wxPoint(-105, -7));
    tag_print_layout last = print_page_layout(content, page, 6, count, true);
    EXPECT_EQ(last.clip, wxRect(205, 207, 50, 100));  // right and bottom edge tile
}

TEST(PrintoutLayout, ASinglePageIsCentredOnlyWhenAsked)
{
    const wxRect page(30, 40, 100, 200), content(0, 0, 41, 50);
    tag_print_layout centred = print_page_layout(content, page, 1, 1, true);
    EXPECT_EQ(centred.clip, content);
    EXPECT_EQ(centred.offset, wxPoint(29, 75));  // (100 - 41) / 2 truncated
    tag_print_layout plain = print_page_layout(content, page, 1, 1, false);
    EXPECT_EQ(plain.offset, wxPoint(0, 0));
}

TEST(PrintoutLayout, MarginsAreRaisedToTheUnprintableOnesOnly)
{
    wxPageSetupDialogData setup;
    setup.SetMarginTopLeft(wxPoint(15, 3));
    setup.SetMarginBottomRight(wxPoint(2, 20));
    clamp_page_margins(setup, wxRect(5, 6, 7, 8));
    EXPECT_EQ(setup.GetMarginTopLeft(), wxPoint(15, 6));
    EXPECT_EQ(setup.GetMarginBottomRight(), wxPoint(7, 20));
}

}  // namespace
