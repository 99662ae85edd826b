// Widths of text on printed pages. The PostScript printer DC sets its text in the standard
// page fonts (Helvetica, Times, Courier by the font's family) and, without their metric
// files where the toolkit looks, measures every character as half the font's size; these
// widths come from the metric files of the fonts the page is rendered with.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

namespace winemu {

// The width of text set in font (its point size the page font's) on a PostScript page, in
// the DC's logical units, logical_per_point of them to a point. False when the metric file
// of the font's page face cannot be read; width is left as it was.
bool printer_text_width(const wxFont &font, const wxString &text, double logical_per_point, int32_t *width);

}  // namespace winemu
