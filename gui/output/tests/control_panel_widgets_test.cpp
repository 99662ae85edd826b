// The triple slider driven by mouse events (which thumb a press takes, how far a drag may
// move it, what the parent hears) and the docking looks of the pane manager.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "gui/output/wxPelgorAuiManager.h"
#include "gui/output/wxPelgorTripleSlider.h"

namespace {

void pump()
{
    for (int i = 0; i < 5; i++) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

class TripleSlider : public ::testing::Test {
protected:
    static constexpr int width = 212, height = 80;

    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("slider"), wxDefaultPosition, wxSize(400, 200));
        // the slider keeps its own size: no sizer stretches it
        slider = new wxPelgorTripleSlider(frame, wxID_ANY, 0, 100, 0, 100, wxPoint(0, 0), wxSize(width, height));
        frame->Bind(wxEVT_SLIDER, [this](wxCommandEvent &e) { moves.push_back({e.GetInt(), e.GetExtraLong()}); });
        frame->Bind(wxEVT_SCROLL_CHANGED, [this](wxCommandEvent &e) {
            if (e.GetString() == wxS("update")) updates++;
        });
        frame->Show();
        pump();
        slider->SetSize(width, height);
        slider->SetValues(10, 90, 50, 0, 100);
    }
    void TearDown() override
    {
        frame->Destroy();
        pump();
    }
    void Mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetEventObject(slider);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        slider->ProcessWindowEvent(event);
    }
    // Presses at (x, y from the top), drags by dx in one move and releases.
    void Drag(int x, int y, int dx)
    {
        Mouse(wxEVT_LEFT_DOWN, x, y);
        Mouse(wxEVT_MOTION, x + dx, y);
        Mouse(wxEVT_LEFT_UP, x + dx, y);
        pump();
    }

    wxFrame *frame = nullptr;
    wxPelgorTripleSlider *slider = nullptr;
    std::vector<std::pair<int, long>> moves;
    int updates = 0;
};

TEST_F(TripleSlider, SetValuesPlacesTheThumbsOnTheTrack)
{
    EXPECT_EQ(slider->GetStartPosition(), 20);
    EXPECT_EQ(slider->GetCurrentPosition(), 100);
    EXPECT_EQ(slider->GetEndPosition(), 180);
    EXPECT_EQ(slider->GetTrackLength(), 200);
    // equal ends give no scale: every thumb stands at the start instead of a division by zero
    slider->SetValues(5, 5, 5, 5, 5);
    EXPECT_EQ(slider->GetStartPosition(), 0);
    EXPECT_EQ(slider->GetCurrentPosition(), 0);
    EXPECT_EQ(slider->GetEndPosition(), 0);
}

TEST_F(TripleSlider, PressHeightPicksTheThumb)
{
    // height 80: the strip of 10 pixels around the middle takes the current thumb
    struct row {
        int n, y, thumb;
    } rows[] = {
        {1, 70, wxPelgorTripleSlider::thumb_start},    // low in the control
        {2, 46, wxPelgorTripleSlider::thumb_start},    // just under the strip
        {3, 40, wxPelgorTripleSlider::thumb_current},  // on the track
        {4, 36, wxPelgorTripleSlider::thumb_current},
        {5, 34, wxPelgorTripleSlider::thumb_end},      // just above the strip
        {6, 5, wxPelgorTripleSlider::thumb_end},
    };
    for (const row &r : rows) {
        Mouse(wxEVT_LEFT_DOWN, 150, r.y);  // wherever the pointer is across
        EXPECT_EQ(slider->GetGrabbedThumb(), r.thumb) << "row " << r.n;
        Mouse(wxEVT_LEFT_UP, 150, r.y);
        EXPECT_EQ(slider->GetGrabbedThumb(), wxPelgorTripleSlider::thumb_none) << "row " << r.n;
    }
}

TEST_F(TripleSlider, DragsMoveTheGrabbedThumbWithinItsLimits)
{
    Drag(20, 70, 30);  // start thumb 30 pixels right
    EXPECT_EQ(slider->GetStartPosition(), 50);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, 0);
    EXPECT_EQ(moves[0].second, 25);  // 100 x 50 / 200
    EXPECT_EQ(updates, 1);
    Drag(50, 70, 500);  // stops one pixel before the end thumb
    EXPECT_EQ(slider->GetStartPosition(), 179);
    Drag(180, 5, -500);  // the end thumb stops one pixel right of the start thumb
    EXPECT_EQ(slider->GetEndPosition(), 180);
    EXPECT_EQ(moves.back().first, 2);
    // the current thumb passes the others and stops at the track's ends
    Drag(100, 40, -500);
    EXPECT_EQ(slider->GetCurrentPosition(), 0);
    EXPECT_EQ(moves.back(), std::make_pair(1, 0L));
    Drag(0, 40, 1000);
    EXPECT_EQ(slider->GetCurrentPosition(), 200);
    EXPECT_EQ(moves.back(), std::make_pair(1, 100L));
    EXPECT_EQ(updates, 5);
}

TEST_F(TripleSlider, EveryMoveIsHeardAndLeavingEndsTheDrag)
{
    Mouse(wxEVT_LEFT_DOWN, 100, 40);
    for (int i = 0; i < 3; i++) Mouse(wxEVT_MOTION, 500 + i, 40);  // at the limit: posted all the same
    Mouse(wxEVT_LEAVE_WINDOW, 503, 40);
    Mouse(wxEVT_MOTION, 300, 40);  // back inside: the drag is over
    pump();
    EXPECT_EQ(moves.size(), 3u);
    EXPECT_EQ(updates, 1);
    slider->ResetThumbs();
    EXPECT_EQ(slider->GetStartPosition(), 0);
    EXPECT_EQ(slider->GetEndPosition(), slider->GetTrackLength());
}

TEST(DockingLooks, ManagerFlagsAndLooks)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("looks"));
    {
        wxPelgorAuiManager manager;
        wxPelgorAuiManager other;
        EXPECT_EQ(manager.GetFlags(), 459u);
        ASSERT_EQ(manager.GetThemeCount(), 4);
        EXPECT_EQ(manager.GetTheme(4), nullptr);
        EXPECT_TRUE(manager.GetThemeName(4).empty());
        manager.SetManagedWindow(frame);
        wxAuiDefaultDockArt defaults;
        EXPECT_FALSE(manager.SetThemeByName(wxS("no such look")));
        ASSERT_TRUE(manager.SetThemeByName(manager.GetThemeName(2)));
        wxAuiDockArt *art = manager.GetArt();
        EXPECT_EQ(art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE), 20);
        EXPECT_EQ(art->GetMetric(wxAUI_DOCKART_SASH_SIZE), 3);
        EXPECT_EQ(art->GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR), wxColour(255, 242, 157));
        EXPECT_EQ(art->GetColour(wxAUI_DOCKART_GRIPPER_COLOUR), wxColour(141, 157, 186));
        EXPECT_EQ(art->GetMetric(wxAUI_DOCKART_GRADIENT_TYPE), wxAUI_GRADIENT_NONE);
        // each manager has looks of its own
        EXPECT_EQ(other.GetArt()->GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR),
                  defaults.GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR));
        manager.GetTheme(3)->commandId = 7001;
        EXPECT_EQ(manager.FindThemeById(7001), manager.GetTheme(3));
        EXPECT_EQ(manager.FindThemeById(7002), nullptr);
        manager.ApplyTheme(manager.GetTheme(0));  // the toolkit's own look again
        EXPECT_EQ(art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE), defaults.GetMetric(wxAUI_DOCKART_CAPTION_SIZE));
        EXPECT_EQ(art->GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR),
                  defaults.GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR));
        EXPECT_EQ(art->GetMetric(wxAUI_DOCKART_GRADIENT_TYPE), defaults.GetMetric(wxAUI_DOCKART_GRADIENT_TYPE));
        manager.UnInit();
    }
    frame->Destroy();
    pump();
}

}  // namespace
