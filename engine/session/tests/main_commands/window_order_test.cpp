// The window-free rules of the classic window layers.
#include "engine/session/window_order.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowOrder, ClampKeepsHalfTheWindowInside)
{
    struct row {
        int n;
        int32_t value, size, limit, expected;
    } rows[] = {
        {1, 10, 100, 500, 10},   // inside
        {2, -30, 100, 500, 0},   // never left of the edge
        {3, 460, 100, 500, 450},  // half of it would leave: pulled back
        {4, 450, 100, 500, 450},  // exactly half inside stays
        {5, 700, 100, 40, 0},     // a limit smaller than half the size
    };
    for (const row &r : rows) EXPECT_EQ(clamp_to_extent(r.value, r.size, r.limit), r.expected) << "row " << r.n;
}

TEST(WindowOrder, CascadeStepsRightAndDownAndWrapsAtTheEdges)
{
    // one sequence in a 160 x 100 area, windows of 100 x 50
    const int32_t want[][2] = {{20, 0}, {40, 20}, {60, 40}, {20, 0}, {40, 20}};
    int32_t x = 0, y = 0;
    for (int i = 0; i < 5; i++) {
        cascade_step(&x, &y, 100, 50, 160, 100);
        EXPECT_EQ(x, want[i][0]) << "call " << i + 1;
        EXPECT_EQ(y, want[i][1]) << "call " << i + 1;
    }
}

TEST(WindowOrder, CascadeStaysInsideSmallAreasAndWrapsToTheTop)
{
    struct row {
        int n;
        int32_t x, y, w, h, width, height, want_x, want_y;
    } rows[] = {
        {1, 0, 0, 100, 50, 110, 100, 10, 0},    // 20 + 100 crosses 110: back to 110 - 100
        {2, 0, 0, 200, 50, 160, 100, 0, 0},     // wider than the area: its left edge
        {3, 20, 40, 100, 50, 500, 100, 40, 0},  // down to 60, and 60 + 50 crosses 100
        {4, 20, 0, 100, 150, 500, 100, 40, 0},  // taller than the area: always the top
        {5, 40, 0, 100, 50, 120, 100, 20, 20},  // 60 + 100 crosses 120: back to 20, one step down
        {6, 0, 0, 100, 50, 120, 100, 20, 0},    // 20 + 100 meets the edge without crossing it
    };
    for (const row &r : rows) {
        int32_t x = r.x, y = r.y;
        cascade_step(&x, &y, r.w, r.h, r.width, r.height);
        EXPECT_EQ(x, r.want_x) << "row " << r.n;
        EXPECT_EQ(y, r.want_y) << "row " << r.n;
    }
}

TEST(WindowOrder, PairListGrowsMovesToFrontUpdatesAndRemoves)
{
    tag_window_pair_list list;
    int ids[25];
    auto handler = [](void *, void *, int, tag_window_pair_list *) { return 1; };
    for (int i = 0; i < 25; i++) ASSERT_EQ(window_pair_add(&list, &ids[i], nullptr, 0), 1);
    EXPECT_EQ(list.count, 25);
    EXPECT_EQ(list.capacity, 30);
    // an existing window keeps its place and takes the new handler
    window_pair_add(&list, &ids[3], handler, 0);
    EXPECT_EQ(list.count, 25);
    EXPECT_EQ(window_pair_find(&list, &ids[3]), 3);
    EXPECT_EQ(list.handlers[3], handler);
    // to the front: the ones before it move back one place
    window_pair_add(&list, &ids[10], nullptr, 1);
    EXPECT_EQ(list.count, 25);
    EXPECT_EQ(list.windows[0], &ids[10]);
    EXPECT_EQ(list.windows[1], &ids[0]);
    EXPECT_EQ(list.windows[11], &ids[11]);
    EXPECT_EQ(window_pair_remove(&list, &ids[0]), 1);
    EXPECT_EQ(window_pair_remove(&list, &ids[0]), 0);
    EXPECT_EQ(list.count, 24);
    EXPECT_EQ(list.windows[1], &ids[1]);
    window_pair_free(&list);
    EXPECT_EQ(list.count, 0);
}

TEST(WindowOrder, APlacementNeedsAllFiveNumbers)
{
    int32_t v = 7, x = 7, y = 7, w = 7, h = 7;
    EXPECT_EQ(parse_window_placement("1-x=10,y=20,w=300,h=200", &v, &x, &y, &w, &h), 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(parse_window_placement("0-x=1,y=2,w=3", &v, &x, &y, &w, &h), 0);
    EXPECT_EQ(x, 10) << "left as it was";
    EXPECT_EQ(parse_window_placement("", &v, &x, &y, &w, &h), 0);
    EXPECT_EQ(parse_window_placement(nullptr, &v, &x, &y, &w, &h), 0);
}

}  // namespace
