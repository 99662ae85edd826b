// The printout of the output windows: page geometry, screen-to-paper scaling and tiling.
#include "gui/output/wxPelgorPrintout.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/display.h>
#include <wx/gdicmn.h>

#include "gui/output/output_print_settings.h"

namespace {
// Turns content measured in screen pixels into numbered pages on paper. OnPreparePrinting must run
// first: it settles the margins, the content rectangle and the page count that OnPrintPage later
// reads. Both call PrepareDC before asking for the page rectangle, because that rectangle comes
// back in the logical units the scale defines, the same units as the content. The free functions
// do the tiling arithmetic on plain rectangles and hold no state.
int ceil_quotient(int a, int b) { return b > 0 ? static_cast<int>(std::ceil(static_cast<double>(a) / b)) : 1; }

// Without a known size in units the ratio falls back to 1.0, which avoids a division by zero in
// the scale.
double per_unit(int pixels, int units) { return units > 0 ? static_cast<double>(pixels) / units : 1.0; }
}  // namespace

// Content of 1500 x 900 on pages of 700 x 1000 is too wide, so it takes 3 pages across times 1
// down, 3 in all.
int print_page_count(const wxRect &content, const wxRect &page)
{
    if (content.width <= page.width && content.height <= page.height) return 1;
    return ceil_quotient(content.width, page.width) * ceil_quotient(content.height, page.height);
}

tag_print_layout print_page_layout(const wxRect &content, const wxRect &page, int page_number, int page_count,
                                   bool centre_single_page)
{
    tag_print_layout layout;
    layout.page_count = page_count;
    if (page_count == 1 && centre_single_page) {
        layout.clip = content;
        // Subtracting the content's own origin makes the centring independent of where it starts:
        // 500 x 300 at (10, 20) on a 700 x 1000 page gives the offset (90, 330), so its left edge
        // lands at 100.
        layout.offset = wxPoint((page.width - content.width) / 2 - content.x, (page.height - content.height) / 2 - content.y);
        return layout;
    }
    int across = std::max(1, ceil_quotient(content.width, page.width));
    // Pages run across first, then down. For 1500 x 1500 at (0, 0) on 700 x 1000 pages, across is
    // 3; page 6 gets row 1 and column 2, so its tile starts at (1400, 1000) and is clipped to 100
    // x 500.
    int row = (page_number - 1) / across;
    int column = page_number - 1 - row * across;
    int x0 = content.x + column * page.width, y0 = content.y + row * page.height;
    // the tiles at the right and bottom edges end with the content, not the page
    layout.clip = wxRect(x0, y0, std::min(page.width, content.x + content.width - x0),
                         std::min(page.height, content.y + content.height - y0));
    layout.offset = wxPoint(-x0, -y0);
    return layout;
}

void clamp_page_margins(wxPageSetupDialogData &setup, const wxRect &minimum)
{
    // Each side is raised on its own; the width and height of minimum are read as the right and
    // bottom margins, not as a size.
    wxPoint top_left = setup.GetMarginTopLeft(), bottom_right = setup.GetMarginBottomRight();
    setup.SetMarginTopLeft(wxPoint(std::max(top_left.x, minimum.x), std::max(top_left.y, minimum.y)));
    setup.SetMarginBottomRight(
        wxPoint(std::max(bottom_right.x, minimum.width), std::max(bottom_right.y, minimum.height)));
}

wxPelgorPrintout::wxPelgorPrintout(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                                   bool centre_single_page, wxRect content, double scale)
    : wxPrintout(title), m_window(window), m_drawer(drawer), m_content(content), m_scale(scale),
      m_centreSinglePage(centre_single_page)
{
}

wxRect wxPelgorPrintout::GetMinimumMarginsMM()
{
    int ppi_x = 0, ppi_y = 0, page_w = 0, page_h = 0;
    GetPPIPrinter(&ppi_x, &ppi_y);
    GetPageSizePixels(&page_w, &page_h);
    wxRect paper = GetPaperRectPixels();
    if (ppi_x <= 0 || ppi_y <= 0) return wxRect();
    // The paper's corner lies at negative pixels, measured from the printable area, hence the sign
    // change below: -120 pixels at 600 per inch is a margin of 5 mm.
    auto mm = [](double pixels, int ppi) { return static_cast<int>(std::lround(25.4 * pixels / ppi)); };
    return wxRect(mm(-paper.x, ppi_x), mm(-paper.y, ppi_y), mm(paper.width - page_w, ppi_x),
                  mm(paper.height - page_h, ppi_y));
}

void wxPelgorPrintout::PrepareDC(wxGCDC &gcdc)
{
    wxDC *dc = GetDC();
    if (!dc) return;
    int screen_w = 0, screen_h = 0, screen_w_mm = 0, screen_h_mm = 0;
    wxDisplaySize(&screen_w, &screen_h);
    wxDisplaySizeMM(&screen_w_mm, &screen_h_mm);
    int page_w = 0, page_h = 0, page_w_mm = 0, page_h_mm = 0, dc_w = 0, dc_h = 0;
    GetPageSizePixels(&page_w, &page_h);
    GetPageSizeMM(&page_w_mm, &page_h_mm);
    dc->GetSize(&dc_w, &dc_h);
    // Printer pixels per mm over screen pixels per mm keeps the physical size; the DC's share of
    // the page then shrinks it for a preview. With 24 and 4 pixels per mm the factor is 6, or 3 on
    // a DC half the page's width, before m_scale.
    double scale_x = per_unit(page_w, page_w_mm) / per_unit(screen_w, screen_w_mm) * per_unit(dc_w, page_w) * m_scale;
    double scale_y = per_unit(page_h, page_h_mm) / per_unit(screen_h, screen_h_mm) * per_unit(dc_h, page_h) * m_scale;

    // the graphics context takes the DC's transformation as its own: it is made on a DC
    // with none, and the scaling goes on both afterwards
    dc->SetUserScale(scale_x, scale_y);
    // Kept because both origins are zeroed for the context's creation and must be put back on both
    // DCs, or the drawing would lose its place.
    wxPoint device_origin = dc->GetDeviceOrigin(), logical_origin = dc->GetLogicalOrigin();
    dc->SetUserScale(1, 1);
    dc->SetDeviceOrigin(0, 0);
    dc->SetLogicalOrigin(0, 0);
    wxGraphicsContext *gc = nullptr;
    if (auto *printer = wxDynamicCast(dc, wxPrinterDC)) gc = wxGraphicsContext::Create(*printer);
    else if (auto *window = wxDynamicCast(dc, wxWindowDC)) gc = wxGraphicsContext::Create(*window);
    else if (auto *memory = wxDynamicCast(dc, wxMemoryDC)) gc = wxGraphicsContext::Create(*memory);
    // gcdc owns the context from here on and deletes it.
    if (gc) gcdc.SetGraphicsContext(gc);
    dc->SetDeviceOrigin(device_origin.x, device_origin.y);
    dc->SetLogicalOrigin(logical_origin.x, logical_origin.y);
    dc->SetUserScale(scale_x, scale_y);
    if (!gc) return;
    gcdc.SetDeviceOrigin(device_origin.x, device_origin.y);
    gcdc.SetLogicalOrigin(logical_origin.x, logical_origin.y);
    gcdc.SetUserScale(scale_x, scale_y);
}

void wxPelgorPrintout::OnPreparePrinting()
{
    m_pageSetup = *output_page_setup_data();
    clamp_page_margins(m_pageSetup, GetMinimumMarginsMM());
    wxGCDC gcdc;
    PrepareDC(gcdc);
    wxRect page = GetLogicalPageMarginsRect(m_pageSetup);
    if (m_drawer) m_drawer->MeasureForPrinting(&gcdc, m_content, page);
    // Runs after the drawer had its chance to set the rectangle, and before the pages are counted
    // from it.
    if ((m_content.width < 1 || m_content.height < 1) && m_window)
        m_content = wxRect(wxPoint(0, 0), m_window->GetClientSize());
    m_pageCount = print_page_count(m_content, page);
}

bool wxPelgorPrintout::OnPrintPage(int page_number)
{
    wxGCDC gcdc;
    PrepareDC(gcdc);
    // Returning true lets the job go on with its other pages; false would cancel it.
    if (!gcdc.GetGraphicsContext()) return true;
    wxRect page = GetLogicalPageMarginsRect(m_pageSetup);
    tag_print_layout layout = print_page_layout(m_content, page, page_number, m_pageCount, m_centreSinglePage);
    wxPoint origin = gcdc.GetLogicalOrigin();
    // Lowering the logical origin moves the drawing right and down, so the offsets are subtracted.
    // For a tile at x 700 and a margin at 50 the origin becomes 650, and content x 700 lands at
    // 50. The clip is set afterwards because it is in content coordinates.
    gcdc.SetLogicalOrigin(origin.x - layout.offset.x - page.x, origin.y - layout.offset.y - page.y);
    gcdc.SetClippingRegion(layout.clip);
    if (m_drawer) m_drawer->DrawForPrinting(&gcdc, page);
    return true;
}

// The page count is 0 until OnPreparePrinting has run; the floor of 1 keeps the range from being
// empty.
void wxPelgorPrintout::GetPageInfo(int *min_page, int *max_page, int *from, int *to)
{
    *min_page = 1;
    *max_page = std::max(1, m_pageCount);
    *from = 1;
    *to = *max_page;
}
