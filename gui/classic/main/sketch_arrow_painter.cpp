// Drawing arrows and flow pipes of a sketch view with their heads and signs.
#include "gui/classic/main/sketch_arrow_painter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

constexpr int32_t stock_black_pen = 7;
constexpr uint8_t hidden_layer_bits = 0xC0;
constexpr uint8_t state_background = 0x02;
constexpr uint8_t route_no_head = 0x20;
constexpr uint8_t extras_own_colour = 0x01;
constexpr uint8_t extras_own_font = 0x02;
constexpr uint8_t sign_delay = 0x01;
constexpr uint8_t sign_at_head = 0x40;
constexpr uint8_t sign_other_side = 0x80;
constexpr uint8_t colour_set_second = 0x01;
constexpr int pipe_from = 20;   // thickness codes above this are pipes of half width code - 20
constexpr int solid_from = 10;  // 10 to 20: solid lines of width code - 10

// Masks out bits 0x20 and 0x40 of route, so the no-head flag does not disturb the form: route 0x24
// still compares as form 4.
int path_form(const tag_arrow_object *a) { return a->route & 0x9F; }
bool polyline_form(int form) { return form == 3 || form == 4 || form == 5; }

struct fpoint {
    double x, y;
};

PelgorPoint map_point(const tag_sketch_paint *p, int64_t x, int64_t y) { return {paint_x(p, x), paint_y(p, y)}; }
// Scales while the coordinate is still fractional and cuts toward zero only at the end. The scroll
// is in sketch units when printing, so it comes off before scaling; on screen it is in pixels and
// comes off after: x 10.5 at zoom 150 and scroll 20 gives 15.75 - 20, drawn at -4.
PelgorPoint map_float(const tag_sketch_paint *p, double x, double y)
{
    if (p->printing)
        return {static_cast<int64_t>((x - p->scroll_x) * p->ratio_x_num / p->ratio_x_den),
                static_cast<int64_t>((y - p->scroll_y) * p->ratio_y_num / p->ratio_y_den)};
    return {static_cast<int64_t>(x * p->zoom / 100.0 - p->scroll_x), static_cast<int64_t>(y * p->zoom / 100.0 - p->scroll_y)};
}

void segment(const tag_sketch_paint *p, PelgorPoint a, PelgorPoint b)
{
    PelgorMoveToEx(p->device, static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), nullptr);
    PelgorLineTo(p->device, static_cast<int32_t>(b.x), static_cast<int32_t>(b.y));
}

// True when the node overlaps the chosen area a recorded picture covers.
bool overlaps_area(const tag_sketch_paint *p, const tag_node_object *n)
{
    const tag_sketch_state *s = p->state;
    // The node is taken to reach its full width and height to each side of x and y, and no zoom is
    // applied. Touching edges count as an overlap: with scroll_x 100, a node at 80 of width 20
    // just reaches the area.
    return !(n->x + n->width < s->scroll_x || n->x - n->width > s->scroll_x + s->client_width ||
             n->y + n->height < s->scroll_y || n->y - n->height > s->scroll_y + s->client_height);
}

// The colour an arrow is drawn in for modes 1 and 2, before the selection inverts it.
int32_t arrow_drawing_colour(const tag_sketch_paint *p, tag_sketch_view *view, const tag_arrow_object *a)
{
    // A context without colour draws in 0, black, whatever colours the arrow or the view carry.
    if (!p->dc->colour) return 0;
    const int t = a->byte11;
    // An own colour of -1 means none was set, so the choice falls through to the view's colours.
    if ((a->extras & extras_own_colour) && arrow_colour(a) != -1) return arrow_colour(a);
    if ((a->byte15 & colour_set_second) && t < pipe_from) return view_initial_link_colour(view);
    return t < pipe_from ? view_arrow_colour(view) : view_line_colour(view);
}

// The view whose colours an arrow takes (background objects would take their template's;
// templates are not loaded here, so the shown view serves both).
tag_sketch_view *arrow_view(const tag_sketch_paint *p) { return p->view; }

double length(fpoint v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

int draw_arc_or_line(PelgorHandle device, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x3, int32_t y3,
                     int32_t x4, int32_t y4)
{
    // The unsigned casts catch an inverted box with the same test as a large one: left 50 and
    // right 40 give -10, which becomes 4294967286 and so ends up as a line.
    if (static_cast<uint32_t>(right - left) < 16383u && static_cast<uint32_t>(bottom - top) < 16383u)
        return PelgorArc(device, left, top, right, bottom, x3, y3, x4, y4);
    PelgorMoveToEx(device, x3, y3, nullptr);
    PelgorLineTo(device, x4, y4);
    return 1;
}

// Builds the centre path in sketch units, offsets it by w to both sides and maps the points last,
// so the pipe's width follows the zoom or the printer ratio. It uses the currently selected pen.
void draw_pipe(tag_sketch_paint *p, const tag_arrow_object *arrow, const tag_arrow_geometry *g, int w)
{
    std::vector<fpoint> path{{static_cast<double>(g->start_x), static_cast<double>(g->start_y)}};
    const tag_arrow_point *points = arrow_points(const_cast<tag_arrow_object *>(arrow));
    for (int i = 0; i < arrow->n_points; i++) {
        fpoint q{static_cast<double>(points[i].x), static_cast<double>(points[i].y)};
        // A repeated point would make a segment without length, and so without a direction to take
        // a normal from.
        if (q.x != path.back().x || q.y != path.back().y) path.push_back(q);
    }
    // Cutting the head's base to whole numbers lets the exact comparisons below match it with the
    // points, which are integers.
    fpoint end{std::trunc(g->base_x), std::trunc(g->base_y)};
    if (path.size() >= 2) {
        const fpoint &before = path[path.size() - 2], &last = path.back();
        const bool vertical = before.x == last.x, horizontal = before.y == last.y;
        // When the base lies on the line of the last straight segment, that segment is shortened
        // or lengthened to it instead of gaining another corner: (0,0), (100,0) with a base at
        // (90.4,0) becomes (0,0), (90,0).
        if ((vertical && end.x == last.x) || (horizontal && end.y == last.y)) path.back() = end;
        else if (end.x != last.x || end.y != last.y) path.push_back(end);
    } else if (end.x != path.back().x || end.y != path.back().y) {
        path.push_back(end);
    }
    const size_t n = path.size();
    if (n < 2) return;
    // unit normal of each segment: the outlines of neighbouring segments meet where the
    // two offset lines cross, at the corner plus both normals (the turns are right angles)
    std::vector<fpoint> normal(n - 1);
    for (size_t i = 0; i + 1 < n; i++) {
        fpoint d{path[i + 1].x - path[i].x, path[i + 1].y - path[i].y};
        double len = length(d);
        // A zero length is still possible here, because moving the last point to the base can put
        // it on the point before it.
        normal[i] = len > 0 ? fpoint{-d.y / len, d.x / len} : fpoint{0, 0};
    }
    // For the path (0,0), (100,0), (100,50) and w 5 the normals are (0,1) and (-1,0). Side 1 gives
    // the lines (0,5) to (95,5) and (95,5) to (95,50), side -1 turns at (105,-5), so the lines
    // meet without a gap.
    for (int side = -1; side <= 1; side += 2) {
        for (size_t i = 0; i + 1 < n; i++) {
            const fpoint na = normal[i];
            auto corner = [&](size_t at, const fpoint &other) {
                fpoint sum{na.x, na.y};
                // Two segments running on in the same direction have equal normals; adding them
                // would push the outline out to twice w at that point.
                if (other.x != na.x || other.y != na.y) sum = {na.x + other.x, na.y + other.y};
                return fpoint{path[at].x + side * w * sum.x, path[at].y + side * w * sum.y};
            };
            fpoint a = i == 0 ? fpoint{path[0].x + side * w * na.x, path[0].y + side * w * na.y} : corner(i, normal[i - 1]);
            fpoint b = i + 2 == n ? fpoint{path[n - 1].x + side * w * na.x, path[n - 1].y + side * w * na.y}
                                  : corner(i + 1, normal[i + 1]);
            segment(p, map_point(p, std::lround(a.x), std::lround(a.y)), map_point(p, std::lround(b.x), std::lround(b.y)));
        }
    }
}

// Finds for each place a position "at" and an offset o of about d at right angles to the line
// there. The delay strokes run from at + o to at - o, while the text is centred on at + o. Only
// the text obeys the at-head flag of the arrow.
int32_t draw_arrow_sign(tag_sketch_paint *p, const tag_arrow_object *a, const tag_arrow_geometry *g, int mode,
                        int32_t c, int delay)
{
    tag_sketch_view *view = arrow_view(p);
    const tag_arrow_point *points = arrow_points(const_cast<tag_arrow_object *>(a));
    const int count = a->n_points;
    const int form = path_form(a);
    const bool curved = !polyline_form(form) && g->arc[2] != 0;
    const double d = session_preferences().polarity_offset > 0 ? session_preferences().polarity_offset : 14;
    const bool at_end = session_preferences().polarity_at_head != 0;
    int32_t previous = 0;
    std::string text;
    int32_t text_w = 0;
    bool at_head = false;
    if (!delay) {
        yfont own{};
        const bool has_own = (a->extras & extras_own_font) != 0;
        if (has_own) arrow_font(a, &own);
        // Here -1 stands for "use the font's own colour" and is resolved two lines down. Any mode
        // but drawing overrides it with c, so that an erased or inverted sign matches its shaft.
        int32_t colour = has_own && own.colour != -1 ? -1 : view_arrow_colour(view);
        if (mode != arrow_draw) colour = c;
        if (colour == -1) colour = own.colour;
        select_sketch_font(p, &view_record(view)->font, has_own ? &own : nullptr, a->extras, colour);
        // Only erasing keeps the earlier text colour, which draw_sketch_arrow_in sets again once
        // it has finished.
        if (mode == arrow_erase) previous = PelgorSetTextColor(p->device, static_cast<uint32_t>(c));
        else PelgorSetTextColor(p->device, static_cast<uint32_t>(colour));
        if (a->name_flag == 1) {
            const char *label = arrow_name(a);
            text = label ? label : "";
        } else {
            // Any flag other than 1 is itself the character to show, so a flag of 43 draws a plus
            // sign. A flag of 0 does not get here from draw_sketch_arrow_in.
            text = std::string(1, static_cast<char>(a->name_flag));
        }
        text_w = text_width(p->dc, text.c_str());
        at_head = (a->byte14 & sign_at_head) != 0;
    }
    // The arrow's flag or the preference limits the sign to one place by starting at the last
    // point; otherwise each distinct point gets one.
    const int start = (at_head || at_end) && count > 0 ? count - 1 : 0;
    const fpoint S{static_cast<double>(g->start_x), static_cast<double>(g->start_y)};
    const fpoint E{g->base_x, g->base_y};
    const fpoint T{static_cast<double>(g->end_x), static_cast<double>(g->end_y)};
    const fpoint centre{g->arc[0] + g->arc[2] / 2.0, g->arc[1] + g->arc[3] / 2.0};
    // The second condition lets a sign at the head be drawn once for an arrow without points.
    // Without the at-head flag such an arrow gets no sign.
    for (int i = start; i < count || (i == start && count == 0 && at_head);) {
        fpoint o{0, 0}, at{0, 0};
        int next = i + 1;
        if (at_head) {
            // The y difference is negated and the parts are then exchanged, which turns the head's
            // direction by a right angle: a head pointing to the right, u (10,0), gives o (0,14)
            // with the default distance.
            fpoint u{T.x - E.x, -(T.y - E.y)};
            double len = length(u);
            if (len > 0) o = {d * u.y / len, d * u.x / len};
            if (curved) {
                fpoint from_centre{E.x - centre.x, E.y - centre.y};
                // On a curve the offset has to point to the inner side. If adding it leads further
                // away from the ellipse's centre, it is reversed.
                if (length({from_centre.x + o.x, from_centre.y + o.y}) > length(from_centre)) o = {-o.x, -o.y};
            }
            at = E;
        } else {
            at = {static_cast<double>(points[i].x), static_cast<double>(points[i].y)};
            if (polyline_form(form)) {
                fpoint prev = i == 0 ? S : fpoint{static_cast<double>(points[i - 1].x), static_cast<double>(points[i - 1].y)};
                // Points lying on each other count as one: the search goes on to the next
                // different point for the direction, and next then skips the repeats so that the
                // sign is not drawn twice.
                int k = i + 1;
                while (k < count && points[k].x == points[i].x && points[k].y == points[i].y) k++;
                fpoint nxt = k < count ? fpoint{static_cast<double>(points[k].x), static_cast<double>(points[k].y)} : E;
                next = k;
                fpoint va{prev.x - at.x, prev.y - at.y}, vb{nxt.x - at.x, nxt.y - at.y};
                double la = length(va), lb = length(vb);
                if (la > 0 && lb > 0) {
                    // Both arms are cut to the shorter length, so their mean points along the
                    // bisector of the bend. Otherwise the longer arm would pull the sign toward
                    // itself.
                    if (la > lb) va = {va.x * lb / la, va.y * lb / la};
                    else if (lb > la) vb = {vb.x * la / lb, vb.y * la / lb};
                }
                fpoint m{(va.x + vb.x) / 2, (va.y + vb.y) / 2};
                // Arms that nearly cancel out belong to a straight run, where the mean has no
                // usable direction; the offset is then taken at right angles to the arm.
                if (std::fabs(m.x) <= 1 && std::fabs(m.y) <= 1) {
                    double l = length(va);
                    if (l > 0) o = {d * -va.y / l, d * va.x / l};
                } else {
                    // The sign goes inside the bend. From (0,0) by (100,0) to (100,50) the arms
                    // become (-50,0) and (0,50), their mean (-25,25), and with d 14 the offset is
                    // about (-9.9,9.9).
                    double l = length(m);
                    o = {d * m.x / l, d * m.y / l};
                }
            } else if (curved) {
                // Dividing by half the box's width and height scales the vector to the centre down
                // to d: in a box 200 wide, a point 100 right of the centre gets -14 with d 14. The
                // width is known not to be 0 here, the height is tested.
                o = {2 * d * (centre.x - at.x) / g->arc[2], g->arc[3] ? 2 * d * (centre.y - at.y) / g->arc[3] : 0};
            } else {
                fpoint u{E.x - S.x, -(E.y - S.y)};
                double len = length(u);
                if (len > 0) o = {d * u.y / len, d * u.x / len};
            }
        }
        const int64_t ox = static_cast<int64_t>(o.x), oy = static_cast<int64_t>(o.y);
        const int64_t px = static_cast<int64_t>(at.x), py = static_cast<int64_t>(at.y);
        if (delay) {
            // Picks the shift that separates the two strokes along the line. If one part of o is
            // under two fifths of the other, the line counts as level or upright and the shift is
            // 2 along one axis; in between it is 1 on both.
            const int64_t ax = std::llabs(ox), ay = std::llabs(oy);
            int64_t sx = 2, sy = 0;
            if (5 * ax >= 2 * ay && 5 * ay >= 2 * ax) sx = 1, sy = 1;
            else if (5 * ax >= 2 * ay) sx = 0, sy = 2;
            // The signs keep the shift at right angles to o on slanted lines: o (9,9) gives
            // (-1,1), and o (-9,9) gives (-1,-1).
            if (oy > 0) sx = -sx;
            if (ox < 0) sy = -sy;
            segment(p, map_point(p, px + sx + ox, py + sy + oy), map_point(p, px + sx - ox, py + sy - oy));
            segment(p, map_point(p, px - sx + ox, py - sy + oy), map_point(p, px - sx - ox, py - sy - oy));
        } else {
            const int64_t sign = (a->byte14 & sign_other_side) ? -1 : 1;
            // The offset is added in sketch units, but the text's width and height are device
            // measures, so half of each is taken off only after mapping.
            PelgorPoint centre_point = map_point(p, px + sign * ox, py + sign * oy);
            const int32_t h = p->dc->char_height;
            PelgorSetBkColor(p->device, static_cast<uint32_t>(view_background_colour(p, view)));
            PelgorTextOut(p->device, static_cast<int32_t>(centre_point.x - text_w / 2),
                          static_cast<int32_t>(centre_point.y - h / 2), text.c_str(), static_cast<int32_t>(text.size()));
        }
        if (at_head) break;
        i = next;
    }
    return previous;
}

void draw_sketch_arrow(classic_window_rec *record, int index, int mode)
{
    tag_sketch_paint paint;
    if (!sketch_paint_begin(record, &paint)) return;
    draw_sketch_arrow_in(&paint, index, mode);
}

void draw_sketch_arrow_in(tag_sketch_paint *p, int index, int mode)
{
    tag_sketch_view *view = arrow_view(p);
    const tag_arrow_object *stored = sketch_arrow(view, index);
    if (!stored || !stored->from || (stored->byte9 & hidden_layer_bits)) return;
    const tag_node_object *from = sketch_node(view, stored->from), *to = sketch_node(view, stored->to);
    if (!from || !to) return;
    if (p->dc->recording == 2 && !overlaps_area(p, from) && !overlaps_area(p, to)) return;
    // the geometry is worked out on a copy: painting never rewrites the view
    std::vector<unsigned char> copy(reinterpret_cast<const unsigned char *>(stored),
                                    reinterpret_cast<const unsigned char *>(stored) + stored->size);
    // From here on the points and flags are read from the copy, so whatever compute_arrow_geometry
    // changes in it affects this drawing and is dropped on return.
    auto *a = reinterpret_cast<tag_arrow_object *>(copy.data());
    tag_arrow_geometry g;
    if (!compute_arrow_geometry(a, from, to, 0, &g)) return;

    // The broad inverted stroke has to come first so that the arrow lies on top of it. The nested
    // call runs in mode 3, which does not nest again.
    if (mode == arrow_selected) draw_sketch_arrow_in(p, index, arrow_inverted_background);
    const int t = a->byte11;
    const int32_t zoom = static_cast<int32_t>(p->zoom);
    const int32_t broad = std::max<int32_t>(3, zoom * 3 / 100);
    int32_t c = 0;
    if (mode == arrow_erase || mode == arrow_inverted_background) {
        c = view_background_colour(p, view);
        if (mode == arrow_inverted_background) c ^= 0xFFFFFF;
        // Mode 2 is opaque in GDI, so the text's cells are filled as well as its letters. The end
        // of the function goes back to 1, transparent, under the same condition.
        if (mode == arrow_erase && a->name_flag) PelgorSetBkMode(p->device, 2);
    } else {
        c = arrow_drawing_colour(p, view, a);
        if (mode == arrow_selected) c ^= 0xFFFFFF;
        // A selected arrow differs from a plain one only in its colour from here on, so the code
        // below has to tell apart just drawing, erasing and the inverted stroke.
        mode = arrow_draw;
    }
    int extra = 0, style = 0, width = 1;
    const int32_t printer_width = static_cast<int32_t>(p->ratio_x_num / p->ratio_x_den);
    // Erasing and inverting use a stroke at least 3 wide to cover what was drawn. For solid codes
    // it is two units wider than the line: code 14 at zoom 100 is drawn 4 wide and erased 6 wide.
    if (mode != arrow_draw) {
        if (t > pipe_from) extra = t - pipe_from, width = broad;
        else if (t <= solid_from) width = broad;
        else width = std::max<int32_t>(3, (t - 8) * zoom / 100);
    } else if (t < solid_from) {
        // Codes below 10 serve directly as the pen style. The width stays 1 for patterned styles
        // because GDI draws them as solid when the pen is wider; only style 0 is widened for the
        // printer.
        style = t;
        if (p->printing && t == 0) width = printer_width;
    } else if (t <= pipe_from) {
        // Code 13 at zoom 150 gives 3 * 150 / 100, a width of 4. A small zoom can bring this down
        // to 0, which GDI draws one pixel wide.
        width = p->printing ? (t - solid_from) * printer_width : (t - solid_from) * zoom / 100;
    } else {
        extra = t - pipe_from;
        if (p->printing) width = printer_width;
    }
    PelgorHandle pen = PelgorCreatePen(style, width, static_cast<uint32_t>(c));
    if (pen) PelgorSelectObject(p->device, pen);

    const int form = path_form(a);
    const tag_arrow_point *points = arrow_points(a);
    if (polyline_form(form)) {
        // Only form 4 gets a double line; the other forms draw a single line even when the
        // thickness code is that of a pipe.
        if (extra > 0 && form == 4) {
            draw_pipe(p, a, &g, extra);
        } else {
            std::vector<PelgorPoint> line{map_point(p, g.start_x, g.start_y)};
            for (int i = 0; i < a->n_points; i++) line.push_back(map_point(p, points[i].x, points[i].y));
            // The shaft stops at the base of the head and not at its tip, so a thick line does not
            // stick out past the point.
            line.push_back(map_float(p, g.base_x, g.base_y));
            PelgorPolyline(p->device, line.data(), static_cast<int32_t>(line.size()));
        }
    } else if (g.arc[2] == 0) {
        segment(p, map_point(p, g.start_x, g.start_y), map_float(p, g.base_x, g.base_y));
    } else if (g.sweep == 0 || g.sweep == 1) {
        PelgorPoint tl = map_point(p, g.arc[0], g.arc[1]);
        PelgorPoint br = map_point(p, int64_t{g.arc[0]} + g.arc[2], int64_t{g.arc[1]} + g.arc[3]);
        PelgorPoint s = map_point(p, g.start_x, g.start_y), e = map_float(p, g.base_x, g.base_y);
        // The arc is drawn counter-clockwise from its first point to its second, so a sweep of 0
        // is drawn by exchanging the ends.
        if (g.sweep == 0) std::swap(s, e);
        draw_arc_or_line(p->device, static_cast<int32_t>(tl.x), static_cast<int32_t>(tl.y), static_cast<int32_t>(br.x),
                         static_cast<int32_t>(br.y), static_cast<int32_t>(s.x), static_cast<int32_t>(s.y),
                         static_cast<int32_t>(e.x), static_cast<int32_t>(e.y));
    }
    // This comes before the pen is changed below, so the delay strokes share the shaft's width and
    // style.
    if (a->byte14 & sign_delay) draw_arrow_sign(p, a, &g, mode, c, 1);
    // Heads, point circles and the like need a solid thin outline, not the shaft's pattern or
    // thickness. The new pen is selected before the old one is deleted, as a selected pen must not
    // be deleted; if it cannot be made, the old one stays in use.
    if (pen && t != 0) {
        PelgorHandle head = PelgorCreatePen(0, mode == arrow_draw ? 1 : broad, static_cast<uint32_t>(c));
        if (head) {
            PelgorSelectObject(p->device, head);
            PelgorDeleteObject(pen);
            pen = head;
        }
    }
    if (!p->printing && p->dc->recording == 0 && !(a->spare_3 & state_background) &&
        (p->state->action_code == 4 || p->state->action_code == 9)) {
        // The background fill hides the line inside each circle. The circles stay 6 pixels across
        // at any zoom, since the 3 is added after mapping.
        select_brush_colour(p->dc, view_background_colour(p, view));
        for (int i = 0; i < a->n_points; i++) {
            PelgorPoint q = map_point(p, points[i].x, points[i].y);
            PelgorEllipse(p->device, static_cast<int32_t>(q.x - 3), static_cast<int32_t>(q.y - 3),
                          static_cast<int32_t>(q.x + 3), static_cast<int32_t>(q.y + 3));
        }
    }
    if (!(a->route & route_no_head)) {
        select_brush_colour(p->dc, session_preferences().arrowhead_filled ? c : -1);
        const int32_t head_w = session_preferences().arrowhead_width > 0 ? session_preferences().arrowhead_width : arrowhead_width;
        const int32_t head_l = session_preferences().arrowhead_length > 0 ? session_preferences().arrowhead_length : arrowhead_length;
        // Half the width per unit of length. Multiplied by the vector from tip to base, turned by
        // a right angle, it gives the base corners: width 8 and length 12 with the base 12 pixels
        // away puts them 4 to each side.
        const double f = static_cast<double>(head_w) / head_l / 2;
        PelgorPoint tip = map_point(p, g.end_x, g.end_y);
        double ex = 0, ey = 0;
        // The same mapping as map_float but without cutting to integers, so rounding the base does
        // not skew the small triangle.
        if (p->printing) {
            ex = (g.base_x - p->scroll_x) * p->ratio_x_num / p->ratio_x_den;
            ey = (g.base_y - p->scroll_y) * p->ratio_y_num / p->ratio_y_den;
        } else {
            ex = g.base_x * p->zoom / 100.0 - p->scroll_x;
            ey = g.base_y * p->zoom / 100.0 - p->scroll_y;
        }
        const double dx = ex - tip.x, dy = ey - tip.y;
        PelgorPoint tri[3] = {tip,
                              {static_cast<int64_t>(ex + f * -dy), static_cast<int64_t>(ey + f * dx)},
                              {static_cast<int64_t>(ex - f * -dy), static_cast<int64_t>(ey - f * dx)}};
        PelgorPolygon(p->device, tri, 3);
    }
    int32_t text_colour = 0;
    // Drawn after the head so that the text lies on top where the two touch.
    if (a->name_flag) text_colour = draw_arrow_sign(p, a, &g, mode, c, 0);
    if (pen) {
        // The stock pen takes the place of the arrow's pen first, because deleting a pen that is
        // still selected would fail or leave the context without a valid one.
        PelgorSelectObject(p->device, PelgorGetStockObject(stock_black_pen));
        PelgorDeleteObject(pen);
    }
    if (mode == arrow_erase && a->name_flag) {
        PelgorSetBkMode(p->device, 1);
        PelgorSetTextColor(p->device, static_cast<uint32_t>(text_colour));
    }
}
