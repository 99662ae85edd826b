// Colour display forms and set-if-changed DC attributes.
#include "gui/app_support/draw_helpers.h"

#include <algorithm>
#include <cmath>

namespace {
bool inverted = false;
// Kept apart from the off-screen scale so that the screen's factor stays readable while a scaled
// drawing runs. A 10 point font gives 10 * 1.2 = 12 pixels on the screen, and 6 with an off-screen
// scale of 0.5.
double text_line_factor = 1.2;
double off_screen_text_scale = 1.0;
}  // namespace

bool inverted_colours_option() { return inverted; }
void set_inverted_colours_option(bool on) { inverted = on; }

wxColour invert_colour_lightness(const wxColour &colour)
{
    // The all-zero colour with zero alpha means "no colour" and must come back as it is; the steps
    // below would turn it into opaque white.
    if (colour.IsOk() && !colour.Red() && !colour.Green() && !colour.Blue() && !colour.Alpha()) return colour;
    // An invalid colour counts as white, so it comes out black.
    wxColour c = colour.IsOk() ? colour : *wxWHITE;
    float r = c.Red() / 255.0f, g = c.Green() / 255.0f, b = c.Blue() / 255.0f;
    float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    float l = (hi + lo) / 2, s = 0, h = 0;
    int hue = 0;
    if (hi != lo) {
        float d = hi - lo;
        s = l <= 0.5f ? d / (hi + lo) : d / (2 - hi - lo);
        // Hue is a fraction of the full circle, offset by thirds for the strongest channel. With
        // red strongest and blue above green it is negative, hence the wrap below.
        if (r == hi) h = (g - b) / 6 / d;
        else if (g == hi) h = 1.0f / 3 + (b - r) / 6 / d;
        else h = 2.0f / 3 + (r - g) / 6 / d;
        if (h < 0) h += 1;
        if (h > 1) h -= 1;
        hue = static_cast<int>(h * 360);
    }
    // The inversion itself. Pure red has lightness 0.5 and keeps its colour; dark red (128,0,0)
    // goes from about 0.25 to 0.75 and becomes a light red near (255,127,127).
    l = 1 - l;
    auto channel = [](float p, float q, float t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (6 * t < 1) return p + (q - p) * 6 * t;
        if (2 * t < 1) return q;
        if (3 * t < 2) return p + (q - p) * (2.0f / 3 - t) * 6;
        return p;
    };
    auto byte = [](float v) { return static_cast<unsigned char>(std::clamp(v * 255, 0.0f, 255.0f)); };
    // A grey has no hue to rebuild. Here as below the result is opaque, whatever alpha came in.
    if (s == 0) return wxColour(byte(l), byte(l), byte(l), wxALPHA_OPAQUE);
    float hh = hue / 360.0f;
    float q = l < 0.5f ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    return wxColour(byte(channel(p, q, hh + 1.0f / 3)), byte(channel(p, q, hh)), byte(channel(p, q, hh - 1.0f / 3)),
                    wxALPHA_OPAQUE);
}

wxColour get_display_colour(const wxColour &colour)
{
    return inverted ? invert_colour_lightness(colour) : colour;
}

wxColour colour_from_packed(int32_t packed)
{
    uint32_t v = static_cast<uint32_t>(packed);
    // 0x00FF8000 gives red 0, green 128, blue 255; the top byte is ignored.
    return wxColour(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

wxColour transparent_colour() { return wxColour(0, 0, 0, wxALPHA_TRANSPARENT); }
bool is_transparent(const wxColour &colour) { return colour.IsOk() && colour.Alpha() == wxALPHA_TRANSPARENT; }

double GetTextLineFactor() { return text_line_factor * off_screen_text_scale; }
double GetScreenTextLineFactor() { return text_line_factor; }
void SetTextLineFactor(double factor) { text_line_factor = factor; }
double GetOffScreenTextScale() { return off_screen_text_scale; }
void SetOffScreenTextScale(double scale) { off_screen_text_scale = scale; }

void set_text_foreground_if_changed(wxDC &dc, const wxColour &colour, wxDC *second)
{
    if (dc.GetTextForeground() != colour) dc.SetTextForeground(colour);
    // The second DC is compared with its own current value, and the null argument ends the
    // recursion after one step. The setters below work the same way.
    if (second) set_text_foreground_if_changed(*second, colour, nullptr);
}
void set_text_background_if_changed(wxDC &dc, const wxColour &colour, wxDC *second)
{
    if (dc.GetTextBackground() != colour) dc.SetTextBackground(colour);
    if (second) set_text_background_if_changed(*second, colour, nullptr);
}
void set_brush_if_changed(wxDC &dc, const wxBrush &brush, wxDC *second)
{
    if (dc.GetBrush() != brush) dc.SetBrush(brush);
    if (second) set_brush_if_changed(*second, brush, nullptr);
}
void set_pen_if_changed(wxDC &dc, const wxPen &pen, wxDC *second)
{
    if (dc.GetPen() != pen) dc.SetPen(pen);
    if (second) set_pen_if_changed(*second, pen, nullptr);
}
void set_font_if_changed(wxDC &dc, const wxFont &font, wxDC *second)
{
    if (dc.GetFont() != font) dc.SetFont(font);
    if (second) set_font_if_changed(*second, font, nullptr);
}
