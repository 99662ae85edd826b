// Arrow geometry worked out by hand: straight arrows between boxes, an arc through a handle,
// arcs that fall back to straight or overlap, thick heads and a one-corner flow pipe; both on
// a loaded view and on bare records, as the sketch panel computes them.
#include "engine/sketch/arrow_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <tuple>

#include <gtest/gtest.h>

#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

// 1, 2 boxes at (0, 0) and (100, 0); 3, 4 circles of radius 10 at (0, 0) and (100, 0);
// 5, 6 boxes at the same centre; 7, 8 overlapping circles of radius 30; 9, 10 boxes of
// half size 20 at (0, 0) and (200, 10).
const char *const objects =
    "12,1,0,0,0,20,10,3,4,0,0,0,0,0,0,0,0,0,0,0,0\nA\n"
    "12,2,0,100,0,20,10,3,4,0,0,0,0,0,0,0,0,0,0,0,0\nB\n"
    "12,3,0,0,0,10,10,2,4,0,0,0,0,0,0,0,0,0,0,0,0\nC\n"
    "12,4,0,100,0,10,10,2,4,0,0,0,0,0,0,0,0,0,0,0,0\nD\n"
    "12,5,0,50,50,20,10,3,4,0,0,0,0,0,0,0,0,0,0,0,0\nE\n"
    "12,6,0,50,50,20,10,3,4,0,0,0,0,0,0,0,0,0,0,0,0\nF\n"
    "12,7,0,0,0,30,30,2,4,0,0,0,0,0,0,0,0,0,0,0,0\nG\n"
    "12,8,0,40,0,30,30,2,4,0,0,0,0,0,0,0,0,0,0,0,0\nH\n"
    "12,9,0,0,0,20,20,3,4,0,0,0,0,0,0,0,0,0,0,0,0\nI\n"
    "12,10,0,200,10,20,20,3,4,0,0,0,0,0,0,0,0,0,0,0,0\nJ\n"
    "1,11,1,2,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,12,5,6,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,13,1,2,0,0,0,25,0,0,0,-1--1--1,,1|(0,0)|\n"
    "1,14,3,4,1,0,0,0,0,0,0,-1--1--1,,1|(50,50)|\n"
    "1,15,3,4,1,0,0,0,0,0,0,-1--1--1,,1|(50,0)|\n"
    "1,16,7,8,1,0,0,0,0,0,0,-1--1--1,,1|(20,10)|\n"
    "1,17,9,10,4,0,0,0,0,0,0,-1--1--1,,1|(100,100)|\n";

class ArrowGeometry : public ::testing::Test {
protected:
    model_file m{"a = 1 ~~|\n", objects};
    tag_arrow_geometry g;
    tag_arrow_point handle(int arrow) { return arrow_points(sketch_arrow(m.edit.view, arrow))[0]; }
};

TEST_F(ArrowGeometry, StraightBetweenBoxes)
{
    ASSERT_NE(m.edit.view, nullptr);
    ASSERT_EQ(compute_arrow_geometry(&m.edit, 11, &g), 1);
    EXPECT_EQ(g.start_x, 20);
    EXPECT_EQ(g.start_y, 0);
    EXPECT_EQ(g.end_x, 80);
    EXPECT_FLOAT_EQ(g.base_x, 66);  // the head's 14 back from the tip
    EXPECT_EQ(g.arc[2], 0);
    EXPECT_EQ(handle(11).x, 43);    // the handle moves to the middle of start and base
    // the same centre: zero components give factor 1, the start stays at the centre
    ASSERT_EQ(compute_arrow_geometry(&m.edit, 12, &g), 1);
    EXPECT_EQ(g.start_x, 50);
    EXPECT_EQ(g.start_y, 50);
    // line kind 25: a head 10 wider, 31 long
    ASSERT_EQ(compute_arrow_geometry(&m.edit, 13, &g), 1);
    EXPECT_FLOAT_EQ(g.base_x, 49);
}

TEST_F(ArrowGeometry, ArcThroughItsHandle)
{
    int cx, cy, r;
    ASSERT_EQ(circle_through_points(0, 0, 50, 50, 100, 0, &cx, &cy, &r), 1);
    EXPECT_EQ(cx, 50);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(r, 50);
    EXPECT_EQ(circle_through_points(0, 0, 50, 0, 100, 0, &cx, &cy, &r), 0);     // on a line
    EXPECT_EQ(circle_through_points(0, 0, 1, 1, 5000, -5000, &cx, &cy, &r), 0);  // radius too large

    ASSERT_EQ(compute_arrow_geometry(&m.edit, 14, &g), 1);
    EXPECT_EQ(g.sweep, 1);
    EXPECT_EQ(g.start_x, 2);
    EXPECT_EQ(g.start_y, 9);
    EXPECT_EQ(g.end_x, 99);
    EXPECT_EQ(g.end_y, 9);
    EXPECT_NEAR(g.base_x, 94.82, 0.01);
    EXPECT_NEAR(g.base_y, 23.65, 0.01);
    EXPECT_EQ(g.arc[0], 0);
    EXPECT_EQ(g.arc[1], -50);
    EXPECT_EQ(g.arc[2], 100);
    EXPECT_EQ(g.arc[3], 100);
}

TEST_F(ArrowGeometry, ArcsWithoutCircleOrRoom)
{
    // the handle on the line: straight, for good
    ASSERT_EQ(compute_arrow_geometry(&m.edit, 15, &g), 1);
    EXPECT_EQ(g.arc[2], 0);
    EXPECT_EQ(sketch_arrow(m.edit.view, 15)->route & 0x9F, 0);
    // overlapping outlines leave nothing to draw
    ASSERT_EQ(compute_arrow_geometry(&m.edit, 16, &g), 1);
    EXPECT_EQ(g.sweep, -1);
}

TEST_F(ArrowGeometry, FlowWithOneCornerBetweenFacingBoxes)
{
    ASSERT_EQ(compute_arrow_geometry(&m.edit, 17, &g), 1);
    // vertical spans overlap: the corner sits on the from-centre's y, halfway across the gap
    EXPECT_EQ(handle(17).x, 100);
    EXPECT_EQ(handle(17).y, 0);
    EXPECT_EQ(g.start_x, 20);
    EXPECT_EQ(g.start_y, 0);
    EXPECT_EQ(g.end_x, 180);
    EXPECT_EQ(g.end_y, 0);
    EXPECT_FLOAT_EQ(g.base_x, 166);
    EXPECT_EQ(compute_arrow_geometry(&m.edit, 1, &g), 0);  // no arrow
}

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

TEST(ArrowGeometryOfRecords, StraightArrowLeavesAndMeetsTheBoxes)
{
    tag_node_object from = box(0, 0, 20, 10), to = box(100, 0, 20, 10);
    arrow_with_points a = arrow(0, {{50, 0}});
    tag_arrow_geometry g;
    ASSERT_EQ(compute_arrow_geometry(&a.head, &from, &to, 1, &g), 1);
    EXPECT_EQ(g.start_x, 20);
    EXPECT_EQ(g.start_y, 0);
    EXPECT_EQ(g.end_x, 80);             // the head's tip on the far box's edge
    EXPECT_FLOAT_EQ(g.base_x, 66.0f);   // the head's base 14 units back
    EXPECT_EQ(g.arc[2], 0);
    EXPECT_EQ(compute_arrow_geometry(&a.head, &from, nullptr, 1, &g), 0);  // an end missing
}

TEST(ArrowGeometryOfRecords, StraightArrowWithoutHeadEndsAtTheEdge)
{
    tag_node_object from = box(0, 0, 20, 10), to = box(0, 100, 20, 10);
    arrow_with_points a = arrow(0x20, {{0, 50}});
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &from, &to, 1, &g);
    EXPECT_EQ(g.start_y, 10);
    EXPECT_FLOAT_EQ(g.base_y, 90.0f);
    EXPECT_EQ(g.end_y, 90);
}

TEST(ArrowGeometryOfRecords, CircleThroughThreePoints)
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

TEST(ArrowGeometryOfRecords, CurvedArrowStartsAndEndsOnTheCircleOutsideTheBoxes)
{
    tag_node_object from = box(0, 0, 10, 10), to = box(100, 0, 10, 10);
    arrow_with_points a = arrow(1, {{50, -50}});
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &from, &to, 1, &g);
    ASSERT_NE(g.arc[2], 0);
    EXPECT_EQ(g.arc[0], 0);
    EXPECT_EQ(g.arc[1], -50);
    EXPECT_EQ(g.arc[2], 100);
    // the clipped ends lie on the circle, just outside each box
    for (auto [x, y, cx] : {std::tuple{g.start_x, g.start_y, 0}, std::tuple{int(g.end_x), int(g.end_y), 100}}) {
        EXPECT_NEAR(std::hypot(x - 50.0, y - 0.0), 50.0, 1.0);
        EXPECT_GE(std::max(std::abs(x - cx), std::abs(y)), 9);
    }
    EXPECT_LT(g.start_y, 0);  // over the top, through the handle
    EXPECT_NE(g.sweep, -1);
}

TEST(ArrowGeometryOfRecords, CurveThroughItsOwnLineOrWithoutHandleBecomesStraightForGood)
{
    tag_node_object from = box(0, 0, 10, 10), to = box(100, 0, 10, 10);
    for (arrow_with_points a : {arrow(1, {{50, 0}}), arrow(1, {})}) {
        tag_arrow_geometry g;
        compute_arrow_geometry(&a.head, &from, &to, 1, &g);
        EXPECT_EQ(g.arc[2], 0);
        EXPECT_EQ(a.head.route & 0x9F, 0);
        EXPECT_EQ(g.start_x, 10);
    }
}

TEST(ArrowGeometryOfRecords, FlowPipeLeavesTheValveAtItsCentreAndEndsOnTheStock)
{
    tag_node_object valve = box(200, 100, 6, 8, 34), stock = box(300, 100, 40, 20);
    valve.kind = sketch_kind_valve;
    arrow_with_points a = arrow(4, {{250, 100}});
    a.head.byte11 = 22;
    tag_arrow_geometry g;
    compute_arrow_geometry(&a.head, &valve, &stock, 1, &g);
    EXPECT_EQ(g.start_x, 200);
    EXPECT_EQ(g.start_y, 100);
    EXPECT_EQ(g.end_x, 260);  // the stock's left edge
    EXPECT_EQ(g.end_y, 100);
    EXPECT_LT(g.base_x, 260.0f);
}

TEST(ArrowGeometryOfRecords, FlowPipeStartKeepsAValvesCentreLineOnlyInTheNewLayout)
{
    tag_node_object valve = box(0, 0, 20, 10, 5), from = box(0, 0, 20, 10), to = box(100, 0, 20, 10);
    valve.kind = sketch_kind_valve;  // shape 5: a round valve, which has an edge
    for (int new_layout : {0, 1}) {
        arrow_with_points a = arrow(4, {{50, 0}});
        tag_arrow_geometry g;
        compute_arrow_geometry(&a.head, &valve, &to, new_layout, &g);
        EXPECT_EQ(g.start_x, new_layout ? 0 : 20) << new_layout;
        EXPECT_EQ(g.end_x, 80) << new_layout;
        // a pipe whose tail is a box (a stock) leaves the box at its edge in both
        compute_arrow_geometry(&a.head, &from, &to, new_layout, &g);
        EXPECT_EQ(g.start_x, 20) << new_layout;
    }
    // without points the pipe runs straight between the facing edges
    arrow_with_points bare = arrow(4, {});
    tag_arrow_geometry g;
    ASSERT_EQ(compute_arrow_geometry(&bare.head, &from, &to, 0, &g), 1);
    EXPECT_EQ(g.start_x, 20);
    EXPECT_EQ(g.end_x, 80);
    EXPECT_FLOAT_EQ(g.base_x, 66.0f);
}

}  // namespace
