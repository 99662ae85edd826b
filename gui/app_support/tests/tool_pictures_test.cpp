// Tool pictures on the program's own archive: a disabled tool looks fainter on its tool bar
// than an enabled one, with the sketch's dark display colours on or off.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/settings.h>

#include <cmath>
#include <cstdlib>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/resource_archive.h"

namespace {

// How far the opaque pixels of picture stand out from background, on average (0 to 255).
double contrast(const wxBitmap &picture, const wxColour &background)
{
    wxImage image = picture.ConvertToImage();
    double sum = 0;
    int counted = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128) continue;
            double grey = 0.299 * image.GetRed(x, y) + 0.587 * image.GetGreen(x, y) + 0.114 * image.GetBlue(x, y);
            double back = 0.299 * background.Red() + 0.587 * background.Green() + 0.114 * background.Blue();
            sum += std::fabs(grey - back);
            counted++;
        }
    return counted ? sum / counted : 0;
}

TEST(ToolPictures, DisabledLooksFainterThanEnabledInBothColourSchemes)
{
    CResources resources(wxString::FromUTF8(PELGOR_ARCHIVE));
    resources.Open();
    SetResourcesObject(&resources);
    // the tool bars keep the system's colours whatever the sketch shows
    const wxColour bar = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    for (bool dark : {false, true}) {
        set_inverted_colours_option(dark);
        for (const char *name : {"lock.svg", "function.svg", "print.svg", "left.svg"}) {
            wxBitmap enabled = LoadSvgBitmap(wxString::FromUTF8(name), 24, 24);
            ASSERT_TRUE(enabled.IsOk()) << name;
            wxBitmap disabled = MakeDisabledBitmap(enabled);
            double on = contrast(enabled, bar), off = contrast(disabled, bar);
            EXPECT_GT(on, off + 20) << name << (dark ? " with dark colours" : " with light colours") << ": enabled "
                                    << on << ", disabled " << off;
        }
    }
    set_inverted_colours_option(false);
    SetResourcesObject(nullptr);
}

}  // namespace
