// The pick-one list: the preselection, the choice made and a cancel.
#include "gui/app_support/list_chooser.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/timer.h>

namespace {

// Answers the next modal dialog: records what it preselected, picks choose (or cancels
// when choose is -1).
struct list_answer {
    int preselected = -2;
};

int choose_with(const wxArrayString &items, int selected, int choose, list_answer *seen)
{
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        for (wxWindow *w : wxTopLevelWindows) {
            auto *dialog = dynamic_cast<wxSingleChoiceDialog *>(w);
            if (!dialog || !dialog->IsModal()) continue;
            seen->preselected = dialog->GetSelection();
            if (choose >= 0) dialog->SetSelection(choose);
            dialog->EndModal(choose >= 0 ? wxID_OK : wxID_CANCEL);
            driver.Stop();
            return;
        }
    });
    driver.Start(30);
    return ChooseOneFromList(nullptr, wxS("Choose a sheet"), items, selected);
}

TEST(ListChooser, PreselectsChoosesAndCancels)
{
    wxArrayString items;
    for (const char *t : {"Sheet1", "Data", "Notes"}) items.Add(wxString::FromUTF8(t));
    struct {
        int row, selected, choose, result, preselected;
    } cases[] = {
        {1, 1, 2, 2, 1},     // the preselected entry is marked; the choice comes back
        {2, -1, 0, 0, 0},    // no preselection: the toolkit marks the first
        {3, 2, -1, -1, 2},   // cancel
        {4, 7, 1, 1, 0},     // a preselection past the end is ignored
    };
    for (const auto &c : cases) {
        list_answer seen;
        EXPECT_EQ(choose_with(items, c.selected, c.choose, &seen), c.result) << "row " << c.row;
        EXPECT_EQ(seen.preselected, c.preselected) << "row " << c.row;
    }
    EXPECT_EQ(ChooseOneFromList(nullptr, wxS("Empty"), wxArrayString(), 0), -1) << "nothing to choose";
}

}  // namespace
