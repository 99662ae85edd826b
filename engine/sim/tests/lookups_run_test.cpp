// Lookups in a model run end to end: a lookup call, WITH LOOKUP and every LOOKUP function
// against values worked out by hand from the points, and the range warnings of a run whose
// input leaves the points on both sides and comes back.
#include "engine/sim/tests/run_test_model.h"

namespace {

constexpr double na = missing_value;

using LookupRun = RunModel;

TEST_F(LookupRun, EveryLookupFunction)
{
    // shape: (0,0) (1,2) (3,2) (4,0); steps: (0,1) (1,3) (2,4) (4,8). TIME 0 to 6.
    ASSERT_TRUE(load_file("sim_lookups.mdl"));
    ASSERT_EQ(run(), 0);
    const struct {
        const char *name;
        std::vector<double> expected;
    } rows[] = {
        // x = 5, 3, 1, -1, 1, 3, 5: flat beyond the ends, or extended along the end segments
        {"called", {0, 2, 2, 0, 2, 2, 0}},
        {"extrapolated", {-2, 2, 2, -2, 2, 2, -2}},
        // u = 0, 0.5, ..., 3
        {"interpolated", {1, 2, 3, 3.5, 4, 5, 6}},
        {"forward", {1, 3, 3, 4, 4, 8, 8}},
        {"backward", {1, 1, 3, 3, 4, 4, 4}},
        // mode 0: half the first slope on the first point, the mean of both sides on an
        // inner point
        {"slope", {1, 2, 1.5, 1, 1.5, 2, 2}},
        // y = 0, 1.5, ..., 9: missing outside the y values
        {"inverted", {na, 0.25, 1, 2.25, 3, 3.75, na}},
        // from 0 to TIME; beyond the last point at the last y
        {"area", {0, 2, 5.5, 10.5, 17.5, 25.5, 33.5}},
        {"with table", {10, 20, 30, 40, 50, 60, 70}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(series_near(saved(r.name), r.expected, 1e-12));
    }
}

TEST_F(LookupRun, RangeWarningsOnLeavingAndComingBack)
{
    // x leaves shape above at TIME 0, comes in at 1, leaves below at 3, comes in at 4 and
    // leaves above at 6; LOOKUP EXTRAPOLATE tracks nothing beyond the ends, so only the
    // plain call of called is told.
    ASSERT_TRUE(load_file("sim_lookups.mdl"));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_warning), (std::vector<std::string>{
                                              numbered(1081, "Above", "shape", "called", 0.0),
                                              numbered(1081, "In", "shape", "called", 1.0),
                                              numbered(1081, "Below", "shape", "called", 3.0),
                                              numbered(1081, "In", "shape", "called", 4.0),
                                              numbered(1081, "Above", "shape", "called", 6.0),
                                          }));
}

TEST_F(LookupRun, RangeWarningsOfALookupSharedByManyUsers)
{
    // line over (0,0)..(10,10), TIME 0 to 12; no input meets a point exactly, where the
    // segment the users share would decide. Each user has its own warning block:
    //   up k   = line(Time + k + 0.5): above from t = 10 - k on (k = 1..11; 10 and 11 at 0)
    //   down k = line(k - 0.5 - Time): below from t = k on (k = 2, 5, 8)
    //   back   = line(Time - 3.5):     below from the start, in from t = 4
    //   twice  = line(Time * 2 + 0.5): above from t = 5
    std::vector<std::string> lines = {"line((0,0),(10,10)) ~~|",      "back = line(Time - 3.5) ~~|",
                                      "twice = line(Time * 2 + 0.5) ~~|", "INITIAL TIME = 0 ~~|",
                                      "FINAL TIME = 12 ~~|",           "TIME STEP = 1 ~~|",
                                      "SAVEPER = 1 ~~|"};
    for (int k = 1; k <= 11; k++) lines.push_back("up " + std::to_string(k) + " = line(Time + " + std::to_string(k) + ".5) ~~|");
    for (int k : {2, 5, 8}) lines.push_back("down " + std::to_string(k) + " = line(" + std::to_string(k) + " - 0.5 - Time) ~~|");
    ASSERT_TRUE(load_lines(lines));
    ASSERT_EQ(run(), 0);
    auto above = [](const char *user, double t) { return numbered(1081, "Above", "line", user, t); };
    auto below = [](const char *user, double t) { return numbered(1081, "Below", "line", user, t); };
    // within one time the users are computed in name order
    EXPECT_EQ(texts_of_kind(msg_warning), (std::vector<std::string>{
                                              below("back", 0), above("up 10", 0), above("up 11", 0),
                                              above("up 9", 1),
                                              below("down 2", 2), above("up 8", 2),
                                              above("up 7", 3),
                                              numbered(1081, "In", "line", "back", 4.0), above("up 6", 4),
                                              below("down 5", 5), above("twice", 5), above("up 5", 5),
                                              above("up 4", 6),
                                              above("up 3", 7),
                                              below("down 8", 8), above("up 2", 8),
                                              above("up 1", 9),
                                          }));
}

}  // namespace
