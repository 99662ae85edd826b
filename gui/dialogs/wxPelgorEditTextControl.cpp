// The toolbar text control: its label and field laid out in the given size, the pointer and
// press bindings on all three windows, and its face.
#include "gui/dialogs/wxPelgorEditTextControl.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxPelgorEditTextControl, wxControl);

wxPelgorEditTextControl::wxPelgorEditTextControl(wxWindow *parent, const wxString &label, const wxString &tooltip,
                                                 int width, int height, wxPelgorControlHandler leftPress,
                                                 wxPelgorControlHandler rightPress)
    : wxPelgorControl(parent, wxID_ANY, wxDefaultPosition, wxSize(width, height), wxBORDER_NONE, wxDefaultValidator,
                      wxS("control"))
{
    SetSize(width, height);
    m_label = new wxStaticText(this, wxID_ANY, label, wxPoint(2, 2), wxSize(width - 4, (height - 8) / 2),
                               wxALIGN_CENTRE_VERTICAL, wxS("staticText"));
    MakeTransparent(m_label);
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(2, height / 2 + 2), wxDefaultSize, 0,
                            wxDefaultValidator, wxS("text"));
    m_text->SetSize(width - 4, m_text->GetSize().y);
    MakeTransparent(m_text);

    BindPointer(m_label);
    BindPointer(m_text);
    BindPointer(this);
    Bind(wxEVT_PAINT, &wxPelgorEditTextControl::OnPaint, this, GetId());
    wxWindow *owner = parent ? parent->GetParent() : nullptr;
    for (wxWindow *window : {static_cast<wxWindow *>(this), static_cast<wxWindow *>(m_label),
                             static_cast<wxWindow *>(m_text)})
        BindPresses(window, owner, leftPress, rightPress);
    SetToolTip(tooltip);
}

wxColour wxPelgorEditTextControl::FaceColour() const
{
    return m_hover ? wxColour(216, 230, 242) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

void wxPelgorEditTextControl::Draw(wxDC &dc)
{
    wxColour fill = FaceColour();
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(fill, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, m_width, m_height);
    if (m_label) {
        m_label->SetBackgroundColour(fill);
        m_label->Refresh(true);
    }
}
