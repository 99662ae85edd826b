// Arrow geometry worked out by hand: straight arrows between boxes, an arc through a handle,
// arcs that fall back to straight or overlap, thick heads and a one-corner flow pipe.
#include "engine/sketch/arrow_geometry.h"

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

}  // namespace
