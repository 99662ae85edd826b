// Optimizations: the bounded simplex search on functions whose maximum is known, and the
// simulation commands 534 and 661 end to end on small models whose best constants and
// payoffs are worked out by hand: the payoff of each kind of element, the values found,
// the run written with them, and every refusal of the files.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_table.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tools_services.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/sim/run_driver.h"
#include "engine/analysis/optimization.h"
#include "engine/analysis/optimization_search.h"
#include "engine/analysis/tools_layer.h"

namespace {

using test_support::temp_folder;
using test_support::write_file;

// --- the search alone

struct search_case {
    const char *what;
    std::vector<double> start;
    std::vector<tag_optim_bound> bounds;
    double (*payoff)(const std::vector<double> &);
    std::vector<double> best;
    double within;
};

double parabola(const std::vector<double> &x) { return -385 * (x[0] - 3) * (x[0] - 3); }
double bowl(const std::vector<double> &x) { return -(x[0] - 2) * (x[0] - 2) - (x[1] + 1) * (x[1] + 1); }
double valley(const std::vector<double> &x)
{
    return -(1 - x[0]) * (1 - x[0]) - 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]);
}
// No payoff left of 1: the search must find its way from there.
double cliff(const std::vector<double> &x) { return x[0] < 1 ? NAN : -(x[0] - 4) * (x[0] - 4); }

TEST(OptimizationSearch, FindsTheMaximumInsideOrOnTheBounds)
{
    const search_case cases[] = {
        {"1 interior optimum", {1}, {{0, 10}}, parabola, {3}, 1e-6},
        {"2 optimum beyond the upper bound", {1}, {{0, 2}}, parabola, {2}, 1e-9},
        {"3 start at the upper bound", {10}, {{0, 10}}, parabola, {3}, 1e-6},
        {"4 two constants", {0, 0}, {{-5, 5}, {-5, 5}}, bowl, {2, -1}, 1e-6},
        {"5 one bound active of two", {0, 0}, {{-5, 1}, {-5, 5}}, bowl, {1, -1}, 1e-6},
        {"6 curved valley", {-1, 1}, {{-2, 2}, {-2, 2}}, valley, {1, 1}, 1e-3},
        {"7 no payoff at the start", {0}, {{0, 10}}, cliff, {4}, 1e-6},
    };
    for (const search_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<double>> seen;
        tag_optim_search found = optim_maximise(c.start, c.bounds, optim_max_simulations, optim_tolerance,
                                                [&](const std::vector<double> &x, double *payoff) {
                                                    seen.push_back(x);
                                                    *payoff = c.payoff(x);
                                                    return true;
                                                });
        ASSERT_EQ(found.best.size(), c.best.size());
        for (size_t i = 0; i < c.best.size(); i++) EXPECT_NEAR(found.best[i], c.best[i], c.within) << i;
        EXPECT_DOUBLE_EQ(found.payoff, c.payoff(found.best));
        EXPECT_FALSE(found.stopped);
        EXPECT_EQ(found.evaluations, static_cast<int>(seen.size()));
        EXPECT_LT(found.evaluations, optim_max_simulations);
        for (const std::vector<double> &x : seen)
            for (size_t i = 0; i < x.size(); i++) {
                EXPECT_GE(x[i], c.bounds[i].low);
                EXPECT_LE(x[i], c.bounds[i].high);
            }
    }
}

// A stop ends the search at once with the best point so far; a search whose points all
// lack a payoff reports none.
TEST(OptimizationSearch, StopAndNoPayoff)
{
    int asked = 0;
    tag_optim_search stopped = optim_maximise({1}, {{0, 10}}, optim_max_simulations, optim_tolerance,
                                              [&](const std::vector<double> &x, double *payoff) {
                                                  if (++asked > 4) return false;
                                                  *payoff = parabola(x);
                                                  return true;
                                              });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.evaluations, 4);
    EXPECT_EQ(asked, 5);
    EXPECT_DOUBLE_EQ(stopped.payoff, parabola(stopped.best));

    tag_optim_search none = optim_maximise({1}, {{0, 10}}, 50, optim_tolerance, [](const std::vector<double> &, double *payoff) {
        *payoff = NAN;
        return true;
    });
    EXPECT_FALSE(std::isfinite(none.payoff));
    EXPECT_EQ(none.best, std::vector<double>{1});
    EXPECT_LE(none.evaluations, 50);
}

// --- the commands

std::string equation(const std::string &name, const std::string &text) { return name + "= " + text + "\n\t~\t\n\t~\t\t|\n\n"; }

std::string model_text(const std::string &equations, const char *final_time = "10", const char *step = "1")
{
    return "{UTF-8}\n" + equations + equation("INITIAL TIME", "0") + equation("FINAL TIME", final_time) +
           equation("SAVEPER", "1") + equation("TIME STEP", step);
}

// Stock grows by k a step from 0, observed is 3 Time: the squared errors add up to
// 385 (k - 3)^2 over the saves 0 to 10, largest (0) at k = 3.
std::string calibration_model()
{
    return model_text(equation("Stock", "INTEG(k, 0)") + equation("k", "1") + equation("observed", "3 * Time"));
}

// score is largest (0) at a = 2, b = -1.
std::string bowl_model()
{
    return model_text(equation("a", "0") + equation("b", "0") +
                      equation("score", "-(a - 2) * (a - 2) - (b + 1) * (b + 1)"));
}

// v = Time + 1 and d = 2 Time at TIME 0, 0.5, ..., 2, saved at 0, 1 and 2; dummy changes
// nothing, so every simulation has the same payoff.
std::string payoff_model()
{
    return model_text(equation("v", "Time + 1") + equation("d", "2 * Time") + equation("w8", "0.5") +
                          equation("dummy", "0"),
                      "2", "0.5");
}

class Optimization : public ::testing::Test {
protected:
    temp_folder folder{"optimize"};
    files_test::keep_directory directory;
    std::vector<tag_delivered_message> messages;
    std::unique_ptr<engine_test::saved_service_tables> saved_tables;
    int saved_quiet = 0;

    static void SetUpTestSuite()
    {
        int quiet = get_quiet_messages();
        files_test::start_engine_parts();
        set_quiet_messages(quiet);
    }
    void SetUp() override
    {
        saved_quiet = get_quiet_messages();
        set_quiet_messages(1);
        saved_tables = std::make_unique<engine_test::saved_service_tables>();
        tools_services_install();
    }
    void TearDown() override
    {
        saved_tables.reset();
        files_test::free_run_state();
        run_ctx->value_vector = nullptr;
        run_ctx->lookup_records = nullptr;
        run_ctx->lookup_data = nullptr;
        set_stop_request(stop_none);
        take_delivered_messages();
        set_quiet_messages(saved_quiet);
    }

    // Writes the model and the files, names them in the settings of the variant (empty:
    // not named) and runs the command; whether a run was made.
    bool optimize(const std::string &model, const std::string &payoff, const std::string &control, int variant = 1)
    {
        write_file(folder.file("model.mdl"), model);
        std::string payoff_path = folder.file("payoff.ypd"), control_path = folder.file("control.yoc");
        if (!payoff.empty()) write_file(payoff_path, payoff);
        if (!control.empty()) write_file(control_path, control);
        files_test::free_run_state();
        take_delivered_messages();
        std::string path = folder.file("model.mdl");
        model_hnd opened = open_model_file(1, 0, path.data(), session_preferences());
        if (!opened) return false;
        session_use_model(opened);
        tag_model_settings *s = settings_of(opened);
        tag_settings_lines *lines = settings_lines(s);
        set_settings_text(s, variant == 2 ? &lines->payoff_file_2 : &lines->payoff_file,
                          payoff.empty() ? nullptr : payoff_path.c_str(), 0);
        set_settings_text(s, variant == 2 ? &lines->optim_control_2 : &lines->optim_control,
                          control == "missing" ? folder.file("none.yoc").c_str()
                          : control.empty()    ? nullptr
                                               : control_path.c_str(),
                          0);
        set_settings_text(s, &model_run_request(opened)->run_name, folder.file("best").c_str(), 10);
        int ran = run_simulation_command(variant == 2 ? sim_command_optimize_2 : sim_command_optimize, 0, 0);
        messages = take_delivered_messages();
        return ran == 1;
    }
    // The number after text in the first message that starts with it; NaN when none does.
    double reported(const std::string &text) const
    {
        for (const tag_delivered_message &m : messages)
            if (m.text.compare(0, text.size(), text) == 0) return std::strtod(m.text.c_str() + text.size(), nullptr);
        return NAN;
    }
    double best_payoff() const
    {
        for (const tag_delivered_message &m : messages)
            if (size_t at = m.text.find(" best payoff "); at != std::string::npos)
                return std::strtod(m.text.c_str() + at + 13, nullptr);
        return NAN;
    }
    // A saved variable's values in the run file best.ydfx.
    std::vector<double> saved(const char *variable)
    {
        int run = load_run_as_given(folder.file("best.ydfx").c_str());
        std::vector<tag_table_column> columns;
        int64_t n = 0;
        std::vector<double> out;
        if (run >= 0 && read_run_table(run, columns, &n))
            for (const tag_table_column &c : columns)
                if (c.name == variable) out = c.values;
        if (run >= 0) unload_run(run);
        return out;
    }
    int count(int number) const { return files_test::count_delivered(messages, number); }
};

// One constant calibrated against another variable: k = 3, payoff 0, and the run made
// with it (Stock reaches 30).
TEST_F(Optimization, CalibratesAConstantAndRunsWithIt)
{
    ASSERT_TRUE(optimize(calibration_model(), "*C\nStock|observed/1\n", "! the rate\n0 <= k <= 10\n"));
    EXPECT_NEAR(reported("    k = "), 3, 1e-6);
    EXPECT_NEAR(best_payoff(), 0, 1e-9);
    // the lines of the result are marked as one, for the windows that show them
    int results = 0;
    for (const tag_delivered_message &m : messages) results += m.subkind == subkind_result;
    EXPECT_EQ(results, 2) << "the best payoff and the one constant";
    const tag_optim_outcome outcome = optimization_last_outcome();
    EXPECT_TRUE(outcome.found);
    EXPECT_NEAR(outcome.payoff, 0, 1e-9);
    EXPECT_GT(outcome.simulations, 10);
    std::vector<double> stock = saved("Stock");
    ASSERT_EQ(stock.size(), 11u);
    EXPECT_NEAR(stock[10], 30, 1e-4);
    EXPECT_NEAR(stock[4], 12, 1e-4);
    EXPECT_EQ(count(msg_optim_faulted), 0);
}

// A simulation that ends in a floating-point error (k at 1 divides by zero) counts as the
// worst payoff; the search goes on from there to k = 3.
TEST_F(Optimization, FaultedSimulationsCountAsTheWorst)
{
    std::string model = model_text(equation("Stock", "INTEG(k, 0)") + equation("k", "1") +
                                   equation("observed", "3 * Time") + equation("risk", "1 / MAX(k - 1, 0)"));
    ASSERT_TRUE(optimize(model, "*C\nStock|observed/1\n", "0 <= k <= 10\n"));
    EXPECT_EQ(count(msg_optim_faulted), 1);
    std::string faulted = GetResourceString(msg_optim_faulted);
    EXPECT_EQ(reported(faulted.substr(0, faulted.find('%'))), 1);
    EXPECT_NEAR(reported("    k = "), 3, 1e-6);
}

// The second variant takes the second pair of files; two constants of a policy payoff.
TEST_F(Optimization, SecondVariantTakesItsOwnFiles)
{
    ASSERT_TRUE(optimize(bowl_model(), "*PF\nscore/1\n", "-5 <= a <= 5\n-5<=b<=5\n", 2));
    EXPECT_NEAR(reported("    a = "), 2, 1e-5);
    EXPECT_NEAR(reported("    b = "), -1, 1e-5);
    EXPECT_NEAR(best_payoff(), 0, 1e-9);
    std::vector<double> score = saved("score");
    ASSERT_FALSE(score.empty());
    EXPECT_NEAR(score.back(), 0, 1e-6);
    // the first variant's names are empty: it is refused
    EXPECT_FALSE(optimize(bowl_model(), "", "", 1));
    EXPECT_EQ(count(msg_optim_files_missing), 1);
}

// The payoff of each kind of element, worked out on v = Time + 1, d = 2 Time, TIME STEP
// 0.5 and the saves 0, 1, 2 (errors v - d of 1, 0, -1 there).
TEST_F(Optimization, PayoffOfEachKindOfElement)
{
    struct payoff_case {
        const char *what;
        const char *lines;
        double payoff;
    };
    const payoff_case cases[] = {
        {"1 always: (1 + 1.5 + 2 + 2.5 + 3) x 0.5", "*P\nv/1\n", 5},
        {"2 initial, weight 2", "*PI\nv/2\n", 2},
        {"3 final, weight variable", "*PF\nv/w8\n", 1.5},
        {"4 final of the log", "*PFL\nv/1\n", std::log(3.0)},
        {"5 normal", "*C\nv|d/1\n", -2},
        {"6 normal, weight 2", "*CN\nv|d/2\n", -8},
        {"7 robust - abs", "*CR\nv|d/1\n", -2},
        {"8 robust - huber, weight 2", "*CH\nv|d/2\n", -3},
        {"9 cauchy", "*CY\nv|d/1\n", -2 * std::log(2.0)},
        {"10 two sections add up", "*PI\nv/2\n*C\nv|d/1\n", 0},
    };
    for (const payoff_case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(optimize(payoff_model(), c.lines, "0 <= dummy <= 1\n"));
        EXPECT_NEAR(best_payoff(), c.payoff, 1e-5 * std::max(1.0, std::fabs(c.payoff)));
    }
}

// Files in error: no search, no run, and the message that says why.
TEST_F(Optimization, RefusedFiles)
{
    struct refused_case {
        const char *what;
        const char *payoff;
        const char *control;
        int message;
    };
    const refused_case cases[] = {
        {"1 one separator", "*C\nStock|observed/1\n", "0 <= k 10\n", msg_optim_bad_line},
        {"2 a bound that is no number", "*C\nStock|observed/1\n", "low <= k <= 10\n", msg_optim_bad_line},
        {"3 an auxiliary", "*C\nStock|observed/1\n", "0 <= observed <= 10\n", msg_optim_not_constant},
        {"4 a control variable", "*C\nStock|observed/1\n", "5 <= FINAL TIME <= 20\n", msg_optim_not_constant},
        {"5 no range", "*C\nStock|observed/1\n", "5 <= k <= 5\n", msg_optim_bad_bounds},
        {"6 named twice", "*C\nStock|observed/1\n", "0 <= k <= 1\n0 <= k <= 2\n", msg_optim_twice},
        {"7 only comments", "*C\nStock|observed/1\n", "! nothing\n: here\n", msg_optim_no_parameters},
        {"8 no such file", "*C\nStock|observed/1\n", "missing", msg_optim_cannot_open},
        {"9 a distribution it cannot compute", "*CP\nStock|observed/1\n", "0 <= k <= 10\n", msg_optim_distribution},
        {"10 a log of 0 in every simulation", "*CL\nStock|observed/1\n", "0 <= k <= 10\n", msg_optim_no_payoff},
        {"11 no payoff file", "", "0 <= k <= 10\n", msg_optim_files_missing},
    };
    for (const refused_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(optimize(calibration_model(), c.payoff, c.control));
        EXPECT_EQ(count(c.message), 1);
        EXPECT_EQ(count(msg_optim_result), 0);
        EXPECT_FALSE(optimization_last_outcome().found);
        EXPECT_FALSE(std::filesystem::exists(folder.file("best.ydfx")));
    }
}

}  // namespace
