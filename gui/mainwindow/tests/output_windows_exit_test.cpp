// Quitting the running program with a kept graph window open: the window is closed with
// the rest and the shut-down goes through.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"

namespace {

using namespace program_test;

TEST(OutputWindowsExit, AKeptWindowDoesNotCancelTheExit)
{
    // the program ends here, and no test can follow: it runs only by itself (as CTest runs
    // each test), not in a run of the whole program
    if (testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "ends the program: run it alone";
    ASSERT_TRUE(frame());
    // without a parent: the main window's end does not take it along
    auto *kept = new wxPelgorGraphWindow(nullptr, nullptr, wxS("kept"));
    kept->graphWidget->RebuildGraph();
    kept->Show();
    output_window_append(kept);
    kept->SetKeptOpen(true);
    EXPECT_FALSE(kept->Close(false));  // an ordinary close is refused
    run_pending_events();
    frame()->CloseModel(nullptr, false);
    wxGetApp().CloseAll(0);
    run_pending_events();
    EXPECT_TRUE(wxGetApp().GetOutputWindowsList().empty());
    EXPECT_EQ(wxGetApp().GetTopWindowCount(), 0);
}

}  // namespace
