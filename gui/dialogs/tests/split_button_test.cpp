// The split button in a real window: which presses and releases make a click, the arrow
// part hidden, and the looks after the pointer leaves or the focus goes.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/renderer.h>

#include "gui/dialogs/wxSplitButton.h"

namespace {

class SplitButton : public ::testing::Test {
protected:
    wxFrame *frame = nullptr;
    wxSplitButton *button = nullptr;
    int clicks = 0;
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("split"));
        // a frame's only child fills it: the button sits on a panel at its own size
        auto *host = new wxPanel(frame);
        button = new wxSplitButton(host, wxID_ANY, wxS("Check"), wxDefaultPosition, wxSize(120, 30));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { clicks++; });
        frame->Show();
        settle();
    }
    void TearDown() override
    {
        frame->Destroy();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; i++) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
        }
    }
    void mouse(wxEventType type, int x)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = 10;
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
};

TEST_F(SplitButton, OnlyAPressAndReleaseOnTheMainPartClick)
{
    struct Case {
        int down, up, clicks;
    } cases[] = {
        {10, 10, 1},   // 0: both on the main part
        {10, 110, 0},  // 1: released over the arrow part
        {99, 99, 1},   // 2: the last main-part pixel (120 - 20 = 100 is the arrow's first)
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        clicks = 0;
        mouse(wxEVT_LEFT_DOWN, cases[i].down);
        EXPECT_EQ(button->mainState, wxCONTROL_PRESSED) << i;
        mouse(wxEVT_LEFT_UP, cases[i].up);
        EXPECT_EQ(clicks, 0) << i << ": the click comes after the release is handled";
        settle();
        EXPECT_EQ(clicks, cases[i].clicks) << i;
        EXPECT_EQ(button->mainState, 0) << i;
    }
    // a press that leaves the button before the release is no click
    clicks = 0;
    mouse(wxEVT_LEFT_DOWN, 10);
    mouse(wxEVT_LEAVE_WINDOW, 10);
    mouse(wxEVT_LEFT_UP, 10);
    settle();
    EXPECT_EQ(clicks, 0);
}

TEST_F(SplitButton, WithoutTheArrowTheWholeButtonIsTheMainPart)
{
    EXPECT_FALSE(button->OnMainPart(110));
    button->ShowArrowButton(false);
    EXPECT_TRUE(button->OnMainPart(119));
    mouse(wxEVT_LEFT_DOWN, 115);
    mouse(wxEVT_LEFT_UP, 115);
    settle();
    EXPECT_EQ(clicks, 1);
    button->Enable(false);
    mouse(wxEVT_LEFT_DOWN, 10);
    mouse(wxEVT_LEFT_UP, 10);
    settle();
    EXPECT_EQ(clicks, 1) << "a disabled button does not click";
}

TEST_F(SplitButton, LooksFollowThePointerAndTheFocus)
{
    mouse(wxEVT_ENTER_WINDOW, 10);
    EXPECT_EQ(button->mainState, wxCONTROL_CURRENT);
    mouse(wxEVT_LEAVE_WINDOW, 10);
    EXPECT_EQ(button->mainState, 0);
    EXPECT_EQ(button->arrowState, 0);
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    button->ProcessWindowEvent(lost);
    EXPECT_EQ(button->mainState, wxCONTROL_CURRENT);
    EXPECT_EQ(button->arrowState, wxCONTROL_CURRENT);
    auto *sized = new wxSplitButton(button->GetParent(), wxID_ANY, wxS("A longer label"));
    EXPECT_GE(sized->GetMinSize().x, sized->GetTextExtent(wxS("A longer label")).x + 40);
}

}  // namespace
