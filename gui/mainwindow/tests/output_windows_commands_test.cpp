// The main window's Output Windows commands in the running program: hide all, show all
// and close all, a kept window among them, and close all waiting while a game or live run
// draws into the windows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/output/output_window_ids.h"
#include "gui/output/output_windows_list.h"
#include "gui/output/wxPelgorGraphWidget.h"
#include "gui/output/wxPelgorGraphWindow.h"

namespace {

using namespace program_test;

// The window is a child of the main window and is never deleted here, since a wx top-level window
// destroys itself once closed. Adding it to the output list is a step of its own, and the
// close-all test reads that same list.
wxPelgorGraphWindow *open_graph_window(const wxString &title)
{
    auto *window = new wxPelgorGraphWindow(frame(), nullptr, title);
    window->graphWidget->RebuildGraph();
    window->Show();
    output_window_append(window);
    return window;
}

// Sends the menu event straight to the main window's handler, so the command has run when
// ProcessEvent returns. The pending events are then run because wx puts off part of the work, such
// as deleting closed windows.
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
    // A window kept open refuses an ordinary Close(false), so it shows that close all does more
    // than ask.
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
    EXPECT_TRUE(command_enabled(id_close_outputs, state));
    EXPECT_TRUE(command_enabled(id_show_outputs, state));
    // Only closing is held back in these modes; hiding leaves the windows in existence and stays
    // enabled.
    for (int mode : {run_mode_live, run_mode_game}) {
        state.run_mode = mode;
        EXPECT_FALSE(command_enabled(id_close_outputs, state)) << mode;
        EXPECT_TRUE(command_enabled(id_hide_outputs, state)) << mode;
    }
    ASSERT_TRUE(frame());
    wxMenuItem *item = frame()->GetMainMenuBar()->FindItem(id_close_outputs);
    ASSERT_TRUE(item);
    EXPECT_TRUE(frame()->GetMainMenuBar()->IsCommandBuilt(id_close_outputs));
}

// Answers the file chooser that the command shows, again while it stays open; then any
// message box with OK, counting them.
class answering : public wxTimer {
public:
    answering(std::string folder, std::string name) : m_folder(std::move(folder)), m_name(std::move(name))
    {
        Start(100);
    }
    ~answering() override { Stop(); }
    // The timer repeats every 100 ms. While the chooser is found, a tick answers it and returns;
    // once it has gone, later ticks answer message boxes instead. Boxes that appear before a file
    // was chosen are left alone and not counted.
    void Notify() override
    {
        if (choose_in_file_dialog(m_folder, m_name)) {
            chosen = true;
            return;
        }
        if (!chosen) return;
        boxes += for_each_native_window("gtk_message_dialog_get_type", [](void *box) {
            respond_native_dialog(box, response_ok);
            return true;
        });
    }
    bool chosen = false;
    int boxes = 0;

private:
    std::string m_folder, m_name;
};

TEST(OutputWindowsCommands, SavePictureThroughTheFileDialog)
{
    test_support::temp_folder temp("graph_png");
    wxPelgorGraphWindow *window = open_graph_window(wxS("Graph of Stock"));
    GraphSeries s;
    s.graphName = wxS("Stock");
    s.varName = wxS("Stock");
    s.x = {0, 1, 2};
    s.y = {1, 3, 2};
    window->graphWidget->AddSeries(s);
    window->graphWidget->RebuildGraph();
    window->SetClientSize(400, 300);
    run_pending_events();
    {
        // The timer must run before the command is sent, because ProcessEvent does not return
        // until the chooser is answered. The block ends the timer before the picture is read.
        answering answer(temp.path().string(), "stock.png");
        wxCommandEvent event(wxEVT_MENU, id_graph_save_picture);
        window->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(answer.chosen);
        EXPECT_EQ(answer.boxes, 0);
    }
    wxImage picture(wxString::FromUTF8(temp.file("stock.png")), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    // The picture is measured in physical pixels: a client area of 400 by 300 at a scale factor of
    // 2 gives 800 by 600. The actual client size is used because the window manager may not grant
    // the size requested.
    EXPECT_EQ(picture.GetSize(), window->GetClientSize() * window->GetContentScaleFactor());
    window->Close(true);
    run_pending_events();
}

}  // namespace
