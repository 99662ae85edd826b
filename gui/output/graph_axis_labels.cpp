// Y-axis grid lines, number labels and the pointer's value box, and the geometry and
// drawing of the bars of a bar graph.
#include <algorithm>
#include <cmath>

#include <wx/dc.h>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/newguiutils.h"
#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorGraph.h"

// Turns axis values into pixels, text and rectangles for one plot area R. DrawYAxisLabels thins
// the ticks so that labels do not crowd, draws their lines, and then boxes the value at the
// pointer or hovered point, with both kinds of text coming from NumberLabelText. GetBarRect alone
// decides where a bar lies, and DrawBars clips those rectangles to R and gathers them into paths.
// On a log axis positions are powers of ten, so values are raised back before they are shown.
wxString wxPelgorGraphHost::NumberLabelText(double value) const
{
    wxString format = wxASCII_STR("%g");
    return get_wxstring_number_abbreviated(true, format, value);
}

void wxPelgorGraph::DrawYAxisLabels(wxDC &dc, const Yaxis &axis, const wxRect &R, int t, bool left)
{
    const double p = widget->padding;
    const double H = GetLabelHeight();
    std::vector<double> ticks = GetYTicks(R, axis);
    double lineStart, lineEnd, anchor;
    if (left) {
        lineStart = R.x;
        lineEnd = R.x + R.width;
        anchor = R.x - p;
    } else {
        // The right side gets short marks just outside the plot, from 2 to 7 pixels past its edge,
        // where the left side gets lines across the whole plot.
        lineStart = R.x + R.width + 2;
        lineEnd = R.x + R.width + 7;
        anchor = R.x + R.width + 7 + p;
    }
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    bool haveLow = false, haveHigh = false;
    double lastLow = 0, lastHigh = 0;
    // labels from both ends toward the middle: crowded ones drop out of the middle
    size_t lo = 0, hi = ticks.size();
    // The two ends take turns: five ticks are visited in the order 0, 4, 1, 3, 2, and lo meeting
    // hi ends the loop with each tick seen once.
    for (bool fromLow = true; lo < hi; fromLow = !fromLow) {
        double v = fromLow ? ticks[lo++] : ticks[--hi];
        double px, py;
        DataToPixel(R, axis, xMin, v, &px, &py);
        if (py < R.y - t || py > R.y + R.height + t) continue;
        // A tick is measured against the last one kept from either end. With H 12 and p 4, one 16
        // pixels away or nearer loses both its label and its line.
        if (haveLow && std::fabs(py - lastLow) <= H + p) continue;
        if (haveHigh && std::fabs(py - lastHigh) <= H + p) continue;
        if (fromLow) {
            haveLow = true;
            lastLow = py;
        } else {
            haveHigh = true;
            lastHigh = py;
        }
        // Strict comparisons leave out lines on the plot's own edges, though the labels there are
        // still drawn.
        if (py > R.y && py < R.y + R.height && gc) {
            wxGraphicsPath line = gc->CreatePath();
            line.MoveToPoint(lineStart, py);
            line.AddLineToPoint(lineEnd, py);
            gc->StrokePath(line);
        }
        wxString text = widget->NumberLabelText(axis.logScale ? std::pow(10.0, v) : v);
        wxSize extent = dc.GetTextExtent(text);
        int x = static_cast<int>(left ? anchor - extent.x : anchor);
        int y = static_cast<int>(py - extent.y / 2);
        dc.DrawText(text, x, y + 1);
    }

    wxPoint P = mouseHelper.m_position;
    bool pointerInside = P.x >= R.x && P.x < R.x + R.width && P.y >= R.y && P.y < R.y + R.height;
    if (!GraphOption_Mouseover || widget->lookupMode || !pointerInside) return;
    dc.SetTextForeground(get_display_colour(*wxBLACK));
    dc.SetTextBackground(get_display_colour(*wxWHITE));
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    double value, py;
    if (!widget->hoverValid) {
        py = P.y;
        double dx;
        PixelToData(R, axis, P.x, py, &dx, &value);
        if (axis.logScale) value = std::pow(10.0, value);
    } else {
        // A hovered point belongs to one axis, so the other axes show no box.
        if (hoverAxis != &axis) return;
        double px;
        DataToPixel(R, axis, xMin, hoverValue, &px, &py);
        value = axis.logScale ? hoverRawValue : hoverValue;
    }
    wxString text = wxASCII_STR(" ") + widget->NumberLabelText(value) + wxASCII_STR(" ");
    wxSize extent = dc.GetTextExtent(text);
    int tw = extent.x, th = extent.y;
    int x = static_cast<int>(left ? anchor - tw : anchor);
    int y = static_cast<int>(py - th);
    // The box may overhang the plot by about a third of its height. With R.y 100, height 200 and
    // th 12, y is held between 97 and 292.
    if (y > R.y + R.height - 2 * th / 3) y = R.y + R.height - 2 * th / 3;
    if (!(y > R.y + 1 - th / 3)) y = R.y + 1 - th / 3;
    if (x < 1) x = 1;
    // Brings the window width into drawing units: 800 pixels at scale 2 give 400.
    int windowWidth = static_cast<int>(GetSize().x / widget->scale);
    if (x + tw >= windowWidth) x = windowWidth - tw;
    dc.DrawText(text, x, y + 1);
    if (gc) {
        wxGraphicsPath box = gc->CreatePath();
        box.MoveToPoint(x - 1, y);
        box.AddLineToPoint(x - 1 + tw, y);
        box.AddLineToPoint(x - 1 + tw, y + th);
        box.AddLineToPoint(x - 1, y + th);
        box.CloseSubpath();
        gc->StrokePath(box);
    }
}

BarRect wxPelgorGraph::GetBarRect(const wxRect &R, int k, double x, double v, double x0, double x1, double y0,
                                  double y1) const
{
    // Worked in data units: with x 10, barSpacing 1, barWidth 0.25, barMargin 0.5 and barGap 0,
    // bar 0 starts at 9.625 and bar 1 at 9.875.
    double left = x - barSpacing / 2 + barWidth * barMargin + k * (barWidth * barGap + barWidth);
    double right = left + barWidth;
    auto pixelX = [&](double data) { return R.x + (data - x0) / (x1 - x0) * R.width; };
    auto pixelY = [&](double data) { return (R.y + R.height) - (data - y0) / (y1 - y0) * R.height; };
    // the bar rises from 0 in plotted units: the value 1 on a log axis
    double base = pixelY(0.0), top = pixelY(v);
    // A negative value ends below the base line, so min and max keep top above bottom in pixels.
    return BarRect{pixelX(left), std::min(base, top), pixelX(right), std::max(base, top)};
}

void wxPelgorGraph::DrawBars(wxDC &dc, const wxRect &R, const GraphSeries &s, int k, wxGraphicsPath &flatPath,
                             double x0, double x1, double y0, double y1)
{
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    if (!gc) return;
    wxGraphicsPath path = gc->CreatePath();
    for (size_t j = 0; j < s.x.size(); j++) {
        double v = s.PlotValue(j);
        if (is_missing(v)) continue;
        BarRect b = GetBarRect(R, k, s.x[j], v, x0, x1, y0, y1);
        const double L = R.x, T = R.y, Rt = R.x + R.width, Bt = R.y + R.height;
        // Bars wholly outside must go before the clipping below, which would otherwise turn their
        // edges around and give negative sizes.
        if ((b.left < L && b.right < L) || (b.left > Rt && b.right > Rt) || (b.top < T && b.bottom < T) ||
            (b.top > Bt && b.bottom > Bt))
            continue;
        b.left = std::max(b.left, L);
        b.right = std::min(b.right, Rt);
        b.top = std::max(b.top, T);
        b.bottom = std::min(b.bottom, Bt);
        // A bar without height would fill nothing, so it becomes a strip one pixel high in
        // flatPath, which is left to the caller to draw.
        if (b.bottom - b.top == 0) flatPath.AddRectangle(b.left, b.top - 0.5, b.right - b.left, 1);
        else path.AddRectangle(b.left, b.top, b.right - b.left, b.bottom - b.top);
    }
    gc->DrawPath(path, wxODDEVEN_RULE);
}
