// One session of the running program (under a private X server) that opens, closes,
// creates and switches models and runs, plays and runs live each of them: every run, game
// and live run takes its time axis from the model it runs, never from one that ran before
// it in the same process; a finished run says so in the status bar, and a run whose time
// axis is impossible is refused naming the setting.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/series_cache.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/app_support/message_report.h"
#include "engine/sim/game_interval.h"
#include "gui/test_support/live_test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace {

using namespace program_test;

// While it lives, answers every message box shown with OK and keeps its text: a run refused
// or failed shows one, and the session goes on to say which.
class message_boxes : public wxTimer {
public:
    message_boxes() { Start(100); }
    ~message_boxes() override { Stop(); }
    void Notify() override { answer_message_boxes(&texts); }
    std::vector<std::string> texts;
};

// A model whose time axis differs from the fixture's in every bound and in its slots.
const char *const late_model = "{UTF-8}\nalpha = INTEG(rate, 0)\n~ Widget\n~ |\nbeta = INTEG(alpha, 0)\n~ Widget\n~ |\n"
                               "rate = 2\n~ Widget/Year\n~ |\nINITIAL TIME = 5\n~ Year\n~ |\nFINAL TIME = 8\n~ Year\n~ |\n"
                               "TIME STEP = 0.5\n~ Year\n~ |\nSAVEPER = 1\n~ Year\n~ |\n";

struct tag_axis {
    double initial, final_time;
};

// TIME at the first and the last save of a run file; {-1, -1} when it cannot be read.
tag_axis run_file_axis(const std::string &path)
{
    int run = find_run(path.c_str());
    if (run < 0) return {-1, -1};
    std::vector<double> values(512), times(512);
    int64_t n = get_run_series_f64("Time", "Time", run, values.data(), times.data());
    if (n < 1 || n > 512) return {-1, -1};
    return {values[0], values[static_cast<size_t>(n - 1)]};
}

void run_once(const std::string &folder, const std::string &tag, tag_axis axis)
{
    frame()->GetRunNameControl()->ChangeValue(wxString::FromUTF8("run_" + tag));
    send_command(id_simulate);
    tag_axis ran = run_file_axis(folder + "/run_" + tag + ".ydfx");
    EXPECT_EQ(ran.initial, axis.initial) << "run";
    EXPECT_EQ(ran.final_time, axis.final_time) << "run";
    EXPECT_EQ(frame()->GetStatusBar()->GetStatusText(0).utf8_string(),
              wxString::Format(wxS("Run run_%s finished at time %g"), wxString::FromUTF8(tag), axis.final_time).utf8_string());
    loaded_runs_unload_all(1);
}

void play(const std::string &tag, tag_axis axis)
{
    frame()->GetRunNameControl()->ChangeValue(wxString::FromUTF8("game_" + tag));
    send_command(id_start_game);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_game);
    auto label = []() { return frame()->GetGameTimeLabel()->GetLabel().utf8_string(); };
    auto time_text = [](double t) { return wxString::Format(wxS("Time = %g"), t).utf8_string(); };
    EXPECT_EQ(label(), time_text(axis.initial)) << "game";
    send_command(id_game_continue);
    EXPECT_EQ(label(), time_text(axis.initial + get_pause_time())) << "game, the pause after its first";
    EXPECT_TRUE(frame()->EndGame());
    loaded_runs_unload_all(1);
}

void run_live(const std::string &tag, tag_axis axis)
{
    frame()->GetRunNameControl()->ChangeValue(wxString::FromUTF8("live_" + tag));
    send_command(id_start_live);
    EXPECT_EQ(frame()->GetRunMode(), run_mode_live) << "live";
    settle_live_runs();
    float *times = nullptr, *values = nullptr;
    int32_t n = get_var_series(0, &times, &values, -1, 0, nullptr);
    EXPECT_GT(n, 0) << "live";
    if (n > 0) {
        EXPECT_EQ(times[0], axis.initial) << "live";
        EXPECT_EQ(times[n - 1], axis.final_time) << "live";
    }
    stop_live_keeping_the_model([] { send_command(id_stop_live); });
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    loaded_runs_unload_all(1);
}

// Runs (r), plays (g) and runs live (l) the shown model in the order given; each must go
// from the model's INITIAL TIME to its FINAL TIME. A plain run leaves its run buffers for
// the next run, so the orders put a game or a live run right after another model's run.
void use_model(const std::string &folder, const std::string &tag, const char *order, tag_axis axis)
{
    SCOPED_TRACE("model " + tag);
    for (const char *step = order; *step; step++) {
        message_boxes shown;
        if (*step == 'r') run_once(folder, tag, axis);
        else if (*step == 'g') play(tag, axis);
        else run_live(tag, axis);
        EXPECT_TRUE(shown.texts.empty()) << *step << ": " << shown.texts.front();
    }
}

TEST(ModelSession, EveryRunGameAndLiveRunTakesTheTimeAxisOfItsOwnModel)
{
    test_support::temp_folder folder("model_session");
    const std::string dir = folder.path().string();
    const std::string inventory = std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl";
    const std::string late = folder.file("late_source.mdl");
    test_support::write_file(late, late_model);
    run_ctx->pause_interval = 0;  // none typed in this session: each game takes its model's

    ASSERT_TRUE(open_model_copy(inventory, folder.file("inventory.mdl")));
    use_model(dir, "1", "lgr", {0, 52});

    ASSERT_TRUE(open_model_copy(late, folder.file("late.mdl")));
    use_model(dir, "2", "grl", {5, 8});

    // File > Close leaves a new empty model; saved, it runs as it was made
    send_command(id_close_model);
    ASSERT_NE(frame()->GetModel(), nullptr);
    {
        after_timer chooser([&]() { choose_in_file_dialog(dir, "first.mdl"); });
        chooser.Start(200);
        ASSERT_TRUE(frame()->SaveModel(false));
    }
    run_pending_events();
    ASSERT_TRUE(std::filesystem::exists(folder.file("first.mdl")));
    use_model(dir, "3", "glr", {0, 100});

    ASSERT_TRUE(open_model_copy(late, folder.file("late.mdl")));
    use_model(dir, "4", "lrg", {5, 8});
    ASSERT_TRUE(open_model_copy(inventory, folder.file("inventory.mdl")));
    use_model(dir, "5", "grl", {0, 52});

    // a time axis the run cannot follow: refused, naming the setting, and no run said to
    // have finished
    std::string text = late_model;
    text.replace(text.find("TIME STEP = 0.5"), 15, "TIME STEP = 0");
    test_support::write_file(late, text);
    ASSERT_TRUE(open_model_copy(late, folder.file("stuck.mdl")));
    frame()->GetStatusBar()->SetStatusText(wxString(), 0);
    frame()->GetRunNameControl()->ChangeValue(wxS("stuck"));
    {
        message_boxes shown;
        send_command(id_simulate);
        for (int i = 0; i < 50 && shown.texts.empty(); i++) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        ASSERT_EQ(shown.texts.size(), 1u);
        EXPECT_NE(shown.texts[0].find("The run is refused: TIME STEP is 0;"), std::string::npos) << shown.texts[0];
        EXPECT_EQ(shown.texts[0].find("memory"), std::string::npos) << shown.texts[0];
    }
    EXPECT_FALSE(frame()->GetStatusBar()->GetStatusText(0).Contains(wxS("finished")));
    close_shown_model();
}

// A model opened after another, from another folder, runs and plays into its own folder: a
// run name resolves against the shown model's folder, never that of the model before it.
TEST(ModelSession, AModelOpenedAfterAnotherRunsAndPlaysInItsOwnFolder)
{
    test_support::temp_folder before("model_session_before"), own("model_session_own");
    const struct {
        int row;
        const char *source, *name;
    } rows[] = {
        {1, "/models/gui_inventory.mdl", "inventory.mdl"},  // a model text
        {2, "/models/growth.ymfx", "growth.ymfx"},          // a binary model
    };
    for (const auto &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl",
                                    before.file("before.mdl")));
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + r.source, own.file(r.name)));
        message_boxes shown;
        frame()->GetRunNameControl()->ChangeValue(wxS("ran"));
        send_command(id_simulate);
        frame()->GetRunNameControl()->ChangeValue(wxS("played"));
        send_command(id_start_game);
        ASSERT_EQ(frame()->GetRunMode(), run_mode_game);
        send_command(id_game_continue);
        EXPECT_TRUE(frame()->EndGame());
        EXPECT_TRUE(shown.texts.empty()) << shown.texts.front();
        for (const char *run : {"ran.ydfx", "played.ydfx"}) {
            EXPECT_TRUE(std::filesystem::exists(own.file(run))) << run;
            EXPECT_FALSE(std::filesystem::exists(before.file(run))) << run;
            std::filesystem::remove(own.file(run));
            std::filesystem::remove(before.file(run));
        }
        loaded_runs_unload_all(1);
    }
    close_shown_model();
}

// Two main windows show models of two folders: the window made active again runs into its
// own model's folder, not that of the model opened last in the other window.
TEST(ModelSession, TheActiveWindowRunsInItsOwnModelsFolder)
{
    test_support::temp_folder first_folder("model_session_first"), second_folder("model_session_second");
    const std::string source = std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl";
    ASSERT_TRUE(open_model_copy(source, first_folder.file("first.mdl")));
    wxPelgorTopWindow *first = frame();
    wxPelgorTopWindow *second = wxGetApp().CreateTopWindow();
    std::filesystem::copy_file(source, second_folder.file("second.mdl"));
    second->SetModelOpenTarget(true);
    ASSERT_TRUE(second->OpenModelFile(wxString::FromUTF8(second_folder.file("second.mdl").c_str())));
    message_report_take();
    run_pending_events();
    ASSERT_EQ(session_model(), second->GetModel());

    wxGetApp().SetMainTopWindow(first);  // as its activation does
    ASSERT_EQ(session_model(), first->GetModel());
    message_boxes shown;
    first->GetRunNameControl()->ChangeValue(wxS("ran"));
    send_command(id_simulate);
    EXPECT_TRUE(shown.texts.empty()) << shown.texts.front();
    EXPECT_TRUE(std::filesystem::exists(first_folder.file("ran.ydfx")));
    EXPECT_FALSE(std::filesystem::exists(second_folder.file("ran.ydfx")));

    loaded_runs_unload_all(1);
    second->CloseModel(nullptr, false);
    second->Destroy();
    run_pending_events();
    close_shown_model();
}

}  // namespace
