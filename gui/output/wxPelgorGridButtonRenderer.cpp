// Drawing a grid cell as a raised push button: face, light top-left and dark bottom-right
// edges, the label centred.
#include "gui/output/wxPelgorGridButtonRenderer.h"

#include <wx/dc.h>
#include <wx/settings.h>

void wxPelgorGridButtonRenderer::Draw(wxGrid &, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int, int, bool)
{
    const int w = 1;
    const int left = rect.x, top = rect.y;
    const int right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(rect);
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.DrawLine(left + w - 1, top + w - 1, left + w - 1, bottom - w + 1);
    dc.DrawLine(left + w - 1, top + w - 1, right - w, top + w - 1);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawLine(right - w, top, right - w, bottom);
    dc.DrawLine(left, bottom, right - w, bottom);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(attr.GetTextColour());
    dc.SetFont(attr.GetFont());
    dc.DrawLabel(m_label, rect, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL);
}

wxSize wxPelgorGridButtonRenderer::GetBestSize(wxGrid &, wxGridCellAttr &, wxDC &, int, int)
{
    return wxSize(75, 25);
}
