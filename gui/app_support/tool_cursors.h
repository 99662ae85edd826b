// The sketch tools' mouse cursors (the pointer with the tool's picture beside it, and a
// greyed form of each) and the analysis tools' icons, drawn once at start from SVG members
// of the resource archive and kept by key for the whole run.
#pragma once

#include <map>

#include <wx/cursor.h>
#include <wx/icon.h>
#include <wx/image.h>

// Even keys are a tool's cursor, the next odd key its greyed cursor. Keys 32 to 83 belong
// to the on-sketch input and output controls (build_io_object_cursors).
extern std::map<int, wxCursor> tool_cursors;
// Keys are the analysis tools' bitmap numbers (6200 to 6239) and -2000 (tornado chart).
extern std::map<int, wxIcon> tool_icons;

constexpr int tool_cursor_size = 32;

// Fills both tables (after the language and settings files are loaded). Missing members
// give cursors with only the picture that is there and empty icons.
void build_tool_cursors_and_icons();
// The cursors of the on-sketch input and output controls, keys 32 to 83 (called by
// build_tool_cursors_and_icons).
void build_io_object_cursors();
// Empties both tables (when everything closes for exit).
void clear_tool_cursors_and_icons();

// One tool cursor of n by n pixels: the tool's picture at 3n/4 in the lower right, the
// pointer template over it in the upper left, hot spot at the top-left pixel. greyed
// gives the tool's picture in the toolkit's disabled form.
void make_tool_cursor(wxCursor *out, const wxString &svg_name, int n, bool greyed);
// The picture make_tool_cursor makes its cursor of.
wxImage tool_cursor_image(const wxString &svg_name, int n, bool greyed);
// A cursor that is only the SVG at n by n pixels, hot spot top-left.
void make_svg_cursor(wxCursor *out, const wxString &svg_name, int n);

// Draws source over destination with its top-left at (x, y) (source-over compositing;
// pixels falling left of or above the destination are skipped).
void image_alpha_blend(wxImage &destination, const wxImage &source, int x, int y);
// Source-over of one pixel: the alpha and one colour channel, fractions of 0..1 in single
// precision; the channel is 0 when both alphas are.
float alpha_over(float source_alpha, float destination_alpha);
float channel_over(float source, float source_alpha, float destination, float destination_alpha);
