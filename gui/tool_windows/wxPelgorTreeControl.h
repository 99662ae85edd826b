// A tree control whose items the user reorders by dragging with the left button: red
// markers bracket the line the item will land on, and a drop moves the item under the root
// and tells the parent with a posted wxEVT_TREECONTROL_ITEM_MOVED command event. The item
// data its users attach is a record of optional typed values.
#pragma once

#include <memory>

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <wx/dragimag.h>

// Optional values, each with its flag; the pointers are borrowed, never freed.
class wxPelgorTreeControlData : public wxTreeItemData {
public:
    wxPelgorTreeControlData() = default;
    explicit wxPelgorTreeControlData(int first) : m_int1(first), m_hasInt1(true) {}
    explicit wxPelgorTreeControlData(void *pointer) : m_pointer(pointer), m_hasPointer(true) {}
    explicit wxPelgorTreeControlData(const wxString &text) : m_string(text), m_hasString(true) {}
    wxPelgorTreeControlData(const wxPelgorTreeControlData &other) = default;
    ~wxPelgorTreeControlData() override = default;

    bool HasInt1() const { return m_hasInt1; }
    int GetInt1() const { return m_int1; }
    bool HasInt2() const { return m_hasInt2; }
    int GetInt2() const { return m_int2; }
    void SetInt2(int value) { m_int2 = value, m_hasInt2 = true; }
    bool HasPointer() const { return m_hasPointer; }
    void *GetPointer() const { return m_pointer; }
    bool HasString() const { return m_hasString; }
    wxString GetString() const { return m_string; }
    void SetString(const wxString &text) { m_string = text, m_hasString = true; }

private:
    int m_int1 = 0, m_int2 = 0;
    void *m_pointer = nullptr;
    wxString m_string;
    bool m_hasInt1 = false, m_hasInt2 = false, m_hasPointer = false, m_hasString = false;
};

// One of the two red triangles that bracket the drop line.
class PositionMarker : public wxPanel {
public:
    PositionMarker(wxWindow *parent, bool pointsLeft);

private:
    void OnPaint(wxPaintEvent &event);
    wxPoint m_corners[3];
};

wxDECLARE_EVENT(wxEVT_TREECONTROL_ITEM_MOVED, wxCommandEvent);

class wxPelgorTreeControl : public wxTreeCtrl {
public:
    // dragKey: a key code that must be held to drag (0: none needed).
    wxPelgorTreeControl(wxWindow *parent, int dragKey, bool dragEnabled, const wxSize &size, long style);
    ~wxPelgorTreeControl() override;

    bool WasItemMoved() const { return m_moved; }
    // Public so a parent can hand on a release it received.
    void OnLeftUp(wxMouseEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeaveWindow(wxMouseEvent &event);

    // Test hook: the drag key's state (1 down, 0 up); -1 reads the keyboard.
    static void SetDragKeyStateForTest(int state);
    bool MarkersShown() const;
    int DragState() const { return m_dragState; }

private:
    void EndDrag();

    bool m_moved = false;
    PositionMarker *m_leftMarker = nullptr;
    PositionMarker *m_rightMarker = nullptr;
    std::unique_ptr<wxDragImage> m_dragImage;
    int m_dragState = 0;  // 0 idle, 1 armed by a press, 2 dragging
    wxTreeItemId m_dragged;
    wxBitmap m_dragBitmap;
    int m_dragKey;
    bool m_dragEnabled;
};
