// A live slider's texts on a bitmap under a private X server: the value under the middle
// of the track and the range's ends at its two ends stand apart, also when the numbers are
// wider than their share of a short track.
#include <gtest/gtest.h>

#include <vector>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "gui/app/tests/bare_app_tests.h"
#include "gui/sketch/slider_drawing.h"

namespace {

// The runs of columns that hold a dark pixel between rows top and bottom, where columns
// closer than min_gap apart count as one run (the strokes of one number).
int dark_runs(const wxImage &image, int top, int bottom, int min_gap)
{
    int runs = 0, gap = min_gap;
    for (int x = 0; x < image.GetWidth(); x++) {
        bool dark = false;
        for (int y = top; y < bottom && !dark; y++)
            dark = image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
        if (dark) {
            if (gap >= min_gap) runs++;
            gap = 0;
        } else {
            gap++;
        }
    }
    return runs;
}

TEST(SliderDrawing, TheValueAndTheRangeEndsStandApart)
{
    struct Case {
        int row;
        double minimum, maximum, value;
    } cases[] = {
        {1, 0, 20000, 5000},  // wider than their share of the track
        {2, 0, 0.2, 0.0766667},
        {3, 0, 200, 20},  // short ones too, at this size
    };
    // large enough that a blank is wider than the space between two digits
    const wxFont font(wxFontInfo(14).Family(wxFONTFAMILY_SWISS));
    int blank = 0;
    {
        wxBitmap probe(10, 10);
        wxMemoryDC dc(probe);
        wxGCDC measure(dc);
        measure.SetFont(font);
        blank = measure.GetTextExtent(wxS(" ")).x;
    }
    for (const Case &c : cases) {
        wxBitmap bitmap(400, 60);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            wxGCDC dc(memory);
            dc.SetFont(font);
            wxPelgorLiveSketch::Slider slider;
            slider.range = {c.minimum, c.maximum, 0};
            tag_slider_look look;
            look.filled = look.track = look.bead = look.current_bead = *wxLIGHT_GREY;
            look.hide_units = true;
            double right = 200 + slider_minimum_width;
            DrawSlider(dc, slider, c.value, false, 200, right, 10, 10 + slider_height, false, *wxBLACK, look);
        }
        const wxImage image = bitmap.ConvertToImage();
        // the texts' row, under the track: three numbers at least a blank apart
        EXPECT_EQ(dark_runs(image, 10 + slider_height + 1, 60, blank), 3) << "row " << c.row;
    }
}

}  // namespace

int main(int argc, char **argv) { return bare_app_test::run_tests(argc, argv); }
