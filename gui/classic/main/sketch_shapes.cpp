// Thick outlines of sketch shapes from one-pixel lines, and the display bytes of words.
#include "gui/classic/main/sketch_shapes.h"

#include <cmath>
#include <cstring>

#include "engine/sketch/sketch_view.h"
#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

// Builds thick outlines by repeating thin lines at shifted positions, and reads and writes single
// bytes of a record's third value word. The triangles and the diamond share thick_polygon, to
// which they hand a step that moves their corners inward; box, ellipse and hexagon run their own
// loops. Where an inside is filled separately, the null pen is selected so that the fill adds no
// outline, and the earlier pen is put back afterwards.
constexpr int32_t stock_null_brush = 5;
constexpr int32_t stock_null_pen = 8;

void line(PelgorHandle device, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    PelgorMoveToEx(device, static_cast<int32_t>(x1), static_cast<int32_t>(y1), nullptr);
    PelgorLineTo(device, static_cast<int32_t>(x2), static_cast<int32_t>(y2));
}

// Each edge drawn thickness times, shifted down by one pixel a time, then the corners the
// caller moved inside filled with the null pen.
template <class Shrink>
int thick_polygon(PelgorHandle device, PelgorPoint *p, int count, int thickness, Shrink shrink)
{
    if (!p || count < 3) return 0;
    // One call draws outline and fill here; shrink does not run, so the caller's points stay as
    // they were.
    if (thickness <= 1) return PelgorPolygon(device, p, count);
    for (int i = 0; i < thickness; i++)
        for (int k = 0; k < count; k++) {
            // The remainder joins the last corner to the first and so closes the outline.
            const PelgorPoint &a = p[k], &b = p[(k + 1) % count];
            line(device, a.x, a.y + i, b.x, b.y + i);
        }
    // Must come after the edges, which need the original corners. It changes the caller's array,
    // which keeps the moved corners on return.
    shrink();
    PelgorHandle pen = PelgorSelectObject(device, PelgorGetStockObject(stock_null_pen));
    PelgorPolygon(device, p, count);
    if (pen) PelgorSelectObject(device, pen);
    return 1;
}

// The sign-extended byte at shift of the third value word.
int display_byte(const tag_node_object *object, int shift)
{
    // The cast to a signed byte makes 0xFF read as -1: the word 0x0000FF02 gives -1 at shift 8 and
    // 2 at shift 0. A null object reads as 0.
    return object ? static_cast<int8_t>((static_cast<uint32_t>(object->values[2]) >> shift) & 0xFF) : 0;
}
void set_display_byte(tag_node_object *object, int shift, int value)
{
    if (!object) return;
    uint32_t word = static_cast<uint32_t>(object->values[2]);
    // Clears the one byte, then puts in the low byte of value: -1 at shift 8 turns 0x00020301 into
    // 0x0002FF01. Masking before the shift keeps a negative value out of the higher bytes.
    word = (word & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) & 0xFF) << shift);
    object->values[2] = static_cast<int32_t>(word);
}

}  // namespace

int draw_thick_box(PelgorHandle device, int32_t l, int32_t t, int32_t r, int32_t b, int n, int fill_mode)
{
    if (n < 1) n = 1;
    // The fill comes before the frame, because in mode 1 it covers the area where the frame goes.
    if (fill_mode == 0 || fill_mode == 1) {
        PelgorHandle pen = PelgorSelectObject(device, PelgorGetStockObject(stock_null_pen));
        // The 2 covers the exclusive right and bottom edges and the border pixel that a null pen
        // leaves out. For a box 0, 0, 20, 10 with n = 3 it fills columns 3 to 17 and rows 3 to 7,
        // just what the frame leaves free.
        if (fill_mode == 0) PelgorRectangle(device, l + n, t + n, r - n + 2, b - n + 2);
        else PelgorRectangle(device, l, t, r + 2, b + 2);
        if (pen) PelgorSelectObject(device, pen);
    }
    if (n == 1) return PelgorRectangle(device, l, t, r, b);
    // The sides run clockwise because a line leaves out its end pixel: the next side starts on
    // that corner and paints it.
    for (int i = 0; i < n; i++) {
        line(device, l, t + i, r, t + i);
        line(device, r - i, t, r - i, b);
        line(device, r, b - i, l, b - i);
        line(device, l + i, b, l + i, t);
    }
    return 1;
}

int draw_thick_ellipse(PelgorHandle device, int32_t l, int32_t t, int32_t r, int32_t b, int n, int)
{
    if (n <= 1) return PelgorEllipse(device, l, t, r, b);
    // Without the null brush, every larger ellipse would paint over the smaller rings drawn before
    // it.
    PelgorHandle brush = PelgorSelectObject(device, PelgorGetStockObject(stock_null_brush));
    for (int i = 0; i < n; i++) PelgorEllipse(device, l - i, t - i, r + i, b + i);
    if (brush) PelgorSelectObject(device, brush);
    return 1;
}

int draw_thick_hexagon(PelgorHandle device, int32_t l, int32_t t, int32_t r, int32_t b, int n, int)
{
    const int64_t y1 = t + int64_t{b - t} * 22 / 100, y2 = t + int64_t{b - t} * 78 / 100, cx = l + (r - l) / 2;
    PelgorPoint corners[6] = {{l, y1}, {cx, t}, {r, y1}, {r, y2}, {cx, b}, {l, y2}};
    if (n <= 1) return PelgorPolygon(device, corners, 6);
    // The slanted edges start at the outermost column in every pass and only move up or down; q
    // corrects their height there for the 30 degree slope. With n = 4, q is 2, and the upper ones
    // start between y1 + 2 and y1 - 1.
    const int64_t q = static_cast<int64_t>(static_cast<float>(n) * std::tan(30.0f * 3.14159265f / 180.0f));
    for (int i = 0; i < n; i++) {
        line(device, l - n + 1, y1 - i + q, cx, t - i);
        line(device, cx, t - i, r + n, y1 - i + q);
        line(device, r + i, y1, r + i, y2);
        line(device, r + n - 1, y2 + i - q, cx, b + i);
        line(device, cx, b + i, l - n + 1, y2 + i - q);
        line(device, l - i, y2, l - i, y1);
    }
    PelgorHandle pen = PelgorSelectObject(device, PelgorGetStockObject(stock_null_pen));
    // The corners are unmoved, unlike in thick_polygon, since this outline grows outward.
    PelgorPolygon(device, corners, 6);
    if (pen) PelgorSelectObject(device, pen);
    return 1;
}

// The shrink divides by the slope and the width; a triangle too flat or too narrow for
// the thickness keeps its corners.
int draw_thick_triangle_down(PelgorHandle device, PelgorPoint *p, int count, int n)
{
    return thick_polygon(device, p, count, n, [&] {
        const int64_t width = p[1].x - p[2].x;
        const float slope = width ? static_cast<float>((p[0].y - p[1].y) - n) / static_cast<float>(width) : 0.0f;
        // Moves the upper corners along the slanted sides to the row below the thick top edge. For
        // (50,100), (100,0), (0,0) and n = 4, the slope is 0.96 and s is 2, giving (98,4) and
        // (2,4). The apex stays.
        const int64_t s = slope > 0.0f ? static_cast<int64_t>(static_cast<float>(n) / (slope * 2.0f)) : 0;
        p[1].x -= s, p[1].y += n, p[2].x += s, p[2].y += n;
    });
}

int draw_thick_triangle_up(PelgorHandle device, PelgorPoint *p, int count, int n)
{
    return thick_polygon(device, p, count, n, [&] {
        const int64_t width = p[1].x - p[2].x;
        const float slope = width ? static_cast<float>((p[1].y - p[0].y) - n) / static_cast<float>(width) : 0.0f;
        // The apex moves down by the thickness because the slanted edges thicken downward into the
        // triangle. The slope above has to be taken from its old position.
        p[0].y += n;
        const int64_t s = slope > 0.0f ? static_cast<int64_t>(static_cast<float>(n) / (slope * 2.0f)) - 1 : 0;
        p[1].x -= s, p[2].x += s;
    });
}

int draw_thick_diamond(PelgorHandle device, PelgorPoint *p, int count, int n)
{
    return thick_polygon(device, p, count, n, [&] {
        const int k = n / 2;
        // Uses p[0], p[1] and p[3], so the array must hold four points. The bottom point stays, as
        // its edges thicken downward, away from the inside. With n = 5 the top drops by 6 and the
        // side points go in and down by 2.
        p[0].y += n + 1;
        p[1].x -= k, p[1].y += k, p[3].x += k, p[3].y += k;
    });
}

int draw_shifted_polygons(PelgorHandle device, PelgorPoint *points, int count, int passes)
{
    int result = 0;
    for (int j = 0; j < passes; j++) {
        // Shifts add up in the caller's array: four passes draw at 0, 1, 3 and 6, and the points
        // stay at 6.
        for (int k = 0; k < count; k++) points[k].x += j;
        result = PelgorPolygon(device, points, count);
    }
    return result;
}

int draw_polygon_passes(PelgorHandle device, const PelgorPoint *points, int count, int passes)
{
    int result = 0;
    for (int j = 0; j < passes; j++) result = PelgorPolygon(device, points, count);
    return result;
}

int draw_polygon_passes_2(PelgorHandle device, const PelgorPoint *points, int count, int passes)
{
    return draw_polygon_passes(device, points, count, passes);
}

void draw_degree_arc(PelgorHandle device, double cx, double cy, double radius, double first, double last)
{
    double px[360], py[360];
    for (int k = 0; k < 360; k++) {
        const double a = k * 0.0174532925;
        // Sine for x and minus cosine for y put degree 0 at the top and degree 90 at the right.
        px[k] = cx + radius * std::sin(a);
        py[k] = cy - radius * std::cos(a);
    }
    const int from = static_cast<int>(first), to = static_cast<int>(last);
    // Starts at 1 because segment k joins degree k to k - 1. A range of 10 to 12 therefore covers
    // degrees 9 to 12, and no segment joins 359 to 0.
    for (int k = 1; k < 360; k++)
        if (k >= from && k <= to)
            line(device, static_cast<int64_t>(px[k]), static_cast<int64_t>(py[k]), static_cast<int64_t>(px[k - 1]),
                 static_cast<int64_t>(py[k - 1]));
}

int sketch_word_hide_shadow(const tag_node_object *object) { return display_byte(object, 0); }
int sketch_word_text_alignment(const tag_node_object *object) { return display_byte(object, 8); }
int sketch_word_loop_highlight(const tag_node_object *object) { return display_byte(object, 16); }
void set_sketch_word_hide_shadow(tag_node_object *object, int value) { set_display_byte(object, 0, value); }
void set_sketch_word_text_alignment(tag_node_object *object, int value) { set_display_byte(object, 8, value); }
void set_sketch_word_loop_highlight(tag_node_object *object, int value) { set_display_byte(object, 16, value); }
