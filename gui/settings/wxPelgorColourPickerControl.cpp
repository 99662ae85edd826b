// The colour picker button.
#include "gui/settings/wxPelgorColourPickerControl.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/settings/wxPelgorColourDialog.h"

namespace {
// The swatch a picker shows when its owner gives it no size.
const wxSize default_swatch_size(40, 16);

wxBitmap swatch(const wxSize &size, const wxColour &background, const wxPen &pen, const wxBrush &brush)
{
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.DrawRoundedRectangle(wxRect(size), 5);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
}  // namespace

wxPelgorColourPickerControl::wxPelgorColourPickerControl(wxWindow *parent, wxWindowID id, const wxColour &colour,
                                                         const wxPoint &pos, const wxSize &size, long style,
                                                         const wxValidator &validator, const wxString &name)
    : wxButton(parent, id, wxEmptyString, pos, wxDefaultSize, style | wxBU_EXACTFIT, validator, name)
{
    // the swatch fills the button inside the frame the toolkit draws around a bitmap
    m_swatchSize = FromDIP(default_swatch_size);
    SetColour(colour);
    // measured before the owner's size is applied, which the toolkit then reports as best
    InvalidateBestSize();
    m_frame = GetBestSize() - m_swatchSize;
    if (size != wxDefaultSize) {
        SetInitialSize(size);
        FitSwatch(GetSize());
    }
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        FitSwatch(event.GetSize());
        event.Skip();
    });
    Bind(wxEVT_BUTTON, &wxPelgorColourPickerControl::OnClick, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxPelgorColourPickerControl::OnLeave, this);
    Bind(wxEVT_ENTER_WINDOW, &wxPelgorColourPickerControl::OnEnter, this);
    m_hover = false;
}

void wxPelgorColourPickerControl::SetColour(const wxColour &colour)
{
    m_colour = colour;
    UpdateSwatches();
    Refresh(true);
}

bool wxPelgorColourPickerControl::Enable(bool enable)
{
    const bool changed = wxButton::Enable(enable);
    Refresh();
    return changed;
}

void wxPelgorColourPickerControl::FitSwatch(const wxSize &button)
{
    const wxSize inside(std::max(button.x - m_frame.x, 4), std::max(button.y - m_frame.y, 4));
    if (inside == m_swatchSize) return;
    m_swatchSize = inside;
    UpdateSwatches();
}

void wxPelgorColourPickerControl::UpdateSwatches()
{
    const wxColour background = GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    const wxBrush brush(m_colour, wxBRUSHSTYLE_SOLID);
    SetBitmap(swatch(m_swatchSize, background, wxPen(m_colour, 1, wxPENSTYLE_SOLID), brush));
    SetBitmapCurrent(swatch(m_swatchSize, background, *wxBLACK_PEN, brush));
    // the grey replaces the outline too, so a disabled picker never shows hover
    const wxColour grey = get_display_colour(wxColour(192, 192, 192));
    SetBitmapDisabled(swatch(m_swatchSize, background, wxPen(grey, 1, wxPENSTYLE_SOLID), wxBrush(grey)));
}

void wxPelgorColourPickerControl::OnClick(wxCommandEvent &)
{
    wxColourData data;
    data.SetColour(m_colour);
    wxPelgorColourDialog dialog(this, &data);
    dialog.Centre(wxBOTH);
    // the dialog has stored its custom colours already when it returns OK
    if (dialog.ShowModal() != wxID_OK) return;
    data = dialog.GetColourData();
    SetColour(data.GetColour());
}

void wxPelgorColourPickerControl::OnEnter(wxMouseEvent &event)
{
    m_hover = true;
    event.Skip();
}

void wxPelgorColourPickerControl::OnLeave(wxMouseEvent &event)
{
    m_hover = false;
    event.Skip();
}
