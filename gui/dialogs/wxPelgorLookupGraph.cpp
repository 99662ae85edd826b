// The lookup graph's mouse: adding, deleting, dragging and typing points.
#include "gui/dialogs/wxPelgorLookupGraph.h"

#include <algorithm>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/app_support/tool_cursors.h"
#include "gui/app_support/lookup_messages.h"
#include "gui/dialogs/wxPelgorLookupGraphWidget.h"

namespace {
// A point is hit when the pointer is less than 4 logical pixels from it.
constexpr double hit_distance_squared = 16.0;
// Keys into tool_cursors for deletion mode: the first while a click would delete a point, the
// greyed one while no point is in reach.
constexpr int delete_cursor = 16;
constexpr int delete_cursor_greyed = 17;
}  // namespace

wxPelgorLookupGraph::wxPelgorLookupGraph(wxWindow *parent, wxPelgorLookupGraphWidget *widget, const wxString &name,
                                         const wxPoint &pos, const wxSize &size)
    : wxPelgorGraph(parent, widget, name, pos, size), lookupWidget(widget)
{
    // The colours are set on the widget, not on this control, because the titles and captions
    // belong to the widget.
    wxColour text = *wxBLACK;
    if (inverted_colours_option()) text = invert_colour_lightness(text);
    widget->titleColour = widget->captionColour = widget->legendColour = widget->footerColour =
        widget->plotCaptionColour = text;
}

int wxPelgorLookupGraph::GetLookupMode() const { return lookupWidget->GetLookupMode(); }

// Tests the first series only, which is enough because SetLookupPoints gives both series the same
// points. The distance is compared squared and strictly: a point 3 and 2 pixels away gives 13 and
// is hit, one exactly 4 pixels away gives 16 and is not.
int wxPelgorLookupGraph::HitTestPoint(const wxPoint &p) const
{
    if (seriesIndices.empty() || yAxes.empty()) return -1;
    const auto &all = lookupWidget->series;
    size_t first = static_cast<size_t>(seriesIndices[0]);
    if (first >= all.size()) return -1;
    const GraphSeries &s = all[first];
    wxRect rect = GetPlotRect();
    for (size_t i = 0; i < s.x.size() && i < s.y.size(); i++) {
        double px, py;
        DataToPixel(rect, yAxes[0], s.x[i], s.y[i], &px, &py);
        if (distance_squared(p.x, p.y, px, py) < hit_distance_squared) return static_cast<int>(i);
    }
    return -1;
}

// The band is as wide as the space between the control's left edge and the number labels. When the
// labels need more than there is, say plot.x 30 and labels 42, the width is clamped from -12 to 0,
// and an empty rectangle contains no pointer position.
wxRect wxPelgorLookupGraph::GetYAxisTitleRect()
{
    wxRect plot = GetPlotRect();
    int labels = static_cast<int>(GetNumberLabelWidth());
    return wxRect(0, plot.height / 4, std::max(0, plot.x - labels), plot.height / 2);
}

// Shows beforehand what a left click would do here, so its tests must stay in step with those of
// MouseLeftClick.
void wxPelgorLookupGraph::MouseMotion()
{
    const wxPoint p = mouseHelper.m_position;
    wxCursor cursor = *wxSTANDARD_CURSOR;
    const bool hit = HitTestPoint(p) >= 0;
    if (GetPlotRect().Contains(p) || hit) {
        if (lookupWidget->deleteMode) {
            auto found = tool_cursors.find(hit ? delete_cursor : delete_cursor_greyed);
            // A cursor that is not in the map or did not load is replaced by the stock no-entry
            // cursor.
            cursor = found != tool_cursors.end() && found->second.IsOk() ? found->second : wxCursor(wxCURSOR_NO_ENTRY);
        } else {
            cursor = wxCursor(hit ? wxCURSOR_HAND : wxCURSOR_CROSS);
        }
    } else if (GetYAxisTitleRect().Contains(p) && lookupWidget->CanEditAxisLabels()) {
        cursor = wxCursor(wxCURSOR_IBEAM);
    }
    SetCursor(cursor);
}

void wxPelgorLookupGraph::Redraw()
{
    SetNeedsRedraw();
    Refresh();
}

// The caption band is tested first and needs no axis. After that a click either deletes the point
// it hits or adds one where it hits none. Clicks that change nothing return early, so the owner is
// notified only of a real change.
void wxPelgorLookupGraph::MouseLeftClick(const wxPoint &p)
{
    if (GetYAxisTitleRect().Contains(p)) {
        EditYCaption();
        return;
    }
    wxRect rect = GetPlotRect();
    if (yAxes.empty()) return;
    int hit = HitTestPoint(p);
    // a point on the plot's right or bottom edge is drawn there and can be hit
    if (!rect.Contains(p) && hit < 0) return;
    if (lookupWidget->deleteMode) {
        if (hit < 0) return;
        lookupWidget->DeletePoint(static_cast<size_t>(hit));
    } else {
        // A click on an existing point adds nothing, which leaves points free to be dragged or
        // double-clicked.
        if (hit >= 0) return;
        double x, y;
        PixelToData(rect, yAxes[0], p.x, p.y, &x, &y);
        lookupWidget->InsertPoint({static_cast<float>(x), static_cast<float>(y)});
    }
    Redraw();
    lookupWidget->NotifyPointsChanged();
}

void wxPelgorLookupGraph::EditYCaption()
{
    wxFont font = lookupWidget->captionFont.IsOk() ? lookupWidget->captionFont : GetFont();
    int h = 0;
    GetTextExtent(wxS("X"), nullptr, &h, nullptr, nullptr, &font);
    wxRect plot = GetPlotRect();
    // The dialog is centred half a text line to the right of the spacing: spacing 10 and line
    // height 16 give x = 18. EditAxisLabel expects screen coordinates, hence the conversion below.
    wxPoint centre(static_cast<int>(lookupWidget->spacing + h / 2), plot.y + plot.height / 2);
    if (!lookupWidget->EditAxisLabel(ClientToScreen(centre), true)) return;
    wxString title = lookupWidget->GetYAxisLabel();
    if (title.empty()) title = GetMessageText(key_lookup_y_caption_default);
    // The axis keeps a name of its own, so the label stored in the series has to be copied here
    // before the redraw. The fallback text goes into the axis only; the stored label stays empty.
    if (!yAxes.empty()) yAxes[0].name = title;
    Redraw();
}

void wxPelgorLookupGraph::MouseLeftDClick(const wxPoint &)
{
    int hit = HitTestPoint(mouseHelper.m_position);
    if (hit < 0) return;
    // EditPoint notifies the owner itself when the dialog is accepted, so nothing is notified
    // here.
    lookupWidget->EditPoint(static_cast<size_t>(hit));
    Redraw();
}

void wxPelgorLookupGraph::MouseDragStart()
{
    if (lookupWidget->IsSubModeActive()) return;
    // The press position decides which point is grabbed, even if the pointer has moved off it by
    // the time the drag starts.
    draggedPoint = HitTestPoint(mouseHelper.m_pressPosition);
    if (mouseHelper.m_button == 1 && draggedPoint >= 0) {
        pointDragActive = true;
        return;
    }
    wxPelgorGraph::MouseDragStart();
}

// The deltas serve only the base class's drags. A point is placed from the absolute pointer
// position, so rounding does not add up over many moves.
void wxPelgorLookupGraph::MouseDragContinue(int dx, int dy, int device_dx, int device_dy)
{
    if (!pointDragActive) {
        wxPelgorGraph::MouseDragContinue(dx, dy, device_dx, device_dy);
        return;
    }
    wxRect rect = GetPlotRect();
    if (!rect.Contains(mouseHelper.m_position) || yAxes.empty()) return;  // the point stays where it was
    double x, y;
    PixelToData(rect, yAxes[0], mouseHelper.m_position.x, mouseHelper.m_position.y, &x, &y);
    lookupPt point{static_cast<float>(x), static_cast<float>(y)};
    std::vector<lookupPt> points = lookupWidget->GetLookupPoints();
    const int k = draggedPoint;
    // Keeping x between the neighbours preserves the order of the points, so index k names the
    // same point for the whole drag and no sort is needed. With neighbours at 1 and 3, a pointer
    // at 3.7 gives x = 3. The first and last points are bounded on one side only.
    if (k < 0 || k >= static_cast<int>(points.size())) return;
    // a dragged point may reach a neighbour's x but never pass it
    if (k > 0) point.x = std::max(point.x, points[static_cast<size_t>(k - 1)].x);
    if (k + 1 < static_cast<int>(points.size())) point.x = std::min(point.x, points[static_cast<size_t>(k + 1)].x);
    lookupWidget->SetPointAt(static_cast<size_t>(k), point);
    if (GetLookupMode() == 4) lookupWidget->NotifyPointsChanged();  // a live run follows the drag
    Redraw();
}

void wxPelgorLookupGraph::MouseDragEnd()
{
    if (lookupWidget->IsSubModeActive()) return;
    if (!pointDragActive) {
        wxPelgorGraph::MouseDragEnd();
        // A drag that did not grab a point belongs to the base class and may have changed the axis
        // ranges, but not the points.
        lookupWidget->NotifyRangesChanged();
        return;
    }
    // In modes other than 4 this is the only notification of the drag; the moves before it changed
    // just the graph.
    lookupWidget->NotifyPointsChanged();
    pointDragActive = false;
    draggedPoint = -1;
}

void wxPelgorLookupGraph::MouseCaptureReleased()
{
    if (!pointDragActive) wxPelgorGraph::MouseCaptureReleased();
    // Both fields are cleared together. A flag left set would send the next axis drag down the
    // point path, where an index of -1 makes every move do nothing.
    pointDragActive = false;
    draggedPoint = -1;
}
