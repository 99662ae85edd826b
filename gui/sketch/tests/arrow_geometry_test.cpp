// Arrow geometry worked out by hand: straight arrows between boxes, circles through three
// points, and curved arrows that cannot be curves.
#include "gui/sketch/arrow_geometry.h"

#include <cmath>
#include <cstring>
#include <tuple>

#include <gtest/gtest.h>

namespace {

tag_node_object box(int x, int y, int w, int h, int shape = 3)
{
    tag_node_object n{};
    n.kind = sketch_kind_variable;
    n.x = static_cast<int16_t>(x);
    n.y = static_cast<int16_t>(y);
    n.width = static_cast<uint16_t>(w);
    n.height = static_cast<uint16_t>(h);
    n.shape = static_cast<uint8_t>(shape);
    return n;
}

// An arrow record with its points behind it, as the view pool keeps it.
struct arrow_with_points {
    tag_arrow_object head{};
    tag_arrow_point points[arrow_max_points]{};
};

arrow_with_points arrow(int route, std::initializer_list<tag_arrow_point> points)
{
    arrow_with_points a;
    a.head.kind = sketch_kind_arrow;
    a.head.route = static_cast<uint8_t>(route);
    a.head.size = sizeof(tag_arrow_object) + sizeof(tag_arrow_point) * points.size();
    int i = 0;
    for (const tag_arrow_point &p : points) a.points[i++] = p;
    a.head.n_points = static_cast<uint8_t>(points.size());
    return a;
}

TEST(ArrowGeometry, StraightArrowLeavesAndMeetsTheBoxes)
{
    tag_node_object from = box(0, 0, 20, 10), to = box(100, 0, 20, 10);
    arrow_with_points a = arrow(0, {{50, 0}});
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &from, &to, &g);
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.start_x, 20);
    EXPECT_EQ(g.start_y, 0);
    EXPECT_EQ(g.tip_x, 80);            // the head's tip on the far box's edge
    EXPECT_FLOAT_EQ(g.end_x, 66.0f);   // the head's base 14 units back
    EXPECT_EQ(g.arc[2], 0);
}

TEST(ArrowGeometry, StraightArrowWithoutHeadEndsAtTheEdge)
{
    tag_node_object from = box(0, 0, 20, 10), to = box(0, 100, 20, 10);
    arrow_with_points a = arrow(0x20, {{0, 50}});
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &from, &to, &g);
    EXPECT_EQ(g.start_y, 10);
    EXPECT_FLOAT_EQ(g.end_y, 90.0f);
    EXPECT_EQ(g.tip_y, 90);
}

TEST(ArrowGeometry, CircleThroughThreePoints)
{
    struct row {
        int n, x1, y1, xc, yc, x2, y2, ok, cx, cy, r;
    } rows[] = {
        {1, 0, 0, 50, 50, 100, 0, 1, 50, 0, 50},
        {2, 0, 0, 50, 0, 100, 0, 0, 0, 0, 0},      // on one line: no circle
        {3, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0},       // handle on the tail
        {4, 0, 0, 3000, 1, 6000, 0, 0, 0, 0, 0},   // far too large
    };
    for (const row &r : rows) {
        int cx = -1, cy = -1, radius = -1;
        EXPECT_EQ(circle_through_points(r.x1, r.y1, r.xc, r.yc, r.x2, r.y2, &cx, &cy, &radius), r.ok) << "row " << r.n;
        if (r.ok) {
            EXPECT_EQ(cx, r.cx) << "row " << r.n;
            EXPECT_EQ(cy, r.cy) << "row " << r.n;
            EXPECT_EQ(radius, r.r) << "row " << r.n;
        }
    }
}

TEST(ArrowGeometry, CurvedArrowStartsAndEndsOnTheCircleOutsideTheBoxes)
{
    tag_node_object from = box(0, 0, 10, 10), to = box(100, 0, 10, 10);
    arrow_with_points a = arrow(1, {{50, -50}});
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &from, &to, &g);
    ASSERT_NE(g.arc[2], 0);
    EXPECT_EQ(g.arc[0], 0);
    EXPECT_EQ(g.arc[1], -50);
    EXPECT_EQ(g.arc[2], 100);
    // the clipped ends lie on the circle, just outside each box
    for (auto [x, y, cx] : {std::tuple{g.start_x, g.start_y, 0}, std::tuple{int(g.tip_x), int(g.tip_y), 100}}) {
        EXPECT_NEAR(std::hypot(x - 50.0, y - 0.0), 50.0, 1.0);
        EXPECT_GE(std::max(std::abs(x - cx), std::abs(y)), 9);
    }
    EXPECT_LT(g.start_y, 0);  // over the top, through the handle
    EXPECT_NE(g.sweep, -1);
}

TEST(ArrowGeometry, CurveThroughItsOwnLineBecomesStraightForGood)
{
    tag_node_object from = box(0, 0, 10, 10), to = box(100, 0, 10, 10);
    arrow_with_points a = arrow(1, {{50, 0}});
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &from, &to, &g);
    EXPECT_EQ(g.arc[2], 0);
    EXPECT_EQ(a.head.route & 0x9F, 0);
    EXPECT_EQ(g.start_x, 10);
}

TEST(ArrowGeometry, FlowPipeLeavesTheValveAtItsCentreAndEndsOnTheStock)
{
    tag_node_object valve = box(200, 100, 6, 8, 34), stock = box(300, 100, 40, 20);
    valve.kind = sketch_kind_valve;
    arrow_with_points a = arrow(4, {{250, 100}});
    a.head.byte11 = 22;
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &valve, &stock, &g);
    EXPECT_EQ(g.start_x, 200);
    EXPECT_EQ(g.start_y, 100);
    EXPECT_EQ(g.tip_x, 260);  // the stock's left edge
    EXPECT_EQ(g.tip_y, 100);
    EXPECT_LT(g.end_x, 260.0f);
}

}  // namespace
