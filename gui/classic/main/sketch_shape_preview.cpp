// Previews of line kinds and shapes for the object dialogs.
#include "gui/classic/main/sketch_shape_preview.h"

#include <cstring>
#include <initializer_list>

#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

// Draws one small black figure in the middle of a rectangle, chosen by a control id. The entry
// function turns the rectangle into a centre, a radius and left and right limits held in a preview
// value, whose helpers then draw relative to these numbers. It selects the black stock pen first
// and puts the earlier pen back at the end, so the helpers rely on that pen for their outlines. A
// helper that selects a brush or pen of its own restores the previous one before it returns.
constexpr int32_t stock_black_brush = 4;
constexpr int32_t stock_null_brush = 5;
constexpr int32_t stock_black_pen = 7;

struct preview {
    PelgorHandle device;
    tag_draw_context *dc;
    int32_t left, right, cx, cy, r;

    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        PelgorMoveToEx(device, x1, y1, nullptr);
        PelgorLineTo(device, x2, y2);
    }
    void path(std::initializer_list<PelgorPoint> points) const
    {
        // Only the first point moves the pen position; the later ones draw to it. The figure is
        // not closed by itself, so a caller that wants a closed outline repeats the first point at
        // the end. Nothing is filled.
        bool first = true;
        for (const PelgorPoint &p : points) {
            if (first) PelgorMoveToEx(device, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), nullptr);
            else PelgorLineTo(device, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
            first = false;
        }
    }
    void circle(int32_t radius, bool filled = false) const
    {
        PelgorHandle old = PelgorSelectObject(device, PelgorGetStockObject(filled ? stock_black_brush : stock_null_brush));
        // The extra pixel makes up for the right and bottom edges of the box, which lie outside
        // the ellipse, and keeps it symmetric about the centre: radius 10 reaches from cx - 10 to
        // cx + 10.
        PelgorEllipse(device, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
        if (old) PelgorSelectObject(device, old);
    }
    void fill(int32_t l, int32_t t, int32_t r2, int32_t b) const
    {
        PelgorHandle old = PelgorSelectObject(device, PelgorGetStockObject(stock_black_brush));
        // Takes a width and a height, so r2 and b are exclusive: cy - 1 to cy + 2 gives a bar
        // three pixels high.
        PelgorPatBlt(device, l, t, r2 - l, b - t, 0x00F00021);
        if (old) PelgorSelectObject(device, old);
    }
    // A line across the rectangle in a line kind: below 11 a pen of that style, 11 to 20
    // solid of width kind - 10, from 21 the double line with its halves k apart.
    void kind_line(int kind) const
    {
        if (kind >= 21) {
            const int k = kind - 20;
            line(left, cy - k, right, cy - k);
            line(left, cy + k, right, cy + k);
            return;
        }
        PelgorHandle pen = kind <= 10 ? PelgorCreatePen(kind, 1, 0) : PelgorCreatePen(0, kind - 10, 0);
        // When no pen could be made, the line is still drawn with the pen already selected.
        PelgorHandle old = pen ? PelgorSelectObject(device, pen) : nullptr;
        line(left, cy, right, cy);
        // The pen has to leave the device before it is deleted, as a selected pen must not be
        // deleted.
        if (old) PelgorSelectObject(device, old);
        if (pen) PelgorDeleteObject(pen);
    }
    void small_oval() const
    {
        PelgorHandle old = PelgorSelectObject(device, PelgorGetStockObject(stock_null_brush));
        PelgorEllipse(device, cx + r - 5, cy + r - 5, cx + r + 1, cy + 2 * r - 1);
        if (old) PelgorSelectObject(device, old);
    }
    void letter_w() const
    {
        const int32_t w = text_width(dc, "w"), h = dc->char_height;
        PelgorSetBkMode(device, 1);
        PelgorTextOut(device, cx - w / 2, cy - h / 2, "w", 1);
        PelgorSetBkMode(device, 2);
    }
};

}  // namespace

void draw_sketch_shape_preview(int control, tag_draw_context *dc, const PelgorRect *rect)
{
    if (!dc || !dc->drawing_device || !rect) return;
    const int32_t l = static_cast<int32_t>(rect->left), t = static_cast<int32_t>(rect->top);
    const int32_t rr = static_cast<int32_t>(rect->right), b = static_cast<int32_t>(rect->bottom);
    // The values follow the field order of preview, so a field moved there must move here too. A
    // rectangle 24 high gives r = (24 - 4) / 2 = 10 and h = 5.
    const preview p{dc->drawing_device, dc, l, rr, l + (rr - l) / 2, t + (b - t) / 2, (b - t - 4) / 2};
    const int32_t cx = p.cx, cy = p.cy, r = p.r, h = r / 2;
    PelgorHandle pen = PelgorSelectObject(p.device, PelgorGetStockObject(stock_black_pen));
    switch (control) {
    case -1: p.fill(cx - r, cy - 1, cx + r, cy + 2); break;
    case 1341: p.kind_line(1); break;
    case 1342: p.kind_line(2); break;
    case 1343: p.kind_line(0); break;
    // Ids 1344 to 1348 become kinds 21 to 25, double lines whose halves lie 1 to 5 pixels from the
    // centre.
    case 1344: case 1345: case 1346: case 1347: case 1348: p.kind_line(21 + control - 1344); break;
    case 1349: case 1350: case 1351: case 1352: case 1353: p.kind_line(12 + control - 1349); break;
    // Needs its own empty case, or the default would draw a solid line.
    case 1354: break;
    // Down the left side, diagonally to the upper right, down the right side and diagonally back:
    // two triangles meeting in the centre.
    case 1355: p.path({{cx - r, cy - h}, {cx - r, cy + h}, {cx + r, cy - h}, {cx + r, cy + h}, {cx - r, cy - h}}); break;
    case 1356:
        p.line(cx - r, cy - h, cx - r, cy + h);
        p.line(cx + r, cy - h, cx + r, cy + h);
        p.line(cx - r, cy, cx + r, cy);
        break;
    case 1357: p.path({{cx - h, cy - r}, {cx + h, cy - r}, {cx - h, cy + r}, {cx + h, cy + r}, {cx - h, cy - r}}); break;
    case 1358:
        p.line(cx - h, cy - r, cx + h, cy - r);
        p.line(cx - h, cy + r, cx + h, cy + r);
        p.line(cx, cy - r, cx, cy + r);
        break;
    case 1359: {
        // About r divided by the square root of two, so that the ends of the cross meet the
        // circle: r = 10 gives 7.
        const int32_t d = 7 * r / 10;
        p.circle(r);
        p.line(cx - d, cy - d, cx + d, cy + d);
        p.line(cx + d, cy - d, cx - d, cy + d);
        break;
    }
    case 1360: p.circle(r - 1), p.fill(cx - r, cy - r - 4, cx + r, cy - r - 2); break;
    // The circle is one pixel smaller so that it ends at cy + r - 1, just above the bar.
    case 1361: p.circle(r - 1), p.fill(cx - r, cy + r, cx + r, cy + r + 2); break;
    case 1371: p.circle(r - 1), p.fill(cx - r - 4, cy - r, cx - r - 2, cy + r); break;
    case 1373: p.circle(r - 1), p.fill(cx + r, cy - r, cx + r + 2, cy + r); break;
    case 1362: PelgorRectangle(p.device, cx - r, cy - r, cx + r + 1, cy + r + 1); break;
    case 1363:
        PelgorRectangle(p.device, cx - r, cy - r, cx + r + 1, cy + r + 1);
        p.fill(cx - r + 1, cy - r + 1, cx + r, cy + r);
        p.small_oval();
        p.letter_w();
        break;
    case 1364: p.circle(r - 1), p.fill(cx - 1, cy - 1, cx + 1, cy + 1); break;
    case 1365: p.circle(r); break;
    case 1366: p.small_oval(), p.letter_w(); break;
    case 1367: case 1368: {
        const bool left_open = control == 1367;
        // Arcs run counterclockwise from the first point to the second. From left to top, or from
        // top to right, that is three quarters of the circle, with the upper left or upper right
        // quarter open.
        PelgorArc(p.device, cx - r, cy - r, cx + r, cy + r, left_open ? cx - r : cx, left_open ? cy : cy - r,
                  left_open ? cx : cx + r, left_open ? cy - r : cy);
        const int32_t e = left_open ? cx - r : cx + r;
        // An upward arrowhead at the open end that lies level with the centre.
        PelgorPoint tri[3] = {{e, cy - 3}, {e - 3, cy}, {e + 3, cy}};
        PelgorPolygon(p.device, tri, 3);
        break;
    }
    case 1369: p.path({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}}); break;
    case 1370: {
        // This figure fills the whole rectangle instead of using r. With a height of 24 its sides
        // run from t + 5 to t + 18.
        const int32_t height = b - t, y1 = t + height * 22 / 100, y2 = t + height * 78 / 100;
        p.path({{l, y1}, {cx, t}, {rr, y1}, {rr, y2}, {cx, b}, {l, y2}, {l, y1}});
        break;
    }
    case 1372: p.letter_w(); break;
    case 1374: p.path({{cx, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}, {cx, cy - r}}); break;
    case 1375: p.path({{cx, cy + r}, {cx + r, cy - r}, {cx - r, cy - r}, {cx, cy + r}}); break;
    default: p.kind_line(0); break;
    }
    if (pen) PelgorSelectObject(p.device, pen);
}
