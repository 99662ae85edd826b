// Support for tests that run inside the program itself (under a private X server): its
// main window and command ids, its pending events, opening a copy of a model, the native
// GTK dialogs it shows and their answers, and calls from a worker thread. The tests' main,
// which starts the program around them, is in program_start.h.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_table.h"
#include "engine/runtime/scratch.h"
#include "engine/session/simulation_setup.h"
#include "gui/app_support/message_report.h"
#include "gui/app/tests/native_windows.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"

namespace program_test {

wxPelgorTopWindow *frame();

void run_pending_events();

// A saved variable's values in a run file; empty when the file or the variable is not there.
std::vector<double> run_values(const std::string &run_file, const char *variable);

// Lets the main window's posted work run until the engine's run and its wait are over.
void settle_run();

// Closes the shown model without a question, and lets the windows settle.
void close_shown_model();

// Opens a copy of the model file source, made at path, in place of the shown model (closed
// without a question); a changed model leaves its recovery copy beside the copy, never
// beside the fixture. What the open reported is dropped, as it would wait in a message box.
// false when the copy did not open.
bool open_model_copy(const std::string &source, const std::string &path);

using namespace native_windows;

// Sends the menu command id to the main window and lets its events settle.
void send_command(int id);

// Answers the native message boxes showing now with OK; the text of each is appended to
// texts.
void answer_message_boxes(std::vector<std::string> *texts);

// Answers every visible native dialog with response; how many were answered.
int answer_native_dialogs(int response);

// While it lives, answers each native dialog shown with the same response, and counts them.
class repeated_dialog_answers : public wxTimer {
public:
    explicit repeated_dialog_answers(int response);
    ~repeated_dialog_answers() override;
    void Notify() override;
    int answered() const { return m_answered; }

private:
    int m_response;
    int m_answered = 0;
};

// While it lives, answers the native dialogs shown in turn, one response each, and counts
// them; dialogs beyond the list stay open.
class dialog_answers : public wxTimer {
public:
    explicit dialog_answers(std::vector<int> responses, int period_ms = 100);
    ~dialog_answers() override;
    void Notify() override;
    size_t answered() const { return m_next; }

private:
    std::vector<int> m_responses;
    size_t m_next = 0;
};

// While registered, answers every message box shown with answer, unseen, and keeps the
// texts of the boxes in the order shown.
class message_box_answers : public wxModalDialogHook {
public:
    explicit message_box_answers(int answer = wxID_OK) : answer(answer) {}
    std::vector<wxString> messages;
    int answer;
    int Enter(wxDialog *dialog) override;
    void Exit(wxDialog *) override {}
};

// Runs call on a worker thread and keeps the main thread's events going until it returns,
// as the engine's calls into the windows come from its worker. Like an engine job, the
// worker holds the scratch memory: the answers it is given live there, and the main
// thread's idle step would free them before the worker has read them.
template <typename F>
void on_worker(F call)
{
    std::atomic<bool> done{false};
    std::thread worker([&]() {
        EXPECT_FALSE(wxIsMainThread());
        change_scratch_hold(1);
        call();
        change_scratch_hold(-1);
        done = true;
    });
    while (!done) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::yield();
    }
    worker.join();
}

// Runs its action on each tick (StartOnce(ms) for once), inside whatever event loop is
// running then: the modal loop of a wait, or a native dialog's.
class after_timer : public wxTimer {
public:
    explicit after_timer(std::function<void()> action) : m_action(std::move(action)) {}
    void Notify() override { m_action(); }

private:
    std::function<void()> m_action;
};

// Picks folder and name in the visible GTK file chooser and accepts it; false when none
// shows. Under load the chooser can let an answer go while it still loads the folder, so
// callers answer again while it stays open.
bool choose_in_file_dialog(const std::string &folder, const std::string &name);

}  // namespace program_test
