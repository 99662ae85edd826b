// The rounded panel on screen: the button face (in display colours) outside the corners,
// the panel's own colour inside, the same with the inverted display colours.
#include "gui/app_support/wxRoundedPanel.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "gui/app_support/draw_helpers.h"

namespace {

// Shows a real panel and compares single pixels read back from the screen. The test needs a
// display and a running wxWidgets application; it switches the inverted colours option between two
// rounds, and pixel_of repaints before each reading.
wxColour pixel_of(wxWindow *window, int x, int y)
{
    window->Refresh();
    window->Update();
    for (int i = 0; i < 5; i++) wxYield();
    wxBitmap shot(1, 1, 24);
    wxMemoryDC memory(shot);
    wxClientDC screen(window);
    memory.Blit(0, 0, 1, 1, &screen, x, y);
    // The bitmap has to be released from the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    wxImage image = shot.ConvertToImage();
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

TEST(RoundedPanel, PaintsItsColourInsideRoundedCornersOnTheButtonFace)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("rounded"), wxDefaultPosition, wxSize(200, 120));
    auto *panel = new wxRoundedPanel(frame, wxID_ANY, wxPoint(10, 10), wxSize(80, 40));
    const wxColour red(200, 30, 30);
    panel->SetBackgroundColour(red);
    frame->Show();
    // Waits at most about one second, 50 times 20 ms.
    for (int i = 0; i < 50 && !panel->IsShownOnScreen(); i++) {
        wxYield();
        wxMilliSleep(20);
    }
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted colours" : "plain colours");
        set_inverted_colours_option(inverted);
        // Pixel (0,0) lies outside the rounded corner, and (40,20) is the middle of the 80 by 40
        // panel.
        const wxColour corner = pixel_of(panel, 0, 0), inside = pixel_of(panel, 40, 20);
        const wxColour want = inverted ? invert_colour_lightness(face) : face;
        EXPECT_EQ(corner.GetRGB(), want.GetRGB()) << corner.GetAsString().utf8_str();
        // the panel's own colour is drawn as it is
        EXPECT_EQ(inside.GetRGB(), red.GetRGB()) << inside.GetAsString().utf8_str();
    }
    // The option is global, so it is reset for later tests.
    set_inverted_colours_option(false);
    // Destroy may put off deleting the frame until events are handled, hence the yields.
    frame->Destroy();
    for (int i = 0; i < 5; i++) wxYield();
}

}  // namespace
