// Sensitivity sampling by property: one Latin hypercube value per stratum, grid order,
// VECTOR points and blocks, univariate restore, the grid limit, reproducible draws; and a
// mutation test that feeds damaged control files through the reader and the sampler.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>

#include "engine/runtime/tests/test_support.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/analysis/sensitivity.h"
#include "engine/runtime/text_path.h"

namespace {

// Writes each control text to a temporary file, has the reader turn it into the shared state
// behind sens_state(), and then steps a sampler that puts each simulation's values straight into
// the run's value_vector. Checks look either at those constants after each step or at the sample
// arrays of the parameter list. A model must be loaded and set up before any control text is read,
// because the flags are sized from the run's slots. The newer sampler is prepared and then
// stepped; the legacy one skips the preparation and has its own begin and step calls. Both change
// the live constants, so several tests end by checking that the base values return.
class Sampling : public RunModel {
protected:
    test_support::temp_folder folder{"sampling"};
    // One byte per slot of the run, handed to the control reader. It is refilled before each
    // reading so that marks from an earlier control text don't carry over.
    std::vector<uint8_t> flags;

    // The sampling state and the random streams go first, while the base fixture is still
    // standing; its own TearDown comes last.
    void TearDown() override
    {
        free_sensitivity_state();
        discard_random_streams(0);
        RunModel::TearDown();
    }
    // The base values 1, 2 and 3 are what the tests expect wherever a constant is not varied or
    // has been restored. The run is set up only if the parse passed.
    bool load_model()
    {
        bool passed = run_test::parse_and_check_lines(
            model, {"a = 1 ~~|", "b = 2 ~~|", "c = 3 ~~|", "aux = a + b + c + shape(a) ~~|", "stock = INTEG(aux, 0) ~~|",
                    "shape((0,0),(1,1),(2,0)) ~~|"});
        // sampling happens in a set-up run, whose values and bound lookups it uses
        return passed && run_test::prepare_run(model, 0);
    }
    // Reads the control text; the number of simulations prepared, or -2 when the reading
    // failed.
    int32_t prepare(const std::string &text)
    {
        std::string path = folder.file("control.ysc");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the reader opens it.
        std::ofstream(path) << text;
        flags.assign(run_ctx->n_slots, 0);
        read_sensitivity_control(path.c_str(), flags.data());
        while (text_path.input_kind != 0) pop_line_input();
        // -2 keeps a failed reading apart from the -1 that the sampler itself returns when it
        // refuses a grid.
        if (sens_state()->status < 0) return -2;
        return prepare_sensitivity_samples();
    }
    // Returns a reference into the run's values, so a test can set a constant through it as well
    // as read it.
    double &value(const char *name) { return run_ctx->value_vector[entry_slot(name)]; }
    // The values of the named constants at each simulation, until the sampler stops (at
    // most limit simulations).
    std::vector<std::vector<double>> simulations(std::vector<const char *> names, int limit = 100000)
    {
        std::vector<std::vector<double>> out;
        // The limit is tested before the step, so reaching it draws no further sample. The row is
        // copied straight after each step because the next one overwrites the same slots.
        while ((int)out.size() < limit && next_sensitivity_sample()) {
            std::vector<double> row;
            for (const char *n : names) row.push_back(value(n));
            out.push_back(row);
        }
        return out;
    }
};

using rows = std::vector<std::vector<double>>;

TEST_F(Sampling, LatinHypercubeDrawsOneValuePerStratum)
{
    ASSERT_TRUE(load_model());
    ASSERT_EQ(prepare("10,L\na=RANDOM_UNIFORM(0,1)\nb=RANDOM_NORMAL(0,10,5,2)\n"), 10);
    rows sims = simulations({"a", "b"});
    ASSERT_EQ(sims.size(), 10u);
    std::vector<int> strata(10, 0);
    std::vector<double> a_values, b_values;
    for (const auto &s : sims) {
        // This must stop the test, not just record a failure: a value of 1 would index strata[10],
        // one past the end.
        ASSERT_TRUE(s[0] >= 0 && s[0] < 1) << s[0];
        // Ten strata of width 0.1: a draw of 0.37 gives 3.7 and counts in stratum 3. One draw in
        // each leaves ten ones.
        strata[static_cast<int>(s[0] * 10)]++;
        a_values.push_back(s[0]);
        b_values.push_back(s[1]);
        EXPECT_TRUE(s[1] >= 0 && s[1] <= 10);
    }
    EXPECT_EQ(strata, std::vector<int>(10, 1));
    EXPECT_FALSE(std::is_sorted(a_values.begin(), a_values.end())) << "the strata are shuffled";
    EXPECT_EQ(std::set<double>(b_values.begin(), b_values.end()).size(), 10u);
}

TEST_F(Sampling, LatinHypercubeOfManySimulationsStillDrawsPerStratum)
{
    // 100 001 strata and a buffer of 100 000: one sorted draw per stratum
    ASSERT_TRUE(load_model());
    ASSERT_EQ(prepare("100001,L\na=RANDOM_NORMAL(0,10,5,2)\n"), 100001);
    // The prepared samples are read from the parameter itself, without stepping through 100001
    // simulations.
    tag_sens_param *p = sens_state()->parameters;
    ASSERT_EQ(p->n_samples, 100001u);
    std::vector<double> s(p->samples, p->samples + p->n_samples);
    for (double v : s) ASSERT_TRUE(v >= 0 && v <= 10) << v;
    std::sort(s.begin(), s.end());
    // With 100001 sorted values, index 50000 has as many below it as above. The bounds 0 and 10
    // lie evenly around the mean of 5, so cutting the normal off there does not move the median.
    EXPECT_NEAR(s[50000], 5, 0.05) << "the median of the draws";
}

TEST_F(Sampling, GridStepsTheFirstParameterFastest)
{
    ASSERT_TRUE(load_model());
    ASSERT_EQ(prepare("5,G\na=RANDOM_UNIFORM(0,5)\nb=RANDOM_UNIFORM(10,15)\n"), 25);
    rows sims = simulations({"a", "b"});
    ASSERT_EQ(sims.size(), 25u);
    for (int i = 0; i < 25; i++) {
        // Each stratum is one unit wide, so the integer part names it wherever the point lies
        // inside. Simulation 7 has a in stratum 2 (7 % 5) and b in stratum 1 (7 / 5), so b lies
        // between 11 and 12.
        EXPECT_EQ(static_cast<int>(sims[i][0]), i % 5) << i;
        EXPECT_EQ(static_cast<int>(sims[i][1]) - 10, i / 5) << i;
    }
    ASSERT_EQ(prepare("99,G\na=VECTOR(0,1,0.25)\n"), 5) << "a VECTOR's points, whatever the count";
    EXPECT_EQ(simulations({"a"}), (rows{{0}, {0.25}, {0.5}, {0.75}, {1}}));
    // a VECTOR kept after its 1-billion problem is refused by the sampler, not allocated
    ASSERT_EQ(prepare("10,G\na=VECTOR(0,1,1e-10)\n"), -1);
    EXPECT_EQ(texts_of_kind(msg_error).back(), numbered(9487, "a"));
    // Three parameters of 2000 points need 8,000,000,000 simulations, more than 32 bits can count;
    // two would need only 4,000,000.
    ASSERT_EQ(prepare("2000,G\na=RANDOM_UNIFORM(0,1)\nb=RANDOM_UNIFORM(0,1)\nc=RANDOM_UNIFORM(0,1)\n"), -1);
    EXPECT_EQ(texts_of_kind(msg_box_error),
              std::vector<std::string>{"More than 4294967295 simulations required; too many sensitivity grid points.    "});
}

TEST_F(Sampling, UnivariateVariesOneParameterAtATimeAndRestoresIt)
{
    ASSERT_TRUE(load_model());
    // The total is the sum of the points, 3 + 2, not their product, and the count of 10 in the
    // control text plays no part.
    ASSERT_EQ(prepare("10,U\na=VECTOR(1,3,1)\nb=VECTOR(0,1,1)\n"), 5);
    // b stays at its base 2 while a runs through its points; a must then be back at 1 before b
    // starts.
    EXPECT_EQ(simulations({"a", "b"}), (rows{{1, 2}, {2, 2}, {3, 2}, {1, 0}, {1, 1}}));
}

TEST_F(Sampling, MultivariateVectorsComeInShuffledBlocks)
{
    ASSERT_TRUE(load_model());
    ASSERT_EQ(prepare("10,M\na=VECTOR(1,3,1)\nb=VECTOR(0,1,-1)\n"), 10);
    tag_sens_param *p = sens_state()->parameters;
    // Samples come in whole blocks of the VECTOR's points: 10 / 3 + 1 = 4 blocks of 3 make 12. The
    // one-point VECTOR of b follows the same sum, 10 / 1 + 1 = 11.
    ASSERT_EQ(p->n_samples, 12u);
    for (int block = 0; block < 4; block++) {
        std::vector<double> b(p->samples + 3 * block, p->samples + 3 * block + 3);
        // The order inside a block is random, so it is sorted first; what must hold is that each
        // block has every point once.
        std::sort(b.begin(), b.end());
        EXPECT_EQ(b, (std::vector<double>{1, 2, 3})) << block;
    }
    EXPECT_EQ(p->next->n_samples, 11u) << "a negative increment has one point";
    rows sims = simulations({"a", "b"});
    ASSERT_EQ(sims.size(), 10u);
    for (int i = 0; i < 10; i++) {
        // Simulations take the samples in stored order, and the last two of the 12 go unused.
        EXPECT_EQ(sims[i][0], p->samples[i]);
        EXPECT_EQ(sims[i][1], 0);
    }
}

TEST_F(Sampling, LookupDistributionsDrawFromTheLookupsShape)
{
    // a triangle on [0, 2]: half the draws fall below 1
    ASSERT_TRUE(load_model());
    ASSERT_EQ(prepare("400,M\na=RANDOM_LOOKUP(0,2,shape,0,1)\n"), 400);
    rows sims = simulations({"a"});
    ASSERT_EQ(sims.size(), 400u);
    int below = 0;
    for (const auto &s : sims) {
        ASSERT_TRUE(s[0] >= 0 && s[0] <= 2) << s[0];
        below += s[0] < 1;
    }
    // The count below 1 has a standard deviation of sqrt(400 * 0.5 * 0.5) = 10, so 40 allows four
    // of them.
    EXPECT_NEAR(below, 200, 40);
}

TEST_F(Sampling, TheSameNoiseSeedGivesTheSameSamples)
{
    ASSERT_TRUE(load_model());
    const std::string text = "200,M\na=RANDOM_UNIFORM(0,1)\nb=RANDOM_UNIFORM(0,1)\n";
    ASSERT_EQ(prepare(text), 200);
    rows first = simulations({"a", "b"});
    ASSERT_EQ(first.size(), 200u);
    // Without this, a sampler that gave the same row every time would pass the comparison below.
    EXPECT_NE(first[0], first[1]);
    // Put back by hand so that the second preparation starts from the model's own values, whatever
    // the first pass left. The restore below is checked against them.
    value("a") = 1;
    value("b") = 2;
    ASSERT_EQ(prepare(text), 200);
    EXPECT_EQ(simulations({"a", "b"}), first);
    restore_sensitivity_base_values();
    EXPECT_EQ(value("a"), 1);
    EXPECT_EQ(value("b"), 2);
}

// Same fixture, but stepped through begin_legacy_sampling and next_legacy_sample. The control
// texts here carry the seed -1, and prepare_sensitivity_samples is not called.
class LegacySampling : public Sampling {
protected:
    // The values of the named constants at each legacy simulation.
    rows legacy(const std::string &text, std::vector<const char *> names)
    {
        // An ASSERT cannot be used in a function that returns a value, so a failed reading is
        // recorded and the sampling goes on.
        EXPECT_EQ(prepare_only(text), 0);
        begin_legacy_sampling();
        rows out;
        // The cap turns a sampler that never ends into a wrong row count instead of a hang.
        while (out.size() < 1000 && next_legacy_sample()) {
            std::vector<double> row;
            for (const char *n : names) row.push_back(value(n));
            out.push_back(row);
        }
        return out;
    }
    int prepare_only(const std::string &text)
    {
        std::string path = folder.file("control.ysc");
        std::ofstream(path) << text;
        flags.assign(run_ctx->n_slots, 0);
        read_sensitivity_control(path.c_str(), flags.data());
        while (text_path.input_kind != 0) pop_line_input();
        return sens_state()->status;
    }
};

TEST_F(LegacySampling, VectorsStepLikeAnOdometer)
{
    ASSERT_TRUE(load_model());
    // a steps fastest and b moves on when a wraps, giving 3 * 2 = 6 rows whatever the 50 says. c
    // keeps its base value 3, not the 5 of its bounds.
    EXPECT_EQ(legacy("50,M,-1\na=VECTOR(0,2,1)\nb=VECTOR(10,20,10)\nc=VECTOR(5,5,1)\n", {"a", "b", "c"}),
              (rows{{0, 10, 3}, {1, 10, 3}, {2, 10, 3}, {0, 20, 3}, {1, 20, 3}, {2, 20, 3}}))
        << "a VECTOR whose bounds are equal never changes";
}

TEST_F(LegacySampling, UnivariateAlternatesAndRestores)
{
    ASSERT_TRUE(load_model());
    rows sims = legacy("4,U,-1\na=RANDOM_NORMAL(0,10,5,1)\nb=RANDOM_UNIFORM(5,6)\n", {"a", "b"});
    ASSERT_EQ(sims.size(), 4u);
    for (int i = 0; i < 4; i++) {
        // The legacy method takes turns, a on even simulations and b on odd ones, where the newer
        // sampler finishes one parameter before starting the next.
        bool a_varied = i % 2 == 0;
        EXPECT_EQ(a_varied ? sims[i][1] : sims[i][0], a_varied ? 2 : 1) << "the other keeps its base value, " << i;
        double varied = a_varied ? sims[i][0] : sims[i][1];
        EXPECT_TRUE(a_varied ? varied >= 0 && varied <= 10 : varied >= 5 && varied <= 6) << i;
    }
}

TEST_F(LegacySampling, LatinHypercubeAndGridTakeStratumMidpoints)
{
    ASSERT_TRUE(load_model());
    rows sims = legacy("4,L,-1\na=RANDOM_UNIFORM(0,1)\n", {"a"});
    std::vector<double> a;
    for (const auto &r : sims) a.push_back(r[0]);
    std::sort(a.begin(), a.end());
    // The midpoints are (k + 0.5) / 4. They are exact in binary, so they can be compared for
    // equality.
    EXPECT_EQ(a, (std::vector<double>{0.125, 0.375, 0.625, 0.875}));

    sims = legacy("3,G,-1\na=VECTOR(0,10,1)\nb=RANDOM_UNIFORM(0,3)\n", {"a", "b"});
    ASSERT_EQ(sims.size(), 9u);
    for (int i = 0; i < 9; i++) {
        // Simulation 4 has a = 1.5 * 10 / 3 = 5 and b = 1.5. The thirds are not exact in binary,
        // hence the tolerance for a only.
        EXPECT_NEAR(sims[i][0], (i % 3 + 0.5) * 10 / 3, 1e-12) << "the midpoints, not the VECTOR's points, " << i;
        EXPECT_EQ(sims[i][1], i / 3 + 0.5) << i;
    }
    // a non-uniform distribution: the middle of each stratum of sorted draws, ascending
    tag_sens_param *p = sens_state()->parameters;
    p->distribution = sens_normal;
    double mean = 5, sd = 1;
    // The arguments are held as pointers, so mean and sd must outlive the call that stratifies.
    // Places 2 and 3 match the mean and deviation in RANDOM_NORMAL(0,10,5,1).
    p->arguments[2] = &mean;
    p->arguments[3] = &sd;
    stratify_legacy_parameter(p, 5);
    ASSERT_EQ(p->n_samples, 5u);
    EXPECT_TRUE(std::is_sorted(p->samples, p->samples + 5));
    EXPECT_NEAR(p->samples[2], 5, 0.1);
}

// Damaged control files: bytes changed, dropped and repeated. Each must end in messages or
// a sampling, never a crash or a hang. The simulation count is held small so that a digit
// added to it cannot ask for gigabytes.
TEST_F(Sampling, MutatedControlFiles)
{
    ASSERT_TRUE(load_model());
    // One text for each of the methods L, G, U, M and F; the 800 trials give each of them 160
    // turns.
    const std::string seeds[] = {
        "20,L,5,,1,0\na=RANDOM_UNIFORM(0,1)\nb[r]=RANDOM_NORMAL(0,10,5,1)\nc=VECTOR(0,1,0.25)\n",
        "8,G\na=RANDOM_TRIANGULAR(0,3,0,1,3)\nb=RANDOM_LOOKUP(0,2,shape,0,1)\nc=RANDOM_WEIBULL(0,9,2,0,1)\n",
        "9,U\n! note\na=RANDOM_BETA(0,1,2,3,0,1)\nb=RANDOM_POISSON(0,9,c,0,1)\n{x}\nc=VECTOR(stock,aux,a)\n",
        "7,M\na=RANDOM_GAMMA(0,9,2,0,1)\nb=RANDOM_BINOMIAL(0,9,0.5,9,0,1)\nc=RANDOM_NEGATIVE_BINOMIAL(0,9,0.5,3,0,1)\n",
        "5,F,1,\"samples.tab\"\n",
    };
    std::ofstream(folder.file("samples.tab")) << "a\tb\n1\t2\n";
    const char specials[] = {',', '=', '(', ')', '[', ']', '"', '\t', '\n', '-', '.', 'e', '9', '0', '!', '{', '\\', '\0'};
    std::mt19937 gen(1234);
    for (int trial = 0; trial < 800; trial++) {
        // The length is passed because specials holds a null byte and has no terminator; without
        // it the string would end at that byte.
        std::string text = test_support::mutated_text(seeds[trial % 5], gen, std::string(specials, sizeof specials));
        std::string path = folder.file("control.ysc");
        std::ofstream(path, std::ios::binary) << text;
        flags.assign(run_ctx->n_slots, 0);
        read_sensitivity_control(path.c_str(), flags.data());
        while (text_path.input_kind != 0) pop_line_input();
        tag_sens_state *s = sens_state();
        if (s->status >= 0 && s->simulation_count >= 0 && s->simulation_count <= 2000) {
            int32_t n = prepare_sensitivity_samples();
            // A grid multiplies its points, so even a count within the limit can ask for far more
            // simulations: 80 points for three parameters make 512000. A negative n runs none.
            for (int i = 0; i < std::min(n, 3000) && next_sensitivity_sample(); i++) {}
            restore_sensitivity_base_values();
        }
        take_delivered_messages();
        model_test::clear_messages();
    }
    EXPECT_EQ(value("a"), 1) << "every base value is back";
}

// Control files cut at every length, and damaged sample files read to their end: messages
// only, every simulation's values read from the file, and the sample file closed at the end.
TEST_F(Sampling, TruncatedControlAndMutatedSampleFiles)
{
    ASSERT_TRUE(load_model());
    const std::string control = "12,L,5,,1,0\na=RANDOM_UNIFORM(0,1)\nb=RANDOM_LOOKUP(0,2,shape,0,1)\nc=VECTOR(0,1,0.5)\n";
    // Runs from the empty file up to and including the whole text.
    for (size_t n = 0; n <= control.size(); n++) {
        int32_t count = prepare(control.substr(0, n));
        // Allows one call more than the count, so the step past the last sample is tried too. A
        // refused preparation, with a count of zero or less, is skipped.
        for (int i = 0; count > 0 && i < count + 1 && next_sensitivity_sample(); i++) {}
        restore_sensitivity_base_values();
        take_delivered_messages();
    }
    // The undamaged text already holds an empty cell, a short line, a blank line, a line without
    // numbers and a line with too many columns.
    const std::string seed = "a\tb\tc\n1\t2\t3\n4\t\t6\n7\n\n x\ty\n8\t9\t10\t11\n";
    const char specials[] = {'\t', '\n', '\r', ' ', '-', '.', 'e', '9', 'x', '\0', '\xff', '"'};
    std::mt19937 gen(77);
    for (int trial = 0; trial < 400; trial++) {
        std::string text = test_support::mutated_text(seed, gen, std::string(specials, sizeof specials), '7');
        std::ofstream(folder.file("samples.tab"), std::ios::binary) << text;
        std::ofstream(folder.file("control.ysc")) << "0,F,1,samples.tab\n";
        // Eight bytes beyond the run's slots act as a guard: the reader may write only the first
        // n_slots, and the loop below checks that the rest still hold 0xee.
        flags.assign(run_ctx->n_slots + 8, 0xee);
        // The line input is not popped here, unlike in prepare: the sampler still reads its lines
        // from the open sample file, and the check after the stepping needs to see that it closed
        // the file itself.
        read_sensitivity_control(folder.file("control.ysc").c_str(), flags.data());
        for (size_t i = run_ctx->n_slots; i < flags.size(); i++) ASSERT_EQ(flags[i], 0xee) << "trial " << trial;
        if (sens_state()->status >= 0) {
            prepare_sensitivity_samples();
            int simulations = 0;
            while (simulations < 100 && next_sensitivity_sample()) simulations++;
            ASSERT_LT(simulations, 100) << "trial " << trial;
            // The control text gives a count of 0, so the count must come from the file and agree
            // with the steps taken.
            EXPECT_EQ(sens_state()->simulation_count, simulations) << "trial " << trial;
        }
        ASSERT_EQ(text_path.input_kind, 0) << "the sample file is closed at its end, trial " << trial;
        take_delivered_messages();
        model_test::clear_messages();
    }
}

}  // namespace
