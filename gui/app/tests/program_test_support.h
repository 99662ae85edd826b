// Support for tests that run inside the program itself (under a private X server): its
// main window and command ids, its pending events, opening a copy of a model, the native
// GTK dialogs it shows and their answers, calls from a worker thread, and a main that
// starts the program's application object around the tests and closes its window afterwards.
#pragma once

#include <atomic>
#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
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

inline wxPelgorTopWindow *frame() { return wxGetApp().GetMainTopWindow(false); }

inline void run_pending_events()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// A saved variable's values in a run file; empty when the file or the variable is not there.
inline std::vector<double> run_values(const std::string &run_file, const char *variable)
{
    std::vector<double> out;
    int run = load_run_as_given(run_file.c_str());
    if (run < 0) return out;
    std::vector<tag_table_column> columns;
    int64_t n = 0;
    if (read_run_table(run, columns, &n))
        for (const tag_table_column &c : columns)
            if (c.name == variable) out = c.values;
    unload_run(run);
    return out;
}

// Lets the main window's posted work run until the engine's run and its wait are over.
inline void settle_run()
{
    for (int i = 0; i < 1000 && (i < 20 || frame()->IsRunInProgress() || frame()->IsWaiting()); i++) {
        run_pending_events();
        wxYield();
        wxMilliSleep(10);
    }
    run_pending_events();
}

// Closes the shown model without a question, and lets the windows settle.
inline void close_shown_model()
{
    if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
    run_pending_events();
}

// Opens a copy of the model file source, made at path, in place of the shown model (closed
// without a question); a changed model leaves its recovery copy beside the copy, never
// beside the fixture. What the open reported is dropped, as it would wait in a message box.
// false when the copy did not open.
inline bool open_model_copy(const std::string &source, const std::string &path)
{
    if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    if (!frame()->OpenModelFile(wxString::FromUTF8(path.c_str()))) return false;
    message_report_take();
    run_pending_events();
    return true;
}

using namespace native_windows;

// Sends the menu command id to the main window and lets its events settle.
inline void send_command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

// Answers the native message boxes showing now with OK; the text of each is appended to
// texts.
inline void answer_message_boxes(std::vector<std::string> *texts)
{
    auto get = gtk_entry<void (*)(void *, const char *, ...)>("g_object_get");
    auto free_text = gtk_entry<void (*)(void *)>("g_free");
    if (!get || !free_text) return;
    for_each_native_window("gtk_message_dialog_get_type", [&](void *box) {
        char *text = nullptr;
        get(box, "text", &text, nullptr);
        texts->push_back(text ? text : "");
        free_text(text);
        respond_native_dialog(box, response_ok);
        return true;
    });
}

// Answers every visible native dialog with response; how many were answered.
inline int answer_native_dialogs(int response)
{
    return for_each_native_window("gtk_dialog_get_type", [&](void *dialog) {
        respond_native_dialog(dialog, response);
        return true;
    });
}

// While it lives, answers each native dialog shown with the same response, and counts them.
class repeated_dialog_answers : public wxTimer {
public:
    explicit repeated_dialog_answers(int response) : m_response(response) { Start(50); }
    ~repeated_dialog_answers() override { Stop(); }
    void Notify() override { m_answered += answer_native_dialogs(m_response); }
    int answered() const { return m_answered; }

private:
    int m_response;
    int m_answered = 0;
};

// While it lives, answers the native dialogs shown in turn, one response each, and counts
// them; dialogs beyond the list stay open.
class dialog_answers : public wxTimer {
public:
    explicit dialog_answers(std::vector<int> responses, int period_ms = 100) : m_responses(std::move(responses))
    {
        Start(period_ms);
    }
    ~dialog_answers() override { Stop(); }
    void Notify() override
    {
        if (m_next < m_responses.size() && answer_native_dialogs(m_responses[m_next])) m_next++;
    }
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
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
        return answer;
    }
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
inline bool choose_in_file_dialog(const std::string &folder, const std::string &name)
{
    auto set_folder = gtk_entry<int (*)(void *, const char *)>("gtk_file_chooser_set_current_folder");
    auto set_name = gtk_entry<void (*)(void *, const char *)>("gtk_file_chooser_set_current_name");
    if (!set_folder || !set_name) return false;
    return for_each_native_window("gtk_file_chooser_dialog_get_type", [&](void *dialog) {
        set_folder(dialog, folder.c_str());
        set_name(dialog, name.c_str());
        respond_native_dialog(dialog, response_accept);
        return false;  // one dialog
    }) > 0;
}

// Runs the program's events until its start is over: the engine's start model has made
// the first main window, the job that made it has ended and the window has opened the
// start file. false when that did not happen within a minute.
inline bool wait_for_start()
{
    for (int i = 0; i < 6000; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
        wxPelgorTopWindow *w = frame();
        if (w && w->GetModel() && !engine_job_running() && wxGetApp().GetCommandLineString().empty()) {
            run_pending_events();
            return true;
        }
        wxMilliSleep(10);
    }
    return false;
}

// The tests' main: the program's own application object starts the engine and opens its
// start model; afterwards the main window goes (its model closed without a question when
// close_model) and the program ends as it would.
inline int run_program_tests(int argc, char **argv, bool close_model)
{
    testing::InitGoogleTest(&argc, argv);
    int wx_argc = 1;
    char *wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) return 2;
    if (!wxTheApp->CallOnInit()) return 3;
    if (!wait_for_start()) return 4;
    int result = RUN_ALL_TESTS();
    if (wxPelgorTopWindow *w = frame()) {
        if (close_model) w->CloseModel(nullptr, false);
        w->Destroy();
    }
    run_pending_events();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

// The main of tests that make their own main windows: the program's application object
// starts the engine, and its own windows go before the tests (a program window would take
// the keyboard focus from the tests' name editors) and again before the engine ends.
inline int run_tests_in_own_windows(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    int wx_argc = 1;
    char *wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) return 2;
    if (!wxTheApp->CallOnInit()) return 3;
    if (!wait_for_start()) return 4;
    setlocale(LC_NUMERIC, "C");
    auto close_frames = [] {
        for (wxWindow *window : wxTopLevelWindows)
            if (auto *w = dynamic_cast<wxPelgorTopWindow *>(window)) {
                w->CloseModel(nullptr, false);
                w->Destroy();
            }
        for (int i = 0; i < 5; i++) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
        }
    };
    wxTheApp->SetExitOnFrameDelete(false);
    close_frames();
    int result = RUN_ALL_TESTS();
    close_frames();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace program_test
