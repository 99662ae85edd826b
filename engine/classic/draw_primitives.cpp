// Stand-in of the drawing primitives until their own branch lands: plain lines, curves,
// rectangles and text on the context's drawing device.
#include "engine/classic/draw_primitives.h"

#include <cstring>

#include "winemu/dc.h"

using namespace winemu;

// Draws lines, curves, frames, filled rectangles and text straight on the drawing device of a
// context. The strokes all end in line_in, which makes and deletes a pen for each segment, and
// palette colours are picked by primitive_line_colour. Functions that receive a window record
// reach its context through context_of; with no context or no device, nothing is drawn. Graph
// points, dotted lines, hatching and the record writers have empty bodies.
uint32_t default_palette[default_palette_size] = {0xFF0000, 0x0000FF, 0x008000, 0x808080, 0x000000, 0x000080,
                                                  0xFFFF00, 0x800080, 0x800000, 0x00FF00, 0xFF00FF, 0x008080};
char line_marker_chars[default_palette_size] = {};

namespace {

tag_draw_context *context_of(classic_window_rec *record)
{
    // A null record gives a null context, which line_in and draw_aligned_text accept as nothing to
    // draw on.
    return record ? static_cast<tag_draw_context *>(record->draw_context) : nullptr;
}

void line_in(tag_draw_context *c, uint32_t colour, int width, int x1, int y1, int x2, int y2)
{
    if (!c || !c->drawing_device) return;
    // Widths of zero or less are raised to 1.
    PelgorHandle pen = PelgorCreatePen(0, width < 1 ? 1 : width, colour);
    PelgorHandle old = PelgorSelectObject(c->drawing_device, pen);
    PelgorMoveToEx(c->drawing_device, x1, y1, nullptr);
    PelgorLineTo(c->drawing_device, x2, y2);
    // The previous pen goes back first, because a pen must not be deleted while it is selected in
    // a device.
    PelgorSelectObject(c->drawing_device, old);
    PelgorDeleteObject(pen);
}

}  // namespace

uint32_t primitive_line_colour(const tag_draw_context *, const uint32_t *palette, int index)
{
    // Any index is wrapped into 0 to 11, negative ones too: 13 gives 1, and -1 gives -1 + 12 = 11.
    // A palette passed in therefore needs at least twelve entries.
    return (palette ? palette : default_palette)[((index % 12) + 12) % 12];
}

void draw_pattern_line(tag_draw_context *c, const uint32_t *palette, int index, int width, int x1, int y1, int x2,
                       int y2, int)
{
    line_in(c, primitive_line_colour(c, palette, index), width, x1, y1, x2, y2);
}

void draw_styled_line(tag_draw_context *c, int32_t colour, int width, int x1, int y1, int x2, int y2)
{
    // A negative colour is drawn as 0, black.
    line_in(c, colour < 0 ? 0 : static_cast<uint32_t>(colour), width, x1, y1, x2, y2);
}

void draw_graph_curve(classic_window_rec *record, const uint32_t *palette, int index, int width, int left, int top,
                      int right, int bottom, const tag_curve_series &s, int, const tag_curve_series *, int, int)
{
    tag_draw_context *c = context_of(record);
    // Points are given in ten-thousandths of the box: with left 100 and right 500, an x of 2500
    // lands at 100 + 400 * 2500 / 10000 = 200. Each pass joins a point to the one before it, so a
    // series of fewer than two points draws nothing.
    for (int32_t i = 1; i < s.count; i++)
        line_in(c, primitive_line_colour(c, palette, index), width, left + (right - left) * s.x[i - 1] / 10000,
                top + (bottom - top) * s.y[i - 1] / 10000, left + (right - left) * s.x[i] / 10000,
                top + (bottom - top) * s.y[i] / 10000);
}

void draw_graph_points(classic_window_rec *, const uint32_t *, int, int, int, int, int, int, int, const tag_curve_series &) {}
void draw_dotted_line(tag_draw_context *, const uint32_t *, int, int, int, int, int, int, int) {}

void draw_rectangle_frame(tag_draw_context *c, int index, int width, int x1, int y1, int x2, int y2)
{
    // Indexes past the default palette become black here instead of wrapping round; negative ones
    // still wrap.
    const uint32_t colour = index >= default_palette_size ? 0 : primitive_line_colour(c, nullptr, index);
    line_in(c, colour, width, x1, y1, x2, y1);
    line_in(c, colour, width, x2, y1, x2, y2);
    line_in(c, colour, width, x2, y2, x1, y2);
    line_in(c, colour, width, x1, y2, x1, y1);
}

void draw_colour_rectangle(tag_draw_context *c, int, int x1, int y1, int x2, int y2)
{
    if (!c || !c->drawing_device) return;
    PelgorHandle brush = PelgorCreateSolidBrush(0xFFFFFF);
    PelgorHandle old = PelgorSelectObject(c->drawing_device, brush);
    // The call takes a width and a height, not a second corner: corners (10, 20) and (110, 70)
    // give 100 by 50. The fill is white whatever index is passed.
    PelgorPatBlt(c->drawing_device, x1, y1, x2 - x1, y2 - y1, 0x00F00021);
    PelgorSelectObject(c->drawing_device, old);
    PelgorDeleteObject(brush);
}

void draw_aligned_text(classic_window_rec *record, int x, int y, const char *horizontal, const char *vertical,
                       const char *text, uint32_t, int)
{
    tag_draw_context *c = context_of(record);
    if (!c || !c->drawing_device || !text) return;
    const int w = text_width(c, text);
    // Only the first letter counts, in either case. A null alignment becomes L, which matches no
    // branch below and so leaves x as the left edge and y as the baseline.
    const char h = horizontal ? horizontal[0] : 'L', v = vertical ? vertical[0] : 'L';
    if (h == 'C' || h == 'c') x -= w / 2;
    else if (h == 'R' || h == 'r') x -= w;
    // With y 100, ascent 12 and character height 16, the top is 88 by default, 92 for C, 100 for T
    // and 84 for B.
    int top = y - c->ascent;
    if (v == 'C' || v == 'c') top = y - c->char_height / 2;
    else if (v == 'T' || v == 't') top = y;
    else if (v == 'B' || v == 'b') top = y - c->char_height;
    PelgorTextOut(c->drawing_device, x, top, text, static_cast<int32_t>(strlen(text)));
}

void hatch_window_background(PelgorHandle, tag_draw_context *) {}
void write_line_record(tag_draw_context *, int, int, int, int, int) {}
void write_polygon_record(tag_draw_context *, int, const PelgorPoint *, int) {}
void write_rectangle_record(tag_draw_context *, int, int, int, int) {}
void write_text_record(tag_draw_context *, int, const char *) {}
