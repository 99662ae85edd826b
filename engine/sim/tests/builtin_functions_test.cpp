// Built-in function bodies against hand-worked values, MESSAGE's kinds and silences, and
// the run helpers (value by name, changeable types, float clamp, simultaneous convergence).
#include "engine/sim/builtin_functions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "engine/model/tests/slots_test_model.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/sim/engine_state.h"
#include "engine/runtime/message_tally.h"

namespace {

// The time functions decide on the half-step times as well as on TIME, so all four fields must be
// set together. Time 10 with step 1 gives time_plus 10.5 and time_minus 9.5.
void set_time(double time, double step)
{
    run_ctx->time = time;
    run_ctx->time_step = step;
    run_ctx->time_plus = time + step / 2;
    run_ctx->time_minus = time - step / 2;
}

// The calls are stored as lambdas because they read the time from run_ctx and must run after
// set_time. Worked rows: builtin_pulse(2, 3) covers 2 to 5, so at time 4 the half step 4.5 is
// inside and at time 5 the half step 5.5 is past it; builtin_ramp(2, 5, 8) gives 2 * (6 - 5) = 2
// at time 6 and stays at 2 * (8 - 5) = 6 from time 8 on; builtin_time_base(1, 2) at time 3 is 1 +
// 2 * 3 = 7.
TEST(TimeFunctions, SwitchAtTheStepThatHoldsTheEvent)
{
    const struct {
        int row;
        double time, step;
        std::function<double()> call;
        double expected;
    } cases[] = {
        {1, 9, 1, [] { return builtin_step(5, 10); }, 0},
        {2, 10, 1, [] { return builtin_step(5, 10); }, 5},
        {3, 9.75, 0.25, [] { return builtin_step(5, 10); }, 0},  // 9.875 is not above 10
        {4, 10, 0.25, [] { return builtin_step(5, 10); }, 5},
        {5, 9, 1, [] { return builtin_pulse(10, 0); }, 0},       // a zero width is one step
        {6, 10, 1, [] { return builtin_pulse(10, 0); }, 1},
        {7, 11, 1, [] { return builtin_pulse(10, 0); }, 0},
        {8, 4, 1, [] { return builtin_pulse(2, 3); }, 1},
        {9, 5, 1, [] { return builtin_pulse(2, 3); }, 0},
        {10, 0, 1, [] { return builtin_pulse_train(0, 1, 5, 100); }, 1},
        {11, 1, 1, [] { return builtin_pulse_train(0, 1, 5, 100); }, 0},
        {12, 4, 1, [] { return builtin_pulse_train(0, 1, 5, 100); }, 0},
        {13, 5, 1, [] { return builtin_pulse_train(0, 1, 5, 100); }, 1},
        {14, 100, 1, [] { return builtin_pulse_train(0, 1, 5, 100); }, 1},   // the end itself still counts
        {15, 101, 1, [] { return builtin_pulse_train(0, 1, 5, 100); }, 0},
        {16, 3, 1, [] { return builtin_pulse_train(0, 0, 0.5, 100); }, 1},   // repeat within a step
        {17, 4, 1, [] { return builtin_ramp(2, 5, 3); }, 0},                 // start after finish
        {18, 10, 1, [] { return builtin_ramp(2, 5, 3); }, 0},
        {19, 5, 1, [] { return builtin_ramp(2, 5, 8); }, 0},
        {20, 6, 1, [] { return builtin_ramp(2, 5, 8); }, 2},
        {21, 8, 1, [] { return builtin_ramp(2, 5, 8); }, 6},
        {22, 10, 1, [] { return builtin_ramp(2, 5, 8); }, 6},
        {23, 3, 1, [] { return builtin_time_base(1, 2); }, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        set_time(c.time, c.step);
        EXPECT_DOUBLE_EQ(c.call(), c.expected);
    }
    // run_ctx is shared by the tests, so the time is put back. The checks in the loop are EXPECTs,
    // which do not leave the function, so a failed row still reaches this line.
    set_time(0, 0);
}

// Quantum cuts the quotient towards zero: -7.5 / 2 = -3.75 becomes -3, and -3 * 2 = -6. A quantum
// of 0 or below leaves the value as it is. Modulo takes the sign of its first argument, so -7 and
// 3 give -1, and a divisor of 0 or below returns the first argument.
TEST(NumberFunctions, HandWorkedValues)
{
    const struct {
        int row;
        double value, expected;
    } cases[] = {
        {1, builtin_quantum(7.5, 2), 6},
        {2, builtin_quantum(-7.5, 2), -6},
        {3, builtin_quantum(3, 0), 3},
        {4, builtin_quantum(3, -1), 3},
        {5, builtin_quantum(2.5, 1e-7), 2.5},
        {6, builtin_quantum(7, 2.5), 5},
        {7, builtin_quantum(1e10, 1), 1e10},  // quotient beyond 2e9: x unchanged
        {8, builtin_modulo(-7, 3), -1},
        {9, builtin_modulo(7, -3), 7},
        {10, builtin_modulo(7, 3), 1},
        {11, builtin_modulo(7.5, 2), 1.5},
        {12, builtin_modulo(5, 0), 5},
        {13, builtin_power(2, 10), 1024},
        {14, builtin_power(2, -2), 0.25},
        {15, builtin_power(0, 0.5), 0},
        {16, builtin_power(0, 0), 1},
        {17, builtin_power(-2, 3), -8},
        {18, builtin_power(-8, 0), 1},
        {19, builtin_power(9, 0.5), 3},
        {20, builtin_power(1, 2e9), 1},     // a huge whole power ends at once
        {22, log_gamma(5), 3.1780538303479458},  // ln 24
        {23, log_gamma(0.5), 0.5723649429247001},  // ln sqrt(pi)
        {24, log_gamma(1), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // The tolerance is absolute up to an expected value of 1 and relative above it: 1e-9 for
        // 0.25, about 1e-6 for 1024.
        EXPECT_NEAR(c.value, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)));
    }
    EXPECT_EQ(builtin_power(0, -1), INFINITY);  // the division that a run's trap catches
    // A negative base is allowed with a whole exponent: (-0.5)^3 = -0.125, and its reciprocal is
    // -8.
    EXPECT_NEAR(builtin_power(-0.5, -3), -8, 1e-12);
    // The result is close to e^100, about 2.7e43, so the bound is one part in a million. It is
    // looser than in the table because the rounding of 1.0000001 to a double, near 1e-16, is
    // magnified by the exponent 1e9 to about 1e-7.
    EXPECT_NEAR(builtin_power(1.0000001, 1e9), std::exp(1e9 * std::log1p(1e-7)), 1e-6 * 2.7e43);
}

TEST(NumberFunctionsDeathTest, NegativeBaseWithFractionalPowerEndsTheRun)
{
    // In this style the death test runs the test program anew for the child process instead of
    // continuing from a fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts whatever is printed; what counts is that the process ends.
    // Contrast the table row with base -2 and exponent 3, which returns -8.
    EXPECT_DEATH(builtin_power(-8, 1.0 / 3), "");
}

TEST(NumberFunctions, ClampToFloat)
{
    EXPECT_EQ(clamp_to_float(1e39), FLT_MAX);
    EXPECT_EQ(clamp_to_float(-1e39), -FLT_MAX);
    EXPECT_EQ(clamp_to_float(INFINITY), FLT_MAX);
    // 0.1 has no exact binary form, so the expected value is the float nearest to it and not the
    // double 0.1.
    EXPECT_EQ(clamp_to_float(0.1), 0.1f);
    EXPECT_EQ(clamp_to_float(missing_value), static_cast<float>(missing_value));
    // NaN compares unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(clamp_to_float(NAN)));
}

class RunHelpers : public SlotsModel {
protected:
    // The tests point run_ctx at their own model and, in the convergence test, at an array on the
    // stack. These pointers are dropped before the base class tears down, so no later test follows
    // one that has died. work_ptr[5] is cleared along with the buffer it belongs to.
    void TearDown() override
    {
        sized_free(run_ctx->work_vec[5]);
        run_ctx->work_vec[5] = run_ctx->work_ptr[5] = nullptr;
        engine_test::use_model(nullptr);
        run_ctx->model = nullptr;
        run_ctx->value_vector = nullptr;
        run_ctx->simulation_state = 0;
        run_ctx->run_state = 0;
        run_ctx->n_slots = 0;
        SlotsModel::TearDown();
    }
};

// Only state 6 with a display above 0 reports anything, and the result is 1 exactly in those rows.
// The first two rows use displays that would speak in state 6, so their silence comes from the
// state alone.
TEST_F(RunHelpers, MessageSpeaksOnlyAfterTheStepWithTheKindItsDisplayAsks)
{
    const struct {
        int row;
        uint8_t state;
        double display;
        double result;
        int kind;  // -1: nothing reported
    } cases[] = {
        {1, 5, 4, 0, -1},  // initialising
        {2, 7, 1, 0, -1},  // inside an integration step
        {3, 6, 0, 0, -1},
        {4, 6, -2, 0, -1},
        {5, 6, 1, 1, msg_warning},
        {6, 6, 2, 1, msg_box_info},
        {7, 6, 3, 1, 7},
        {8, 6, 4, 1, msg_box_error},  // no abort point armed: the box only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        run_ctx->simulation_state = c.state;
        EXPECT_EQ(builtin_message("stock is low", c.display), c.result);
        // Taking the messages inside the loop empties the queue, so a row sees just its own.
        std::vector<tag_delivered_message> messages = take_delivered_messages();
        if (c.kind < 0) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        // An ASSERT, because the next lines index messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, c.kind);
        EXPECT_NE(messages[0].text.find("stock is low"), std::string::npos);
    }
}

TEST_F(RunHelpers, ValueSlotByNameFindsOnlySimulatedQuantities)
{
    ASSERT_TRUE(load({"curve((0,0),(1,1)) ~~|", "p = curve(Time) ~~|"}));
    check();
    ASSERT_EQ(message_count(msg_error), 0);
    engine_test::use_model(model);

    double *step = value_slot_by_name("TIME STEP");
    ASSERT_NE(step, nullptr);
    // Addresses are compared, not values: the caller must get the slot itself, through which it
    // can read the current value.
    EXPECT_EQ(step, run_ctx->value_vector + entry("TIME STEP")->first_slot);
    EXPECT_EQ(*step, 1);
    // Lower case and an underscore for the blank still lead to the same variable.
    EXPECT_EQ(value_slot_by_name("time_step"), step);
    EXPECT_EQ(value_slot_by_name("p"), run_ctx->value_vector + entry("p")->first_slot);
    // A lookup is a known name but has no simulated value, so it yields null just as an unknown
    // name does.
    EXPECT_EQ(value_slot_by_name("curve"), nullptr);
    EXPECT_EQ(value_slot_by_name("no such thing"), nullptr);
    EXPECT_EQ(value_slot_by_name(""), nullptr);
    EXPECT_EQ(value_slot_by_name(nullptr), nullptr);
}

TEST_F(RunHelpers, ChangeableTypes)
{
    EXPECT_EQ(is_changeable_type(model, 22), 1);
    EXPECT_EQ(is_changeable_type(model, 23), 1);
    EXPECT_EQ(is_changeable_type(model, 24), 0);
    EXPECT_EQ(is_changeable_type(model, 1), 0);
    // The same type 23 that passed above is now refused, so the answer depends on the run state as
    // well as on the type. TearDown sets the state back to 0.
    run_ctx->run_state = 2;  // a game is running
    EXPECT_EQ(is_changeable_type(model, 23), 0);
}

// An argument of 1 records the present values as the reference, 0 compares with that reference,
// and -1 reports the failure. With two level slots, only slots 2 to 4 are compared.
TEST_F(RunHelpers, SimultaneousConvergenceLooksAtTheSlotsAfterTheLevels)
{
    double values[5] = {0, 10, 1, 1000, 0};
    engine_test::use_model(model);
    model_head(model)->level_slot_count = 2;
    run_ctx->model = model;
    run_ctx->value_vector = values;
    run_ctx->n_slots = 5;
    run_ctx->time = 2.5;

    EXPECT_EQ(simul_converge(1), 1);
    values[0] = 7;
    values[1] = -50;  // levels do not count
    EXPECT_EQ(simul_converge(0), 1);
    values[2] = 1.0009;  // within 0.001
    // The allowed change grows with the value: 0.9 is below 0.001 * 1000 = 1, so the slot still
    // counts as converged.
    values[3] = 1000.9;  // moved by more than 0.001 but less than 0.001 of 1000
    EXPECT_EQ(simul_converge(0), 1);
    // The reference here is 0, so the relative allowance gives nothing and the absolute 0.001
    // decides; a change of 0.002 fails.
    values[4] = -0.002;
    EXPECT_EQ(simul_converge(0), 0);
    // Recording the reference again makes the very same values converge in the next call.
    EXPECT_EQ(simul_converge(1), 1);
    EXPECT_EQ(simul_converge(0), 1);
    EXPECT_TRUE(take_delivered_messages().empty());

    EXPECT_EQ(simul_converge(-1), 1);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, msg_error);
    // The message has to carry the time of the failure, set to 2.5 above.
    EXPECT_NE(messages[0].text.find("2.5"), std::string::npos);
}

}  // namespace
