// Every function of the built-in macro library run in one model with Euler at TIME STEP
// 0.25: the saved values against an independent step-by-step calculation of the library
// definitions (and, for NORMAL CDF, against the normal distribution itself); RANDOM PINK
// NOISE against its mean and its seed.
#include <cmath>

#include "engine/sim/tests/run_test_model.h"

namespace {

using MacroRun = RunModel;

TEST_F(MacroRun, LibraryMacrosFollowAStepInput)
{
    // input steps from 10 to 20 at TIME 1; saves at TIME 0 to 4.
    ASSERT_TRUE(load_file("sim_macros.mdl"));
    ASSERT_EQ(run(), 0);
    const struct {
        const char *name;
        std::vector<double> expected;
    } rows[] = {
        {"delayed 1", {10.0, 10.0, 14.13818359375, 16.563910841941833, 17.98582761999569}},
        {"delayed 1i", {5.0, 7.069091796875, 12.420139014720917, 15.556824651939678, 17.395492184889445}},
        {"delayed 3", {10.0, 10.0, 10.5078125, 13.214569091796875, 16.093249917030334}},
        {"delayed 3i", {4.0, 4.3046875, 6.436553955078125, 10.870519042015076, 14.910583617631346}},
        {"delayed p", {10.0, 10.0, 10.5078125, 13.214569091796875, 16.093249917030334}},
        {"pipeline", {30.0, 30.0, 39.9609375, 48.542633056640625, 54.19266879558563}},
        {"smoothed", {10, 10.0, 14.13818359375, 16.563910841941833, 17.98582761999569}},
        {"smoothed i", {0.0, 4.13818359375, 10.702094435691833, 14.549738461937523, 16.8051567497832}},
        {"smoothed 3", {10, 10.0, 10.5078125, 13.214569091796875, 16.093249917030334}},
        {"smoothed 3i", {1.0, 1.45703125, 4.4009246826171875, 9.698494017124176, 14.319250467931852}},
        {"input trend", {0.125, 0.6328060180319708, 0.2434410418430989, 0.11877066685203765, 0.06339001180214364}},
        {"input forecast", {10.0, 30.0, 24.146088758418234, 22.07444316191172, 21.119866387335474}},
        {"present value", {2.5, 13.975503005680817, 30.35955172120955, 44.84611555297765, 57.654947807790634}},
        {"present value e",
         {2.4242424242424243, 13.55200291459958, 29.439565305415318, 43.48714235440257, 55.907828177251524}},
        {"quiet noise", {5, 5, 5, 5, 5}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(series_near(saved(r.name), r.expected, 1e-12));
    }
    // the library's polynomial, with its constant 0.398942 for 1/sqrt(2 pi), approximates the
    // normal distribution to within 3e-6
    std::vector<double> cdf;
    for (double z = -2; z <= 2; z += 1) cdf.push_back(0.5 * std::erfc(-z / std::sqrt(2.0)));
    EXPECT_TRUE(series_near(saved("cumulative"), cdf, 5e-6));
}

TEST_F(MacroRun, AModelMacroCalledBeforeItsDefinition)
{
    // the call stands first, as in a model file sorted by name: it is still a macro call
    ASSERT_TRUE(load_lines({"y = SCALED(x, 3) ~~|", "x = 1 + Time ~~|", ":MACRO: SCALED(a, k)",
                            "SCALED = a * k + offset ~~|", "offset = 0.5 ~~|", ":END OF MACRO:",
                            "INITIAL TIME = 0 ~~|", "FINAL TIME = 2 ~~|", "TIME STEP = 1 ~~|", "SAVEPER = 1 ~~|"}));
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(series_near(saved("y"), {3.5, 6.5, 9.5}, 0));
}

TEST_F(MacroRun, PinkNoiseRepeatsForItsSeed)
{
    ASSERT_TRUE(load_file("sim_macros.mdl"));
    *value_of("FINAL TIME") = 200;
    ASSERT_EQ(run(), 0);
    std::vector<double> first = saved("noise");
    ASSERT_EQ(first.size(), 201u);
    double mean = 0;
    for (double v : first) mean += v / static_cast<double>(first.size());
    // standard deviation 1 and correlation time 2 over 200 years: the mean of the saves is
    // within 0.5 of 5 by a wide margin
    EXPECT_NEAR(mean, 5, 0.5);
    EXPECT_NE(first[1], first[2]);

    reload_model();
    ASSERT_TRUE(load_file("sim_macros.mdl"));
    *value_of("FINAL TIME") = 200;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(saved("noise"), first) << "the same seed gives the same numbers";

    reload_model();
    ASSERT_TRUE(load_file("sim_macros.mdl"));
    *value_of("FINAL TIME") = 200;
    *value_of("noise seed") = 8;
    ASSERT_EQ(run(), 0);
    EXPECT_NE(saved("noise"), first);
}

}  // namespace
