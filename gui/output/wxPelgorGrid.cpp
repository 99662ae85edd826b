// The table widget's grid control.
#include "gui/output/wxPelgorGrid.h"

wxPelgorGrid::wxPelgorGrid(wxWindow *parent, wxWindowID id)
    : wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, wxS("grid"))
{
    SetLabelFont(*wxNORMAL_FONT);
}

void wxPelgorGrid::DrawCellHighlight(wxDC &dc, const wxGridCellAttr *attr)
{
    if (GetGridCursorRow() == -1 || GetGridCursorCol() == -1) return;
    wxGrid::DrawCellHighlight(dc, attr);
}

void wxPelgorGrid::DoGetTextExtent(const wxString &string, int *x, int *y, int *descent, int *externalLeading,
                                   const wxFont *font) const
{
    if (x) *x = 1;
    if (y) *y = 1;
    if (font && (!font->IsOk() || font->GetPointSize() <= 0)) return;
    wxGrid::DoGetTextExtent(string, x, y, descent, externalLeading, font);
}
