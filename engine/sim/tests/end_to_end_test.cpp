// Small real models run end to end, their saved values compared with values worked out by
// hand or by a closed formula: the time functions at a TIME STEP of 0.25, the number
// functions, initial values (INTEG from other levels, ACTIVE INITIAL, INITIAL, SAMPLE IF
// TRUE), random draws for a seed, and whole runs through simulate (the integration method
// of the run request, a floating-point fault, stop requests, SAVEPER 0) read back from the
// results file.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/file_table.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/sim/tests/run_test_model.h"
#include "engine/runtime/live_state.h"

namespace {

constexpr double na = missing_value;

using EndToEnd = RunModel;

TEST_F(EndToEnd, TimeFunctionsSwitchAtTheStepThatHoldsTheEvent)
{
    // TIME STEP 0.25, a save every step from 0 to 3: every event is compared with
    // TIME + 0.125 (or TIME - 0.125 for the end of a train).
    ASSERT_TRUE(load_file("sim_time_functions.mdl"));
    ASSERT_EQ(run(), 0);
    const struct {
        const char *name;
        std::vector<double> expected;
    } rows[] = {
        {"Time", {0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3}},
        {"step up", {0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"ramp up", {0, 0, 0, 0, 0, 0.5, 1, 1.5, 2, 2, 2, 2, 2}},
        {"ramp never", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // PULSE ends when its end passes TIME + 0.125: 0.875 is not above 0.875
        {"pulse half", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"pulse zero width", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        // PULSE TRAIN keeps its end point: on at 0.75, 1.75 and 2.5; off from 2.75 (past the end)
        {"train", {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0}},
        {"train every step", {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(series_near(saved(r.name), r.expected, 0));
    }
}

TEST_F(EndToEnd, NumberFunctions)
{
    ASSERT_TRUE(load_file("sim_number_functions.mdl"));
    ASSERT_EQ(run(), 0);
    const struct {
        const char *name;
        std::vector<double> expected;
    } rows[] = {
        {"ratio or x", {-5, -10, -1, 10, 5}},
        {"ratio tiny", {7, 7, 7, 7, 7}},
        {"ratio or zero", {0, -1, 0, 3, 2}},
        {"quantised", {-4, 0, 0, 2, 6}},  // of -4, -1.5, 1, 3.5, 6
        {"remainder", {-1, -2, 1, 0, 3}},  // of -5, -2, 1, 4, 7
        {"cube", {-1, 0, 1, 8, 27}},
        {"root", {0, 1, std::sqrt(2.0), std::sqrt(3.0), 2}},
        {"inverse square", {1, 0.25, 1.0 / 9, 1.0 / 16, 0.04}},
        {"whole", {-2, -1, 0, 2, 3}},  // of -2.5, -1, 0.5, 2, 3.5
        {"whole big", {0, 1e9, 2e9, na, na}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(series_near(saved(r.name), r.expected, 1e-14));
    }
}

TEST_F(EndToEnd, InitialValuesFromOtherVariables)
{
    // TIME STEP 0.5, saves every 1. capacity starts from production's active initial 50;
    // then production = 0.8 capacity and capacity falls by 0.5 x 0.2/4 = 2.5 % per step.
    // sampled starts from its initial value although nothing reads it at initialisation.
    ASSERT_TRUE(load_file("sim_initial_values.mdl"));
    ASSERT_EQ(run(), 0);
    // (a number in an equation is a 32-bit float: utilisation is 0.800000011920929)
    const double utilisation = static_cast<float>(0.8);
    std::vector<double> capacity, production;
    for (int t = 0; t <= 4; t++) {
        capacity.push_back(50 * std::pow(1 + 0.5 * (utilisation - 1) / 4, 2 * t));
        production.push_back(utilisation * capacity.back());
    }
    EXPECT_TRUE(series_near(saved("capacity"), capacity, 1e-12));
    EXPECT_TRUE(series_near(saved("production"), production, 1e-12));
    EXPECT_TRUE(series_near(saved("first"), {5, 6, 7, 8, 9}, 0));
    EXPECT_TRUE(series_near(saved("second"), {10, 10, 10, 10, 10}, 0));
    EXPECT_TRUE(saved("first at start").empty()) << "an INITIAL is not saved";
    EXPECT_EQ(*value_of("first at start"), 5);
    EXPECT_TRUE(series_near(saved("first growth"), {0, 1, 2, 3, 4}, 0));
    // starts at first x 3 = 15; takes Time x 10 at TIME 1 and 3 only and holds it between
    EXPECT_TRUE(series_near(saved("sampled"), {15, 10, 10, 30, 30}, 0));
}

TEST_F(EndToEnd, RandomFunctionsRepeatForTheirSeed)
{
    // 201 draws of each: within their bounds, of the right kind, and the same again for the
    // same seed; another seed gives other numbers.
    auto draws = [&](double seed) {
        reload_model();
        EXPECT_TRUE(load_file("sim_random.mdl"));
        *value_of("seed") = seed;
        EXPECT_EQ(run(), 0);
        return std::vector<std::vector<double>>{saved("uniform"), saved("normal"), saved("poisson"),
                                                saved("exponential")};
    };
    std::vector<std::vector<double>> first = draws(11);
    ASSERT_EQ(first[0].size(), 201u);
    auto mean = [](const std::vector<double> &v) {
        double sum = 0;
        for (double x : v) sum += x;
        return sum / static_cast<double>(v.size());
    };
    for (double v : first[0]) EXPECT_TRUE(v >= 2 && v <= 5) << v;
    for (double v : first[1]) EXPECT_TRUE(v >= -1 && v <= 1) << v;
    for (double v : first[2]) EXPECT_TRUE(v >= 0 && v <= 100 && v == std::floor(v)) << v;
    for (double v : first[3]) EXPECT_GE(v, 1) << "shifted by 1";
    // means of 201 draws, each within four standard errors
    EXPECT_NEAR(mean(first[0]), 3.5, 4 * 0.866 / std::sqrt(201.0));
    EXPECT_NEAR(mean(first[2]), 3, 4 * std::sqrt(3.0 / 201));
    EXPECT_NEAR(mean(first[3]), 3, 4 * 2 / std::sqrt(201.0));  // 1 + 2 x a unit exponential

    EXPECT_EQ(draws(11), first);
    std::vector<std::vector<double>> other = draws(12);
    for (size_t k = 0; k < first.size(); k++) EXPECT_NE(other[k], first[k]) << k;
}

// Whole runs through simulate, read back from the results file.
class SimulateRun : public RunModel {
protected:
    std::string folder;
    int loaded = -1;

    void SetUp() override
    {
        RunModel::SetUp();
        folder = testing::TempDir() + "pelgor-e2e-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        loaded_runs_unload_all(1);
        flush_memory_files(-2);  // a live run's file lives in memory: it goes too
        std::filesystem::remove_all(folder);
        RunModel::TearDown();
    }
    int32_t simulate_as(const char *run_name, int integration)
    {
        tag_run_request *request = model_run_request(model);
        std::string name = folder + run_name;
        request->run_name = hblk_heap_add_string(model_head(model)->settings->heap, name.c_str(), 0);
        request->integration = static_cast<uint8_t>(integration);
        return simulate(model, request, 0, 0);
    }
    bool results_exist(const char *run_name) { return std::filesystem::exists(folder + run_name + ".ydfx"); }
    // The series of a variable in the results file of a run.
    std::vector<double> file_series(const char *run_name, const char *variable)
    {
        int run = find_run((folder + run_name + ".ydfx").c_str());
        if (run < 0) return {};
        std::vector<double> values(64), times(64);
        int64_t n = get_run_series_f64(variable, "Time", run, values.data(), times.data());
        values.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
        return values;
    }
};

TEST_F(SimulateRun, IntegrationMethodOfTheRunRequest)
{
    // Logistic growth from 10 towards 100 at rate 1, TIME STEP 0.5, SAVEPER 1.3 and FINAL
    // TIME 4.6: saves at 0, 1.5, 3 and 4.5 (each at the first step past SAVEPER after the
    // last save less half a step); the loop ends at 4.5, the first TIME past 4.6 - 0.25.
    ASSERT_TRUE(load_file("sim_logistic.mdl"));
    ASSERT_EQ(simulate_as("euler", 0), simulate_done);
    ASSERT_EQ(simulate_as("rk", 1), simulate_done);

    const std::vector<double> times = {0, 1.5, 3, 4.5};
    EXPECT_TRUE(series_near(file_series("euler", "Time"), times, 1e-7));
    EXPECT_TRUE(series_near(file_series("rk", "Time"), times, 1e-7));
    // Euler: x += 0.5 x (1 - x/100), worked out step by step
    EXPECT_TRUE(series_near(file_series("euler", "population"), {10, 28.9059337421875, 63.58989150453014,
                                                                 91.0485605457614}, 1e-6));
    // Runge-Kutta with step control follows the closed form 100 / (1 + 9 e^-t)
    std::vector<double> exact;
    for (double t : times) exact.push_back(100 / (1 + 9 * std::exp(-t)));
    EXPECT_TRUE(series_near(file_series("rk", "population"), exact, 2e-4));
}

TEST_F(SimulateRun, ARunSimulatesTheModelItIsGivenNotTheSessionsCurrentOne)
{
    // The run reads its names, slot kinds and settings from the model it is handed; the
    // session holding no model as current changes nothing of it.
    ASSERT_TRUE(load_file("sim_logistic.mdl"));
    const model_hnd current = engine_test::use_model(nullptr);
    EXPECT_EQ(simulate_as("given", 0), simulate_done);
    engine_test::use_model(current);
    EXPECT_TRUE(series_near(file_series("given", "population"), {10, 28.9059337421875, 63.58989150453014,
                                                                 91.0485605457614}, 1e-6));
}

TEST_F(SimulateRun, AFloatingPointFaultWritesThePartialResults)
{
    // x = 1 / (3 - Time) divides by zero at TIME 3: simulate still succeeds, the file holds
    // the values up to TIME 3 and the error names x. At TIME 3 x was never computed, so the
    // file has no value for it there (never the stale value of TIME 2).
    ASSERT_TRUE(load_file("run_fp_fault.mdl"));
    ASSERT_EQ(simulate_as("fault", 0), simulate_done);
    EXPECT_EQ(texts_of_kind(msg_error), std::vector<std::string>{numbered(1040, "x", 3.0)});
    EXPECT_TRUE(series_near(file_series("fault", "Time"), {0, 1, 2, 3}, 0));
    EXPECT_TRUE(series_near(file_series("fault", "x"), {1.0 / 3, 0.5, 1}, 1e-7));
}

TEST_F(SimulateRun, StopRequests)
{
    // SIMULATION PAUSE makes each save wait 20 ms, so the request comes mid-run. A request
    // to end after the next save keeps the results; a request to stop at once writes none.
    const struct {
        int row;
        int request;
        int32_t result;
        bool written;
    } rows[] = {
        {1, 2, simulate_done, true},
        {2, 3, simulate_stopped, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        reload_model();
        ASSERT_TRUE(load_file("sim_logistic.mdl"));
        *value_of("SIMULATION PAUSE") = 0.02;
        *value_of("FINAL TIME") = 1000;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            set_stop_request(r.request);
        });
        std::string name = "stopped" + std::to_string(r.row);
        int32_t result = simulate_as(name.c_str(), 0);
        stopper.join();
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(results_exist(name.c_str()), r.written);
        if (r.written) {
            std::vector<double> times = file_series(name.c_str(), "Time");
            ASSERT_GE(times.size(), 2u);
            EXPECT_LT(times.back(), 1000);
            EXPECT_NEAR(times[1] - times[0], 1.5, 1e-7);
        }
    }
}

TEST_F(SimulateRun, AVariableWithoutEquationOrDataRefusesTheRun)
{
    // demand has no equation and no run supplies its data: computing x from the missing
    // value would write about -2.6e33 at every time.
    ASSERT_TRUE(load_lines({"x = demand * 2 ~ ~ |", "INITIAL TIME = 0 ~ ~ |", "FINAL TIME = 2 ~ ~ |",
                            "TIME STEP = 1 ~ ~ |", "SAVEPER = 1 ~ ~ |"}));
    EXPECT_EQ(simulate_as("from_nothing", 0), simulate_refused);
    EXPECT_FALSE(results_exist("from_nothing"));
    std::vector<std::string> errors = texts_of_kind(msg_error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), numbered(1185, "demand"));
}

TEST_F(SimulateRun, ALiveRunFillsTheLiveDatasetAndGrowsItsBuffers)
{
    // stock = 1 + 2 Time. A first run, saved every 1 up to 4, becomes dataset 0, which
    // graphs read; then a live run up to 12 writes its values into that dataset's live
    // buffers as it saves them, growing them past the five places the first run needed.
    ASSERT_TRUE(load_lines({"stock = INTEG(2, 1) ~~|", "twice = stock * 2 ~~|", "INITIAL TIME = 0 ~~|",
                            "FINAL TIME = 4 ~~|", "TIME STEP = 0.5 ~~|", "SAVEPER = 1 ~~|"}));
    ASSERT_EQ(simulate_as("shown", 0), simulate_done);
    int shown = find_run((folder + "shown.ydfx").c_str());
    ASSERT_GE(shown, 0);
    tag_model_settings *settings = model_head(model)->settings;
    settings->display_run_count = 1;
    int16_t run_index = static_cast<int16_t>(shown);
    std::memcpy(reinterpret_cast<uint8_t *>(settings) + 360 + 44, &run_index, 2);  // dataset 0's run
    engine_test::use_model(model);
    ASSERT_EQ(series_cache_reset(model, 0, 0), 1);
    float *times = nullptr, *values = nullptr;
    // asking makes the live buffers, as large as the run shown; until a live run saves,
    // they serve one point
    for (const char *name : {"stock", "twice"})
        ASSERT_EQ(get_var_series(entry_slot(name), &times, &values, -1, 0, nullptr), 1) << name;
    ASSERT_EQ(series_cache()->live_capacity, 5);

    *value_of("FINAL TIME") = 12;
    set_live_state(live_starting);
    int32_t result = simulate_as("live", 0);
    set_live_state(live_off);
    ASSERT_EQ(result, simulate_done);

    EXPECT_GT(series_cache()->live_capacity, 13);
    EXPECT_TRUE(series_cache()->live_flags & live_grew);
    const struct {
        const char *name;
        double scale;  // of 1 + 2 Time
    } rows[] = {{"stock", 1}, {"twice", 2}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(get_var_series(entry_slot(r.name), &times, &values, -1, 0, nullptr), 13);
        for (int i = 0; i <= 12; i++) {
            EXPECT_EQ(times[i], static_cast<float>(i)) << i;
            EXPECT_EQ(values[i], static_cast<float>(r.scale * (1 + 2 * i))) << i;
        }
    }
    end_run();
    series_cache_reset(nullptr, -1, 2);
    run_ctx->live_index = -1;
    settings->display_run_count = 0;
}

TEST_F(SimulateRun, ARunThatSavesNothingWritesNoResults)
{
    ASSERT_TRUE(load_file("sim_logistic.mdl"));
    *value_of("SAVEPER") = 0;
    EXPECT_EQ(simulate_as("unsaved", 0), simulate_done);
    EXPECT_FALSE(results_exist("unsaved"));
    EXPECT_EQ(texts_of_kind(msg_info), std::vector<std::string>{GetResourceString(msg_nothing_saved)}) << "and says so";
}

}  // namespace
