// The graph control's life: construction, the paint and size cycle over its off-screen
// bitmap, the plot rectangle and margins, the mapping between data and pixels, and the
// assignment of series to y axes. The widget-wide operations its controls call live here
// too, next to what they drive.
#include "gui/output/wxPelgorGraph.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include "gui/app_support/newguiutils.h"
#include "gui/output/graph_options.h"

// Binds the control's own handlers and prepares the selection path. No bitmap is made here: the
// first paint creates it, when the size is known.
wxPelgorGraph::wxPelgorGraph(wxWindow *parent, wxPelgorGraphHost *owner, const wxString &name, const wxPoint &pos,
                             const wxSize &size)
    : wxWindow(parent, wxID_ANY, pos, size, 0, wxASCII_STR("panel")),
      widget(owner),
      graphName(name),
      mouseHelper(this, this)
{
    Bind(wxEVT_PAINT, &wxPelgorGraph::OnPaint, this);
    // the paint handler covers every pixel
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_MOUSEWHEEL, &wxPelgorGraph::OnMouseWheel, this);
    wheelRotation = 0;
    mouseHelper.ReleaseCapture();
    ResetSelectionPath();
    Bind(wxEVT_SIZE, &wxPelgorGraph::OnSize, this);
}

wxPelgorGraph::~wxPelgorGraph() = default;

// Plot area in unzoomed units, the same ones DrawPlot works in after the user scale is set. The
// margins are left, right, top, bottom. A 400 by 300 control at scale 2 with margins 40, 10, 5, 25
// gives x 40, y 5, width 150, height 120. A control smaller than its margins gives 0, not a
// negative size.
wxRect wxPelgorGraph::GetPlotRect() const
{
    wxSize size = GetSize();
    double zoom = widget->scale;
    double w = size.x / zoom - margins[1] - margins[0];
    double h = size.y / zoom - margins[3] - margins[2];
    return wxRect(margins[0], margins[2], static_cast<int>(std::max(w, 0.0)), static_cast<int>(std::max(h, 0.0)));
}

// Linear mapping with y turned over, as pixels grow downwards. In a rectangle at 40, 5 of 150 by
// 120, with x from 0 to 10 and y from 0 to 100, the point 5, 25 lands on 115, 95. Both ranges must
// be non-empty. No logarithm is taken here.
void wxPelgorGraph::DataToPixel(const wxRect &r, const Yaxis &axis, double x, double y, double *px, double *py) const
{
    *px = r.x + (x - xMin) / (xMax - xMin) * r.width;
    *py = (r.y + r.height) - (y - axis.min) / (axis.max - axis.min) * r.height;
}

// Exact inverse of DataToPixel: 115, 95 in the same example gives 5, 25 again. The rectangle needs
// a width and height above zero, which GetPlotRect does not promise for a tiny control.
void wxPelgorGraph::PixelToData(const wxRect &r, const Yaxis &axis, double px, double py, double *x, double *y) const
{
    *x = xMin + (px - r.x) * (xMax - xMin) / r.width;
    *y = axis.min + ((r.y + r.height) - py) * (axis.max - axis.min) / r.height;
}

wxFont wxPelgorGraph::LabelFont() const
{
    return widget->numberLabelFont.IsOk() ? widget->numberLabelFont : widget->GetFont();
}

// Width of six zeros in the label font. WidestLabel uses it as a minimum, so short labels do not
// make the margin shrink.
double wxPelgorGraph::GetNumberLabelWidth()
{
    wxClientDC dc(this);
    dc.SetFont(LabelFont());
    return dc.GetTextExtent(wxASCII_STR("000000")).x;
}

// For dates the format text itself is measured in place of a formatted date.
double wxPelgorGraph::GetXLabelWidth()
{
    if (!xLabelsAreDates) return GetNumberLabelWidth();
    wxClientDC dc(this);
    dc.SetFont(LabelFont());
    return dc.GetTextExtent(widget->dateFormat).x;
}

double wxPelgorGraph::GetLabelHeight()
{
    wxClientDC dc(this);
    dc.SetFont(LabelFont());
    return dc.GetTextExtent(wxASCII_STR("0")).y;
}

// Dropping the bitmap makes the next paint create one at the current size. The redraw flag must go
// with it, or that paint would show an undrawn bitmap.
void wxPelgorGraph::ResetPlotBitmap()
{
    plotBitmap = wxBitmap();
    SetNeedsRedraw();
}

// The measuring context is created once and kept; each call replaces only the path with an empty
// one.
void wxPelgorGraph::ResetSelectionPath()
{
    if (!measureContext) measureContext.reset(wxGraphicsRenderer::GetDefaultRenderer()->CreateMeasuringContext());
    selectionPath = measureContext->CreatePath();
}

// The grouping decides which argument counts: 0 matches the units, 1 uses the series id as index,
// 2 shares the first axis among all, 3 uses the axis number as index. Null means that no such axis
// exists yet.
Yaxis *wxPelgorGraph::FindAxisForSeries(const wxString &units, uint64_t seriesId, uint32_t axisNumber)
{
    switch (widget->yAxisGrouping) {
    case 0:
        for (Yaxis &axis : yAxes)
            if (axis.name == units) return &axis;
        return nullptr;
    case 1:
        return seriesId < yAxes.size() ? &yAxes[seriesId] : nullptr;
    case 2:
        return yAxes.empty() ? nullptr : &yAxes[0];
    case 3:
        return axisNumber < yAxes.size() ? &yAxes[axisNumber] : nullptr;
    default:
        return nullptr;
    }
}

// Here k is a place in seriesIndices, not a series id. The stored assignment in seriesAxes is used
// only while it has one entry per series shown; otherwise the axis is looked up from the series
// itself. A negative or too large index gives null.
Yaxis *wxPelgorGraph::AxisOfEntry(size_t k)
{
    if (k >= seriesIndices.size()) return nullptr;
    if (seriesAxes.size() == seriesIndices.size()) {
        int32_t index = seriesAxes[k];
        return index >= 0 && static_cast<size_t>(index) < yAxes.size() ? &yAxes[index] : nullptr;
    }
    int32_t position = seriesIndices[k];
    if (position < 0 || static_cast<size_t>(position) >= widget->series.size()) return nullptr;
    const GraphSeries &s = widget->series[position];
    return FindAxisForSeries(s.units, s.seriesId, s.axisNumber);
}

// Adds the axis at the end if the lookup fails. With the index groupings it is found again only if
// its index equals its place, so ids must arrive as 0, 1, 2 and so on. Don't hold the reference
// across a further call, which may add another axis.
Yaxis &wxPelgorGraph::GetAxisForSeries(const wxString &units, uint64_t seriesId, uint32_t axisNumber)
{
    if (Yaxis *axis = FindAxisForSeries(units, seriesId, axisNumber)) return *axis;
    Yaxis axis;
    axis.name = units;
    yAxes.push_back(axis);
    return yAxes.back();
}

double wxPelgorGraph::WidestLabel(const Yaxis &axis, const wxRect &rect)
{
    wxClientDC dc(this);
    dc.SetFont(LabelFont());
    double widest = static_cast<int>(GetNumberLabelWidth());
    wxString format = wxASCII_STR("%g");
    for (double tick : GetYTicks(rect, axis)) {
        // Ticks of a logarithmic axis are exponents: tick 3 is labelled, and measured, as 1000.
        double value = axis.logScale ? std::pow(10.0, tick) : tick;
        widest = std::max(widest, static_cast<double>(dc.GetTextExtent(get_wxstring_number_abbreviated(true, format, value)).x));
    }
    return widest;
}

// Top and bottom come first because the tick labels depend on the plot height, and the side
// margins on the widest label. With label height 16, padding 4 and widest label 42, the left
// margin is 12 + 42 + 16 = 70, and the bottom one 24 with x labels or 8 without.
void wxPelgorGraph::CalculateMargins()
{
    double h = GetLabelHeight();
    double p = widget->padding;
    margins[2] = static_cast<int>(h / 2);
    margins[3] = static_cast<int>(showXLabels ? 2 * p + h : h / 2);
    // The code below reads yAxes[0], so at least one axis has to exist after this call.
    if (yAxes.empty()) CalculateAxisRanges(true);
    wxRect rect = GetPlotRect();
    double widest = WidestLabel(yAxes[0], rect);
    margins[0] = static_cast<int>(3 * p + widest + h);
    if (yAxes.size() < 2) {
        margins[1] = static_cast<int>(GetXLabelWidth() / 2 + p);
    } else {
        widest = WidestLabel(yAxes[1], rect);
        margins[1] = static_cast<int>(3 * p + widest + h + 5);
    }
    SetNeedsRedraw();
    Refresh();
}

void wxPelgorGraph::OnPaint(wxPaintEvent &)
{
    // Created before the early return below: a paint handler has to make its paint DC even when it
    // draws nothing.
    wxPaintDC paintDC(this);
    if (needsRangeExpansion && GetPlotRect().height > 0) {
        // Expansion waits until the plot has a height, and comes before the drawing so that the
        // new ranges appear in this same paint.
        needsRangeExpansion = false;
        ExpandAxisRanges();
    }
    if (!plotBitmap.IsOk()) {
        wxSize size = GetSize();
        if (size.x <= 0 || size.y <= 0) return;
        plotBitmap.CreateWithDIPSize(size, GetContentScaleFactor(), wxBITMAP_SCREEN_DEPTH);
    }
    if (needsRedraw) {
        // Both DCs end with this block, which releases the bitmap before it is drawn to the
        // screen. Paints that find the flag clear only copy the bitmap.
        wxMemoryDC memory(plotBitmap);
        wxGCDC dc(memory);
        dc.SetBackground(wxBrush(widget->GetBackgroundColour()));
        dc.Clear();
        dc.SetUserScale(widget->scale, widget->scale);
        DrawPlot(dc, false);
        plotDrawCount++;
        needsRedraw = false;
    }
    paintDC.DrawBitmap(plotBitmap, 0, 0, false);
}

// Skipping lets the default size handling run as well.
void wxPelgorGraph::OnSize(wxSizeEvent &event)
{
    ResetPlotBitmap();
    event.Skip();
}

// --- operations of the host on all its controls ---

void wxPelgorGraphHost::HighlightSeries(int64_t seriesId)
{
    // Every negative id means no highlight, so they are folded into -1 and the comparison below
    // sees them as equal.
    if (seriesId < 0) seriesId = -1;
    if (seriesId == HighlightedRow()) return;
    SetHighlightedRow(seriesId);
    for (wxPelgorGraph *graph : graphs) graph->SetNeedsRedraw();
    Refresh();
    for (wxPelgorGraph *graph : graphs) graph->Refresh();
}

void wxPelgorGraphHost::SetCursorLine(bool on, int x)
{
    if (!GraphOption_Mouseover) return;
    bool was = cursorLineOn;
    cursorLineOn = on;
    // Switching off a line that is already off costs no redraw; switching off a visible one still
    // goes through the loop to wipe it.
    if (!on && !was) return;
    for (wxPelgorGraph *graph : graphs) {
        // All graphs get the same x, so the line runs through them at one position; y is set to
        // -1.
        graph->mouseHelper.m_position = wxPoint(x, -1);
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    Refresh();
    hoverValid = false;
}

void wxPelgorGraphHost::SetXRangeAll(double min, double max)
{
    // Without a shared axis each graph keeps its own range and nothing happens.
    if (!sharedXAxis) return;
    for (wxPelgorGraph *graph : graphs) {
        graph->xMin = min;
        graph->xMax = max;
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    Refresh();
}

void wxPelgorGraphHost::LayoutGraphs()
{
    // Each graph first works out the margins it needs, then all take the largest, so their plot
    // areas line up: left margins of 70 and 82 both become 82. As the margins are recalculated
    // each time, they can shrink again later.
    int left = 0, right = 0;
    for (wxPelgorGraph *graph : graphs) {
        graph->CalculateMargins();
        left = std::max(left, graph->margins[0]);
        right = std::max(right, graph->margins[1]);
    }
    for (wxPelgorGraph *graph : graphs) {
        graph->margins[0] = left;
        graph->margins[1] = right;
        graph->SetNeedsRedraw();
        graph->Refresh();
    }
    Refresh();
}
