// Rescaling views read from model text: rounding of positions and sizes, arrow points, the
// flags that choose what scales, every view or one, and refused options.
#include "engine/sketch/sketch_rescale.h"

#include <gtest/gtest.h>

#include "engine/runtime/run_flags.h"
#include "sketch_test_support.h"

namespace {

const char *const equations = "stock = INTEG(flow, 10) ~ Widget ~|\nflow = 1 ~ Widget/Month ~|\n";
// View 1: a word at (100, 40), a comment at (-3, -7) sized 45 by 21, an arrow with one
// point; view 2: one word.
const char *const two_views =
    "10,1,stock,100,40,40,20,3,3,0,0,0,0,0,0\n"
    "12,2,0,-3,-7,45,21,8,4,0,0,0,0,0,0\n"
    "A note\n"
    "10,3,flow,30001,200,30,10,8,3,0,0,0,0,0,0\n"
    "1,4,3,1,0,0,0,0,0,64,0,-1--1--1,,1|(65,-21)|\n"
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n"
    "*View 2\n"
    "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
    "10,1,stock,11,13,40,20,3,3,0,0,0,0,0,0\n";

struct placed {
    int x, y, w, h;
};

// A missing object gives -1 in all four fields. No node in two_views has a negative size, so a
// lost object fails the comparisons instead of crashing the test.
placed node_at(model_hnd model, int view, int i)
{
    const tag_node_object *n = sketch_node(sketch_view_at(model, view), i);
    return n ? placed{n->x, n->y, n->width, n->height} : placed{-1, -1, -1, -1};
}

// Looks only at the first point of an arrow in the first view. A missing arrow or one without
// points gives (0, 0), which differs from every value the tests expect for arrow 4.
std::pair<int, int> arrow_point(model_hnd model, int i)
{
    tag_arrow_object *a = sketch_arrow(sketch_view_at(model, 0), i);
    return a && a->n_points ? std::make_pair<int, int>(arrow_points(a)[0].x, arrow_points(a)[0].y) : std::make_pair(0, 0);
}

class Rescale : public ::testing::Test {
protected:
    sketch_test::model_file m{equations, two_views};
    // Read while the fixture is being constructed, so it holds the setting from before SetUp
    // switches quiet mode off. TearDown puts it back for the tests that follow.
    int quiet = get_quiet_messages();
    void SetUp() override
    {
        set_quiet_messages(0);
        ASSERT_NE(m.model, nullptr);
        ASSERT_EQ(model_head(m.model)->sketch_view_count, 2);
        // Checked here because arrow_point would otherwise turn a failed load into a plain (0, 0).
        ASSERT_NE(sketch_arrow(sketch_view_at(m.model, 0), 4), nullptr);
    }
    void TearDown() override { set_quiet_messages(quiet); }
};

TEST_F(Rescale, HorizontalOnlyRoundsHalvesAwayFromZero)
{
    // The fields not set here keep their defaults, and the expectations lean on that: sizes stay
    // as they are and view 2 is left alone.
    tag_rescale_options o;
    o.horizontal = 150;
    // A usable factor that must have no effect while scale_y is 0; if it were applied, the word's
    // y of 40 would become 120.
    o.vertical = 300;
    o.scale_x = 1;
    o.scale_y = 0;
    ASSERT_EQ(rescale_sketch(m.model, 0, -1, &o), 1);
    // 100 → 150; -3 × 1.5 = -4.5 → -5; 65 × 1.5 = 97.5 → 98; -21 stays (y not scaled)
    EXPECT_EQ(node_at(m.model, 0, 1).x, 150);
    EXPECT_EQ(node_at(m.model, 0, 1).y, 40);
    EXPECT_EQ(node_at(m.model, 0, 2).x, -5);
    EXPECT_EQ(node_at(m.model, 0, 2).y, -7);
    EXPECT_EQ(node_at(m.model, 0, 2).w, 45) << "sizes were not asked for";
    EXPECT_EQ(arrow_point(m.model, 4), std::make_pair(98, -21));
    // 30001 × 1.5 = 45001.5 does not fit a signed 16-bit position, so the result is clamped rather
    // than wrapped to a negative number.
    EXPECT_EQ(node_at(m.model, 0, 3).x, 32767) << "held at the limit of the field";
    EXPECT_EQ(node_at(m.model, 1, 1).x, 11) << "only the view asked for";
}

TEST_F(Rescale, SameFactorScalesSizesAndPointsOfEveryView)
{
    // scale_x and scale_y are not set, yet positions are expected to scale, so both are on by
    // default.
    tag_rescale_options o;
    o.horizontal = 150;
    o.vertical = 20;  // not read: the same flag takes the horizontal factor
    o.scale_widths = o.scale_heights = 1;
    o.same = 1;
    o.all_views = 1;
    ASSERT_EQ(rescale_sketch(m.model, 0, -1, &o), 1);
    const placed c = node_at(m.model, 0, 2);
    // -7 × 1.5 = -10.5 → -11; sizes trunc(v × 1.5 + 0.5): 45 → 68, 21 → 32
    EXPECT_EQ(c.y, -11);
    EXPECT_EQ(c.w, 68);
    EXPECT_EQ(c.h, 32);
    EXPECT_EQ(arrow_point(m.model, 4), std::make_pair(98, -32));  // -31.5 → -32
    // View 0 was passed to the call; this word in the second view changes only because all_views
    // is set.
    const placed other = node_at(m.model, 1, 1);
    EXPECT_EQ(other.x, 17);  // 16.5 → 17
    EXPECT_EQ(other.y, 20);  // 19.5 → 20
    EXPECT_EQ(other.w, 60);
    EXPECT_EQ(other.h, 30);
}

TEST_F(Rescale, RefusedOptionsAndQuietModeChangeNothing)
{
    // The first two rows put one factor just outside the accepted range and leave the other at
    // 100, so each factor is seen to be checked on its own. The last two differ only in quiet
    // mode, which turns the result from 0 to 1.
    struct row {
        int mode;
        double horizontal, vertical;
        uint8_t same;
        int quiet, result;
    } rows[] = {
        /*1*/ {-1, 19.9, 100, 0, 0, 0},
        /*2*/ {-1, 100, 501, 0, 0, 0},
        /*3*/ {0, 200, 200, 0, 0, 0},  // the classic question and dialog are not offered
        /*4*/ {0, 200, 200, 0, 1, 1},  // quiet: what would ask does nothing
    };
    for (const row &r : rows) {
        // The distance from the start of the table gives the row number written in the table's
        // comments.
        SCOPED_TRACE(&r - rows + 1);
        tag_rescale_options o;
        o.horizontal = r.horizontal;
        o.vertical = r.vertical;
        o.same = r.same;
        o.all_views = 1;
        set_quiet_messages(r.quiet);
        EXPECT_EQ(rescale_sketch(m.model, 0, r.mode, &o), r.result);
        set_quiet_messages(0);
        // Checked for the quiet row too: its result of 1 does not mean that anything was scaled.
        EXPECT_EQ(node_at(m.model, 0, 1).x, 100);
        EXPECT_EQ(arrow_point(m.model, 4), std::make_pair(65, -21));
    }
    tag_rescale_options o;
    o.horizontal = 200;
    o.vertical = 5;  // out of range but not used
    o.same = 1;
    set_quiet_messages(1);
    EXPECT_EQ(rescale_sketch(m.model, 0, -1, &o), 1);
    set_quiet_messages(0);
    EXPECT_EQ(node_at(m.model, 0, 1).x, 200) << "options given are carried out in quiet mode too";
    // Views are numbered from 0 and the model has two, so 2 is the first number past the end.
    EXPECT_EQ(rescale_sketch(m.model, 2, -1, &o), 0) << "no such view";
}

}  // namespace
