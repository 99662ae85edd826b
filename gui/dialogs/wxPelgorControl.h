// The base of the self-drawn toolbar controls: a borderless control that records its own
// width and height, follows the pointer over itself and its children (hover) and the left
// button (pressed), and paints its face through Draw.
#pragma once

#include <wx/control.h>

class wxDC;
class wxToolBar;

// A press handler an owner gives a toolbar control: a member of the owner's handler class,
// called on the owner window with the mouse event.
using wxPelgorControlHandler = void (wxEvtHandler::*)(wxEvent &);

class wxPelgorControl : public wxControl {
public:
    wxPelgorControl() = default;
    // pos is not used: the control starts at the default position and is placed by its bar.
    wxPelgorControl(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                    const wxSize &size = wxDefaultSize, long style = 0, const wxValidator &validator = wxDefaultValidator,
                    const wxString &name = wxS("control"));

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Change the recorded size only, not the window's.
    void SetWidth(int width) { m_width = width; }
    void SetHeight(int height) { m_height = height; }
    bool IsHover() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }

    virtual void OnMouseEnter(wxMouseEvent &event);
    virtual void OnMouseLeave(wxMouseEvent &event);
    virtual void OnLeftDown(wxMouseEvent &event);
    virtual void OnLeftUp(wxMouseEvent &event);
    virtual void Draw(wxDC &dc) = 0;

    void OnPaint(wxPaintEvent &event);
    // Paints the face at once through a client context, not through an invalidation.
    void Redraw();

protected:
    // The four pointer handlers on window (the control or one of its children), and the
    // owner's press handlers on owner; a null handler is not bound.
    void BindPointer(wxWindow *window);
    static void BindPresses(wxWindow *window, wxEvtHandler *owner, wxPelgorControlHandler left,
                            wxPelgorControlHandler right);
    // Gives a child a transparent background.
    static void MakeTransparent(wxWindow *window);
    bool IsMouseInside() const;

    int m_width = 0;
    int m_height = 0;
    bool m_hover = false;
    bool m_pressed = false;
};

// The default size of a toolbar control: the icon size wide, and as high, or twice as high
// when the "IconLabels_NG" setting is on.
wxSize GetDefaultControlSize();
// The extent of a text of several lines in window's current font: the widest line by the
// sum of the line heights; empty lines count for nothing (0 by 0 for an empty text).
wxSize GetMultiLineTextExtent(const wxWindow *window, const wxString &text);
