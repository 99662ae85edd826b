// The graph control under the mouse: pointing highlights a series and records the point
// under the pointer, a right drag pans, a left drag selects a range to zoom into, the
// wheel zooms about the pointer and a right click on a y axis switches its log scale.
// Each gesture acts on x, on every y axis or on one, by where it starts.
#include <cmath>

#include <wx/menu.h>

#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorGraph.h"

namespace {

constexpr int id_log_scale = 6428;

// The axis index a menu was opened for.
class AxisIndexData : public wxClientData {
public:
    explicit AxisIndexData(size_t index) : index(index) {}
    size_t index;
};

}  // namespace

// Both coordinates are divided by the widget's scale and truncated towards zero: at scale 2 the
// device point (101, 50) becomes (50, 25). GetPlotRect is compared with points in these logical
// units.
wxPoint wxPelgorGraph::DeviceToLogical(const wxPoint &device) const
{
    double zoom = widget->scale;
    return wxPoint(static_cast<int>(device.x / zoom), static_cast<int>(device.y / zoom));
}

// Entries are searched from the first on, and DrawPlot draws the first one last, so where points
// or bars overlap the one on top wins. A hit on a point or bar ends the search at once; a hit on a
// connecting line is only a candidate, since a later series may still have a point under the
// pointer.
void wxPelgorGraph::MouseMotion()
{
    wxRect R = GetPlotRect();
    wxPoint P = mouseHelper.m_position;
    if (!(R.x <= P.x && P.x < R.x + R.width && R.y <= P.y && P.y < R.y + R.height)) {
        widget->HighlightSeries(-1);
        widget->SetCursorLine(false, 0);
        return;
    }
    widget->SetCursorLine(true, P.x);
    mouseHelper.m_position.y = P.y;
    const GraphSeries *best = nullptr;
    double bestDistance = DBL_MAX;
    std::vector<GraphSeries> &all = widget->series;
    for (size_t k = 0; k < seriesIndices.size(); k++) {
        int32_t position = seriesIndices[k];
        if (position < 0 || static_cast<size_t>(position) >= all.size()) continue;
        const GraphSeries &s = all[position];
        if (!widget->IsSeriesShown(s.seriesId)) continue;
        const Yaxis *axis = AxisOfEntry(k);
        if (!axis) continue;
        bool havePrevious = false;
        double qx = 0, qy = 0;
        for (size_t j = 0; j < s.x.size() && j < s.y.size(); j++) {
            double v = s.PlotValue(j);
            if (is_missing(v)) {
                // A missing value breaks the line, so the next valid point must not be joined to
                // the one before the gap.
                havePrevious = false;
                continue;
            }
            if (widget->outputKind == output_bar_graph) {
                BarRect b = GetBarRect(R, static_cast<int>(k), s.x[j], v, xMin, xMax, axis->min, axis->max);
                // Two pixels of slack make thin bars easier to hit. A bar of zero height gets none
                // and is hit only exactly on its edge.
                if (b.top != b.bottom) {
                    b.left -= 2;
                    b.right += 2;
                    b.top -= 2;
                    b.bottom += 2;
                }
                if (P.x >= b.left && P.x <= b.right && P.y >= b.top && P.y <= b.bottom) {
                    SetHoverPoint(position, j, *axis);
                    return;
                }
                continue;
            }
            double px, py;
            DataToPixel(R, *axis, s.x[j], v, &px, &py);
            // The distance is squared, so 9 means closer than 3 pixels.
            if (distance_squared(P.x, P.y, px, py) < 9) {
                SetHoverPoint(position, j, *axis);
                return;
            }
            if (!widget->showMarkers) {
                // Segments count only while lines are shown. Two points on the same pixel give no
                // direction to measure a distance from, so they are left out.
                if (havePrevious && (qx != px || qy != py)) {
                    double left = std::min(qx, px) - 3, right = std::max(qx, px) + 3;
                    double top = std::min(qy, py) - 3, bottom = std::max(qy, py) + 3;
                    // The pointer must lie in the segment's box grown by 3 pixels before the
                    // distance to the line is taken; this keeps hits near the stretch between the
                    // two points.
                    if (P.x > left && P.x < right && P.y > top && P.y < bottom) {
                        double d = point_line_distance_squared(P.x, P.y, qx, qy, px, py);
                        if (d < 9 && d < bestDistance) {
                            best = &s;
                            bestDistance = d;
                        }
                    }
                }
                qx = px;
                qy = py;
                havePrevious = true;
            }
        }
    }
    // Pointing at a line only highlights its series; no hover point is recorded, as there is no
    // single data point to report.
    widget->HighlightSeries(best ? static_cast<int64_t>(best->seriesId) : -1);
}

// Highlighting happens in every case; the point itself is recorded only with the mouseover option
// on and outside lookup mode. The x goes to the widget, while value, axis and series stay with
// this graph.
void wxPelgorGraph::SetHoverPoint(size_t position, size_t j, const Yaxis &axis)
{
    const GraphSeries &s = widget->series[position];
    widget->HighlightSeries(static_cast<int64_t>(s.seriesId));
    if (!GraphOption_Mouseover || widget->lookupMode) return;
    widget->hoverValid = true;
    widget->hoverX = s.x[j];
    hoverValue = s.PlotValue(j);
    // For a log series PlotValue differs from the stored number, so the stored one is kept as
    // well.
    if (s.logScale) hoverRawValue = s.y[j];
    hoverAxis = &axis;
    hoverSeries = position;
    SetNeedsRedraw();
    Refresh();
}

// dragType packs gesture and place into one number: 1 to 4 pan with the right button, 5 to 8
// select with the left. Within each group the order is plot, below the plot (x only), left of it
// (first y axis), right of it (second y axis). A left drag begun below the plot is thus 5 + 1 = 6.
void wxPelgorGraph::MouseDragStart()
{
    int base;
    if (mouseHelper.m_button == 1) base = 5;
    else if (mouseHelper.m_button == 3) base = 1;
    else {
        mouseHelper.ReleaseCapture();
        return;
    }
    wxRect R = GetPlotRect();
    wxPoint P = mouseHelper.m_position;
    if (P.y > R.y + R.height) dragType = base + 1;
    else if (P.x < R.x) dragType = base + 2;
    else if (P.x <= R.x + R.width) dragType = base;
    else if (yAxes.size() >= 2) dragType = base + 3;
    else mouseHelper.ReleaseCapture();
}

// Panning shifts the range the previous call left behind, so dx and dy must be the movement since
// that call and not since the press.
void wxPelgorGraph::MouseDragContinue(int dx, int dy, int, int)
{
    if (widget->IsSubModeActive()) return;
    wxRect R = GetPlotRect();
    if (dragType >= 1 && dragType <= 4) {
        if (dragType == 1 || dragType == 2) {
            // Pixels become x units. With a range of 0 to 100 over 500 pixels, dx = 50 gives s =
            // 10 and a new range of -10 to 90, so the picture follows the pointer.
            double s = dx * (xMax - xMin) / R.width;
            if (ValidateRange(xMin, xMax, false, xMin - s, xMax - s)) widget->SetXRangeAll(xMin, xMax);
        }
        for (size_t i = 0; i < yAxes.size(); i++) {
            // Axes beyond the second move only when the drag began inside the plot.
            bool moves = dragType == 1 || (dragType == 3 && i == 0) || (dragType == 4 && i == 1);
            if (!moves) continue;
            Yaxis &axis = yAxes[i];
            double s = dy * (axis.max - axis.min) / R.height;
            // Here the shift is added, because pixel y grows downwards while values grow upwards.
            // On a log axis min and max are decades, so the shift is in decades too.
            ValidateRange(axis.min, axis.max, axis.logScale, axis.min + s, axis.max + s);
        }
    } else if (dragType >= 5 && dragType <= 8) {
        ResetSelectionPath();
        wxPoint D = mouseHelper.m_pressPosition, P = mouseHelper.m_position;
        // On an axis only one direction matters. The extra pixel across it keeps the box from
        // having zero width or height after a perfectly straight drag, which MouseDragEnd would
        // discard.
        double width = std::abs(P.x - D.x) + (dragType == 7 || dragType == 8 ? 1 : 0);
        double height = std::abs(P.y - D.y) + (dragType == 6 ? 1 : 0);
        selectionPath.AddRectangle(std::min(D.x, P.x), std::min(D.y, P.y), width, height);
        // A drag up and to the left inside the plot stands for resetting the zoom. It is decided
        // anew at each movement, so moving back past the start turns it into a normal selection.
        resetZoomSelection = dragType == 5 && P.x < D.x && P.y < D.y;
    } else {
        report_internal_error(wxASCII_STR("dragging without a valid dragType"));
    }
    SetNeedsRedraw();
    Refresh();
}

void wxPelgorGraph::MouseDragEnd()
{
    if (dragType >= 5 && dragType <= 8) {
        if (!resetZoomSelection) {
            double bl, bt, bw, bh;
            selectionPath.GetBox(&bl, &bt, &bw, &bh);
            // A box without width or height selects nothing and leaves the ranges as they are.
            if (bw > 0 && bh > 0) {
                wxRect R = GetPlotRect();
                const Yaxis &first = yAxes.empty() ? Yaxis() : yAxes[0];
                if (dragType == 5 || dragType == 6) {
                    double x1, x2, unused;
                    // Both ends are converted before xMin or xMax changes, so they are measured
                    // against the same range.
                    PixelToData(R, first, bl, bt, &x1, &unused);
                    PixelToData(R, first, bl + bw, bt, &x2, &unused);
                    if (x1 < x2) {
                        xMin = x1;
                        xMax = x2;
                        widget->SetXRangeAll(xMin, xMax);
                    }
                }
                for (size_t i = 0; i < yAxes.size(); i++) {
                    if (!(dragType == 5 || (dragType == 7 && i == 0) || (dragType == 8 && i == 1))) continue;
                    double y1, y2, unused;
                    // The lower edge of the box, bt + bh, gives the smaller value, since pixel y
                    // grows downwards.
                    PixelToData(R, yAxes[i], bl, bt + bh, &unused, &y1);
                    PixelToData(R, yAxes[i], bl, bt, &unused, &y2);
                    if (y1 < y2) {
                        yAxes[i].min = y1;
                        yAxes[i].max = y2;
                    }
                }
                widget->LayoutGraphs();
            }
        } else {
            // Resetting rebuilds the ranges from the data. The order matters: ExpandAxisRanges
            // rounds what CalculateAxisRanges found and needs its autoMin and autoMax flags.
            CalculateAxisRanges(true);
            widget->SetXRangeAll(xMin, xMax);
            ExpandAxisRanges();
            widget->LayoutGraphs();
        }
        ResetSelectionPath();
    } else if (dragType < 1 || dragType > 4) {
        report_internal_error(wxASCII_STR("drag ended without a valid dragType"));
    }
    SetNeedsRedraw();
    Refresh();
}

void wxPelgorGraph::OnMouseWheel(wxMouseEvent &event)
{
    mouseHelper.ReleaseCapture();
    wxRect R = GetPlotRect();
    // The wheel's own position: the helper's point may stand at the shared cursor line's
    // place, outside the plot, after the pointer left it once.
    wxPoint P = DeviceToLogical(event.GetPosition());
    // The outermost strip, one label height plus padding, holds the rotated axis title; the wheel
    // does not zoom there.
    double titleRoom = GetLabelHeight() + widget->padding;
    bool below = false, left = false, right = false, inside = false;
    if (P.y > R.y + R.height && R.x <= P.x && P.x <= R.x + R.width) below = true;
    else if (P.x < R.x) left = P.x > titleRoom;
    else if (P.x > R.x + R.width)
        right = yAxes.size() >= 2 && P.x < GetSize().x / widget->scale - titleRoom;
    else if (R.x <= P.x && P.x <= R.x + R.width && R.y <= P.y && P.y <= R.y + R.height) inside = true;
    if (!(below || left || right || inside)) {
        // above the plot or over a title: an enclosing window may scroll
        event.Skip();
        return;
    }
    int delta = event.GetWheelDelta() ? event.GetWheelDelta() : 120;
    // Fine-grained wheels report parts of a notch, so the rest is carried over. With a delta of
    // 120, four turns of 30 give 0, 0, 0 and then 1 step; a turn of -150 gives -1 step and leaves
    // -30.
    wheelRotation += event.GetWheelRotation();
    int steps = wheelRotation / delta;
    wheelRotation -= steps * delta;
    ZoomAt(steps, static_cast<int>(event.GetX() / widget->scale), static_cast<int>(event.GetY() / widget->scale), inside,
           below, left, right);
}

// Positive steps zoom in by a factor of 1.1 each, negative ones zoom out, and the value under (x,
// y) keeps its place. With a range of 0 to 110 and c = 22 one step gives 2 to 102: c lies at a
// fifth of the range before and after.
void wxPelgorGraph::ZoomAt(int steps, int x, int y, bool inside, bool below, bool left, bool right)
{
    if (widget->IsSubModeActive()) return;
    wxRect R = GetPlotRect();
    while (std::abs(steps) >= 1) {
        double f = steps > 0 ? 1.1 : 1 / 1.1;
        if ((inside || below) && !yAxes.empty()) {
            double c, unused;
            // The pointer's value is read again in each step, because the range has changed since.
            // PixelToData needs an axis even for x, hence the check for empty yAxes.
            PixelToData(R, yAxes[0], x, y, &c, &unused);
            if (ValidateRange(xMin, xMax, false, c - (c - xMin) / f, c + (xMax - c) / f))
                widget->SetXRangeAll(xMin, xMax);
        }
        for (size_t i = 0; i < yAxes.size(); i++) {
            bool zooms = i == 0 ? inside || left : i == 1 ? inside || right : inside;
            if (!zooms) {
                // Axes from the third on share one condition, so if one does not zoom the later
                // ones do not either.
                if (i >= 2) break;
                continue;
            }
            Yaxis &axis = yAxes[i];
            double c, unused;
            PixelToData(R, axis, x, y, &unused, &c);
            ValidateRange(axis.min, axis.max, axis.logScale, c - (c - axis.min) / f, c + (axis.max - c) / f);
        }
        steps += steps > 0 ? -1 : 1;
    }
    widget->LayoutGraphs();
    if (widget->lookupMode) widget->ViewChanged();
}

void wxPelgorGraph::MouseRightClick(const wxPoint &Q)
{
    if (widget->IsSubModeActive()) return;
    wxRect R = GetPlotRect();
    if (Q.y > R.y + R.height) return;
    size_t index;
    if (Q.x < R.x) {
        index = 0;
    } else if (Q.x > R.x + R.width && yAxes.size() >= 2) {
        index = 1;
    } else {
        if (Q.x >= R.x && Q.x <= R.x + R.width) widget->PlotRightClick(this, Q);
        return;
    }
    if (index >= yAxes.size()) return;
    wxMenu menu;
    // The menu takes ownership of the client object and deletes it when it is destroyed.
    menu.SetClientObject(new AxisIndexData(index));
    menu.AppendCheckItem(id_log_scale, GetMessageText(key_graph_log_scale), GetMessageText(key_graph_log_scale_help));
    menu.Check(id_log_scale, yAxes[index].logScale);
    menu.Bind(wxEVT_MENU, &wxPelgorGraph::OnToggleLogScale, this, id_log_scale);
    // PopupMenu returns only after the menu has closed, so the menu may live on the stack and its
    // command is still handled while it exists.
    PopupMenu(&menu);
}

void wxPelgorGraph::OnToggleLogScale(wxCommandEvent &event)
{
    wxMenu *menu = wxDynamicCast(event.GetEventObject(), wxMenu);
    auto *data = menu ? dynamic_cast<AxisIndexData *>(menu->GetClientObject()) : nullptr;
    // The index is checked again, since the axes may have been rebuilt while the menu was open.
    if (!data || data->index >= yAxes.size()) return;
    ToggleLogScale(data->index);
}

void wxPelgorGraph::ToggleLogScale(size_t index)
{
    if (index >= yAxes.size()) return;
    // the log scale belongs to the series; the axis follows them at the next calculation
    bool was = yAxes[index].logScale;
    // Entries are matched by address, so this pointer must be used up before CalculateAxisRanges
    // clears yAxes.
    const Yaxis *target = &yAxes[index];
    for (size_t k = 0; k < seriesIndices.size(); k++) {
        int32_t position = seriesIndices[k];
        if (position < 0 || static_cast<size_t>(position) >= widget->series.size()) continue;
        // One log series is enough to make its axis logarithmic, so all series on the axis get the
        // same new value; otherwise switching off would have no effect.
        if (AxisOfEntry(k) == target) widget->series[position].logScale = !was;
    }
    CalculateAxisRanges(true);
    ExpandAxisRanges();
    SetNeedsRedraw();
    Refresh();
    widget->UpdateOwnerMenuChecks();
}
