// The picture drawing context: drawings go to a cairo recording surface through a
// toolkit graphics context; closing replays them once onto a PDF surface, and playback
// replays them onto an image of the destination's size.
#include "gui/winemu/wxClipboardDC.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cmath>

namespace {
constexpr double hundredths_mm_per_inch = 2540.0;
constexpr double points_per_inch = 72.0;

cairo_status_t append_bytes(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

class wxClipboardDCImpl : public wxGCDCImpl {
public:
    wxClipboardDCImpl(wxDC *owner, const char *file_name, wxDC *measure, int width, int height)
        : wxGCDCImpl(owner), m_measure(measure)
    {
        if (!measure) {
            wxFAIL_MSG("invalid measure DC in wxClipboardDCImpl");
            return;
        }
        // read now: the measuring device may be gone by the time the picture is copied
        m_measurePpi = measure->GetPPI();
        if (file_name) m_fileName = file_name;
        m_pageWidth = static_cast<double>(static_cast<float>(width)) / hundredths_mm_per_inch * points_per_inch;
        m_pageHeight = static_cast<double>(static_cast<float>(height)) / hundredths_mm_per_inch * points_per_inch;
        m_windowExtent = wxSize(static_cast<int>(m_pageWidth), static_cast<int>(m_pageHeight));
        m_empty = !(m_pageWidth > 0 && m_pageHeight > 0);
        // An empty page still takes drawing, all of it clipped away.
        cairo_rectangle_t extents{0, 0, m_empty ? 1.0 : m_pageWidth, m_empty ? 1.0 : m_pageHeight};
        m_recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        m_cairo = cairo_create(m_recording);
        cairo_rectangle(m_cairo, 0, 0, m_empty ? 0 : m_pageWidth, m_empty ? 0 : m_pageHeight);
        cairo_clip(m_cairo);
        SetGraphicsContext(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(m_cairo));
    }

    ~wxClipboardDCImpl() override
    {
        SetGraphicsContext(nullptr);
        if (m_cairo) cairo_destroy(m_cairo);
        if (m_recording) cairo_surface_destroy(m_recording);
    }

    void DoGetSize(int *width, int *height) const override
    {
        if (m_windowExtent.x < 1 && m_measure) {
            m_measure->GetSize(width, height);
            return;
        }
        if (width) *width = m_windowExtent.x;
        if (height) *height = m_windowExtent.y;
    }

    void SetWindowExt(int width, int height)
    {
        m_windowExtent = wxSize(width, height);
        // a zero extent gives no usable scale: the mapping stays as it was
        if (!m_cairo || width <= 0 || height <= 0) return;
        // onto the whole page: a page of 5.98 points taken as 5 would leave a sixth of it blank
        GetGraphicsContext()->Scale(m_pageWidth / width, m_pageHeight / height);
    }

    void Close()
    {
        if (!m_cairo) return;
        SetGraphicsContext(nullptr);
        cairo_destroy(m_cairo);
        m_cairo = nullptr;
        cairo_surface_flush(m_recording);
        m_closed = true;
        if (m_empty) return;
        cairo_surface_t *pdf = m_fileName.empty()
                                   ? cairo_pdf_surface_create_for_stream(append_bytes, &m_pdf, m_pageWidth, m_pageHeight)
                                   : cairo_pdf_surface_create(m_fileName.c_str(), m_pageWidth, m_pageHeight);
        cairo_t *page = cairo_create(pdf);
        cairo_set_source_surface(page, m_recording, 0, 0);
        cairo_paint(page);
        cairo_destroy(page);
        cairo_surface_finish(pdf);
        if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) m_pdf.clear();
        cairo_surface_destroy(pdf);
    }

    // The picture drawn onto a white image of size, fitted with its aspect ratio kept.
    wxImage Render(wxSize size) const
    {
        wxImage image(size);
        image.SetRGB(wxRect(size), 255, 255, 255);
        if (!m_closed || m_empty || size.x < 1 || size.y < 1) return image;
        cairo_surface_t *target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
        cairo_t *cr = cairo_create(target);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        double scale = std::min(size.x / m_pageWidth, size.y / m_pageHeight);
        cairo_translate(cr, (size.x - m_pageWidth * scale) / 2, (size.y - m_pageHeight * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, m_recording, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        const unsigned char *pixels = cairo_image_surface_get_data(target);
        int stride = cairo_image_surface_get_stride(target);
        for (int y = 0; y < size.y; y++)
            for (int x = 0; x < size.x; x++) {
                uint32_t p = *reinterpret_cast<const uint32_t *>(pixels + y * stride + x * 4);
                image.SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
            }
        cairo_surface_destroy(target);
        return image;
    }

    bool Closed() const { return m_closed; }
    bool Empty() const { return m_empty; }
    const std::string &Pdf() const { return m_pdf; }
    wxSize PageSize() const { return wxSize(static_cast<int>(m_pageWidth), static_cast<int>(m_pageHeight)); }
    // The page in the pixels of the measuring device (the screen's 96 an inch where it tells
    // none), which is what a picture of n pixels was recorded from.
    wxSize PixelSize() const
    {
        wxSize ppi = m_measurePpi;
        if (ppi.x <= 0 || ppi.y <= 0) ppi = wxSize(96, 96);
        return wxSize(std::max(1, static_cast<int>(std::lround(m_pageWidth * ppi.x / points_per_inch))),
                      std::max(1, static_cast<int>(std::lround(m_pageHeight * ppi.y / points_per_inch))));
    }

private:
    wxDC *m_measure;
    wxSize m_measurePpi;
    std::string m_fileName;
    double m_pageWidth = 0, m_pageHeight = 0;
    wxSize m_windowExtent;
    bool m_empty = true;
    bool m_closed = false;
    cairo_surface_t *m_recording = nullptr;
    cairo_t *m_cairo = nullptr;
    std::string m_pdf;
};

wxClipboardDC::wxClipboardDC(const char *file_name, wxDC *measure, int width, int height)
    : wxDC(new wxClipboardDCImpl(this, file_name, measure, width, height))
{
}

wxClipboardDCImpl *wxClipboardDC::Impl() const { return static_cast<wxClipboardDCImpl *>(m_pimpl); }

void wxClipboardDC::SetWindowExt(int width, int height) { Impl()->SetWindowExt(width, height); }

void wxClipboardDC::CloseMetafile() { Impl()->Close(); }

const std::string &wxClipboardDC::GetPdfData() const { return Impl()->Pdf(); }

wxSize wxClipboardDC::GetPageSize() const { return Impl()->PageSize(); }

bool wxClipboardDC::AddToClipboard()
{
    const std::string &pdf = Impl()->Pdf();
    if (!Impl()->Closed() || pdf.empty() || !wxTheClipboard->IsOpened()) return false;
    auto *both = new wxDataObjectComposite;
    auto *document = new wxCustomDataObject(wxDataFormat(wxS("application/pdf")));
    document->SetData(pdf.size(), pdf.data());
    both->Add(document, true);
    // A bitmap of the pixels the page covers on the screen: a copied 8 x 8 picture stays 8 x 8.
    both->Add(new wxBitmapDataObject(wxBitmap(Impl()->Render(Impl()->PixelSize()))));
    return wxTheClipboard->SetData(both);
}

bool wxClipboardDC::PlayMetafile(wxDC &target, const wxRect &destination)
{
    if (!Impl()->Closed() || Impl()->Empty() || destination.width < 1 || destination.height < 1) return false;
    // the page fitted into the destination with its aspect ratio, centred
    wxSize page = Impl()->PageSize();
    double scale = std::min(destination.width / std::max(1.0, static_cast<double>(page.x)),
                            destination.height / std::max(1.0, static_cast<double>(page.y)));
    wxSize fitted(std::max(1, static_cast<int>(page.x * scale + 0.5)), std::max(1, static_cast<int>(page.y * scale + 0.5)));
    fitted.DecTo(destination.GetSize());
    wxPoint at(destination.x + (destination.width - fitted.x) / 2, destination.y + (destination.height - fitted.y) / 2);
    target.DrawBitmap(wxBitmap(Impl()->Render(fitted)), at, false);
    return true;
}
