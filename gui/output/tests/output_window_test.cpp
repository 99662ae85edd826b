// The output window frame and the list of open output windows: keeping a window open,
// closing one or all of them, and the window menu's grouping of strip windows.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorOutputWindow.h"

namespace {

// Opens real frames, puts them on the shared list of output windows, drives them by menu commands,
// direct calls and posted calls, and checks the list, the titles and what is shown. Posted calls
// act only when events run, so the tests pump the event queue before they check the outcome. The
// list outlives a single test, so the fixture empties it after each one.
void run_events()
{
    // Several rounds, because a handler can post further events; wxWidgets deletes a destroyed
    // frame in idle time, so pending events alone would not finish a close.
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

wxPelgorOutputWindow *listed_window(const wxString &title)
{
    // On the heap, since wxWidgets itself deletes a frame after Destroy.
    auto *window = new wxPelgorOutputWindow(nullptr, nullptr, title);
    output_window_append(window);
    return window;
}

void send_command(wxWindow *window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    // ProcessEvent runs the handler before it returns, so the kept state and title can be checked
    // without pumping events.
    window->GetEventHandler()->ProcessEvent(event);
}

class OutputWindows : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Forced, so that a window still kept open goes too and does not turn up in the next
        // test's list.
        close_output_windows(true);
        run_events();
        EXPECT_TRUE(get_output_windows_list().empty());
    }
};

TEST_F(OutputWindows, KeepOpenRefusesUnforcedClosesAndMarksTheTitle)
{
    wxPelgorOutputWindow *window = listed_window(wxS("Stock"));
    // With an empty suffix the title comparison below would pass without any mark.
    ASSERT_FALSE(GetMessageText(key_kept_suffix).empty());
    send_command(window, id_output_keep_open);
    EXPECT_TRUE(window->IsKeptOpen());
    EXPECT_EQ(window->GetTitle(), wxS("Stock") + GetMessageText(key_kept_suffix));
    send_command(window, id_output_close);  // 6411 asks without force
    EXPECT_FALSE(window->Close(false));
    run_events();
    ASSERT_EQ(get_output_windows_list().size(), 1u);
    // The same command takes the mark off again, after which an unforced close goes through.
    send_command(window, id_output_keep_open);
    EXPECT_EQ(window->GetTitle(), wxS("Stock"));
    send_command(window, id_output_close);
    run_events();
    EXPECT_TRUE(get_output_windows_list().empty());
}

TEST_F(OutputWindows, ClosingAllSkipsAKeptWindowUnlessForced)
{
    listed_window(wxS("a"));
    wxPelgorOutputWindow *kept = listed_window(wxS("b"));
    listed_window(wxS("c"));
    kept->SetKeptOpen(true);
    // The result counts the windows that stay: one of three here, none after the forced call.
    EXPECT_EQ(close_output_windows(false), 1);
    run_events();
    ASSERT_EQ(get_output_windows_list().size(), 1u);
    EXPECT_EQ(get_output_windows_list()[0], kept);
    // the exit closes with force: a kept window does not hold the program open
    EXPECT_EQ(close_output_windows(true), 0);
    run_events();
    EXPECT_TRUE(get_output_windows_list().empty());
}

TEST_F(OutputWindows, PostedCallsActInPostOrder)
{
    wxPelgorOutputWindow *window = listed_window(wxS("a"));
    newgui_show_output_windows();
    run_events();
    EXPECT_TRUE(window->IsShown());
    newgui_hide_output_windows();
    newgui_close_output_windows(1);
    EXPECT_EQ(get_output_windows_list().size(), 1u);  // nothing before the calls run
    run_events();
    EXPECT_TRUE(get_output_windows_list().empty());
}

TEST_F(OutputWindows, AWindowDestroyedWithoutACloseLeavesTheList)
{
    wxPelgorOutputWindow *window = listed_window(wxS("a"));
    // No close event and no pump: destruction alone must take the frame off the list, and a later
    // erase then finds nothing.
    delete window;
    EXPECT_TRUE(get_output_windows_list().empty());
    EXPECT_FALSE(output_window_erase(window));
}

TEST_F(OutputWindows, WindowMenuCountsGroupsOfStripWindowsFromTheNewest)
{
    wxPelgorOutputWindow *single = listed_window(wxS("Graph"));
    wxPelgorOutputWindow *strip1 = listed_window(wxS("Causes"));
    wxPelgorOutputWindow *strip2 = listed_window(wxS("Causes"));
    strip1->SetStripWindow(true);
    strip2->SetStripWindow(true);
    // entry 0 is the group of the two strip windows, entry 1 the single window
    wxPelgorOutputWindow::RaiseWindowMenuEntry(0);
    EXPECT_TRUE(strip1->IsShown());
    EXPECT_TRUE(strip2->IsShown());
    EXPECT_FALSE(single->IsShown());
    wxPelgorOutputWindow::RaiseWindowMenuEntry(2);  // beyond the list
    EXPECT_FALSE(single->IsShown());
    // The id is the first window id plus the entry number, so this picks entry 1, whichever frame
    // receives the command.
    send_command(strip2, id_output_window_first + 1);
    EXPECT_TRUE(single->IsShown());
    // a kept strip window keeps its group
    strip1->SetKeptOpen(true);
    single->Hide();
    strip2->Hide();
    wxPelgorOutputWindow::RaiseWindowMenuEntry(0);
    EXPECT_TRUE(strip2->IsShown());
    EXPECT_FALSE(single->IsShown());
}

TEST_F(OutputWindows, PlainFrameTypeAndDefaultFolderWithoutAMainWindow)
{
    wxPelgorOutputWindow *window = listed_window(wxS("a"));
    EXPECT_EQ(window->GetOutputWindowType(), 3);
    EXPECT_TRUE(wxPelgorOutputWindow::GetDefaultFolder(window).empty());
    // A frame without a parent has nothing to float on.
    EXPECT_FALSE(window->HasFlag(wxFRAME_FLOAT_ON_PARENT));
}

}  // namespace
