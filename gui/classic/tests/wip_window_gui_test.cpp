// The work-in-progress and splash window on real toolkit windows under a private X
// server: a worker job's progress shows the window with its lines and the Stop button,
// which asks the job to stop; the splash comes and goes with the start-up batch.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "gui/classic/main/engine_hooks.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "gui/classic/main/wip_window.h"
#include "engine/runtime/run_flags.h"
#include "gui/winemu/geometry.h"

using namespace winemu;
using namespace winemu_test;
using classic_test::save_screenshot;
using namespace std::chrono_literals;

namespace {

// The main window serves the progress updates workers ask for.
int64_t main_procedure(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // Code 1026 is how a progress update written on a worker thread reaches the main thread. The
    // queue is worked off here because this procedure runs on the thread that owns the windows, so
    // a test sees a worker's text only after it has let events run.
    if (message == 1026) {
        process_wip_queue();
        return 0;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

// Each test gets a fresh main frame that is set as the engine's frame before any progress is
// written, since the progress window is owned by it and centred over it. The stop request starts
// and ends at 0, so one test's Stop does not end the next test's job.
class WorkInProgress : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadResourceStrings(0, nullptr), 1); }
    void SetUp() override
    {
        // Static because gtest builds a new fixture object for each test, while the window classes
        // stay registered for the whole process. It turns true only after both registrations, as a
        // failed ASSERT returns from SetUp early.
        static bool registered = false;
        if (!registered) {
            PelgorWindowClass main{};
            main.class_name = "wip_test_main";
            main.procedure = main_procedure;
            ASSERT_EQ(PelgorRegisterClass(&main), 1);
            PelgorWindowClass wip{};
            wip.class_name = "Pelgor_wip";
            wip.procedure = wip_window_proc;
            ASSERT_EQ(PelgorRegisterClass(&wip), 1);
            registered = true;
        }
        main_frame = PelgorCreateWindow(0, "wip_test_main", "main", 0x10000000, 0, 0, 800, 600, nullptr, 0, nullptr,
                                        nullptr);
        ASSERT_NE(main_frame, nullptr);
        PelgorSetMainFrame(main_frame);
        PelgorOpenRequestSlots();
        set_stop_request(0);
    }
    void TearDown() override
    {
        // The owned progress window goes first, then the frame is withdrawn from the engine before
        // it is destroyed. The last wait lets events still queued for these windows run out before
        // the next test.
        close_wip_window();
        set_stop_request(0);
        PelgorSetMainFrame(nullptr);
        PelgorDestroyWindow(main_frame);
        run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
    }
    PelgorHandle main_frame = nullptr;
};

TEST_F(WorkInProgress, AWorkersJobShowsTheWindowAndStopAsksTheJobToStop)
{
    // Handshake with the job: 0 while it starts, 1 once its first two texts are written, 3 once it
    // has seen the stop request and written its last text.
    std::atomic<int> step{0};
    std::thread job([&] {
        classic_progress_write(-1, "Simulating growth.mdl");
        classic_progress_write(-4, "Time 10 of 100");
        step = 1;
        while (step.load() == 1 && get_stop_request() == 0) std::this_thread::sleep_for(5ms);
        classic_progress_write(1, "Writing the run");
        step = 3;
    });
    // a step that fails ends the job before the test ends, instead of aborting the program
    // with the job still running
    struct job_ended_on_exit {
        // Declared after the thread, so it is destroyed first. Destroying a std::thread that is
        // still joinable would call std::terminate.
        std::thread &job;
        ~job_ended_on_exit()
        {
            if (!job.joinable()) return;
            // The stop request ends the job's waiting loop. Both calls must precede the join,
            // because this thread handles no messages while it is blocked there.
            set_stop_request(1);
            PelgorCloseRequestSlots();
            job.join();
        }
    } ended{job};
    // run_until handles events while it waits, which the worker's updates need in order to appear.
    // The step alone is not enough: the job can reach 1 before the main thread has shown the
    // window.
    ASSERT_TRUE(run_until([&] { return step.load() == 1 && wip_window_state() == 1 && wip_stop_button_shown(); }));
    PelgorHandle window = wip_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(PelgorIsWindowVisible(window));
    // Code -1 writes the first line and -4 the second, and neither wipes the other's text.
    EXPECT_EQ(wip_line(0), "Simulating growth.mdl");
    EXPECT_EQ(wip_line(1), "Time 10 of 100");
    // the window stands centred over the main window
    PelgorRect frame{}, box{};
    PelgorGetWindowRect(main_frame, &frame);
    PelgorGetWindowRect(window, &box);
    // With a frame from 0 to 800 the middle is 400, so the box's middle may lie from 398 to 402;
    // the slack takes up rounding of halves.
    EXPECT_NEAR((box.left + box.right) / 2, (frame.left + frame.right) / 2, 2);
    // A condition that is never true makes this a plain 300 ms of event handling, so the window is
    // painted before the picture is taken.
    run_until([] { return false; }, 300ms);
    save_screenshot(PelgorGetToolkitWindow(window), "work_in_progress.png");

    SendMessageEmulation(window, wm_command, 2, 0);  // the Stop button
    EXPECT_EQ(get_stop_request(), 1);
    // A worker's write returns before the main thread has applied it, so step 3 does not yet mean
    // that the last text is on the window. Waiting for the button to go as well covers that gap.
    ASSERT_TRUE(run_until([&] { return step.load() == 3 && !wip_stop_button_shown(); }));
    job.join();
    EXPECT_EQ(wip_line(0), "Writing the run");

    // Called on the main thread, a write takes effect before it returns, so the checks need no
    // event loop. Code 0 hides the window without destroying it.
    classic_progress_write(0, "Done");
    EXPECT_FALSE(PelgorIsWindowVisible(window)) << "hidden";
    EXPECT_EQ(wip_window(), window) << "and kept for the next operation";
    classic_progress_write(2, "Again");
    EXPECT_TRUE(PelgorIsWindowVisible(window));
}

TEST_F(WorkInProgress, FrequentStepsUpdateTheLineAtMostTenTimesASecond)
{
    classic_progress_write(-1, "step 1");
    classic_progress_write(-1, "step 2");
    EXPECT_EQ(wip_line(0), "step 1") << "the second call within 100 ms is dropped";
    // Longer than the 100 ms limit, so the next step counts as due.
    std::this_thread::sleep_for(120ms);
    classic_progress_write(-3, "step 3");
    EXPECT_EQ(wip_line(0), "step 3") << "-3 goes to the first line like -1";
    // This follows the previous write at once, yet it is applied: clearing the texts is not held
    // back by the limit on steps.
    classic_progress_write(5, "");
    EXPECT_EQ(wip_line(0), "") << "an empty text frees both lines";
    EXPECT_EQ(wip_line(1), "");
}

TEST_F(WorkInProgress, TheSplashShowsWithTheStartUpBatchAndTheFirstDrainClosesIt)
{
    // Created hidden and without an owner, so the test must destroy it itself; TearDown only
    // destroys the main frame.
    PelgorHandle other = PelgorCreateWindow(0, "wip_test_main", "model", 0, 100, 100, 200, 100, nullptr, 0, nullptr,
                                            nullptr);
    open_show_batch();
    classic_progress_write(10, "Starting");
    PelgorHandle splash = wip_window();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(wip_window_state(), 10);
    EXPECT_TRUE(PelgorIsWindowVisible(splash)) << "the splash shows while the start runs, not with its batch";
    EXPECT_EQ(show_window_deferred(other, 5), show_batch_queued);
    EXPECT_FALSE(PelgorIsWindowVisible(other));
    // Code -100 ends the start: it destroys the splash, where code 0 would only hide the window,
    // and closes the batch, which shows the queued windows.
    classic_progress_write(-100, "");
    EXPECT_EQ(wip_window(), nullptr) << "the splash is gone";
    EXPECT_FALSE(show_batch_open());
    EXPECT_TRUE(PelgorIsWindowVisible(other)) << "and the batched windows are shown";
    PelgorDestroyWindow(other);
}

// The colour of the screen's pixel at x, y, as "RRGGBB".
std::string screen_pixel(int x, int y)
{
    const std::string shot = (std::filesystem::temp_directory_path() / "pelgor_splash_pixel.png").string();
    // The crop is width x height + x + y, so the pixel at 390, 205 is asked for as "1x1+390+205".
    const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const char *grab[] = {"import", "-window", "root", "-crop", crop.c_str(), shot.c_str(), nullptr};
    if (wxExecute(const_cast<char **>(grab), wxEXEC_SYNC) != 0) return "";
    const std::string text = classic_test::run("convert " + shot + " -format '%[hex:p{0,0}]' info:");
    std::filesystem::remove(shot);
    // Keeps the six colour digits and drops whatever follows, such as an alpha pair: "1F3A68FF"
    // becomes "1F3A68".
    return text.substr(0, 6);
}

TEST_F(WorkInProgress, TheSplashShowsItsPictureWithTheVersionOverIt)
{
    open_show_batch();
    classic_progress_write(10, "");
    PelgorHandle splash = wip_window();
    ASSERT_NE(splash, nullptr);
    wxWindow *shown = PelgorGetToolkitWindow(splash);
    ASSERT_NE(shown, nullptr);
    // The pixels are read from the screen and not from the window, so painting has to be finished
    // first.
    shown->Update();
    wxYield();
    save_screenshot(shown, "splash.png");
    const wxPoint at = shown->GetClientAreaOrigin() + shown->GetScreenPosition();
    EXPECT_EQ(shown->GetSize(), wxSize(700, 400));
    // the band along the picture's top, and its ground below the name where no text goes
    EXPECT_EQ(screen_pixel(at.x + 350, at.y + 5), "1F3A68");
    EXPECT_EQ(screen_pixel(at.x + 40, at.y + 200), "F4F6FA");
    // the version is written over the picture's ground at (150, 150)
    int inked = 0;
    // Takes 37 samples, at 150, 153 and so on up to 258, along a row 8 pixels below the text's
    // top. Letters leave gaps between their strokes, so only four samples off the ground colour
    // are required.
    for (int x = 150; x < 260; x += 3)
        if (screen_pixel(at.x + x, at.y + 158) != "F4F6FA") inked++;
    EXPECT_GT(inked, 3) << "the version text at (150, 150)";
    classic_progress_write(-100, "");
    EXPECT_EQ(wip_window(), nullptr);
}

}  // namespace

TEST_F(WorkInProgress, AWindowDestroyedWithItsOwnerIsForgottenBeforeItsHandleNamesAnother)
{
    classic_progress_write(1, "Loading");
    PelgorHandle window = wip_window();
    ASSERT_NE(window, nullptr);
    PelgorDestroyWindow(main_frame);  // takes the owned window with it
    main_frame = PelgorCreateWindow(0, "wip_test_main", "main", 0x10000000, 0, 0, 800, 600, nullptr, 0, nullptr,
                                    nullptr);
    PelgorSetMainFrame(main_frame);
    EXPECT_EQ(wip_window(), nullptr);
    // The new window may be given the handle value the destroyed progress window had. If the old
    // handle were still remembered, the code 0 below would hide this window instead.
    PelgorHandle shown = PelgorCreateWindow(0, "wip_test_main", "model", 0x10000000, 100, 100, 200, 100, nullptr, 0,
                                            nullptr, nullptr);
    ASSERT_TRUE(PelgorIsWindowVisible(shown));
    classic_progress_write(0, "");
    EXPECT_TRUE(PelgorIsWindowVisible(shown)) << "hiding the progress window leaves other windows alone";
    EXPECT_NE(wip_window(), shown);
    PelgorDestroyWindow(shown);
}

TEST_F(WorkInProgress, AnUpdateThatFindsTheTextsLockedComesAgain)
{
    std::thread([] { classic_progress_write(1, "Reading the data"); }).join();  // announced, not yet served
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        // Another thread has to hold the lock, as a std::timed_mutex must not be tried again by
        // the thread that owns it. The main thread's attempt gives up after a while; otherwise the
        // wait below could never reach the release.
        std::lock_guard<std::timed_mutex> lock(progress_lock());
        held = true;
        while (!release) std::this_thread::sleep_for(5ms);
    });
    while (!held) std::this_thread::sleep_for(1ms);
    run_until([] { return false; }, 300ms);  // the announcement arrives while the texts are locked
    release = true;
    holder.join();
    run_until([] { return false; }, 50ms);
    EXPECT_EQ(wip_window_state(), 0) << "nothing announces the waiting code again";
    engine_idle_work();
    EXPECT_EQ(wip_window_state(), 1) << "the engine's idle work applies it";
}
