// A choice drawn in the display colours of the sketch: with inverted colours on, both its
// background and its text have their lightness inverted.
#pragma once

#include <wx/choice.h>

class wxPelgorChoice : public wxChoice {
public:
    wxPelgorChoice(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                   const wxSize &size = wxDefaultSize, int n = 0, const wxString choices[] = nullptr, long style = 0,
                   const wxValidator &validator = wxDefaultValidator, const wxString &name = wxS("choice"));
    ~wxPelgorChoice() override = default;
    // Takes the display form of the control's present colours.
    void SetColours();
};
