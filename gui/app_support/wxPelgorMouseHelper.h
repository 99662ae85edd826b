// Turns the raw mouse events of one window into press, click, double click, right click
// and drag calls of a target, with the mouse captured from press to release and a dead
// zone of 3 pixels before a press becomes a drag.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxWindow;

// What a window that embeds a mouse helper answers to. Points are logical points of the
// target except the device deltas of MouseDragContinue.
class wxPelgorMouseTarget {
public:
    virtual ~wxPelgorMouseTarget() = default;
    virtual wxPoint DeviceToLogical(const wxPoint &device) const = 0;
    virtual void MouseSelect() = 0;
    virtual void MouseMotion() = 0;
    virtual void MouseCaptureReleased() = 0;
    virtual void MouseDragStart() = 0;
    virtual void MouseDragContinue(int dx, int dy, int device_dx, int device_dy) = 0;
    virtual void MouseDragEnd() = 0;
    virtual void MouseLeftClick(const wxPoint &point) = 0;
    virtual void MouseLeftDClick(const wxPoint &point) = 0;
    virtual void MouseRightClick(const wxPoint &point) = 0;
    virtual bool IsDragSuppressed() { return false; }
};

class wxPelgorMouseHelper {
public:
    wxPelgorMouseHelper(wxWindow *window, wxPelgorMouseTarget *target);

    // Abandons a press or drag: the capture goes, a drag ends, the target hears of it.
    void ReleaseCapture();

    // What the target may read while it handles a call.
    wxPoint m_position, m_devicePosition;
    int m_modifiers = 0;
    unsigned m_state = 0;  // 0 idle, 1 pressed, 2 dragging
    int m_button = 0;      // 1 left, 3 right
    wxPoint m_pressPosition, m_pressDevicePosition;
    wxPoint m_previousPosition, m_previousDevicePosition;
    bool m_doubleClickPending = false;

private:
    void UpdatePosition(wxMouseEvent &event);
    void Press(wxMouseEvent &event);
    void OnButtonDown(wxMouseEvent &event);
    void OnDoubleClick(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnButtonUp(wxMouseEvent &event);
    void OnLeaveWindow(wxMouseEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    void Motion(bool dragging);

    wxWindow *m_window;
    wxPelgorMouseTarget *m_target;
};
