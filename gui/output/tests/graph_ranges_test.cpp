// Ticks, range rounding and the range checks of graph axes, with values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorGraph.h"

namespace {

// The size check is an ASSERT, which returns from this helper alone: a wrong count never reaches
// the loop, where want[i] could run past its end, and the calling test goes on with its next row.
void expect_ticks(const std::vector<double> &got, const std::vector<double> &want, int row)
{
    ASSERT_EQ(got.size(), want.size()) << "row " << row;
    for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-9) << "row " << row << " tick " << i;
}

// Ticks of a log axis are given as exponents, so a wanted tick of 100 has to be compared as 2. The
// list is taken by value and converted in place.
std::vector<double> log10_all(std::vector<double> values)
{
    for (double &v : values) v = std::log10(v);
    return values;
}

TEST(GraphRanges, CalculateTicksOnLinearAndLogAxes)
{
    struct Row {
        int row;
        uint32_t length, spacing;
        bool log;
        double min, max;
        // In log rows min, max and ticks are all in decades. Row 6 has 400 / 2 = 200 of length per
        // decade, room for two ticks at a spacing of 100; row 8 has only 25. In row 3 the last
        // tick, 100, lies beyond the maximum of 97.
        std::vector<double> ticks;
    } rows[] = {
        {1, 200, 40, false, 0, 10, {0, 2, 4, 6, 8, 10}},
        {2, 200, 40, false, 0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {3, 300, 48, false, 0, 97, {0, 20, 40, 60, 80, 100}},
        {4, 200, 40, false, -50, 0, {-50, -40, -30, -20, -10, 0}},
        {5, 200, 100, true, 0, 2, {0, 1, 2}},                           // one tick a decade
        {6, 400, 100, true, 0, 2, log10_all({1, 5, 10, 50, 100})},     // two a decade
        {7, 800, 100, true, 0, 2, log10_all({1, 2.5, 5, 7.5, 10, 25, 50, 75, 100})},
        {8, 100, 100, true, 0, 4, log10_all({1, 100, 10000})},          // every second decade
    };
    for (const Row &r : rows) expect_ticks(CalculateTicks(r.length, r.spacing, r.log, r.min, r.max), r.ticks, r.row);
}

TEST(GraphRanges, ExpandMinMaxTakesZeroInByTheAutozeroRule)
{
    // The ratios noted beside the rows are the width of the range over its larger absolute end.
    // With autozero off, zero is taken in even for 100 to 110.
    struct Row {
        int row;
        bool autozero;
        double min, max, wantMin, wantMax;
    } rows[] = {
        {1, false, 3, 97, 0, 100},
        {2, false, -50, -10, -50, 0},
        {3, true, -50, -10, -50, 0},   // 40 / 50 is above 0.7
        {4, true, 20, 100, 0, 100},    // 80 / 100 is above 0.7
        {5, false, 100, 110, 0, 120},
    };
    for (const Row &r : rows) {
        GraphOption_Autozero = r.autozero;
        double min = r.min, max = r.max;
        ExpandMinMax(min, max, 300, 48, false);
        EXPECT_DOUBLE_EQ(min, r.wantMin) << "row " << r.row;
        EXPECT_DOUBLE_EQ(max, r.wantMax) << "row " << r.row;
    }
    // with autozero, 100 to 110 stays near the data (10 / 110 is below 0.7)
    GraphOption_Autozero = true;
    double min = 100, max = 110;
    ExpandMinMax(min, max, 300, 48, false);
    EXPECT_GE(min, 98);
    EXPECT_LE(min, 100);
    EXPECT_GE(max, 110);
    EXPECT_LE(max, 112);
    // The option is a global that outlives this test, so it is put back. The checks above are
    // EXPECTs, which let a failing run still get here.
    GraphOption_Autozero = false;
}

TEST(GraphRanges, FinishAxisRangeOpensEmptyRangesByAPowerOfTen)
{
    // An empty range opens by 10 to the truncated log10 of its size: for 250, 2.4 becomes 2,
    // giving 250 - 100 and 250 + 100. Zero has no logarithm and opens by 1.
    struct Row {
        int row;
        double min, max;
        bool widen;
        double wantMin, wantMax;
    } rows[] = {
        {1, 5, 5, true, 4, 6},
        {2, 0, 0, true, -1, 1},
        {3, 250, 250, true, 150, 350},
        {4, DBL_MAX, -DBL_MAX, true, 0, 10},  // nothing seen
        {5, 7, 7, false, 7, 7},               // the x axis of a bar graph stays
        {6, -0.05, -0.05, true, -0.15, 0.05},  // log10 0.05 truncates toward zero: 0.1
    };
    for (const Row &r : rows) {
        double min = r.min, max = r.max;
        FinishAxisRange(min, max, r.widen);
        EXPECT_DOUBLE_EQ(min, r.wantMin) << "row " << r.row;
        EXPECT_DOUBLE_EQ(max, r.wantMax) << "row " << r.row;
    }
    std::vector<double> values = {3, -2, 8};
    // Starting inverted lets the first value set both ends; starting from 0 would hide a minimum
    // above zero.
    double min = DBL_MAX, max = -DBL_MAX;
    ExtendRangeOverValues(min, max, values);
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 8);
}

TEST(GraphRanges, ValidateRangeRefusesWhatCannotBeShown)
{
    struct Row {
        int row;
        bool log;
        double newMin, newMax;
        bool accepted;
    } rows[] = {
        {1, false, -10, 90, true},
        {2, false, 5, 5, false},               // empty
        {3, false, 6, 5, false},               // inverted
        {4, false, -1e306, 0, false},          // beyond the representable
        {5, false, 0, 1e306, false},
        {6, true, -300, 5, true},
        {7, true, -306, 0, false},             // below about -304.6 decades
        {8, true, 0, 306, false},
        {9, true, -200, 109, false},           // more than 308 decades
        {10, false, NAN, 1, false},
    };
    for (const Row &r : rows) {
        // Each row starts again from 0 to 100, so a refused range can be seen to leave both ends
        // untouched.
        double min = 0, max = 100;
        EXPECT_EQ(ValidateRange(min, max, r.log, r.newMin, r.newMax), r.accepted) << "row " << r.row;
        EXPECT_EQ(min, r.accepted ? r.newMin : 0) << "row " << r.row;
        EXPECT_EQ(max, r.accepted ? r.newMax : 100) << "row " << r.row;
    }
}

}  // namespace
