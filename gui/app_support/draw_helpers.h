// Drawing helpers every toolkit window shares: the display form of colours (the inverted-
// colours option turns lightness around), attributes set on a DC only when they change,
// and the text line factor that turns an engine point size into a pixel height.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>

// 1 while the inverted-colours display option is on (dark appearance).
bool inverted_colours_option();
void set_inverted_colours_option(bool on);

// The colour with its lightness inverted (hue and saturation kept).
wxColour invert_colour_lightness(const wxColour &colour);
// The colour as drawn: inverted when the option is on.
wxColour get_display_colour(const wxColour &colour);

// A packed engine colour (red in the low byte) as an opaque toolkit colour.
wxColour colour_from_packed(int32_t packed);
// The transparent colour that stands for "no colour" on a sketch.
wxColour transparent_colour();
bool is_transparent(const wxColour &colour);

// The entry of the preferences' default fonts that sketches take as their font.
constexpr int sketch_preference_font = 1;

// Pixel height per point of an engine font size on a sketch: the screen's factor (1.2) times
// the text scale of the drawing under way.
double GetTextLineFactor();
// The screen's factor, whatever drawing runs.
double GetScreenTextLineFactor();
void SetTextLineFactor(double factor);
// The share of the screen's text size that a drawing off the screen (a printout, a vector
// picture) gives its text while it runs; 1 on the screen.
double GetOffScreenTextScale();
void SetOffScreenTextScale(double scale);

// Each sets the value on dc only when it differs from the current one, then does the same
// on second, when given, whether or not dc changed.
void set_text_foreground_if_changed(wxDC &dc, const wxColour &colour, wxDC *second = nullptr);
void set_text_background_if_changed(wxDC &dc, const wxColour &colour, wxDC *second = nullptr);
void set_brush_if_changed(wxDC &dc, const wxBrush &brush, wxDC *second = nullptr);
void set_pen_if_changed(wxDC &dc, const wxPen &pen, wxDC *second = nullptr);
void set_font_if_changed(wxDC &dc, const wxFont &font, wxDC *second = nullptr);
inline void SetTextForegroundIfChanged(wxDC &dc, const wxColour &colour) { set_text_foreground_if_changed(dc, colour); }
inline void SetTextBackgroundIfChanged(wxDC &dc, const wxColour &colour) { set_text_background_if_changed(dc, colour); }
inline void SetBrushIfChanged(wxDC &dc, const wxBrush &brush) { set_brush_if_changed(dc, brush); }
inline void SetPenIfChanged(wxDC &dc, const wxPen &pen) { set_pen_if_changed(dc, pen); }
inline void SetFontIfChanged(wxDC &dc, const wxFont &font) { set_font_if_changed(dc, font); }
