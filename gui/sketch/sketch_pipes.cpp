// Drawing flow pipes: two side lines along the pipe's right-angled path, filled between
// them with rounded corners and a shaped end on screen, or plain lines with square
// corners in old graphics and off screen.
#include <cmath>
#include <vector>

#include <wx/dc.h>
#include <wx/geometry.h>
#include <wx/graphics.h>

#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
using point = wxPoint2DDouble;
constexpr uint64_t cloud_reference = 48;

// One piece of a side line: a straight line from a to b, or a quadratic curve through c.
struct piece {
    bool quad;
    // A straight piece does not use c; it is filled with a copy of a.
    point a, c, b;
};

// Direction of travel along one axis. A difference in x wins over one in y, so (0,0) to (5,3)
// gives (1,0); equal points give (0,0), which is no direction at all.
point unit(const point &from, const point &to)
{
    double dx = to.m_x - from.m_x, dy = to.m_y - from.m_y;
    if (dx != 0) return point(dx > 0 ? 1 : -1, 0);
    return point(0, dy > 0 ? 1 : dy < 0 ? -1 : 0);
}
// The left-hand side of travel in screen coordinates (y grows downwards).
point left_normal(const point &u) { return point(u.m_y, -u.m_x); }

// Step 1: start, control points without repeats, then the end point merged into a last
// straight run when it extends it.
std::vector<point> pipe_points(tag_arrow_object *record, const tag_arrow_geometry &g)
{
    std::vector<point> list;
    list.push_back(point(g.start_x, g.start_y));
    const tag_arrow_point *p = arrow_points(record);
    for (int i = 0; i < record->n_points; i++) {
        point q(p[i].x, p[i].y);
        if (q != list.back()) list.push_back(q);
    }
    // The end is cut to whole numbers before the exact comparisons with the last point below.
    point end(std::trunc(g.base_x), std::trunc(g.base_y));
    size_t n = list.size();
    if (end.m_x == list[n - 1].m_x) {
        // The end adds nothing here. A pipe with a single point can leave this way, and the caller
        // then draws nothing.
        if (end.m_y == list[n - 1].m_y) return list;
        if (n > 1 && list[n - 1].m_x == list[n - 2].m_x) list[n - 1].m_y = end.m_y;
        else list.push_back(end);
    } else {
        // A level last run is stretched and keeps its own y: (0,0), (10,0) with the end (25,0)
        // becomes (0,0), (25,0), without a needless middle point.
        if (n > 1 && list[n - 1].m_y == list[n - 2].m_y) list[n - 1].m_x = end.m_x;
        else list.push_back(end);
    }
    return list;
}

// One side (sign 1: side A, -1: side B) as pieces from the start to the end of the pipe.
std::vector<piece> side_pieces(const std::vector<point> &pts, double w, double e, bool filled, double sign)
{
    // Needs at least two points, which the caller checks first. The side runs at distance w from
    // the centre path, and sign only flips the normals.
    std::vector<piece> out;
    size_t n = pts.size();
    point u0 = unit(pts[0], pts[1]);
    point at = pts[0] + left_normal(u0) * (w * sign);
    for (size_t i = 1; i + 1 < n; i++) {
        point u1 = unit(pts[i - 1], pts[i]), u2 = unit(pts[i], pts[i + 1]);
        point n1 = left_normal(u1) * (w * sign), n2 = left_normal(u2) * (w * sign);
        // No piece is added on a straight run: at stays where it is, and the next piece covers
        // both parts.
        if (u1 == u2) continue;
        if (u1 == -u2) {
            // a reversal: a flat cap w beyond the turning point
            point beyond = pts[i] + u1 * w;
            // Going right to (10,0) with w 4, side A runs to (14,-4), crosses to (14,4) and goes
            // back from there; side B crosses the other way.
            out.push_back({false, at, at, beyond + n1});
            out.push_back({false, beyond + n1, beyond + n1, beyond + n2});
            at = beyond + n2;
            continue;
        }
        // The two runs meet at a right angle, so adding both offsets gives the point where the
        // shifted lines cross. Turning from right to down at (10,10) with w 4, side A has its
        // corner at (14,6) and side B at (6,14).
        point corner = pts[i] + n1 + n2;
        if (!filled) {
            out.push_back({false, at, at, corner});
            at = corner;
            continue;
        }
        // The curve leaves the line e before the corner and joins the next run e after it, with
        // the corner as its control point.
        point before = corner - u1 * e, after = corner + u2 * e;
        out.push_back({false, at, at, before});
        out.push_back({true, before, corner, after});
        at = after;
    }
    point u = unit(pts[n - 2], pts[n - 1]);
    // A filled side stops w short of the last point, which leaves room for the shaped end that the
    // caller adds.
    point end = pts[n - 1] + left_normal(u) * (w * sign) - (filled ? u * w : point(0, 0));
    out.push_back({false, at, at, end});
    return out;
}

// Only the far end of each piece is emitted, so the path must already stand at the start of the
// first piece, or at the end of the last one when reversed. A quadratic curve keeps its control
// point in both directions.
void add_pieces(wxGraphicsPath &path, const std::vector<piece> &pieces, bool reverse)
{
    if (!reverse) {
        for (const piece &p : pieces) {
            if (p.quad) path.AddQuadCurveToPoint(p.c.m_x, p.c.m_y, p.b.m_x, p.b.m_y);
            else path.AddLineToPoint(p.b.m_x, p.b.m_y);
        }
        return;
    }
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (it->quad) path.AddQuadCurveToPoint(it->c.m_x, it->c.m_y, it->a.m_x, it->a.m_y);
        else path.AddLineToPoint(it->a.m_x, it->a.m_y);
    }
}
}  // namespace

void wxPelgorSketchPanel::drawArrowDoubleLine(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                                              const tag_arrow_geometry &g, int pipe_width, bool outline,
                                              bool old_graphics)
{
    std::vector<point> pts = pipe_points(record, g);
    const tag_node_object *head = GetSketchNode(part_view(part), record->to);
    if (head && head->kind < sketch_kind_variable) head = nullptr;
    size_t n = pts.size();
    if (n < 2) return;
    // Step 2: the last point moves onto the head object's box.
    if (!old_graphics && head) {
        // A reference into pts, so both sides computed below follow the moved end.
        point &q = pts[n - 1];
        const point &p = pts[n - 2];
        // x and y are the middle of the object and width and height are half sizes: x 100 with
        // width 20 spans 80 to 119.
        int left = head->x - head->width, right = head->x + head->width - 1;
        int top = head->y - head->height, bottom = head->y + head->height - 1;
        if (q.m_x != p.m_x) q.m_x = q.m_x <= head->x ? left : right;
        else q.m_y = q.m_y <= head->y ? top : bottom;
        // The last run has shrunk to nothing and would have no direction.
        if (q == p) return;
    }
    double w = pipe_width, e = outline ? w : 2 * w;
    std::vector<piece> a = side_pieces(pts, w, e, !outline, 1), b = side_pieces(pts, w, e, !outline, -1);

    if (outline) {
        // Sides made without filling hold straight pieces only, so a to b is the whole piece.
        for (const auto *side : {&a, &b})
            for (const piece &p : *side)
                dc.DrawLine(static_cast<int>(p.a.m_x), static_cast<int>(p.a.m_y), static_cast<int>(p.b.m_x),
                            static_cast<int>(p.b.m_y));
        return;
    }
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    if (!gc) return;
    point q = pts[n - 1], u = unit(pts[n - 2], q), nl = left_normal(u);
    // the end of the pipe by its head object
    std::vector<piece> end_a, end_b;
    point body_a, body_b;
    if (head && head->kind == sketch_kind_comment && head->reference == cloud_reference) {
        double cx = head->x, cy = head->y, hw = head->width, hh = head->height;
        // The two side lines stop at different depths in the picture. Going right with cx 100 and
        // hw 20, side A ends at 87.6 and side B at 80.4.
        double reach_a, reach_b;
        if (u.m_x > 0) reach_a = cx - 0.62 * hw, reach_b = cx - 0.98 * hw;
        else if (u.m_x < 0) reach_a = cx + 0.95 * hw, reach_b = cx + 0.73 * hw;
        else if (u.m_y < 0) reach_a = cy + 0.9 * hh, reach_b = cy + 0.87 * hh;
        else reach_a = cy - 0.94 * hh, reach_b = cy - 0.79 * hh;
        auto along = [&](const point &from, double reach) {
            return u.m_x != 0 ? point(reach, from.m_y) : point(from.m_x, reach);
        };
        point ea = a.back().b, eb = b.back().b;
        end_a.push_back({false, ea, ea, along(ea, reach_a)});
        end_b.push_back({false, eb, eb, along(eb, reach_b)});
        // The fill runs on to the middle of the object, past the ends of the side lines.
        body_a = u.m_x != 0 ? point(cx, ea.m_y) : point(ea.m_x, cy);
        body_b = u.m_x != 0 ? point(cx, eb.m_y) : point(eb.m_x, cy);
    } else if (head && head->kind == sketch_kind_valve) {
        point ea = a.back().b, eb = b.back().b;
        point ca = u.m_x != 0 ? point(head->x, ea.m_y) : point(ea.m_x, head->y);
        point cb = u.m_x != 0 ? point(head->x, eb.m_y) : point(eb.m_x, head->y);
        end_a.push_back({false, ea, ea, ca});
        end_b.push_back({false, eb, eb, cb});
        body_a = ca;
        body_b = cb;
    } else if (head) {
        point ea = a.back().b, eb = b.back().b;
        // The pipe flares to twice its half width: going right to (50,0) with w 4, side A curves
        // from (46,-4) to (50,-8). The fill goes one unit further.
        end_a.push_back({true, ea, q + nl * w, q + nl * (2 * w)});
        end_b.push_back({true, eb, q - nl * w, q - nl * (2 * w)});
        body_a = q + nl * (2 * w) + u;
        body_b = q - nl * (2 * w) + u;
    } else {
        body_a = a.back().b;
        body_b = b.back().b;
    }

    wxGraphicsPath body = gc->CreatePath();
    // The outline goes out along side A and its end, across, and back along side B, so the B
    // pieces are added in reverse.
    body.MoveToPoint(a.front().a.m_x, a.front().a.m_y);
    add_pieces(body, a, false);
    add_pieces(body, end_a, false);
    body.AddLineToPoint(body_a.m_x, body_a.m_y);
    body.AddLineToPoint(body_b.m_x, body_b.m_y);
    if (!end_b.empty()) body.AddLineToPoint(end_b.back().b.m_x, end_b.back().b.m_y);
    add_pieces(body, end_b, true);
    add_pieces(body, b, true);
    body.CloseSubpath();

    // The sides form a path of their own so that the two open ends of the pipe are filled but get
    // no line.
    wxGraphicsPath sides = gc->CreatePath();
    sides.MoveToPoint(a.front().a.m_x, a.front().a.m_y);
    add_pieces(sides, a, false);
    add_pieces(sides, end_a, false);
    sides.MoveToPoint(b.front().a.m_x, b.front().a.m_y);
    add_pieces(sides, b, false);
    add_pieces(sides, end_b, false);

    gc->SetBrush(dc.GetBrush());
    gc->SetPen(dc.GetPen());
    // The fill comes first, or it would cover the inner half of the side lines.
    gc->FillPath(body, wxODDEVEN_RULE);
    gc->StrokePath(sides);
}
