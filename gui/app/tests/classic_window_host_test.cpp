// Docked output windows in the running program (under a private X server): the hosting of
// a classic engine window asked for from a worker and from the main thread, and the quit
// command of an output window while a classic model window's tool bar takes the engine's
// commands.
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "engine/runtime/gui_services.h"
#include "engine/session/simulation_setup.h"
#include "gui/app/classic_window_host.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/text_window.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorOutputWindow.h"
#include "gui/test_support/program_test_support.h"

namespace {

using namespace program_test;

TEST(ClassicWindowHost, AWorkersRequestGetsADockedWindowOnTheMainWindow)
{
    wxPelgorOutputWindow *window = nullptr;
    on_worker([&]() { window = newgui_host_classic_window("Pelgor_graphics", "Graph \xc3\xa9t\xc3\xa9", 120, 80); });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsDocked());
    EXPECT_EQ(window->GetEngineWindowProc(), graphics_window_proc);
    EXPECT_EQ(window->GetParent(), wxGetApp().GetMainTopWindow(false));
    EXPECT_EQ(window->GetTitle(), wxString::FromUTF8("Graph \xc3\xa9t\xc3\xa9"));
    // a small request still gets the smallest host; the caller shows it, and lists it
    // when it wants the output windows' commands to reach it
    EXPECT_EQ(window->GetSize(), wxSize(200, 200));
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(get_output_windows_list().empty());

    // on the main thread at once, and a larger size as asked
    wxPelgorOutputWindow *large = newgui_host_classic_window("Pelgor_text", "Listing", 640, 150);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetEngineWindowProc(), text_window_proc);
    EXPECT_EQ(large->GetSize(), wxSize(640, 200));
    window->Destroy();
    large->Destroy();
    run_pending_events();
}

int closes_posted = 0;
void count_close() { closes_posted++; }

TEST(OutputWindowQuit, AQueuedEngineQuitIsTheOnlyClose)
{
    // The engine's quit asks about unsaved changes on a worker before it closes the
    // application; the frame must not post a close of its own beside it, which would run
    // while the question waits.
    void (*was)() = gui_services.newgui_post_app_close;
    gui_services.newgui_post_app_close = count_close;
    closes_posted = 0;
    static tag_toolbar_record toolbar{};
    tag_toolbar_record *current = current_toolbar();
    set_current_toolbar(&toolbar);
    wxPelgorOutputWindow *window = newgui_host_classic_window("Pelgor_text", "Quit", 300, 200);
    ASSERT_NE(window, nullptr);
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    quit.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(quit);
    // The quit may go through more than one job and posted message before its close (a
    // loaded machine shows the gaps between them): wait for the close and for no job left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((closes_posted == 0 || engine_job_running()) && std::chrono::steady_clock::now() < deadline) {
        run_pending_events();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run_pending_events();
    set_current_toolbar(current);
    EXPECT_FALSE(engine_job_running());
    // the one close is the engine's, after its question about changes (none here)
    EXPECT_EQ(closes_posted, 1);
    gui_services.newgui_post_app_close = was;
    window->Destroy();
    run_pending_events();
}

}  // namespace
