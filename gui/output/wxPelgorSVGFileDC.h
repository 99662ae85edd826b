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
    wxPelgorSVGFileDC(const wxString &filename, int width, int height, double dpi = 72, file_kind kind = svg_file);
    ~wxPelgorSVGFileDC() override;

    // false when the file could not be started: drawing then goes nowhere.
    bool IsFileOk() const;
    // Completes the file; false when it could not be written whole. Drawing afterwards is
    // not allowed. A second call answers as the first.
    bool Finish();
};
