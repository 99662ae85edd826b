// The stretched picture panel.
#include "gui/dialogs/wxImagePanel.h"

#include <wx/dcclient.h>

// Draws one picture stretched over the panel: OnPaint and RepaintNow both end in DrawScaled, which
// reuses the last scaled bitmap until the size differs.
wxBEGIN_EVENT_TABLE(wxImagePanel, wxPanel)
    EVT_PAINT(wxImagePanel::OnPaint)
    EVT_SIZE(wxImagePanel::OnSize)
wxEND_EVENT_TABLE()

wxImagePanel::wxImagePanel(wxWindow *parent, const wxBitmap &bitmap)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL, wxS("panel")),
      m_image(bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage())
{
}

void wxImagePanel::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    DrawScaled(dc);
}

void wxImagePanel::RepaintNow()
{
    wxClientDC dc(this);
    DrawScaled(dc);
}

void wxImagePanel::DrawScaled(wxDC &dc)
{
    int w = 0, h = 0;
    dc.GetSize(&w, &h);
    // scaling needs a positive size and a picture: an empty area or picture draws nothing
    if (w <= 0 || h <= 0 || !m_image.IsOk()) return;
    if (w != m_width || h != m_height) {
        // Scales from the full picture, not from m_scaled, so shrinking to 50 by 50 and growing
        // back to 400 by 300 loses no detail.
        m_scaled = wxBitmap(m_image.Scale(w, h, wxIMAGE_QUALITY_NORMAL));
        m_width = w;
        m_height = h;
        m_scaleCount++;
    }
    dc.DrawBitmap(m_scaled, 0, 0, false);
}

void wxImagePanel::OnSize(wxSizeEvent &event)
{
    // A resize changes the whole stretched picture, so the entire panel is repainted, not just the
    // newly uncovered part.
    Refresh(true);
    event.Skip();
}
