// Turning a series into drawing: the mapping of data points into a plot rectangle, the
// clipped line, marker and area paths of a series with gaps at missing values, and the
// pen and brush of a series from the graph palette and its options.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/brush.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "gui/output/GraphSeries.h"

class wxDC;
class wxPelgorGraphHost;

// Codes of the plot rectangle's edges in the walk of a filled outline.
enum : int { edge_left = 16, edge_right = 32, edge_top = 64, edge_bottom = 128 };

// The line path first, the marker path second.
struct SeriesPaths {
    wxGraphicsPath line;
    wxGraphicsPath markers;
};

void PlotPointToPixel(const wxRect &rect, double &px, double &py, double xMin, double xMax, double yMin, double yMax,
                      double x, double y);
// Fills paths (made by the caller from dc's graphics context) with the series clipped to
// rect: lines broken at missing values and skipping points closer than a pixel, lone
// points as circles; pointsOnly draws a circle per point; filled leads the outline of an
// area around the rectangle's border where the series leaves it. With logY the values
// are plotted as log10 (values not above 0 count as missing); the ranges are in plot units.
void BuildSeriesPath(SeriesPaths &paths, wxDC &dc, const wxRect &rect, const std::vector<double> &x, bool logY,
                     const std::vector<double> &y, bool pointsOnly, bool filled, double xMin, double xMax, double yMin,
                     double yMax);
// Moves end (a, b) onto the nearer of low and high when a lies outside them, along the
// line to (otherA, otherB); true when it moved.
bool ClipSegmentEnd(double &a, double &b, double otherA, double otherB, double low, double high);
// Appends code, unless it repeats the last one; a way out and back along one edge cancels.
void PushEdgeCode(std::vector<int> &list, int code);
wxColour GetPaletteColour(int index);
void SetupSeriesPenAndBrush(const wxPelgorGraphHost *widget, wxPen &pen, wxBrush &brush, const GraphSeries &s,
                            int width, int boldWidth, bool bold, bool varyStyle, int styleIndex, bool bar);
void SetPenDashStyle(wxPen &pen, int styleIndex, bool bold);
void SetBrushHatchStyle(wxBrush &brush, int styleIndex);
