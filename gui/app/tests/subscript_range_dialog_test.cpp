// The subscript range selection dialog on a model opened in the running program: which
// ranges it lists and in what order, the list form's enabling rules and result, a range
// chosen twice, and the single form.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>

#include "engine/runtime/tests/test_support.h"
#include "gui/app/tests/user_actions.h"
#include "gui/test_support/program_test_support.h"
#include "gui/equations/wxPelgorSubscriptRangeSelectionDialog.h"

namespace {

using namespace program_test;

// Each test opens a small model written to its own temporary folder, builds the dialog over it and
// reads back its lists, enabling and result string. SetUp writes the model, opens it and checks it
// before any dialog exists, because the dialog lists what the model holds after that check. Choose
// picks an entry by name through the user-action helper, while some steps set a selection directly
// to reach a state without the enabling rules running. TearDown closes the model while its folder
// still exists.
class RangeDialog : public ::testing::Test {
protected:
    // the test's own folder: two runs at once never share the model
    test_support::temp_folder own{"range_dialog"};
    // Members are built in declaration order, so own must stay above folder, which reads its path.
    std::filesystem::path folder = own.path();
    void SetUp() override
    {
        const std::string path = (folder / "ranges.mdl").string();
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the model is opened.
        std::ofstream(path) << "{UTF-8}\n"
                               "age: young, old ~~|\n"
                               "Region: north, south, east ~~|\n"
                               "zone: z1, z2 ~~|\n"
                               "coast: north, south ~~|\n"
                               "land <-> Region ~~|\n"
                               "x[Region, age] = 1 ~~|\n"
                               "y[zone] = 2 ~~|\n"
                               "INITIAL TIME = 0 ~~|\nFINAL TIME = 10 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\n";
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path.c_str())));
        frame()->CheckModel(true, false);  // the check settles which range heads which family
        message_report_take();
        run_pending_events();
    }
    void TearDown() override
    {
        close_shown_model();
    }
    static void Choose(wxPelgorSubscriptRangeSelectionDialog &dialog, int position, const wxString &name)
    {
        wxChoice *choice = dialog.GetChoice(position);
        // FindString ignores case by default; an empty name finds the list form's empty entry.
        choose(choice, choice->FindString(name));
    }
};

TEST_F(RangeDialog, ListFormOrderEnablingAndResult)
{
    wxPelgorSubscriptRangeSelectionDialog dialog(wxPelgorSubscriptRangeSelectionDialog::list_form, wxString(), frame(),
                                                 frame());
    wxArrayString expected;
    // Capital R (82) sorts before small a (97), so Region precedes age. The leading empty entry
    // stands for no range.
    for (const char *name : {"", "Region", "age", "coast", "zone"}) expected.Add(wxString::FromUTF8(name));
    EXPECT_EQ(dialog.GetListOfSubscriptRangesInModel(), expected)
        << "upper case first; land, whose family Region heads, left out";
    EXPECT_EQ(dialog.GetSelectedSubscripts(), wxString()) << "no range: no brackets";

    Choose(dialog, 0, wxS("Region"));
    Choose(dialog, 1, wxS("age"));
    Choose(dialog, 2, wxString());
    EXPECT_TRUE(dialog.GetChoice(2)->IsEnabled());
    // A position opens only when the one before it is filled: with 0 and 1 chosen, 2 is free to
    // use and 3 to 7 stay shut.
    for (int i = 3; i < 8; i++) EXPECT_FALSE(dialog.GetChoice(i)->IsEnabled()) << i;
    EXPECT_FALSE(dialog.GetEditButton(2)->IsEnabled()) << "nothing to edit at an empty position";
    EXPECT_TRUE(dialog.GetEditButton(0)->IsEnabled());
    EXPECT_EQ(dialog.GetSelectedSubscripts(), wxS("[Region,age]"));

    // emptying position 2 (index 1) leaves the third's range out of the result
    Choose(dialog, 2, wxS("zone"));
    Choose(dialog, 1, wxString());
    EXPECT_FALSE(dialog.GetChoice(2)->IsEnabled());
    EXPECT_EQ(dialog.GetChoice(2)->GetStringSelection(), wxS("zone"));
    EXPECT_EQ(dialog.GetSelectedSubscripts(), wxS("[Region]"));

    // one range at two positions is refused, a disabled one included
    static wxString refused;
    // The lambda captures nothing, so the text it records has to be a static variable.
    wxPelgorSubscriptRangeSelectionDialog::SetRefusalHookForTest([](const wxString &text) { refused = text; });
    // SetStringSelection sends no event, so position 3 stays disabled while it holds a second
    // Region.
    dialog.GetChoice(3)->SetStringSelection(wxS("Region"));
    // The dialog must be showing first, or IsShown could not tell a refused OK from an accepted
    // one.
    dialog.Show();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.OnOK(ok);
    EXPECT_TRUE(refused.Contains(wxS("Region")));
    EXPECT_TRUE(dialog.IsShown());
    refused.clear();
    // Entry 0 is the empty one, so Region is left at position 0 alone and OK goes through.
    dialog.GetChoice(3)->SetSelection(0);
    dialog.OnOK(ok);
    EXPECT_TRUE(refused.empty());
    EXPECT_FALSE(dialog.IsShown());
    wxPelgorSubscriptRangeSelectionDialog::SetRefusalHookForTest(nullptr);

    // the lists built again keep every selection that still exists
    Choose(dialog, 1, wxS("age"));
    dialog.RefreshSubscriptChoices();
    EXPECT_EQ(dialog.GetChoice(0)->GetStringSelection(), wxS("Region"));
    EXPECT_EQ(dialog.GetChoice(1)->GetStringSelection(), wxS("age"));
    EXPECT_EQ(dialog.GetChoice(2)->GetStringSelection(), wxS("zone"));
}

TEST_F(RangeDialog, SingleFormGivesTheBareName)
{
    wxPelgorSubscriptRangeSelectionDialog dialog(wxPelgorSubscriptRangeSelectionDialog::single_form, wxS("region"),
                                                 frame(), frame());
    // The list form's five entries less the empty one.
    EXPECT_EQ(dialog.GetChoice(0)->GetCount(), 4u) << "no empty entry";
    EXPECT_EQ(dialog.GetChoice(1), nullptr);
    // The name given as region comes back in the model's own spelling.
    EXPECT_EQ(dialog.GetSelectedSubscripts(), wxS("Region"));
    wxPelgorSubscriptRangeSelectionDialog unknown(wxPelgorSubscriptRangeSelectionDialog::single_form, wxS("land"),
                                                  frame(), frame());
    // land is not among the listed ranges, so nothing is selected and the result is empty.
    EXPECT_EQ(unknown.GetSelectedSubscripts(), wxString());
}

}  // namespace
