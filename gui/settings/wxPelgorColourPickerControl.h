// A button that shows a colour as a rounded swatch and lets the user choose another in the
// program's colour dialog. It sends no event of its own: its owner reads GetColour.
//
// GTK draws its buttons itself and sends them no paint events, so the swatch is drawn
// into the button's bitmaps, one per look: the colour, the colour with a black outline
// while the pointer is over it, and light grey while the button or a parent is disabled.
#pragma once

#include <wx/button.h>

class wxPelgorColourPickerControl : public wxButton {
public:
    wxPelgorColourPickerControl(wxWindow *parent, wxWindowID id, const wxColour &colour,
                                const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                                long style = 0, const wxValidator &validator = wxDefaultValidator,
                                const wxString &name = wxS("button"));

    void SetColour(const wxColour &colour);
    wxColour GetColour() const { return m_colour; }
    // Repaints at once, so a disabled picker turns grey without waiting for another paint.
    bool Enable(bool enable = true) override;

    // What a click does: the colour dialog on the picker's colour; OK takes its colour.
    void OnClick(wxCommandEvent &event);
    bool IsHovered() const { return m_hover; }

private:
    void OnEnter(wxMouseEvent &event);
    void OnLeave(wxMouseEvent &event);
    // Draws the three looks for the current colour and size.
    void UpdateSwatches();
    // Makes the swatch as large as a button of that size holds.
    void FitSwatch(const wxSize &button);

    wxColour m_colour;
    wxSize m_swatchSize;
    wxSize m_frame;  // what the toolkit's button adds around its bitmap
    bool m_hover = false;
};
