// Drawing of the table header looks.
#include "gui/output/grid_header_renderers.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace {
// Leaves its brush, and the transparent pen if borderless, selected in dc. With borderless false
// the outline is drawn with whatever pen dc already holds, so the caller's drawing state decides
// its colour.
void fill(wxDC &dc, const wxRect &rect, const wxColour &colour, bool borderless)
{
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    if (borderless) dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

// The text is drawn without a background of its own, so a header colour painted by fill() stays
// visible between the letters. Callers therefore paint first and label second.
void label(const wxGrid &grid, wxDC &dc, const wxString &value, const wxRect &rect, const wxColour &colour,
           int horizAlign, int vertAlign, int textOrientation)
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(colour);
    dc.SetFont(grid.GetLabelFont());
    grid.DrawTextRectangle(dc, value, rect, horizAlign, vertAlign, textOrientation);
}

// Looked up at drawing time: wxWidgets creates wxTheColourDatabase during its own start-up, so a
// namespace-scope constant would be initialised too early.
wxColour highlight_fill() { return wxTheColourDatabase->Find(wxS("STEEL BLUE")); }
wxColour new_data_fill() { return wxTheColourDatabase->Find(wxS("GREY")); }

// the grid's window name is the corner's only text: the table has no corner label
void corner_text(const wxGrid &grid, wxDC &dc, const wxRect &rect)
{
    int h, v;
    // The corner takes its alignment from the column labels, so its text follows any change made
    // to them.
    grid.GetColLabelAlignment(&h, &v);
    label(grid, dc, grid.GetName(), rect, grid.GetLabelTextColour(), h, v, wxHORIZONTAL);
}

// Changes the caller's rectangle, two pixels on every side: 80 x 20 at (0, 0) becomes 76 x 16 at
// (2, 2).
void shrink(wxRect &rect) { rect.Deflate(2); }
}  // namespace

void wxPelgorGridCornerRenderer::DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const
{
    // right and bottom are the last pixels inside rect, hence the - 1: an 80 x 20 rectangle at (0,
    // 0) gives 79 and 19. DrawLine leaves out its end point, so the white lines below stop just
    // short of the shadow lines at 78 and 18.
    int left = rect.x, top = rect.y, right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(right - 1, bottom - 1, right - 1, top);
    dc.DrawLine(right - 1, bottom - 1, left, bottom - 1);
    dc.DrawLine(left, top, right, top);
    dc.DrawLine(left, top, left, bottom);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(left + 1, top + 1, right - 1, top + 1);
    dc.DrawLine(left + 1, top + 1, left + 1, bottom - 1);
    // The bevel takes up to two pixels on each side, so shrinking before the text is drawn keeps
    // the name off the lines.
    shrink(rect);
    corner_text(grid, dc, rect);
}

void wxPelgorGridCornerRendererFlat::DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const
{
    // No bevel here, just the cell background; the rectangle is still shrunk, so the name sits
    // where the bevelled corner would put it.
    fill(dc, rect, grid.GetDefaultCellBackgroundColour(), true);
    shrink(rect);
    corner_text(grid, dc, rect);
}

void wxPelgorGridRowHeaderRendererHighlighted::DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const
{
    // The fill covers the whole rectangle, so it has to come before the default border, whose
    // lines it would otherwise paint over.
    fill(dc, rect, highlight_fill(), false);
    wxGridRowHeaderRendererDefault::DrawBorder(grid, dc, rect);
}

void wxPelgorGridRowHeaderRendererHighlighted::DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value,
                                                         const wxRect &rect, int h, int v, int orientation) const
{
    // White replaces the grid's own label colour, to be read against the fill that DrawBorder
    // painted.
    label(grid, dc, value, rect, *wxWHITE, h, v, orientation);
}

void wxPelgorGridRowHeaderRendererNewData::DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const
{
    fill(dc, rect, new_data_fill(), false);
    wxGridRowHeaderRendererDefault::DrawBorder(grid, dc, rect);
}

void wxPelgorGridRowHeaderRendererNewData::DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value,
                                                     const wxRect &rect, int h, int v, int orientation) const
{
    label(grid, dc, value, rect, *wxWHITE, h, v, orientation);
}

void wxPelgorGridRowHeaderRendererFlat::DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const
{
    // The base class is not called, so no header edges appear, and rect keeps its full size for
    // the label.
    fill(dc, rect, grid.GetDefaultCellBackgroundColour(), true);
}

void wxPelgorGridRowHeaderRendererFlat::DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value,
                                                  const wxRect &rect, int h, int v, int orientation) const
{
    label(grid, dc, value, rect, grid.GetDefaultCellTextColour(), h, v, orientation);
}

void wxPelgorGridColumnHeaderRendererHighlighted::DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const
{
    // Same order as for the highlighted row header: colour first, default edges on top.
    fill(dc, rect, highlight_fill(), false);
    wxGridColumnHeaderRendererDefault::DrawBorder(grid, dc, rect);
}

void wxPelgorGridColumnHeaderRendererHighlighted::DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value,
                                                            const wxRect &rect, int h, int v, int orientation) const
{
    label(grid, dc, value, rect, *wxWHITE, h, v, orientation);
}

void wxPelgorGridColumnHeaderRendererFlat::DrawBorder(const wxGrid &grid, wxDC &dc, wxRect &rect) const
{
    fill(dc, rect, grid.GetDefaultCellBackgroundColour(), true);
}

void wxPelgorGridColumnHeaderRendererFlat::DrawLabel(const wxGrid &grid, wxDC &dc, const wxString &value,
                                                     const wxRect &rect, int h, int v, int orientation) const
{
    // Uses the cell text colour, matching the cell background painted by DrawBorder, so the header
    // follows the grid's cell colours rather than its label colours.
    label(grid, dc, value, rect, grid.GetDefaultCellTextColour(), h, v, orientation);
}
