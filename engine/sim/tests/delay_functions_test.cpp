// The delay families stepped by hand: pipelines of values and material, DELAY N and
// SMOOTH N with a lowered order, DELAY BATCH, the SINTEG clamp object, and the refusal of
// the memory functions whose run values are not defined. Expected values are worked out
// by hand from the update rules.
#include "engine/sim/delay_functions.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <vector>

#include "engine/sim/fp_trap.h"
#include "engine/sim/tests/state_test_fixture.h"

namespace {

constexpr double na = missing_value;

class Delays : public StateRun {};

TEST_F(Delays, DelayFixedKeepsItsInitialDelayTime)
{
    start(0, 1);
    EXPECT_EQ(create_state_object(state_delay_fixed, 0, 1, nullptr, nullptr, 2, 7, 0), 7);
    // inputs 10, 11, 12, 13 at TIME 0..3; the dynamic delay argument is never read
    const double expected[] = {7, 10, 11, 12};
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        advance_state(0, nullptr, 10 + k, 0, k >= 1 ? 0.5 : 1.0, 0);
        step();
        EXPECT_EQ(vals[1], expected[k]);
    }
}

TEST_F(Delays, InformationDropsValuesDueAfterAShortenedDelay)
{
    start(0, 1);
    EXPECT_EQ(create_state_object(state_delay_information, 0, 1, nullptr, nullptr, 1, 7, 0), 7);
    advance_state(0, nullptr, 1, 0, 3, 0);  // due at 3
    step();
    EXPECT_EQ(vals[1], 7);                  // nothing released yet: the init argument
    advance_state(0, nullptr, 2, 0, 3, 0);  // due at 4
    step();
    EXPECT_EQ(vals[1], 7);
    advance_state(0, nullptr, 5, 0, 1, 0);  // due at 3: the queued 1 and 2 are dropped
    EXPECT_EQ(state_object(0)->count, 1);
    step();
    EXPECT_EQ(vals[1], 5);
    advance_state(0, nullptr, 9, 0, 3, 0);  // due at 6
    step();
    EXPECT_EQ(vals[1], 5);  // nothing due: the value stays
}

TEST_F(Delays, MaterialKeepsAndReordersQuantitiesAndShowsMissvalWhenNothingIsDue)
{
    start(0, 0.5);
    EXPECT_EQ(create_state_object(state_delay_material, 0, 1, nullptr, nullptr, 1, 9, -1), 9);
    advance_state(0, nullptr, 4, 0, 1, 0);  // 2 units due at 1
    step();
    EXPECT_EQ(vals[1], 9);
    advance_state(0, nullptr, 6, 0, 1, 0);  // 3 units due at 1.5
    step();
    EXPECT_EQ(vals[1], 4);  // 2 units over half a step
    advance_state(0, nullptr, 2, 0, 0.25, 0);  // 1 unit due at 1.25, before the 3 units
    const tag_state_entry *e = state_entries(state_object(0));
    EXPECT_EQ(e[0].a, 1.25);
    EXPECT_EQ(e[1].a, 1.5);
    step();
    EXPECT_EQ(vals[1], 8);  // 1 + 3 units released in the same step
    advance_state(0, nullptr, 0, 0, 1, 0);
    step();
    EXPECT_EQ(vals[1], -1);  // missval
}

TEST_F(Delays, DelayFormCodesQueueAsTheirFunctions)
{
    // code 2 queues material unscaled, code 0 keeps the delay time of its creation
    start(0, 0.5);
    create_state_object(state_material_pipeline, 0, 1, nullptr, nullptr, 1, 0, 0);
    create_state_object(state_fixed_pipeline, 1, 2, nullptr, nullptr, 0.5, 3, 0);
    advance_state(0, nullptr, 4, 0, 0.5, 0);
    advance_state(1, nullptr, 6, 0, 5, 0);
    step();
    EXPECT_EQ(vals[1], 8);  // 4 / TIME STEP
    EXPECT_EQ(vals[2], 6);
}

TEST_F(Delays, DelayNStagesLagTheInput)
{
    // order 3, dtime 3, TIME STEP 0.5: stage time 1, contents start at init x 1 = 2
    start(0, 0.5);
    EXPECT_EQ(create_state_object(state_delay_n, 0, 1, nullptr, nullptr, 1, 2, 3), 2);
    const double expected[] = {2, 2, 2.75};
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        advance_state(0, nullptr, 8, 0, 3, 0);
        step();
        EXPECT_DOUBLE_EQ(vals[1], expected[k]);
    }
    EXPECT_DOUBLE_EQ(state_entries(state_object(0))[0].b, 7.25);
}

TEST_F(Delays, DelayNAndSmoothNFollowAStepInput)
{
    // order 2, dtime 2, TIME STEP 0.5 (stage time 1), input 4 from 0: both give the
    // same output, one as material over the stage time, one as levels
    for (int code : {state_delay_n, state_smooth_n}) {
        SCOPED_TRACE(code);
        start(0, 0.5);
        create_state_object(code, 0, 1, nullptr, nullptr, 1, 0, 2);
        const double expected[] = {0, 1, 2, 2.75};
        for (double want : expected) {
            advance_state(0, nullptr, 4, 0, 2, 0);
            step();
            EXPECT_DOUBLE_EQ(vals[1], want);
        }
    }
}

TEST_F(Delays, ShortStageTimeLowersTheOrderAndRedistributes)
{
    // order 3 with dtime 1 at TIME STEP 0.5: stage time 1/3 < 0.5, so m = 2 (727)
    start(0, 0.5);
    create_state_object(state_delay_n, 0, 1, nullptr, nullptr, 1, 6, 3);
    advance_state(0, nullptr, 0, 0, 1, 0);
    EXPECT_EQ(state_object(0)->count, 2);
    ASSERT_EQ(take_kind(msg_warning), std::vector<std::string>{about_slot(727, 1, 2)});

    // stages that hold values: [6, 3, 3] onto two stages. DELAY N moves material
    // (7.5, 4.5); SMOOTH N averages levels (5, 3). Then one update with input 8 at stage
    // time 0.5.
    const struct {
        int row;
        int code;
        double stage0, stage1, output;
    } cases[] = {
        {1, state_delay_n, 4, 10.5, 21},
        {2, state_smooth_n, 8, 5, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        create_state_object(c.code, 0, 1, nullptr, nullptr, 1, 3, 3);
        tag_state_obj *obj = state_object(0);
        tag_state_entry *e = state_entries(obj);
        e[0].b = 6;
        e[1].b = 3;
        e[2].b = 3;
        obj->started = 1;
        advance_state(0, nullptr, 8, 0, 1, 0);
        EXPECT_EQ(obj->count, 2);
        EXPECT_NEAR(e[0].b, c.stage0, 1e-12);
        EXPECT_NEAR(e[1].b, c.stage1, 1e-12);
        EXPECT_NEAR(obj->p2, c.output, 1e-12);
        EXPECT_EQ(take_kind(msg_warning).size(), 1u);
    }
}

TEST_F(Delays, DelayBatch)
{
    const struct {
        int row;
        double inittime;
        double created;
        std::vector<double> outputs;  // inflow 4, batch size 5, batch time 1, TIME STEP 0.5
    } cases[] = {
        // initial batch released at once; backlog 1 + 2 + 2 sends a batch at 0.5, due at 1.5
        {1, 0, 6, {0, 0, 10, 0, 0}},
        // initial batch due at 1 (backlog fills meanwhile but waits for it)
        {2, 1, 0, {0, 6, 0, 10, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        start(0, 0.5);
        EXPECT_EQ(create_state_object(state_delay_batch, 0, 1, nullptr, nullptr, c.inittime, 3, 1), c.created);
        std::vector<double> got;
        for (size_t k = 0; k < c.outputs.size(); k++) {
            advance_state(0, nullptr, 4, 5, 1, 0);
            step();
            got.push_back(vals[1]);
        }
        EXPECT_EQ(got, c.outputs);
    }
}

TEST_F(Delays, SintegClampAppliesWhenTheLevelIsPublished)
{
    start(0, 1);
    const struct {
        int row;
        double min, max, quantum, special, threshold, level, published;
    } cases[] = {
        {1, na, na, 0.5, na, 0, 1.26, 1.5},
        {2, na, na, 0.5, na, 0, 1.24, 1.0},
        {3, 0, 10, na, na, 0, 12, 10},
        {4, 0, 10, na, na, 0, -1, 0},
        {5, na, na, na, 5, 0.2, 5.1, 5},
        {6, na, na, na, 5, 0.2, 5.3, 5.3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(create_sinteg_state(state_sinteg_clamp, 0, 1, 42, c.min, c.max, c.quantum, c.special, c.threshold), 42);
        vals[1] = c.level;
        step();
        EXPECT_DOUBLE_EQ(vals[1], c.published);
    }
}

TEST_F(Delays, RecreationZeroesTheObjectAndKeepsItsCapacity)
{
    start(0, 1);
    create_state_object(state_delay_fixed, 0, 1, nullptr, nullptr, 30, 0, 0);
    EXPECT_EQ(state_object(0)->capacity, 31);
    for (int k = 0; k < 40; k++) advance_state(0, nullptr, k, 0, 1, 0);  // grows the list
    EXPECT_EQ(state_object(0)->count, 40);
    const int64_t grown = state_object(0)->capacity;
    EXPECT_GE(grown, 40);
    create_state_object(state_delay_information, 0, 1, nullptr, nullptr, 1, 5, 0);
    EXPECT_EQ(state_object(0)->capacity, grown);
    EXPECT_EQ(state_object(0)->count, 0);
    EXPECT_EQ(state_entries(state_object(0))[39].b, 0);
}

TEST_F(Delays, CallsWithoutAnObjectAreInternalErrors)
{
    start(0, 1);
    EXPECT_EQ(advance_state(2, nullptr, 1, 2, 3, 4), 0);
    EXPECT_EQ(advance_state(99, nullptr, 1, 2, 3, 4), 0);
    EXPECT_EQ(create_state_object(state_delay_fixed, 99, 1, nullptr, nullptr, 1, 5, 0), 0);
    EXPECT_EQ(take_kind(msg_box_internal).size(), 3u);
}

TEST_F(Delays, MemoryFunctionsAreRefusedByTheCheckAndStopARun)
{
    ASSERT_TRUE(load({"dep = DEPRECIATE STRAIGHTLINE(x, 2, 1, 0) ~~|", "late = DELAY FIXED(x, 2, 0) ~~|",
                      "x = Time ~~|"}));
    const uint32_t dep = sym("dep"), straight = sym("DEPRECIATE STRAIGHTLINE"), fixed = sym("DELAY FIXED");
    ASSERT_NE(straight, 0u);
    EXPECT_EQ(refuse_unrunnable_state_function(model, dep, straight), -1);
    EXPECT_EQ(refuse_unrunnable_state_function(model, sym("late"), fixed), 0);
    EXPECT_EQ(take_kind(msg_error),
              std::vector<std::string>{numbered(9520, "dep", symbol_name_text(model, straight))});

    // Should one reach a run anyway: creation fills in what is settled (dtime 3 over
    // periods of 1 with initstock 6: entries {1/3, 4}, {1/3, 2}, {1/3, 0}) ...
    start(0, 1);
    EXPECT_EQ(create_state_object(state_depreciate_straightline, 0, 1, nullptr, nullptr, 3, 6, 1), 6);
    const tag_state_entry *e = state_entries(state_object(0));
    EXPECT_DOUBLE_EQ(e[0].b, 4);
    EXPECT_DOUBLE_EQ(e[1].b, 2);
    EXPECT_DOUBLE_EQ(e[2].b, 0);
    EXPECT_DOUBLE_EQ(e[0].a, 1.0 / 3);

    // ... and the first dynamic call ends the run instead of giving a value.
    run_ctx->cur_target = &vals[1];
    run_ctx->rate_dest = 0;
    tag_abort_point point;
    fp_arm_run_point(&point);
    volatile bool landed = false;
    if (sigsetjmp(point.env, 1) == 0)
        advance_state(0, nullptr, 5, 0, 1, 0);
    else
        landed = true;
    fp_disarm_run_point(&point);
    fp_report_trap();
    run_ctx->cur_target = nullptr;
    EXPECT_TRUE(landed);
    std::vector<std::string> errors = take_kind(msg_error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], about_slot(9521, 1, "DEPRECIATE STRAIGHTLINE"));
}

}  // namespace
