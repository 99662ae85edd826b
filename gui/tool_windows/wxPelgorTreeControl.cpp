// The reorderable tree control: pressing arms a drag, moving drags with the markers
// showing where the item lands, releasing over an item moves the dragged item there.
#include "gui/tool_windows/wxPelgorTreeControl.h"

#include <wx/artprov.h>
#include <wx/dcbuffer.h>
#include <wx/dragimag.h>
#include <wx/utils.h>

// Runs a drag through m_dragState: OnLeftDown arms it, the first OnMotion picks up the item under
// the pointer, and OnLeftUp or OnLeaveWindow ends it. m_dragged is set when the drag starts and
// cleared by EndDrag, and OnLeftUp reads it to tell a drop from a plain click. OnMotion and
// OnLeftUp both split the hovered item at its middle, and the two tests must agree or the markers
// would show another place than the one the item lands in.
wxDEFINE_EVENT(wxEVT_TREECONTROL_ITEM_MOVED, wxCommandEvent);

namespace {
constexpr int marker_size = 7;
int drag_key_for_test = -1;
}  // namespace

// The tip lies halfway down one edge, at (7, 3) or, when pointing left, at (0, 3). OnMotion
// offsets the markers by these tips, so corners, marker_size and offsets must change together.
PositionMarker::PositionMarker(wxWindow *parent, bool pointsLeft)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(marker_size, marker_size), wxTAB_TRAVERSAL | wxBORDER_NONE,
              wxS("panel"))
{
    if (pointsLeft) {
        m_corners[0] = wxPoint(7, 0), m_corners[1] = wxPoint(7, 7), m_corners[2] = wxPoint(0, 3);
    } else {
        m_corners[0] = wxPoint(0, 0), m_corners[1] = wxPoint(7, 3), m_corners[2] = wxPoint(0, 7);
    }
    // wxAutoBufferedPaintDC needs this style, and OnPaint must then fill the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PositionMarker::OnPaint, this);
}

void PositionMarker::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawPolygon(3, m_corners, 0, 0, wxODDEVEN_RULE);
}

wxPelgorTreeControl::wxPelgorTreeControl(wxWindow *parent, int dragKey, bool dragEnabled, const wxSize &size,
                                         long style)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, size, style, wxDefaultValidator, wxS("treeCtrl")),
      m_dragKey(dragKey), m_dragEnabled(dragEnabled)
{
    Bind(wxEVT_LEFT_DOWN, &wxPelgorTreeControl::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &wxPelgorTreeControl::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxPelgorTreeControl::OnLeaveWindow, this);
    Bind(wxEVT_MOTION, &wxPelgorTreeControl::OnMotion, this);
    m_leftMarker = new PositionMarker(this, false);
    m_rightMarker = new PositionMarker(this, true);
    m_leftMarker->Hide();
    m_rightMarker->Hide();
    m_dragBitmap = wxArtProvider::GetBitmap(wxASCII_STR(wxART_NEW), wxASCII_STR(wxART_OTHER));
}

wxPelgorTreeControl::~wxPelgorTreeControl() { m_dragImage.reset(); }

void wxPelgorTreeControl::SetDragKeyStateForTest(int state) { drag_key_for_test = state; }

bool wxPelgorTreeControl::MarkersShown() const { return m_leftMarker->IsShown() && m_rightMarker->IsShown(); }

// The event is not skipped, so selecting a clicked item is left to OnLeftUp.
void wxPelgorTreeControl::OnLeftDown(wxMouseEvent &)
{
    if (!m_dragEnabled) return;
    if (m_dragKey != 0) {
        bool down = drag_key_for_test >= 0 ? drag_key_for_test != 0 : wxGetKeyState(static_cast<wxKeyCode>(m_dragKey));
        if (!down) return;
    }
    m_dragState = 1;
}

void wxPelgorTreeControl::OnMotion(wxMouseEvent &event)
{
    wxPoint p = event.GetPosition();
    int flags = 0;
    wxTreeItemId h = HitTest(p, flags);
    if (m_dragState == 1) {
        m_dragged = h;
        if (h.IsOk()) {
            m_dragImage = std::make_unique<wxDragImage>(m_dragBitmap);
            wxRect r;
            GetBoundingRect(h, r, true);
            // The hotspot is the pointer's offset inside the item: (30, 45) on an item whose
            // corner is (20, 40) gives (10, 5).
            m_dragImage->BeginDrag(p - r.GetTopLeft(), this, false, nullptr);
            m_dragImage->Show();
            m_dragState = 2;
        } else {
            m_dragState = 0;
        }
    }
    bool show = m_dragState == 2 && h.IsOk() && h != GetRootItem();
    m_leftMarker->Show(show);
    m_rightMarker->Show(show);
    if (!show) return;
    // The image is taken off the window before the repaint and shown again after it, otherwise it
    // would leave traces behind.
    if (m_dragImage) m_dragImage->Hide();
    wxRect r;
    GetBoundingRect(h, r, true);
    bool upper = p.y <= r.GetTop() + r.GetHeight() / 2;
    wxPoint left = upper ? r.GetTopLeft() : r.GetBottomLeft();
    wxPoint right = upper ? r.GetTopRight() : r.GetBottomRight();
    // For a corner at (20, 40) the left marker moves to (13, 37), which puts its tip exactly on
    // (20, 40).
    m_leftMarker->Move(left - wxPoint(marker_size, 3));
    m_rightMarker->Move(right - wxPoint(0, 3));
    Refresh(false);
    Update();
    if (m_dragImage) {
        m_dragImage->Show();
        m_dragImage->Move(p);
    }
}

void wxPelgorTreeControl::OnLeftUp(wxMouseEvent &event)
{
    wxPoint p = event.GetPosition();
    int flags = 0;
    wxTreeItemId h = HitTest(p, flags);
    m_moved = false;
    if (!m_dragged.IsOk()) {
        m_dragState = 0;
        if (h.IsOk()) SelectItem(h);
        return;
    }
    if (h.IsOk() && h != GetRootItem()) {
        wxRect r;
        GetBoundingRect(h, r, true);
        // The new item goes after target. With A, B, C, dropping C on the upper half of B gives
        // target A and the order A, C, B; on the upper half of A there is no previous sibling, so
        // the item is prepended.
        wxTreeItemId target = p.y > r.GetTop() + r.GetHeight() / 2 ? h : GetPrevSibling(h);
        auto *data = dynamic_cast<wxPelgorTreeControlData *>(GetItemData(m_dragged));
        // Delete frees the old item's data with the item, so the new item needs its own copy.
        auto *copy = data ? new wxPelgorTreeControlData(*data) : nullptr;
        wxTreeItemId root = GetRootItem();
        // a drop onto the dragged item itself, or just after it, re-creates it in place
        if (target == m_dragged) target = GetPrevSibling(m_dragged);
        wxTreeItemId made = target.IsOk() ? InsertItem(root, target, GetItemText(m_dragged))
                                          : PrependItem(root, GetItemText(m_dragged));
        SetItemImage(made, GetItemImage(m_dragged, wxTreeItemIcon_Normal), wxTreeItemIcon_Normal);
        SetItemImage(made, GetItemImage(m_dragged, wxTreeItemIcon_Selected), wxTreeItemIcon_Selected);
        if (copy) SetItemData(made, copy);
        Delete(m_dragged);
        m_moved = true;
        if (GetParent()) {
            auto *moved = new wxCommandEvent(wxEVT_TREECONTROL_ITEM_MOVED, GetId());
            moved->SetEventObject(this);
            // The queue takes ownership of the event and delivers it later, when EndDrag has
            // already run; WasItemMoved stays true until the next release.
            wxQueueEvent(GetParent(), moved);
        }
    }
    EndDrag();
}

void wxPelgorTreeControl::OnLeaveWindow(wxMouseEvent &)
{
    if (m_dragImage) EndDrag();
}

void wxPelgorTreeControl::EndDrag()
{
    m_dragState = 0;
    if (m_dragImage) {
        m_dragImage->Hide();
        m_dragImage->EndDrag();
        m_dragImage.reset();
    }
    m_dragged = wxTreeItemId();
}
