// The integration step: Runge-Kutta with step doubling on hand-worked models, its step
// size limit, a TIME STEP that is not positive, holding levels, and the outputs the
// stateful objects publish after a step.
#include "engine/sim/integration.h"

#include "engine/runtime/run_flags.h"
#include "engine/sim/stateful_objects.h"
#include "engine/sim/tests/run_test_model.h"

namespace {

using Integration = RunModel;

TEST_F(Integration, RungeKuttaOnASmoothModelKeepsOneSubstep)
{
    // Each TIME STEP of 0.5 is taken as two fourth-order half steps: per step the factor
    // f(x)^2 with f(x) = 1 + x + x^2/2 + x^3/6 + x^4/24 and x = 0.125 x 0.25 = 0.03125.
    ASSERT_TRUE(load_file("run_growth.mdl"));
    EXPECT_EQ(run(1), 0);
    EXPECT_TRUE(series_near(saved("Time"), {0, 0.5, 1, 1.5, 2}, 0));
    EXPECT_TRUE(series_near(saved("stock"), {100, 106.44944584027058, 113.314845197007, 120.62302476697442,
                                              128.4025414202166}, 1e-12));
    EXPECT_EQ(run_ctx->rk_substeps, 1);
    EXPECT_EQ(run_ctx->abs_tol, 0.001f) << "read from ABSOLUTE TOLERANCE (a 32-bit number of the model)";
}

TEST_F(Integration, RungeKuttaStiffModelRefinesAndStaysAccurate)
{
    // growth rate -16 over TIME STEP 1: one substep would give f(-16) = 2161 times the
    // value; the step doubles its substeps until the halves agree.
    ASSERT_TRUE(load_file("run_growth.mdl"));
    *value_of("growth rate") = -16;
    *value_of("TIME STEP") = 1;
    *value_of("SAVEPER") = 1;
    *value_of("FINAL TIME") = 1;
    EXPECT_EQ(run(1), 0);
    EXPECT_GE(run_ctx->rk_substeps, 4);
    EXPECT_NEAR(saved("stock").back(), 100 * std::exp(-16.0), 0.01);
    EXPECT_EQ(saved("Time").back(), 1) << "TIME ends exactly one TIME STEP later";
}

TEST_F(Integration, RungeKuttaStepSizeLimitIsReportedOncePerTimeStep)
{
    // Tolerances of 1e-9 cannot be met; at 32 substeps of TIME STEP 0.001 a quarter substep
    // falls below 1e-5, so the step goes back to 16 substeps and is taken untested.
    ASSERT_TRUE(load_file("run_growth.mdl"));
    *value_of("growth rate") = -2000;
    *value_of("ABSOLUTE TOLERANCE") = 1e-9;
    *value_of("RELATIVE TOLERANCE") = 1e-9;
    *value_of("TIME STEP") = 0.001;
    *value_of("SAVEPER") = 0.001;
    *value_of("FINAL TIME") = 0.002;
    EXPECT_EQ(run(1), 0);
    // reported at the TIME the two half steps of the first substep reached
    double step = static_cast<float>(0.001), substep = step / 16;
    EXPECT_EQ(texts_of_kind(msg_error),
              (std::vector<std::string>{numbered(1033, static_cast<double>(static_cast<float>(substep))),
                                        numbered(1033, static_cast<double>(static_cast<float>(step + substep)))}));
    EXPECT_EQ(run_ctx->rk_substeps, 16);
    EXPECT_NEAR(saved("stock").back(), 100 * std::exp(-4.0), 0.01);
}

// A TIME STEP that starts above 0 and drops to 0 on the way (one that starts at 0 is
// refused before the run).
TEST_F(Integration, TimeStepNotPositiveAbortsTheRun)
{
    ASSERT_TRUE(load_lines({"stock = INTEG(1, 0) ~~|", "INITIAL TIME = 0 ~~|", "FINAL TIME = 4 ~~|",
                            "TIME STEP = IF THEN ELSE(Time >= 1, 0, 0.5) ~~|", "SAVEPER = 0.5 ~~|"}));
    EXPECT_EQ(run(), 0) << "the failure path keeps the values reached";
    std::vector<std::string> errors = texts_of_kind(msg_error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], numbered(1034));
    EXPECT_EQ(saved("Time"), (std::vector<double>{0, 0.5, 1})) << "the saves up to the zero step";
}

TEST_F(Integration, HeldLevelsLetOnlyTimeMove)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    run_ctx->slider_mode = 1;
    set_hold_levels(1);
    int result = run();
    set_hold_levels(0);
    run_ctx->slider_mode = 0;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(series_near(saved("Time"), {0, 0.5, 1, 1.5, 2}, 0));
    EXPECT_TRUE(series_near(saved("stock"), {100, 100, 100, 100, 100}, 0));
    EXPECT_TRUE(series_near(saved("growth"), {12.5, 12.5, 12.5, 12.5, 12.5}, 0)) << "auxiliaries are computed";
}

// A stateful object with room for four entries.
struct test_state_obj {
    union alignas(8) {
        tag_state_obj obj;
        unsigned char bytes[sizeof(tag_state_obj) + 3 * sizeof(tag_state_entry)];
    };
    test_state_obj(uint16_t code, double p0, double p1, double p2, int64_t started,
                   std::vector<std::pair<double, double>> entries)
        : bytes{}
    {
        obj.p0 = p0;
        obj.p1 = p1;
        obj.p2 = p2;
        obj.code = code;
        obj.count = static_cast<int64_t>(entries.size());
        obj.capacity = 4;
        obj.started = started;
        for (size_t i = 0; i < entries.size(); i++) (&obj.first_entry)[i] = {entries[i].first, entries[i].second};
    }
};

TEST_F(Integration, StatefulObjectsPublishTheirOutputs)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    ASSERT_TRUE(set_up(0));
    const double m = missing_value;
    run_ctx->time_step = 0.25;
    run_ctx->time_plus = 5.125;  // TIME 5
    const struct {
        int row;
        test_state_obj obj;
        double before;
        double after;
    } rows[] = {
        // DELAY BATCH releases its pending 10 as a flow over one step once TIME passes A
        {1, {157, 5.0, 0, 10, 0, {}}, 7, 40},
        {2, {157, 5.5, 0, 10, 0, {}}, 7, 0},
        {3, {157, 5.0, 0, 0, 0, {}}, 7, 0},
        // the clamp of a level: quantum 2 turns 2.9 into 2 (2.9/2 + 0.5 truncated is 1)
        {4, {4, m, m, 2, -1, {{m, 0}}}, 2.9, 2},
        {5, {4, 3, m, m, -1, {{m, 0}}}, 2.9, 3},   // minimum
        {6, {4, m, 2.5, m, -1, {{m, 0}}}, 2.9, 2.5},  // maximum
        {7, {4, m, m, m, -1, {{3, 0.2}}}, 2.9, 3},  // snapped to D within E
        // a material delay releases the amounts due before TIME + TIME STEP/2, as a flow
        {8, {130, 0, 0, 0, 0, {{4.9, 1}, {5.1, 2}, {5.2, 4}}}, 0, 12},
        // an information delay releases the last value due
        {9, {131, 0, 0, 0, 0, {{4.9, 1}, {5.1, 2}, {5.2, 4}}}, 0, 2},
        // nothing due: not started gives B, a started material delay C, a profile 0
        {10, {131, 0, 7, 8, 0, {{6, 1}}}, 0, 7},
        {11, {130, 0, 7, 8, 1, {{6, 1}}}, 0, 8},
        {12, {136, 0, 7, 8, 1, {{6, 1}}}, 0, 0},
        {13, {131, 0, 7, 8, 1, {{6, 1}}}, 5.5, 5.5},
        // queues and cascades publish C; the memory functions nothing
        {14, {145, 0, 7, 8, 0, {}}, 0, 8},
        {15, {161, 0, 7, 8, 0, {}}, 3, 3},
    };
    int64_t slot = entry_slot("growth");
    tag_model_block *head = model_head(model);
    uint64_t kept_count = head->memory_slot_count;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        test_state_obj object = r.obj;
        object.obj.slot = slot;
        tag_state_obj *objs[1] = {&object.obj};
        run_ctx->state_objs = objs;
        head->memory_slot_count = 1;
        run_ctx->value_vector[slot] = r.before;
        publish_state_objects();
        EXPECT_DOUBLE_EQ(run_ctx->value_vector[slot], r.after);
        if (r.row == 1) {
            EXPECT_EQ(object.obj.p2, 0) << "the batch is released once";
        }
        if (r.row == 8) {
            EXPECT_EQ(object.obj.count, 1) << "the released entries leave the queue";
        }
    }
    head->memory_slot_count = kept_count;
    run_ctx->state_objs = nullptr;
}

}  // namespace
