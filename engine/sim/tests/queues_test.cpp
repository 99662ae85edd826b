// Queues, profile delays and conveyors stepped by hand: FIFO queues that are overdrawn
// and paid back, the queue queries on both kinds of queue, the initial fill from a
// profile, DELAY PROFILE's stretch and initial outflow, DELAY CONVEYOR with a changed
// conveyor time and a leak, and the schedule weights. Expected values are worked out by
// hand (triangle profile (0,1)-(1,0): area 1/2, centroid 1/3).
#include "engine/sim/queues.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sim/tests/state_test_fixture.h"

namespace {

constexpr double na = missing_value;

class Queues : public StateRun {
protected:
    tag_lookup_rec flat{}, triangle{};
    void SetUp() override
    {
        StateRun::SetUp();
        flat = profile({{0, 1}, {1, 1}});
        triangle = profile({{0, 1}, {1, 0}});
    }
    double query(int code, double first = 0, double second = 0) { return queue_query(first, second, &vals[1], code); }
};

TEST_F(Queues, FifoOwesWhatWasOverdrawnAndIsPaidBackFirst)
{
    start(0, 1);
    EXPECT_EQ(create_state_object(state_queue_fifo, 0, 1, &flat, nullptr, 0, 0, 0), 0);
    const struct {
        double inflow, outflow, published;
    } steps[] = {
        {5, 0, 5},
        {3, 2, 6},   // 2 taken from the 5 that came at 0
        {-1, 0, 5},  // a negative inflow takes from the front as well
        {0, 9, -4},  // 9 wanted, 5 held: 4 owed (728)
        {6, 1, 1},   // the debt is paid first
    };
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE(k);
        const double time = run_ctx->time;
        advance_state(0, nullptr, steps[k].inflow, steps[k].outflow, 1, 0);
        std::vector<std::string> warnings = take_kind(msg_warning);
        if (k == 3)
            EXPECT_EQ(warnings, std::vector<std::string>{about_slot(728, 1, time)});
        else
            EXPECT_TRUE(warnings.empty());
        if (k == 1) {
            // held: 3 that arrived at 0, 3 at 1 (TIME is still 1 here)
            EXPECT_EQ(query(137), 1);                // QUEUE AGE OLDEST
            EXPECT_EQ(query(139), 0.5);              // QUEUE AGE AVERAGE, all units
            EXPECT_EQ(query(139, 4), 0.75);          // the first 4 units: 3 at 0, 1 at 1
            EXPECT_EQ(query(138, 0, 0.5), 3);        // QUEUE AGE IN RANGE [0, 0.5]
            EXPECT_EQ(query(138, na, na), 6);
            EXPECT_EQ(query(140), na);               // attribute queries need attributes
        }
        step();
        EXPECT_EQ(vals[1], steps[k].published);
    }
    const tag_state_entry *e = state_entries(state_object(0));
    EXPECT_EQ(state_object(0)->count, 1);
    EXPECT_EQ(e[0].a, 4);
}

TEST_F(Queues, AttributeQueueQueries)
{
    // two empty entries from the initial fill, then 2 units with attribute 10 and 3 with
    // attribute 20, attributes growing by 1 per TIME STEP of 1:
    // entries {2, 0} {2, 0} {12, 2} {21, 3}, ages 4, 3, 2, 1
    start(0, 1);
    create_state_object(state_queue_fifo_attrib, 0, 1, &flat, &flat, 0, 0, 0);
    advance_state(0, nullptr, 2, 0, 10, 1);
    step();
    advance_state(0, nullptr, 3, 0, 20, 1);
    step();
    EXPECT_EQ(vals[1], 5);

    const struct {
        int row, code;
        double first, second, expected;
    } cases[] = {
        {1, 137, 0, 0, 4},          // count x TIME STEP, empty oldest entries too
        {2, 138, 1, 2, 5},          // ages 1 and 2
        {3, 138, 3, na, 0},
        {4, 139, 0, 0, 1.4},        // (2 x 2 + 3 x 1) / 5
        {5, 140, 0, 0, 2},          // starts from the first entry's attribute
        {6, 141, 0, 0, 21},
        {7, 142, 0, 0, 17.4},       // (12 x 2 + 21 x 3) / 5
        {8, 142, 3, 0, 15},         // 2 at 12, 1 at 21
        {9, 143, na, na, 5},        // both bounds open: the whole queue
        {10, 143, 10, 15, 2},
        {11, 144, 45, 0, 3},        // 24 from the 2 units at 12, then 1 unit at 21
        {12, 144, 0, 0, 5},
        {13, 144, 1000, 0, 5},      // never reached: all of it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_DOUBLE_EQ(query(c.code, c.first, c.second), c.expected);
    }
    EXPECT_EQ(queue_query(0, 0, &vals[2], 137), na);  // no queue there
    EXPECT_EQ(queue_query(0, 0, nullptr, 137), na);
}

TEST_F(Queues, InitialFillSpreadsTheProfileBackFromTime)
{
    // triangle over initage 3 at TIME STEP 1: three slices of areas 5/18, 3/18, 1/18
    // carrying 10, 6 and 2 of 18 units; the newest (TIME - 1) carries the profile's start
    const struct {
        int row, code;
        double attributes[3];
    } cases[] = {
        {1, state_queue_fifo, {-3, -2, -1}},
        // attribute profile (0,1)-(1,3) times 10, newest entry at x = 0, steps of 1/3
        {2, state_queue_fifo_attrib, {70.0 / 3, 50.0 / 3, 10}},
    };
    tag_lookup_rec rising = profile({{0, 1}, {1, 3}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        start(0, 1);
        EXPECT_EQ(create_state_object(c.code, 0, 1, &triangle, &rising, 3, 18, 10), 18);
        const tag_state_obj *obj = state_object(0);
        ASSERT_EQ(obj->count, 3);
        const tag_state_entry *e = state_entries(state_object(0));
        const double quantities[3] = {2, 6, 10};
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(e[i].a, c.attributes[i], 1e-5);
            EXPECT_NEAR(e[i].b, quantities[i], 1e-5);
        }
    }
    EXPECT_TRUE(take_kind(msg_error).empty());
}

TEST_F(Queues, DelayProfileStretchesToItsCentroid)
{
    // triangle, dtime 1, TIME STEP 0.5: the stretch is 3, so each input is spread over 6
    // steps in slices of 11, 9, 7, 5, 3 and 1 parts of 36
    const struct {
        int row;
        double initval;
        std::vector<double> inputs, outputs;
    } cases[] = {
        {1, 0, {4, 4, 0, 0, 0, 0, 0, 0},
         {11.0 / 9, 20.0 / 9, 16.0 / 9, 12.0 / 9, 8.0 / 9, 4.0 / 9, 1.0 / 9, 0}},
        // initial outflow 2, tapering with the profile's remaining area
        {2, 2, {4, 0, 0, 0, 0, 0}, {47.0 / 18, 34.0 / 18, 23.0 / 18, 14.0 / 18, 7.0 / 18, 2.0 / 18}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        start(0, 0.5);
        EXPECT_EQ(create_state_object(state_delay_profile, 0, 1, nullptr, nullptr, 1, c.initval, 0), c.initval);
        std::vector<double> got;
        for (double in : c.inputs) {
            advance_state(0, &triangle, in, 0, 1, 0);
            step();
            got.push_back(vals[1]);
        }
        ASSERT_EQ(got.size(), c.outputs.size());
        for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], c.outputs[k], 1e-5) << "step " << k;
        EXPECT_NEAR(state_object(0)->p2, 3, 1e-6);
    }
}

TEST_F(Queues, ProfileWithoutAreaReportsOnceAndSpreadsNothing)
{
    tag_lookup_rec empty = profile({{0, 0}, {1, 0}});
    start(0, 1);
    create_state_object(state_delay_profile, 0, 1, nullptr, nullptr, 1, 0, 0);
    for (int k = 0; k < 3; k++) {
        advance_state(0, &empty, 5, 0, 2, 0);
        step();
        EXPECT_EQ(vals[1], 0);
    }
    EXPECT_EQ(take_kind(msg_error), std::vector<std::string>{about_slot(724, 1)});
}

TEST_F(Queues, ConveyorReleasesAfterTheConveyorTime)
{
    // flat profile, 4 units over conveyor time 2 at TIME STEP 1: two slats of 2 on
    // [0, 0.5] and [0.5, 1]; the exit moves to 0.5 and releases the first at creation
    const struct {
        int row;
        double leak;
        std::vector<double> conveyor_times, inflows, outputs;
    } cases[] = {
        {1, 0, {2, 2, 2}, {3, 0, 0}, {2, 3, 0}},       // 3 in at TIME 0 leaves at TIME 2
        {2, 0, {2, 4, 4}, {3, 0, 0}, {2, 1.5, 1.5}},   // slower belt: half of it per step
        {3, 0.5, {2, 2, 2}, {3, 0, 0}, {1, 0.75, 0}},  // half is lost each step
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        start(0, 1);
        EXPECT_EQ(create_state_object(state_delay_conveyor, 0, 1, &flat, nullptr, 2, 4, 0), 2);
        std::vector<double> got;
        for (size_t k = 0; k < c.inflows.size(); k++) {
            advance_state(0, nullptr, c.inflows[k], c.leak, c.conveyor_times[k], 0);
            step();
            got.push_back(vals[1]);
        }
        EXPECT_EQ(got, c.outputs);
    }
}

TEST_F(Queues, ScheduleWeights)
{
    start(0, 1);
    vals[3] = 3;  // schedule value of an unsubscripted variable
    vals[4] = 7;  // initial quantity
    EXPECT_EQ(schedule_weights(model, nullptr, &vals[3], &vals[4]), 2);

    const struct {
        int row;
        double schedule;
        double *quantities;
        int message;
        double weight, quantity;
    } cases[] = {
        {1, 3, &vals[4], 0, 1, 7},
        {2, 0, &vals[4], 726, 1, 7},   // no positive weight: equal weights
        {3, 3, nullptr, 725, 1, 0},    // quantities that cannot be read are not copied
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        vals[3] = c.schedule;
        // dtime 4, fstart 6 at TIME 0: period 4, phase 2
        EXPECT_EQ(create_state_object(state_depreciate_schedule, 0, 5, &vals[3], c.quantities, 4, 6, 0), na);
        const tag_state_obj *obj = state_object(0);
        EXPECT_EQ(obj->count, 1);
        EXPECT_EQ(obj->p0, 4);
        EXPECT_EQ(obj->p1, 2);
        EXPECT_EQ(state_entries(state_object(0))[0].a, c.weight);
        EXPECT_EQ(state_entries(state_object(0))[0].b, c.quantity);
        std::vector<std::string> errors = take_kind(msg_error);
        if (c.message)
            EXPECT_EQ(errors, std::vector<std::string>{about_slot(c.message, 5)});
        else
            EXPECT_TRUE(errors.empty());
    }
}

}  // namespace
