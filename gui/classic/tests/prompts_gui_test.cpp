// The text prompts as dialogs of the language file's templates, on real toolkit windows
// under a private X server: what the user types comes back, Cancel gives null, and a
// worker's prompt runs on the main thread. A dialog over an output window gives up the
// window's drawing context while it runs.
#include <gtest/gtest.h>
#include <pthread.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "gui/classic/shared/classic_prompts.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/shared/draw_context.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/layer.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"
#include "gui/classic/tests/classic_test_windows.h"

using namespace winemu;
using namespace winemu_test;
using namespace std::chrono_literals;

namespace {

using classic_test::save_screenshot;

// The buffer starts zeroed, so an item that writes nothing into it reads back as an empty string.
std::string item_text(PelgorHandle dialog, int id)
{
    char buffer[256] = {};
    PelgorGetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

class Prompts : public classic_test::MainFrameTest {};

// What the dialog showed when it opened, and the answer given to it.
struct prompt_script {
    int template_id;
    // Only null selects the one-field form. An empty string still means two fields, as in the last
    // row of the table, where the second field has to open empty.
    const char *second;      // null: one field
    int command;             // 1 OK, 2 Cancel
    std::string title_shown, first_shown, second_shown;
};

// Answers the next prompt that opens: records what it shows, types "typed 1" (and
// "typed 2") and ends it with the script's command.
void answer_prompt(wxTimer &driver, prompt_script &script)
{
    // The handler keeps a reference to the script, so the script must outlive the running timer.
    // The tick counter lives in the handler itself: 0 means no prompt has been recorded yet, and
    // from 1 upwards it counts ticks since the recording.
    driver.Bind(wxEVT_TIMER, [&script, ticks = 0](wxTimerEvent &) mutable {
        PelgorHandle dialog = PelgorModalDialog ? PelgorModalDialog : PelgorNativeModalOwner;
        // A tick that finds no dialog, or one without the title item, does nothing and leaves the
        // search to the next tick.
        if (!dialog || !PelgorGetDlgItem(dialog, prompt_item_title)) return;
        // Recording leaves the counter at 1. The next two ticks raise it to 2 and 3 and return,
        // and the third raises it to 4 and answers, about 300 ms after the recording at a 100 ms
        // interval.
        if (ticks > 0) {
            // a few ticks later, so the screenshot shows the dialog drawn
            if (++ticks < 4) return;
            // The picture's name holds just the template id, so a Cancel row would overwrite the
            // one taken by the OK row of the same template.
            if (script.command == 1) {
                std::string name = "prompt_" + std::to_string(script.template_id) + ".png";
                save_screenshot(PelgorGetToolkitWindow(dialog), name.c_str());
            }
            SendMessageEmulation(dialog, wm_command, static_cast<uint64_t>(script.command), 0);
            // Back to 0 so that another prompt would be recorded first; with the counter left at 4
            // it would be answered at once, with nothing recorded or typed.
            ticks = 0;
            return;
        }
        ticks = 1;
        // The shown texts are read before anything is typed, because typing replaces the defaults
        // that the test compares.
        script.title_shown = item_text(dialog, prompt_item_title);
        if (script.second) {
            script.first_shown = item_text(dialog, prompt_item_first);
            script.second_shown = item_text(dialog, prompt_item_second);
            PelgorSetDlgItemText(dialog, prompt_item_first, "typed 1");
            PelgorSetDlgItemText(dialog, prompt_item_second, "typed 2");
        } else {
            script.first_shown = item_text(dialog, prompt_item_text);
            PelgorSetDlgItemText(dialog, prompt_item_text, "typed 1");
        }
    });
    driver.Start(100);
}

TEST_F(Prompts, EachFormShowsItsTextsAndGivesBackWhatWasTyped)
{
    prompt_script scripts[] = {
        {prompt_template_one, nullptr, 1, {}, {}, {}},
        {prompt_template_two, "second default", 1, {}, {}, {}},
        {prompt_template_line, nullptr, 1, {}, {}, {}},
        {prompt_template_one, nullptr, 2, {}, {}, {}},
        {prompt_template_two, "", 2, {}, {}, {}},
    };
    int row = 0;
    for (prompt_script &script : scripts) {
        row++;
        wxTimer driver;
        // The timer has to run before the prompt is called: the call returns only once the dialog
        // has ended, and it is a tick that ends it.
        answer_prompt(driver, script);
        char *answer = script.template_id == prompt_template_line
                           ? classic_line_prompt("Name of the run", "first default")
                           : classic_text_prompt(nullptr, "Name of the run", "first default", script.second);
        driver.Stop();
        EXPECT_EQ(script.title_shown, "Name of the run") << "row " << row;
        EXPECT_EQ(script.first_shown, "first default") << "row " << row;
        if (script.second) {
            EXPECT_EQ(script.second_shown, script.second) << "row " << row;
        }
        if (script.command == 2) {
            EXPECT_EQ(answer, nullptr) << "row " << row << ": Cancel gives nothing";
            continue;
        }
        // A fatal check, since the lines below would read through a null pointer.
        ASSERT_NE(answer, nullptr) << "row " << row;
        EXPECT_STREQ(answer, "typed 1") << "row " << row;
        if (script.second) {
            // Two answers come back in one block, each with its own terminator: "typed 1" is 7
            // characters long, so the second string starts at offset 8.
            EXPECT_STREQ(answer + strlen(answer) + 1, "typed 2") << "row " << row;
        }
    }
}

TEST_F(Prompts, AWorkersPromptRunsOnTheMainThread)
{
    prompt_script script{prompt_template_one, nullptr, 1, {}, {}, {}};
    wxTimer driver;
    answer_prompt(driver, script);
    std::atomic<bool> done{false};
    std::string answer;
    std::thread worker([&] {
        char *text = classic_text_prompt(nullptr, "From a worker", "", nullptr);
        answer = text ? text : "(null)";
        done = true;
    });
    // The main thread must keep handling events here, as both the worker's prompt and the timer
    // that answers it depend on it.
    bool finished = run_until([&] { return done.load(); });
    driver.Stop();
    // On a timeout the slots are closed before the join, which would otherwise wait for as long as
    // the worker stays in its prompt.
    if (!finished) PelgorCloseRequestSlots();
    worker.join();
    // Checked only after the join: a fatal failure returns from the test, and destroying a thread
    // that is still joinable terminates the program.
    ASSERT_TRUE(finished);
    EXPECT_EQ(script.title_shown, "From a worker");
    EXPECT_EQ(answer, "typed 1");
}

// A procedure that leaves every message to the default one.
int64_t do_nothing(PelgorHandle, uint32_t, uint64_t, int64_t) { return 0; }

TEST_F(Prompts, ADialogOverAViewSuspendsItsPaintAndCountsAsOpen)
{
    PelgorHandle view_window = PelgorCreateWindow(0, "classic_test_main", "view", 0x10000000, 0, 0, 200, 100, nullptr, 0,
                                                  nullptr, nullptr);
    ASSERT_NE(view_window, nullptr);
    classic_window_rec *view = new_output_record(0, output_kind_model_window);
    // The view must hold a drawing context before the dialog opens, or there would be nothing to
    // give up.
    ASSERT_EQ(begin_window_paint(view, view_window, nullptr, nullptr), 1);
    ASSERT_NE(view->draw_context, nullptr);
    // These three start at values the checks below reject, so the test fails if the timer never
    // sees a dialog.
    int open_during = -1;
    bool context_during = true;
    PelgorHandle parent_during = nullptr;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        PelgorHandle dialog = PelgorModalDialog ? PelgorModalDialog : PelgorNativeModalOwner;
        if (!dialog) return;
        open_during = GV.open_dialog_count;
        context_during = view->draw_context != nullptr;
        parent_during = PelgorWindowOf(dialog)->parent;
        // The procedure handles nothing, so this call is what ends the dialog; 42 should then come
        // back as the result of the dialog call.
        PelgorEndDialog(dialog, 42);
    });
    driver.Start(50);
    int64_t result = PelgorDialogBoxForView(prompt_template_one, view, do_nothing, 0);
    driver.Stop();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(open_during, 1);
    EXPECT_EQ(GV.open_dialog_count, 0) << "the count is taken back";
    EXPECT_FALSE(context_during) << "the view's context is given up while the dialog runs";
    EXPECT_EQ(parent_during, view_window);
    EXPECT_NE(view->draw_context, nullptr) << "and taken again afterwards";
    // The paint is ended while its record and window still exist, and the window goes last. The
    // final count of 0 shows that giving the context up and taking it again left none in use.
    end_window_paint(view);
    release_output_record(view, 1);
    free_output_record(view);
    PelgorDestroyWindow(view_window);
    EXPECT_EQ(draw_contexts_in_use(), 0);
}

}  // namespace
