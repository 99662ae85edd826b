// Series paths, palette colours, dash patterns and hatches.
#include "gui/output/series_drawing.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>

#include "engine/runtime/gv.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/output/graph_options.h"
#include "gui/output/wxPelgorGraphHost.h"

namespace {

// Adds lines to the corners between neighbouring edge codes; starts the outline at the
// first corner when begin is set (and clears it).
void walk_corners(wxGraphicsPath &path, const std::vector<int> &codes, const wxRect &r, bool &begin)
{
    const double L = r.x, T = r.y, R = r.x + r.width, B = r.y + r.height;
    // Neighbouring codes for opposite edges share no corner and add nothing, so the lists must
    // name the edge passed in between. Writing the bound as i + 1 keeps an empty list from
    // wrapping the unsigned size.
    for (size_t i = 0; i + 1 < codes.size(); i++) {
        int a = codes[i], b = codes[i + 1];
        auto pair = [&](int p, int q) { return (a == p && b == q) || (a == q && b == p); };
        double cx, cy;
        if (pair(edge_top, edge_right)) cx = R, cy = T;
        else if (pair(edge_right, edge_bottom)) cx = R, cy = B;
        else if (pair(edge_bottom, edge_left)) cx = L, cy = B;
        else if (pair(edge_left, edge_top)) cx = L, cy = T;
        else continue;
        if (begin) {
            path.MoveToPoint(cx, cy);
            begin = false;
        } else {
            path.AddLineToPoint(cx, cy);
        }
    }
}

// Exact comparison works because ClipSegmentEnd assigns the bound itself to the clipped
// coordinate. A point on a corner counts as left or right, which are tested first; 0 means on no
// edge, and callers then record nothing.
int edge_of_point(double px, double py, const wxRect &r)
{
    if (px == r.x) return edge_left;
    if (px == r.x + r.width) return edge_right;
    if (py == r.y) return edge_top;
    if (py == r.y + r.height) return edge_bottom;
    return 0;
}

}  // namespace

void PlotPointToPixel(const wxRect &r, double &px, double &py, double xMin, double xMax, double yMin, double yMax,
                      double x, double y)
{
    // Both ranges are divisors and must not be empty. Pixel rows grow downwards, so y is measured
    // up from the bottom: with r.y 10, height 100 and a range of 0 to 50, y 25 lands at 110 - 50 =
    // 60.
    px = r.x + (x - xMin) / (xMax - xMin) * r.width;
    py = (r.y + r.height) - (y - yMin) / (yMax - yMin) * r.height;
}

bool ClipSegmentEnd(double &a, double &b, double otherA, double otherB, double low, double high)
{
    // Equal a values would divide by zero in the slope, so such an end stays where it is.
    if (a == otherA || (a >= low && a <= high)) return false;
    double slope = (otherB - b) / (otherA - a);
    double bound = a < low ? low : high;
    // b has to move before a, since the step is taken from the old a. From (-10, 0) towards (10,
    // 20) with low 0 the slope is 1, giving b 10 and a 0.
    b = b + slope * (bound - a);
    a = bound;
    return true;
}

void PushEdgeCode(std::vector<int> &list, int code)
{
    if (!list.empty() && list.back() == code) return;
    // With left, top in the list, a new left drops top and leaves left as the last code, so
    // nothing is pushed.
    if (list.size() >= 2 && list[list.size() - 2] == code) {
        list.pop_back();
        return;
    }
    list.push_back(code);
}

void BuildSeriesPath(SeriesPaths &paths, wxDC &dc, const wxRect &r, const std::vector<double> &x, bool logY,
                     const std::vector<double> &y, bool pointsOnly, bool filled, double xMin, double xMax, double yMin,
                     double yMax)
{
    const double L = r.x, T = r.y, R = r.x + r.width, B = r.y + r.height;
    double radius = 1.0;
    if (pointsOnly) radius = std::max(1.0, dc.GetPen().GetWidth() / 2.0);
    // begun: a visible segment has been drawn. penUp: the next point joins no earlier one.
    // lonePending: the last kept point is visible but still has no line to it. outside: the next
    // visible segment must start or rejoin the path.
    bool begun = false, penUp = true, lonePending = false, outside = false;
    double qx = 0, qy = 0, startX = 0, startY = 0;
    // entry holds the edges passed before the outline first becomes visible and is kept until the
    // end to close it; current holds those passed since the outline last left the rectangle.
    std::vector<int> entry, current;
    // while no outline has begun, edges go to the entry list
    auto record = [&](int code) { PushEdgeCode(begun ? current : entry, code); };
    size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; i++) {
        bool last = i + 1 == n;
        double v = y[i];
        if (logY && !is_missing(v)) v = v > 0 ? std::log10(v) : missing_value;
        if (is_missing(v)) {
            if (lonePending) {
                paths.markers.AddCircle(qx, qy, radius);
                lonePending = false;
            }
            penUp = true;
            continue;
        }
        double px, py;
        PlotPointToPixel(r, px, py, xMin, xMax, yMin, yMax, x[i], v);
        // The distance is taken from the last kept point, not the last data point, so small steps
        // add up: at pixels 10, 10.4, 10.9 and 11.2 the middle two are skipped and 11.2 is drawn.
        if (!penUp && (px - qx) * (px - qx) + (py - qy) * (py - qy) < 1) {
            // No later point will settle the pending one, so its circle is drawn now or it would
            // vanish.
            if (last && lonePending) paths.markers.AddCircle(qx, qy, radius);
            continue;
        }
        bool inside, below = false, above = false;
        bool segment = !penUp && !pointsOnly;
        if (!segment) {
            inside = L <= px && px <= R && T <= py && py <= B;
            if (!inside && filled && !begun)
                PushEdgeCode(entry, px < L ? edge_left : px > R ? edge_right : py < T ? edge_top : edge_bottom);
        } else if ((qx < L && px < L) || (qx > R && px > R) || (qy < T && py < T) || (qy > B && py > B)) {
            inside = false;
            below = qy > B && py > B;
        } else if (qx != px) {
            // Neither end pair lies beyond one common side, so the segment misses the rectangle
            // just when its line passes wholly under or over it. The line's heights at the left
            // and right sides decide that.
            double slope = (py - qy) / (px - qx);
            double yl = qy + slope * (L - qx), yr = qy + slope * (R - qx);
            below = yl > B && yr > B && yl > T && yr > T;
            above = yl < T && yr < T && yl < B && yr < B;
            inside = !below && !above;
        } else {
            inside = L <= px && px <= R;
        }
        if (segment && !inside && filled) {
            std::vector<int> &list = begun ? current : entry;
            if (px < L) {
                // Left and right share no corner, so the edge passed between them goes in first.
                // Right, bottom, left later yields the two lower corners; without bottom the
                // outline would lose both.
                if (!list.empty() && list.back() == edge_right) PushEdgeCode(list, below ? edge_bottom : edge_top);
                PushEdgeCode(list, edge_left);
            } else if (px > R) {
                if (!list.empty() && list.back() == edge_left) PushEdgeCode(list, below ? edge_bottom : edge_top);
                PushEdgeCode(list, edge_right);
            } else if (py < T) {
                PushEdgeCode(list, edge_top);
            } else if (py > B) {
                PushEdgeCode(list, edge_bottom);
            }
        }
        if (!inside) {
            outside = true;
        } else if (!segment) {
            if (!pointsOnly) paths.line.MoveToPoint(px, py);
            if (pointsOnly || last) paths.markers.AddCircle(px, py, radius);
            else lonePending = true;
        } else {
            // The clipping works on copies, because qx and qy must carry the true position into
            // the next segment's slope.
            double cqx = qx, cqy = qy, cpx = px, cpy = py;
            bool qClipped = ClipSegmentEnd(cqx, cqy, cpx, cpy, L, R);
            bool pClipped = ClipSegmentEnd(cpx, cpy, cqx, cqy, L, R);
            // The same routine clips against top and bottom with the coordinates' roles exchanged.
            // The call stands left of || so that it runs even when the end was already clipped.
            qClipped = ClipSegmentEnd(cqy, cqx, cpy, cpx, T, B) || qClipped;
            pClipped = ClipSegmentEnd(cpy, cpx, cqy, cqx, T, B) || pClipped;
            if (outside) {
                outside = false;
                if (!filled) {
                    paths.line.MoveToPoint(cqx, cqy);
                } else {
                    if (qClipped) {
                        int code = edge_of_point(cqx, cqy, r);
                        if (code) record(code);
                    }
                    // The first entry point is remembered, as the closing walk after the loop must
                    // lead back to it.
                    if (!begun) {
                        startX = cqx;
                        startY = cqy;
                        paths.line.MoveToPoint(cqx, cqy);
                    } else {
                        // The outline is already under way, so the corners between the leaving and
                        // the returning edge are joined by lines, without a new start.
                        bool no = false;
                        walk_corners(paths.line, current, r, no);
                        paths.line.AddLineToPoint(cqx, cqy);
                        current.clear();
                    }
                }
            }
            begun = true;
            paths.line.AddLineToPoint(cpx, cpy);
            lonePending = false;
            if (pClipped) {
                outside = true;
                if (filled) {
                    int code = edge_of_point(cpx, cpy, r);
                    if (code) PushEdgeCode(current, code);
                }
            }
        }
        penUp = false;
        qx = px;
        qy = py;
    }
    // Closing runs from the last exit through the edges seen before the first entry, then to the
    // start point. If nothing was ever visible, the corners alone form the outline, so an area
    // that surrounds the rectangle still fills it.
    if (filled && !entry.empty()) {
        for (int code : entry) PushEdgeCode(current, code);
        bool hadBegun = begun;
        bool start = !begun;
        walk_corners(paths.line, current, r, start);
        if (hadBegun) paths.line.AddLineToPoint(startX, startY);
        current.clear();
    }
}

wxColour GetPaletteColour(int index)
{
    // The second remainder wraps negative indexes too: -1 gives 11, and 12 gives 0.
    return colour_from_packed(session_preferences().curve_colours[((index % 12) + 12) % 12]);
}

void SetPenDashStyle(wxPen &pen, int styleIndex, bool bold)
{
    // The arrays are static because a wxPen keeps the pointer to its dashes instead of copying
    // them.
    static wxDash dashes1[] = {2, 4}, dashes2[] = {18, 8}, dashes3[] = {8, 6}, dashes4[] = {2, 4, 18, 4};
    static wxDash bold1[] = {1, 2}, bold2[] = {9, 4}, bold3[] = {4, 3}, bold4[] = {1, 2, 9, 2};
    pen.SetWidth(bold ? 2 : 1);
    int style = ((styleIndex % 5) + 5) % 5;
    if (style == 0) {
        pen.SetStyle(wxPENSTYLE_SOLID);
        return;
    }
    wxDash *table[2][4] = {{dashes1, dashes2, dashes3, dashes4}, {bold1, bold2, bold3, bold4}};
    pen.SetStyle(wxPENSTYLE_USER_DASH);
    // Style 4 has four lengths, the others two. Index 9 wraps to 4 and takes the last pattern of
    // its row; style 0 has returned above, so style - 1 stays in range.
    pen.SetDashes(style == 4 ? 4 : 2, table[bold ? 1 : 0][style - 1]);
}

void SetBrushHatchStyle(wxBrush &brush, int styleIndex)
{
    static const wxBrushStyle hatches[] = {wxBRUSHSTYLE_BDIAGONAL_HATCH, wxBRUSHSTYLE_CROSSDIAG_HATCH,
                                           wxBRUSHSTYLE_FDIAGONAL_HATCH, wxBRUSHSTYLE_CROSS_HATCH,
                                           wxBRUSHSTYLE_HORIZONTAL_HATCH, wxBRUSHSTYLE_VERTICAL_HATCH};
    brush.SetStyle(hatches[((styleIndex % 6) + 6) % 6]);
}

void SetupSeriesPenAndBrush(const wxPelgorGraphHost *widget, wxPen &pen, wxBrush &brush, const GraphSeries &s,
                            int width, int boldWidth, bool bold, bool varyStyle, int styleIndex, bool bar)
{
    wxColour colour = *wxBLACK;
    // Black text overrides palette and own colour alike. Without a widget the series' colour is
    // used; a negative paletteIndex selects s.colour.
    if (!widget || !widget->blackText) colour = s.paletteIndex >= 0 ? GetPaletteColour(s.paletteIndex) : s.colour;
    if (graph_dark_mode && graph_dark_mode()) colour = invert_colour_lightness(colour);
    pen.SetColour(colour);
    brush.SetColour(colour);
    bool markersAsked = (widget && widget->showMarkers) || s.markers;
    // Markers asked for on a line switch the dash patterns off, while bars keep their hatches
    // either way.
    if (varyStyle && (bar || !markersAsked)) {
        if (!bar) {
            // This sets the pen width itself, 2 or 1, so width and boldWidth have no effect on
            // dashed lines.
            SetPenDashStyle(pen, styleIndex, bold);
            brush.SetStyle(wxBRUSHSTYLE_SOLID);
        } else {
            pen.SetStyle(wxPENSTYLE_SOLID);
            pen.SetWidth(bold ? boldWidth : width);
            SetBrushHatchStyle(brush, styleIndex);
        }
        return;
    }
    pen.SetStyle(wxPENSTYLE_SOLID);
    pen.SetWidth(bold ? boldWidth : width);
    brush.SetStyle(wxBRUSHSTYLE_SOLID);
}
