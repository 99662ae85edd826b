// The selectable label: which part of a text a click picks, and a real click on a label
// handing the picked name to the workbench callback.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "gui/output/SetWorkBenchVarCallbackClass.h"
#include "gui/output/wxPelgorSelectableLabel.h"

namespace {

// The column is a character index into the text and the picked range is half open. Population
// fills 0 to 9, the bracket opens at 10 and closes at 16, so the name alone is 0 to 10 and the
// whole reference 0 to 17.
TEST(SelectableLabel, ClickPicksTheNameOrTheWholeReference)
{
    const wxString text = wxS("Population[North] (run one)");
    struct row {
        int n;
        long column;
        bool picked;
        long from, to;
    } rows[] = {
        {1, 3, true, 0, 10},   // on the letters of the name: the name alone
        {2, 12, true, 0, 17},  // on the subscripts: the whole reference
        {3, 10, true, 0, 17},  // on the bracket itself
    };
    // Both ends start at -1, so a call that leaves them unset can't pass as a match.
    for (const row &r : rows) {
        long from = -1, to = -1;
        EXPECT_EQ(wxPelgorSelectableLabel::PickNameRange(text, r.column, &from, &to), r.picked) << "row " << r.n;
        EXPECT_EQ(from, r.from) << "row " << r.n;
        EXPECT_EQ(to, r.to) << "row " << r.n;
    }
    // Three blanks lead this text: column 1 falls on a blank and picks nothing, while column 5 is
    // inside the first word, whose range must start at 3 rather than at 0.
    long from = -1, to = -1;
    EXPECT_FALSE(wxPelgorSelectableLabel::PickNameRange(wxS("   Birth rate"), 1, &from, &to));  // before it
    EXPECT_TRUE(wxPelgorSelectableLabel::PickNameRange(wxS("   Birth rate"), 5, &from, &to));
    EXPECT_EQ(from, 3);
}

// Keeps the last text handed over; the name stays empty until a click reaches the callback.
struct recorded_workbench : SetWorkBenchVarCallbackClass {
    wxString name;
    void SetWorkBenchVar(const wxString &variable) override { name = variable; }
};

TEST(SelectableLabel, SizedToItsTextAndKeepsItsColour)
{
    wxFrame frame(nullptr, wxID_ANY, wxS("labels"));
    wxPelgorSelectableLabel label(&frame, nullptr, wxS("Stock"), frame.GetFont(), *wxRED,
                                  wxTE_READONLY | wxTE_CENTRE | wxNO_BORDER);
    // The minimum width is the text's own extent plus 10 pixels, so it follows the font and the
    // label's text.
    EXPECT_EQ(label.GetMinSize().x, label.GetTextExtent(wxS("Stock")).x + 10);
    EXPECT_EQ(label.GetOwnColour(), *wxRED);
    EXPECT_EQ(label.GetValue(), wxS("Stock"));
    EXPECT_EQ(label.GetName(), wxS("text"));
    // A size of 0 must not reach the label's font: SetLabelFont has to leave it at 1 point or
    // more.
    wxFont tiny = frame.GetFont();
    tiny.SetPointSize(0);
    label.SetLabelFont(tiny);
    EXPECT_GE(label.GetFont().GetPointSize(), 1);
}

// Ten rounds with a sleep in each take at least 100 ms, which gives the display server time to
// deliver events that a single yield would miss.
void run_events()
{
    for (int i = 0; i < 10; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
}

TEST(SelectableLabel, AClickOnANameMakesItTheWorkbenchVariable)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("labels"));
    recorded_workbench workbench;
    auto *label = new wxPelgorSelectableLabel(frame, &workbench, wxS("Population[North] (run)"), frame->GetFont(),
                                              *wxBLACK, wxTE_READONLY | wxNO_BORDER);
    frame->SetClientSize(400, 100);
    frame->Show();
    // The simulated mouse works in screen coordinates, so the label must really be on screen
    // before its position is read; the wait gives up after 100 rounds.
    for (int i = 0; i < 100 && !label->IsShownOnScreen(); i++) run_events();
    run_events();
    // the middle of the word Population
    wxPoint at = label->ClientToScreen(wxPoint(label->GetTextExtent(wxS("Popul")).x, label->GetSize().y / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    run_events();
    mouse.MouseClick();
    run_events();
    EXPECT_EQ(workbench.name, wxS("Population"));
    frame->Destroy();
    run_events();
}

}  // namespace
