// Arrow geometry: straight, arc, polyline and flow pipe.
#include "engine/sketch/arrow_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/sketch/sketch_edit.h"

namespace {

constexpr double pi = 3.14159265358979;
// This bit lies outside the 0x9F mask that picks the form, so an arrow turned straight for good
// keeps its setting.
constexpr uint8_t route_no_head = 0x20;

struct tag_head {
    double length, width;
};

// The low five bits hold the outline; higher bits of the byte are masked off so that they can't
// upset the comparisons.
int shape_of(const tag_node_object *o) { return o->shape & 0x1F; }
// Used for polylines only; straight and arc arrows treat just shapes 2 and 6 as circles and clip
// the rest as boxes.
bool is_round(int shape) { return shape == 2 || shape == 4 || shape == 5 || shape == 6 || shape == 11; }
bool is_box(int shape) { return shape == 0 || shape == 3 || shape == 8; }

// The share of (dx, dy) that lies inside the object from its centre.
double inside_factor(const tag_node_object *o, double dx, double dy, double d, bool round_rule)
{
    // Here width is a radius: 10 at a distance of 40 gives 0.25. The result goes above 1 when the
    // other point lies inside the circle.
    if (round_rule) return d > 0 ? o->width / d : 1.0;
    // Width and height are half extents, and the side reached first has the smaller factor. Half
    // extents 20 and 10 with (100, 20) give 0.2 and 0.5, so 0.2. A zero component can't reach its
    // side and counts as 1.
    double fx = dx != 0 ? o->width / std::fabs(dx) : 1.0;
    double fy = dy != 0 ? o->height / std::fabs(dy) : 1.0;
    return std::min(fx, fy);
}

void straight(tag_arrow_object *a, const tag_node_object *from, const tag_node_object *to, const tag_head &head,
              tag_arrow_geometry *g)
{
    const double x1 = from->x, y1 = from->y;
    double dx = to->x - x1, dy = to->y - y1;
    // The lower limit keeps d above zero when both centres coincide. It feeds the round rule and,
    // for overlapping objects, the head length below.
    const double d = std::max(std::hypot(dx, dy), head.length);
    const int fs = shape_of(from), ts = shape_of(to);
    // t is measured from the from-centre and u back from the to-centre. With centres 100 apart on
    // x and half widths 20 and 10, t is 0.2 and u is 0.1, so the arrow runs from 20 to 90.
    const double t = inside_factor(from, dx, dy, d, fs == 2 || fs == 6);
    const double u = inside_factor(to, dx, dy, d, ts == 2 || ts == 6);
    g->start_x = static_cast<int32_t>(x1 + std::trunc(t * dx));
    g->start_y = static_cast<int32_t>(y1 + std::trunc(t * dy));
    g->end_x = static_cast<int16_t>(std::trunc(x1 + (1 - u) * dx));
    g->end_y = static_cast<int16_t>(std::trunc(y1 + (1 - u) * dy));
    if (a->route & route_no_head) {
        g->base_x = g->end_x;
        g->base_y = g->end_y;
    } else {
        double length = d;
        // As long as the outlines don't overlap, the head follows the line between the clipped
        // ends. When they do, that line would point backwards, so the direction between the
        // centres is kept.
        if (1 - u >= t) {
            dx = g->end_x - g->start_x;
            dy = g->end_y - g->start_y;
            length = std::hypot(dx, dy);
        }
        // Goes back from the tip by the head length: a tip at 90, a start at 20 and a head of 14
        // give k = 0.2 and a base at 76. Coinciding ends leave the base on the tip.
        const double k = length > 0 ? head.length / length : 0;
        g->base_x = static_cast<float>(g->end_x - k * dx);
        g->base_y = static_cast<float>(g->end_y - k * dy);
    }
    // The handle goes midway between the start and the head's base, not the tip: 20 and 76 give
    // 48.
    if (a->n_points >= 1) {
        tag_arrow_point *p = arrow_points(a);
        p->x = static_cast<int16_t>(std::trunc((g->start_x + g->base_x) / 2));
        p->y = static_cast<int16_t>(std::trunc((g->start_y + g->base_y) / 2));
    }
    g->arc[2] = 0;
}

// Offsets are relative to the circle's centre with y up.
double clip_at_circle(int sweep, double dx, double dy, double ro, bool want_base, const tag_head &head, double *ox,
                      double *oy, double *bx, double *by)
{
    // d is the arc's radius, since the arc passes through the object's centre. A chord of length
    // ro spans 2 * asin(ro / 2d), about 0.1 radians for ro 10 and d 100; the angle moves by that
    // much in the sweep's direction. The limit of 1 keeps asin defined for an object too large for
    // the circle.
    const double d = std::hypot(dx, dy);
    const double dir = sweep == 1 ? 1 : -1;
    double angle = std::atan2(dy, dx) + (d > 0 ? dir * 2 * std::asin(std::min(1.0, ro / (2 * d))) : 0);
    *ox = std::trunc(d * std::cos(angle) + 0.5);
    *oy = std::trunc(d * std::sin(angle) + 0.5);
    // The base lies one more chord, of the head's length, further along. The returned angle is
    // then that of the base, so that arc() counts the head as part of what is cut off.
    if (want_base && d != 0) {
        angle += dir * 2 * std::asin(std::min(1.0, head.length / d / 2));
        *bx = d * std::cos(angle) + 0.5;
        *by = d * std::sin(angle) - 0.5;
    }
    return angle;
}

double clip_at_box(int sweep, double start_angle, double cx, double cy, double left, double top, double right,
                   double bottom, double r, bool want_base, const tag_head &head, double *ox, double *oy, double *bx,
                   double *by)
{
    // Gives the circle's other coordinate on a side's line: radius 100 and a side at 60 give 80. A
    // line that misses the circle yields 30000, meant to fall outside the range tests below.
    auto root = [&](double v) {
        double q = 1 - v * v / (r * r);
        return q < 0 ? 30000.0 : std::trunc(r * std::sqrt(q));
    };
    const double xt = root(top), xb = root(bottom), yl = root(left), yr = root(right);
    struct cand {
        double x, y;
    };
    cand all[8];
    int n = 0;
    // Each side's line can meet the circle twice, so eight candidates at most fit the array. Only
    // those within the side's own span are kept; y points up here, so top is the larger value.
    for (cand c : {cand{xt, top}, cand{-xt, top}, cand{xb, bottom}, cand{-xb, bottom}})
        if (left <= c.x && c.x <= right) all[n++] = c;
    for (cand c : {cand{left, yl}, cand{left, -yl}, cand{right, yr}, cand{right, -yr}})
        if (bottom <= c.y && c.y <= top) all[n++] = c;
    // With no crossing, the result stays at the object's centre and start angle.
    double angle = start_angle;
    *ox = cx;
    *oy = cy;
    int best = -1;
    double best_diff = 0;
    for (int i = 0; i < n; i++) {
        // Picks the first crossing met when walking from start_angle. Counterclockwise the
        // differences are brought to zero or below and the largest wins; clockwise it is the
        // reverse. A start at 3.0 and a crossing at -3.0 differ by 6.0, which becomes -0.283: just
        // ahead across the wrap.
        double diff = start_angle - std::atan2(all[i].y, all[i].x);
        if (sweep == 1 && diff > 0) diff -= 2 * pi;
        if (sweep != 1 && diff < 0) diff += 2 * pi;
        if (best < 0 || (sweep == 1 ? diff > best_diff : diff < best_diff)) {
            best = i;
            best_diff = diff;
        }
    }
    if (best >= 0) {
        *ox = all[best].x;
        *oy = all[best].y;
        angle = std::atan2(all[best].y, all[best].x);
    }
    if (want_base && r > 0) {
        angle += (sweep == 1 ? 1 : -1) * 2 * std::asin(std::min(1.0, head.length / r / 2));
        *bx = r * std::cos(angle);
        *by = r * std::sin(angle);
    }
    return angle;
}

bool arc(tag_arrow_object *a, const tag_node_object *from, const tag_node_object *to, const tag_head &head,
         tag_arrow_geometry *g)
{
    tag_arrow_point *h = arrow_points(a);
    int cx, cy, r;
    // The circle goes through both object centres and the handle. On false the caller makes the
    // arrow straight, before anything in g has been written here.
    if (!circle_through_points(from->x, from->y, h->x, h->y, to->x, to->y, &cx, &cy, &r)) return false;
    auto angle_of = [&](double x, double y) { return std::atan2(cy - y, x - cx); };
    const double a1 = angle_of(from->x, from->y), am = angle_of(h->x, h->y), a2 = angle_of(to->x, to->y);
    // The sweep is 1 when a rising angle from a1 meets the handle before a2. If a2 is not above
    // a1, the way wraps at pi: a1 = 2, am = 3 and a2 = -2 give 1.
    int sweep = a2 > a1 ? (a1 < am && am < a2) : (am <= a2 || am >= a1);

    auto clip = [&](const tag_node_object *o, int s, bool want_base, double start_angle, double *ox, double *oy,
                    double *bx, double *by) {
        const double dx = o->x - cx, dy = cy - o->y;
        const int shape = shape_of(o);
        if (shape == 2 || shape == 6) return clip_at_circle(s, dx, dy, o->width, want_base, head, ox, oy, bx, by);
        return clip_at_box(s, start_angle, dx, dy, dx - o->width, dy + o->height, dx + o->width, dy - o->height, r,
                           want_base, head, ox, oy, bx, by);
    };
    double sx, sy, ex, ey, bx = 0, by = 0, unused_x, unused_y;
    double a1c = clip(from, sweep, false, a1, &sx, &sy, &unused_x, &unused_y);
    const bool head_wanted = !(a->route & route_no_head);
    // The to-end is walked backwards from its centre, hence the opposite sweep; the head's base
    // then falls on the arc before the tip.
    double a2c = clip(to, 1 - sweep, head_wanted, a2, &ex, &ey, &bx, &by);
    if (!head_wanted) {
        bx = ex;
        by = ey;
    }
    double removed, full;
    if (sweep == 1) {
        // The clipped angles may have wrapped, so they are put back on the proper side of the
        // centre angles before subtracting. With a1 = 3.0 and a1c = -3.0, a1c becomes 3.283 and
        // 0.283 is removed.
        if (a1c < a1) a1c += 2 * pi;
        if (a2c > a2) a2c -= 2 * pi;
        removed = (a2 - a2c) + (a1c - a1);
        full = a2 - a1;
    } else {
        if (a1c > a1) a1c -= 2 * pi;
        if (a2c < a2) a2c += 2 * pi;
        removed = (a1 - a1c) + (a2c - a2);
        full = a1 - a2;
    }
    if (full < 0) full += 2 * pi;
    // When the objects and the head together cover more than the arc between the centres, nothing
    // is left to draw.
    g->sweep = removed > full ? -1 : sweep;
    g->start_x = static_cast<int32_t>(cx + sx);
    g->start_y = static_cast<int32_t>(cy - sy);
    g->end_x = static_cast<int16_t>(cx + ex);
    g->end_y = static_cast<int16_t>(cy - ey);
    g->base_x = static_cast<float>(cx + bx);
    g->base_y = static_cast<float>(cy - by);
    g->arc[0] = cx - r;
    g->arc[1] = cy - r;
    g->arc[2] = g->arc[3] = 2 * r;
    return true;
}

// The base of a head L back from the end along the last segment.
void head_base(const tag_arrow_object *a, double lx, double ly, const tag_head &head, tag_arrow_geometry *g)
{
    if (a->route & route_no_head) {
        g->base_x = g->end_x;
        g->base_y = g->end_y;
        return;
    }
    const double dx = g->end_x - lx, dy = g->end_y - ly, d = std::hypot(dx, dy);
    const double k = d > 0 ? head.length / d : 1.0;
    g->base_x = static_cast<float>(g->end_x - k * dx);
    g->base_y = static_cast<float>(g->end_y - k * dy);
}

void polyline(tag_arrow_object *a, const tag_node_object *from, const tag_node_object *to, const tag_head &head,
              tag_arrow_geometry *g)
{
    tag_arrow_point *p = arrow_points(a);
    // Each end is clipped towards its nearest point, not towards the other object. The caller must
    // make sure there is at least one point; with just one, first and last are the same.
    const tag_arrow_point first = p[0], last = p[a->n_points - 1];
    double dx = first.x - from->x, dy = first.y - from->y, d = std::hypot(dx, dy);
    double t = inside_factor(from, dx, dy, d, is_round(shape_of(from)));
    g->start_x = static_cast<int32_t>(from->x + std::trunc(t * dx));
    g->start_y = static_cast<int32_t>(from->y + std::trunc(t * dy));
    dx = to->x - last.x;
    dy = to->y - last.y;
    d = std::hypot(dx, dy);
    double u = inside_factor(to, dx, dy, d, is_round(shape_of(to)));
    g->end_x = static_cast<int16_t>(std::trunc(to->x - u * dx));
    g->end_y = static_cast<int16_t>(std::trunc(to->y - u * dy));
    head_base(a, last.x, last.y, head, g);
    g->arc[2] = 0;
}

// One end of a flow pipe against its object, towards the neighbouring point.
void pipe_end(const tag_node_object *o, tag_arrow_point n, bool keep_centre_coordinate, int *x, int *y)
{
    int shape = shape_of(o);
    // A valve counts as a circle with shape 5; with another shape the pipe runs right to its
    // centre and no edge is applied.
    bool valve_without_outline = o->kind == sketch_kind_valve && shape != 5;
    if (o->kind == sketch_kind_valve && shape == 5) shape = 2;
    int cx = o->x, cy = o->y;
    // A neighbour off both centre lines slides the end along the box so that the pipe stays square
    // to it. For a box at (100, 100) with half extents 20 and 10 and a neighbour at (110, 50), cx
    // becomes 110 and the end is (110, 90).
    if (!valve_without_outline && is_box(shape) && n.x != cx && n.y != cy) {
        if (n.x >= o->x - o->width && n.x <= o->x + o->width) cx = n.x;
        else cy = n.y;
    }
    *x = cx;
    *y = cy;
    if (valve_without_outline) return;
    if (n.x != cx) {
        if (!keep_centre_coordinate) *x = cx + (n.x > cx ? o->width : -o->width);
    } else {
        if (!keep_centre_coordinate) *y = cy + (n.y > cy ? o->height : -o->height);
    }
}

// A pipe without points runs from centre to centre, each end facing the other object.
void flow(tag_arrow_object *a, const tag_node_object *from, const tag_node_object *to, int new_layout,
          const tag_head &head, tag_arrow_geometry *g)
{
    // Must come first: it moves the points that the two ends are then worked out from.
    route_flow_corners(a, from, to, 0);
    tag_arrow_point first{to->x, to->y}, last{from->x, from->y};
    if (a->n_points >= 1) {
        const tag_arrow_point *p = arrow_points(a);
        first = p[0];
        last = p[a->n_points - 1];
    }
    int x, y;
    // in the new layout a pipe leaves its valve on the valve's centre line; a pipe that
    // starts at a stock or a cloud (as an imported view writes a link from a stock to a
    // flow) leaves that object at its edge, not from inside it
    pipe_end(from, first, new_layout != 0 && from->kind == sketch_kind_valve, &x, &y);
    g->start_x = x;
    g->start_y = y;
    pipe_end(to, last, false, &x, &y);
    g->end_x = static_cast<int16_t>(x);
    g->end_y = static_cast<int16_t>(y);
    head_base(a, last.x, last.y, head, g);
    g->arc[2] = 0;
}

// The point placed against an object so that the pipe meets it at a right angle, towards
// the neighbouring point n. hw, hh: the spans used for the tests.
tag_arrow_point corner_against(const tag_node_object *o, tag_arrow_point n, int hw, int hh, int own_hh)
{
    const int left = o->x - hw, right = o->x + hw, top = o->y - hh, bottom = o->y + hh;
    tag_arrow_point p;
    if (is_box(shape_of(o)) && ((n.x > left && n.x < right) || (n.y > top && n.y < bottom))) {
        // A neighbour beside the box keeps its row, and the corner goes halfway to the facing
        // edge: n.x = 20 and an edge at 80 give 50. Above or below, the same is done in y, with
        // the object's real height, as hh may be the reduced span of a cloud.
        if (n.y >= top && n.y <= bottom) {
            p.y = n.y;
            int edge = n.x < o->x ? left : right;
            p.x = static_cast<int16_t>((n.x + edge) / 2);
        } else {
            p.x = n.x;
            int edge = n.y < o->y ? o->y - own_hh : o->y + own_hh;
            p.y = static_cast<int16_t>((n.y + edge) / 2);
        }
        return p;
    }
    // Otherwise the corner is where the row of one meets the column of the other, so both segments
    // stay square.
    if (n.y >= top && n.y <= bottom) {
        p.x = n.x;
        p.y = o->y;
    } else {
        p.x = o->x;
        p.y = n.y;
    }
    return p;
}

}  // namespace

int circle_through_points(int x1, int y1, int xc, int yc, int x2, int y2, int *cx, int *cy, int *radius)
{
    const double m1x = (x1 + xc) / 2, m2x = (x1 + x2) / 2;
    const double m1y = (y1 + yc) / 2.0, m2y = (y1 + y2) / 2.0;
    // (a, b) and (c, e) are perpendicular to the chords from the first point to the handle and to
    // the second point. The centre is where the two bisectors cross, s steps of (c, e) from m2.
    // For (0, 0), (50, 50) and (100, 0), s is 0, the centre (50, 0) and the radius 50.
    const double a = yc - y1, b = x1 - xc, c = y2 - y1, e = x1 - x2;
    double s;
    // Solves through whichever of b and a isn't near zero, as it is divided by. A tiny n means
    // parallel bisectors, so the points lie on one line.
    if (std::fabs(b) > 0.0001) {
        double n = c - a * e / b;
        if (std::fabs(n) <= 0.0001) return 0;
        s = (a / b * (m2y - m1y) + (m1x - m2x)) / n;
    } else if (std::fabs(a) > 0.001) {
        double n = e - b * c / a;
        if (std::fabs(n) <= 0.0001) return 0;
        s = (b / a * (m2x - m1x) + (m1y - m2y)) / n;
    } else {
        return 0;
    }
    const double centre_x = std::round(c * s + m2x), centre_y = std::round(e * s + m2y);  // half away from zero
    const double r = std::trunc(std::hypot(centre_x - x1, centre_y - y1) + 0.5);
    // The outputs are written only past this test, so a caller's values stay as they were on 0.
    if (r >= 2500) return 0;
    *cx = static_cast<int>(centre_x);
    *cy = static_cast<int>(centre_y);
    *radius = static_cast<int>(r);
    return 1;
}

void route_flow_corners(tag_arrow_object *a, const tag_node_object *from, const tag_node_object *to, int old_sketch)
{
    if (!a || !from || !to || a->n_points < 1) return;
    tag_arrow_point *p = arrow_points(a);
    const bool small_cloud = !old_sketch && sketch_object_is_cloud(to);
    const int to_hw = small_cloud ? 10 : to->width, to_hh = small_cloud ? 10 : to->height;
    if (a->n_points >= 2) {
        // The order matters: with two points, the last corner is placed against the first one's
        // new position.
        p[0] = corner_against(from, p[1], from->width, from->height, from->height);
        int last = a->n_points - 1;
        p[last] = corner_against(to, p[last - 1], to_hw, to_hh, to->height);
        return;
    }
    // one corner: across the gap when the objects face each other, else the nearer corner
    const int fhw = is_box(shape_of(from)) ? from->width : 0, fhh = is_box(shape_of(from)) ? from->height : 0;
    const int thw = is_box(shape_of(to)) ? to_hw : 0, thh = is_box(shape_of(to)) ? to_hh : 0;
    const bool vertical_overlap = from->y - fhh <= to->y + thh && to->y - thh <= from->y + fhh;
    const bool horizontal_overlap = from->x - fhw <= to->x + thw && to->x - thw <= from->x + fhw;
    // Gives the middle of the gap between the facing edges: centres 0 and 100 with half widths 20
    // and 10 give 55. Without a gap it is the middle of the centres.
    auto across = [](int fc, int fh, int tc, int th) {
        int near_f = fc < tc ? fc + fh : fc - fh, near_t = fc < tc ? tc - th : tc + th;
        bool gap = fc < tc ? near_f < near_t : near_f > near_t;
        return gap ? (near_f + near_t) / 2 : (fc + tc) / 2;
    };
    // Tested first, so it also decides when the spans overlap both ways. The pipe's row is the
    // from-centre's, held within the to-object: 100 against 130 with half height 20 gives 110.
    if (vertical_overlap) {
        p[0].y = static_cast<int16_t>(thh ? std::clamp<int>(from->y, to->y - thh, to->y + thh) : to->y);
        p[0].x = static_cast<int16_t>(across(from->x, from->width, to->x, to->width));
    } else if (horizontal_overlap) {
        p[0].x = static_cast<int16_t>(thw ? std::clamp<int>(from->x, to->x - thw, to->x + thw) : to->x);
        p[0].y = static_cast<int16_t>(across(from->y, from->height, to->y, to->height));
    } else {
        // Two right-angled corners are possible; the one nearer to the present point wins, which
        // keeps the bend on its side. A tie goes to the to-object's column.
        const double d1 = std::hypot(from->x - p[0].x, to->y - p[0].y), d2 = std::hypot(to->x - p[0].x, from->y - p[0].y);
        if (d1 < d2) {
            p[0].x = from->x;
            p[0].y = to->y;
        } else {
            p[0].x = to->x;
            p[0].y = from->y;
        }
    }
}

int compute_arrow_geometry(tag_arrow_object *a, const tag_node_object *from, const tag_node_object *to,
                           int new_layout, tag_arrow_geometry *g)
{
    if (!a || !from || !to || !g) return 0;
    *g = tag_arrow_geometry{};
    // a thick line widens the head and lengthens it in proportion
    const double ratio = static_cast<double>(arrowhead_width) / arrowhead_length / 2;
    tag_head head{arrowhead_length, arrowhead_width};
    const int kind = a->byte11;
    // Kinds 11 to 20 add 1 to 10 to the width, and kinds from 21 add 2 per step. Kind 13 gives a
    // width of 11 and a length of 19, cut from 19.25.
    if (kind >= 21 || (kind >= 11 && kind <= 20)) {
        head.width += kind >= 21 ? (kind - 20) * 2 : kind - 10;
        head.length = std::trunc(head.width / ratio / 2);
    }
    const int form = a->route & 0x9F;
    if (form == 0) {
        straight(a, from, to, head, g);
    } else if (form == 3 || form == 5) {
        if (a->n_points >= 1) polyline(a, from, to, head, g);
        else straight(a, from, to, head, g);
    } else if (form == 4) {
        // Any form not handled above is tried as an arc. The point count is tested first because
        // arc() reads the handle.
        flow(a, from, to, new_layout, head, g);
    } else if (a->n_points < 1 || !arc(a, from, to, head, g)) {
        a->route = static_cast<uint8_t>(a->route & ~0x9F);  // no circle: straight for good
        straight(a, from, to, head, g);
    }
    return 1;
}

int compute_arrow_geometry(tag_sketch_edit *edit, int number, tag_arrow_geometry *g)
{
    tag_sketch_view *view = edit ? edit->view : nullptr;
    tag_arrow_object *a = sketch_arrow(view, number);
    if (!a) return 0;
    // A missing end record is caught by the other overload, which then returns 0.
    return compute_arrow_geometry(a, sketch_node(view, a->from), sketch_node(view, a->to), 0, g);
}
