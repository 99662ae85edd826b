// The mains of the test programs that run inside the program.
#include "gui/test_support/program_start.h"

#include <clocale>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include "engine/session/simulation_setup.h"
#include "gui/app_support/message_report.h"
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
// left behind: the working folder (opening a model moves it into the model's folder, which
// the test then deletes: the file dialogs and file addresses would fail on it), the message
// window, and the start's empty model, untitled.
class start_state_keeper : public testing::EmptyTestEventListener {
public:
    start_state_keeper() : m_folder(wxGetCwd()) {}

    void OnTestEnd(const testing::TestInfo &) override
    {
        wxSetWorkingDirectory(m_folder);
        if (wxPelgorTextWindow *messages = open_message_window()) messages->Destroy();
        run_pending_events();
        message_report_take();
        wxPelgorTopWindow *w = frame();
        if (!w) return;
        if (!w->GetModel() || !w->GetModelFileName().empty()) {
            w->CloseModel(nullptr, false);
            w->OpenModelFile(wxString());
            message_report_take();
            run_pending_events();
        }
    }

private:
    wxString m_folder;
};

}  // namespace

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
    if (from_the_start) testing::UnitTest::GetInstance()->listeners().Append(new start_state_keeper);
    int result = RUN_ALL_TESTS();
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
