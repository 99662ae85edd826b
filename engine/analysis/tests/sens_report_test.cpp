// The sensitivity-to-all measures, scale and report text against values worked out by
// hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis/sens_report.h"

namespace {

// Base 1, 2, 3 and a run of 0.9, 1.8, 2.7; a missing run; a zero base; one saved time.
TEST(SensReport, MeasuresOfEachCase)
{
    const double base[] = {1, 2, 3}, run[] = {0.9, 1.8, 2.7}, zeros[] = {0, 0, 0};
    struct row {
        int n;
        int measure;
        const double *b;
        const double *m;
        int64_t points;
        double expected;  // NaN: no number
    } rows[] = {
        {1, 0, base, run, 3, 0.2},
        {2, 1, base, run, 3, 0.14},
        {3, 2, base, run, 3, 1.62},
        {4, 3, base, run, 3, -10},
        {5, 4, base, run, 3, -10},
        {6, 5, base, run, 3, -0.6},
        {7, 6, base, run, 3, -0.3},
        {8, 7, base, run, 3, 2.7},
        {9, 8, base, run, 3, 0.9},
        // the run does not exist: 0, or -100 for the per-cent measures
        {10, 0, base, nullptr, 3, 0},
        {11, 2, base, nullptr, 3, 0},
        {12, 3, base, nullptr, 3, -100},
        {13, 4, base, nullptr, 3, -100},
        {14, 7, base, nullptr, 3, 0},
        // a zero base sum: infinite, or no number when the run's sum is 0 as well
        {15, 3, zeros, run, 3, INFINITY},
        {16, 3, zeros, zeros, 3, NAN},
        {17, 7, zeros, run, 3, 0},
        // one saved time: the final-time measures leave it out
        {18, 6, base, run, 1, 0},
        {19, 8, base, run, 1, 0},
        {20, 4, base, run, 1, NAN},
        {21, 0, base, run, 1, 0.1},
        {22, 0, base, run, 0, 0},
        {23, 9, base, run, 3, 0},
    };
    for (const row &r : rows) {
        double got = sens_report_measure(r.measure, r.b, r.m, r.points);
        if (std::isnan(r.expected)) EXPECT_TRUE(std::isnan(got)) << "row " << r.n << " gave " << got;
        else if (std::isinf(r.expected)) EXPECT_EQ(got, r.expected) << "row " << r.n;
        else EXPECT_NEAR(got, r.expected, 1e-12) << "row " << r.n;
    }
}

TEST(SensReport, ScaleTakesTheLargestMagnitude)
{
    EXPECT_EQ(sens_report_scale({}), 100);
    EXPECT_EQ(sens_report_scale({0, 0, -0.0}), 100);
    EXPECT_EQ(sens_report_scale({2, -7, NAN, 3}), 7);
    EXPECT_EQ(sens_report_scale({2, -INFINITY}), INFINITY);
}

TEST(SensReport, PayoffChangeWeighsEachTermsSum)
{
    const double b1[] = {1, 2}, r1[] = {2, 4}, b2[] = {10, 10}, r2[] = {9, 9};
    // 2 x ((2-1) + (4-2)) + 0.5 x ((9-10) + (9-10)) = 6 - 1
    EXPECT_DOUBLE_EQ(sens_report_payoff_change({{b1, r1, 2}, {b2, r2, 0.5}}, 2), 5);
    EXPECT_EQ(sens_report_payoff_change({}, 2), 0);
}

TEST(SensReport, ReportText)
{
    std::string name, weight;
    sens_report_split_payoff("  a/b / 2 ", &name, &weight);
    EXPECT_EQ(name, "a/b");
    EXPECT_EQ(weight, "2");
    sens_report_split_payoff(" Population ", &name, &weight);
    EXPECT_EQ(name, "Population");
    EXPECT_EQ(weight, "Population");

    std::string header = "Sensitivity to all report\n\nPayoff parameter\tWeight used\n";
    std::string table = "\nConstants are changed by \u00b110 % (or if constant = 0, by \u00b10.1)\n"
                        "Constant\tDefault value\t-10% value\t+10% value\tChange in payoff -10%\tChange in payoff +10%\n";
    EXPECT_EQ(sens_report_text({}, {}), header + table);
    EXPECT_EQ(sens_report_text({"Population/1", "Deaths /0.5"}, {{"Birth rate", 0.04, 0.036, 0.044, -12.5, 13.25}}),
              header + "Population\t1\nDeaths\t0.5\n" + table + "Birth rate\t0.04\t0.036\t0.044\t-12.5\t13.25\n");
}

}  // namespace
