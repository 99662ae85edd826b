// The input slider's layout and its thumb-to-value mapping, the sketch slider's range
// rules and the range offered for a variable's slider, without windows.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/slider_control.h"
#include "gui/classic/equations/variable_chooser.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"

namespace {

// A horizontal slider whose track starts at 2 and is 105 long, with a 10-pixel thumb.
tag_slider_record horizontal(double low, double high, double increment)
{
    tag_slider_record s{};
    s.display_low = s.minimum = low;
    s.display_high = s.maximum = high;
    s.increment = increment;
    s.track_left = 2, s.track_width = 105, s.thumb_width = 10;
    s.track_top = 0, s.track_height = 4, s.thumb_height = 12;
    return s;
}

TEST(InputSlider, ThumbGivesSnappedClampedValues)
{
    struct row {
        int n, thumb_left;
        double increment, minimum, maximum, expected;
    } rows[] = {
        {1, 50, 0.5, 0, 10, 5.0},    // (50 - 2) / 95 x 10 = 5.05, snapped
        {2, 97, 0.5, 0, 10, 10.0},   // the last place reads as display high
        {3, 120, 0, 0, 10, 10.0},    // beyond it too
        {4, 2, 0, 0, 10, 0.0},       // the track start reads as display low
        {5, 50, 0, 0, 10, 10.0 * 48 / 95},
        {6, 97, 0, 0, 8, 8.0},       // display high above the maximum: clamped
        {7, 2, 0, 3, 10, 3.0},       // display low below the minimum: clamped
    };
    for (const row &r : rows) {
        tag_slider_record s = horizontal(0, 10, r.increment);
        s.minimum = r.minimum, s.maximum = r.maximum;
        s.thumb_left = r.thumb_left;
        double v = -1;
        ASSERT_TRUE(slider_value_at_thumb(&s, &v)) << "row " << r.n;
        EXPECT_DOUBLE_EQ(v, r.expected) << "row " << r.n;
    }
}

TEST(InputSlider, VerticalThumbReadsFromTheTop)
{
    tag_slider_record s{};
    s.vertical = 1;
    s.display_low = s.minimum = 0, s.display_high = s.maximum = 10;
    s.track_top = 0, s.track_height = 50, s.thumb_height = 10;
    double v = -1;
    s.thumb_top = 40;  // the bottom: display low
    ASSERT_TRUE(slider_value_at_thumb(&s, &v));
    EXPECT_EQ(v, 0);
    s.thumb_top = 0;
    ASSERT_TRUE(slider_value_at_thumb(&s, &v));
    EXPECT_EQ(v, 10);
    s.thumb_top = 10;
    ASSERT_TRUE(slider_value_at_thumb(&s, &v));
    EXPECT_DOUBLE_EQ(v, 7.5);
}

TEST(InputSlider, EmptyRangeOrShortTrackKeepsTheValue)
{
    tag_slider_record s = horizontal(5, 5, 0);
    double v = 42;
    EXPECT_FALSE(slider_value_at_thumb(&s, &v));
    s = horizontal(0, 10, 0);
    s.track_width = 8;  // shorter than the thumb
    EXPECT_FALSE(slider_value_at_thumb(&s, &v));
    EXPECT_EQ(v, 42);
}

TEST(InputSlider, ValueBeyondTheDisplayRangePutsTheThumbAtTheEnd)
{
    tag_slider_record s = horizontal(0, 10, 0);
    s.value = 250;  // kept as it is: only the thumb stops at the end
    slider_place_thumb(&s);
    EXPECT_EQ(s.thumb_left, 2 + 105 - 10);
    EXPECT_EQ(s.value, 250);
    s.value = -3;
    slider_place_thumb(&s);
    EXPECT_EQ(s.thumb_left, 2);
    s.value = 5;
    slider_place_thumb(&s);
    EXPECT_EQ(s.thumb_left, 2 + 95 * 5 / 10);
}

TEST(InputSlider, Layout)
{
    const tag_slider_metrics screen{13, 6, 1, 1, 1};  // edit height 13 + 1 + 2 = 16
    tag_slider_record v{};
    v.vertical = 1;
    v.display_high = 100;
    slider_layout_geometry(&v, {0, 0, 30, 40}, {15, 6, 1, 1, 1});  // an 18-pixel edit field
    EXPECT_EQ(v.thumb_height, 5);
    EXPECT_EQ(v.track_height, 40 - 18 - 6);

    // a horizontal slider gives up edit height until the thumb is tall enough
    tag_slider_record h{};
    h.display_high = 100;
    slider_layout_geometry(&h, {0, 0, 160, 30}, screen);
    const int32_t edit = h.edit_height - 4;
    EXPECT_TRUE(3 * h.thumb_height > 2 * edit || edit < 6) << h.thumb_height << " " << edit;
    EXPECT_LT(edit, 16);
    EXPECT_EQ(h.thumb_width, 160 / 8);
    EXPECT_EQ(h.track_width, 155);
    EXPECT_EQ(h.track_left, 2);
    EXPECT_LE(2 * h.thumb_height, 3 * edit);
}

TEST(SketchSlider, DefaultRanges)
{
    struct row {
        int n;
        double v, low, high;
    } rows[] = {
        {1, 3, 0, 15}, {2, 0.1, -1, 1}, {3, 10, 2, 50}, {4, 0, -1, 1}, {5, -10, -50, -2}, {6, -0.1, -1, 1},
        {7, -3, -15, 0},
    };
    for (const row &r : rows) {
        double low = 0, high = 0;
        default_value_range(&low, &high, r.v, 1);
        EXPECT_EQ(low, r.low) << "row " << r.n;
        EXPECT_EQ(high, r.high) << "row " << r.n;
    }
}

TEST(SketchSlider, StepIsKeptInsideTheRange)
{
    struct row {
        int n;
        double minimum, maximum, step, expected;
    } rows[] = {
        {1, 0, 10, 20, 10}, {2, 0, 10, 1e-9, 1e-5}, {3, 0, 10, 0.5, 0.5}, {4, 5, 5, 1, 0}, {5, 0, 10, 0, 0},
    };
    for (const row &r : rows) {
        tag_sketch_slider s{};
        s.minimum = r.minimum, s.maximum = r.maximum, s.step = r.step;
        clamp_slider_step(&s);
        EXPECT_DOUBLE_EQ(s.step, r.expected) << "row " << r.n;
    }
}

TEST(SketchSlider, ThumbAndValue)
{
    tag_sketch_slider s{};
    s.minimum = 0, s.maximum = 10, s.step = 0.5;
    for (int t = 0; t <= sketch_slider_track; t++) {
        double v = sketch_slider_value_at(&s, t);
        EXPECT_DOUBLE_EQ(v * 2, static_cast<int>(v * 2)) << "a drag snaps to halves at " << t;
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 10);
    }
    EXPECT_EQ(sketch_slider_value_at(&s, 0), 0);
    EXPECT_EQ(sketch_slider_value_at(&s, 80), 10);
    s.value = 5;
    EXPECT_EQ(slider_thumb_from_value(&s), 40);
    s.value = 11;
    EXPECT_EQ(slider_thumb_from_value(&s), 80);
    s.value = -1;
    EXPECT_EQ(slider_thumb_from_value(&s), 0);
    s.maximum = 0;
    EXPECT_EQ(slider_thumb_from_value(&s), 0);
}

TEST(Gauge, NeedleEnds)
{
    // a full dial 100 x 100: a = atan(1); the minimum points down-left, the maximum down-right
    tag_gauge_entry full{0, 0, 10, 0, 1};
    int32_t x = 0, y = 0;
    gauge_needle_end(full, 100, 100, &x, &y);
    EXPECT_EQ(x, static_cast<int32_t>(100 * (1 - std::sin(std::atan(1.0))) / 2));
    EXPECT_EQ(y, static_cast<int32_t>(100 * (1 + std::cos(std::atan(1.0))) / 2));
    full.value = 5;  // the middle points straight up
    gauge_needle_end(full, 100, 100, &x, &y);
    EXPECT_NEAR(x, 50, 1);
    EXPECT_NEAR(y, 0, 1);
    // a half dial 100 x 50: the middle is straight up from (50, 47)
    tag_gauge_entry half{0, 0, 10, 5, 0};
    gauge_needle_end(half, 100, 50, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 47 - 46);
}

// The range offered for a variable: its own bounds where it has them, else the slider
// range around its value (0 to 1 without one); its own step, else a hundredth of the range.
TEST(SketchSlider, RangeOfferedForAVariable)
{
    const float none = static_cast<float>(missing_value);
    struct row {
        int n;
        int type;
        float own_min, own_max, own_step;
        bool valued;
        double value;
        double minimum, maximum, step;
    } rows[] = {
        {1, CONSTANT, none, none, 0, false, 0, 0, 1, 0.01},
        {2, CONSTANT, none, none, 0, true, 5, 1, 25, 0.24},
        {3, CONSTANT, 0, 2, 0.1f, true, 5, 0, 2, 0.1f},
        {4, CONSTANT, none, 4, 0, true, 10, 2, 4, 0.02},   // the missing bound from the value
        {5, CONSTANT, 0, 10, 0, false, 0, 0, 10, 0.1},
        {6, CONSTANT, none, none, 0.5f, true, 0, -1, 1, 0.5},
        {7, FCONST, 3, 7, 0, false, 0, 0, 1, 0.01},        // an element holds no range
    };
    for (const row &r : rows) {
        tag_sym_entry e{};
        e.type = static_cast<decltype(e.type)>(r.type);
        e.range_min = r.own_min, e.range_max = r.own_max, e.range_step = r.own_step;
        const tag_value_range got = suggested_variable_range(&e, r.valued ? &r.value : nullptr);
        EXPECT_DOUBLE_EQ(got.minimum, r.minimum) << "row " << r.n;
        EXPECT_DOUBLE_EQ(got.maximum, r.maximum) << "row " << r.n;
        EXPECT_DOUBLE_EQ(got.step, r.step) << "row " << r.n;
    }
    const tag_value_range nothing = suggested_variable_range(nullptr, nullptr);
    EXPECT_EQ(nothing.minimum, 0);
    EXPECT_EQ(nothing.maximum, 1);
}

}  // namespace
