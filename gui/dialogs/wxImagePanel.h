// A panel that shows one picture stretched over its whole client area (the aspect ratio is
// not kept), scaling it again only when the area's size changes.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

class wxDC;

class wxImagePanel : public wxPanel {
public:
    wxImagePanel(wxWindow *parent, const wxBitmap &bitmap);

    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    // Draws at once, outside a paint event.
    void RepaintNow();
    // Draws the picture scaled to dc's size; an empty area draws nothing.
    void DrawScaled(wxDC &dc);
    // How many times the picture was scaled (for tests: repaints at one size scale once).
    int GetScaleCount() const { return m_scaleCount; }

private:
    wxImage m_image;
    wxBitmap m_scaled;
    int m_width = -1, m_height = -1;
    int m_scaleCount = 0;

    wxDECLARE_EVENT_TABLE();
};
