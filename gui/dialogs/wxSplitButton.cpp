// The split button.
#include "gui/dialogs/wxSplitButton.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/renderer.h>

namespace {
// Draws a two-part button with the native renderer and turns mouse input into either a button
// event or a popup menu. The arrow width sets the boundary for both painting and hit testing. The
// mouse, focus and enable handlers change the two state values and ask for a repaint, and OnPaint
// reads them.
constexpr int default_arrow_width = 20;
}  // namespace

wxSplitButton::wxSplitButton(wxWindow *parent, wxWindowID id, const wxString &text, const wxPoint &pos,
                             const wxSize &size)
    : wxPanel(parent, id, pos, size, wxBORDER_NONE | wxTAB_TRAVERSAL, wxS("DropDownButton")), label(text),
      menu(new wxMenu)
{
    arrowWidth = default_arrow_width;
    normalColour = GetForegroundColour();
    disabledColour = normalColour.MakeDisabled(255);
    SetLabel(text);  // the name a screen reader says
    if (size == wxDefaultSize) {
        wxSize button = wxButton::GetDefaultSize(parent);
        // A text 50 pixels wide gives a minimum width of 50 + 20 + 20 = 90.
        SetMinSize(wxSize(GetTextExtent(label).x + arrowWidth + 20, button.y));
    }
    Bind(wxEVT_PAINT, &wxSplitButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &wxSplitButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &wxSplitButton::OnLeftUp, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) {
        mainState = arrowState = wxCONTROL_CURRENT;
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent &event) {
        mainState = arrowState = wxCONTROL_CURRENT;
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent &event) {
        mainState = arrowState = 0;
        pressedOnMain = false;  // a press that leaves the button is no click
        Refresh();
        event.Skip();
    });
}

// The menu is only popped up, never attached to a menu bar, so the button still owns it and must
// delete it.
wxSplitButton::~wxSplitButton() { delete menu; }

// At a width of 120 with a 20 pixel arrow, x = 99 is on the main part and x = 100 on the arrow.
// With the arrow hidden, the whole width is main part.
bool wxSplitButton::OnMainPart(int x) const { return x < GetSize().x - arrowWidth; }

void wxSplitButton::ShowArrowButton(bool show)
{
    arrowWidth = show ? default_arrow_width : 0;
    Refresh();
}

bool wxSplitButton::Enable(bool enable)
{
    enabled = enable;
    mainState = arrowState = enable ? 0 : static_cast<int>(wxCONTROL_DISABLED);
    Refresh();
    return wxPanel::Enable(enable);
}

void wxSplitButton::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    const wxSize size = GetSize();
    const int x = arrowWidth > 0 ? size.x - arrowWidth : size.x - 1;
    wxRendererNative &renderer = wxRendererNative::Get();
    renderer.DrawPushButton(this, dc, wxRect(0, 0, x + 2, size.y), mainState);
    SetForegroundColour(enabled ? normalColour : disabledColour);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    dc.DrawLabel(label, wxRect(0, (size.y - GetCharHeight()) / 2, x + 2, size.y), wxALIGN_CENTER_HORIZONTAL);
    if (arrowWidth > 0) {
        // At a width of 120 the main face covers 0 to 101 and the arrow starts at 98; drawn
        // second, the arrow lies on top of the overlap.
        wxRect arrow(x - 2, 0, arrowWidth, size.y);
        renderer.DrawPushButton(this, dc, arrow, arrowState);
        renderer.DrawDropArrow(this, dc, arrow, arrowState);
    }
}

void wxSplitButton::OnLeftDown(wxMouseEvent &event)
{
    if (OnMainPart(event.GetX())) {
        mainState = arrowState = wxCONTROL_PRESSED;
        pressedOnMain = true;
    } else {
        pressedOnMain = false;
        mainState = 0;
        arrowState = wxCONTROL_PRESSED;
        Refresh();
        // PopupMenu returns only when the menu is closed, so the pressed look is set before it and
        // taken back after it.
        PopupMenu(menu, GetSize().x - arrowWidth, GetSize().y);
        arrowState = 0;
    }
    Refresh();
    event.Skip();
}

void wxSplitButton::OnLeftUp(wxMouseEvent &event)
{
    mainState = arrowState = 0;
    Refresh();
    // a click is a press and a release both on the main part
    if (pressedOnMain && OnMainPart(event.GetX()) && enabled) {
        // The click is queued, so its handlers run after this mouse event is finished and may open
        // a dialog without holding it up.
        CallAfter([this] {
            wxCommandEvent click(wxEVT_BUTTON, GetId());
            click.SetEventObject(this);
            GetEventHandler()->ProcessEvent(click);
        });
    }
    // Cleared after the test above, so that a later release without its own press is not taken for
    // a click.
    pressedOnMain = false;
    event.Skip();
}
