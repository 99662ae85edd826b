// The main window's Output Windows commands in the running program: hide all, show all
// and close all, a kept window among them, and close all waiting while a game or live run
// draws into the windows.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "gui/app/tests/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"

namespace {

using namespace program_test;

wxPelgorGraphWindow *open_graph_window(const wxString &title)
{
    auto *window = new wxPelgorGraphWindow(frame(), nullptr, title);
    window->graphWidget->RebuildGraph();
    window->Show();
    output_window_append(window);
    return window;
}

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame());
    frame()->GetEventHandler()->ProcessEvent(event);
    run_pending_events();
}

TEST(OutputWindowsCommands, HideShowAndCloseAll)
{
    ASSERT_TRUE(frame());
    wxPelgorGraphWindow *first = open_graph_window(wxS("one"));
    wxPelgorGraphWindow *kept = open_graph_window(wxS("two"));
    kept->SetKeptOpen(true);
    run_pending_events();
    command(id_hide_outputs);
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(kept->IsShown());
    command(id_show_outputs);
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(kept->IsShown());
    command(id_close_outputs);  // forced: the kept window goes too
    EXPECT_TRUE(wxGetApp().GetOutputWindowsList().empty());
}

TEST(OutputWindowsCommands, CloseAllWaitsForTheEndOfALiveRunOrGame)
{
    tag_menu_state state;
    EXPECT_TRUE(command_allowed(id_close_outputs, state));
    EXPECT_TRUE(command_allowed(id_show_outputs, state));
    for (int mode : {1, 2}) {
        state.run_mode = mode;
        EXPECT_FALSE(command_allowed(id_close_outputs, state)) << mode;
        EXPECT_TRUE(command_allowed(id_hide_outputs, state)) << mode;
    }
    ASSERT_TRUE(frame());
    wxMenuItem *item = frame()->GetMainMenuBar()->FindItem(id_close_outputs);
    ASSERT_TRUE(item);
    EXPECT_TRUE(frame()->GetMainMenuBar()->IsCommandBuilt(id_close_outputs));
}

}  // namespace

int main(int argc, char **argv) { return program_test::run_program_tests(argc, argv, true); }
