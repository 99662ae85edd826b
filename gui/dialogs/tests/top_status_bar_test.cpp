// The main window's status bar in a real frame: three fields that keep 4 : 4 : 1 of the
// bar's width.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "gui/dialogs/wxPelgorTopStatusBar.h"

namespace {

TEST(TopStatusBar, ThreeFieldsShareTheWidthFourFourOne)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("status"));
    auto *bar = new wxPelgorTopStatusBar(frame);
    frame->SetStatusBar(bar);
    EXPECT_EQ(bar->GetFieldsCount(), 3);
    EXPECT_EQ(bar->GetOwner(), frame);
    EXPECT_EQ(bar->GetName(), wxS("statusBar"));
    frame->Show();
    for (int width : {600, 1200}) {
        frame->SetSize(width, 300);
        frame->SendSizeEvent();
        for (int i = 0; i < 5; i++) wxTheApp->Yield(true);
        wxRect rects[3];
        for (int f = 0; f < 3; f++) ASSERT_TRUE(bar->GetFieldRect(f, rects[f])) << width;
        // within a few pixels of the borders between the fields and the size grip
        EXPECT_NEAR(rects[0].width, rects[1].width, 2) << width;
        EXPECT_NEAR(rects[0].width, 4.0 * rects[2].width, 12) << width;
        EXPECT_NEAR(rects[2].width, bar->GetClientSize().x / 9.0, 12) << width;
    }
    frame->Destroy();
}

}  // namespace
