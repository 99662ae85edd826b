// The cairo-backed SVG and PDF file drawing context, and the text elements it keeps.
#include "gui/output/wxPelgorSVGFileDC.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/tokenzr.h>

namespace {

// Text in an XML attribute or element, its markup characters escaped.
std::string xml_text(const wxString &text)
{
    std::string out;
    for (char c : std::string(text.utf8_str())) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The drawing context's work: cairo draws every shape into the file; in an SVG file the
// text of the text calls is collected and written as text elements once cairo is done.
class svg_file_impl : public wxGCDCImpl {
public:
    svg_file_impl(wxDC *owner, const wxString &filename, int width, int height, double dpi,
                  wxPelgorSVGFileDC::file_kind kind, double text_scale)
        : wxGCDCImpl(owner), m_filename(filename), m_keepText(kind == wxPelgorSVGFileDC::svg_file),
          m_textScale(text_scale > 0 ? text_scale : 1.0)
    {
        wxGraphicsRenderer *renderer = wxGraphicsRenderer::GetCairoRenderer();
        if (!renderer || width < 1 || height < 1 || dpi <= 0) return;
        double points = 72.0 / dpi;
        wxScopedCharBuffer name = filename.utf8_str();
        cairo_surface_t *surface = m_keepText ? cairo_svg_surface_create(name.data(), width * points, height * points)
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
    ~svg_file_impl() override { Finish(); }

    bool IsFileOk() const { return m_surface != nullptr; }

    bool Finish()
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
        if (m_written && !m_texts.empty()) m_written = AddTexts();
        return m_written;
    }

    void DoDrawText(const wxString &text, wxCoord x, wxCoord y) override { DoDrawRotatedText(text, x, y, 0.0); }

    void DoGetTextExtent(const wxString &text, wxCoord *width, wxCoord *height, wxCoord *descent,
                         wxCoord *leading, const wxFont *font) const override
    {
        wxGraphicsContext *gc = GetGraphicsContext();
        if (m_textScale == 1.0 || !gc) {
            wxGCDCImpl::DoGetTextExtent(text, width, height, descent, leading, font);
            return;
        }
        gc->SetFont(FullSize(font ? *font : m_font), m_textForegroundColour);
        wxDouble w = 0, h = 0, d = 0, e = 0;
        gc->GetTextExtent(text, &w, &h, &d, &e);
        gc->SetFont(m_font, m_textForegroundColour);
        if (width) *width = wxRound(w * m_textScale);
        if (height) *height = wxRound(h * m_textScale);
        if (descent) *descent = wxRound(d * m_textScale);
        if (leading) *leading = wxRound(e * m_textScale);
    }

    void DoDrawRotatedText(const wxString &text, wxCoord x, wxCoord y, double angle) override
    {
        if (!m_keepText || !GetGraphicsContext()) {
            if (m_textScale != 1.0 && GetGraphicsContext()) DrawScaledText(text, x, y, angle);
            else if (angle == 0.0) wxGCDCImpl::DoDrawText(text, x, y);
            else wxGCDCImpl::DoDrawRotatedText(text, x, y, angle);
            return;
        }
        // one element a line, each line below the one before it; a turned block turns
        // about its corner as a whole
        wxCoord top = y;
        wxStringTokenizer lines(text, wxS("\n"), wxTOKEN_RET_EMPTY_ALL);
        while (lines.HasMoreTokens()) {
            const wxString line = lines.GetNextToken();
            wxCoord w = 0, h = 0, descent = 0;
            DoGetTextExtent(line.empty() ? wxString(wxS(" ")) : line, &w, &h, &descent, nullptr, nullptr);
            if (!line.empty()) KeepText(line, x, top, w, h, descent, angle, x, y);
            top += h;
        }
    }

private:
    // The font at the screen's size, of which font is the drawing's share.
    wxFont FullSize(const wxFont &font) const { return font.IsOk() ? font.Scaled(1.0 / m_textScale) : font; }

    // Text at (x, y) turned by angle (degrees, counter-clockwise): laid out at the screen's
    // size and drawn scaled down about its corner, on its ground when the mode asks for one.
    void DrawScaledText(const wxString &text, wxCoord x, wxCoord y, double angle)
    {
        wxGraphicsContext *gc = GetGraphicsContext();
        gc->PushState();
        gc->Translate(x, y);
        gc->Scale(m_textScale, m_textScale);
        gc->SetFont(FullSize(m_font), m_textForegroundColour);
        const double turn = wxDegToRad(angle);
        if (m_backgroundMode == wxBRUSHSTYLE_TRANSPARENT) gc->DrawText(text, 0, 0, turn);
        else gc->DrawText(text, 0, 0, turn, gc->CreateBrush(wxBrush(m_textBackgroundColour)));
        gc->PopState();
        gc->SetFont(m_font, m_textForegroundColour);
        wxCoord w = 0, h = 0;
        DoGetTextExtent(text, &w, &h, nullptr, nullptr, nullptr);
        CalcBoundingBox(x, y, x + w, y + h);
    }

    // The line's width (logical units) at its letters' own widths: measured ten times as
    // large, where the layout's whole-unit steps no longer show.
    double OwnWidth(const wxString &line) const
    {
        wxGraphicsContext *gc = GetGraphicsContext();
        if (!m_font.IsOk() || !gc) return 0;
        constexpr double fine = 10;
        gc->SetFont(m_font.Scaled(fine), m_textForegroundColour);
        wxDouble w = 0, h = 0;
        gc->GetTextExtent(line, &w, &h);
        gc->SetFont(m_font, m_textForegroundColour);
        return w / fine;
    }

    // The line at (x, y), w x h with its descent (logical units), written in device units
    // where cairo would have drawn it; turned by angle (degrees, counter-clockwise) about
    // the block's corner (cx, cy).
    void KeepText(const wxString &line, wxCoord x, wxCoord y, wxCoord w, wxCoord h, wxCoord descent, double angle,
                  wxCoord cx, wxCoord cy)
    {
        wxGraphicsContext *gc = GetGraphicsContext();
        const wxGraphicsMatrix matrix = gc->GetTransform();
        wxDouble a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        matrix.Get(&a, &b, &c, &d, &tx, &ty);
        const double across = std::hypot(a, b), down = std::hypot(c, d);
        if (m_backgroundMode != wxBRUSHSTYLE_TRANSPARENT) {
            // the text's ground is drawn as cairo would, beneath the later elements
            gc->SetPen(*wxTRANSPARENT_PEN);
            gc->SetBrush(wxBrush(m_textBackgroundColour));
            gc->DrawRectangle(x, y, w, h);
            gc->SetPen(m_pen);
            gc->SetBrush(m_brush);
        }
        wxDouble bx = x, by = y + h - descent, px = cx, py = cy;
        matrix.TransformPoint(&bx, &by);
        matrix.TransformPoint(&px, &py);
        // the screen's text is measured at 96 dots per inch, the picture's units are points
        double size = m_font.GetFractionalPointSize() * 96.0 / 72.0 * down;
        // a reader that does not fit the line to its length draws the letters at their own
        // widths, narrower than the layout's whole-unit steps: the size is raised so that
        // they come as wide (a reader that fits it narrows them again)
        const double own = OwnWidth(line);
        if (own > 0 && w > own) size *= w / own;
        const wxColour colour = m_textForegroundColour.IsOk() ? m_textForegroundColour : *wxBLACK;
        std::ostringstream element;
        element.imbue(std::locale::classic());
        element << "<text x=\"" << bx << "\" y=\"" << by << "\" font-family=\"" << xml_text(m_font.GetFaceName())
                << (m_font.GetFamily() == wxFONTFAMILY_TELETYPE ? ", monospace" : ", sans-serif") << "\" font-size=\""
                << size << "\"";
        if (m_font.GetWeight() >= wxFONTWEIGHT_BOLD) element << " font-weight=\"bold\"";
        if (m_font.GetStyle() != wxFONTSTYLE_NORMAL) element << " font-style=\"italic\"";
        if (m_font.GetUnderlined()) element << " text-decoration=\"underline\"";
        element << " fill=\"rgb(" << int(colour.Red()) << "," << int(colour.Green()) << "," << int(colour.Blue())
                << ")\"";
        if (colour.Alpha() != wxALPHA_OPAQUE) element << " fill-opacity=\"" << colour.Alpha() / 255.0 << "\"";
        // as wide as cairo lays it out, whatever face the reader of the file finds
        element << " textLength=\"" << w * across << "\" lengthAdjust=\"spacingAndGlyphs\"";
        if (angle != 0.0) element << " transform=\"rotate(" << -angle << " " << px << " " << py << ")\"";
        element << " xml:space=\"preserve\">" << xml_text(line) << "</text>\n";
        m_texts += element.str();
    }

    // The kept texts, over everything cairo drew, before the end of the file's root element.
    bool AddTexts()
    {
        std::string svg;
        {
            std::ifstream in(std::string(m_filename.utf8_str()), std::ios::binary);
            if (!in) return false;
            std::ostringstream whole;
            whole << in.rdbuf();
            svg = whole.str();
        }
        const size_t end = svg.rfind("</svg>");
        if (end == std::string::npos) return false;
        svg.insert(end, "<g>\n" + m_texts + "</g>\n");
        std::ofstream out(std::string(m_filename.utf8_str()), std::ios::binary | std::ios::trunc);
        out << svg;
        out.close();
        return static_cast<bool>(out);
    }

    wxString m_filename;
    bool m_keepText;
    double m_textScale;
    cairo_surface_t *m_surface = nullptr;
    bool m_finished = false;
    bool m_written = false;
    std::string m_texts;
};

svg_file_impl *impl_of(wxDCImpl *impl) { return static_cast<svg_file_impl *>(impl); }

}  // namespace

wxPelgorSVGFileDC::wxPelgorSVGFileDC(const wxString &filename, int width, int height, double dpi, file_kind kind,
                                     double text_scale)
    : wxDC(new svg_file_impl(this, filename, width, height, dpi, kind, text_scale))
{
}

wxPelgorSVGFileDC::~wxPelgorSVGFileDC()
{
    Finish();
}

bool wxPelgorSVGFileDC::IsFileOk() const { return impl_of(m_pimpl)->IsFileOk(); }

bool wxPelgorSVGFileDC::Finish() { return impl_of(m_pimpl)->Finish(); }
