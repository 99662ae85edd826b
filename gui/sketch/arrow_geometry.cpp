// Arrow geometry: where each arrow starts and ends on the outlines of its objects, the
// circle of a curved arrow and the base of its arrowhead.
#include "gui/sketch/arrow_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979;
// circle_through_points refuses a rounded radius of this size or more, so a nearly flat curve ends
// up as a straight arrow.
constexpr int max_radius = 2500;

// For these shapes width serves as the radius. The two lists differ: code 11 is round for a
// polyline but a box for straight and curved arrows.
bool round_for_straight(int shape) { return shape == 2 || shape == 6; }
bool round_for_polyline(int shape) { return shape == 2 || shape == 4 || shape == 5 || shape == 6 || shape == 11; }
// The shape is in the low five bits; the higher bits are masked off. 0x2B gives code 11.
int shape_code(const tag_node_object *n) { return n->shape & 0x1F; }

// The fraction of (dx, dy) from an object's centre at which the line leaves the object.
double leave_factor(const tag_node_object *n, double dx, double dy, double length, bool round)
{
    // Width is measured from the centre: width 20 on a line of length 100 leaves at 0.2. A zero
    // length gives 1 rather than a division by zero.
    if (round) return length > 0 ? n->width / length : 1.0;
    // For a box the nearer side decides. With width 30, height 20 and a line of (100, 50), the
    // factors are 0.3 and 0.4, so the line leaves at 0.3. The result passes 1 when the line ends
    // inside the box.
    double tx = dx == 0 ? 1.0 : n->width / std::fabs(dx);
    double ty = dy == 0 ? 1.0 : n->height / std::fabs(dy);
    return std::min(tx, ty);
}

// Line kinds above 10 widen the head and lengthen it in proportion.
void head_size(int line_kind, double *length)
{
    // r is half the head's width divided by its length, so dividing the widened head by r and by 2
    // gives a length in the same proportion. Kind 15 adds 5 to the width and kind 23 adds 6; kinds
    // up to 10 keep the standard length.
    double r = static_cast<double>(arrowhead_width) / arrowhead_length / 2;
    double width = arrowhead_width;
    if (line_kind >= 21) width += (line_kind - 20) * 2;
    else if (line_kind >= 11 && line_kind <= 20) width += line_kind - 10;
    *length = line_kind >= 11 ? std::trunc(width / r / 2) : arrowhead_length;
}

// The base lies length back from the end towards (bx, by): the end itself without a head.
void set_base(tag_arrow_geometry *g, double ex, double ey, double bx, double by, double length, bool head)
{
    g->tip_x = static_cast<int16_t>(ex);
    g->tip_y = static_cast<int16_t>(ey);
    if (!head) {
        g->end_x = static_cast<float>(ex);
        g->end_y = static_cast<float>(ey);
        return;
    }
    double dx = ex - bx, dy = ey - by;
    double d = std::hypot(dx, dy);
    // k is the head's share of the last stretch: length 10 on a stretch of 100 puts the base a
    // tenth of the way back. When both points coincide the offsets are cleared, and the base falls
    // on the tip.
    double k = d > 0 ? length / d : 1.0;
    if (d == 0) dx = dy = 0;
    g->end_x = static_cast<float>(ex - k * dx);
    g->end_y = static_cast<float>(ey - k * dy);
}

void straight(const tag_node_object *from, const tag_node_object *to, double length, bool head,
              tag_arrow_geometry *g)
{
    double x1 = from->x, y1 = from->y;
    double dx = to->x - x1, dy = to->y - y1;
    // Counting the distance as at least the head's length keeps the head from reaching back beyond
    // the other centre when two objects lie very close.
    double d = std::max(std::hypot(dx, dy), length);
    double t = leave_factor(from, dx, dy, d, round_for_straight(shape_code(from)));
    double u = leave_factor(to, dx, dy, d, round_for_straight(shape_code(to)));
    g->start_x = static_cast<int32_t>(x1 + std::trunc(t * dx));
    g->start_y = static_cast<int32_t>(y1 + std::trunc(t * dy));
    // Going from (0, 0) to (100, 0) between round objects of width 20, t and u are both 0.2, so
    // the arrow starts at x 20 and has its tip at x 80.
    double ex = std::trunc(x1 + (1 - u) * dx), ey = std::trunc(y1 + (1 - u) * dy);
    g->tip_x = static_cast<int16_t>(ex);
    g->tip_y = static_cast<int16_t>(ey);
    if (!head) {
        g->end_x = static_cast<float>(ex);
        g->end_y = static_cast<float>(ey);
        return;
    }
    double len = d;
    // Only when the tip lies beyond the start is the head measured along the visible line. When
    // the outlines overlap, start to tip would point backwards, so the direction between the
    // centres is kept.
    if (1 - u >= t) {
        dx = ex - g->start_x;
        dy = ey - g->start_y;
        len = std::hypot(dx, dy);
    }
    double k = len > 0 ? length / len : 0;
    g->end_x = static_cast<float>(ex - k * dx);
    g->end_y = static_cast<float>(ey - k * dy);
}

// Whether a point lies inside an object's outline (a circle for round shapes).
bool inside(const tag_node_object *n, double x, double y)
{
    double dx = x - n->x, dy = y - n->y;
    // The comparisons are strict, so a point exactly on the outline counts as outside and ends the
    // walk in leave_circle_angle.
    if (round_for_straight(shape_code(n))) return dx * dx + dy * dy < static_cast<double>(n->width) * n->width;
    return std::fabs(dx) < n->width && std::fabs(dy) < n->height;
}

// Walks the circle from angle a (radians, y up) in direction dir until it leaves the
// object; the angle of the crossing, found by bisection.
double leave_circle_angle(const tag_node_object *n, double cx, double cy, double r, double a, int dir)
{
    auto at = [&](double angle, double *x, double *y) {
        *x = cx + r * std::cos(angle);
        *y = cy - r * std::sin(angle);
    };
    double x, y;
    // Each step is half a degree, so a part of the circle shorter than that can be stepped over.
    double step = pi / 360, travelled = 0, inner = a;
    at(a, &x, &y);
    // If the starting point is already outside, there is nothing to leave and the angle is
    // returned as it came.
    if (!inside(n, x, y)) return a;
    while (travelled < 2 * pi) {
        double next = inner + dir * step;
        at(next, &x, &y);
        if (!inside(n, x, y)) {
            // lo stays inside the object and hi outside while 30 halvings close the gap. Returning
            // hi gives a point that is not within the outline.
            double lo = inner, hi = next;
            for (int i = 0; i < 30; i++) {
                double mid = (lo + hi) / 2;
                at(mid, &x, &y);
                if (inside(n, x, y)) lo = mid;
                else hi = mid;
            }
            return hi;
        }
        inner = next;
        travelled += step;
    }
    // A full turn found no way out, so the circle lies within the object and the starting angle is
    // used.
    return a;
}

// Angle travelled from a to b going in direction dir (0 to 2 pi).
double travel(double a, double b, int dir)
{
    // Angles from atan2 jump at pi, so the difference is brought back into one turn. From 3 to -3
    // going up gives -6, which becomes about 0.28.
    double t = dir > 0 ? b - a : a - b;
    while (t < 0) t += 2 * pi;
    while (t >= 2 * pi) t -= 2 * pi;
    return t;
}

// Needs at least one point, which the caller checks. It returns false before writing to g when the
// three points give no circle, so the caller can still fill g with a straight arrow.
bool arc(tag_arrow_object *arrow, const tag_node_object *from, const tag_node_object *to, double length, bool head,
         tag_arrow_geometry *g)
{
    const tag_arrow_point *p = arrow_points(arrow);
    int cx, cy, r;
    if (!circle_through_points(from->x, from->y, p[0].x, p[0].y, to->x, to->y, &cx, &cy, &r)) return false;
    // y grows downwards on the sketch and angles count with y up, so y is flipped here and flipped
    // back when points are computed.
    auto angle = [&](double x, double y) { return std::atan2(cy - y, x - cx); };
    double a1 = angle(from->x, from->y), am = angle(p[0].x, p[0].y), a2 = angle(to->x, to->y);
    int sweep;
    // Picks the direction that passes the middle point; sweep 1 means a growing angle. With angles
    // 0, 1 and 2 it is 1; with a middle of -1 it is 0. In the other branch the way up crosses pi,
    // so 3, 3.1 and -3 also give 1.
    if (a2 > a1) sweep = (a1 < am && am < a2) ? 1 : 0;
    else sweep = (am <= a2 || am >= a1) ? 1 : 0;
    int dir = sweep ? 1 : -1;
    // The start is looked for along the arrow's direction and the end against it, so each walk
    // moves from its own object towards the other.
    double s = leave_circle_angle(from, cx, cy, r, a1, dir);
    double e = leave_circle_angle(to, cx, cy, r, a2, -dir);
    double b = e;
    // A chord of the head's length spans twice the arcsine of length / 2r: about 0.1 radians for
    // length 10 and radius 100. The limit of 1 keeps the arcsine defined when the head is longer
    // than the circle is wide.
    if (head && r > 0) b = e - dir * 2 * std::asin(std::min(1.0, length / r / 2));
    double full = travel(a1, a2, dir);
    double removed = travel(a1, s, dir) + travel(b, a2, dir);
    // Marks with -1 an arrow whose ends and head take up more than the whole arc. A full angle of
    // 1.0 with 0.7 and 0.5 removed gives -1.
    g->sweep = removed > full ? -1 : sweep;
    g->start_x = static_cast<int32_t>(std::trunc(cx + r * std::cos(s)));
    g->start_y = static_cast<int32_t>(std::trunc(cy - r * std::sin(s)));
    g->tip_x = static_cast<int16_t>(std::trunc(cx + r * std::cos(e)));
    g->tip_y = static_cast<int16_t>(std::trunc(cy - r * std::sin(e)));
    g->end_x = static_cast<float>(cx + r * std::cos(b));
    g->end_y = static_cast<float>(cy - r * std::sin(b));
    // The square around the circle: left, top, width and height.
    g->arc[0] = cx - r;
    g->arc[1] = cy - r;
    g->arc[2] = 2 * r;
    g->arc[3] = 2 * r;
    return true;
}

void polyline(tag_arrow_object *arrow, const tag_node_object *from, const tag_node_object *to, double length,
              bool head, tag_arrow_geometry *g)
{
    const tag_arrow_point *p = arrow_points(arrow);
    // The caller makes sure there is at least one point. Only the first and last points matter
    // here, since the ones between do not touch an object.
    int n = arrow->n_points;
    double dx = p[0].x - from->x, dy = p[0].y - from->y;
    double t = leave_factor(from, dx, dy, std::hypot(dx, dy), round_for_polyline(shape_code(from)));
    g->start_x = static_cast<int32_t>(from->x + std::trunc(t * dx));
    g->start_y = static_cast<int32_t>(from->y + std::trunc(t * dy));
    const tag_arrow_point &last = p[n - 1];
    dx = to->x - last.x;
    dy = to->y - last.y;
    double u = leave_factor(to, -dx, -dy, std::hypot(dx, dy), round_for_polyline(shape_code(to)));
    // u is measured from the target back towards the last point. With the target at x 100, width
    // 20 and the last point at x 50, u is 0.4 and the tip falls at x 80.
    double ex = std::trunc(to->x - u * dx), ey = std::trunc(to->y - u * dy);
    set_base(g, ex, ey, last.x, last.y, length, head);
}

// One end of a flow pipe: where it leaves the object towards its neighbouring point.
void pipe_end(const tag_node_object *n, int nx, int ny, bool keep_centre, double *x, double *y)
{
    *x = n->x;
    *y = n->y;
    bool valve = n->kind == sketch_kind_valve;
    if (valve && shape_code(n) != 5) return;  // a valve without outline keeps its centre
    // A valve with an outline is treated as code 2, so its pipe end is not slid sideways by the
    // next test.
    int code = valve ? 2 : shape_code(n);
    // For these codes the end slides along the object to keep the pipe upright or level. An object
    // at (100, 100) of width 30 with a neighbour at (120, 200) gets x 120, and the pipe then
    // leaves through the side facing y 200.
    if ((code == 0 || code == 3 || code == 8) && nx != n->x && ny != n->y) {
        if (nx >= n->x - n->width && nx <= n->x + n->width) *x = nx;
        else *y = ny;
    }
    // The start stops here, on the centre or the slid position; only the end is moved out to the
    // outline.
    if (keep_centre) return;
    if (nx != *x) *x += nx > *x ? n->width : -n->width;
    else *y += ny > *y ? n->height : -n->height;
}

void flow(tag_arrow_object *arrow, const tag_node_object *from, const tag_node_object *to, double length, bool head,
          tag_arrow_geometry *g)
{
    const tag_arrow_point *p = arrow->n_points > 0 ? arrow_points(arrow) : nullptr;
    int n = arrow->n_points;
    double sx, sy, ex, ey;
    // Without points each object's neighbour is the other object's centre.
    pipe_end(from, p ? p[0].x : to->x, p ? p[0].y : to->y, true, &sx, &sy);
    int lx = p ? p[n - 1].x : from->x, ly = p ? p[n - 1].y : from->y;
    pipe_end(to, lx, ly, false, &ex, &ey);
    g->start_x = static_cast<int32_t>(sx);
    g->start_y = static_cast<int32_t>(sy);
    set_base(g, ex, ey, lx, ly, length, head);
}

}  // namespace

// Finds the centre where the perpendicular bisectors of the first point's chords to the other two
// meet. For (0, 0), (50, 50) and (100, 0) it is (50, 0) with radius 50. It returns 0 and leaves
// the outputs alone when no usable circle exists.
int circle_through_points(int x1, int y1, int xc, int yc, int x2, int y2, int *centre_x, int *centre_y, int *radius)
{
    int m1x = (x1 + xc) / 2, m2x = (x1 + x2) / 2;
    double m1y = (y1 + yc) / 2.0, m2y = (y1 + y2) / 2.0;
    double a = yc - y1, b = x1 - xc, c = y2 - y1, e = x1 - x2;
    double s;
    // Solving for s divides by b or by a, so the branch uses the one that is not near zero. If
    // both are, the middle point coincides with the first and there is no circle.
    if (std::fabs(b) > 0.0001) {
        double n = c - a * e / b;
        // A divisor near zero means the three points lie on one line.
        if (std::fabs(n) <= 0.0001) return 0;
        s = (a / b * (m2y - m1y) + (m1x - m2x)) / n;
    } else if (std::fabs(a) > 0.001) {
        double n = e - b * c / a;
        if (std::fabs(n) <= 0.0001) return 0;
        s = (b / a * (m2x - m1x) + (m1y - m2y)) / n;
    } else {
        return 0;
    }
    double cx = c * s + m2x, cy = e * s + m2y;
    // Rounds halves away from zero on both sides, so 2.5 becomes 3 and -2.5 becomes -3.
    cx = cx < 0 ? -std::floor(-cx + 0.5) : std::floor(cx + 0.5);
    cy = cy < 0 ? -std::floor(-cy + 0.5) : std::floor(cy + 0.5);
    // Measured from the rounded centre, so the radius fits the centre that is handed out.
    double r = std::hypot(x1 - cx, y1 - cy);
    int rounded = static_cast<int>(r + 0.5);
    if (rounded >= max_radius) return 0;
    *centre_x = static_cast<int>(cx);
    *centre_y = static_cast<int>(cy);
    *radius = rounded;
    return 1;
}

// Clears the result, then picks the method from the route byte. The arrow is not const because a
// curve that cannot be drawn has its route rewritten.
void compute_arrow_geometry(tag_arrow_object *arrow, const tag_node_object *from, const tag_node_object *to,
                            tag_arrow_geometry *out)
{
    *out = tag_arrow_geometry{};
    // A missing arrow or object leaves the result zeroed and valid false.
    if (!arrow || !from || !to) return;
    double length;
    head_size(arrow->byte11, &length);
    bool head = (arrow->route & 0x20) == 0;
    // Leaves out bits 0x20 and 0x40, so neither affects the form. Route 0x24 is form 4 without a
    // head.
    int form = arrow->route & 0x9F;
    if (form == 0) {
        straight(from, to, length, head, out);
    } else if (form == 3 || form == 5) {
        // A polyline without points is drawn straight, but its route is kept, so it bends again
        // once it has a point.
        if (arrow->n_points < 1) straight(from, to, length, head, out);
        else polyline(arrow, from, to, length, head, out);
    } else if (form == 4) {
        flow(arrow, from, to, length, head, out);
    } else if (arrow->n_points < 1 || !arc(arrow, from, to, length, head, out)) {
        // no usable circle: the arrow is straight for good
        arrow->route = static_cast<uint8_t>(arrow->route & 0x60);
        // The route now has only bits 0x20 and 0x40 left, so 0x61 has become 0x60. The next call
        // sees form 0 and does not try the circle again.
        straight(from, to, length, head, out);
    }
    out->valid = true;
}
