// Games played through the engine entries on real model text: the pauses at each game
// interval, gaming values set at a pause and the values after it, back-up, the run file
// written at each pause, and a game with nothing set against the plain run.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/game_values.h"
#include "engine/sim/tests/run_test_model.h"

namespace {

// stock gathers g each step; g is 1 until the player sets it. TIME STEP 1 from 0 to 20.
const std::vector<std::string> gathering = {
    "stock = INTEG(inflow, 0) ~~|",         "inflow = g ~~|",     "g = GAME(1) ~~|",
    "INITIAL TIME = 0 ~~|",                 "FINAL TIME = 20 ~~|", "TIME STEP = 1 ~~|",
    "SAVEPER = 1 ~~|",
};

class GameRun : public RunModel {
protected:
    std::string folder;

    void SetUp() override
    {
        RunModel::SetUp();
        folder = testing::TempDir() + "pelgor-game-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        if (run_ctx->run_state != 0) end_game();
        run_ctx->pause_interval = 0;
        loaded_runs_unload_all(1);
        flush_memory_files(-2);
        std::filesystem::remove_all(folder);
        RunModel::TearDown();
    }
    void name_run(const char *run_name, int integration = 0)
    {
        tag_run_request *request = model_run_request(model);
        std::string name = folder + run_name;
        request->run_name = hblk_heap_add_string(model_head(model)->settings->heap, name.c_str(), 0);
        request->integration = static_cast<uint8_t>(integration);
    }
    int32_t plain_run(const char *run_name, int integration = 0)
    {
        name_run(run_name, integration);
        return simulate(model, model_run_request(model), 0, 0);
    }
    int start(const char *run_name, double interval, int integration = 0)
    {
        name_run(run_name, integration);
        set_pause_time(interval);
        return start_game(model, 0);
    }
    // The series of a variable in a run's file, read afresh.
    std::vector<double> file_series(const char *run_name, const char *variable)
    {
        loaded_runs_unload_all(1);
        int run = find_run((folder + run_name + ".ydfx").c_str());
        if (run < 0) return {};
        std::vector<double> values(512), times(512);
        int64_t n = get_run_series_f64(variable, "Time", run, values.data(), times.data());
        values.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
        return values;
    }
    int64_t slot(const char *name) { return value_of(name) - run_ctx->value_vector; }
    bool set(const char *name, double value) { return set_gaming_value(slot(name), value) == 1; }
    // Goes on until the game holds a pause at time (or cannot go on).
    void continue_to(double time)
    {
        while (game_pause_time() < time && game_is_paused())
            if (!continue_game(0, 1)) return;
    }
    std::vector<int> message_numbers(int kind)
    {
        std::vector<int> numbers;
        for (const std::string &text : texts_of_kind(kind))
            for (int n : {598, 599, 601, 32600})
                if (text == numbered(n)) numbers.push_back(n);
        return numbers;
    }
};

TEST_F(GameRun, HoldsTheRunAtEachIntervalAndWritesTheRunFileSoFar)
{
    ASSERT_TRUE(load_lines(gathering));
    ASSERT_EQ(start("held", 5), 1);
    EXPECT_EQ(run_ctx->run_state, 4) << "at the first pause there is nothing to back up to";
    EXPECT_EQ(game_pause_time(), 0);
    EXPECT_EQ(run_ctx->simulation_state, 4) << "between pauses the run stays set up, and nothing runs";
    const auto initialisations = run_ctx->init_count;

    const struct {
        int row;
        double time, stock;
        size_t saves;  // the save at the pause itself comes after it
    } pauses[] = {{1, 5, 5, 5}, {2, 10, 10, 10}, {3, 15, 15, 15}, {4, 20, 20, 20}};
    for (const auto &p : pauses) {
        SCOPED_TRACE(p.row);
        ASSERT_EQ(continue_game(0, 1), 1);
        EXPECT_EQ(run_ctx->run_state, 2);
        EXPECT_TRUE(game_is_paused());
        EXPECT_EQ(game_pause_time(), p.time);
        EXPECT_EQ(game_pause_values()[slot("stock")], p.stock);
        EXPECT_EQ(file_series("held", "Time").size(), p.saves);
        EXPECT_EQ(run_ctx->init_count, initialisations) << "the held run goes on: it is not run again";
    }
    // a pause on FINAL TIME comes before its save; going on saves it and ends the run
    ASSERT_EQ(continue_game(0, 1), 1);
    EXPECT_TRUE(game_is_finished());
    EXPECT_EQ(file_series("held", "Time").size(), 21u);
    EXPECT_EQ(continue_game(0, 1), 0);
    EXPECT_EQ(message_numbers(msg_box_error), std::vector<int>{32600});
    EXPECT_EQ(game_pauses(), (std::vector<double>{0, 5, 10, 15, 20}));
}

TEST_F(GameRun, AValueSetAtAPauseChangesTheRunFromThatPauseOn)
{
    ASSERT_TRUE(load_lines(gathering));
    ASSERT_EQ(start("set", 5), 1);
    continue_to(10);
    ASSERT_EQ(game_pause_time(), 10);
    EXPECT_TRUE(set("g", 3));
    EXPECT_EQ(game_pause_values()[slot("g")], 3) << "the value shown at the pause";
    continue_to(30);
    ASSERT_TRUE(game_is_finished());
    // stock = t up to 10, then 10 + 3 (t - 10): 40 at 20
    std::vector<double> g, stock;
    for (int t = 0; t <= 20; t++) {
        g.push_back(t < 10 ? 1 : 3);
        stock.push_back(t <= 10 ? t : 10 + 3 * (t - 10));
    }
    EXPECT_TRUE(series_near(file_series("set", "g"), g, 0));
    EXPECT_TRUE(series_near(file_series("set", "stock"), stock, 0));
}

TEST_F(GameRun, ValuesAreRefusedOutsideAPauseAndForOtherVariables)
{
    ASSERT_TRUE(load_lines(gathering));
    engine_test::use_model(model);
    EXPECT_EQ(set_gaming_value(1, 3), 0) << "no game";
    ASSERT_EQ(start("refused", 5), 1);
    EXPECT_EQ(is_changeable_type(model, GAMING_VAR), 1);
    EXPECT_EQ(is_changeable_type(model, CONSTANT), 0);
    EXPECT_FALSE(set("inflow", 3));
    EXPECT_FALSE(set("stock", 3));
    EXPECT_EQ(set_gaming_value(-1, 3), 0);
    EXPECT_EQ(set_gaming_value(1 << 20, 3), 0);
    EXPECT_TRUE(game_settings().empty());
    EXPECT_TRUE(set("g", 2));
    EXPECT_TRUE(set("g", 4));  // replaces the first at the same pause
    ASSERT_EQ(game_settings().size(), 1u);
    EXPECT_EQ(game_settings()[0].value, 4);
}

TEST_F(GameRun, BackingUpReplaysTheGameWithoutTheLaterValues)
{
    // sets at 5 and 10, then back from 15 to 10: the same run as a game with the first
    // set only; 12.5 is nearest to the pause at 10; at the first pause no back-up is left
    ASSERT_TRUE(load_lines(gathering));
    ASSERT_EQ(start("first_only", 5), 1);
    continue_to(5);
    ASSERT_TRUE(set("g", 2));
    continue_to(30);
    const std::vector<double> expected = file_series("first_only", "stock");
    ASSERT_EQ(expected.back(), 5 + 2 * 15);
    end_game();

    const struct {
        int row;
        const char *time_text;
    } rows[] = {{1, nullptr}, {2, "12.5"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_EQ(start("backed", 5), 1);
        continue_to(5);
        ASSERT_TRUE(set("g", 2));
        continue_to(10);
        ASSERT_TRUE(set("g", 7));
        continue_to(15);
        back_up_game(r.time_text);
        EXPECT_EQ(game_pause_time(), 10);
        EXPECT_EQ(run_ctx->run_state, 2);
        EXPECT_EQ(game_settings().size(), 1u);
        EXPECT_EQ(game_pause_values()[slot("g")], 2);
        continue_to(30);
        EXPECT_EQ(file_series("backed", "stock"), expected);
        end_game();
    }

    ASSERT_EQ(start("to_start", 5), 1);
    continue_to(10);
    back_up_game("0");
    EXPECT_EQ(game_pause_time(), 0);
    EXPECT_EQ(run_ctx->run_state, 4);
    back_up_game(nullptr);
    EXPECT_EQ(game_pause_time(), 0);
    EXPECT_EQ(run_ctx->run_state, 4);
    EXPECT_TRUE(message_numbers(msg_box_error).empty());
}

// Models with Runge-Kutta, SAVEPER above TIME STEP, a game interval that is no multiple of
// it, random draws in another auxiliary and a fixed delay.
const std::vector<std::string> busy = {
    "stock = INTEG(inflow - outflow, 10) ~~|",
    "inflow = g * (1 + noise) ~~|",
    "noise = RANDOM NORMAL(-1, 1, 0, 0.5, 7) ~~|",
    "outflow = DELAY FIXED(inflow, 1.5, 0) ~~|",
    "g = GAME(2) ~~|",
    "INITIAL TIME = 0 ~~|",
    "FINAL TIME = 12 ~~|",
    "TIME STEP = 0.25 ~~|",
    "SAVEPER = 0.5 ~~|",
};

TEST_F(GameRun, AGameWithNothingSetIsThePlainRunBitForBit)
{
    const struct {
        int row;
        int integration;
        double interval;
    } rows[] = {{1, 0, 1.3}, {2, 1, 2}, {3, 0, 0.25}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        reload_model();
        ASSERT_TRUE(load_lines(busy));
        ASSERT_EQ(plain_run("plain", r.integration), simulate_done);
        ASSERT_EQ(start("game", r.interval, r.integration), 1);
        continue_to(100);
        ASSERT_TRUE(game_is_finished());
        for (const char *name : {"Time", "stock", "inflow", "noise", "outflow", "g"})
            EXPECT_EQ(file_series("game", name), file_series("plain", name)) << name;
        end_game();
    }
}

TEST_F(GameRun, AnEulerGameWithASetValueIsThePlainRunThatSwitchesAtThatPause)
{
    // the pause at 1.3 with TIME STEP 0.25 falls at 1.25, the first TIME past 1.3 - 0.125
    ASSERT_TRUE(load_lines(busy));
    ASSERT_EQ(start("game", 1.3), 1);
    continue_to(1);
    ASSERT_EQ(game_pause_time(), 1.25);
    ASSERT_TRUE(set("g", 5));
    continue_to(100);
    ASSERT_TRUE(game_is_finished());
    const std::vector<double> played = file_series("game", "stock");
    const std::vector<double> noise = file_series("game", "noise");
    end_game();

    reload_model();
    std::vector<std::string> switched = busy;
    switched[4] = "g = IF THEN ELSE(Time >= 1.25 - TIME STEP / 2, 5, 2) ~~|";
    ASSERT_TRUE(load_lines(switched));
    ASSERT_EQ(plain_run("plain"), simulate_done);
    EXPECT_EQ(played, file_series("plain", "stock"));
    EXPECT_EQ(noise, file_series("plain", "noise"));
    EXPECT_NE(played, std::vector<double>{});
}

TEST_F(GameRun, AFloatingPointErrorLeavesBackUpAndEndGame)
{
    // x divides by g - 3: setting g to 3 at 10 fails the run there
    std::vector<std::string> lines = gathering;
    lines.push_back("x = 1 / (g - 3) ~~|");
    ASSERT_TRUE(load_lines(lines));
    ASSERT_EQ(start("fault", 5), 1);
    continue_to(10);
    ASSERT_TRUE(set("g", 3));
    EXPECT_EQ(continue_game(0, 1), 0);
    // the values up to the error are written, TIME 10 with them
    EXPECT_EQ(file_series("fault", "Time").size(), 11u);
    EXPECT_EQ(continue_game(0, 1), 0);
    EXPECT_EQ(message_numbers(msg_box_error), (std::vector<int>{599, 32600}));
    reset_messages();
    back_up_game(nullptr);
    EXPECT_TRUE(game_is_paused());
    EXPECT_EQ(game_pause_time(), 10);
    EXPECT_TRUE(game_settings().empty());
    EXPECT_EQ(continue_game(0, 1), 1);
    end_game();
    EXPECT_EQ(run_ctx->run_state, 0);
    reset_messages();
    EXPECT_EQ(continue_game(0, 1), 0);
    EXPECT_EQ(message_numbers(msg_box_error), std::vector<int>{598});
}

TEST_F(GameRun, AStopRequestPausesAtTheStepReached)
{
    // SIMULATION PAUSE makes each save wait 20 ms, so the request comes mid-way
    std::vector<std::string> lines = gathering;
    lines[4] = "FINAL TIME = 1000 ~~|";
    lines.push_back("SIMULATION PAUSE = 0.02 ~~|");
    ASSERT_TRUE(load_lines(lines));
    ASSERT_EQ(start("stopped", 1000), 1);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        set_stop_request(3);
    });
    EXPECT_EQ(continue_game(0, 1), 1);
    stopper.join();
    EXPECT_TRUE(game_is_paused());
    EXPECT_GT(game_pause_time(), 0);
    EXPECT_LT(game_pause_time(), 1000);
    EXPECT_TRUE(set("g", 2));
}

}  // namespace
