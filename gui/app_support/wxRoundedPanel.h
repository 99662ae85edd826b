// A panel that paints itself as a rounded rectangle of its background colour on the
// button face (in display colours), so that a coloured holder shows as a soft frame around
// the control it holds.
#pragma once

#include <wx/panel.h>

class wxRoundedPanel : public wxPanel {
public:
    wxRoundedPanel(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                   const wxSize &size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString &name = wxS("panel"));
    ~wxRoundedPanel() override = default;

private:
    void OnPaint(wxPaintEvent &event);
};
