// Colour display forms and set-if-changed DC attributes.
#include "gui/app/draw_helpers.h"

#include <algorithm>
#include <cmath>

namespace {
// Read afresh by get_display_colour at each call, so a change affects only later conversions;
// colours already converted stay as they are.
bool inverted = false;
double text_line_factor = 1.2;
}  // namespace

bool inverted_colours_option() { return inverted; }
void set_inverted_colours_option(bool on) { inverted = on; }

// An invalid colour comes back unchanged, and alpha is kept. Dark blue (0, 0, 128) has lightness
// 0.25, which becomes 0.75 and gives (127, 127, 255).
wxColour invert_colour_lightness(const wxColour &colour)
{
    if (!colour.IsOk()) return colour;
    // Through hue, saturation and lightness: only the lightness turns around.
    double r = colour.Red() / 255.0, g = colour.Green() / 255.0, b = colour.Blue() / 255.0;
    double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    double l = (hi + lo) / 2, h = 0, s = 0;
    // Greys skip this and keep s at 0; for the rest d is above 0, so no division here is by zero.
    if (hi > lo) {
        double d = hi - lo;
        s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        // With red highest and g below b the quotient is negative; adding 6 keeps h within 0 to 1.
        if (hi == r) h = (g - b) / d + (g < b ? 6 : 0);
        else if (hi == g) h = (b - r) / d + 2;
        else h = (r - g) / d + 4;
        h /= 6;
    }
    l = 1 - l;
    auto hue = [](double p, double q, double t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    double nr = l, ng = l, nb = l;
    if (s > 0) {
        double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
        nr = hue(p, q, h + 1.0 / 3);
        ng = hue(p, q, h);
        nb = hue(p, q, h - 1.0 / 3);
    }
    auto byte = [](double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return wxColour(byte(nr), byte(ng), byte(nb), colour.Alpha());
}

// Convert once, when drawing: with inversion on, a second pass turns the colour back.
wxColour get_display_colour(const wxColour &colour)
{
    return inverted ? invert_colour_lightness(colour) : colour;
}

// Red sits in the lowest byte and the top byte is dropped: 0xFF8000 gives (0, 128, 255), and -1
// gives opaque white.
wxColour colour_from_packed(int32_t packed)
{
    uint32_t v = static_cast<uint32_t>(packed);
    return wxColour(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

wxColour transparent_colour() { return wxColour(0, 0, 0, wxALPHA_TRANSPARENT); }
// An invalid colour does not count as transparent, nor does a partly see-through one.
bool is_transparent(const wxColour &colour) { return colour.IsOk() && colour.Alpha() == wxALPHA_TRANSPARENT; }

double GetTextLineFactor() { return text_line_factor; }
void SetTextLineFactor(double factor) { text_line_factor = factor; }

void SetTextForegroundIfChanged(wxDC &dc, const wxColour &colour)
{
    if (dc.GetTextForeground() != colour) dc.SetTextForeground(colour);
}
void SetTextBackgroundIfChanged(wxDC &dc, const wxColour &colour)
{
    if (dc.GetTextBackground() != colour) dc.SetTextBackground(colour);
}
void SetBrushIfChanged(wxDC &dc, const wxBrush &brush)
{
    if (dc.GetBrush() != brush) dc.SetBrush(brush);
}
void SetPenIfChanged(wxDC &dc, const wxPen &pen)
{
    if (dc.GetPen() != pen) dc.SetPen(pen);
}
void SetFontIfChanged(wxDC &dc, const wxFont &font)
{
    if (dc.GetFont() != font) dc.SetFont(font);
}
