// Random streams: the generators and seeds, the stream lists, Runge-Kutta state copies,
// truncated draws with their messages, and the distributions' means and variances.
#include "engine/sim/random_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/model/tests/slots_test_model.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/lookups.h"
#include "engine/runtime/tests/shared/set_preference.h"
#include "engine/runtime/message_tally.h"

namespace {

class RandomStreams : public SlotsModel {
protected:
    void SetUp() override
    {
        SlotsModel::SetUp();
        // runs of other tests leave their streams (and the sampling ones) behind
        discard_random_streams(0);
        engine_test::use_model(nullptr);
        run_ctx->value_vector = nullptr;
        run_ctx->integration = 0;
    }
    void TearDown() override
    {
        discard_random_streams(0);
        engine_test::use_model(nullptr);
        run_ctx->value_vector = nullptr;
        run_ctx->integration = 0;
        SlotsModel::TearDown();
    }
    // Makes the model of the lines the current one, checked, with its values in place.
    void use_model(std::vector<std::string> lines)
    {
        ASSERT_TRUE(load(std::move(lines)));
        check();
        ASSERT_EQ(message_count(msg_error), 0);
        engine_test::use_model(model);
        take_delivered_messages();
    }
    std::vector<double> draws(int kind, double seed, int n)
    {
        std::vector<double> out;
        for (int i = 0; i < n; i++) out.push_back(random_unit(kind, seed));
        return out;
    }
};

TEST(Sfmt, FirstOutputsOfThePublishedGeneratorForSeed1234)
{
    static tag_sfmt_state state;
    sfmt_seed(&state, 1234);
    const uint32_t expected[] = {3440181298u, 1564997079u, 1510669302u, 2930277156u, 1452439940u,
                                 3796268453u, 423124208u,  2143818589u, 3827219408u, 2987036003u};
    for (uint32_t word : expected) EXPECT_EQ(sfmt_next_word(&state), word);
    // later outputs come from the regenerated state, never repeat the first ones
    for (int i = 10; i < 2 * sfmt_n32; i++) sfmt_next_word(&state);
    EXPECT_NE(sfmt_next_word(&state), expected[0]);
}

TEST_F(RandomStreams, EffectiveSeedsOfSeedKeys)
{
    const struct {
        int row;
        double key;
        int32_t seed;
    } cases[] = {
        {1, 0, 4487556},          // no NOISE SEED in the model
        {2, -3, 3},
        {3, 5.9, 5},              // truncated toward zero
        {4, -5.9, 5},
        {5, 3e9, 54773},          // out of range: -2^31, then 2^31-1, then the modulus
        {6, -2147483648.0, 54773},
        {7, 2147428874, 2147428874},
        {8, 2147428875, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(stream_seed(c.key), c.seed);
    }
}

TEST_F(RandomStreams, AStreamPerSeedRestartingFromItsSeed)
{
    std::vector<double> five = draws(0, 5, 6);
    ASSERT_NE(run_ctx->random_streams[0], nullptr);
    EXPECT_EQ(run_ctx->random_streams[0]->seed_key, 0) << "the seed-0 stream heads the list";
    ASSERT_NE(run_ctx->random_streams[0]->next, nullptr);
    EXPECT_EQ(run_ctx->random_streams[0]->next->seed_key, 5);

    // seed 6 between the draws of seed 5 does not disturb it; seed 5 calls share one stream
    reseed_random_streams(0);
    std::vector<double> mixed;
    for (int i = 0; i < 6; i++) {
        mixed.push_back(random_unit(0, 5));
        random_unit(0, 6);
    }
    EXPECT_EQ(mixed, five);
    EXPECT_NE(draws(0, 6, 6), five);

    // a key of -3 is the integer seed 3 but names a stream of its own
    std::vector<double> minus_three = draws(0, -3, 3);
    EXPECT_EQ(draws(0, 3, 3), minus_three);
    EXPECT_EQ(run_ctx->random_streams[0]->next->next->next->next->seed_key, 3);

    // a new run (the lists discarded) draws the same numbers again
    discard_random_streams(1);
    EXPECT_EQ(draws(0, 5, 6), five);
    for (double u : five) {
        EXPECT_GT(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

TEST_F(RandomStreams, SamplingStreamsAreASeparateListThatCanOutliveTheEquationStreams)
{
    std::vector<double> equation = draws(0, 9, 3);
    std::vector<double> sampling = draws(2, 9, 3);
    EXPECT_EQ(sampling, equation) << "same seed, same generator, separate stream";
    discard_random_streams(1);
    EXPECT_EQ(run_ctx->random_streams[0], nullptr);
    ASSERT_NE(run_ctx->random_streams[1], nullptr);
    std::vector<double> more = draws(2, 9, 3);
    reseed_random_streams(2);
    std::vector<double> again = draws(2, 9, 6);
    EXPECT_EQ(std::vector<double>(again.begin(), again.begin() + 3), sampling);
    EXPECT_EQ(std::vector<double>(again.begin() + 3, again.end()), more);
}

TEST_F(RandomStreams, NoiseSeedMovesOnlyTheSeedZeroStream)
{
    use_model({"NOISE SEED = 17 ~~|"});
    std::vector<double> default_stream = draws(0, 0, 4);
    std::vector<double> seeded = draws(0, 5, 4);
    EXPECT_EQ(run_ctx->random_streams[0]->effective_seed, 17);

    *value_slot_by_name("NOISE SEED") = 18;
    reseed_random_streams(0);
    EXPECT_NE(draws(0, 0, 4), default_stream);
    EXPECT_EQ(draws(0, 5, 4), seeded);
}

TEST_F(RandomStreams, NoiseRngChoosesTheGeneratorOfNewStreams)
{
    const struct {
        int row;
        const char *rng;
        random_generator generator;
        int message;  // 0: none
    } cases[] = {
        {1, "1", rng_sfmt, 0},
        {2, "-1", rng_shuffled, 4959},
        {3, "-2", rng_subtractive, 4960},
        {4, "7", rng_sfmt, 4961},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        reload();
        discard_random_streams(0);
        use_model({std::string("NOISE RNG = ") + c.rng + " ~~|"});
        draws(0, 4, 2000);  // two streams: seed 0, then seed 4
        ASSERT_NE(run_ctx->random_streams[0], nullptr);
        EXPECT_EQ(run_ctx->random_streams[0]->next->generator, c.generator);
        std::vector<tag_delivered_message> messages = take_delivered_messages();
        if (c.message) {
            ASSERT_EQ(messages.size(), 2u) << "once per stream made";
            EXPECT_EQ(messages[0].kind, msg_warning);
            EXPECT_EQ(messages[0].subkind, 206);
            EXPECT_EQ(messages[0].text, numbered(c.message));
        } else {
            EXPECT_TRUE(messages.empty());
        }
        // each generator is uniform on (0, 1) and repeats from its seed
        std::vector<double> u = draws(0, 11, 20000);
        double mean = 0, var = 0;
        for (double x : u) mean += x / u.size();
        for (double x : u) var += (x - mean) * (x - mean) / u.size();
        EXPECT_NEAR(mean, 0.5, 0.01);
        EXPECT_NEAR(var, 1.0 / 12, 0.004);
        for (double x : u) ASSERT_TRUE(x >= 0 && x < 1);
        reseed_random_streams(0);
        EXPECT_EQ(draws(0, 11, 50), std::vector<double>(u.begin(), u.begin() + 50));
    }
    // the sampling list keeps the first generator whatever NOISE RNG says
    EXPECT_EQ(new_random_stream(2, 3)->generator, rng_sfmt);
}

TEST_F(RandomStreams, ShuffledAndSubtractiveFirstDrawsFollowTheirRecurrences)
{
    // worked out separately from the recurrences for the effective seed 3
    use_model({"NOISE RNG = -1 ~~|"});
    EXPECT_FLOAT_EQ(static_cast<float>(random_unit(0, 3)), 0.059614327f);
    reload();
    discard_random_streams(0);
    use_model({"NOISE RNG = -2 ~~|"});
    EXPECT_DOUBLE_EQ(random_unit(0, 3), 0.952040196);
}

TEST_F(RandomStreams, RungeKuttaStagesSeeTheSameNumbers)
{
    run_ctx->integration = 1;
    random_unit(0, 0);
    save_random_states();
    double first = random_unit(0, 0);
    double normal = random_normal(0, -1e30, 1e30, 0, 1, 0);  // leaves a spare behind
    restore_random_states();
    EXPECT_EQ(random_unit(0, 0), first);
    EXPECT_EQ(random_normal(0, -1e30, 1e30, 0, 1, 0), normal);

    // a stream made inside a step joins the common state at creation
    restore_random_states();
    double made_in_step = random_unit(0, 42);
    restore_random_states();
    EXPECT_EQ(random_unit(0, 42), made_in_step);

    EXPECT_EQ(random_unit(0, 0), first);  // the last stage of the step
    save_random_states();                 // the next step moves on
    restore_random_states();
    EXPECT_NE(random_unit(0, 0), first);
}

TEST_F(RandomStreams, DrawsThatKeepMissingTheirBoundsGiveUp)
{
    // kind 0: message 4968 once, then 2490, and :NA:
    EXPECT_EQ(random_normal(0, 1, 1, 1, 2, 0), missing_value);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, msg_error);
    EXPECT_EQ(messages[0].subkind, 207);
    EXPECT_NE(messages[0].text.find("outside"), std::string::npos);
    EXPECT_EQ(messages[1].kind, msg_warning);
    EXPECT_EQ(messages[1].subkind, 207);

    // sampling: a uniform draw between the bounds instead
    double r = random_normal(2, 0.5, 0.75, 5, 0.001, 0);
    EXPECT_GE(r, 0.5);
    EXPECT_LE(r, 0.75);
    take_delivered_messages();

    // parameters that allow no draw at all
    const struct {
        int row;
        std::function<double()> call;
        std::vector<int> kinds;
    } cases[] = {
        {1, [] { return random_triangular(0, -10, 10, 2, 2, 2, 0); }, {msg_error, msg_warning}},
        {2, [] { return random_gamma(0, -10, 10, 0, 0, 1, 0); }, {msg_warning}},
        {3, [] { return random_beta(0, -10, 10, 1, -1, 0, 1, 0); }, {msg_warning}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.call(), missing_value);
        std::vector<int> kinds;
        for (const tag_delivered_message &m : take_delivered_messages()) kinds.push_back(m.kind);
        EXPECT_EQ(kinds, c.kinds);
    }

    // p of 1 or 0 returns the count itself, ignoring shift, stretch and bounds
    EXPECT_EQ(random_binomial(0, 100, 200, 1, 7.5, 3, 2, 0), 8);
    EXPECT_EQ(random_binomial(0, 100, 200, 0, 7.5, 3, 2, 0), 0);
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(RandomStreams, DistributionsHaveTheirMeansAndVariances)
{
    static float points[] = {0, 1, 0, 1};  // density rising from 0 to 1 on [0, 1]
    run_ctx->lookup_data = points;
    tag_lookup_rec density{};
    density.x_offset = 0;
    density.y_offset = 2;
    density.count = 2;
    const double inf = DBL_MAX;

    const struct {
        int row;
        std::function<double()> draw;
        double mean;
        double variance;
    } cases[] = {
        {1, [&] { return random_uniform(0, 2, 5, 0); }, 3.5, 0.75},
        {2, [&] { return random_normal(0, -inf, inf, 3, 2, 0); }, 3, 4},
        {3, [&] { return random_exponential(0, -inf, inf, 1, 2, 0); }, 3, 4},
        {4, [&] { return random_gamma(0, -inf, inf, 3, 0, 1, 0); }, 3, 3},
        {5, [&] { return random_gamma(0, -inf, inf, 0.5, 1, 2, 0); }, 2, 2},  // order below 1
        {6, [&] { return random_beta(0, -inf, inf, 2, 3, 0, 1, 0); }, 0.4, 0.04},
        {7, [&] { return random_binomial(0, -inf, inf, 0.3, 10, 0, 1, 0); }, 3, 2.1},
        {8, [&] { return random_binomial(0, -inf, inf, 0.6, 100, 0, 1, 0); }, 60, 24},
        {9, [&] { return random_binomial(0, -inf, inf, 0.0005, 1000, 0, 1, 0); }, 0.5, 0.49975},
        {10, [&] { return random_poisson(0, -inf, inf, 4, 0, 1, 0); }, 4, 4},
        {11, [&] { return random_poisson(0, -inf, inf, 50, 0, 1, 0); }, 50, 50},
        {12, [&] { return random_negative_binomial(0, -inf, inf, 0.5, 4, 0, 1, 0); }, 4, 8},
        {13, [&] { return random_triangular(0, -inf, inf, 0, 1, 3, 0); }, 4.0 / 3, 7.0 / 18},
        {14, [&] { return random_weibull(0, -inf, inf, 2, 0, 1, 0); }, 1, 4 / M_PI - 1},
        {15, [&] { return random_lookup(0, &density, -inf, inf, 0, 1, 0); }, 2.0 / 3, 1.0 / 18},
        {16, [&] { return random_normal(0, 0, inf, 0, 1, 0); }, std::sqrt(2 / M_PI), 1 - 2 / M_PI},  // truncated
    };
    const int n = 40000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        discard_random_streams(0);
        std::vector<double> x(n);
        for (double &v : x) v = c.draw();
        double mean = 0, var = 0;
        for (double v : x) mean += v / n;
        for (double v : x) var += (v - mean) * (v - mean) / n;
        EXPECT_NEAR(mean, c.mean, 5 * std::sqrt(c.variance / n));
        EXPECT_NEAR(var, c.variance, 0.06 * c.variance);
    }
    EXPECT_TRUE(take_delivered_messages().empty());

    // the density's area stays cached in the record, which still answers lookup calls
    EXPECT_EQ(density.segment, -1);
    EXPECT_FLOAT_EQ(density.dx, 0.5f);
    set_preference(&tag_engine_preferences::message_quiet_level, 1);
    EXPECT_DOUBLE_EQ(lookup_interpolate(&density, -1), 0);
    EXPECT_DOUBLE_EQ(lookup_interpolate(&density, 0.25), 0.25);
    set_preference(&tag_engine_preferences::message_quiet_level, 0);
    run_ctx->lookup_data = nullptr;
}

}  // namespace
