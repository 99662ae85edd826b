// Time look-ups of a graph series and its plotted value on a log axis.
#include <gtest/gtest.h>

#include "gui/output/GraphSeries.h"

namespace {

GraphSeries make(std::vector<double> x, std::vector<double> y)
{
    GraphSeries s;
    s.x = std::move(x);
    s.y = std::move(y);
    return s;
}

TEST(GraphSeries, ValueAtTimeFindsTheNearestSampleWithinTolerance)
{
    GraphSeries s = make({0, 1, 2}, {10, 11, 12});
    struct Row {
        int row;
        double time, tolerance, value;
        size_t hint;
    } rows[] = {
        {1, 1.0, 0.0, 11, 2},
        {2, 1.4, 0.0, missing_value, 2},   // exact times only
        {3, 1.4, 0.5, 11, 2},
        {4, 1.5, 0.5, 11, 2},              // equally near: the earlier sample
        {5, 1.6, 0.5, 12, 3},
        {6, 3.0, 0.5, missing_value, 3},   // beyond the last
        {7, -1.0, 0.5, missing_value, 0},  // before the first
    };
    for (const Row &r : rows) {
        size_t hint = 0;
        EXPECT_EQ(s.ValueAtTime(&hint, r.time, r.tolerance), r.value) << "row " << r.row;
        EXPECT_EQ(hint, r.hint) << "row " << r.row;
        EXPECT_EQ(s.ValueAtTime(nullptr, r.time, r.tolerance), r.value) << "row " << r.row;
    }
    // a walk in ascending times resumes where the last call stopped
    size_t hint = 0;
    EXPECT_EQ(s.ValueAtTime(&hint, 0, 0.1), 10);
    EXPECT_EQ(s.ValueAtTime(&hint, 2, 0.1), 12);
    EXPECT_EQ(hint, 3u);
}

TEST(GraphSeries, ValueAtTimeInterpBetweenSamplesAndAtTheirEdges)
{
    GraphSeries s = make({0, 1, 2, 3}, {0, 10, missing_value, 30});
    struct Row {
        int row;
        double time, value;
    } rows[] = {
        {1, 0.25, 2.5}, {2, 1.0, 10}, {3, 1.5, missing_value},  // beside a missing sample
        {4, 2.0, missing_value},                                 // exactly on it: its value
        {5, 3.0, 30},                                            // the last time
        {6, 3.5, missing_value}, {7, -0.5, missing_value},
    };
    for (const Row &r : rows) {
        size_t hint = 0;
        EXPECT_EQ(s.ValueAtTimeInterp(&hint, r.time), r.value) << "row " << r.row;
    }
    GraphSeries alt = make({100, 200}, {1, 3});
    alt.useAltTimes = true;
    alt.altTimes = {0, 1};
    EXPECT_DOUBLE_EQ(alt.ValueAtTimeInterp(nullptr, 0.5), 2);
}

TEST(GraphSeries, EmptySeriesLeavesTheHint)
{
    GraphSeries s;
    size_t hint = 5;
    EXPECT_EQ(s.ValueAtTime(&hint, 1, 1), missing_value);
    EXPECT_EQ(hint, 5u);
    EXPECT_EQ(s.ValueAtTimeInterp(&hint, 1), missing_value);
    EXPECT_EQ(hint, 5u);
}

TEST(GraphSeries, PlotValueOnALogAxisAndCopiesOwnTheirLists)
{
    GraphSeries s = make({0, 1, 2}, {100, 0, -5});
    EXPECT_EQ(s.PlotValue(0), 100);
    s.logScale = true;
    EXPECT_DOUBLE_EQ(s.PlotValue(0), 2);
    EXPECT_EQ(s.PlotValue(1), missing_value);
    EXPECT_EQ(s.PlotValue(2), missing_value);
    GraphSeries copy = s;
    copy.y[0] = 7;
    EXPECT_EQ(s.y[0], 100);
    // the defaults mean "not set"
    GraphSeries fresh;
    EXPECT_EQ(fresh.fixedMin, DBL_MAX);
    EXPECT_EQ(fresh.fixedMax, -DBL_MAX);
    EXPECT_EQ(fresh.differenceFrom, -1);
    EXPECT_EQ(fresh.cachedTime, missing_value);
}

}  // namespace
