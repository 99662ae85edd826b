// Test inputs of the live mode: the value of each function over time (worked by hand), the
// per-slot marks, and a run in which a test input drives a constant, compared with the
// same model with the function written into its equation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/model/node_codes.h"
#include "engine/runtime/gui_services.h"
#include "engine/sim/test_inputs.h"
#include "engine/sim/tests/run_test_model.h"

namespace {

tag_test_input_entry entry(uint32_t function, double p0, double p1, double p2, double p3)
{
    tag_test_input_entry e{};
    e.p[0] = p0;
    e.p[1] = p1;
    e.p[2] = p2;
    e.p[3] = p3;
    e.function = function;
    return e;
}

// TIME t with the half steps of a TIME STEP of 1 and INITIAL TIME 0.
tag_test_time at(double t) { return {t, t + 0.5, t - 0.5, 0}; }

TEST(TestInputValue, EachFunctionOverTime)
{
    const double na = missing_value;
    const struct {
        int row;
        tag_test_input_entry e;
        std::vector<double> times, expected;
    } rows[] = {
        {1, entry(test_input_step, 1, 2, 10, 0), {0, 9, 10, 11}, {1, 1, 2, 2}},
        {2, entry(test_input_ramp, 0, 10, 2, 6), {0, 2, 4, 6, 9}, {0, 0, 5, 10, 10}},
        // a ramp of no width jumps at its start
        {3, entry(test_input_ramp, 0, 10, 2, 2), {1, 2, 3}, {0, 10, 10}},
        // on while p2 < TIME + 0.5 < p2 + p3
        {4, entry(test_input_pulse, 0, 7, 3, 2), {2, 3, 4, 5}, {0, 7, 7, 0}},
        // a pulse of no length never shows
        {5, entry(test_input_pulse, 0, 7, 5, 0), {4, 5, 6}, {0, 0, 0}},
        // period 4, width 1: the first period stays off; then on at the start of each period
        {6, entry(test_input_train, 0, 1, 4, 1), {0, 3, 4, 5, 6, 8, 10}, {0, 0, 1, 1, 0, 1, 0}},
        {7, entry(test_input_train, 3, 1, 0, 1), {0, 5}, {3, 3}},
        {8, entry(test_input_growth, 2, 0, 1, 100), {0, 1, 2, 3}, {2, 2, 2 * std::exp(1.0), 2 * std::exp(2.0)}},
        {9, entry(test_input_decay, 2, 0, 1, 50), {0, 1, 3}, {2, 2, 2 * std::exp(-1.0)}},
        // the mean before the start; then a sine of period 4 at 32-bit precision
        {10, entry(test_input_sine, 0, 2, 2, 4), {0, 2, 3, 4, 5},
         {1, 1, static_cast<float>(1 + std::sin(2 * 3.14159265358979 / 4)), static_cast<float>(1 + std::sin(3.14159265358979)), 0}},
        // period 4 from 2: the first half p1, the second p0
        {11, entry(test_input_square, 5, 9, 2, 4), {0, 2, 3, 4, 5, 6}, {7, 9, 9, 5, 5, 9}},
        {12, entry(test_input_square, 5, 9, 2, 0), {3}, {7}},
        // a slider gives the value set for it; none set keeps the slot's own value
        {13, entry(test_input_slider, 0, 10, 0, 0), {0}, {4}},
        {14, entry(0, 0, 0, 0, 0), {0}, {-3}},
        {15, entry(640, 1, 2, 3, 4), {0}, {-3}},
    };
    for (const auto &r : rows)
        for (size_t i = 0; i < r.times.size(); i++) {
            double held = r.e.function == test_input_slider ? 4 : na;
            EXPECT_NEAR(test_input_value(&r.e, at(r.times[i]), -3, held), r.expected[i], 1e-6)
                << "row " << r.row << " at " << r.times[i];
        }
}

class TestInputTable : public ::testing::Test {
protected:
    void TearDown() override { clear_test_inputs(); }
};

TEST_F(TestInputTable, EntriesAreFoundAgainAndTheTableGrows)
{
    tag_test_input_entry *first = find_or_add_test_input(7, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->function, 0u);
    for (int64_t slot = 10; slot < 250; slot++) ASSERT_NE(find_or_add_test_input(8, slot), nullptr);
    tag_test_input_entry *again = find_or_add_test_input(7, 3);
    EXPECT_EQ(again->symbol, 7u);
    EXPECT_EQ(test_input_table()->current, 1);
    EXPECT_EQ(test_input_table()->count, 242);
    EXPECT_GE(test_input_table()->capacity, 242);
}

TEST_F(TestInputTable, MarksFollowTheDrivenSlots)
{
    const uint8_t types[5] = {TIME_BASE, CONSTANT, CONSTANT, AUXILIARY, CONSTANT};
    const uint8_t shown[5] = {1, 1, 0, 1, 0};
    find_or_add_test_input(1, 1);  // no function yet
    ASSERT_EQ(rebuild_test_input_marks(5, types, shown), 1);
    EXPECT_FALSE(test_input_marks().flags & test_inputs_in_force);
    EXPECT_EQ(test_input_marks().retyped, nullptr);
    EXPECT_EQ(test_input_marks().shown[2], 1) << "not on the view";

    find_or_add_test_input(1, 1)->function = test_input_slider;
    find_or_add_test_input(2, 2)->function = test_input_ramp;
    ASSERT_EQ(rebuild_test_input_marks(5, types, shown), 1);
    const tag_test_input_marks &m = test_input_marks();
    EXPECT_TRUE(m.flags & test_inputs_in_force);
    EXPECT_EQ(m.retyped[1], CONSTANT) << "a slider keeps its constant";
    EXPECT_EQ(m.retyped[2], AUXILIARY);
    EXPECT_EQ(m.retyped[4], CONSTANT);
    EXPECT_EQ(m.shown[1], 2);
    EXPECT_EQ(m.driven[2], 2);
    EXPECT_EQ(m.driven[3], 0);

    find_or_add_test_input(1, 1)->function = 0;
    find_or_add_test_input(2, 2)->function = 0;
    ASSERT_EQ(rebuild_test_input_marks(5, types, shown), 1);
    EXPECT_FALSE(test_input_marks().flags & test_inputs_in_force);
    EXPECT_EQ(test_input_marks().retyped, nullptr);
}

// A run where a test input steps a constant equals the model with the step in its equation.
class TestInputRun : public RunModel {
protected:
    void TearDown() override
    {
        run_ctx->slider_mode = 0;
        run_ctx->slider_table = nullptr;
        clear_test_inputs();
        RunModel::TearDown();
    }
};

TEST_F(TestInputRun, AStepOverrideEqualsTheStepWrittenIn)
{
    const std::vector<std::string> controls = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 6 ~~|", "TIME STEP = 0.5 ~~|",
                                               "SAVEPER = 1 ~~|"};
    auto lines = [&](const char *c) {
        std::vector<std::string> text = {c, "inflow = c * 2 ~~|", "stock = INTEG(inflow, 0) ~~|"};
        text.insert(text.end(), controls.begin(), controls.end());
        return text;
    };
    ASSERT_TRUE(load_lines(lines("c = 1 + STEP(3, 2.5) ~~|")));
    ASSERT_EQ(run(), 0);
    std::vector<double> written_in = saved("stock"), inflow = saved("inflow");
    ASSERT_EQ(written_in.size(), 7u);

    reload_model();
    ASSERT_TRUE(load_lines(lines("c = 1 ~~|")));
    tag_test_input_entry *e = find_or_add_test_input(0, entry_slot("c"));
    *e = entry(test_input_step, 1, 4, 2.5, 0);
    e->slot = entry_slot("c");
    tag_model_block *head = model_head(model);
    int64_t n = static_cast<int64_t>(head->level_slot_count + head->aux_slot_count);
    ASSERT_EQ(rebuild_test_input_marks(n, head->slot_types, nullptr), 1);

    tag_gui_services gui = gui_services;
    gui.apply_slider_inputs = apply_test_inputs;
    services_scope<tag_gui_services> scope(gui);
    run_ctx->slider_table = test_input_table();
    run_ctx->slider_mode = 1;
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(series_near(saved("stock"), written_in, 1e-12));
    EXPECT_TRUE(series_near(saved("inflow"), inflow, 1e-12));
    EXPECT_EQ(test_input_marks().override_copy[entry_slot("c")], 4) << "the copy keeps the value in use";
}

}  // namespace
