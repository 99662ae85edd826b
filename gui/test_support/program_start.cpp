// The mains of the test programs that run inside the program.
#include "gui/test_support/program_start.h"

#include <clocale>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "engine/session/simulation_setup.h"
#include "gui/app_support/message_report.h"
#include "gui/app_support/run_mode.h"
#include "gui/app/message_window.h"
#include "gui/output/wxPelgorTextWindow.h"
#include "gui/test_support/program_test_support.h"

namespace program_test {

namespace {

// Only the list of the tests is asked for (CTest's discovery after each build): the
// program need not start for it.
bool only_listing() { return testing::GTEST_FLAG(list_tests); }

// Starts the program's application object and waits until its start model is open; 0, or
// the program's result when it did not start.
int start_program(char *program)
{
    int wx_argc = 1;
    char *wx_argv[] = {program, nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) return 2;
    if (!wxTheApp->CallOnInit()) return 3;
    if (!wait_for_start()) return 4;
    return 0;
}

// Puts the program back as it started after each test, so that no test sees what another
// left behind (see put_back_start_state).
class start_state_keeper : public testing::EmptyTestEventListener {
public:
    start_state_keeper() : m_folder(wxGetCwd()) {}

    void OnTestEnd(const testing::TestInfo &) override { put_back_start_state(m_folder); }

private:
    wxString m_folder;
};

// A message box that stands unanswered this long has nobody to answer it: a test that did
// not expect the question.
constexpr int unanswered_box_ms = 20000;

// Fails the running test when a message box waits longer than unanswered_box_ms, naming
// its text, and answers it with Cancel, so that
// the tests after it still run instead of the whole program waiting without end.
class unanswered_box_guard : public wxModalDialogHook, public wxTimer {
public:
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) {
            m_boxes.push_back(box);
            m_texts.push_back(box->GetMessage());
            StartOnce(unanswered_box_ms);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog *dialog) override
    {
        for (size_t i = m_boxes.size(); i-- > 0;)
            if (m_boxes[i] == dialog) {
                m_boxes.erase(m_boxes.begin() + static_cast<long>(i));
                m_texts.erase(m_texts.begin() + static_cast<long>(i));
            }
        Stop();
        if (!m_boxes.empty()) StartOnce(unanswered_box_ms);
    }
    void Notify() override
    {
        if (m_boxes.empty()) return;
        ADD_FAILURE() << "a message box waited " << unanswered_box_ms / 1000
                      << " s for an answer nobody gave: " << m_texts.back().utf8_string();
        answer_native_dialogs(response_cancel);
    }

private:
    std::vector<wxDialog *> m_boxes;
    std::vector<wxString> m_texts;
};

}  // namespace

void put_back_start_state(const wxString &folder)
{
    wxSetWorkingDirectory(folder);
    if (wxPelgorTextWindow *messages = open_message_window()) messages->Destroy();
    run_pending_events();
    message_report_take();
    wxPelgorTopWindow *w = frame();
    if (!w) return;
    // A test that failed in a game or in live mode left it on: a model cannot close under
    // either, and every later test would meet the refusal instead of its own start.
    if (w->IsLiveSimulationOn()) w->StopLiveSimulation(false, true);
    if (w->GetRunMode() == run_mode_game) {
        dialog_answers keep_the_file({response_no});  // the end asks about a changed model
        w->EndGame();
    }
    // a changed untitled model would ask whether to save it when the next test opens one
    if (!w->GetModel() || !w->GetModelFileName().empty() || w->IsModified()) {
        w->CloseModel(nullptr, false);
        w->OpenModelFile(wxString());
        message_report_take();
        run_pending_events();
    }
}

bool wait_for_start()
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

namespace {

int run_in_program_window(int argc, char **argv, bool from_the_start)
{
    testing::InitGoogleTest(&argc, argv);
    if (only_listing()) return RUN_ALL_TESTS();
    if (int failed = start_program(argv[0])) return failed;
    unanswered_box_guard guard;
    guard.Register();
    if (from_the_start) testing::UnitTest::GetInstance()->listeners().Append(new start_state_keeper);
    int result = RUN_ALL_TESTS();
    guard.Unregister();
    if (wxPelgorTopWindow *w = frame()) {
        w->CloseModel(nullptr, false);
        w->Destroy();
    }
    run_pending_events();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace

int run_program_tests(int argc, char **argv) { return run_in_program_window(argc, argv, false); }

int run_program_tests_from_the_start(int argc, char **argv) { return run_in_program_window(argc, argv, true); }

int run_tests_in_own_windows(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (only_listing()) return RUN_ALL_TESTS();
    if (int failed = start_program(argv[0])) return failed;
    setlocale(LC_NUMERIC, "C");
    unanswered_box_guard guard;
    guard.Register();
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
    guard.Unregister();
    close_frames();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace program_test
