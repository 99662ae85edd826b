// The floating-point trap and the failure of a run: a division by zero mid-run, a level
// that overflows in the integration itself, POWER ending the run through abort_run, the
// chaining of abort points, and simulate's results for refused and failed runs.
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_ids.h"
#include "engine/sim/fp_trap.h"

#include "engine/model/fp_control.h"
#include <algorithm>
#include <cfenv>
#include <cstdio>

#include "engine/sim/builtin_functions.h"
#include "engine/sim/interpreter.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using FpTrap = RunModel;

std::vector<std::string> trap_lines(const char *name)
{
    return {"", std::string("ERROR: Floating point error computing : ") + name,
            std::string("ERROR: Check causes and uses of ") + name + " for division by zero or overflow", ""};
}

TEST_F(FpTrap, DivisionByZeroMidRunKeepsTheValuesUpToIt)
{
    // x = 1 / (3 - Time) divides by zero at TIME 3.
    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    uint32_t masks = fp_current_masks();
    EXPECT_EQ(run(), 0) << "a failed run still writes what it reached";
    EXPECT_EQ(fp_current_masks(), masks) << "the masks are put back after the long jump";

    std::vector<std::string> info = texts_of_kind(msg_info);
    ASSERT_GE(info.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(info.begin(), info.begin() + 4), trap_lines("x"));
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "x", 3.0)});
    EXPECT_EQ(info[4], GetResourceString(msg_values_kept));
    // the box names the variable and the time too, as the message list does
    EXPECT_EQ(texts_of_kind(msg_box_error),
              std::vector<std::string>{numbered(9726, 3.0, model_test::filled(1040, "x", 3.0).c_str())});

    // the final save at TIME 3 holds the levels; x, never computed at TIME 3, is missing there
    EXPECT_TRUE(series_near(saved("Time"), {0, 1, 2, 3}, 0));
    EXPECT_TRUE(series_near(saved("x"), {1.0 / 3, 0.5, 1, missing_value}, 0));
    EXPECT_EQ(run_ctx->simulation_state, 4);
}

TEST_F(FpTrap, AFaultInTheTimeStepPassLeavesTheAuxiliariesOfThatTimeMissing)
{
    // TIME STEP reads fault, which divides by zero at TIME 3 before the auxiliary section
    // has run: doubled still holds its value of TIME 2. The computed FINAL TIME stays.
    for (int integration : {0, 1}) {
        SCOPED_TRACE(integration);
        if (integration) reload_model();
        ASSERT_TRUE(load_lines({"doubled = Time * 2 ~~|", "fault = 1 / (3 - Time) ~~|", "INITIAL TIME = 0 ~~|",
                                "FINAL TIME = 6 + 0 ~~|", "TIME STEP = 1 + 0 * fault ~~|", "SAVEPER = 1 ~~|"}));
        EXPECT_EQ(run(integration), 0);
        // Runge-Kutta meets TIME 3 in the last stage of the step from TIME 2, which the
        // message names; the final save holds the stage's values
        double step_start = integration ? 2.0 : 3.0;
        EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "fault", step_start)});
        EXPECT_TRUE(series_near(saved("Time"), {0, 1, 2, 3}, 0));
        EXPECT_TRUE(series_near(saved("doubled"), {0, 2, 4, missing_value}, 0));
        EXPECT_TRUE(series_near(saved("fault"), {1.0 / 3, 0.5, 1, missing_value}, 1e-15));
        EXPECT_TRUE(series_near(saved("FINAL TIME"), {6, 6, 6, 6}, 0));
        EXPECT_TRUE(series_near(saved("TIME STEP"), {1, 1, 1, 1}, 0));
    }
}

TEST_F(FpTrap, AFaultAtTheInitialTimeKeepsWhatTheInitialSectionComputed)
{
    // a12 feeds the stock's initial value, so the initial section computes it; the
    // auxiliary pass that follows at the same TIME meets the fault in aux 08 before it
    // reaches a12 again. At the initial time a12 keeps its value; at a later time the pass
    // has not recomputed it, and it is missing there.
    struct row {
        int number;
        const char *fault;
        std::vector<double> time, a12;
    } rows[] = {
        {1, "aux 08 = 1 / STEP(4.635, 2) ~~|", {1}, {1}},
        {2, "aux 08 = 1 / (3 - Time) ~~|", {1, 2, 3}, {1, 1, missing_value}},
    };
    for (const row &r : rows) {
        for (bool derived : {true, false}) {
            SCOPED_TRACE("row " + std::to_string(r.number) + (derived ? ", derived form" : ", word form"));
            reload_model();
            ASSERT_TRUE(load_lines({"a05 = 1 ~~|", "a12 = a05 ~~|", "Stock 03 = INTEG(1, a12) ~~|", r.fault,
                                    "a11 = aux 08 ~~|", "INITIAL TIME = 1 ~~|", "FINAL TIME = 5 ~~|",
                                    "TIME STEP = 1 ~~|", "SAVEPER = 1 ~~|"}));
            ASSERT_TRUE(set_up(0));
            if (!derived) interp_forget_derived_sections();
            EXPECT_EQ(run_test::run_under_trap(), 0);
            EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "aux 08", r.time.back())});
            EXPECT_TRUE(series_near(saved("Time"), r.time, 0));
            EXPECT_TRUE(series_near(saved("a12"), r.a12, 0));
            EXPECT_EQ(saved("aux 08").back(), missing_value);
            EXPECT_EQ(saved("a11").back(), missing_value);
        }
    }
}

TEST_F(FpTrap, AFaultInAOneHandlerBlockNamesItsVariable)
{
    // ratio's block (target, two pushes, a division, the end) runs as one handler
    ASSERT_TRUE(load_lines({"ratio = Time / gap ~~|", "gap = 3 - Time ~~|", "INITIAL TIME = 0 ~~|",
                            "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|", "SAVEPER = 1 ~~|"}));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "ratio", 3.0)});
    EXPECT_TRUE(series_near(saved("gap"), {3, 2, 1, 0}, 0));
    EXPECT_TRUE(series_near(saved("ratio"), {0, 0.5, 2, missing_value}, 0));
}

TEST_F(FpTrap, AFaultInARunOfBlocksNamesItsVariable)
{
    // five gaps and five ratios of one shape each run as one loop; the third ratio divides
    // by zero at TIME 3
    std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|",
                                      "SAVEPER = 1 ~~|"};
    for (int k = 1; k <= 5; k++) {
        std::string n = std::to_string(k);
        lines.push_back("ratio " + n + " = Time / gap " + n + " ~~|");
        lines.push_back("gap " + n + " = limit " + n + " - Time ~~|");
        lines.push_back("limit " + n + " = " + (k == 3 ? "3" : "10") + " ~~|");
    }
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "ratio 3", 3.0)});
    EXPECT_TRUE(series_near(saved("ratio 2"), {0, 1.0 / 9, 0.25, 3.0 / 7}, 1e-15));
    EXPECT_TRUE(series_near(saved("ratio 3"), {0, 0.5, 2, missing_value}, 0));
}

TEST_F(FpTrap, AFaultInARunOfBlocksOfOneValueNamesTheFirst)
{
    // Five "share k = Time / common gap" read the same slots: the run computes the value
    // once. common gap reaches zero at TIME 3, where share 1 divides by zero first.
    std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|",
                                      "SAVEPER = 1 ~~|", "common gap = 3 - Time ~~|"};
    for (int k = 1; k <= 5; k++) lines.push_back("share " + std::to_string(k) + " = Time / common gap ~~|");
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "share 1", 3.0)});
    EXPECT_TRUE(series_near(saved("share 1"), {0, 0.5, 2, missing_value}, 0));
    EXPECT_TRUE(series_near(saved("share 5"), {0, 0.5, 2, missing_value}, 0));
}

TEST_F(FpTrap, AnOverflowInARunOfDifferencesNamesItsVariable)
{
    // Five "d k = a k - b k" of levels run as one loop; d 3 is 1.3e308 - (-1.3e308), which
    // overflows at the start. (The subtraction, moved up before the block named its target,
    // once named d 2.)
    std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|",
                                      "SAVEPER = 1 ~~|", "huge = (1 + Time) * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 2 ~~|"};
    for (int k = 1; k <= 5; k++) {
        std::string n = std::to_string(k), init = k == 3 ? "huge" : n;
        lines.push_back("d " + n + " = a " + n + " - b " + n + " ~~|");
        lines.push_back("a " + n + " = INTEG(0, " + init + ") ~~|");
        lines.push_back("b " + n + " = INTEG(0, -" + init + ") ~~|");
    }
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "d 3", 0.0)});
}

TEST_F(FpTrap, AFaultInARunOfDividingPairsNamesItsVariableAndKeepsTheBlocksBeforeIt)
{
    // A ring of six stocks: each outflow divides its stock by its hold, and the next inflow
    // takes it on, "in k = out (k-1) * pass on + gap k / adjustment": the run takes the
    // pairs of blocks, dividing ahead. hold 4 reaches zero at TIME 3, where out 4 divides
    // by zero; the blocks before it in the section have stored, those after it have not.
    std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|",
                                      "SAVEPER = 1 ~~|", "pass on = 0.75 ~~|", "adjustment = 10 ~~|"};
    for (int k = 1; k <= 6; k++) {
        std::string n = std::to_string(k), prev = std::to_string(k == 1 ? 6 : k - 1);
        lines.push_back("stock " + n + " = INTEG(in " + n + " - out " + n + ", " + std::to_string(100 + k) + ") ~~|");
        lines.push_back("hold " + n + " = INTEG(" + (k == 4 ? "-1" : "0") + ", " + (k == 4 ? "3" : "5") + ") ~~|");
        lines.push_back("gap " + n + " = 100 - stock " + n + " ~~|");
        lines.push_back("out " + n + " = stock " + n + " / hold " + n + " ~~|");
        lines.push_back("in " + n + " = out " + prev + " * pass on + gap " + n + " / adjustment ~~|");
    }
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "out 4", 3.0)});
    // the section runs out 3, in 4, out 4, in 5: at TIME 3 in 4 holds its value, in 5 none
    for (const char *name : {"out 3", "stock 4", "in 4", "out 4", "in 5"}) {
        ASSERT_EQ(saved(name).size(), 4u) << name;
    }
    const double in_4 = saved("out 3")[3] * 0.75 + (100 - saved("stock 4")[3]) / 10;
    EXPECT_EQ(saved("in 4")[3], in_4);
    EXPECT_EQ(saved("out 4")[3], missing_value);
    EXPECT_EQ(saved("in 5")[3], missing_value);
}

TEST_F(FpTrap, AFaultInALongRunOfDividingPairsNamesItsVariableAndKeepsTheBlocksBeforeIt)
{
    // A ring of twenty stocks (numbered in two digits, so that the section holds them in
    // their order), "out k = stock k / hold k" and "in k = out (k-1) * pass on / (gap k /
    // divisor k)", whose pairs of blocks run four rounds at a time. At TIME 3 hold 07 reaches
    // zero, where out 07 divides by zero; or divisor 07 does, where in 07 divides by the
    // infinite quotient of gap 07 by it, which the quotient of 0 it gives would hide. The
    // blocks before the fault in the section have stored, those after it have not.
    struct tag_case {
        const char *level;   // the level of stock 07 that reaches zero
        const char *fault;   // the variable that traps
        const char *stored;  // the block before it in the section
        const char *unstored;
    };
    bool first = true;
    for (const tag_case &c : {tag_case{"hold", "out 07", "in 07", "in 08"}, tag_case{"divisor", "in 07", "out 06", "out 07"}}) {
        SCOPED_TRACE(c.fault);
        if (!first) reload_model();
        first = false;
        std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|",
                                          "SAVEPER = 1 ~~|", "pass on = 0.75 ~~|"};
        auto name = [](int k) { return std::string(k < 10 ? "0" : "") + std::to_string(k); };
        for (int k = 1; k <= 20; k++) {
            const std::string n = name(k), prev = name(k == 1 ? 20 : k - 1);
            auto level = [&](const std::string &which) {
                const bool falls = k == 7 && which == c.level;
                return which + " " + n + " = INTEG(" + (falls ? "-1" : "0") + ", " + (falls ? "3" : "5") + ") ~~|";
            };
            lines.push_back("stock " + n + " = INTEG(in " + n + " - out " + n + ", " + std::to_string(100 + k) + ") ~~|");
            lines.push_back(level("hold"));
            lines.push_back(level("divisor"));
            lines.push_back("gap " + n + " = 100 - stock " + n + " ~~|");
            lines.push_back("out " + n + " = stock " + n + " / hold " + n + " ~~|");
            lines.push_back("in " + n + " = out " + prev + " * pass on / (gap " + n + " / divisor " + n + ") ~~|");
        }
        ASSERT_TRUE(load_lines(lines));
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, c.fault, 3.0)});
        for (const char *name : {c.stored, c.fault, c.unstored}) ASSERT_EQ(saved(name).size(), 4u) << name;
        EXPECT_NE(saved(c.stored)[3], missing_value);
        EXPECT_EQ(saved(c.fault)[3], missing_value);
        EXPECT_EQ(saved(c.unstored)[3], missing_value);
    }
}

TEST_F(FpTrap, AFaultInALongRunOfOneOperationNamesItsVariableAndKeepsTheBlocksBeforeIt)
{
    // Twenty "ratio k = Time / stock k" (numbered in two digits, so that the section holds
    // them in their order), whose slots step by one, run four at a time; stock 07 reaches
    // zero at TIME 3, where ratio 07, the third of its four, divides by zero. The blocks
    // before it have stored, those after it have not.
    std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|",
                                      "SAVEPER = 1 ~~|"};
    for (int k = 1; k <= 20; k++) {
        std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        lines.push_back("ratio " + n + " = Time / stock " + n + " ~~|");
        lines.push_back("stock " + n + " = INTEG(-1, " + (k == 7 ? "3" : "10") + ") ~~|");
    }
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "ratio 07", 3.0)});
    for (const char *name : {"ratio 01", "ratio 05", "ratio 06"})
        EXPECT_TRUE(series_near(saved(name), {0, 1.0 / 9, 0.25, 3.0 / 7}, 1e-15)) << name;
    EXPECT_TRUE(series_near(saved("ratio 07"), {0, 0.5, 2, missing_value}, 0));
    for (const char *name : {"ratio 08", "ratio 20"})
        EXPECT_TRUE(series_near(saved(name), {0, 1.0 / 9, 0.25, missing_value}, 1e-15)) << name;
}

TEST_F(FpTrap, AnOverflowALongRunWouldHideStillTrapsAtItsBlock)
{
    // Twenty blocks of a long run, run four at a time, whose overflow at TIME 2 (stock 07 is
    // 3 there, and 3 * big is beyond a double) leaves a finite result computed masked: a
    // quotient by the overflowed product, and a product rounded towards zero (the largest
    // double). Each must trap in ratio 07 as its words do.
    struct tag_case {
        const char *ratio;
        int rounding;
    };
    bool first = true;
    for (const tag_case &c : {tag_case{"(Time + one) / (stock k * big)", FE_TONEAREST}, tag_case{"stock k * big", FE_TOWARDZERO}}) {
        SCOPED_TRACE(c.ratio);
        if (!first) reload_model();
        first = false;
        std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 5 ~~|", "TIME STEP = 1 ~~|",
                                          "SAVEPER = 1 ~~|", "one = 1 ~~|",
                                          "big = 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 * 3e+38 ~~|"};
        for (int k = 1; k <= 20; k++) {
            std::string n = (k < 10 ? "0" : "") + std::to_string(k), ratio = c.ratio;
            ratio.replace(ratio.find(" k "), 3, " " + n + " ");
            lines.push_back("ratio " + n + " = " + ratio + " ~~|");
            lines.push_back("stock " + n + " = INTEG(" + (k == 7 ? "1" : "0") + ", 1) ~~|");
        }
        ASSERT_TRUE(load_lines(lines));
        std::fesetround(c.rounding);
        const int result = run();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "ratio 07", 2.0)});
        EXPECT_EQ(saved("ratio 06").size(), 3u);
        EXPECT_NE(saved("ratio 06").back(), missing_value);
        EXPECT_EQ(saved("ratio 07").back(), missing_value);
        EXPECT_EQ(saved("ratio 08").back(), missing_value);
    }
}

TEST_F(FpTrap, PowerOfANegativeBaseEndsTheRunNamingTheVariable)
{
    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    *value_of("fault time") = 100;
    *value_of("power base") = 1.5;  // 1.5 - Time is negative from TIME 2 on
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "y", 2.0)});
    EXPECT_TRUE(series_near(saved("Time"), {0, 1, 2}, 0));
}

TEST_F(FpTrap, OverflowInTheIntegrationNamesTheRunawayLevel)
{
    // stock doubles every step from 1e30; the Euler update itself overflows.
    ASSERT_TRUE(load_file("run_runaway.mdl"));
    EXPECT_EQ(run(), 0);
    std::vector<std::string> errors = texts_of_kind(msg_error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], numbered(1053, "stock", run_ctx->time));
    EXPECT_GT(run_ctx->time, 900);
    EXPECT_EQ(saved("stock").back(), FLT_MAX) << "the final save clamps into the float range";
    // the levels before stock (TIME) stepped before it overflowed: the final save is a step on
    EXPECT_EQ(saved("Time").back(), run_ctx->time + 1);
    for (int64_t s = 0; s < run_ctx->n_slots; s++) EXPECT_TRUE(std::isfinite(run_ctx->value_vector[s])) << s;
}

TEST_F(FpTrap, OverflowInTheIntegrationOfManyLevelsStepsTheLevelsBeforeIt)
{
    // Twenty stocks that count TIME and one, stock 07, that doubles every step from 1e30
    // (the Euler step takes the levels four at a time): at TIME 924 the step of stock 07
    // overflows. The levels before it have stepped, those after it have not.
    std::vector<std::string> lines = {"INITIAL TIME = 0 ~~|", "FINAL TIME = 2000 ~~|", "TIME STEP = 1 ~~|",
                                      "SAVEPER = 1 ~~|", "one = 1 ~~|"};
    for (int k = 1; k <= 20; k++) {
        std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        lines.push_back("stock " + n + " = INTEG(" + (k == 7 ? "stock 07, 1e+30" : "one, 0") + ") ~~|");
    }
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1053, "stock 07", 924.0)});
    EXPECT_EQ(saved("Time").back(), 925);
    for (const char *name : {"stock 01", "stock 04", "stock 06"}) {
        EXPECT_EQ(saved(name).back(), 925) << name;
    }
    for (const char *name : {"stock 08", "stock 20"}) {
        EXPECT_EQ(saved(name).back(), 924) << name;
    }
}

// What the toolkit GUI was told of runs' floating-point errors, in order.
struct fp_notice {
    int64_t variable;
    std::string text;
    double time;
    bool operator==(const fp_notice &) const = default;
};
std::vector<fp_notice> notices;
void record_notice(int64_t variable, const char *text, double time) { notices.push_back({variable, text ? text : "", time}); }

// The toolkit GUI hears of each failed run, named as the status line names it (the
// variable being computed, the level that ran away, the save), and of the error's end:
// once, when the next run starts or a live re-run gets through.
TEST_F(FpTrap, TheToolkitGuiIsToldOfTheErrorAndOfItsEnd)
{
    tag_gui_services gui = gui_services;
    gui.newgui_report_floating_point_error = record_notice;
    services_scope<tag_gui_services> scope(gui);
    const uint8_t toolkit = session_preferences().toolkit_gui;
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    notices.clear();

    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(notices, (std::vector<fp_notice>{{entry_slot("x"), "", 3}}));
    clear_run_error_notice();
    clear_run_error_notice();
    EXPECT_EQ(notices.size(), 2u) << "the end is told once";
    if (notices.size() == 2) {
        EXPECT_EQ(notices[1].variable, -1);
    }

    notices.clear();
    reload_model();
    ASSERT_TRUE(load_file("run_runaway.mdl"));
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].variable, -3);
    EXPECT_EQ(notices[0].text, "stock");
    EXPECT_EQ(notices[0].time, run_ctx->time);

    // the status line of a live re-run: an error in a save, then its end
    notices.clear();
    run_ctx->fp_in_save = 1;
    run_error_status(1);
    run_error_status(0);
    EXPECT_EQ(run_ctx->fp_in_save, 0);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].variable, -2);
    EXPECT_EQ(notices[1].variable, -1);

    // outside the toolkit GUI nobody is told
    set_preference(&tag_engine_preferences::toolkit_gui, 0);
    notices.clear();
    reload_model();
    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(notices.empty());
    set_preference(&tag_engine_preferences::toolkit_gui, toolkit);
}

TEST_F(FpTrap, TheTrapTakesTheInnermostPointAndDisarmsIt)
{
    // Holds nothing with a destructor between arming and landing.
    static int landed_inner, landed_outer;
    landed_inner = landed_outer = 0;
    tag_abort_point outer, inner;
    fp_arm_run_point(&outer);
    if (sigsetjmp(outer.env, 1) == 0) {
        fp_arm_run_point(&inner);
        if (sigsetjmp(inner.env, 1) == 0) {
            run_ctx->cur_slot = 0;
            abort_run();
        }
        landed_inner++;
        abort_run();  // the inner point is gone: this lands outside
    }
    landed_outer++;
    fp_disarm_run_point(&outer);
    EXPECT_EQ(landed_inner, 1);
    EXPECT_EQ(landed_outer, 1);
    fp_report_trap();
    take_delivered_messages();
}

TEST_F(FpTrap, SimulateRefusesARunItCannotSetUpAndReleasesEverything)
{
    // A save list cannot be read by this program: the run is refused after its set-up.
    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    double *model_values = model_head(model)->value_vector;
    tag_run_request *request = model_run_request(model);
    request->save_list = hblk_heap_add_string(model_head(model)->settings->heap, "chosen.lst", 0);
    EXPECT_EQ(simulate(model, request, 0, 0), simulate_refused);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(9482, "chosen.lst")});
    EXPECT_EQ(run_ctx->run_pool, nullptr) << "every run array is released";
    EXPECT_EQ(model_head(model)->value_vector, model_values) << "the model's own values are back";
    EXPECT_EQ(run_ctx->value_vector, model_values);
    EXPECT_EQ(run_ctx->save_types, nullptr);
    EXPECT_EQ(run_ctx->simulation_state, 0);
}

TEST_F(FpTrap, SimulateMakesAModelTestRunWithoutResults)
{
    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    double *model_values = model_head(model)->value_vector;
    EXPECT_EQ(simulate(model, model_run_request(model), 3, 0), simulate_done);
    EXPECT_EQ(model_head(model)->value_vector, model_values) << "the model's own values are back";
    EXPECT_EQ(run_ctx->run_pool, nullptr);
}

TEST_F(FpTrap, SimulateWritesTheResultsOfAFailedRun)
{
    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    tag_run_request *request = model_run_request(model);
    std::string name = testing::TempDir() + "run_fp_fault_result";
    request->run_name = hblk_heap_add_string(model_head(model)->settings->heap, name.c_str(), 0);
    int result = simulate(model, request, 0, 0);
    EXPECT_EQ(result, simulate_done);
    EXPECT_EQ(std::remove((name + ".ydfx").c_str()), 0) << "the results file was written";
}

}  // namespace
