// Drawing arrows: the line (straight, arc, polyline or spline; pipes go to the pipe
// drawing), the arrowhead, the polarity sign, delay bars, beads and hit regions.
#include <cmath>
#include <cstring>

#include "gui/app_support/draw_helpers.h"
#include "engine/sketch/arrow_geometry.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
constexpr int polarity_distance = 14;
// Half the head's width for each unit of its length. drawArrowHead multiplies it by the vector
// from base to tip, turned a quarter either way, to get the two rear corners.
constexpr double head_factor = static_cast<double>(arrowhead_width) / arrowhead_length / 2;
constexpr double degrees = 180.0 / 3.14159265358979;

// The mask drops bits 0x20 and 0x40 of route, so the path of the line can be compared whatever
// those bits say; 0x20 is the one that tells drawArrowHead to draw no head. A route of 100 (0x64)
// still has form 4.
int form_of(const tag_arrow_object *a) { return a->route & 0x9F; }
bool is_flow_pipe(const tag_arrow_object *a) { return form_of(a) == 4 && a->byte11 > 20; }


bool bead_tool(int tool)
{
    return (tool >= 6314 && tool <= 6319) || (tool >= 6353 && tool <= 6356) || tool == 6359;
}

// Offset of length G beside the last control point (for the polarity sign and delay bars).
void bead_offset(tag_arrow_object *a, const tag_arrow_geometry &g, int *dx, int *dy)
{
    // The offset is measured at a control point, so the record must hold at least one. AddArrow
    // stores one even when it is given none.
    const tag_arrow_point *p = arrow_points(a);
    double vx, vy;
    int form = form_of(a);
    if (form != 3 && form != 4 && form != 5) {
        if (g.arc[2] != 0) {
            // On an arc the offset runs from the control point towards the centre of the ellipse,
            // that is to the inner side of the curve. A straight line has no inner side and takes
            // a perpendicular instead.
            vx = g.arc[0] + g.arc[2] / 2.0 - p[0].x;
            vy = g.arc[1] + g.arc[3] / 2.0 - p[0].y;
        } else {
            vx = -(g.base_y - g.start_y);
            vy = g.base_x - g.start_x;
        }
    } else {
        const tag_arrow_point &l = p[a->n_points - 1];
        double ux = (a->n_points > 1 ? p[a->n_points - 2].x : g.start_x) - l.x;
        double uy = (a->n_points > 1 ? p[a->n_points - 2].y : g.start_y) - l.y;
        double tx = g.base_x - l.x, ty = g.base_y - l.y;
        double lu = std::hypot(ux, uy), lt = std::hypot(tx, ty);
        // The vector back to the previous point is scaled to the length of the one to the
        // arrowhead, as half the sum of two vectors bisects their angle only when they are equally
        // long. With (-20, 0) and (0, 10) the first becomes (-10, 0), the bisector (-5, 5) and the
        // offset (-9, 9).
        if (lu > 0) {
            ux = ux * lt / lu;
            uy = uy * lt / lu;
        }
        vx = (ux + tx) / 2;
        vy = (uy + ty) / 2;
        // On a straight run the two vectors cancel and leave no direction, so a perpendicular is
        // taken: (-10, 0) and (10, 0) give an offset of (0, -14).
        if (vx == 0 && vy == 0) {
            vx = -uy;
            vy = ux;
        }
    }
    double len = std::hypot(vx, vy);
    if (len == 0) {
        *dx = *dy = 0;
        return;
    }
    *dx = static_cast<int>(polarity_distance * vx / len);
    *dy = static_cast<int>(polarity_distance * vy / len);
}

// Bit 0x40 of byte14 puts the sign beside the base of the arrowhead; without it the sign goes to
// the last control point and bead_offset decides. The anchor in drawArrowPolarity tests the same
// bit, so the two must agree.
void polarity_offset(tag_arrow_object *a, const tag_arrow_geometry &g, int *dx, int *dy)
{
    if (!(a->byte14 & 0x40)) {
        bead_offset(a, g, dx, dy);
        return;
    }
    double vx = g.base_y - g.end_y, vy = g.end_x - g.base_x, len = std::hypot(vx, vy);
    if (len == 0) {
        *dx = *dy = 0;
        return;
    }
    *dx = static_cast<int>(polarity_distance * vx / len);
    *dy = static_cast<int>(polarity_distance * vy / len);
    // On an arc the perpendicular is turned round if it would lead away from the centre. Both
    // placements thus start on the inner side, and bit 0x80 then means the outer side for either.
    if (form_of(a) < 3 && g.arc[2] != 0) {
        double cx = g.arc[0] + g.arc[2] / 2.0, cy = g.arc[1] + g.arc[3] / 2.0;
        double ex = g.base_x - cx, ey = g.base_y - cy;
        if (std::hypot(ex + *dx, ey + *dy) > std::hypot(ex, ey)) {
            *dx = -*dx;
            *dy = -*dy;
        }
    }
}
}  // namespace

// Draws one arrow from geometry worked out beforehand: the colour is chosen first, then pen and
// brush from byte11, then sign, line, delay bars and head are drawn, and last the hit regions of
// the bends are added. A selected arrow is drawn twice, a wider halo below and the line in
// reversed colour above it.
void wxPelgorSketchPanel::drawArrow(wxDC &dc, tag_model_window_part *part, tag_arrow_object *record, bool selected,
                                    int index, const wxColour &background, bool register_regions, int tool,
                                    wxColour &outline, bool old_graphics)
{
    const tag_arrow_geometry *geometry = arrow_geometry_of(part, index);
    if (!geometry || is_arrow_hidden(part, record)) return;
    // An arrow from an object to itself is drawn only when it has two or more control points.
    if (record->from == record->to && record->n_points < 2) return;
    const tag_arrow_geometry &g = *geometry;
    tag_sketch_view *defaults = part_view(part);
    int thickness = record->byte11;
    wxColour colour;
    // The arrow's own colour wins over the view's defaults, and -1 there counts as no colour. The
    // loop highlight comes after this choice and so overrides even an own colour.
    if ((record->extras & arrow_extras_colour) && arrow_colour(record) != -1) colour = colour_from_packed(arrow_colour(record));
    else if (thickness >= 20) colour = GetViewBorderColour(defaults, part->model, false);
    else if (record->byte15 & 0x01) colour = GetViewAlternateArrowColour(defaults, part->model, false);
    else colour = GetViewArrowColour(defaults, part->model, false);
    if (record->byte15 & arrow_loop_highlight) colour = *wxRED;  // on the highlighted loop
    if (is_transparent(colour) && thickness >= 20) colour = *wxBLACK;  // a pipe always shows
    if (inverted_colours_option()) colour = invert_colour_lightness(colour);
    // This is the caller's variable, and for a pipe in inverted colours it keeps the value the
    // caller passed in. The circles on the bends are outlined with it further down.
    if (!(thickness >= 20 && inverted_colours_option())) outline = colour;

    wxPen main_pen, halo(get_display_colour(*wxBLACK), 3);
    wxBrush brush = *wxTRANSPARENT_BRUSH;
    int pipe_width = 0;
    // byte11 holds both style and width: 0 is a solid line, 1 and 2 are dashed, 10 to 20 a solid
    // line of that value less 10, and above 20 a pipe of that value less 20. So 14 gives a pen of
    // 4 with a halo of 6, and 22 a pipe of 2, widened to 4 unless old graphics are asked for.
    if (thickness < 10) {
        if (thickness == 0) main_pen = wxPen(colour, 1);
        else if (thickness == 1 || thickness == 2) {
            main_pen = wxPen(colour, 1, wxPENSTYLE_USER_DASH);
            // wxPen keeps the pointer to the dashes and does not copy them, so the arrays must
            // outlive the pen.
            static wxDash dashes_1[] = {17, 7}, dashes_2[] = {2, 4};
            main_pen.SetDashes(2, thickness == 1 ? dashes_1 : dashes_2);
        } else {
            main_pen = wxPen(colour, 1, wxPENSTYLE_TRANSPARENT);  // unknown pen style: no visible line
        }
    } else if (thickness <= 20) {
        main_pen = wxPen(colour, thickness - 10);
        halo.SetWidth(thickness - 8);
    } else {
        pipe_width = thickness - 20;
        main_pen = wxPen(colour, 1);
        if (!old_graphics) {
            pipe_width += 2;
            wxColour fill = transparent_colour();
            // A pipe is filled like the object it runs into, or with the background when that fill
            // is transparent.
            if (const tag_node_object *head = GetSketchNode(defaults, record->to))
                fill = GetWordFillColour(part, head, background);
            brush = wxBrush(is_transparent(fill) ? background : fill);
        }
    }
    // The sign is drawn before the colour is reversed for a selection, so it keeps the arrow's
    // normal colour.
    if (record->name_flag != 0) drawArrowPolarity(part, dc, record, g, colour);
    bool pipe_style = is_flow_pipe(record) && !old_graphics;
    if (selected) {
        set_pen_if_changed(dc, halo);
        set_brush_if_changed(dc, brush);
        drawArrowLine(part, dc, record, g, pipe_width, old_graphics);
        drawArrowDelayBars(dc, record, g);
        set_pen_if_changed(dc, wxPen(get_display_colour(*wxBLACK), 3));
        // The halo pass passes false for the regions; the head's region is added by the second
        // pass, otherwise it would be there twice.
        if (!pipe_style) drawArrowHead(dc, record, g, index, false);
        // Reverses each colour channel, so that a black arrow becomes white on its black halo.
        colour = wxColour(colour.GetRGB() ^ 0xFFFFFF);
        main_pen.SetColour(colour);
    }
    set_pen_if_changed(dc, main_pen);
    set_brush_if_changed(dc, brush);
    drawArrowLine(part, dc, record, g, pipe_width, old_graphics);
    drawArrowDelayBars(dc, record, g);
    if (!pipe_style) {
        set_pen_if_changed(dc, wxPen(colour, 1));
        set_brush_if_changed(dc, wxBrush(colour));
        drawArrowHead(dc, record, g, index, register_regions);
    }
    if (m_kind == 1) return;
    if (!register_regions || (reinterpret_cast<unsigned char *>(record)[3] & 0x02) || !bead_tool(tool)) return;
    // as for words, only a selected arrow shows its bending handles
    const bool shown = m_selection.count(index) != 0;
    set_brush_if_changed(dc, wxBrush(background));
    set_pen_if_changed(dc, wxPen(outline, 1));
    const tag_arrow_point *p = arrow_points(record);
    for (int i = 0; i < record->n_points; i++) {
        if (shown) dc.DrawCircle(p[i].x, p[i].y, 3);
        // The region is 24 across though the circle has a radius of 3, which makes a bend easier
        // to hit. It is added for unselected arrows too, and i tells which control point was hit.
        AddRegion(wxRect(p[i].x - 12, p[i].y - 12, 24, 24), REGION_ARROW_BEAD, index, i);
    }
}

void wxPelgorSketchPanel::drawArrowLine(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                                        const tag_arrow_geometry &g, int pipe_width, bool old_graphics)
{
    int form = form_of(record);
    const tag_arrow_point *p = arrow_points(record);
    auto through_points = [&]() {
        std::vector<wxPoint> points;
        points.push_back(wxPoint(g.start_x, g.start_y));
        for (int i = 0; i < record->n_points; i++) points.push_back(wxPoint(p[i].x, p[i].y));
        points.push_back(wxPoint(static_cast<int>(g.base_x), static_cast<int>(g.base_y)));
        return points;
    };
    // These forms are a straight line or a single arc. Like the others, they stop at the base of
    // the arrowhead and leave the rest to drawArrowHead.
    if (form != 3 && form != 4 && form != 5) {
        if (g.arc[2] == 0) {
            dc.DrawLine(g.start_x, g.start_y, static_cast<int>(g.base_x), static_cast<int>(g.base_y));
            return;
        }
        if (g.sweep < 0) return;  // the ends overlap: nothing between them
        double cx = g.arc[0] + g.arc[2] / 2.0, cy = g.arc[1] + g.arc[3] / 2.0;
        // Screen y grows downwards while wxDC counts arc angles anticlockwise, hence cy minus y.
        // With the centre at (100, 100), a start at (150, 100) is 0 degrees and a base at (100,
        // 50) is 90.
        double a_start = std::atan2(cy - g.start_y, g.start_x - cx) * degrees;
        double a_end = std::atan2(cy - g.base_y, g.base_x - cx) * degrees;
        wxBrush brush = dc.GetBrush();
        // DrawEllipticArc also fills the sector with the current brush, so the brush is taken away
        // for the call and put back after it.
        set_brush_if_changed(dc, *wxTRANSPARENT_BRUSH);
        // The arc is drawn anticlockwise from the first angle to the second, so the ends are
        // swapped when the arrow runs the other way.
        if (g.sweep) dc.DrawEllipticArc(g.arc[0], g.arc[1], g.arc[2], g.arc[3], a_start, a_end);
        else dc.DrawEllipticArc(g.arc[0], g.arc[1], g.arc[2], g.arc[3], a_end, a_start);
        set_brush_if_changed(dc, brush);
        return;
    }
    if (form == 4 && pipe_width != 0) {
        drawArrowDoubleLine(part, dc, record, g, pipe_width, old_graphics || m_drawingOffScreen, old_graphics);
        return;
    }
    std::vector<wxPoint> points = through_points();
    if (form == 5) {
        // A spline needs two control points or more. ArrowOrFlowClick keeps to this, as it chooses
        // form 5 only from two points on.
        if (record->n_points == 1) {
            wxFAIL_MSG("drawArrowLine: false");
            return;
        }
        dc.DrawSpline(static_cast<int>(points.size()), points.data());
        return;
    }
    dc.DrawLines(static_cast<int>(points.size()), points.data());
}

void wxPelgorSketchPanel::drawArrowHead(wxDC &dc, const tag_arrow_object *record, const tag_arrow_geometry &g,
                                        int index, bool register_regions)
{
    if (record->route & 0x20) return;
    double tx = g.end_x, ty = g.end_y, ex = g.base_x, ey = g.base_y, k = head_factor;
    // The tip is repeated to close the triangle. With the base at (0, 0) and the tip at (10, 0)
    // the rear corners are (0, -10k) and (0, 10k).
    wxPoint poly[4] = {wxPoint(static_cast<int>(tx), static_cast<int>(ty)),
                       wxPoint(static_cast<int>(ex + k * (ty - ey)), static_cast<int>(ey + k * (ex - tx))),
                       wxPoint(static_cast<int>(ex + k * (ey - ty)), static_cast<int>(ey + k * (tx - ex))),
                       wxPoint(static_cast<int>(tx), static_cast<int>(ty))};
    dc.DrawPolygon(4, poly, 0, 0, wxODDEVEN_RULE);
    if (!register_regions || (reinterpret_cast<const unsigned char *>(record)[3] & 0x02)) return;
    wxRect bounds(poly[0], poly[1]);
    bounds.Union(wxRect(poly[2], wxSize(1, 1)));
    AddRegion(bounds, REGION_ARROW_HEAD, index, 0);
}

void wxPelgorSketchPanel::drawArrowPolarity(tag_model_window_part *part, wxDC &dc, tag_arrow_object *record,
                                            const tag_arrow_geometry &g, const wxColour &colour)
{
    yfont own{};
    arrow_font(record, &own);
    wxColour text = colour;
    if ((record->extras & 0x02) && own.colour != -1) text = colour_from_packed(own.colour);
    tag_sketch_view *defaults = part_view(part);
    // The view's font is the starting point, and each bit of extras replaces one property of it
    // with the arrow's own. The fallbacks below cover a missing view as well as an empty size or
    // face.
    yfont font = defaults ? view_record(defaults)->font : yfont{};
    if (record->extras & 0x10) font.style = own.style;
    if ((record->extras & 0x08) && own.size > 0) font.size = own.size;
    if (record->extras & 0x20) memcpy(font.face, own.face, sizeof font.face);
    if (font.size <= 0) font.size = 12;
    if (!font.face[0]) strcpy(font.face, "Pelgor Sans");
    font.face[font_face_bytes - 1] = 0;
    wxString sign;
    // A flag of 1 means that the sign is a text stored with the arrow. Other values below 128 are
    // the character itself, so 43 draws a plus.
    if (record->name_flag == 1) {
        const char *name = arrow_name(record);
        sign = wxString::FromUTF8(name ? name : "");
    } else if (record->name_flag < 128) {
        sign = wxString(static_cast<char>(record->name_flag));
    }
    if (sign == wxS("-")) sign = wxString::FromUTF8("\xE2\x80\x93");  // an en dash reads better than a hyphen
    if (sign.empty()) return;
    int dx, dy;
    polarity_offset(record, g, &dx, &dy);
    if (record->byte14 & 0x80) {
        dx = -dx;
        dy = -dy;
    }
    wxPoint anchor;
    if (record->byte14 & 0x40) {
        anchor = wxPoint(static_cast<int>(g.base_x + dx), static_cast<int>(g.base_y + dy));
    } else {
        const tag_arrow_point &l = arrow_points(record)[record->n_points - 1];
        anchor = wxPoint(l.x + dx, l.y + dy);
    }
    SetFontIfChanged(dc, wxFont(yfont_to_wxFont(font)));
    SetTextForegroundIfChanged(dc, text);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(sign, &w, &h);
    dc.DrawText(sign, anchor.x - w / 2, anchor.y - h / 2);
}

void wxPelgorSketchPanel::drawArrowDelayBars(wxDC &dc, tag_arrow_object *record, const tag_arrow_geometry &g)
{
    if (!(record->byte14 & 0x01)) return;
    wxPen pen = dc.GetPen();
    wxPen solid = pen;
    // The bars take the line's colour and width but not its dashes. The pen is put back at the end
    // because the caller goes on drawing with it.
    solid.SetStyle(wxPENSTYLE_SOLID);
    set_pen_if_changed(dc, solid);
    int ox, oy;
    bead_offset(record, g, &ox, &oy);
    int t = record->byte11;
    // The distance of each bar from the control point along the line, which grows with a thick
    // line so that the bars stay apart: 16 gives 4.5, while 10 gives the minimum of 2.
    double gap = t >= 10 && t <= 20 ? std::max(2.0, 0.5 + (t - 10) / 1.5) : 2.0;
    double len = std::hypot(ox, oy);
    double a = len > 0 ? -oy * gap / len : 0, b = len > 0 ? ox * gap / len : 0;
    const tag_arrow_point &l = arrow_points(record)[record->n_points - 1];
    // Each bar reaches as far on one side of the line as on the other. An offset of (0, 14) with a
    // gap of 2 gives two upright bars 28 long, 2 left and 2 right of the point.
    for (int side : {1, -1}) {
        double bx = l.x + side * a, by = l.y + side * b;
        dc.DrawLine(static_cast<int>(bx + ox), static_cast<int>(by + oy), static_cast<int>(bx - ox),
                    static_cast<int>(by - oy));
    }
    set_pen_if_changed(dc, pen);
}
