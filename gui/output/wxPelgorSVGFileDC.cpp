// The cairo-backed SVG and PDF file drawing context.
#include "gui/output/wxPelgorSVGFileDC.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <wx/graphics.h>

wxPelgorSVGFileDC::wxPelgorSVGFileDC(const wxString &filename, int width, int height, double dpi, file_kind kind)
{
    wxGraphicsRenderer *renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!renderer || width < 1 || height < 1 || dpi <= 0) return;
    double points = 72.0 / dpi;
    wxScopedCharBuffer name = filename.utf8_str();
    cairo_surface_t *surface = kind == svg_file
                                   ? cairo_svg_surface_create(name.data(), width * points, height * points)
                                   : cairo_pdf_surface_create(name.data(), width * points, height * points);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    m_surface = surface;
    cairo_t *cr = cairo_create(surface);
    if (points != 1.0) cairo_scale(cr, points, points);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // the graphics context keeps a reference of its own to cr
    SetGraphicsContext(renderer->CreateContextFromNativeContext(cr));
    cairo_destroy(cr);
}

wxPelgorSVGFileDC::~wxPelgorSVGFileDC()
{
    Finish();
}

bool wxPelgorSVGFileDC::Finish()
{
    if (m_finished) return m_written;
    m_finished = true;
    if (!m_surface) return false;
    // the context's drawing is flushed to the surface when the context goes
    SetGraphicsContext(nullptr);
    cairo_surface_finish(m_surface);
    m_written = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    return m_written;
}
