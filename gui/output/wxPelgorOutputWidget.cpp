// The shared part of every output widget: its series list and the mouse forwarding of
// widgets that sit inside a sketch.
#include "gui/output/wxPelgorOutputWidget.h"

#include <wx/utils.h>

wxPelgorOutputWidget::wxPelgorOutputWidget(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                                           long style)
    : wxWindow(parent, id, pos, size, style, wxASCII_STR("panel"))
{
}

bool wxPelgorOutputWidget::DrawOnSketch(long, wxDC &, long, bool, bool, bool flag3, void *)
{
    return flag3;
}

void wxPelgorOutputWidget::AddSeries(GraphSeries &s)
{
    s.baseY = s.y;
    series.push_back(s);
}

void wxPelgorOutputWidget::OnMouse(wxMouseEvent &event)
{
    wxWindow *parent = GetParent();
    if (!passMouseToParent || !parent) {
        event.Skip();
        return;
    }
    // The sketch works in its own coordinates, whichever child the pointer is over.
    wxPoint position = parent->ScreenToClient(wxGetMousePosition());
    event.SetPosition(position);
    parent->GetEventHandler()->ProcessEvent(event);
}

void wxPelgorOutputWidget::BindMouseEventsRecursively(wxWindow *window, wxPelgorOutputWidget *widget)
{
    if (!window || !widget) return;
    const wxEventTypeTag<wxMouseEvent> kinds[] = {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
                                 wxEVT_MOTION,    wxEVT_LEFT_UP,     wxEVT_RIGHT_UP};
    for (const auto &kind : kinds) window->Bind(kind, &wxPelgorOutputWidget::OnMouse, widget);
    for (wxWindow *child : window->GetChildren()) BindMouseEventsRecursively(child, widget);
}
