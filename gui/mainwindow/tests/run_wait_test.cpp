// The main window's wait for engine work, in the running program (under a private X
// server): an end that comes before the window is modal or races a Cancel still ends the
// wait; Cancel alone asks the engine to stop and keeps waiting; progress texts reach the
// window and a late one never reaches the next; a follow-up run asked for during a wait
// waits for the stack to clear; the model is not closed while an engine job runs.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/run_driver.h"
#include "gui/app/gui_bridge.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/mainwindow/wxPelgorWipWindow.h"

namespace {

using namespace program_test;

// A wait that outlives this guard is ended, so a failing test fails instead of hanging.
struct hang_guard {
    bool fired = false;
    after_timer timer{[this]() {
        fired = true;
        frame()->EndWipWindow(0);
    }};
    hang_guard() { timer.StartOnce(15000); }
    ~hang_guard() { timer.Stop(); }
};

void wait_plain() { frame()->WaitInWipWindow(wxS("Test"), wxCANCEL, wxS("first"), wxS(" "), 0, false); }

// Answers the native message boxes showing now with OK; their texts go to shown.
void answer_message_boxes(std::string *shown)
{
    std::vector<std::string> texts;
    program_test::answer_message_boxes(&texts);
    for (const std::string &text : texts) *shown += text;
}

TEST(RunWait, EndBeforeTheWindowIsModalEndsTheWait)
{
    ASSERT_TRUE(frame());
    hang_guard guard;
    frame()->BeginEngineWait();
    frame()->EndWipWindow(0);  // the worker was quicker than the window
    wait_plain();
    EXPECT_FALSE(guard.fired);
    EXPECT_FALSE(frame()->IsWaiting());
    EXPECT_EQ(get_stop_request(), stop_none);
}

TEST(RunWait, EndRacingCancelEndsTheWait)
{
    hang_guard guard;
    frame()->BeginEngineWait();
    // The Cancel button and the engine's end handled in one pass of the loop: the end
    // finds the window no longer modal.
    frame()->CallAfter([]() {
        frame()->GetWipWindow()->EndModal(wxID_CANCEL);
        frame()->EndWipWindow(0);
    });
    wait_plain();
    EXPECT_FALSE(guard.fired);
    EXPECT_EQ(get_stop_request(), stop_none);  // cleared once the wait is over
}

TEST(RunWait, CancelAsksToStopAndKeepsWaitingForTheEnd)
{
    hang_guard guard;
    int stop_seen = -1;
    bool shown_again = false;
    after_timer end([&]() {
        stop_seen = get_stop_request();
        shown_again = frame()->GetWipWindow() && frame()->GetWipWindow()->IsModal();
        frame()->EndWipWindow(0);
    });
    frame()->BeginEngineWait();
    frame()->CallAfter([&]() {
        frame()->GetWipWindow()->EndModal(wxID_CANCEL);
        end.StartOnce(300);
    });
    wait_plain();
    EXPECT_FALSE(guard.fired);
    EXPECT_EQ(stop_seen, stop_asked);
    EXPECT_TRUE(shown_again);
    EXPECT_EQ(get_stop_request(), stop_none);
}

// An end that never comes (no engine job runs) does not freeze the window for good.
TEST(RunWait, WaitWithoutJobOrEndEndsByItself)
{
    ASSERT_FALSE(engine_job_running());
    hang_guard guard;
    frame()->BeginEngineWait();
    wait_plain();
    EXPECT_FALSE(guard.fired);
    EXPECT_FALSE(frame()->IsWaiting());
}

TEST(RunWait, ProgressTextsReachTheWindowAndLateOnesAreDropped)
{
    hang_guard guard;
    wxString during;
    frame()->BeginEngineWait();
    std::thread([]() { progress_printf(1, "%s", "step one"); }).join();
    after_timer end([&]() {
        during = frame()->GetWipWindow()->GetFirstLabel();
        frame()->EndWipWindow(0);
    });
    end.StartOnce(500);  // idle events copy the texts meanwhile
    wait_plain();
    EXPECT_EQ(during, wxS("step one"));

    // a text of the finished job, after its end, shows nowhere
    std::thread([]() {
        progress_printf(1, "%s", "late");
        newgui_wip_window("late too", nullptr);
    }).join();
    run_pending_events();
    wxString next;
    frame()->BeginEngineWait();
    after_timer end2([&]() {
        next = frame()->GetWipWindow()->GetFirstLabel();
        frame()->EndWipWindow(0);
    });
    end2.StartOnce(500);
    wait_plain();
    EXPECT_EQ(next, wxS("first"));
    EXPECT_FALSE(guard.fired);
}

TEST(RunWait, FollowUpRunWaitsUntilTheWaitIsOver)
{
    hang_guard guard;
    frame()->RecordPendingRunKind(1);  // the engine asks for a plain run
    ASSERT_EQ(frame()->GetPendingRunKind(), 2);
    int kind_during = -1;
    frame()->BeginEngineWait();
    after_timer end([&]() {
        frame()->SimControlAfter();  // posted by the worker, handled inside the wait
        kind_during = frame()->GetPendingRunKind();
        frame()->EndWipWindow(0);
    });
    end.StartOnce(200);
    wait_plain();
    EXPECT_EQ(kind_during, 2);  // nothing started inside the wait
    run_pending_events();
    // The deferred call ran once the stack was clear and took the kind (the run itself
    // stops at once: the empty model has no file name).
    EXPECT_EQ(frame()->GetPendingRunKind(), 0);
    EXPECT_FALSE(frame()->IsWaiting());
    EXPECT_FALSE(guard.fired);
}

TEST(RunWait, ModelIsNotClosedWhileAnEngineJobRuns)
{
    static std::atomic<bool> release{false};
    release = false;
    ASSERT_TRUE(run_in_thread(
        [](void *) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 1;
        },
        nullptr, 1));
    ASSERT_TRUE(engine_job_running());
    EXPECT_TRUE(frame()->IsRunInProgress());
    model_hnd model = frame()->GetModel();
    std::string shown;
    after_timer answer([&]() { answer_message_boxes(&shown); });
    answer.StartOnce(300);
    EXPECT_FALSE(frame()->CloseModel(nullptr, true));
    EXPECT_EQ(frame()->GetModel(), model);
    EXPECT_NE(shown.find("simulation is running"), std::string::npos) << shown;
    release = true;
    for (int i = 0; i < 200 && engine_job_running(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(engine_job_running());
    EXPECT_FALSE(frame()->IsRunInProgress());
}

// Which label is on top, and which texts the worker may change, by layout.
TEST(RunWait, WindowLayoutsPlaceAndKeepTheTexts)
{
    struct {
        int row;
        unsigned layout;
        bool fixed;
        bool second_on_top;
        const char *first_after;   // the labels after SetTexts("new one", "new two")
        const char *second_after;
    } rows[] = {
        {1, 0, false, false, "new one", "two"},
        {2, 1, false, true, "new one", "new two"},
        {3, 2, false, false, "new one", "new two"},
        {4, 0, true, false, "one", "two"},
    };
    for (auto &r : rows) {
        wxPelgorWipWindow window(frame(), wxS("Test"), wxNO_DEFAULT, wxS("one"), wxS("two"), r.layout, r.fixed);
        window.Show();
        window.Layout();
        wxWindowList children = window.GetChildren();
        int first_y = -1, second_y = -1;
        for (wxWindow *child : children) {
            auto *label = dynamic_cast<wxStaticText *>(child);
            if (label && label->GetLabel() == wxS("one")) first_y = label->GetPosition().y;
            if (label && label->GetLabel() == wxS("two")) second_y = label->GetPosition().y;
        }
        EXPECT_EQ(second_y < first_y, r.second_on_top) << "row " << r.row;
        EXPECT_TRUE(window.HasAnimation()) << "row " << r.row;
        window.SetTexts("new one", "new two");
        window.UpdateTexts();
        EXPECT_EQ(window.GetFirstLabel(), wxString::FromUTF8(r.first_after)) << "row " << r.row;
        EXPECT_EQ(window.GetSecondLabel(), wxString::FromUTF8(r.second_after)) << "row " << r.row;
        window.Hide();
    }
}

// The run name in the box is trimmed and stored without its extension; a blank one is
// refused with a message.
TEST(RunWait, RunNameIsSettledFromTheBox)
{
    test_support::temp_folder folder{"run_name"};
    std::string path = folder.file("model.mdl");
    test_support::write_file(path, test_support::read_file(PELGOR_SOURCE_DIR "/testdata/models/gui_two_stocks.mdl"));
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    struct {
        int row;
        const char *typed;
        bool ready;
        const char *stored;
    } rows[] = {
        {1, "  mine  ", true, "mine"},
        {2, "mine.ydfx", true, "mine"},
        {3, "step.1", true, "step"},
        {4, "   ", false, nullptr},
    };
    for (auto &r : rows) {
        frame()->GetRunNameControl()->ChangeValue(wxString::FromUTF8(r.typed));
        std::string shown;
        after_timer answer([&]() { answer_message_boxes(&shown); });
        answer.StartOnce(300);
        EXPECT_EQ(frame()->PrepareRunName(true), r.ready) << "row " << r.row;
        answer.Stop();
        if (!r.stored) {
            EXPECT_FALSE(shown.empty()) << "row " << r.row;
            continue;
        }
        EXPECT_EQ(frame()->GetRunNameControl()->GetValue(), wxString::FromUTF8(r.stored)) << "row " << r.row;
        model_hnd model = frame()->GetModel();
        const char *name = settings_heap_text(settings_of(model), model_run_request(model)->run_name);
        EXPECT_STREQ(name, r.stored) << "row " << r.row;
    }
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));  // the folder goes with the test
}

// A long run shows its TIME on the first line of the work-in-progress window as it goes;
// the window's Cancel button stops the run, and the wait ends with it.
TEST(RunWait, ARunShowsItsTimeAndCancelStopsIt)
{
    test_support::temp_folder folder{"run_progress"};
    ASSERT_TRUE(open_model_copy(PELGOR_SOURCE_DIR "/testdata/models/gui_slow_run.mdl", folder.file("slow.mdl")));
    hang_guard guard;
    std::vector<double> times;
    bool cancelled = false;
    after_timer watch([&]() {
        // the question after Cancel: No stops the run at once
        if (cancelled) answer_native_dialogs(response_no);
        wxPelgorWipWindow *wip = frame()->GetWipWindow();
        if (!wip || cancelled) return;
        const wxString first = wip->GetFirstLabel();
        double time = 0;
        if (!first.StartsWith(wxS("Time "), nullptr) || !first.Mid(5).ToCDouble(&time)) return;
        if (times.empty() || time > times.back()) times.push_back(time);
        if (times.size() < 3) return;
        const std::string shot = std::string(PELGOR_SHOT_DIR) + "/run_progress_time.png";
        std::system(("import -window \"$(xdotool search --name '^Simulating$' | head -1)\" '" + shot + "'").c_str());
        // the window's own Cancel button
        for (wxWindow *child : wip->GetChildren())
            if (auto *button = dynamic_cast<wxButton *>(child); button && button->GetId() == wxID_CANCEL) {
                wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
                press.SetEventObject(button);
                button->ProcessWindowEvent(press);
                cancelled = true;
            }
    });
    watch.Start(150);
    wxCommandEvent simulate(wxEVT_MENU, id_simulate);
    frame()->ProcessWindowEvent(simulate);
    watch.Stop();
    run_pending_events();
    EXPECT_FALSE(guard.fired) << "the run was not stopped";
    EXPECT_TRUE(cancelled);
    ASSERT_GE(times.size(), 3u);
    EXPECT_LT(times.back(), 1e6) << "stopped before FINAL TIME";
    EXPECT_FALSE(frame()->IsWaiting());
    for (int i = 0; i < 200 && engine_job_running(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(engine_job_running());
    EXPECT_EQ(run_ctx->simulation_state, 0) << "left idle";
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));  // the folder goes with the test
}

// The engine's pending-run byte and the settings' follow-up requests become the follow-up
// kind, each request counted once.
TEST(RunWait, FollowUpKindsOfTheEngine)
{
    test_support::temp_folder folder{"follow_up"};
    ASSERT_TRUE(open_model_copy(PELGOR_SOURCE_DIR "/testdata/models/gui_calibration.mdl", folder.file("model.mdl")));
    tag_settings_lines *lines = settings_lines(settings_of(frame()->GetModel()));
    struct {
        int byte;
        int32_t optimize;  // the settings' follow-up requests
        uint8_t nothing;
        int kind;
    } rows[] = {
        {0, 0, 0, 1}, {1, 0, 0, 2}, {1, 1, 1, 6}, {1, 2, 0, 7}, {1, 3, 1, 8},
        {2, 1, 0, 0}, {3, 0, 0, 5}, {4, 0, 0, 4}, {5, 0, 0, 3}, {6, 0, 0, 0},
    };
    for (auto &r : rows) {
        lines->follow_up_optimize = r.optimize;
        lines->follow_up_nothing = r.nothing;
        frame()->RecordPendingRunKind(r.byte);
        EXPECT_EQ(frame()->GetPendingRunKind(), r.kind) << "byte " << r.byte << " optimize " << r.optimize;
        if (r.byte == 1) {
            EXPECT_EQ(lines->follow_up_optimize, r.kind == 6 || r.kind == 7 ? 0 : r.optimize);
            EXPECT_EQ(lines->follow_up_nothing, r.kind == 8 ? 0 : r.nothing);
        }
    }
    lines->follow_up_optimize = 0;
    lines->follow_up_nothing = 0;
    frame()->RecordPendingRunKind(2);
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));
}

// Follow-ups the engine asks for start their runs: an optimization (its files named in the
// model's settings) searches and runs with k = 3, live mode comes on.
TEST(RunWait, FollowUpsStartAnOptimizationAndLiveMode)
{
    test_support::temp_folder folder{"follow_up_runs"};
    for (const char *file : {"gui_calibration.ypd", "gui_calibration.yoc"})
        std::filesystem::copy_file(std::string(PELGOR_SOURCE_DIR "/testdata/models/") + file, folder.file(file));
    ASSERT_TRUE(open_model_copy(PELGOR_SOURCE_DIR "/testdata/models/gui_calibration.mdl", folder.file("model.mdl")));
    hang_guard guard;
    // a plain run first, as the engine asks for a follow-up after one; the best run then
    // replaces its file
    wxCommandEvent simulate(wxEVT_MENU, id_simulate);
    frame()->ProcessWindowEvent(simulate);
    settle_run();
    ASSERT_EQ(run_values(folder.file("Current.ydfx"), "Stock").size(), 11u);
    after_timer replace([]() { answer_native_dialogs(response_yes); });
    replace.Start(100);
    settings_lines(settings_of(frame()->GetModel()))->follow_up_optimize = 1;
    frame()->RecordPendingRunKind(1);
    frame()->SimControlAfter();
    settle_run();
    EXPECT_FALSE(guard.fired);
    EXPECT_EQ(frame()->GetPendingRunKind(), 0);
    // the best run saved Stock reaching 3 * 10
    std::vector<double> stock = run_values(folder.file("Current.ydfx"), "Stock");
    ASSERT_EQ(stock.size(), 11u);
    EXPECT_NEAR(stock[10], 30, 1e-4);
    replace.Stop();

    // live mode's run has a name of its own, so that it asks nothing about the file
    model_hnd model = frame()->GetModel();
    set_settings_text(settings_of(model), &model_run_request(model)->run_name, "live", 0);
    frame()->RecordPendingRunKind(5);
    frame()->SimControlAfter();
    run_pending_events();
    EXPECT_EQ(frame()->GetRunMode(), run_mode_live);
    wxCommandEvent stop(wxEVT_MENU, id_stop_live);
    frame()->ProcessWindowEvent(stop);
    run_pending_events();
    EXPECT_EQ(frame()->GetRunMode(), run_mode_idle);
    ASSERT_TRUE(frame()->OpenModelFile(wxString()));
}

}  // namespace
