// The model-test panel on the running program's model, under a private X server: its
// lists and filters, the test inputs each constraint row selects, the settings it writes
// into the engine, and the runs of its buttons with their report.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/choice.h>
#include <wx/listbox.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "engine/analysis/plausor_tests.h"
#include "gui/test_support/program_test_support.h"
#include "gui/dialogs/wxPelgorPlausorPanel.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {
using namespace program_test;

std::vector<wxString> rows(const wxItemContainerImmutable *list)
{
    std::vector<wxString> texts;
    for (unsigned i = 0; i < list->GetCount(); i++) texts.push_back(list->GetString(i));
    return texts;
}

std::vector<int> selected(wxListBox *list)
{
    std::vector<int> at;
    for (unsigned i = 0; i < list->GetCount(); i++)
        if (list->IsSelected(static_cast<int>(i))) at.push_back(static_cast<int>(i));
    return at;
}

// The text of the test report window; empty when none is open.
wxString report_text()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *text = dynamic_cast<wxPelgorTextWindow *>(w); text && text->GetTitle() == wxS("Plausor test results"))
            return text->GetText();
    return wxString();
}

class PlausorPanel : public testing::Test {
protected:
    void SetUp() override
    {
        plausor_settings() = tag_plausor_settings{};
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/plausor_ranges.mdl",
                                    folder.file("tests.mdl")));
        ASSERT_EQ(session_model(), frame()->GetModel());
        // as the Plausor tool does before the panel opens
        ASSERT_TRUE(prepare_simulation(-1, 0));
    }
    void TearDown() override
    {
        plausor_settings() = tag_plausor_settings{};
        close_shown_model();
    }
    test_support::temp_folder folder{"plausor_panel"};
};

TEST_F(PlausorPanel, ListsConstraintsTestInputsAndRangeNumbers)
{
    wxPelgorPlausorPanel panel(frame(), frame());
    EXPECT_EQ(rows(panel.GetConstraintList()),
              (std::vector<wxString>{wxS("All test inputs"), wxS("No test inputs"), wxS("fails"), wxS("holds"),
                                     wxS("later")}));
    ASSERT_EQ(panel.GetTestInputList()->GetCount(), 1u);
    EXPECT_EQ(panel.GetTestInputList()->GetString(0), wxS("a > 1")) << "what the test input states, as the report shows it";
    // the range minima 2, 2.7 and 10 as they are, in numeric order
    EXPECT_EQ(rows(panel.GetFirstFilter()), (std::vector<wxString>{wxS("(any)"), wxS("2"), wxS("2.7"), wxS("10")}));
    EXPECT_EQ(panel.GetFirstFilter()->GetSelection(), 0);
    EXPECT_FALSE(panel.GetSecondFilter()->IsEnabled()) << "no constraint has a range maximum";
    EXPECT_EQ(panel.GetDisplayChoice()->GetSelection(), 3) << "the option never set shows as the default";
}

TEST_F(PlausorPanel, ConstraintRowsSelectTheirTestInputs)
{
    wxPelgorPlausorPanel panel(frame(), frame());
    wxListBox *inputs = panel.GetTestInputList();
    const struct {
        int row;
        std::vector<int> selected;
    } cases[] = {
        {0, {0}},  // 1: all test inputs
        {1, {}},   // 2: none
        {4, {0}},  // 3: "later" names the test input in its condition
        {3, {}},   // 4: "holds" names none: the selection is cleared
        {9, {}},   // 5: no such row
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        inputs->SetSelection(0);
        panel.ChooseConstraintRow(cases[i].row);
        EXPECT_EQ(selected(inputs), cases[i].selected) << "case " << i + 1;
    }
}

TEST_F(PlausorPanel, WritesFiltersChoicesAndDisplayIntoTheEngine)
{
    {
        wxPelgorPlausorPanel panel(frame(), frame());
        panel.GetFirstFilter()->SetSelection(2);  // 2.7
        panel.GetTestInputList()->SetSelection(0);
        panel.ApplySettings();
        EXPECT_EQ(plausor_settings().filter[0], 2.7f);
        EXPECT_EQ(plausor_settings().filter[1], static_cast<float>(missing_value));
        EXPECT_EQ(plausor_entry_state(plausor_test_node(0)), 1);
        panel.GetDisplayChoice()->SetSelection(1);
        wxCommandEvent choice(wxEVT_CHOICE, panel.GetDisplayChoice()->GetId());
        choice.SetEventObject(panel.GetDisplayChoice());
        panel.GetDisplayChoice()->GetEventHandler()->ProcessEvent(choice);
        EXPECT_EQ(plausor_settings().draw, plausor_draw_failed);
    }
    // a new panel shows the engine's choice; its test list is built anew, nothing chosen
    wxPelgorPlausorPanel again(frame(), frame());
    EXPECT_EQ(again.GetDisplayChoice()->GetSelection(), 1);
    EXPECT_EQ(selected(again.GetTestInputList()), std::vector<int>{});
}

TEST_F(PlausorPanel, RunAllWritesTheReportAndTheFilterLeavesOtherRangesOut)
{
    wxPelgorPlausorPanel panel(frame(), frame());
    const wxString before = report_text();
    panel.OnRunAll();
    const wxString all = report_text().Mid(before.length());
    // the report of pelgor-cli plausor on this model, line for line: fails (a = TIME
    // against 5) scores 1 - 15/50 = 0.7, so 2.7 of 3 checks hold
    const wxString expected = wxS("Testing fails\nfails: the consequence failed at time 5\n--------------\n\n"
                                  "Testing holds\n--------------\n\n"
                                  "Testing later\nTest inputs :\n    a > 1\n--------------\n\n"
                                  "*****************\nConstraints passed 2, failed 1, tested 3\nTest index 0.2\n"
                                  "90% of 3 checks passed");
    EXPECT_TRUE(all.Contains(expected)) << all;
    EXPECT_FALSE(engine_job_running());

    // only a first range number of exactly 2 passes: 2.7 and 10 are not tested
    panel.GetFirstFilter()->SetSelection(1);
    const wxString before_filtered = report_text();
    panel.OnRunAll();
    const wxString filtered = report_text().Mid(before_filtered.length());
    EXPECT_TRUE(filtered.Contains(wxS("Testing holds"))) << filtered;
    EXPECT_FALSE(filtered.Contains(wxS("Testing fails"))) << filtered;
    EXPECT_FALSE(filtered.Contains(wxS("Testing later"))) << filtered;
    EXPECT_TRUE(filtered.Contains(wxS("Constraints passed 1, failed 0, tested 1"))) << filtered;
}

TEST_F(PlausorPanel, RunOneTestsTheChosenConstraintOnly)
{
    wxPelgorPlausorPanel panel(frame(), frame());
    panel.GetConstraintList()->SetSelection(0);  // a fixed row runs nothing
    const wxString before = report_text();
    panel.OnRunOne();
    EXPECT_EQ(report_text(), before);
    panel.GetConstraintList()->SetSelection(3);  // holds
    panel.OnRunOne();
    const wxString one = report_text().Mid(before.length());
    EXPECT_TRUE(one.Contains(wxS("Testing holds"))) << one;
    EXPECT_FALSE(one.Contains(wxS("Testing fails"))) << one;
}

TEST_F(PlausorPanel, TheToolOpensThePanelOnlyForAModelWithTests)
{
    bool shown = false;
    after_timer close([&shown] {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *panel = dynamic_cast<wxPelgorPlausorPanel *>(w); panel && panel->IsModal()) {
                shown = true;
                wxYield();
                std::system(("import -window root '" + std::string(PELGOR_SHOT_DIR) + "/plausor_panel.png'").c_str());
                panel->EndModal(wxID_CANCEL);
            }
    });
    close.Start(200);
    wxCommandEvent tool(wxEVT_MENU, 6255);
    frame()->GetEventHandler()->ProcessEvent(tool);
    EXPECT_TRUE(shown);

    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl",
                                folder.file("none.mdl")));
    shown = false;
    repeated_dialog_answers ok(response_ok);
    frame()->GetEventHandler()->ProcessEvent(tool);
    close.Stop();
    EXPECT_FALSE(shown) << "a model without tests gets its message and no panel";
}

}  // namespace
