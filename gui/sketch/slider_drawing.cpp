// Drawing one live slider and the colours and options it is drawn with.
#include "gui/sketch/slider_drawing.h"

#include <algorithm>
#include <cmath>

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/number_format.h"
#include "gui/app_support/draw_helpers.h"

namespace {

// Resolves the colours and text options of a live slider, then paints the slider from them.
// LoadDrevlinSliderColours fills a tag_slider_look, and DrawSlider takes that look with a value
// and a band. Drawing maps the value to a position, places the texts, may give up width on the
// right for the number, and paints the bars and bead last. The rectangles and number width it
// leaves in the Slider outlast the call.
constexpr int32_t automatic_colour = -1;  // 0xFFFFFFFF in the record
constexpr uint8_t display_option_hide_slider_units = 0x08;
constexpr int corner_radius = 2;

wxString number_text(double value) { return wxString::FromUTF8(format_number_short(0, nullptr, value)); }

}  // namespace

tag_slider_look LoadDrevlinSliderColours(model_hnd model)
{
    // The order filled, track, bead, current bead is shared by this array, more_colours and the
    // assignments to look below; change them together.
    const int32_t preferred[4] = {session_preferences().slider_bar_colour, session_preferences().slider_track_colour,
                                  session_preferences().slider_knob_colour, session_preferences().slider_active_knob_colour};
    int32_t colours[4] = {preferred[0], preferred[1], preferred[2], preferred[3]};
    tag_slider_look look;
    tag_model_settings *settings = model ? settings_of(model) : nullptr;
    if (settings) {
        const tag_settings_lines *lines = settings_lines(settings);
        // a record that never had slider colours holds four zeros: four black parts could
        // not be told apart, so those are the preferences too
        const bool never_set = lines->more_colours[0] == 0 && lines->more_colours[1] == 0 &&
                               lines->more_colours[2] == 0 && lines->more_colours[3] == 0;
        // Each entry falls back on its own: {-1, 0, 255, -1} takes entries 0 and 3 from the
        // preferences and keeps 0 and 255 from the record.
        for (int i = 0; i < 4 && !never_set; i++)
            if (lines->more_colours[i] != automatic_colour) colours[i] = lines->more_colours[i];
        // Read even when the colours were never set, since the option does not depend on them.
        look.number_right = lines->byte_108 != 0;
    }
    const tag_model_block *head = model_head(model);
    look.hide_units = look.number_right || (head && (head->byte_269 & display_option_hide_slider_units));
    look.filled = colour_from_packed(colours[0]);
    look.track = colour_from_packed(colours[1]);
    look.bead = colour_from_packed(colours[2]);
    look.current_bead = colour_from_packed(colours[3]);
    return look;
}

bool DrawSlider(wxDC &dc, wxPelgorLiveSketch::Slider &slider, double value, bool current, double left, double &right,
                double top, double bottom, bool is_static, const wxColour &text, const tag_slider_look &look)
{
    const tag_slider_range &r = slider.range;
    if (is_static) value = (r.minimum + r.maximum) / 2;
    const double L = left, T = top, B = bottom;
    // the track fills the upper half of the band; the bead is a circle as high as the band
    const int h = static_cast<int>((B - T + 1) / 2);
    // Maps value linearly onto L..R and clamps it: with L 10, R 110 and a range of 0 to 50, value
    // 20 lands at 50. An empty range gives NaN when value equals the minimum (0/0), otherwise an
    // infinity that is clamped and flagged outside.
    auto bead_x = [&](double R, bool *outside) {
        double x = L + (R - L) * (value - r.minimum) / (r.maximum - r.minimum);
        if (std::isnan(x)) return x;
        if (x > R || x < L) *outside = true;
        return x > R ? R : x < L ? L : x;
    };
    bool outside = false;
    // Worked out at full width first, because the text colour needs outside before the number's
    // width is known.
    double x = bead_x(right, &outside);
    const bool bead = !std::isnan(x);
    if (!is_static) {
        set_text_foreground_if_changed(dc, outside ? get_display_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)) : text);
        const wxString number = number_text(value);
        const wxSize extent = dc.GetTextExtent(number);
        int nx = static_cast<int>(L + (right - L) / 2) - extent.x / 2, ny = static_cast<int>(B);
        if (!look.hide_units && !slider.units.empty()) {
            const wxSize units = dc.GetTextExtent(slider.units);
            // One text line below the number, which starts at B.
            dc.DrawText(slider.units, static_cast<int>(L + (right - L) / 2) - units.x / 2, static_cast<int>(B) + units.y);
        }
        if (!look.number_right && look.show_ends) {
            const wxString lo = wxString::Format(wxS("%g"), r.minimum), hi = wxString::Format(wxS("%g"), r.maximum);
            const int lo_w = dc.GetTextExtent(lo).x, hi_w = dc.GetTextExtent(hi).x;
            // centred on the track's ends, but moved out to stand a blank's width clear of the
            // value between them: wide numbers would otherwise run together ("0 500020000")
            const int gap = dc.GetTextExtent(wxS(" ")).x;
            int lo_x = static_cast<int>(L) - lo_w / 2, hi_x = static_cast<int>(right) - hi_w / 2;
            // With the number at nx 15, a gap of 4 and a minimum 40 wide on a track from 0,
            // centring gives -20 but clearance needs 15 - 4 - 40 = -29, so -29 wins.
            lo_x = std::min(lo_x, nx - gap - lo_w);
            hi_x = std::max(hi_x, nx + extent.x + gap);
            dc.DrawText(lo, lo_x, static_cast<int>(B));
            dc.DrawText(hi, hi_x, static_cast<int>(B));
        }
        if (look.number_right) {
            nx = static_cast<int>(right) - extent.x;
            ny = static_cast<int>(T) + h / 2 - extent.y / 2;
            // Only ever grows, so the track does not change length as the digits vary. A number 40
            // wide with h 7 reserves 57, which leaves room for the bead's radius at the track's
            // end.
            slider.number_width = std::max(slider.number_width, static_cast<int>(extent.x * 1.25 + h));
        }
        dc.DrawText(number, nx, ny);
        slider.number = wxRect(nx, ny, extent.x, extent.y);
    }
    if (look.number_right) {
        right -= slider.number_width;
        // The track is now shorter, so the bead must be placed again on the new scale.
        x = bead_x(right, &outside);
    }
    const double R = right;
    // Painted back to front: track, filled part, then bead, each covering the one before.
    set_brush_if_changed(dc, wxBrush(get_display_colour(look.track)));
    set_pen_if_changed(dc, wxPen(get_display_colour(look.track), 1, wxPENSTYLE_SOLID));
    dc.DrawRoundedRectangle(static_cast<int>(L), static_cast<int>(T), static_cast<int>(R - L), h, corner_radius);
    if (bead) {
        set_brush_if_changed(dc, wxBrush(get_display_colour(look.filled)));
        set_pen_if_changed(dc, wxPen(get_display_colour(look.filled), 1, wxPENSTYLE_SOLID));
        dc.DrawRoundedRectangle(static_cast<int>(L), static_cast<int>(T), static_cast<int>(x - L), h, corner_radius);
        const wxColour &colour = current ? look.current_bead : look.bead;
        set_brush_if_changed(dc, wxBrush(get_display_colour(colour)));
        set_pen_if_changed(dc, wxPen(get_display_colour(colour), 1, wxPENSTYLE_SOLID));
        // h is the radius here, though it is the full height of the track.
        dc.DrawCircle(static_cast<int>(x), static_cast<int>(T) + h / 2, h);
    }
    // Spans the whole band rather than the track's height h, and uses the narrowed right end, so
    // the number beside it is not included.
    slider.track = wxRect(static_cast<int>(L), static_cast<int>(T), static_cast<int>(R - L), static_cast<int>(B - T));
    return bead;
}
