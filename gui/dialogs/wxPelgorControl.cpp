// The toolbar control base: its recorded size, pointer tracking and painting, and the
// default size and label font size of toolbar controls.
#include "gui/dialogs/wxPelgorControl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/tokenzr.h>

#include "gui/app_support/resource_loaders.h"

// Keeps the hover and pressed state of a self-drawn control and paints its face again when an
// event may have changed it. The pointer handlers set the state and call Redraw, which goes
// straight to the derived class's Draw; OnPaint reaches the same Draw. The constructor binds no
// events, so a derived class connects the handlers, and Redraw must wait until the derived object
// exists because Draw is pure virtual here.
wxPelgorControl::wxPelgorControl(wxWindow *parent, wxWindowID id, const wxPoint &, const wxSize &size, long style,
                                 const wxValidator &validator, const wxString &name)
    : wxControl(parent, id, wxDefaultPosition, size, style | wxBORDER_NONE, validator, name),
      m_width(size.x), m_height(size.y)
{
    SetMinSize(size);
}

bool wxPelgorControl::IsMouseInside() const
{
    // Tested against the window's real size, since m_width and m_height can be set apart from it.
    // A window 32 wide takes x from 0 to 31.
    wxPoint at = ScreenToClient(wxGetMousePosition());
    wxSize size = GetSize();
    return at.x >= 0 && at.x < size.x && at.y >= 0 && at.y < size.y;
}

// The pointer position itself is tested, so moving between the control and a child (a
// leave on one and an enter on the other) keeps hover set.
void wxPelgorControl::OnMouseEnter(wxMouseEvent &)
{
    m_hover = IsMouseInside();
    Redraw();
}

void wxPelgorControl::OnMouseLeave(wxMouseEvent &)
{
    m_hover = IsMouseInside();
    Redraw();
}

void wxPelgorControl::OnLeftDown(wxMouseEvent &)
{
    m_pressed = true;
    Redraw();
}

void wxPelgorControl::OnLeftUp(wxMouseEvent &)
{
    m_pressed = false;
    Redraw();
}

void wxPelgorControl::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void wxPelgorControl::Redraw()
{
    wxClientDC dc(this);
    Draw(dc);
}

// Mouse events do not travel from a child to its parent, so each child that covers part of the
// face needs its own call. The handlers run on this control whichever window was hit.
void wxPelgorControl::BindPointer(wxWindow *window)
{
    window->Bind(wxEVT_ENTER_WINDOW, &wxPelgorControl::OnMouseEnter, this, window->GetId());
    window->Bind(wxEVT_LEAVE_WINDOW, &wxPelgorControl::OnMouseLeave, this, window->GetId());
    window->Bind(wxEVT_LEFT_DOWN, &wxPelgorControl::OnLeftDown, this, window->GetId());
    window->Bind(wxEVT_LEFT_UP, &wxPelgorControl::OnLeftUp, this, window->GetId());
}

// wx tries the handler bound last first, and OnLeftDown does not Skip. On a window that has both,
// left must therefore be bound after BindPointer to run at all, and must Skip for m_pressed to be
// set.
void wxPelgorControl::BindPresses(wxWindow *window, wxEvtHandler *owner, wxPelgorControlHandler left,
                                  wxPelgorControlHandler right)
{
    if (!owner) return;
    if (left) window->Bind(wxEVT_LEFT_DOWN, left, owner, window->GetId());
    if (right) window->Bind(wxEVT_RIGHT_DOWN, right, owner, window->GetId());
}

void wxPelgorControl::MakeTransparent(wxWindow *window)
{
    window->SetTransparent(1);
}

wxSize GetDefaultControlSize()
{
    const int icon = sketch_icon_size();
    return wxSize(icon, icon_labels_setting() ? 2 * icon : icon);
}

// wxTOKEN_STRTOK drops empty lines: "Flow", an empty line and "Rate", 30 and 28 wide and 15 high
// each, give 30 by 30.
wxSize GetMultiLineTextExtent(const wxWindow *window, const wxString &text)
{
    wxSize extent(0, 0);
    wxStringTokenizer lines(text, wxS("\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxSize line = window->GetTextExtent(lines.GetNextToken());
        extent.x = std::max(extent.x, line.x);
        extent.y += line.y;
    }
    return extent;
}
