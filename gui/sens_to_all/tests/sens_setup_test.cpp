// The sensitivity-to-all set-up panel: the lists its ticked rows make, its list files, and
// the grid's columns as it is resized.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "gui/sens_to_all/sens_to_all_lists.h"
#include "gui/sens_to_all/wxPelgorSensitivityToAllPanel.h"

namespace {

class SensSetup : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("setup"));
        panel = new wxPelgorSensitivityToAllPanel(frame, nullptr, wxString());
    }
    void TearDown() override { frame->Destroy(); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> names;
        for (int row = 0; row < panel->GetRowCount(); row++) names.push_back(panel->GetRowName(row).utf8_string());
        return names;
    }
    wxFrame *frame = nullptr;
    wxPelgorSensitivityToAllPanel *panel = nullptr;
};

TEST_F(SensSetup, TickedRowsMakeBothLists)
{
    panel->AddPayoffRow(wxS("Profit"), 1.0);
    panel->AddPayoffRow(wxS("Sales[north]"), 2.0);
    panel->AddPayoffRow(wxS("Sales[south]"), 1.0);
    EXPECT_TRUE(panel->IsRowTicked(0) && panel->IsRowTicked(1));
    wxArrayString payoff, save;
    panel->SavePayoffToArray(&payoff);
    panel->SaveSelectionToArray(&save);
    ASSERT_EQ(payoff.size(), 6u);
    EXPECT_EQ(payoff[0].utf8_string(), "*P");
    EXPECT_EQ(payoff[1].utf8_string(), "Profit/1.0");
    EXPECT_EQ(payoff[3].utf8_string(), "Sales[north]/1.0");
    // the save list names variables, each once
    ASSERT_EQ(save.size(), 2u);
    EXPECT_EQ(save[1].utf8_string(), "Sales");

    // an unticked row makes no payoff line and no series; none ticked, nothing
    panel->SetRowTicked(0, false);
    payoff.clear();
    save.clear();
    panel->SavePayoffToArray(&payoff);
    panel->SaveSelectionToArray(&save);
    EXPECT_EQ(payoff.size(), 4u);
    EXPECT_EQ(save.size(), 1u);
    panel->SetRowTicked(1, false);
    panel->SetRowTicked(2, false);
    EXPECT_FALSE(panel->HasCheckedRow());

    // the main window's control lines name the method once, however often they are set
    sens_to_all_lists lists;
    lists.SetConstants({});
    lists.SetConstants({wxS("Birth rate")});
    std::vector<std::string> control;
    lists.GetSensToAllControlLines(&control);
    EXPECT_EQ(control, (std::vector<std::string>{"400,A", "Birth rate"}));
}

TEST_F(SensSetup, ListFilesRoundTripAndLoadNames)
{
    wxString path = wxFileName::CreateTempFileName(wxS("sensall"));
    {
        std::ofstream out(path.utf8_string());
        out << "  Sales/2  \n/x\n\nProfit\n";
    }
    ASSERT_TRUE(panel->LoadPayoffList(path));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Sales", "/x", "", "Profit"}));
    EXPECT_TRUE(panel->IsRowTicked(3));
    ASSERT_TRUE(panel->WritePayoffList(path));
    panel->AddPayoffRow(wxS("extra"), 1.0);
    ASSERT_TRUE(panel->LoadPayoffList(path));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Sales", "/x", "", "Profit"}));
    std::remove(path.utf8_str());
    EXPECT_FALSE(panel->LoadPayoffList(path));
    EXPECT_EQ(panel->GetRowCount(), 4) << "a file that cannot be read leaves the rows";
}

// Resizing the grid gives the name column what the tick column leaves (the tick column
// keeps its own width), and never less than 20 pixels.
TEST_F(SensSetup, OnlyTheNameColumnFollowsTheGridWidth)
{
    panel->AddPayoffRow(wxS("Population"), 1.0);
    wxGrid *grid = panel->GetGrid();
    auto resize = [&](int width) {
        grid->SetSize(wxSize(width, 200));
        wxSizeEvent event(grid->GetSize(), grid->GetId());
        event.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(event);
    };
    resize(400);
    const int tick = grid->GetColSize(0);
    EXPECT_GT(tick, 0);
    EXPECT_EQ(grid->GetColSize(1), grid->GetClientSize().x - tick - 1);
    resize(600);
    EXPECT_EQ(grid->GetColSize(0), tick) << "the tick column does not widen";
    EXPECT_EQ(grid->GetColSize(1), grid->GetClientSize().x - tick - 1);
    resize(tick + 5);
    EXPECT_EQ(grid->GetColSize(0), tick);
    EXPECT_EQ(grid->GetColSize(1), 20);
}

}  // namespace
