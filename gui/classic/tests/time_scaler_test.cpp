// The time scaler's arithmetic: marks from times, times from dragged marks on the grid of
// axis steps, the step buttons, the range toggle and the drag hit test, without a window.
#include <gtest/gtest.h>

#include "gui/classic/dialogs/time_axis_page.h"
#include "gui/classic/outputs/time_scaler.h"

namespace {

// A scaler 220 x 20 pixels: usable width 215, margin 10, usable length 195, half height 10.
tag_scaler_geometry scaler_of_width(int32_t client_width = 220)
{
    tag_scaler_geometry g;
    size_scaler(&g, client_width, 20);
    return g;
}

tag_axis_times times(double start, double end, double marker, double step = 1)
{
    tag_axis_times t;
    t.axis_start = start;
    t.axis_end = end;
    t.time_marker = marker;
    t.first = 0;
    t.last = 100;
    t.runs_first = 10;
    t.runs_last = 90;
    t.step = step;
    return t;
}

TEST(TimeScaler, MarksSitBetweenTheMarginsByTime)
{
    tag_scaler_geometry g = scaler_of_width();
    EXPECT_EQ(g.width, 215);
    EXPECT_EQ(g.half_height, 10);
    tag_axis_times t = times(0, 100, 50);
    place_scaler_marks(&g, &t);
    EXPECT_EQ(g.x_start, 10);
    EXPECT_EQ(g.x_end, 205);
    EXPECT_EQ(g.x_marker, 107);  // 205 - 50 x 1.95, truncated
    EXPECT_DOUBLE_EQ(g.steps, 100);
}

TEST(TimeScaler, AStepOfZeroIsTakenAsOne)
{
    tag_scaler_geometry g = scaler_of_width();
    tag_axis_times t = times(0, 100, 100, 0);
    place_scaler_marks(&g, &t);
    EXPECT_EQ(t.step, 1);
    EXPECT_DOUBLE_EQ(g.steps, 100);
}

TEST(TimeScaler, AnEmptyRangeOrNoWidthKeepsTheScaleAtOne)
{
    tag_axis_times t = times(0, 0, 0);
    t.last = 0;
    EXPECT_EQ(scaler_scale(scaler_of_width(), t), 1);
    EXPECT_EQ(scaler_scale(scaler_of_width(5), times(0, 100, 100)), 1);
}

TEST(TimeScaler, PositionsBeyondThirtyTwoBitsAreHeldAtTheLimit)
{
    EXPECT_EQ(scaler_int_position(0, 12.9), 12);
    EXPECT_EQ(scaler_int_position(1, 1e12), 2147483647);
    EXPECT_EQ(scaler_int_position(2, -1e12), -2147483647);
}

TEST(TimeScaler, DraggingTheStartSnapsItToTheNearestStep)
{
    tag_scaler_geometry g = scaler_of_width();
    tag_axis_times t = times(0, 100, 100);
    place_scaler_marks(&g, &t);
    ASSERT_TRUE(scaler_hit(&g, t, 11, 5));
    EXPECT_TRUE(g.drag_start);
    int32_t old_x = -1;
    EXPECT_EQ(scaler_drag(&g, &t, 108, &old_x), scaler_mark_start);
    EXPECT_EQ(old_x, 10);
    EXPECT_EQ(g.x_start, 108);
    EXPECT_EQ(t.axis_start, 50);  // trunc((98 x 100 + 97) / 195)
    // and from the other end, with a step of 5: trunc((100 x 20 + 97) / 195) = 10 steps
    tag_axis_times coarse = times(0, 100, 100, 5);
    place_scaler_marks(&g, &coarse);
    ASSERT_TRUE(scaler_hit(&g, coarse, 204, 5));
    EXPECT_TRUE(g.drag_end);
    EXPECT_EQ(scaler_drag(&g, &coarse, 105, &old_x), scaler_mark_end);
    EXPECT_EQ(coarse.axis_end, 50);
}

TEST(TimeScaler, TheStartDraggedPastTheEndDragsTheEnd)
{
    tag_scaler_geometry g = scaler_of_width();
    tag_axis_times t = times(0, 60, 60);
    place_scaler_marks(&g, &t);
    ASSERT_EQ(g.x_end, 127);  // 205 - 40 x 1.95
    ASSERT_TRUE(scaler_hit(&g, t, 10, 5));
    int32_t old_x = 0;
    EXPECT_EQ(scaler_drag(&g, &t, 150, &old_x), scaler_mark_end);
    EXPECT_TRUE(g.drag_end);
    EXPECT_FALSE(g.drag_start);
    EXPECT_EQ(g.x_start, 10) << "the start stays where it was";
    EXPECT_EQ(t.axis_start, 0);
    EXPECT_EQ(g.x_end, 150);
    EXPECT_EQ(t.axis_end, 72);  // 100 - trunc((55 x 100 + 97) / 195)
    // back below the start it drags the start again; the pointer is held inside the margins
    EXPECT_EQ(scaler_drag(&g, &t, -40, &old_x), scaler_mark_start);
    EXPECT_EQ(g.x_start, 10);
    EXPECT_EQ(scaler_drag(&g, &t, 900, &old_x), scaler_mark_end);
    EXPECT_EQ(g.x_end, 205);
    EXPECT_EQ(t.axis_end, 100);
}

TEST(TimeScaler, TheHitTestTakesTheEndsOnTheBarAndTheMarkerBelowIt)
{
    struct row {
        int n;
        int32_t x, y;
        int start, end, marker;
    };
    // marks at start 10, end 205, marker 107; the bar's bottom at 11
    const row rows[] = {
        {1, 12, 5, 1, 0, 0},   // within 2 pixels of the start
        {2, 13, 5, 0, 0, 0},   // 3 pixels off: nothing
        {3, 10, 12, 0, 0, 0},  // the start's column below the bar: nothing
        {4, 203, 10, 0, 1, 0}, //
        {5, 110, 14, 0, 0, 1}, // within 3 pixels of the marker, below the bar
        {6, 111, 14, 0, 0, 0}, // 4 pixels off
        {7, 107, 11, 0, 0, 0}, // on the bar's bottom line: neither
    };
    for (const row &r : rows) {
        tag_scaler_geometry g = scaler_of_width();
        tag_axis_times t = times(0, 100, 50);
        place_scaler_marks(&g, &t);
        scaler_hit(&g, t, r.x, r.y);
        EXPECT_EQ(g.drag_start, r.start != 0) << "row " << r.n;
        EXPECT_EQ(g.drag_end, r.end != 0) << "row " << r.n;
        EXPECT_EQ(g.drag_marker, r.marker != 0) << "row " << r.n;
        int32_t old_x = 0;
        if (!r.start && !r.end && !r.marker) {
            EXPECT_EQ(scaler_drag(&g, &t, 50, &old_x), -1) << "row " << r.n;
        }
    }
}

TEST(TimeScaler, StepButtonsMoveATimeByOneStepWithinItsLimit)
{
    struct row {
        int n;
        int32_t button;
        double start, end, marker;  // before
        double expected;            // the changed time
        int moved;
    };
    const row rows[] = {
        {1, axis_item_start_minus, 20, 80, 50, 15, 1},
        {2, axis_item_start_minus, 2, 80, 50, 0, 1},    // held at the first time
        {3, axis_item_start_minus, 0, 80, 50, 0, 0},    // already there: the bar stays
        {4, axis_item_start_plus, 20, 80, 50, 25, 1},
        {5, axis_item_start_plus, 75, 80, 50, 75, 0},   // at end - step already: nothing moves
        {6, axis_item_end_minus, 20, 80, 50, 75, 1},
        {7, axis_item_end_minus, 20, 25, 50, 25, 0},    // not below start + step
        {8, axis_item_end_plus, 20, 98, 50, 100, 1},    // held at the last time
        {9, axis_item_marker_minus, 20, 80, 50, 45, 1},
        {10, axis_item_marker_plus, 20, 80, 100, 100, 0},
    };
    for (const row &r : rows) {
        tag_scaler_geometry g = scaler_of_width();
        tag_axis_times t = times(r.start, r.end, r.marker, 5);
        place_scaler_marks(&g, &t);
        const tag_scaler_geometry before = g;
        int moved = -1;
        int32_t old_x = 0;
        ASSERT_EQ(step_axis_time(&g, &t, r.button, &moved, &old_x), 1) << "row " << r.n;
        const bool start = r.button == axis_item_start_minus || r.button == axis_item_start_plus;
        const bool end = r.button == axis_item_end_minus || r.button == axis_item_end_plus;
        const double changed = start ? t.axis_start : end ? t.axis_end : t.time_marker;
        EXPECT_EQ(changed, r.expected) << "row " << r.n;
        EXPECT_EQ(moved, r.moved) << "row " << r.n;
        const int32_t was = start ? before.x_start : end ? before.x_end : before.x_marker;
        const int32_t now = start ? g.x_start : end ? g.x_end : g.x_marker;
        EXPECT_EQ(old_x, was) << "row " << r.n;
        if (!r.moved) EXPECT_EQ(now, was) << "row " << r.n;
        else EXPECT_NE(now, was) << "row " << r.n;
    }
    tag_scaler_geometry g = scaler_of_width();
    tag_axis_times t = times(0, 100, 100);
    int moved = 0;
    int32_t old_x = 0;
    EXPECT_EQ(step_axis_time(&g, &t, 0, &moved, &old_x), 0) << "another item is no step button";
}

TEST(TimeScaler, TheRangeToggleSwitchesBetweenTheWholeRangeAndTheRuns)
{
    tag_axis_times t = times(0, 100, 40);
    toggle_axis_range(&t);
    EXPECT_EQ(t.axis_start, 10);
    EXPECT_EQ(t.axis_end, 90);
    EXPECT_EQ(t.time_marker, 90);
    toggle_axis_range(&t);
    EXPECT_EQ(t.axis_start, 0);
    EXPECT_EQ(t.axis_end, 100);
    EXPECT_EQ(t.time_marker, 100);
    tag_axis_times part = times(30, 60, 40);  // neither range: the whole one
    toggle_axis_range(&part);
    EXPECT_EQ(part.axis_start, 0);
    EXPECT_EQ(part.axis_end, 100);
}

TEST(TimeScaler, SnappingPutsTheTimesOnTheStepGridAndKeepsTheEndAboveTheStart)
{
    tag_scaler_geometry g = scaler_of_width();
    tag_axis_times t = times(12.3, 77.7, 50.2, 5);
    place_scaler_marks(&g, &t);
    snap_axis_times(g, &t);
    // from the pixels 33, 161 and 107: (23 x 20 + 97) / 195, (44 x 20 + 97) / 195 and
    // (98 x 20 + 97) / 195 steps, truncated
    EXPECT_EQ(t.axis_start, 10);
    EXPECT_EQ(t.axis_end, 75);
    EXPECT_EQ(t.time_marker, 50);
    // both ends on one pixel: the end goes one step past the start
    g.x_start = g.x_end = 100;
    snap_axis_times(g, &t);
    EXPECT_EQ(t.axis_start, 45);
    EXPECT_EQ(t.axis_end, 50);
    // a scaler of no width changes nothing
    tag_axis_times kept = times(12.3, 77.7, 50.2, 5);
    tag_scaler_geometry none;
    snap_axis_times(none, &kept);
    EXPECT_EQ(kept.axis_start, 12.3);
}

}  // namespace
