// The mouse helper's state machine: idle, pressed, dragging.
#include "gui/app_support/wxPelgorMouseHelper.h"

#include <cstdlib>

#include <wx/window.h>

namespace {
// Runs each press through a small state machine and reports the outcome to the target. A button
// press captures the mouse and stores where it began; motion either stays inside the dead zone or
// turns the press into a drag; the release ends the drag or reports a click. Positions and
// modifiers are refreshed before the target is called from a mouse event, so it can read them from
// the helper. Release, lost capture and a new press all go through ReleaseCapture.
constexpr int dead_zone = 4;  // pixels a press must move, in x or y, to become a drag
}

wxPelgorMouseHelper::wxPelgorMouseHelper(wxWindow *window, wxPelgorMouseTarget *target)
    : m_window(window), m_target(target)
{
    // The bindings hold a plain pointer to this helper and are not undone here, so it has to live
    // as long as the window delivers events.
    m_window->Bind(wxEVT_LEFT_DOWN, &wxPelgorMouseHelper::OnButtonDown, this);
    m_window->Bind(wxEVT_RIGHT_DOWN, &wxPelgorMouseHelper::OnButtonDown, this);
    m_window->Bind(wxEVT_LEFT_DCLICK, &wxPelgorMouseHelper::OnDoubleClick, this);
    m_window->Bind(wxEVT_RIGHT_DCLICK, &wxPelgorMouseHelper::OnDoubleClick, this);
    m_window->Bind(wxEVT_MOTION, &wxPelgorMouseHelper::OnMotion, this);
    m_window->Bind(wxEVT_LEFT_UP, &wxPelgorMouseHelper::OnButtonUp, this);
    m_window->Bind(wxEVT_RIGHT_UP, &wxPelgorMouseHelper::OnButtonUp, this);
    m_window->Bind(wxEVT_LEAVE_WINDOW, &wxPelgorMouseHelper::OnLeaveWindow, this);
    m_window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxPelgorMouseHelper::OnCaptureLost, this);
}

void wxPelgorMouseHelper::ReleaseCapture()
{
    // After a lost capture the window no longer holds the mouse, and releasing it then would be an
    // error in the toolkit.
    if (m_window->HasCapture()) m_window->ReleaseMouse();
    // The state goes idle before the target is called, so a nested ReleaseCapture from
    // MouseDragEnd does not end the same drag twice.
    unsigned state = m_state;
    m_state = 0;
    // the double-click flag belongs to its own press only
    m_doubleClickPending = false;
    if (state == 2) m_target->MouseDragEnd();
    m_target->MouseCaptureReleased();
}

void wxPelgorMouseHelper::UpdatePosition(wxMouseEvent &event)
{
    event.Skip();
    m_devicePosition = event.GetPosition();
    m_position = m_target->DeviceToLogical(m_devicePosition);
    m_modifiers = event.GetModifiers();
}

void wxPelgorMouseHelper::Press(wxMouseEvent &event)
{
    // A second button pressed during a drag ends that drag first, then starts a press of its own.
    ReleaseCapture();
    m_state = 1;
    m_button = event.GetButton();
    m_pressPosition = m_previousPosition = m_position;
    m_pressDevicePosition = m_previousDevicePosition = m_devicePosition;
    if (!m_window->HasCapture()) m_window->CaptureMouse();
}

void wxPelgorMouseHelper::OnButtonDown(wxMouseEvent &event)
{
    UpdatePosition(event);
    Press(event);
    if (m_button == wxMOUSE_BTN_LEFT) m_target->MouseSelect();
}

void wxPelgorMouseHelper::OnDoubleClick(wxMouseEvent &event)
{
    UpdatePosition(event);
    Press(event);
    // Set after Press, whose ReleaseCapture clears the flag.
    m_doubleClickPending = true;
}

void wxPelgorMouseHelper::Motion(bool dragging)
{
    if (!dragging || m_state == 0) {
        m_target->MouseMotion();
        return;
    }
    // The previous position is left alone here, so the first step after suppression covers all the
    // movement made meanwhile.
    if (m_target->IsDragSuppressed()) return;
    if (m_state == 1) {
        // With a press at x = 100, moving to 103 is still a press, while 104 starts the drag.
        if (std::abs(m_devicePosition.x - m_pressDevicePosition.x) < dead_zone &&
            std::abs(m_devicePosition.y - m_pressDevicePosition.y) < dead_zone) {
            m_previousPosition = m_position;
            m_previousDevicePosition = m_devicePosition;
            return;
        }
        m_target->MouseDragStart();
        if (m_state == 0) return;  // the target refused the drag
        m_state = 2;
        // Measuring from the press makes the first step include the dead zone: 4 pixels in the
        // example above, not 1.
        m_previousPosition = m_pressPosition;
        m_previousDevicePosition = m_pressDevicePosition;
    }
    m_target->MouseDragContinue(m_position.x - m_previousPosition.x, m_position.y - m_previousPosition.y,
                                m_devicePosition.x - m_previousDevicePosition.x,
                                m_devicePosition.y - m_previousDevicePosition.y);
    m_previousPosition = m_position;
    m_previousDevicePosition = m_devicePosition;
}

void wxPelgorMouseHelper::OnMotion(wxMouseEvent &event)
{
    UpdatePosition(event);
    Motion(event.Dragging());
}

void wxPelgorMouseHelper::OnLeaveWindow(wxMouseEvent &event)
{
    UpdatePosition(event);
    Motion(false);
}

void wxPelgorMouseHelper::OnButtonUp(wxMouseEvent &event)
{
    UpdatePosition(event);
    if (m_state == 2) {
        // Cleared first so that ReleaseCapture does not report the drag's end again.
        m_state = 0;
        m_target->MouseDragEnd();
        ReleaseCapture();
        m_target->MouseMotion();
    } else if (m_state == 1 && event.GetButton() == wxMOUSE_BTN_LEFT) {
        bool dclick = m_doubleClickPending;
        // A click is reported where the button went down, and only after the capture is gone and
        // the state is idle.
        wxPoint press = m_pressPosition;
        ReleaseCapture();
        if (dclick) m_target->MouseLeftDClick(press);
        else m_target->MouseLeftClick(press);
    } else if (m_state == 1 && event.GetButton() == wxMOUSE_BTN_RIGHT) {
        wxPoint press = m_pressPosition;
        ReleaseCapture();
        m_target->MouseRightClick(press);
    }
}

void wxPelgorMouseHelper::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    ReleaseCapture();
}
