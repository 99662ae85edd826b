// The self-drawn plotting surface of one graph: the series of its graph name against one
// x range and one or more y axes, painted from an off-screen bitmap that is redrawn only
// when marked, with panning, zooming, hovering and a log-scale menu by mouse.
//
// Members are public: the graph widget, the legend and the lookup editor's graph read and
// set them directly, as they do with each other's.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include "gui/app_support/wxPelgorMouseHelper.h"
#include "gui/output/wxPelgorGraphHost.h"

class wxDC;
class wxMenu;

// One y axis. Ranges are in plotted units: a log axis keeps log10 of its bounds.
struct Yaxis {
    wxString name;  // the units text of the series that made it
    double min = DBL_MAX;
    bool autoMin = true;
    double max = -DBL_MAX;
    bool autoMax = true;
    bool logScale = false;
};

// Pixel rectangle of one bar.
struct BarRect {
    double left, top, right, bottom;
};

class wxPelgorGraph : public wxWindow, public wxPelgorMouseTarget {
public:
    wxPelgorGraph(wxWindow *parent, wxPelgorGraphHost *widget, const wxString &graphName,
                  const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize);
    ~wxPelgorGraph() override;

    // --- geometry (logical pixels: the window size divided by the widget's zoom) ---
    wxRect GetPlotRect() const;
    void DataToPixel(const wxRect &rect, const Yaxis &axis, double x, double y, double *px, double *py) const;
    void PixelToData(const wxRect &rect, const Yaxis &axis, double px, double py, double *x, double *y) const;
    double GetNumberLabelWidth();
    double GetXLabelWidth();
    double GetLabelHeight();
    // The next paint draws the bitmap again; requests no paint.
    void SetNeedsRedraw() { needsRedraw = true; }
    void ResetPlotBitmap();
    void ResetSelectionPath();
    // The axis of a series by the widget's grouping mode, appended when none fits.
    Yaxis &GetAxisForSeries(const wxString &units, uint64_t seriesId, uint32_t axisNumber);
    // The same look-up without appending: null when no axis fits.
    Yaxis *FindAxisForSeries(const wxString &units, uint64_t seriesId, uint32_t axisNumber);
    // The axis of entry k of seriesIndices: the one the last range calculation gave it,
    // else the look-up above. Only the range calculation makes axes; drawing, hover and
    // the axis menu skip a series without one.
    Yaxis *AxisOfEntry(size_t k);
    void CalculateMargins();

    // --- ranges and ticks ---
    // x range and bar layout (recomputeX), then the y axes, from the series.
    void CalculateAxisRanges(bool recomputeX);
    // Rounds the automatic ends of every y axis to ticks for the current plot height.
    void ExpandAxisRanges();
    std::vector<double> GetXTicks(const wxRect &rect);
    std::vector<double> GetYTicks(const wxRect &rect, const Yaxis &axis);

    // --- drawing ---
    // The whole picture onto dc, which must provide a graphics context.
    void DrawPlot(wxDC &dc, bool drawCaption);
    void DrawYAxisLabels(wxDC &dc, const Yaxis &axis, const wxRect &rect, int tolerance, bool left);
    BarRect GetBarRect(const wxRect &rect, int k, double x, double v, double x0, double x1, double y0, double y1) const;
    void DrawBars(wxDC &dc, const wxRect &rect, const GraphSeries &s, int k, wxGraphicsPath &flatPath, double x0,
                  double x1, double y0, double y1);

    // --- mouse ---
    wxPoint DeviceToLogical(const wxPoint &device) const override;
    void MouseSelect() override {}
    void MouseMotion() override;
    void MouseCaptureReleased() override { dragType = 0; }
    void MouseDragStart() override;
    void MouseDragContinue(int dx, int dy, int device_dx, int device_dy) override;
    void MouseDragEnd() override;
    void MouseLeftClick(const wxPoint &) override {}
    void MouseLeftDClick(const wxPoint &) override {}
    void MouseRightClick(const wxPoint &point) override;
    void OnMouseWheel(wxMouseEvent &event);
    void ZoomAt(int steps, int x, int y, bool inside, bool below, bool left, bool right);
    void SetHoverPoint(size_t seriesPosition, size_t pointIndex, const Yaxis &axis);
    void OnToggleLogScale(wxCommandEvent &event);
    // What the axis menu's item does for axis index: every series on that axis switches
    // its log scale, and the ranges are calculated again.
    void ToggleLogScale(size_t index);

    wxPelgorGraphHost *widget;
    wxString graphName;
    std::vector<int32_t> seriesIndices;  // positions in the widget's series, drawing order
    int32_t margins[4] = {100, 100, 100, 100};  // left, right, top, bottom
    bool showXLabels = true;
    bool xLabelsAreDates = false;
    double xMin = DBL_MAX, xMax = -DBL_MAX;
    double hoverValue = 0.0;     // plotted value of the point under the pointer
    double hoverRawValue = 0.0;  // its stored value (log-scaled series only)
    const Yaxis *hoverAxis = nullptr;  // compared for identity only
    size_t hoverSeries = 0;
    std::vector<Yaxis> yAxes;
    // Axis index of each entry of seriesIndices, from the last range calculation. Series
    // numbered from above 0 in one axis per series keep the axes they were given.
    std::vector<int32_t> seriesAxes;
    double barSpacing = 1.0;
    double barMargin = 0.5;
    double barWidth = 1.0;
    double barGap = 1.0 / 3;
    wxPelgorMouseHelper mouseHelper;
    int32_t dragType = 0;
    bool resetZoomSelection = false;
    std::unique_ptr<wxGraphicsContext> measureContext;
    wxGraphicsPath selectionPath;
    int32_t wheelRotation = 0;
    wxBitmap plotBitmap;
    bool needsRedraw = true;
    bool needsRangeExpansion = true;
    // Counts the plot drawings of the paint handler: tests see whether a paint redrew.
    uint64_t plotDrawCount = 0;

private:
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    double WidestLabel(const Yaxis &axis, const wxRect &rect);
    void DrawPointerXLabel(wxDC &dc, const wxRect &rect);
    void DrawPointerFeedback(wxDC &dc, const wxRect &rect);
    // The value of a hovered point of the third or a later axis, beside its marker.
    void DrawValueBox(wxDC &dc, const wxRect &rect, size_t axisIndex, double px, double py);
    // Pointer feedback is drawn: the option is on, not a lookup graph, and the pointer
    // is in the plot or the widget's shared cursor line is on.
    bool MouseOverShown(const wxRect &rect) const;
    wxString XLabelText(double value) const;
    wxFont LabelFont() const;
    // The axis index of axis among yAxes, or 0.
    size_t AxisIndex(const Yaxis *axis) const;
};

// --- range helpers shared with the sketch's pop-up graph ---
// Widens [min, max] to cover every value.
void ExtendRangeOverValues(double &min, double &max, const std::vector<double> &values);
// Unset ends become 0 and 10; with widen an empty or inverted range opens by a power of ten.
void FinishAxisRange(double &min, double &max, bool widen);
// Takes zero in (by the autozero rule) and rounds both ends to ticks.
void ExpandMinMax(double &min, double &max, uint32_t length, uint32_t spacing, bool log);
// Tick positions over [min, max] for an axis length pixels long with ticks at least
// spacing apart; in decades on a log axis. Ascending.
std::vector<double> CalculateTicks(uint32_t length, uint32_t spacing, bool log, double min, double max);
// Stores the new range only when it is increasing and representable (on a log axis within
// about +-305 decades and spanning at most 308).
bool ValidateRange(double &min, double &max, bool log, double newMin, double newMax);
