// The delay family and QUEUE FIFO in a model run end to end at TIME STEP 0.5: DELAY FIXED,
// DELAY MATERIAL with a delay time that shortens mid-run, DELAY N, SMOOTH N, DELAY BATCH
// and an overdrawn QUEUE FIFO. Expected values come from stepping the update and release
// rules by hand, one TIME STEP at a time.
#include "engine/sim/tests/run_test_model.h"

namespace {

using StatefulRun = RunModel;

TEST_F(StatefulRun, DelaysAndQueuesInAModel)
{
    ASSERT_TRUE(load_file("sim_delays.mdl"));
    ASSERT_EQ(run(), 0);
    const struct {
        const char *name;
        std::vector<double> expected;
    } rows[] = {
        // the init argument until the first release at TIME 1, then inflow one year back
        {"fixed", {7, 7, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6}},
        // 1.5 years until TIME 2, then 0.5: the quantity queued at TIME 2 overtakes the one
        // of TIME 1 and both leave in the step to 2.5 (1.5 + 2 per half year)
        {"material", {3, 3, 3, 2, 2.5, 7, 8, 5, 5.5, 6, 6.5}},
        // two stages of one year from 1; input 2, then 6 from TIME 1. Both forms give the
        // same output for order 2 at this step.
        {"staged", {1, 1, 1.25, 1.5, 2.6875, 3.8125, 4.640625, 5.1875, 5.52734375, 5.73046875, 5.8486328125}},
        {"smoothed staged",
         {1, 1, 1.25, 1.5, 2.6875, 3.8125, 4.640625, 5.1875, 5.52734375, 5.73046875, 5.8486328125}},
        // the initial batch of 2 arrives at TIME 1 as a rate over one step; then a batch of 3
        // leaves the backlog each year and arrives a year later
        {"batches", {0, 0, 4, 0, 6, 0, 6, 0, 6, 0, 6}},
        // 1.2 at the start plus 2 per half year; departures of 4 per half year from TIME 1
        // overdraw it at TIME 2, and the debt grows by 2 per half year
        {"held", {1.2, 3.2, 5.2, 3.2, 1.2, -0.8, -2.8, -4.8, -6.8, -8.8, -10.8}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(series_near(saved(r.name), r.expected, 1e-6));
    }
    EXPECT_EQ(texts_of_kind(msg_warning), std::vector<std::string>{numbered(728, "held", 2.0)});
}

}  // namespace
