// A drawing context that writes an SVG or PDF file through a cairo surface. Its graphics
// context draws into the file as well, so code that builds paths through the context
// (arrowheads, curves, graph series) reaches the picture as much as plain DC calls do.
// In an SVG file, text drawn through the context's text calls is kept as text elements (a
// reader can search and edit it), laid over the drawing; text drawn straight through the
// graphics context becomes outlines, as cairo writes all text.
#pragma once

#include <memory>

#include <wx/dc.h>
#include <wx/string.h>

class wxPelgorSVGFileDC : public wxDC {
public:
    enum file_kind { svg_file, pdf_file };

    // A picture of width x height dots at dpi dots per inch, on a white ground; the file
    // counts in points (72 per inch). The file is complete once Finish or the destructor ran.
    // text_scale is the share of the screen's size the drawing gives its text (its fonts
    // are the screen's scaled by it): such text is measured and laid out as the screen lays
    // out its own, at the full size, and drawn scaled down, so that it keeps the screen's
    // widths in that share (laid out at its small size, whole-unit glyph steps would make
    // it narrower still).
    wxPelgorSVGFileDC(const wxString &filename, int width, int height, double dpi = 72, file_kind kind = svg_file,
                      double text_scale = 1.0);
    ~wxPelgorSVGFileDC() override;

    // false when the file could not be started: drawing then goes nowhere.
    bool IsFileOk() const;
    // Completes the file; false when it could not be written whole. Drawing afterwards is
    // not allowed. A second call answers as the first.
    bool Finish();
};
