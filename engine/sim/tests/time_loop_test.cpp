// Initialisation and the time loop on small models worked out by hand: when saves fall,
// where the loop ends, initial values that depend on other variables, SAVEPER 0, stop
// requests and the re-initialisation check.
#include "engine/sim/time_loop.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/runtime/message_ids.h"
#include "engine/sim/tests/run_test_model.h"

namespace {

using TimeLoop = RunModel;

TEST_F(TimeLoop, EulerGrowthSavesEveryHalfYear)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    EXPECT_EQ(run(), 0);
    // stock x 1.0625 per step of 0.5 at growth rate 0.125
    EXPECT_TRUE(series_near(saved("Time"), {0, 0.5, 1, 1.5, 2}));
    EXPECT_TRUE(series_near(saved("stock"), {100, 106.25, 112.890625, 119.9462890625, 127.4429321289}, 1e-10));
    EXPECT_TRUE(series_near(saved("growth"), {12.5, 13.28125, 14.1113281, 14.9932861, 15.9303665}, 1e-8));
    EXPECT_EQ(run_ctx->save_count, 5);
    EXPECT_EQ(run_ctx->simulation_state, 4);
}

TEST_F(TimeLoop, TheModelARunIsSetUpOnIsNotCheckedUnderItWhicheverModelIsCurrent)
{
    // A check frees the model's run arrays; the run set up on them must keep them, also
    // when the windows have made another model current meanwhile.
    ASSERT_TRUE(load_file("run_growth.mdl"));
    ASSERT_TRUE(set_up(0));
    const double *run_values = run_ctx->value_vector;
    const model_hnd current = engine_test::use_model(nullptr);
    reset_messages();
    check_model(model, 1, 1);
    engine_test::use_model(current);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(msg_model_in_simulation)});
    EXPECT_EQ(run_ctx->value_vector, run_values) << "the run's values stay where they were";
}

TEST_F(TimeLoop, SaveperNotAMultipleOfTimeStepAndFinalTimeNotReachedExactly)
{
    // TIME STEP 0.3, SAVEPER 1: a save at the first step past the next save time less half
    // a step, the next one SAVEPER after it; the loop ends at 3.9, the first TIME that
    // reaches FINAL TIME 4 less half a step.
    ASSERT_TRUE(load_file("run_saveper.mdl"));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(series_near(saved("Time"), {0, 0.9, 1.8, 2.7, 3.6}, 1e-6));
    EXPECT_TRUE(series_near(saved("stock"), {5, 6.8, 8.6, 10.4, 12.2}, 1e-6));
    EXPECT_NEAR(run_ctx->value_vector[0], 3.9, 1e-6);
    EXPECT_NEAR(run_ctx->time_plus, 4.05, 1e-6);
}

TEST_F(TimeLoop, LevelStartsFromAnInitialValueComputedFromOtherVariables)
{
    // stock starts at capacity x 0.5 = 40 and closes a quarter of the gap to 80 per year.
    ASSERT_TRUE(load_file("run_initial.mdl"));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(series_near(saved("stock"), {40, 50, 57.5, 63.125}));
    EXPECT_TRUE(series_near(saved("flow"), {10, 7.5, 5.625, 4.21875}));
    EXPECT_EQ(saved("capacity"), std::vector<double>{}) << "constants are not saved";
    EXPECT_EQ(*value_of("capacity"), 80) << "a constant keeps its value through the start";
}

TEST_F(TimeLoop, SaveperZeroSavesNothingAndStillEndsAtFinalTime)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    *value_of("SAVEPER") = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(run_ctx->save_head, nullptr);
    EXPECT_EQ(run_ctx->value_vector[0], 2);
}

// A time axis the run cannot follow is refused before the first save, naming the setting,
// never as a number of saves that needs an absurd amount of memory (a missing INITIAL TIME
// was weighed as 1.3e33 saves) nor a step that fails later.
TEST_F(TimeLoop, AnImpossibleTimeAxisIsRefusedNamingTheSetting)
{
    struct row {
        int n;
        const char *name;
        double value;
        std::string message;
    } const rows[] = {
        {1, "INITIAL TIME", missing_value, numbered(msg_time_axis_missing, "INITIAL TIME")},
        {2, "INITIAL TIME", HUGE_VAL, numbered(msg_time_axis_not_finite, "INITIAL TIME", HUGE_VAL)},
        {3, "FINAL TIME", missing_value, numbered(msg_time_axis_missing, "FINAL TIME")},
        {4, "FINAL TIME", -HUGE_VAL, numbered(msg_time_axis_not_finite, "FINAL TIME", -HUGE_VAL)},
        {5, "TIME STEP", 0, numbered(msg_time_axis_step, "TIME STEP", 0.0)},
        {6, "TIME STEP", -0.5, numbered(msg_time_axis_step, "TIME STEP", -0.5)},
        {7, "TIME STEP", missing_value, numbered(msg_time_axis_missing, "TIME STEP")},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        reload_model();
        ASSERT_TRUE(load_file("run_growth.mdl"));
        *value_of(r.name) = r.value;
        EXPECT_LT(run(), 0);
        EXPECT_EQ(texts_of_kind(msg_box_error), std::vector<std::string>{r.message});
        EXPECT_TRUE(problem_first_lines().empty());
        EXPECT_EQ(run_ctx->save_head, nullptr) << "nothing saved";
        if (run_ctx->run_pool) end_run();
    }
}

// A time axis the run could never finish, or would finish backwards, is refused before the
// first save: FINAL TIME before INITIAL TIME (it "finished" at 0.25 with two saves), a step
// lost in the rounding of TIME (1e17 + 1 is 1e17) and more steps than a run may take. An
// equal FINAL TIME, even where the step is lost, is one step and runs.
TEST_F(TimeLoop, ARunThatCannotFinishIsRefusedBeforeItStarts)
{
    const struct {
        int n;
        double initial, final_time, step;
        std::string message;  // empty: the run goes
    } rows[] = {
        {1, 0, -1, 0.5, numbered(msg_time_axis_backwards, "FINAL TIME", -1.0, "INITIAL TIME", 0.0)},
        {2, 5, 4.999, 0.5, numbered(msg_time_axis_backwards, "FINAL TIME", 4.999, "INITIAL TIME", 5.0)},
        {3, 1e17, 1e17 + 1e6, 1, numbered(msg_time_axis_step_lost, "TIME STEP", 1.0, 1e17 + 1e6)},
        {4, -1e17 - 1e6, -1e17, 1, numbered(msg_time_axis_step_lost, "TIME STEP", 1.0, -1e17 - 1e6)},
        {5, 0, 1e17, 1, numbered(msg_time_axis_too_many_steps, 1e17, 1.0, 0.0, 1e17, max_run_steps)},
        {6, 0, 2, 1e-30, numbered(msg_time_axis_too_many_steps, std::floor(2 / 1e-30), 1e-30, 0.0, 2.0, max_run_steps)},
        {7, 0, 1e12, 1, numbered(msg_time_axis_too_many_steps, 1e12, 1.0, 0.0, 1e12, max_run_steps)},
        {8, 0, 0.5e9 + 0.5, 0.5, numbered(msg_time_axis_too_many_steps, 1e9 + 1, 0.5, 0.0, 0.5e9 + 0.5, max_run_steps)},
        {9, -1e300, 1e300, 1e-300, numbered(msg_time_axis_too_many_steps, HUGE_VAL, 1e-300, -1e300, 1e300, max_run_steps)},
        {10, 2, 2, 0.5, ""},
        {11, 1e17, 1e17, 1, ""},
        {12, 1e17, 1e17 + 16, 32, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.n));
        reload_model();
        ASSERT_TRUE(load_file("run_growth.mdl"));
        *value_of("INITIAL TIME") = r.initial;
        *value_of("FINAL TIME") = r.final_time;
        *value_of("TIME STEP") = r.step;
        *value_of("SAVEPER") = r.step;
        const int result = run();
        if (r.message.empty()) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(texts_of_kind(msg_box_error).empty());
            EXPECT_GE(run_ctx->value_vector[0], r.final_time);
        } else {
            EXPECT_LT(result, 0);
            EXPECT_EQ(texts_of_kind(msg_box_error), std::vector<std::string>{r.message});
            EXPECT_EQ(run_ctx->save_head, nullptr) << "nothing saved";
        }
        if (run_ctx->run_pool) end_run();
    }
}

TEST_F(TimeLoop, ChangedFinalTimeAndSaveperTakeEffect)
{
    // FINAL TIME is read again after every step; SAVEPER 1 saves every second step.
    ASSERT_TRUE(load_file("run_growth.mdl"));
    *value_of("FINAL TIME") = 3;
    *value_of("SAVEPER") = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(series_near(saved("Time"), {0, 1, 2, 3}));
    EXPECT_TRUE(series_near(saved("stock"), {100, 112.890625, 127.4429321289, 143.8711225986}, 1e-10));
}

TEST_F(TimeLoop, StopRequestBeforeTheLoopReturnsWithoutSaving)
{
    ASSERT_TRUE(load_file("run_growth.mdl"));
    set_stop_request(2);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(run_ctx->save_head, nullptr);
    EXPECT_EQ(get_stop_request(), 0) << "the request is cleared";
}

TEST_F(TimeLoop, StopRequestDuringTheRun)
{
    // SIMULATION PAUSE makes every save wait 20 ms, so the run is still going when the
    // request comes; FINAL TIME 1000 would take 40 seconds.
    const struct {
        int row;
        int request;
        int result;
    } rows[] = {
        {1, 2, 1},   // ends after the next save, which is made
        {2, 3, -1},  // stops at once
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        reload_model();
        ASSERT_TRUE(load_file("run_growth.mdl"));
        *value_of("SIMULATION PAUSE") = 0.02;
        *value_of("FINAL TIME") = 1000;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            set_stop_request(r.request);
        });
        int result = run();
        stopper.join();
        EXPECT_EQ(result, r.result);
        EXPECT_LT(saved("Time").back(), 1000);
        EXPECT_EQ(saved("Time").back(), run_ctx->value_vector[0] - (r.request == 3 ? 0.5 : 0))
            << "the save of the last step is made only for request 2";
    }
}

TEST_F(TimeLoop, StopRequestIsPolledOnStepsWithoutASave)
{
    // SAVEPER 0: no save step polls, so the loop itself answers; one more pass of the loop
    // after the run has reached FINAL TIME shows the answer.
    ASSERT_TRUE(load_file("run_growth.mdl"));
    *value_of("SAVEPER") = 0;
    ASSERT_EQ(run(), 0);
    const struct {
        int row;
        int request;
        int result;
    } rows[] = {
        {1, 0, 0},   // nothing asked: the pass ends at FINAL TIME
        {2, 3, -1},  // stop at once
        {3, 2, 1},   // end after the next save, and none will come: end now
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        set_stop_request(r.request);
        EXPECT_EQ(time_loop('R'), r.result);
        EXPECT_EQ(run_ctx->save_head, nullptr);
    }
}

TEST_F(TimeLoop, ReinitialisationCheckReportsValuesTheAuxiliariesChanged)
{
    // Computing the auxiliaries again at the start gives a second random draw.
    ASSERT_TRUE(load_file("run_reinit.mdl"));
    set_reinit_tolerances(0.0f, static_cast<float>(missing_value));
    int result = run();
    set_reinit_tolerances(static_cast<float>(missing_value), static_cast<float>(missing_value));
    EXPECT_EQ(result, 0);
    double first = saved("stock").front();  // the level took the draw of the initial section
    double second = saved("draw").front();
    ASSERT_NE(first, second);
    EXPECT_EQ(texts_of_kind(msg_warning),
              (std::vector<std::string>{numbered(1035), numbered(1036, "draw", first, second)}));
}

TEST_F(TimeLoop, RangeWarningsWhenAValueLeavesItsRangeAndComesBack)
{
    // x goes 5, 12, 15, 8, -1, 3 against [0, 10]; "above only" the same against a maximum
    // of 10 alone; "empty range" has its maximum below its minimum; the constant "limit"
    // is 20 against [0, 10].
    ASSERT_TRUE(load_file("run_ranges.mdl"));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_warning),
              (std::vector<std::string>{
                  // in the order of the symbol list at each TIME
                  numbered(1032, "limit", 0.0, 10.0),       // initial pass only
                  numbered(1032, "above only", 1.0, 10.0),  // 12; nothing more at 15
                  numbered(1032, "x", 1.0, 10.0),
                  numbered(4923, "above only", 3.0, 10.0),  // 8
                  numbered(4921, "x", 3.0, 0.0, 10.0),
                  numbered(1031, "x", 4.0, 0.0),            // -1; "above only" has no minimum
                  numbered(4921, "x", 5.0, 0.0, 10.0),      // 3
              }));
}

}  // namespace
