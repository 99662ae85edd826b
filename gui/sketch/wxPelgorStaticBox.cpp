// The group box panel of on-sketch controls.
#include "gui/sketch/wxPelgorStaticBox.h"

#include <wx/statbox.h>

// The given id goes to the inner static box, while the panel takes any id, so a lookup by that id
// finds the box.
wxPelgorStaticBox::wxPelgorStaticBox(wxWindow *parent, wxWindowID id, const wxString &label)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"))
{
    m_box = new wxStaticBox(this, id, label, wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox"));
    Bind(wxEVT_SIZE, &wxPelgorStaticBox::OnSize, this);
}

void wxPelgorStaticBox::SetLabel(const wxString &label) { m_box->SetLabel(label); }

wxString wxPelgorStaticBox::GetLabel() const { return m_box->GetLabel(); }

bool wxPelgorStaticBox::SetBackgroundColour(const wxColour &colour)
{
    // Both windows are coloured, but the result reported is the box's alone.
    wxPanel::SetBackgroundColour(colour);
    return m_box->SetBackgroundColour(colour);
}

// Only the box takes the font; the panel keeps its own.
bool wxPelgorStaticBox::SetFont(const wxFont &font) { return m_box->SetFont(font); }

void wxPelgorStaticBox::OnSize(wxSizeEvent &)
{
    // the box fills the panel; the event goes no further
    m_box->SetSize(GetClientSize());
}
