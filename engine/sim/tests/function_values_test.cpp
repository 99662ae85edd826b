// The built-in functions as a model computes them, one variable per function, against values
// worked out here from <cmath> and <chrono> alone: the trigonometric, hyperbolic,
// exponential and logarithmic functions, powers and roots, the date serials and their
// parts, MESSAGE, and every RANDOM distribution, whose draws over a long run must show the
// distribution's range, mean and variance.
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/sim/tests/run_test_model.h"

namespace {

using FunctionValues = RunModel;

// Days from 30 December 1899 to the date: the serial number of spreadsheet dates.
double date_serial(int year, int month, int day)
{
    using namespace std::chrono;
    // months and days past their ranges roll over, as the function's arguments may
    sys_days date = sys_days{std::chrono::year{year + (month - 1) / 12} / ((month - 1) % 12 + 1) / 1} + days{day - 1};
    return static_cast<double>((date - sys_days{std::chrono::year{1899} / 12 / 30}).count());
}

// The parts of a serial date: year, month, day of the year (1 on 1 January).
struct tag_date_parts {
    int year, month, day_of_year;
};
tag_date_parts parts_of(double serial)
{
    using namespace std::chrono;
    sys_days date = sys_days{std::chrono::year{1899} / 12 / 30} + days{static_cast<int>(std::floor(serial))};
    year_month_day ymd{date};
    int doy = static_cast<int>((date - sys_days{ymd.year() / 1 / 1}).count()) + 1;
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())), doy};
}

TEST_F(FunctionValues, NumberAndDateFunctionsAtEachSave)
{
    // TIME STEP 1, a save at every TIME from 0 to 4
    ASSERT_TRUE(load_lines({
        "sine = SIN(Time / 3) ~~|", "cosine = COS(Time / 3) ~~|", "tangent = TAN(Time / 5) ~~|",
        "arc sine = ARCSIN(Time / 5) ~~|", "arc cosine = ARCCOS(Time / 5) ~~|", "arc tangent = ARCTAN(Time - 2) ~~|",
        "hyperbolic sine = SINH(Time / 2) ~~|", "hyperbolic cosine = COSH(Time / 2) ~~|",
        "hyperbolic tangent = TANH(Time - 2) ~~|", "exponential = EXP(Time / 2) ~~|",
        "natural log = LN(Time + 1) ~~|", "log base three = LOG(Time + 1, 3) ~~|", "root = SQRT(Time * 3) ~~|",
        "distance = ABS(Time - 2) ~~|", "raised = POWER(Time + 1, 1.5) ~~|", "log gamma = GAMMA LN(Time + 0.5) ~~|",
        "larger = MAX(Time, 2) ~~|", "smaller = MIN(Time, 2) ~~|",
        "serial = EXCELDATESERIAL(2020 + Time, 2 + 3 * Time, 10 + 5 * Time) ~~|",
        "serial year = EXCELDATESERIAL_YEAR(serial) ~~|", "serial month = EXCELDATESERIAL_MONTH_OF_YEAR(serial) ~~|",
        "serial week = EXCELDATESERIAL_WEEK_OF_YEAR(serial) ~~|",
        "serial day = EXCELDATESERIAL_DAY_OF_YEAR(serial) ~~|",
        "said = MESSAGE('the value is shown', 1) ~~|", "unsaid = MESSAGE('never shown', 0) ~~|",
        "INITIAL TIME = 0 ~~|", "FINAL TIME = 4 ~~|", "TIME STEP = 1 ~~|", "SAVEPER = 1 ~~|",
    }));
    ASSERT_EQ(run(), 0);

    auto serial_at = [](double t) {
        int i = static_cast<int>(t);
        return date_serial(2020 + i, 2 + 3 * i, 10 + 5 * i);
    };
    const struct {
        int row;
        const char *name;
        std::function<double(double)> expected;
        double tolerance;
    } rows[] = {
        {1, "sine", [](double t) { return std::sin(t / 3); }, 1e-15},
        {2, "cosine", [](double t) { return std::cos(t / 3); }, 1e-15},
        {3, "tangent", [](double t) { return std::tan(t / 5); }, 1e-15},
        {4, "arc sine", [](double t) { return std::asin(t / 5); }, 1e-15},
        {5, "arc cosine", [](double t) { return std::acos(t / 5); }, 1e-15},
        {6, "arc tangent", [](double t) { return std::atan(t - 2); }, 1e-15},
        {7, "hyperbolic sine", [](double t) { return std::sinh(t / 2); }, 1e-15},
        {8, "hyperbolic cosine", [](double t) { return std::cosh(t / 2); }, 1e-15},
        {9, "hyperbolic tangent", [](double t) { return std::tanh(t - 2); }, 1e-15},
        {10, "exponential", [](double t) { return std::exp(t / 2); }, 1e-15},
        {11, "natural log", [](double t) { return std::log(t + 1); }, 1e-15},
        {12, "log base three", [](double t) { return std::log(t + 1) / std::log(3.0); }, 1e-15},
        {13, "root", [](double t) { return std::sqrt(t * 3); }, 1e-15},
        {14, "distance", [](double t) { return std::fabs(t - 2); }, 0},
        {15, "raised", [](double t) { return std::pow(t + 1, 1.5); }, 1e-15},
        // the series the engine sums approximates the log gamma function closely
        {16, "log gamma", [](double t) { return std::lgamma(t + 0.5); }, 1e-9},
        {17, "larger", [](double t) { return std::max(t, 2.0); }, 0},
        {18, "smaller", [](double t) { return std::min(t, 2.0); }, 0},
        // 10 February 2020, 15 May 2021, 20 August 2022, 25 November 2023, 30 February
        // 2025 (2 March)
        {19, "serial", serial_at, 0},
        {20, "serial year", [&](double t) { return parts_of(serial_at(t)).year; }, 0},
        {21, "serial month", [&](double t) { return parts_of(serial_at(t)).month; }, 0},
        {22, "serial week", [&](double t) { return (parts_of(serial_at(t)).day_of_year - 1) / 7 + 1; }, 0},
        {23, "serial day", [&](double t) { return parts_of(serial_at(t)).day_of_year; }, 0},
        // silent while the run initialises, then 1 with a message after every step
        {24, "said", [](double t) { return t > 0 ? 1.0 : 0.0; }, 0},
        {25, "unsaid", [](double) { return 0.0; }, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        std::vector<double> expected;
        for (int t = 0; t <= 4; t++) expected.push_back(r.expected(t));
        EXPECT_TRUE(series_near(saved(r.name), expected, r.tolerance)) << r.name;
    }
    EXPECT_EQ(serial_at(0), 43871) << "the calendar of this test itself";
    std::vector<std::string> shown = texts_of_kind(msg_warning);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("the value is shown.    ")), 4);
    for (const std::string &text : shown) EXPECT_EQ(text.find("never shown"), std::string::npos);
}

TEST_F(FunctionValues, RandomDrawsHaveTheirDistributionsRangeMeanAndVariance)
{
    // 4000 draws of each distribution, one per step. A mean may stray by 4 standard errors,
    // a variance by 12 %; every draw lies inside the bounds of its call.
    ASSERT_TRUE(load_lines({
        "unit = RANDOM 0 1() ~~|",
        "uniform = RANDOM UNIFORM(2, 10, 11) ~~|",
        "normal = RANDOM NORMAL(-100, 100, 3, 2, 12) ~~|",
        "exponential = RANDOM EXPONENTIAL(0, 1000, 1, 2, 13) ~~|",
        "gamma = RANDOM GAMMA(0, 1000, 3, 0, 1, 14) ~~|",
        "gamma small = RANDOM GAMMA(0, 1000, 0.5, 0, 2, 15) ~~|",
        "beta = RANDOM BETA(0, 1, 2, 3, 0, 1, 16) ~~|",
        "binomial few = RANDOM BINOMIAL(0, 100, 0.3, 10, 0, 1, 17) ~~|",
        "binomial likely = RANDOM BINOMIAL(0, 100, 0.7, 10, 0, 1, 18) ~~|",
        "binomial many = RANDOM BINOMIAL(0, 1000, 0.3, 100, 0, 1, 19) ~~|",
        "binomial rare = RANDOM BINOMIAL(0, 1000, 0.02, 30, 0, 1, 20) ~~|",
        "negative binomial = RANDOM NEGATIVE BINOMIAL(0, 1000, 0.5, 4, 0, 1, 21) ~~|",
        "poisson = RANDOM POISSON(0, 1000, 4, 0, 1, 22) ~~|",
        "poisson large = RANDOM POISSON(0, 1000, 20, 0, 1, 23) ~~|",
        "triangular = RANDOM TRIANGULAR(0, 10, 0, 2, 10, 24) ~~|",
        "weibull = RANDOM WEIBULL(0, 1000, 2, 1, 3, 25) ~~|",
        "ramp density((0,0),(1,1)) ~~|",
        "from lookup = RANDOM LOOKUP(ramp density, 0, 10, 0, 1, 26) ~~|",
        "truncated = RANDOM NORMAL(-1, 1, 0, 1, 27) ~~|",
        "INITIAL TIME = 0 ~~|", "FINAL TIME = 3999 ~~|", "TIME STEP = 1 ~~|", "SAVEPER = 1 ~~|",
    }));
    ASSERT_EQ(run(), 0);

    // the truncated standard normal on [-1, 1]: density phi / (2 Phi(1) - 1)
    double mass = std::erf(1 / std::sqrt(2.0));
    double phi1 = std::exp(-0.5) / std::sqrt(2 * M_PI);
    double truncated_variance = 1 - 2 * phi1 / mass;
    double weibull_mean_square = std::tgamma(2.0) / std::pow(std::tgamma(1.5), 2);  // E x^2, unit mean, shape 2
    const struct {
        int row;
        const char *name;
        double lo, hi, mean, variance;
    } rows[] = {
        {1, "unit", 0, 1, 0.5, 1.0 / 12},
        {2, "uniform", 2, 10, 6, 64.0 / 12},
        {3, "normal", -100, 100, 3, 4},
        {4, "exponential", 1, 1000, 3, 4},  // shift 1 + stretch 2 times a unit exponential
        {5, "gamma", 0, 1000, 3, 3},
        {6, "gamma small", 0, 1000, 1, 2},  // order 0.5 stretched by 2
        {7, "beta", 0, 1, 0.4, 0.04},      // alpha 2, beta 3
        {8, "binomial few", 0, 10, 3, 2.1},
        {9, "binomial likely", 0, 10, 7, 2.1},
        {10, "binomial many", 0, 100, 30, 21},
        {11, "binomial rare", 0, 30, 0.6, 0.588},
        {12, "negative binomial", 0, 1000, 4, 8},  // failures before 4 successes at p 0.5
        {13, "poisson", 0, 1000, 4, 4},
        {14, "poisson large", 0, 1000, 20, 20},
        {15, "triangular", 0, 10, 4, 84.0 / 18},
        {16, "weibull", 1, 1000, 4, 9 * (weibull_mean_square - 1)},
        {17, "from lookup", 0, 1, 2.0 / 3, 1.0 / 18},  // density 2 x on [0, 1]
        {18, "truncated", -1, 1, 0, truncated_variance},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        std::vector<double> draws = saved(r.name);
        ASSERT_EQ(draws.size(), 4000u) << r.name;
        double sum = 0, lo = draws[0], hi = draws[0];
        for (double x : draws) {
            sum += x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        double mean = sum / draws.size();
        double squares = 0;
        for (double x : draws) squares += (x - mean) * (x - mean);
        double variance = squares / (draws.size() - 1);
        EXPECT_GE(lo, r.lo) << r.name;
        EXPECT_LE(hi, r.hi) << r.name;
        EXPECT_NEAR(mean, r.mean, 4 * std::sqrt(r.variance / draws.size())) << r.name;
        EXPECT_NEAR(variance, r.variance, 0.12 * r.variance) << r.name;
    }
}

}  // namespace
