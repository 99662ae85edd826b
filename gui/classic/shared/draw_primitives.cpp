// The drawing primitives of graphs and diagrams, and the text spots they leave.
#include "gui/classic/shared/draw_primitives.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/classic/outputs/graphics_transfer.h"
#include "gui/classic/outputs/graphics_window.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

using namespace winemu;

namespace {

// Draws the lines, curves, symbols, frames and text of graphs on a context's drawing device. The
// line and shape primitives settle their ink from palette, preferences and the context's colour
// flag, take a pen or brush, draw, and put stock objects back so that their own can be deleted.
// Functions given an output record draw only while a paint has attached a context to it. Series
// values are ten-thousandths of the given box. Several primitives also write what they drew as
// records, and text can leave a spot on the graphics part. The marker font is kept between calls.
constexpr int stock_black_pen = 7, stock_white_brush = 0, stock_hollow_brush = 5;
constexpr int pen_solid = 0;
constexpr int bk_transparent = 1;
// Bounds both the search for the first marker position and the markers drawn, so a tiny step can't
// keep the loops running.
constexpr int max_markers = 512;
constexpr int32_t white = 0xFFFFFF;
// Dash styles by colour index modulo 5: solid, dot, dash, dash-dot, dash-dot-dot.
constexpr int dash_styles[5] = {0, 2, 1, 3, 4};

// One font serves all contexts: it is made for the measuring device of the first context that
// needs it and keeps that size until release_marker_font.
PelgorHandle marker_font = nullptr;

uint32_t display_colour(uint32_t colour) { return colour; }

bool on_printer(const tag_draw_context *c) { return c->printer_kind != 0; }

int scale_width(const tag_draw_context *c, int width)
{
    if (!on_printer(c)) return width;
    int screen = device_resolution(nullptr, 1);
    // Keeps the apparent thickness on paper: width 2 at 300 dots per inch against a screen of 96
    // gives 600 / 96 = 6.
    return screen > 0 ? width * device_resolution(c, 1) / screen : width;
}

// The pen of the series primitives: style, width and how many stacked copies draw it.
struct series_pen {
    int style, width, copies;
    uint32_t colour;
};

series_pen pen_of(const tag_draw_context *c, const uint32_t *palette, int index, int width)
{
    series_pen p{};
    p.colour = display_colour(primitive_line_colour(c, palette, index));
    // A width of 0 or more is a thickness. A negative one picks a dash style directly, whatever
    // the index: -7 gives entry 2, a dash.
    if (width >= 0) {
        p.copies = std::max(width, 1);
        bool keep_thin = width <= 1 && c->pattern && index != 0;
        p.width = keep_thin ? width : scale_width(c, width);
        if (c->pattern) {
            // Patterns tell series apart by dash, so the pen is one pixel wide and drawn once;
            // wider pens of these styles come out solid. The double modulo keeps negative indexes
            // in range: 6 gives entry 1, -1 gives entry 4.
            p.style = dash_styles[((index % 5) + 5) % 5];
            p.width = 1;
            p.copies = 1;
        } else {
            p.style = pen_solid;
        }
    } else {
        p.style = dash_styles[(-width) % 5];
        p.width = 1;
        p.copies = 1;
    }
    return p;
}

// Selects a pen into the drawing device; the caller puts the black stock pen back with
// drop_pen.
PelgorHandle take_pen(tag_draw_context *c, int style, int width, uint32_t colour)
{
    PelgorHandle pen = PelgorCreatePen(style, width, colour);
    // When no pen could be made the device keeps the pen it had, and drop_pen copes with the null
    // handle.
    if (c->drawing_device && pen) PelgorSelectObject(c->drawing_device, pen);
    return pen;
}

void drop_pen(tag_draw_context *c, PelgorHandle pen)
{
    // The stock pen has to go in first, because a pen still selected in a device must not be
    // deleted.
    if (c->drawing_device) PelgorSelectObject(c->drawing_device, PelgorGetStockObject(stock_black_pen));
    if (pen) PelgorDeleteObject(pen);
}

// A solid brush selected for a filled shape; drop_brush selects the white stock brush.
PelgorHandle take_brush(tag_draw_context *c, uint32_t colour)
{
    PelgorHandle brush = PelgorCreateSolidBrush(colour);
    if (c->drawing_device && brush) PelgorSelectObject(c->drawing_device, brush);
    return brush;
}

void drop_brush(tag_draw_context *c, PelgorHandle brush)
{
    if (c->drawing_device) PelgorSelectObject(c->drawing_device, PelgorGetStockObject(stock_white_brush));
    if (brush) PelgorDeleteObject(brush);
    // the context's cache no longer says what is selected
    c->brush_colour = -2;
}

// Twelve markers repeat, so index 13 takes marker 1 and index -1 takes marker 11.
char marker_of(int index) { return session_preferences().curve_markers[((index % 12) + 12) % 12]; }

PelgorHandle marker_font_for(tag_draw_context *c)
{
    if (!marker_font && c->measuring_device)
        marker_font = create_font_from_spec(&session_preferences().default_fonts[3], c->measuring_device);
    return marker_font;
}

// Draws the marker character at the positions markers_at chooses, in the line colour.
struct marker_run {
    // The constructor selects the marker font and the destructor puts the earlier fonts back, so
    // the run must end before the device is given back. at may be called only when ready is true.
    tag_draw_context *c;
    PelgorHandle old_measure = nullptr, old_draw = nullptr;
    int cell = 0, height = 0;
    char text[2] = {0, 0};
    bool ready = false;

    marker_run(tag_draw_context *context, int index, uint32_t colour) : c(context)
    {
        text[0] = marker_of(index);
        // A blank or zero marker means the series has none; ready stays false and nothing has been
        // selected.
        if (text[0] == ' ' || text[0] == 0 || !c->drawing_device) return;
        PelgorHandle font = marker_font_for(c);
        if (!font) return;
        old_draw = PelgorSelectObject(c->drawing_device, font);
        if (c->measuring_device && c->measuring_device != c->drawing_device)
            old_measure = PelgorSelectObject(c->measuring_device, font);
        PelgorSize w{}, h{};
        PelgorHandle measure = c->measuring_device ? c->measuring_device : c->drawing_device;
        // The width comes from a fixed letter, not from the marker, so the spacing is the same for
        // every marker character.
        PelgorGetTextExtentPoint(measure, L"W", 1, &w);
        // Going through unsigned char keeps a character above 127 from being widened as a negative
        // value.
        wchar_t wide[2] = {static_cast<wchar_t>(static_cast<unsigned char>(text[0])), 0};
        PelgorGetTextExtentPoint(measure, wide, 1, &h);
        cell = static_cast<int>(w.width);
        height = static_cast<int>(h.height);
        if (c->colour) PelgorSetTextColor(c->drawing_device, colour);
        // Keeps the line visible behind the marker instead of blanking the character cell.
        PelgorSetBkMode(c->drawing_device, bk_transparent);
        ready = cell > 0;
    }
    ~marker_run()
    {
        // Both handles are null when the constructor stopped early, and then the text colour is
        // left alone too.
        if (!c->drawing_device || (!old_draw && !old_measure)) return;
        if (old_draw) PelgorSelectObject(c->drawing_device, old_draw);
        if (old_measure) PelgorSelectObject(c->measuring_device, old_measure);
        if (c->colour)
            PelgorSetTextColor(c->drawing_device, static_cast<uint32_t>(std::max(c->current_font.colour, 0)));
    }
    void at(int x, int y) { PelgorTextOut(c->drawing_device, x, y, text, 1); }
};

// The span is 64 bits wide, so the product is formed without int overflow before the division.
// With origin 100 and span 400, value 2500 gives 200.
int64_t scaled(int origin, int64_t span, int value) { return origin + span * value / 10000; }

tag_draw_context *context_of(classic_window_rec *record)
{
    return record ? static_cast<tag_draw_context *>(record->draw_context) : nullptr;
}

// Symbol of kind at top-left (x, y), s pixels wide.
void draw_symbol(tag_draw_context *c, int kind, int x, int y, int s)
{
    PelgorHandle d = c->drawing_device;
    switch (kind) {
    // These three kinds share one shape; the brush chosen by symbol_tools makes 0 and 2 solid and
    // leaves 1 an outline. Kinds 3 and 4 differ in the same way.
    case 0:
    case 1:
    case 2: PelgorRectangle(d, x, y, x + s, y + s); break;
    case 3:
    case 4: PelgorEllipse(d, x, y, x + s, y + s); break;
    case 5:
        PelgorMoveToEx(d, x, y, nullptr);
        PelgorLineTo(d, x + s, y + s);
        // A line leaves out its end point, so the second stroke starts at y + s - 1 and aims at y
        // - 1. With s = 5 at the origin the strokes cover (0,0) to (4,4) and (0,4) to (4,0).
        PelgorMoveToEx(d, x, y + s - 1, nullptr);
        PelgorLineTo(d, x + s, y - 1);
        break;
    case 6: {
        PelgorPoint p[4] = {{x + s / 2, y}, {x + s, y + s / 2}, {x + s / 2, y + s}, {x, y + s / 2}};
        PelgorPolygon(d, p, 4);
        break;
    }
    case 7: {
        PelgorPoint p[3] = {{x, y}, {x + s, y}, {x + s / 2, y + s}};
        PelgorPolygon(d, p, 3);
        break;
    }
    case 8: {
        PelgorPoint p[3] = {{x, y + s}, {x + s, y + s}, {x + s / 2, y}};
        PelgorPolygon(d, p, 3);
        break;
    }
    case 9:
        PelgorMoveToEx(d, x + s / 2, y, nullptr);
        PelgorLineTo(d, x + s / 2, y + s);
        PelgorMoveToEx(d, x, y + s / 2, nullptr);
        PelgorLineTo(d, x + s, y + s / 2);
        break;
    default: break;
    }
}

bool filled_symbol(int kind) { return kind == 0 || kind == 2 || kind == 4; }

// Pen and brush of a symbol run; kinds above 9 draw nothing.
struct symbol_tools {
    tag_draw_context *c;
    PelgorHandle pen = nullptr, brush = nullptr;
    // Pen and brush are taken once for a whole run of symbols. Outline kinds need the hollow brush
    // selected, or the shape would be filled with whatever brush the device holds.
    symbol_tools(tag_draw_context *context, uint32_t colour, int kind) : c(context)
    {
        pen = take_pen(c, pen_solid, 1, colour);
        if (filled_symbol(kind)) brush = take_brush(c, colour);
        else if (c->drawing_device) PelgorSelectObject(c->drawing_device, PelgorGetStockObject(stock_hollow_brush));
    }
    ~symbol_tools()
    {
        drop_pen(c, pen);
        // Also called with a null brush after an outline kind: the hollow brush is replaced and
        // the context's brush cache is marked unknown.
        drop_brush(c, brush);
    }
};

// Size 0 counts as 1, so both give 3 pixels on the screen; the 2 is added before scaling to the
// printer.
int symbol_size(const tag_draw_context *c, int size) { return scale_width(c, (size == 0 ? 1 : size) + 2); }

}  // namespace

uint32_t primitive_line_colour(const tag_draw_context *c, const uint32_t *palette, int index)
{
    // Tested before the palette, so a monochrome context draws black whatever palette is passed. A
    // null context counts as colour.
    if (c && !c->colour) return 0;
    // Unlike the preference colours, a palette is indexed without wrapping, so index must lie
    // within it.
    if (palette) return palette[index];
    return static_cast<uint32_t>(session_preferences().curve_colours[((index % 12) + 12) % 12]);
}

void release_marker_font()
{
    if (marker_font) PelgorDeleteObject(marker_font);
    // Clearing the handle lets the next marker run make the font again, with the preferences and
    // device of that time.
    marker_font = nullptr;
}

void draw_pattern_line(tag_draw_context *c, const uint32_t *palette, int index, int width, int x1, int y1, int x2,
                       int y2, int marker_step)
{
    if (!c) return;
    series_pen p = pen_of(c, palette, index, width);
    PelgorHandle pen = take_pen(c, p.style, p.width, p.colour);
    // The copies are stacked one pixel apart around the line: one copy gives only k = 0, three
    // give -1, 0 and 1.
    for (int k = (-p.copies) / 2; k <= p.copies / 2; k++) {
        PelgorMoveToEx(c->drawing_device, x1, y1 + k, nullptr);
        PelgorLineTo(c->drawing_device, x2, y2 + k);
    }
    drop_pen(c, pen);
    // Written once with the unshifted coordinates, not once per copy.
    write_line_record(c, p.width, x1, y1, x2, y2);
    if (marker_step <= 0) return;
    marker_run markers(c, index, p.colour);
    if (!markers.ready) return;
    int step = markers.cell * std::max(marker_step, 3);
    // Starting at index cells shifts the markers of each series against the others. With cell 8,
    // index 2 and marker_step 1 the step is 24; from 16 the position passes 40 and, for x1 = 50,
    // the first marker stands at 64.
    int64_t position = int64_t{index} * markers.cell;
    for (int i = 0; i < max_markers && position < x1; i++) position += step;
    for (int i = 0; i < max_markers && position < x2; i++, position += step)
        markers.at(static_cast<int>(position), y1 - markers.height / 2);
}

void draw_styled_line(tag_draw_context *c, int32_t colour, int width, int x1, int y1, int x2, int y2)
{
    if (!c) return;
    // a font without a colour of its own draws black
    int32_t font_colour = c->current_font.colour < 0 ? 0 : c->current_font.colour;
    // Colour -1 stands for the colour of the context's current font.
    uint32_t ink = colour == -1 ? display_colour(static_cast<uint32_t>(font_colour)) : static_cast<uint32_t>(colour);
    if (!c->colour) ink = 0;
    int style = pen_solid, pen_width = width;
    // A negative width is a pen style with its sign turned: -2 selects style 2. Pen width 0 then
    // draws one pixel at any resolution.
    if (width < 0) {
        style = -width;
        pen_width = 0;
    } else {
        pen_width = scale_width(c, width);
    }
    PelgorHandle pen = take_pen(c, style, pen_width, ink);
    PelgorMoveToEx(c->drawing_device, x1, y1, nullptr);
    PelgorLineTo(c->drawing_device, x2, y2);
    drop_pen(c, pen);
    write_line_record(c, pen_width, x1, y1, x2, y2);
}

void draw_graph_curve(classic_window_rec *record, const uint32_t *palette, int index, int width, int left, int top,
                      int right, int bottom, const tag_curve_series &series, int gap, const tag_curve_series *previous,
                      int clip, int marker_step)
{
    tag_draw_context *c = context_of(record);
    if (!c || series.count <= 0 || !series.x || !series.y) return;
    int64_t dx = right - left, dy = bottom - top;
    // While the context is recording, the curve is drawn without a clip region.
    bool clipped = clip && c->recording == 0 && c->drawing_device;
    if (clipped) {
        // Clip regions are in device units and ignore the drawing origin, so on a printer the two
        // page words are added to the box.
        int ox = on_printer(c) ? c->page_word_1 : 0, oy = on_printer(c) ? c->page_word_2 : 0;
        PelgorHandle region = PelgorCreateRectRgn(left + ox, top + oy, static_cast<int32_t>(left + dx + ox),
                                                  static_cast<int32_t>(top + dy + oy));
        PelgorSelectClipRgn(c->drawing_device, region);
        // Selecting a clip region copies it, so the handle can go at once.
        if (region) PelgorDeleteObject(region);
    }
    series_pen p = pen_of(c, palette, index, width);
    // The sign of gap chooses the mode: positive breaks the line at wide steps, negative asks for
    // a filled area, and 0 draws one unbroken line.
    if (gap < 0) {
        p.style = pen_solid;
        p.width = 1;
    }
    // Without colour an area is drawn as its outline only, since a solid black fill would hide the
    // curves beneath.
    bool fill = gap < 0 && c->colour;
    PelgorHandle pen = take_pen(c, p.style, p.width, p.colour);
    PelgorHandle brush = fill ? take_brush(c, p.colour) : nullptr;
    std::vector<PelgorPoint> points;
    points.reserve(static_cast<size_t>(series.count) + 2);
    auto point_of = [&](const tag_curve_series &s, int i, int k) {
        return PelgorPoint{scaled(left, dx, s.x[i]), scaled(top, dy, s.y[i]) + k};
    };
    // Draws the collected points and empties the list. Only the last run of a copy is closed and
    // filled; as filling needs a negative gap, a filled curve is never broken into runs.
    auto flush = [&](bool last) {
        if (points.empty()) return;
        if (last && fill) {
            // For -2 the area closes along the bottom of the box: below the last point, then below
            // the first. Any other negative gap closes along the previous curve.
            if (gap == -2) {
                points.push_back({points.back().x, top + dy});
                points.push_back({points.front().x, top + dy});
            } else if (previous && previous->x && previous->y) {
                // The previous curve is walked backwards so that the outline runs out along one
                // curve and home along the other instead of crossing itself.
                for (int i = previous->count - 1; i >= 0; i--) {
                    PelgorPoint q = point_of(*previous, i, 0);
                    if (q.x != points.back().x || q.y != points.back().y) points.push_back(q);
                }
            }
        }
        write_polygon_record(c, p.width, points.data(), static_cast<int>(points.size()));
        if (last && fill) PelgorPolygon(c->drawing_device, points.data(), static_cast<int32_t>(points.size()));
        else PelgorPolyline(c->drawing_device, points.data(), static_cast<int32_t>(points.size()));
        points.clear();
    };
    for (int k = (-p.copies) / 2; k <= p.copies / 2; k++) {
        points.push_back(point_of(series, 0, k));
        for (int i = 1; i < series.count; i++) {
            PelgorPoint q = point_of(series, i, k);
            // Compared in series units, not pixels: with gap 500 a step from 1000 to 1600 starts a
            // new run. The new point is pushed right after the flush, so points.back() stays
            // valid.
            if (gap > 0 && series.x[i] - series.x[i - 1] > gap) {
                flush(false);
                points.push_back(q);
                continue;
            }
            // Points that land on the same pixel are dropped. Across 400 pixels one pixel is 25
            // units, so 1000 and 1010 both give 40.
            if (q.x == points.back().x && q.y == points.back().y) continue;
            points.push_back(q);
        }
        flush(true);
    }
    if (brush) drop_brush(c, brush);
    drop_pen(c, pen);
    if (marker_step > 0) {
        marker_run markers(c, index, p.colour);
        if (markers.ready) {
            int step = markers.cell * std::max(marker_step, 3);
            int64_t position = int64_t{index} * markers.cell;
            // Marker positions are counted from the left edge of the box, so the first point is
            // turned into such an offset too.
            int64_t first = dx * series.x[0] / 10000;
            for (int i = 0; i < max_markers && position <= first; i++) position += step;
            int drawn = 0;
            for (int i = 0; i < series.count && drawn < max_markers; i++) {
                int64_t offset = dx * series.x[i] / 10000;
                // Markers sit on real data points: the first one past the position gets it, then
                // the position moves one step. With step 24 and position 30, offsets 28, 31, 40
                // and 60 put markers at 31 and 60.
                if (offset <= position) continue;
                PelgorPoint q = point_of(series, i, 0);
                markers.at(static_cast<int>(q.x) - markers.cell / 2, static_cast<int>(q.y) - markers.height / 2);
                position += step;
                drawn++;
            }
        }
    }
    // Comes after the markers, which are clipped to the box as well.
    if (clipped) PelgorSelectClipRgn(c->drawing_device, nullptr);
}

void draw_graph_points(classic_window_rec *record, const uint32_t *palette, int index, int size, int kind, int left,
                       int top, int right, int bottom, const tag_curve_series &series)
{
    tag_draw_context *c = context_of(record);
    // The kind is checked before any tool is taken, so an unknown one leaves the device untouched.
    if (!c || series.count <= 0 || !series.x || !series.y || kind < 0 || kind > 9) return;
    int s = symbol_size(c, size), half = s / 2;
    symbol_tools tools(c, display_colour(primitive_line_colour(c, palette, index)), kind);
    int64_t dx = right - left, dy = bottom - top;
    for (int i = 0; i < series.count; i++) {
        // A point outside the box is left out, but a symbol centred on the edge still reaches half
        // its size beyond it.
        if (series.x[i] < 0 || series.x[i] > 10000 || series.y[i] < 0 || series.y[i] > 10000) continue;
        draw_symbol(c, kind, static_cast<int>(left - half + dx * series.x[i] / 10000),
                    static_cast<int>(top - half + dy * series.y[i] / 10000), s);
    }
}

void draw_dotted_line(tag_draw_context *c, const uint32_t *palette, int index, int size, int kind, int x_start, int y,
                      int x_end, int y_end)
{
    if (!c) return;
    // Only horizontal lines can be drawn, as the loop moves x alone.
    if (y != y_end) {
        report(0, msg_box_internal, "Pelgor Program error. Please restart Pelgor. (Code:%s)", "dotted_line");
        return;
    }
    if (kind < 0 || kind > 9) return;
    int s = symbol_size(c, size);
    symbol_tools tools(c, display_colour(primitive_line_colour(c, palette, index)), kind);
    // Symbols and gaps are equally wide, and a symbol is drawn only when it ends before x_end.
    // With s = 3 from 0 to 20 they stand at 0, 6 and 12; one at 18 would end at 21.
    for (int x = x_start; x + s < x_end; x += 2 * s) draw_symbol(c, kind, x, y - s / 2, s);
}

void draw_rectangle_frame(tag_draw_context *c, int index, int width, int x1, int y1, int x2, int y2)
{
    if (!c) return;
    // Indexes 12 and 13 name the background and axis colours and are tested before the wrap, which
    // would turn them into curve colours 0 and 1.
    uint32_t ink = c->colour ? display_colour(static_cast<uint32_t>(
                                   index == 12 ? session_preferences().graph_background_colour
                                   : index == 13 ? session_preferences().graph_axis_colour
                                                 : session_preferences().curve_colours[((index % 12) + 12) % 12]))
                             : 0;
    PelgorHandle pen = take_pen(c, pen_solid, width, ink);
    if (c->drawing_device) PelgorSelectObject(c->drawing_device, PelgorGetStockObject(stock_hollow_brush));
    // The lower right corner moves out by width - 1, so a frame of width 1 uses x2 and y2 as given
    // and one of width 3 adds 2.
    PelgorRectangle(c->drawing_device, x1, y1, x2 + width - 1, y2 + width - 1);
    drop_pen(c, pen);
    // No brush was made, but the hollow one must leave the device and the context's brush cache be
    // marked unknown.
    drop_brush(c, nullptr);
}

void draw_colour_rectangle(tag_draw_context *c, int index, int x1, int y1, int x2, int y2)
{
    if (!c) return;
    // Without colour the area is white, not black like lines, so that what is drawn over it stays
    // visible.
    uint32_t ink = c->colour ? display_colour(static_cast<uint32_t>(
                                   index == 12 ? session_preferences().graph_background_colour
                                   : index == 13 ? session_preferences().graph_axis_colour
                                                 : session_preferences().curve_colours[((index % 12) + 12) % 12]))
                             : white;
    // The border has the ink of the fill, so no outline shows.
    PelgorHandle pen = take_pen(c, pen_solid, 0, ink);
    PelgorHandle brush = take_brush(c, ink);
    PelgorRectangle(c->drawing_device, x1, y1, x2, y2);
    drop_brush(c, brush);
    drop_pen(c, pen);
    write_rectangle_record(c, x1, y1, x2, y2);
}

void draw_aligned_text(classic_window_rec *record, int x, int y, const char *horizontal, const char *vertical,
                       const char *text, uint32_t spot_id, int font_index)
{
    tag_draw_context *c = context_of(record);
    if (!c || !text) return;
    int width = text_width(c, text);
    char h = horizontal ? horizontal[0] : 0, v = vertical ? vertical[0] : 0;
    // Only the first letter counts, in either case; anything but C or R, null included, puts the
    // left edge at x.
    int left = h == 'C' || h == 'c' ? x - width / 2 : h == 'R' || h == 'r' ? x - width : x;
    // Without C, T or B the baseline lies at y. With ascent 13, descent 3 and y = 100 the top is
    // 92 for C, 100 for T, 84 for B and 87 otherwise.
    int top = v == 'C' || v == 'c'   ? y - c->char_height / 2
              : v == 'T' || v == 't' ? y
              : v == 'B' || v == 'b' ? y - (c->ascent + c->descent)
                                     : y - c->ascent;
    if (c->drawing_device) PelgorTextOut(c->drawing_device, left, top, text, static_cast<int32_t>(strlen(text)));
    // The record takes the baseline, hence the ascent added back to the top.
    write_text_record(c, left, top + c->ascent, text);
    tag_graphics_part *part = graphics_part(record);
    // Once the part is marked painted, drawing the text again adds no further spot.
    if (!spot_id || !part || part->painted) return;
    tag_text_spot spot{spot_id, top, left, top + c->char_height, left + width, font_index, text};
    // Id 0 marks a free entry, which is reused before the list grows; that is also why a text with
    // spot_id 0 leaves no spot.
    for (tag_text_spot &free_spot : part->spots)
        if (free_spot.id == 0) {
            free_spot = spot;
            return;
        }
    part->spots.push_back(spot);
}

void hatch_window_background(PelgorHandle window, tag_draw_context *c)
{
    if (!c || !c->drawing_device) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    int width = static_cast<int>(client.right - client.left), height = static_cast<int>(client.bottom - client.top);
    PelgorHandle region = PelgorCreateRectRgn(0, 0, width, height);
    PelgorSelectClipRgn(c->drawing_device, region);
    // Each line climbs from the bottom edge to the top at 45 degrees, moving right by the height.
    // Starting that far left of the window fills the upper left corner too: with height 100 the
    // first line starts at -95. The clip region cuts the overhang.
    for (int x = 5 - height; x < width; x += 5) {
        PelgorMoveToEx(c->drawing_device, x, height, nullptr);
        PelgorLineTo(c->drawing_device, x + height, 0);
    }
    PelgorSelectClipRgn(c->drawing_device, nullptr);
    if (region) PelgorDeleteObject(region);
}
