// The selection history of workbench variables and its pane (Tools > Variable List) in a
// real main window under a private X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/listbox.h>

#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/text_output.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/wxPelgorVariableList.h"

namespace {

using namespace sketch_window_test;

class SelectionHistory : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_quiet_messages(1); }
    void SetUp() override
    {
        std::string text = std::string("{UTF-8}\na = 1 ~~|\nb = a ~~|\n") + control_lines + view_head + sketch_end;
        frame = new wxPelgorTopWindow();
        ASSERT_NE(show_model(frame, folder.file("model.mdl"), text), nullptr);
    }
    void TearDown() override
    {
        if (frame) {
            frame->Close(true);
            pump_events();
        }
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        pump_events();
    }
    std::vector<wxString> listed()
    {
        std::vector<wxString> out;
        wxListBox *list = frame->GetSelectionHistoryPane()->GetList();
        for (unsigned i = 0; i < list->GetCount(); i++) out.push_back(list->GetString(i));
        return out;
    }

    test_support::temp_folder folder{"selection_history"};
    wxPelgorTopWindow *frame = nullptr;
};

TEST_F(SelectionHistory, PaneListsEveryPickInOrder)
{
    frame->OnSelectionHistoryClear();  // the model's own workbench variable went first
    frame->SetWorkBenchVar(wxS("a"), false);
    frame->SetWorkBenchVar(wxS("b"), false);
    Command(id_variable_list);
    ASSERT_NE(frame->GetSelectionHistoryPane(), nullptr);
    wxAuiPaneInfo &pane = wxAuiManager::GetManager(frame)->GetPane(frame->GetSelectionHistoryPane());
    ASSERT_TRUE(pane.IsOk());
    EXPECT_TRUE(pane.IsShown());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(listed(), (std::vector<wxString>{wxS("a"), wxS("b")}));

    // picks that follow reach the pane; the last entry is not repeated; a pause adds nothing
    frame->SetWorkBenchVar(wxS("a"), false);
    frame->SetWorkBenchVar(wxS("a"), false);
    frame->PauseSelectionHistory();
    frame->SetWorkBenchVar(wxS("b"), false);
    frame->ResumeSelectionHistory();
    EXPECT_EQ(listed(), (std::vector<wxString>{wxS("a"), wxS("b"), wxS("a")}));
    EXPECT_EQ(frame->GetWorkBenchHistoryPos(), 2);

    // the command again keeps the one pane
    wxPelgorVariableList *before = frame->GetSelectionHistoryPane();
    Command(id_variable_list);
    EXPECT_EQ(frame->GetSelectionHistoryPane(), before);
}
}  // namespace
