// A drawing context that writes an SVG or PDF file through a cairo surface. Its graphics
// context draws into the file as well, so code that builds paths through the context
// (arrowheads, curves, graph series) reaches the picture as much as plain DC calls do.
#pragma once

#include <wx/graphics.h>
#include <wx/dcgraph.h>
#include <wx/string.h>

typedef struct _cairo_surface cairo_surface_t;

class wxPelgorSVGFileDC : public wxGCDC {
public:
    enum file_kind { svg_file, pdf_file };

    // A picture of width x height dots at dpi dots per inch, on a white ground; the file
    // counts in points (72 per inch). The file is complete once Finish or the destructor ran.
    wxPelgorSVGFileDC(const wxString &filename, int width, int height, double dpi = 72, file_kind kind = svg_file);
    ~wxPelgorSVGFileDC() override;

    // false when the file could not be started: drawing then goes nowhere.
    bool IsFileOk() const { return m_surface != nullptr; }
    // Completes the file; false when it could not be written whole. Drawing afterwards is
    // not allowed. A second call answers as the first.
    bool Finish();

private:
    cairo_surface_t *m_surface = nullptr;
    bool m_finished = false;
    bool m_written = false;
};
