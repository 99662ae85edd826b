// Printing and previewing whatever a window draws through wxPelgorPrintoutDrawClass: page
// margins raised to what the printer can print, content at its physical screen size times a
// scale, tiled over pages across and then down, or centred when it fits on one page.
#pragma once

#include <wx/cmndata.h>
#include <wx/print.h>

class wxGCDC;

// What a printable window draws. Content coordinates are screen pixels.
class wxPelgorPrintoutDrawClass {
public:
    virtual ~wxPelgorPrintoutDrawClass() = default;
    // Draws the whole content; the printout clips it to the page's tile.
    virtual void DrawForPrinting(wxDC *dc, wxRect page) = 0;
    // May set the content rectangle; left empty, the window's client area prints.
    virtual void MeasureForPrinting(wxDC *, wxRect &, wxRect) {}
};

// The page layout alone, so that it can be checked without a printer.
struct tag_print_layout {
    int page_count = 0;
    wxRect clip;     // content coordinates of the page's tile
    wxPoint offset;  // added to content coordinates to place the tile in the page rectangle
};
// The number of pages content takes on pages of page's size: 1 when it fits.
int print_page_count(const wxRect &content, const wxRect &page);
// Tile and offset of page number (from 1) of page_count.
tag_print_layout print_page_layout(const wxRect &content, const wxRect &page, int page_number, int page_count,
                                   bool centre_single_page);
// The margins (left, top, right, bottom in mm) of setup raised to at least minimum.
void clamp_page_margins(wxPageSetupDialogData &setup, const wxRect &minimum);

class wxPelgorPrintout : public wxPrintout {
public:
    wxPelgorPrintout(wxWindow *window, wxPelgorPrintoutDrawClass *drawer, const wxString &title,
                     bool centre_single_page, wxRect content, double scale);

    void OnPreparePrinting() override;
    bool HasPage(int page) override { return page >= 1 && page <= m_pageCount; }
    bool OnPrintPage(int page) override;
    void GetPageInfo(int *min_page, int *max_page, int *from, int *to) override;

    // The printer's unprintable margins in mm as (left, top, right, bottom).
    wxRect GetMinimumMarginsMM();
    // Sets the printer DC's scale for content in screen pixels and attaches a graphics
    // context over it to gcdc (none for a DC of another kind: drawing then does nothing).
    void PrepareDC(wxGCDC &gcdc);
    int GetPageCount() const { return m_pageCount; }
    const wxRect &GetContentRect() const { return m_content; }

private:
    wxWindow *m_window;
    wxPelgorPrintoutDrawClass *m_drawer;
    wxRect m_content;
    int m_pageCount = 0;
    wxPageSetupDialogData m_pageSetup;
    double m_scale;
    bool m_centreSinglePage;
};
