// The rounded panel's painting.
#include "gui/app_support/wxRoundedPanel.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/settings.h>

#include "gui/app_support/draw_helpers.h"

namespace {
constexpr double corner_radius = 5.0;
}  // namespace

wxRoundedPanel::wxRoundedPanel(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style,
                               const wxString &name)
{
    // it paints its whole area (the toolkit wants the style before the window exists)
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style, name);
    Bind(wxEVT_PAINT, &wxRoundedPanel::OnPaint, this);
}

void wxRoundedPanel::OnPaint(wxPaintEvent &)
{
    wxPaintDC paint(this);
    wxGCDC dc(paint);
    dc.SetBackground(wxBrush(get_display_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))));
    dc.Clear();
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    const wxSize size = GetClientSize();
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, corner_radius);
}
