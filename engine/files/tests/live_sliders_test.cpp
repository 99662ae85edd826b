// Live slider ranges from a constant's value and declared range, and track fractions.
#include <gtest/gtest.h>

#include "engine/files/live_sliders.h"
#include "engine/runtime/gv.h"

namespace {

const float none = static_cast<float>(missing_value);

TEST(LiveSliders, RangeFromTheValueAndTheDeclaredRange)
{
    const struct {
        int row;
        double v;
        float min, max, step;
        tag_slider_range expected;
    } rows[] = {
        {1, 5, none, none, none, {-10, 20, 0}},
        {2, 0, none, none, none, {-1, 2, 0}},
        {3, -3, none, none, none, {-20, 10, 0}},
        {4, 100, none, none, none, {-100, 200, 0}},
        {5, 0.25, none, none, none, {-1, 2, 0}},
        {6, 5, 50, none, none, {50, 51, 0}},  // a minimum above the default maximum
        {7, 5, 0, 8, 0.5, {0, 8, 0.5}},
        {8, 5, none, none, 0, {-10, 20, 0}},  // a step of 0 is no step
    };
    for (const auto &r : rows) {
        tag_slider_range got{};
        ASSERT_TRUE(default_slider_range(r.v, r.min, r.max, r.step, &got)) << "row " << r.row;
        EXPECT_EQ(got.minimum, r.expected.minimum) << "row " << r.row;
        EXPECT_EQ(got.maximum, r.expected.maximum) << "row " << r.row;
        EXPECT_EQ(got.step, r.expected.step) << "row " << r.row;
    }
    tag_slider_range untouched{1, 2, 3};
    EXPECT_FALSE(default_slider_range(missing_value, none, none, none, &untouched));
    EXPECT_EQ(untouched.maximum, 2);
}

TEST(LiveSliders, ValueAtAFractionOfTheTrack)
{
    const struct {
        int row;
        tag_slider_range range;
        double f, expected;
    } rows[] = {
        {1, {0, 10, 3}, 0.95, 9},   // 9.5 / 3 rounds to 3
        {2, {0, 10, 3}, 1.2, 10},   // 12 is cut to the maximum
        {3, {-0.3, 0.3, 0.1}, 0.5, 0},  // not a tiny number beside 0
        {4, {0, 10, 3}, -0.5, 0},   // left of the track
        {5, {-10, 20, 0}, -1, -10},
        {6, {-10, 20, 0}, 2, 20},
        {7, {-10, 20, 0}, 0.5, 5},
    };
    for (const auto &r : rows) EXPECT_EQ(slider_value_from_fraction(r.f, r.range), r.expected) << "row " << r.row;
}

}  // namespace
