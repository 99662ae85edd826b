// The complete picture of one graph control: background, axis titles and labels, x grid
// and labels, every shown series as lines, markers, areas, stacked areas or bars, the
// no-data notice, the pointer feedback and an optional caption.
#include <cmath>

#include <wx/dc.h>

#include "engine/runtime/dates.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/output/graph_options.h"
#include "gui/output/series_drawing.h"
#include "gui/output/wxPelgorGraph.h"

// Dates are formatted from dateOrigin plus the axis value, and a null result becomes an empty
// label. Plain numbers keep six significant digits, so 1234567 reads 1.23457e+06.
wxString wxPelgorGraph::XLabelText(double value) const
{
    if (xLabelsAreDates) {
        const char *text = format_value_field(widget->dateFormat.utf8_str().data(), static_cast<int>(widget->dateUnit),
                                              widget->dateOrigin + value);
        return wxString::FromUTF8(text ? text : "");
    }
    return wxString::Format(wxASCII_STR("%g"), value);
}

namespace {

// Text larger than the rectangle is not clipped here; it sticks out evenly on both sides.
void draw_text_centred(wxDC &dc, const wxString &text, const wxRect &R)
{
    wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, R.x + R.width / 2 - extent.x / 2, R.y + R.height / 2 - extent.y / 2);
}

}  // namespace

// Later steps paint over earlier ones, so the order of the calls is the stacking order:
// background, grid, frame, series, notice, pointer feedback, caption. yAxes[0] is used without a
// check further down; that holds because CalculateAxisRanges leaves at least one axis even when
// there are no series.
void wxPelgorGraph::DrawPlot(wxDC &dc, bool drawCaption)
{
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    if (!gc) return;
    const wxRect R = GetPlotRect();
    const int x = R.x, y = R.y, w = R.width, h = R.height;
    std::vector<GraphSeries> &all = widget->series;
    // a control painted before its widget computed any range shows the empty plot
    if (yAxes.empty()) CalculateAxisRanges(true);

    // background
    wxGraphicsPath frame = gc->CreatePath();
    // The outline lies one pixel beyond the plot's right and bottom edges. The same path is filled
    // now and stroked after the grid, so that the frame covers the ends of the grid lines.
    frame.MoveToPoint(x, y);
    frame.AddLineToPoint(x, y + h + 1);
    frame.AddLineToPoint(x + w + 1, y + h + 1);
    frame.AddLineToPoint(x + w + 1, y);
    frame.CloseSubpath();
    gc->SetBrush(wxBrush(graph_display_colour(graph_background_colour)));
    gc->FillPath(frame, wxODDEVEN_RULE);

    // the grid pen stays current until the frame: grid lines, y labels, the x label's box
    dc.SetPen(wxPen(graph_display_colour(graph_grid_colour), 1));

    // the axis of the highlighted series is titled in bold (only among two or more)
    bool boldLeft = false, boldRight = false;
    int64_t highlighted = widget->HighlightedRow();
    if (highlighted >= 0 && yAxes.size() >= 2) {
        for (size_t k = 0; k < seriesIndices.size(); k++) {
            int32_t position = seriesIndices[k];
            if (position < 0 || static_cast<size_t>(position) >= all.size()) continue;
            const GraphSeries &s = all[position];
            if (!widget->IsSeriesShown(s.seriesId) || static_cast<int64_t>(s.seriesId) != highlighted) continue;
            const Yaxis *axis = AxisOfEntry(k);
            // A series without an axis gets index 2, which makes neither title bold. AxisIndex
            // cannot tell this case apart, as it answers 0 for an unknown pointer.
            size_t index = axis ? AxisIndex(axis) : 2;
            boldLeft = index == 0;
            boldRight = index == 1;
            break;
        }
    }

    // titles and tick labels
    wxColour labelColour = widget->blackText ? *wxBLACK : widget->numberLabelColour;
    if (!labelColour.IsOk()) labelColour = widget->GetForegroundColour();
    const wxFont plainFont = LabelFont();
    wxFont boldFont = plainFont;
    boldFont.SetWeight(wxFONTWEIGHT_BOLD);
    // The text settings are applied again after the axis labels, so the next text does not depend
    // on what DrawYAxisLabels leaves in the dc.
    auto setLabelText = [&] {
        dc.SetTextForeground(labelColour);
        dc.SetTextBackground(wxTransparentColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    };
    setLabelText();
    dc.SetFont(boldLeft ? boldFont : plainFont);

    // the left title reads upwards, centred on the plot's height
    wxString title = yAxes[0].name.empty() ? widget->GetDefaultYAxisTitle() : yAxes[0].name;
    int titleWidth = dc.GetTextExtent(title).x;
    // Text turned by 90 degrees starts at its lower end, so half its width is added to the centre.
    // With y = 10, h = 200 and a title 60 wide it runs from 140 up to 80, around the centre at
    // 110.
    dc.DrawRotatedText(title, static_cast<int>(widget->padding), y + h / 2 + titleWidth / 2, 90);
    DrawYAxisLabels(dc, yAxes[0], R, 2, true);

    // the right axis; further axes get neither title nor labels
    if (yAxes.size() >= 2) {
        if (boldRight) dc.SetFont(boldFont);
        else if (boldLeft) dc.SetFont(plainFont);
        setLabelText();
        wxString rightTitle = yAxes[1].name;
        int rightWidth = dc.GetTextExtent(rightTitle).x;
        // This title reads downwards and therefore starts half its width above the centre. The
        // control's width is divided by the scale because drawing uses logical units.
        dc.DrawRotatedText(rightTitle, static_cast<int>(GetSize().x / widget->scale - widget->padding),
                           y + h / 2 - rightWidth / 2, -90);
        DrawYAxisLabels(dc, yAxes[1], R, 2, false);
    }
    if (boldLeft || boldRight) dc.SetFont(plainFont);
    setLabelText();

    // x grid and labels; a tick up to 2 pixels outside the plot is still labelled
    std::vector<double> ticks = GetXTicks(R);
    const Yaxis &first = yAxes[0];
    bool between = widget->xLabelsBetweenTicks && ticks.size() >= 2;
    for (size_t i = 0; i < ticks.size(); i++) {
        double t = ticks[i], px, py;
        DataToPixel(R, first, t, first.min, &px, &py);
        // Only ticks strictly inside get a grid line; one on the edge would coincide with the
        // frame.
        if (x < px && px < x + w) {
            wxGraphicsPath line = gc->CreatePath();
            line.MoveToPoint(px, y);
            line.AddLineToPoint(px, y + h);
            gc->StrokePath(line);
        }
        double labelX = px;
        if (between) {
            // Between ticks, a label names the interval that starts at its tick, and the last tick
            // starts none. Ticks 0, 10, 20 put "0" at 5 and "10" at 15, with no label for 20. Half
            // the first interval is used throughout, which presumes even spacing.
            if (i + 1 == ticks.size()) continue;
            DataToPixel(R, first, t + (ticks[1] - ticks[0]) / 2, first.min, &labelX, &py);
        }
        if (showXLabels && x - 2 <= labelX && labelX <= x + w + 2) {
            wxString text = XLabelText(t);
            double s = labelX > 0 ? 1 : -1;
            dc.DrawText(text, static_cast<int>(labelX - dc.GetTextExtent(text).x / 2.0 + s),
                        static_cast<int>(y + h + widget->padding));
        }
    }

    DrawPointerXLabel(dc, R);

    dc.SetPen(wxPen(graph_display_colour(graph_frame_colour), 2));
    gc->StrokePath(frame);

    // series, the first drawn last so that it lies on top
    bool noData = true;
    bool bars = widget->outputKind == output_bar_graph;
    wxGraphicsPath flatPath = gc->CreatePath();
    // The test runs before the decrement, so k goes from the last entry down to 0 without the
    // unsigned index wrapping, and an empty list skips the loop.
    for (size_t k = seriesIndices.size(); k-- > 0;) {
        int32_t position = seriesIndices[k];
        if (position < 0 || static_cast<size_t>(position) >= all.size()) continue;
        const GraphSeries &s = all[position];
        if (!widget->IsSeriesShown(s.seriesId)) continue;
        // Points count as data even if their y values are missing, and even if the series has no
        // axis; the notice appears only when no shown series has an x value.
        if (!s.x.empty()) noData = false;
        // only the range calculation makes axes; a series it did not place is not drawn
        const Yaxis *axisFound = AxisOfEntry(k);
        if (!axisFound) continue;
        const Yaxis &axis = *axisFound;
        int width = 1;
        bool dashed = widget->usePatterns;
        int style = static_cast<int>(static_cast<uint32_t>(s.seriesId));
        if (s.lineStyle < 0) {
            dashed = true;
            style = -s.lineStyle;
        } else if (s.lineStyle > 0) {
            width = s.lineStyle;
        }
        bool filled = s.filled || widget->fillAreas;
        bool highlighted = static_cast<int64_t>(s.seriesId) == widget->HighlightedRow();
        wxPen pen;
        wxBrush brush;
        SetupSeriesPenAndBrush(widget, pen, brush, s, width, width + 2, highlighted, dashed, style, filled);
        dc.SetPen(pen);
        dc.SetBrush(brush);
        if (bars) {
            DrawBars(dc, R, s, static_cast<int>(k), flatPath, xMin, xMax, axis.min, axis.max);
        } else if (!widget->fillAreas) {
            SeriesPaths paths{gc->CreatePath(), gc->CreatePath()};
            // A filled series needs its whole outline, so it is not reduced to points even when
            // markers are on.
            bool pointsOnly = (widget->showMarkers || s.markers) && !s.filled;
            BuildSeriesPath(paths, dc, R, s.x, s.logScale, s.y, pointsOnly, s.filled, xMin, xMax, axis.min, axis.max);
            if (!s.filled) {
                gc->DrawPath(paths.markers, wxODDEVEN_RULE);
                gc->StrokePath(paths.line);
            } else {
                gc->DrawPath(paths.line, wxODDEVEN_RULE);
            }
        } else {
            // The area is built as one closed polygon: forwards along the series, back along its
            // lower edge, and then to the start. Missing points are dropped, so the outline
            // bridges them.
            std::vector<double> X, Y;
            for (size_t i = 0; i < s.x.size() && i < s.y.size(); i++) {
                double v = s.PlotValue(i);
                if (is_missing(v)) continue;
                X.push_back(s.x[i]);
                Y.push_back(v);
            }
            if (X.empty()) continue;
            size_t pointCount = X.size();
            bool stacked = widget->stackSeries || s.stacked;
            if (stacked && position > 0) {
                const GraphSeries &below = all[position - 1];
                // The lower edge is the series stored just before this one in the widget, walked
                // backwards so that the outline does not cross itself.
                for (size_t i = below.x.size(); i-- > 0;) {
                    double v = below.PlotValue(i);
                    if (is_missing(v)) continue;
                    X.push_back(below.x[i]);
                    Y.push_back(v);
                }
            }
            // Nothing was added below, either because the series is not stacked or because its
            // neighbour has no values, so the area goes down to zero. Points (1, 4) and (2, 6)
            // become (1, 4), (2, 6), (2, 0), (1, 0), (1, 4).
            if (X.size() == pointCount) {
                X.push_back(X[pointCount - 1]);
                Y.push_back(0);
                X.push_back(X[0]);
                Y.push_back(0);
            }
            X.push_back(X[0]);
            Y.push_back(Y[0]);
            SeriesPaths paths{gc->CreatePath(), gc->CreatePath()};
            // Y holds results of PlotValue, so the log flag is false here; passing s.logScale
            // would take the logarithm twice.
            BuildSeriesPath(paths, dc, R, X, false, Y, false, true, xMin, xMax, axis.min, axis.max);
            gc->DrawPath(paths.line, wxODDEVEN_RULE);
        }
    }

    // zero-height bars as 1-pixel stand-ins in the plot's background colour
    if (bars) {
        // DrawBars gathers the flat bars of the shown series in flatPath; drawn in one go after
        // the loop, they lie on top of the other bars.
        wxColour background = graph_display_colour(graph_background_colour);
        dc.SetBrush(wxBrush(background));
        dc.SetPen(wxPen(background, 1));
        gc->DrawPath(flatPath, wxODDEVEN_RULE);
    }

    if (noData) {
        dc.SetTextForeground(get_display_colour(*wxBLACK));
        dc.SetTextBackground(get_display_colour(*wxWHITE));
        // A solid text background keeps the notice readable across the grid lines; it is switched
        // back because later text expects a transparent one.
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        draw_text_centred(dc, GetMessageText(key_graph_no_data), R);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }

    DrawPointerFeedback(dc, R);

    if (drawCaption) {
        if (widget->plotCaptionFont.IsOk()) dc.SetFont(widget->plotCaptionFont);
        dc.SetTextForeground(widget->blackText ? *wxBLACK : widget->plotCaptionColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        draw_text_centred(dc, widget->plotCaption, R);
    }
}

// Axes are compared by address, so the pointer must come from the current yAxes. A null or foreign
// pointer yields 0, the same as the first axis.
size_t wxPelgorGraph::AxisIndex(const Yaxis *axis) const
{
    for (size_t i = 0; i < yAxes.size(); i++)
        if (&yAxes[i] == axis) return i;
    return 0;
}
