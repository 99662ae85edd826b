// The numerical toolbox and the payoff keyword tables against values worked out by hand or
// by the C library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/sim/random_numbers.h"
#include "engine/analysis/payoff_keywords.h"
#include "engine/analysis/statistics.h"

namespace {

TEST(PayoffKeywords, LookupsByTextIndexAndLetter)
{
    // Text lookups ignore case but need the whole name: the lower-case spelling here finds its
    // code, while the bare "Robust" below finds nothing.
    EXPECT_STREQ(error_distribution_code("robust - huber"), "H");
    EXPECT_STREQ(error_distribution_by_code('y'), "Cauchy");
    EXPECT_STREQ(error_distribution_by_code('B'), "Binomial");
    // A letter that stands for no entry, and the zero character, give null, so a caller has to
    // test the result before using it as text.
    EXPECT_EQ(error_distribution_by_code('z'), nullptr);
    EXPECT_EQ(error_distribution_by_code(0), nullptr);
    EXPECT_EQ(error_distribution_code("Robust"), nullptr);
    EXPECT_STREQ(payoff_when_by_letter('f'), "Final");
    EXPECT_EQ(payoff_when_by_letter('x'), nullptr);
    EXPECT_STREQ(payoff_type_by_letter('C'), "Calibration");
    EXPECT_STREQ(payoff_transform_by_letter('l'), "Log");
    // The index lookups pin each entry's position in its table, so reordering a table fails here;
    // no match, a partial name and a null pointer all give -1.
    EXPECT_EQ(payoff_type_index("CALIBRATION"), 1);
    EXPECT_EQ(payoff_type_index("Calib"), -1);
    EXPECT_EQ(payoff_type_index(nullptr), -1);
    EXPECT_EQ(error_distribution_index("od poisson"), 8);
    EXPECT_EQ(payoff_when_index("initial"), 1);
    EXPECT_STREQ(error_distribution_name(3), "Filter Only");
    EXPECT_STREQ(payoff_when_name(2), "Final");
    EXPECT_EQ(to_lower_ascii('Q'), 'q');
    EXPECT_EQ(to_upper_ascii('q'), 'Q');
    // '[' comes right after 'Z', so it must pass through unchanged; subtracting 32 without a range
    // check would turn it into ';'.
    EXPECT_EQ(to_upper_ascii('['), '[');
}

TEST(Statistics, KnownValues)
{
    // Worked rows: the intervals 0..2 and 1..3 share 1 of a total span of 3, giving 1/3; 100
    // trials with 40 hits at 0.5 expect 50 and 50, so chi-square is 100/50 + 100/50 = 4.
    // Degenerate input, such as two empty intervals or a zero spread, has a fixed result instead
    // of a division by zero.
    struct row {
        int n;
        double got, expected, tolerance;
    } rows[] = {
        {1, normal_quantile(0.975), 1.959964, 4.5e-4},
        {2, normal_quantile(0.025), -1.959964, 4.5e-4},
        {3, normal_quantile(0.5), 0.0, 4.5e-4},
        {4, interval_overlap(0, 2, 1, 3), 1.0 / 3, 1e-15},
        {5, interval_overlap(0, 4, 1, 2), 0.25, 1e-15},
        {6, interval_overlap(0, 1, 2, 3), 0, 0},
        {7, interval_overlap(1, 1, 1, 1), 0, 0},
        {8, chi_square_q(2, 2), std::exp(-1.0), 1e-15},
        {9, chi_square_q(1, 3.841458820694124), 0.05, 1e-12},
        {10, chi_square_q(4, 1), std::exp(-0.5) * 1.5, 1e-14},  // e^(-x/2) (1 + x/2)
        {11, chi_square_q(0.5, 1), 0, 0},
        {12, chi_square_q(2, -1), 0, 0},
        {13, gamma_p(3, 2.5), 1 - std::exp(-2.5) * (1 + 2.5 + 2.5 * 2.5 / 2), 1e-14},
        {14, gamma_q(0.5, 0.3), std::erfc(std::sqrt(0.3)), 1e-14},
        {15, gamma_q(0.5, 30), std::erfc(std::sqrt(30.0)), 1e-25},
        {16, gamma_p(2, 0), 0, 0},
        {17, gamma_q(-1, 2), 1, 0},
        {18, gamma_p(1, 800), 1, 0},
        {19, ks_probability(0), 1, 0},
        {20, ks_probability(1), 0.2699996716773546, 1e-9},
        {21, ks_probability(3), 2 * std::exp(-18.0), 1e-15},
        {22, normal_overlap_coefficient(0, 1, 0, 1), 1, 1e-15},
        {23, normal_overlap_coefficient(0, 1, 2, 1), std::exp(-0.5), 1e-15},
        {24, normal_overlap_coefficient(0, 0, 2, 1), 0, 0},
        {25, two_cell_chi_square(100, 40, 0.5), 4, 0},
    };
    // A tolerance of 0 demands the exact value. The 1e-25 of row 15 matters because that tail is
    // about 1e-14: computed as 1 minus the other tail it would keep hardly any correct digits.
    for (const row &r : rows) EXPECT_NEAR(r.got, r.expected, r.tolerance) << "row " << r.n;
}

TEST(Statistics, LogGammaAndItsSign)
{
    // every branch: reflection below -34, the recurrence below 13, the series and its
    // shortened forms from 1000 and above 1e8
    const double xs[] = {-40.5, -34.2, -2.5, -0.5, 0.25, 1, 2, 2.5, 3, 7.7, 12.99, 13, 50.5, 999, 1000, 4321.5, 2e8};
    for (double x : xs) {
        int sign = 0;
        // The logarithm is of the absolute value, so the sign of gamma comes back separately; at
        // -2.5 gamma is about -0.945 and the sign is -1.
        double got = log_gamma(x, &sign);
        EXPECT_NEAR(got, std::lgamma(x), 1e-13 * std::max(1.0, std::fabs(got))) << x;
        EXPECT_EQ(sign, std::tgamma(x) < 0 ? -1 : 1) << x;
    }
    int sign = 0;
    EXPECT_EQ(log_gamma(-3, &sign), DBL_MAX) << "a pole";
    EXPECT_EQ(log_gamma(-40, &sign), DBL_MAX) << "a pole past the reflection";
    // The sign pointer may be null.
    EXPECT_EQ(log_gamma(0, nullptr), DBL_MAX);
    // The true value is about 1e306 * 703.6, past the largest double, so the result is held at
    // DBL_MAX.
    EXPECT_EQ(log_gamma(1e306, &sign), DBL_MAX) << "overflow";
}

TEST(Statistics, MeanVarianceSkipsMissingValues)
{
    float mean = 0, squares = 0;
    uint32_t count = 0;
    for (float v : {1.0f, static_cast<float>(missing_value), 2.0f, 3.0f, static_cast<float>(missing_value)})
        accumulate_mean_variance(&mean, &squares, &count, v);
    EXPECT_EQ(count, 3u);
    EXPECT_FLOAT_EQ(mean, 2.0f);
    // This is the plain sum of squared deviations, 1 + 0 + 1, not yet divided by a count.
    EXPECT_FLOAT_EQ(squares, 2.0f);
}

TEST(Statistics, SortsSelectionAndBounds)
{
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> small(0, 9);  // many equal values
    for (int n : {1, 2, 3, 10, 257}) {
        std::vector<double> values(n);
        for (double &v : values) v = small(gen);
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());

        std::vector<double> a = values;
        std::vector<int32_t> index(n);
        std::iota(index.begin(), index.end(), 0);
        // The last argument is the final position, inclusive, not the length.
        sort_doubles_with_index(a.data(), index.data(), 0, n - 1);
        EXPECT_EQ(a, sorted) << n;
        // Equal values may come out in any order among themselves, so the index is checked through
        // the values it points to, not against a fixed permutation.
        for (int i = 0; i < n; i++) EXPECT_EQ(values[index[i]], a[i]) << "the index moves along, n " << n;

        a = values;
        insertion_sort_doubles(a.data(), n);
        EXPECT_EQ(a, sorted) << n;
        for (int k = 0; k < n; k += std::max(1, n / 7)) {
            // Each selection starts from the unsorted data; without this copy it would work on the
            // order left by the preceding sort or selection.
            a = values;
            EXPECT_EQ(select_kth(a.data(), n, k), sorted[k]) << n << " " << k;
        }
    }
    std::vector<double> hundred(100), copy(100);
    std::iota(hundred.begin(), hundred.end(), 1.0);
    std::shuffle(hundred.begin(), hundred.end(), gen);
    double lower = 0, upper = 0;
    // The 0.05 is split over both tails, 2.5 values of the 100 on each side.
    confidence_bounds(hundred.data(), copy.data(), 100, &lower, &upper, 0.05);
    EXPECT_EQ(lower, 3);
    EXPECT_EQ(upper, 97);
    confidence_bounds(hundred.data(), copy.data(), 1, &lower, &upper, 0.05);
    EXPECT_EQ(lower, hundred[0]) << "one value is both bounds";
    EXPECT_EQ(upper, hundred[0]);
}

class RandomIndexes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void TearDown() override
    {
        // Streams and messages outlive a test, so both are dropped here to keep one test's draws
        // and reports out of the next.
        discard_random_streams(0);
        model_test::clear_messages();
    }
};

TEST_F(RandomIndexes, ExcludingEndsWhenOnlyExcludedValuesRemain)
{
    // With every value in the range excluded, the result is one below the low end, here 5 - 1 = 4,
    // and a message is delivered.
    EXPECT_EQ(random_index_excluding(5, 5, 5, 5), 4);
    EXPECT_EQ(random_index_excluding(3, 4, 4, 3), 2);
    // Taking the messages also empties the list, so the check at the end of this test sees only
    // what the later draws report.
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, 3);
    for (int i = 0; i < 50; i++) EXPECT_EQ(random_index_excluding(3, 5, 3, 5), 4);
    for (int i = 0; i < 200; i++) {
        int32_t r = random_index_excluding(0, 9, 2, 7);
        EXPECT_TRUE(r >= 0 && r <= 9 && r != 2 && r != 7) << r;
    }
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(RandomIndexes, IndexesStayInRangeAndShufflesKeepTheValues)
{
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 600; i++) {
        int32_t r = random_index(random_kind_sampling, 10, 15);
        // This must stop the test on failure, because r - 10 indexes the six counters below.
        ASSERT_TRUE(r >= 10 && r <= 15) << r;
        seen[r - 10]++;
    }
    // Each index is expected about 100 times in 600 draws with a standard deviation near 9, so 50
    // leaves a wide margin.
    for (int c : seen) EXPECT_GT(c, 50) << "every index is drawn";
    EXPECT_EQ(random_index(random_kind_sampling, 4, 4), 4);
    std::vector<double> d(20);
    std::iota(d.begin(), d.end(), 0.0);
    shuffle_doubles(random_kind_sampling, d.data(), 20);
    std::vector<double> back = d;
    std::sort(back.begin(), back.end());
    for (int i = 0; i < 20; i++) EXPECT_EQ(back[i], i);
    // Twenty distinct values stay in order by chance only once in 20! shuffles.
    EXPECT_FALSE(std::is_sorted(d.begin(), d.end()));
    std::vector<int32_t> ints = {1, 2, 3, 4, 5, 6, 7, 8};
    shuffle_ints(random_kind_sampling, ints.data(), 8);
    std::sort(ints.begin(), ints.end());
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Statistics, PayoffSeriesTypes)
{
    for (int t : {LEVEL, LAST_LOWLEV, AUXILIARY, RATE}) EXPECT_TRUE(is_payoff_series_type(t)) << t;
    // The braced list needs a single element type, so the codes are converted to int to stand
    // beside the plain 0.
    for (int t : {int{CONSTANT}, int{INITIAL}, int{LOOKUP}, 0}) EXPECT_FALSE(is_payoff_series_type(t)) << t;
}

}  // namespace
