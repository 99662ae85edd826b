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

}  // namespace
