// The simulate command from an opened model file: the command text, the run output file
// confirmation, the run with the integration method of the model's settings, and the
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/model_save.h"
#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/model_check.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/session/run_model_file.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/session/tests/session_fixture.h"
#include "engine/sim/game_interval.h"
#include "engine/sim/game_values.h"
#include "engine/sim/run_driver.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

class SimulateCommand : public session_test::session_fixture {
protected:
    temp_folder folder{"simcmd"};
    files_test::keep_directory directory;
    model_hnd model = nullptr;

    uint8_t asks_before_replacing = session_preferences().confirm_run_overwrite;

    void SetUp() override
    {
        session_fixture::SetUp();
        take_delivered_messages();
        set_preference(&tag_engine_preferences::confirm_run_overwrite, 1);  // the program's start-up value
    }
    // the test frees its models as it goes; the fixture frees what a run left current
    void TearDown() override
    {
        loaded_runs_unload_all(1);
        session_use_model(nullptr);
        if (model) free_model(model, 0);
        set_preference(&tag_engine_preferences::confirm_run_overwrite, asks_before_replacing);
        session_fixture::TearDown();
    }

    // The fixture model, opened from a copy in the test's folder (its runs go there).
    model_hnd open_fixture(const std::string &text = "")
    {
        std::string path = folder.file("growth.mdl");
        write_file(path, text.empty() ? read_file(files_test::fixture("files_settings.mdl")) : text);
        model = session_open_model(path.c_str(), 0);
        return model;
    }
    // Stock at the saved times of the run file.
    std::vector<double> stock_series(const std::string &run_file)
    {
        int run = find_run(run_file.c_str());
        if (run < 0) return {};
        std::vector<double> values(16), times(16);
        int64_t n = get_run_series_f64("Stock", "Time", run, values.data(), times.data());
        values.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return values;
    }
};

TEST_F(SimulateCommand, CommandTextNamesTheRun)
{
    ASSERT_NE(open_fixture(), nullptr);
    take_delivered_messages();
    EXPECT_STREQ(simulate_command_line(1), "sim  Growth");
    bool echoed = false;
    for (auto &m : take_delivered_messages()) echoed |= m.text == "SIMULATE>RUNNAME|Growth";
    EXPECT_TRUE(echoed);
    tag_model_settings *s = settings_of(model);
    EXPECT_STREQ(settings_heap_text(s, *settings_field<uint32_t>(s, settings_command_text_byte)), "sim  Growth");

    quiet_level_scope quiet(1);
    EXPECT_STREQ(simulate_command_line(0), "sim  Growth -w ");
}

TEST_F(SimulateCommand, RunOutputFileIsPreparedOrRefused)
{
    write_file(folder.file("old.ydfx"), "old run");
    write_file(folder.file("plain"), "a file, not a folder");
    struct row {
        std::string name;
        int result;
        const char *left;  // the file afterwards; null for none
        int error;         // the system's reason the refusal names
    } rows[] = {
        {folder.file("new"), 0, nullptr, 0},
        // an existing run is replaced unasked, but only once the new one is written whole
        {folder.file("old"), 1, "old run", 0},
        // no other name can be chosen headless
        {folder.file("no_folder/run"), -1, nullptr, ENOENT},
        {folder.file("plain/run"), -1, nullptr, ENOTDIR},
    };
    files_test::loud messages_shown;
    for (auto &r : rows) {
        take_delivered_messages();
        char *name = r.name.data();
        EXPECT_EQ(confirm_run_output_file(model, &name, 1), r.result) << r.name;
        if (r.left) EXPECT_EQ(read_file(r.name + ".ydfx"), r.left) << r.name;
        else EXPECT_FALSE(std::filesystem::exists(r.name + ".ydfx")) << r.name;
        auto messages = take_delivered_messages();
        EXPECT_EQ(files_test::delivered(messages, 552), r.result < 0) << r.name;
        if (!r.error) continue;
        char expected[600];
        snprintf(expected, sizeof expected, GetResourceString(552), (r.name + ".ydfx").c_str(), strerror(r.error));
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&](const tag_delivered_message &m) {
                                    return m.text.rfind(expected, 0) == 0 &&
                                           m.text.find(strerror(r.error)) != std::string::npos;
                                }))
            << r.name << ": " << (messages.empty() ? "" : messages[0].text);
    }
}

// The main window confirms the run name and the run command confirms it again: a file
// the user has just agreed to replace is asked about once, and the agreement holds for
// one more confirmation only.
TEST_F(SimulateCommand, ReplacingARunIsAskedOnce)
{
    ASSERT_NE(open_fixture(), nullptr);
    write_file(folder.file("Growth.ydfx"), "old run");
    static int questions;
    questions = 0;
    tag_gui_services gui = gui_services;
    gui.message_box = [](const char *, const char *, int) {
        questions++;
        return 6;  // Yes
    };
    services_scope<tag_gui_services> scope(gui);
    files_test::loud messages_shown;
    std::string path = folder.file("Growth");
    int expected_questions[] = {1, 1, 2};
    for (int i = 0; i < 3; i++) {
        char *name = path.data();
        EXPECT_EQ(confirm_run_output_file(model, &name, 0), 1) << "confirmation " << i;
        EXPECT_EQ(questions, expected_questions[i]) << "confirmation " << i;
    }
    EXPECT_EQ(read_file(folder.file("Growth.ydfx")), "old run");  // replaced only by a run
}

// A run of a model file (the command line's road) replaces the run data file it writes
// unasked, whatever its name's extension; a window's question names that file.
TEST_F(SimulateCommand, ARunFileIsReplacedUnaskedAndAQuestionNamesTheFile)
{
    std::string path = folder.file("growth.mdl");
    write_file(path, read_file(files_test::fixture("files_settings.mdl")));
    static std::string questions;
    questions.clear();
    tag_gui_services gui = gui_services;
    gui.message_box = [](const char *text, const char *, int) {
        questions += std::string(text) + "\n";
        return 6;  // Yes
    };
    services_scope<tag_gui_services> scope(gui);
    files_test::loud messages_shown;
    for (int i = 0; i < 2; i++) {
        char *run_file = nullptr;
        EXPECT_EQ(run_model_file(path.c_str(), "e1.a", &run_file), run_model_done) << i;
        EXPECT_STREQ(run_file, folder.file("e1.ydfx").c_str()) << i;
        session_close_current();
        loaded_runs_unload_all(1);
    }
    EXPECT_EQ(questions, "");

    ASSERT_NE(open_fixture(), nullptr);
    char *name = scratch_strdup(folder.file("e1.a").c_str());
    EXPECT_EQ(confirm_run_output_file(model, &name, 0), 1);
    EXPECT_NE(questions.find(folder.file("e1.ydfx")), std::string::npos) << questions;
    EXPECT_EQ(questions.find("e1.a "), std::string::npos) << questions;
}

// No to replacing a run and another file chosen in the model's folder (the file dialog
// gives a full path): the model keeps that name as a typed one, relative, so that once the
// model is moved with its runs, its runs go beside it and not into the old folder.
TEST_F(SimulateCommand, ARunNameChosenAfterNoStaysRelativeToTheModel)
{
    std::filesystem::create_directories(folder.file("runs"));
    ASSERT_NE(open_fixture(), nullptr);
    write_file(folder.file("Growth.ydfx"), "old run");
    static std::string chosen;
    tag_gui_services gui = gui_services;
    gui.message_box = [](const char *, const char *, int) { return 7; };  // No
    gui.prompt_file_name = [](const char *, const char *, int, int, int, int, int, int, const char *) {
        return scratch_strdup(chosen.c_str());
    };
    services_scope<tag_gui_services> scope(gui);
    files_test::loud messages_shown;
    struct row {
        const char *typed;   // as the dialog returns it, under the model's folder
        const char *stored;  // the model's run name afterwards
    } rows[] = {{"Other.ydfx", "Other"}, {"runs/Deeper.ydfx", "runs/Deeper"}};
    for (const row &r : rows) {
        chosen = folder.file(r.typed);
        tag_model_settings *s = settings_of(model);
        set_settings_text(s, &model_run_request(model)->run_name, "Growth", 10);
        ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1) << r.typed;
        EXPECT_STREQ(settings_heap_text(s, model_run_request(model)->run_name), r.stored);
        EXPECT_TRUE(std::filesystem::exists(chosen)) << r.typed;
        loaded_runs_unload_all(1);
    }
    EXPECT_EQ(read_file(folder.file("Growth.ydfx")), "old run");

    // the model saved and moved to another folder runs into that folder
    char path[1024];
    snprintf(path, sizeof path, "%s", folder.file("growth.mdl").c_str());
    ASSERT_EQ(save_model_to_file(model, path, sizeof path, nullptr), 1);
    session_use_model(nullptr);
    free_model(model, 0);
    model = nullptr;
    temp_folder moved{"simcmd_moved"};
    std::filesystem::create_directories(moved.file("runs"));
    std::filesystem::rename(folder.file("growth.mdl"), moved.file("growth.mdl"));
    std::filesystem::remove(folder.file("runs/Deeper.ydfx"));
    std::string moved_path = moved.file("growth.mdl");
    model = session_open_model(moved_path.c_str(), 0);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(moved.file("runs/Deeper.ydfx")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("runs/Deeper.ydfx")));
}

TEST_F(SimulateCommand, RunUsesTheIntegrationMethodOfTheSettings)
{
    ASSERT_NE(open_fixture(), nullptr);
    ASSERT_EQ(model_run_request(model)->integration, 1);
    ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
    std::string run_file = folder.file("Growth.ydfx");
    ASSERT_TRUE(std::filesystem::exists(run_file));
    // d Stock / dt = 0.1 Stock from 100: 100 e^(0.1 t); Euler would give 110 and 121
    std::vector<double> stock = stock_series(run_file);
    ASSERT_EQ(stock.size(), 3u);
    EXPECT_DOUBLE_EQ(stock[0], 100.0);
    EXPECT_NEAR(stock[1], 110.517092, 1e-3);
    EXPECT_NEAR(stock[2], 122.140276, 1e-3);
    loaded_runs_unload_all(1);

    model_run_request(model)->integration = 0;
    ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
    stock = stock_series(run_file);
    ASSERT_EQ(stock.size(), 3u);
    EXPECT_DOUBLE_EQ(stock[1], 110.0);
    EXPECT_DOUBLE_EQ(stock[2], 121.0);
}

// The window says a run finished only when it went to its end without an error: a run that
// stopped on a floating-point error is "done" too, with its values up to the error.
TEST_F(SimulateCommand, ARunTellsWhetherItFinishedAndWhen)
{
    files_test::loud messages_shown;
    ASSERT_NE(open_fixture(), nullptr);
    ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
    EXPECT_EQ(run_ctx->run_finished, 1);
    EXPECT_EQ(run_ctx->run_end_time, 2) << "FINAL TIME";
    loaded_runs_unload_all(1);
    session_use_model(nullptr);
    free_model(model, 0);

    ASSERT_NE(open_fixture(read_file(files_test::fixture("run_fp_fault.mdl"))), nullptr);
    run_simulation_command(sim_command_simulate, 0, 0);
    EXPECT_EQ(run_ctx->run_finished, 0) << "stopped by the division by zero at time 3";
}

// Message 5080 with the run's seconds ends a run exactly when the model asks for timing.
TEST_F(SimulateCommand, TimingFlagReportsTheRunTime)
{
    ASSERT_NE(open_fixture(), nullptr);
    files_test::loud messages_shown;
    for (uint8_t timing : {0, 1}) {
        settings_lines(settings_of(model))->timing_flag = timing;
        take_delivered_messages();
        ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
        EXPECT_EQ(files_test::delivered(take_delivered_messages(), 5080), timing == 1);
        loaded_runs_unload_all(1);
    }
}

// The run buffers a run leaves are images of its model's arrays. A model that becomes
// current through its check (as an opened model does in a main window) starts its run and
// its game from its own values, not from the other model's images in its slots.
TEST_F(SimulateCommand, ARunStartsFromTheArraysOfItsOwnModel)
{
    const std::string other_path = folder.file("other.mdl");
    write_file(other_path, "{UTF-8}\nalpha = INTEG(1, 0)\n~ Widget\n~ |\nbeta = INTEG(alpha, 0)\n~ Widget\n~ |\n"
                           "g = GAME(1)\n~ Widget\n~ |\nINITIAL TIME = 5\n~ Year\n~ |\nFINAL TIME = 8\n~ Year\n~ |\n"
                           "TIME STEP = 0.5\n~ Year\n~ |\nSAVEPER = 1\n~ Year\n~ |\n");
    files_test::loud messages_shown;
    for (const bool game : {true, false}) {
        SCOPED_TRACE(game ? "game" : "run");
        ASSERT_NE(open_fixture(), nullptr);
        std::string path = other_path;
        model_hnd other = open_model_file(1, 0, path.data(), session_preferences());
        ASSERT_NE(other, nullptr);
        session_use_model(model);
        ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
        ASSERT_NE(run_ctx->sess_vals, nullptr) << "the run leaves its buffers";
        check_model(other, 1, 1);
        ASSERT_EQ(session_model(), other);
        take_delivered_messages();
        if (game) {
            ASSERT_EQ(start_game(other, 0), 1);
            EXPECT_EQ(game_pause_time(), 5) << "the game starts at its own INITIAL TIME";
            end_game();
        } else {
            ASSERT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
            int run = find_run(folder.file("Current.ydfx").c_str());
            ASSERT_GE(run, 0);
            std::vector<double> values(16), times(16);
            int64_t n = get_run_series_f64("beta", "Time", run, values.data(), times.data());
            ASSERT_EQ(n, 4);
            EXPECT_EQ(std::vector<double>(times.begin(), times.begin() + 4), (std::vector<double>{5, 6, 7, 8}));
            // Euler steps of 0.5: each adds half of alpha (Time - 5) to beta
            EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 4), (std::vector<double>{0, 0.25, 1.5, 3.75}));
        }
        for (const tag_delivered_message &m : take_delivered_messages()) EXPECT_NE(m.kind, msg_box_error) << m.text;
        loaded_runs_unload_all(1);
        session_use_model(nullptr);
        free_model(other, 0);
        free_model(model, 0);
        model = nullptr;
    }
}

TEST_F(SimulateCommand, ModelWithErrorsIsNotRun)
{
    std::string text = read_file(files_test::fixture("files_settings.mdl"));
    size_t at = text.find("growth rate= 0.1");
    text.replace(at, 16, "growth rate= inflow / Stock");  // a loop without a level
    ASSERT_NE(open_fixture(text), nullptr);
    files_test::loud messages_shown;
    take_delivered_messages();
    EXPECT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 0);
    // the refusal names the first error and its variable
    bool named = false;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.kind == msg_box_error) {
            named = named || m.text.rfind("The model has errors and cannot be simulated; the first is in growth rate: ", 0) == 0;
        }
    EXPECT_TRUE(named);
    EXPECT_FALSE(std::filesystem::exists(folder.file("Growth.ydfx")));
    EXPECT_EQ(run_ctx->simulation_state, 0);
    EXPECT_EQ(run_ctx->run_finished, 0);
    EXPECT_EQ(check_model_ready(model, 1), 1) << "callers that allow errors may go on";
}

// Equations the sketch put aside after an A FUNCTION OF list of the variable's causes, as a
// model saved in that state holds them: the refusal names each such variable and says to
// open its equation, one variable or several.
TEST_F(SimulateCommand, TheRefusalNamesTheVariablesWhoseCausesChanged)
{
    const struct {
        int row;
        bool inflow_too;
        const char *said;
    } rows[] = {
        {1, false, "The causes of growth rate changed on the sketch, so the model cannot be simulated: open its equation"},
        {2, true, "The causes of growth rate, inflow changed on the sketch, so the model cannot be simulated: open their "
                  "equations"},
    };
    for (const auto &r : rows) {
        std::string text = read_file(files_test::fixture("files_settings.mdl"));
        text.replace(text.find("growth rate= 0.1"), 16, "growth rate = A FUNCTION OF(Stock) ~~|\ngrowth rate= 0.1");
        if (r.inflow_too)
            text.replace(text.find("inflow= Stock"), 13, "inflow = A FUNCTION OF(growth rate) ~~|\ninflow= Stock");
        ASSERT_NE(open_fixture(text), nullptr) << r.row;
        files_test::loud messages_shown;
        take_delivered_messages();
        EXPECT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 0) << r.row;
        int boxes = 0;
        for (const tag_delivered_message &m : take_delivered_messages())
            if (m.kind == msg_box_error) {
                boxes++;
                EXPECT_EQ(m.text.rfind(r.said, 0), 0u) << r.row << ": " << m.text;
            }
        EXPECT_EQ(boxes, 1) << r.row;
        EXPECT_FALSE(std::filesystem::exists(folder.file("Growth.ydfx"))) << r.row;
        session_use_model(nullptr);
        free_model(model, 0);
        model = nullptr;
    }
}

// The preference not to be asked: the run command writes over its run data file without a
// question. (The window's own confirmation takes the preference from the window, as the
// end-to-end test of the preference tries.)
TEST_F(SimulateCommand, ARunFileIsReplacedUnaskedWhenThePreferenceSaysSo)
{
    ASSERT_NE(open_fixture(), nullptr);
    write_file(folder.file("Growth.ydfx"), "old run");
    static int questions;
    questions = 0;
    tag_gui_services gui = gui_services;
    gui.message_box = [](const char *, const char *, int) {
        questions++;
        return 2;  // Cancel: a question would refuse the run
    };
    services_scope<tag_gui_services> scope(gui);
    files_test::loud messages_shown;
    set_preference(&tag_engine_preferences::confirm_run_overwrite, 0);
    EXPECT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 1);
    EXPECT_EQ(questions, 0);
    loaded_runs_unload_all(1);
    EXPECT_EQ(stock_series(folder.file("Growth.ydfx")).size(), 3u) << "the new run, saved at 0, 1 and 2";
}

// Every road that replaces a run file asks the session whether to ask first: only when the
// user wants the question and the messages are not quiet (a batch of runs, where a
// question would be answered Yes for the user anyway).
TEST_F(SimulateCommand, ARunFileIsAskedAboutOnlyWhenWantedAndNotQuiet)
{
    const struct {
        uint8_t wanted;
        int quiet;
        bool asks;
    } cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}, {0, 1, false}};
    const int was_quiet = get_quiet_messages();
    for (const auto &c : cases) {
        set_preference(&tag_engine_preferences::confirm_run_overwrite, c.wanted);
        set_quiet_messages(c.quiet);
        EXPECT_EQ(session_asks_before_replacing_run(), c.asks) << int(c.wanted) << " " << c.quiet;
    }
    set_quiet_messages(was_quiet);
}

// While a run is in progress the user may keep its lesser messages out of the message
// window ("kinds below errors"), or every message ("none at all", a toolkit window's
// choice). The model reads its lookup beyond the last point (a warning) and then divides
// by zero (an error), both during the run.
TEST_F(SimulateCommand, MessagesDuringARunFollowThePreference)
{
    const std::string text = "{UTF-8}\n"
                             "curve((0,1),(2,3)) ~~|\n"
                             "p = curve(Time) ~~|\n"
                             "x = 1 / (4 - Time) ~~|\n"
                             "INITIAL TIME = 0 ~~|\nFINAL TIME = 5 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n";
    ASSERT_NE(open_fixture(text), nullptr);
    files_test::loud messages_shown;
    const tag_engine_preferences &p = session_preferences();
    const uint8_t quiet = p.quiet_messages_during_run, silent = p.silent_messages_during_run, toolkit = p.NewGui[2];
    const struct {
        uint8_t quiet, silent, toolkit;
        bool lookup_shown, error_shown;
    } rows[] = {
        {0, 0, 1, true, true},
        {1, 0, 1, false, true},
        {1, 1, 1, false, false},
        {0, 1, 1, true, true},   // "none at all" works only with the quiet choice
        {1, 1, 0, false, true},  // and only in a toolkit window
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.quiet) << int(r.silent) << int(r.toolkit));
        set_preference(&tag_engine_preferences::quiet_messages_during_run, r.quiet);
        set_preference(&tag_engine_preferences::silent_messages_during_run, r.silent);
        set_preference(&tag_engine_preferences::NewGui, 2, r.toolkit);
        take_delivered_messages();
        run_simulation_command(sim_command_simulate, 0, 0);
        bool lookup = false, error = false;
        for (const tag_delivered_message &m : take_delivered_messages()) {
            lookup |= m.subkind == 202;
            error |= m.kind == msg_error;  // the box that tells the run stopped comes after it
        }
        EXPECT_EQ(lookup, r.lookup_shown);
        EXPECT_EQ(error, r.error_shown);
        loaded_runs_unload_all(1);
    }
    set_preference(&tag_engine_preferences::quiet_messages_during_run, quiet);
    set_preference(&tag_engine_preferences::silent_messages_during_run, silent);
    set_preference(&tag_engine_preferences::NewGui, 2, toolkit);
}

TEST_F(SimulateCommand, UnwritableRunNameRefusesTheRun)
{
    ASSERT_NE(open_fixture(), nullptr);
    tag_model_settings *s = settings_of(model);
    set_settings_text(s, &model_run_request(model)->run_name, folder.file("no_folder/Growth").c_str(), 10);
    files_test::loud messages_shown;
    take_delivered_messages();
    EXPECT_EQ(run_simulation_command(sim_command_simulate, 0, 0), 0);
    EXPECT_TRUE(files_test::delivered(take_delivered_messages(), 552));
    EXPECT_EQ(run_ctx->simulation_state, 0);
}

}  // namespace
