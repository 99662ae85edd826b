// What the plot shows of the pointer and of a zoom selection: the x value under the
// pointer below the plot, the cursor lines, the marker and value box of the hovered point,
// and the outline of the selection being dragged.
#include <wx/dc.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/newguiutils.h"
#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorGraph.h"

namespace {

wxPen dashed_pen()
{
    // SetDashes keeps a pointer to the array instead of copying it, so the array has to outlive
    // every pen made here; hence static.
    static wxDash dashes[] = {2, 4};
    wxPen pen(get_display_colour(*wxBLACK), 1, wxPENSTYLE_USER_DASH);
    pen.SetDashes(2, dashes);
    return pen;
}

void set_notice_text(wxDC &dc)
{
    dc.SetTextForeground(get_display_colour(*wxBLACK));
    dc.SetTextBackground(get_display_colour(*wxWHITE));
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

// The box around a text drawn at (left, top).
void stroke_text_box(wxDC &dc, int left, int top, const wxSize &extent)
{
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    if (!gc) return;
    wxGraphicsPath box = gc->CreatePath();
    box.MoveToPoint(left - 1, top - 1);
    box.AddLineToPoint(left - 1 + extent.x, top - 1);
    box.AddLineToPoint(left - 1 + extent.x, top - 1 + extent.y);
    box.AddLineToPoint(left - 1, top - 1 + extent.y);
    box.CloseSubpath();
    gc->StrokePath(box);
}

}  // namespace

bool wxPelgorGraph::MouseOverShown(const wxRect &R) const
{
    wxPoint P = mouseHelper.m_position;
    bool inside = R.x <= P.x && P.x < R.x + R.width && R.y <= P.y && P.y < R.y + R.height;
    // With the cursor line on and a shared x axis, a graph answers true even when the pointer is
    // outside its plot, which lets the line run through the other graphs too.
    return GraphOption_Mouseover && !widget->lookupMode && (inside || (widget->cursorLineOn && widget->sharedXAxis));
}

void wxPelgorGraph::DrawPointerXLabel(wxDC &dc, const wxRect &R)
{
    if (!MouseOverShown(R) || !showXLabels || yAxes.empty()) return;
    double px, value, unused;
    // A hovered point puts the label at its own x rather than at the pointer's. The y handed to
    // DataToPixel only fills the argument, as the resulting pixel y is not used.
    if (widget->hoverValid) {
        value = widget->hoverX;
        DataToPixel(R, yAxes[0], value, yAxes[0].min, &px, &unused);
    } else {
        px = mouseHelper.m_position.x;
        PixelToData(R, yAxes[0], px, mouseHelper.m_position.y, &value, &unused);
    }
    wxString text = wxASCII_STR(" ") + XLabelText(value) + wxASCII_STR(" ");
    set_notice_text(dc);
    wxSize extent = dc.GetTextExtent(text);
    double s = px > 0 ? 1 : -1;
    // Centred on px with a shift of one pixel: px 100 and a text 31 wide give 85.5, cut to 85.
    int left = static_cast<int>(px - extent.x / 2.0 + s);
    int top = static_cast<int>(R.y + R.height + widget->padding);
    dc.DrawText(text, left, top);
    stroke_text_box(dc, left, top, extent);
}

void wxPelgorGraph::DrawPointerFeedback(wxDC &dc, const wxRect &R)
{
    const int x = R.x, y = R.y, w = R.width, h = R.height;
    wxPoint P = mouseHelper.m_position;
    double bl, bt, bw, bh;
    selectionPath.GetBox(&bl, &bt, &bw, &bh);
    // A drag whose box still has no width or no height does not count as a selection, so the
    // ordinary pointer feedback goes on until it has both.
    bool selection = dragType >= 5 && dragType <= 8 && bw > 0 && bh > 0;
    if (!selection) {
        if (!MouseOverShown(R) || yAxes.empty()) return;
        dc.SetPen(dashed_pen());
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        double px = P.x, py = P.y, unused;
        // The vertical line snaps to the hovered x, also in graphs the pointer is not in.
        if (widget->hoverValid) DataToPixel(R, yAxes[0], widget->hoverX, yAxes[0].min, &px, &unused);
        bool vertical = true;
        bool inside = x <= P.x && P.x < x + w && y <= P.y && P.y < y + h;
        if (inside) {
            // Without a hovered point the pointer gets a full cross; with one, the marker below
            // replaces both lines in the graph under the pointer.
            if (!widget->hoverValid) {
                dc.DrawLine(x, static_cast<int>(py), x + w, static_cast<int>(py));
            } else {
                size_t a = AxisIndex(hoverAxis);
                DataToPixel(R, yAxes[a], widget->hoverX, hoverValue, &px, &py);
                vertical = false;
                if (widget->outputKind == output_line_graph) {
                    // Two strokes of 7 pixels at each corner of a square reaching 12 pixels from
                    // the point on every side, leaving the point itself uncovered.
                    const int arms[8][4] = {{-12, -12, -5, -12}, {-12, -12, -12, -5}, {-12, 12, -5, 12}, {-12, 12, -12, 5},
                                            {12, -12, 5, -12},   {12, -12, 12, -5},   {12, 12, 5, 12},   {12, 12, 12, 5}};
                    for (const auto &arm : arms)
                        dc.DrawLine(static_cast<int>(px + arm[0]), static_cast<int>(py + arm[1]),
                                    static_cast<int>(px + arm[2]), static_cast<int>(py + arm[3]));
                }
                // Only axes from the third on get their value beside the point; DrawYAxisLabels
                // has a box for the left and the right side.
                if (a >= 2) DrawValueBox(dc, R, a, px, py);
            }
        }
        if (vertical) dc.DrawLine(static_cast<int>(px), y, static_cast<int>(px), y + h);
        return;
    }
    if (!resetZoomSelection) {
        dc.SetPen(dashed_pen());
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        switch (dragType) {
        case 5:
            // The outline lies one pixel outside the selection: bl 50 and bw 30 put its sides at
            // 49 and 81. The line pairs below use the same offsets.
            dc.DrawRectangle(static_cast<int>(bl - 1), static_cast<int>(bt - 1), static_cast<int>(bw + 2),
                             static_cast<int>(bh + 2));
            break;
        case 6:
            // Only the x range matters here, so the two lines span the full plot height whatever
            // the box's own height.
            dc.DrawLine(static_cast<int>(bl - 1), y, static_cast<int>(bl - 1), y + h);
            dc.DrawLine(static_cast<int>(bl - 1 + bw + 2), y, static_cast<int>(bl - 1 + bw + 2), y + h);
            break;
        case 7:
        case 8:
            // Both of these kinds select a y range, shown by two lines across the full plot width.
            dc.DrawLine(x, static_cast<int>(bt - 1), x + w, static_cast<int>(bt - 1));
            dc.DrawLine(x, static_cast<int>(bt - 1 + bh + 2), x + w, static_cast<int>(bt - 1 + bh + 2));
            break;
        default:
            report_internal_error(wxASCII_STR("drawing selection without a valid dragType"));
            break;
        }
        return;
    }
    // With resetZoomSelection set, a hint 20 pixels below the pointer takes the place of the
    // outline.
    set_notice_text(dc);
    dc.DrawText(GetMessageText(key_graph_reset_zoom_hint), P.x, P.y + 20);
    // set_notice_text made the text background solid; later text on this dc would otherwise be
    // painted on a filled block.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

void wxPelgorGraph::DrawValueBox(wxDC &dc, const wxRect &R, size_t a, double px, double py)
{
    const int x = R.x, y = R.y, w = R.width, h = R.height;
    dc.SetPen(wxPen(graph_display_colour(graph_grid_colour), 1));
    set_notice_text(dc);
    const Yaxis &axis = yAxes[a];
    // hoverValue is in plotted units and still places the bar below, while on a log axis the
    // number shown has to be the raw one.
    double v = axis.logScale ? hoverRawValue : hoverValue;
    wxString format = wxASCII_STR("%g");
    wxString text = wxASCII_STR(" ") + get_wxstring_number_abbreviated(true, format, v) + wxASCII_STR(" ");
    wxSize extent = dc.GetTextExtent(text);
    double offset = 12;
    if (widget->outputKind == output_bar_graph) {
        // the hovered point's position among this graph's series places its bar
        int k = 0;
        for (size_t i = 0; i < seriesIndices.size(); i++)
            if (static_cast<size_t>(seriesIndices[i]) == hoverSeries) k = static_cast<int>(i);
        BarRect bar = GetBarRect(R, k, widget->hoverX, hoverValue, xMin, xMax, axis.min, axis.max);
        // px moves from the hovered x to the middle of this series' own bar, and the offset that
        // clears the line graph's marker is dropped.
        px = (bar.left + bar.right) / 2;
        offset = 0;
    }
    int left = static_cast<int>(px - offset - 2 - extent.x);
    // The text goes toward the plot's roomier side. With x 0, w 400, offset 12 and a text 40 wide,
    // px 100 puts its left edge at 116 and px 300 at 246.
    if (px < x + w / 2) left = static_cast<int>(px + offset + 4);
    int top = static_cast<int>(py - extent.y / 2.0);
    if (top <= y) top = y + 1;
    // Tested last, so a text taller than the plot keeps its bottom edge inside and runs over the
    // top.
    if (top + extent.y > y + h) top = y + h - extent.y;
    dc.DrawText(text, left, top);
    stroke_text_box(dc, left, top, extent);
}
