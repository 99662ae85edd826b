#include "engine/runtime/axis_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

TEST(AxisScale, NiceAxisRange)
{
    struct {
        int row;
        double min, max, low, high;
    } const cases[] = {
        {1, 0, 87, 0, 90},
        {2, 40, 87, 0, 90},       // zero stays while the data reach below half their top
        {3, 70, 87, 60, 90},
        {4, 60, 87, 50, 90},      // strict tests: a value on a step goes a full step down
        {5, 0, 0, 0, 0.1},
        {6, 5, 5, 4, 5},
        {7, 1000.1, 1000.5, 1000, 1001},  // narrow range far from zero
        {8, -87, 60, -90, 90},    // sides within a factor 0.3: symmetric
        {9, -87, 10, -90, 10},
        {10, -87, -60, -90, -50},
        {11, -87, -10, -90, 0},
        {12, 0.003, 0.0087, 0, 0.009},
        {13, -1e39, 5, -FLT_MAX, FLT_MAX},
        {14, 0, INFINITY, -FLT_MAX, FLT_MAX},
    };
    for (const auto &c : cases) {
        double low = 123, high = 456;
        nice_axis_range(&low, &high, c.min, c.max);
        EXPECT_DOUBLE_EQ(low, c.low) << "row " << c.row;
        EXPECT_DOUBLE_EQ(high, c.high) << "row " << c.row;
    }
}

TEST(AxisScale, NiceValueEnds)
{
    EXPECT_DOUBLE_EQ(nice_value(0, 1, 0), 1.0);
    EXPECT_DOUBLE_EQ(nice_value(1, 1, 0), 0.9);    // on a step: a full step down
    EXPECT_DOUBLE_EQ(nice_value(0, 0.05, 0), 0.05);
    EXPECT_DOUBLE_EQ(nice_value(1, 2.5e8, 10), 2.5e8);  // far from zero and large: unrounded
    EXPECT_EQ(nice_value(0, INFINITY, 0), INFINITY);     // returns instead of looping
}

TEST(AxisScale, AxisRangeToADecimalStep)
{
    struct {
        int row;
        double min, max, low, high;
    } const cases[] = {
        {1, 0.33, 2.33, 0.3, 2.4},
        {2, 0.33, 2.304, 0.3, 2.3},   // within a twentieth of a step: snaps
        {3, -3.2, 7.9, -4, 8},
        {4, 5, 5, 4, 5},              // too narrow: the nice range
        {5, 1e30, 3e30, 1e30, 3e30},  // far beyond 64-bit integers: still defined
    };
    for (const auto &c : cases) {
        double low = 0, high = 0;
        axis_range(&low, &high, c.min, c.max);
        EXPECT_DOUBLE_EQ(low, c.low) << "row " << c.row;
        EXPECT_DOUBLE_EQ(high, c.high) << "row " << c.row;
    }
}

TEST(AxisScale, PointsModeWritesOnlyPointsInside)
{
    const float xs[] = {0, 5, 10, 11, 2};
    const float ys[] = {0, 50, 100, 50, (float)missing_value};
    uint16_t gx[8] = {}, gy[8] = {};
    ASSERT_EQ(scale_series_range(xs, ys, 5, gx, gy, 1, 0, 0, 10, 0, 100), 3);
    EXPECT_EQ(gx[0], 0);
    EXPECT_EQ(gy[0], 10000);  // y grows downwards
    EXPECT_EQ(gx[1], 5000);
    EXPECT_EQ(gy[1], 5000);
    EXPECT_EQ(gx[2], 10000);
    EXPECT_EQ(gy[2], 0);
    EXPECT_EQ(scale_series_range(xs, ys, 5, gx, gy, 1, 2, 0, 10, 0, 100), 2);
}

TEST(AxisScale, LineLeavingAndEnteringTheWindow)
{
    // Inside, below the window, back inside: exit and entry points on the bottom edge.
    const float xs[] = {0, 4, 8};
    const float ys[] = {50, -50, 50};
    uint16_t gx[8] = {}, gy[8] = {};
    ASSERT_EQ(scale_series_range(xs, ys, 3, gx, gy, 0, 0, 0, 8, 0, 100), 4);
    EXPECT_EQ(gx[0], 0);
    EXPECT_EQ(gy[0], 5000);
    EXPECT_EQ(gx[1], 2500);  // crosses y = 0 halfway to x = 4
    EXPECT_EQ(gy[1], grid_past_far_edge);
    EXPECT_EQ(gx[2], 7500);
    EXPECT_EQ(gy[2], grid_past_far_edge);
    EXPECT_EQ(gx[3], 10000);
    EXPECT_EQ(gy[3], 5000);
}

TEST(AxisScale, LinePassingThroughAndBreakingAtMissing)
{
    // Both ends outside (above left, below right): the line enters through the left
    // edge and leaves through the bottom edge.
    const float xs[] = {-10, 20};
    const float ys[] = {150, -100};
    uint16_t gx[4] = {}, gy[4] = {};
    ASSERT_EQ(scale_series_range(xs, ys, 2, gx, gy, 0, 0, 0, 10, 0, 100), 2);
    EXPECT_EQ(gx[0], grid_before_near_edge);
    EXPECT_NEAR(gy[0], 3333, 1);  // y = 66.7 at x = 0
    EXPECT_NEAR(gx[1], 8000, 1);  // x = 8 at y = 0
    EXPECT_EQ(gy[1], grid_past_far_edge);

    // The missing value never lies in the window and no segment reaches it.
    const float mx[] = {0, 5, 10};
    const float my[] = {50, (float)missing_value, 50};
    ASSERT_EQ(scale_series_range(mx, my, 3, gx, gy, 0, 0, 0, 10, 0, 100), 2);
    EXPECT_EQ(gx[1], 10000);

    // A segment wholly below the window gives nothing.
    const float lx[] = {0, 10};
    const float ly[] = {-5, -1};
    EXPECT_EQ(scale_series_range(lx, ly, 2, gx, gy, 0, 0, 0, 10, 0, 100), 0);
}

TEST(AxisScale, LimitIsNeverPassed)
{
    const float xs[] = {0, 1, 2, 3, 4, 5, 6};
    const float ys[] = {50, 150, 50, -50, -60, 50, 50};
    for (int32_t limit = 1; limit <= 8; limit++) {
        uint16_t gx[10], gy[10];
        std::fill(gx, gx + 10, 0xABCD);
        std::fill(gy, gy + 10, 0xABCD);
        int32_t n = scale_series_range(xs, ys, 7, gx, gy, 0, limit, 0, 6, 0, 100);
        EXPECT_LE(n, limit) << limit;
        for (int i = limit; i < 10; i++) {
            EXPECT_EQ(gx[i], 0xABCD) << "limit " << limit << " index " << i;
            EXPECT_EQ(gy[i], 0xABCD) << "limit " << limit << " index " << i;
        }
    }
}

TEST(AxisScale, EmptyWindowIsReportedNotDivided)
{
    const float xs[] = {1, 2};
    const float ys[] = {1, 2};
    uint16_t gx[2], gy[2];
    int before = message_count(5);
    EXPECT_EQ(scale_series_range(xs, ys, 2, gx, gy, 0, 0, 1, 1, 0, 10), 0);
    EXPECT_EQ(scale_series_range(xs, ys, 2, gx, gy, 1, 0, 0, 10, 3, 3), 0);
    EXPECT_EQ(message_count(5), before + 2);
}
