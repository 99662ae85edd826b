// The choice in the sketch's display colours.
#include "gui/sketch/wxPelgorChoice.h"

#include "gui/app_support/draw_helpers.h"

// Builds a plain wxChoice and then lets SetColours recolour it.
wxPelgorChoice::wxPelgorChoice(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, int n,
                               const wxString choices[], long style, const wxValidator &validator,
                               const wxString &name)
    : wxChoice(parent, id, pos, size, n, choices, style, validator, name)
{
    SetColours();
}

// Converts the colours the control has now, so a second call while colours are inverted would
// invert the lightness again.
void wxPelgorChoice::SetColours()
{
    SetBackgroundColour(get_display_colour(GetBackgroundColour()));
    SetForegroundColour(get_display_colour(GetForegroundColour()));
}
