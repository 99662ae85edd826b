// The whole view of a model window painted into a context, and selection with its
// feedback.
#include "gui/classic/main/sketch_painter.h"

#include <algorithm>

#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/main/sketch_arrow_painter.h"
#include "gui/classic/main/sketch_page_breaks.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_word_painter.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

// Paints a sketch view into a drawing context and keeps track of which objects are selected.
// paint_sketch_window fills the background, has the page breaks drawn if they are wanted and hands
// over to repaint_view, which draws the objects under the paint lock. Both lend the given context
// to the record meanwhile, since sketch_paint_begin takes it from there. Selection is a bit in an
// object's state byte: the selecting functions set or clear it and a repaint draws from it. The
// rubber band works apart from this, on the window's back buffer.
constexpr int paint_lock_wait_ms = 5000;
constexpr uint8_t state_selected = 0x01;
constexpr int32_t stock_white_pen = 6;
constexpr int32_t stock_null_brush = 5;
constexpr int32_t colour_window_text = 8;
constexpr int32_t pen_dot = 2;
constexpr int arrow_hit_margin = 3;

uint8_t &state_byte(unsigned char *object) { return object[3]; }

// The record's context is dc for the duration of a paint, and the old one comes back.
struct context_swap {
    classic_window_rec *record;
    void *kept;
    context_swap(classic_window_rec *r, tag_draw_context *dc) : record(r), kept(r->draw_context) { r->draw_context = dc; }
    // Runs on each way out of the scope, so the record does not hold on to a borrowed context
    // after the paint.
    ~context_swap() { record->draw_context = kept; }
};

void draw_object(tag_sketch_paint *p, int index, int kind, int mode)
{
    if (kind >= sketch_kind_variable)
        draw_sketch_word_in(p, index, 1, mode, index == p->state->highlighted_object);
    else if (kind == sketch_kind_arrow)
        draw_sketch_arrow_in(p, index, mode == word_selected ? arrow_selected : arrow_draw);
}

void invalidate(classic_window_rec *record)
{
    if (record->window) PelgorInvalidateRect(static_cast<PelgorHandle>(record->window), nullptr, 1);
}

// The index of a valve's name, or a name's valve, of an attached pair; 0 otherwise.
int attached_partner(tag_sketch_view *view, int index, const tag_node_object *n)
{
    if (!(n->shape & node_shape_attached)) return 0;
    // A valve's name directly follows it: valve 7 and name 8 point at each other. 0 can mean no
    // partner because the loops over objects start at 1.
    return n->kind == sketch_kind_valve ? index + 1 : index - 1;
}

}  // namespace

void repaint_view(classic_window_rec *record, tag_draw_context *dc)
{
    if (!record || !dc || !lock_window_paint(record, paint_lock_wait_ms, 1)) return;
    // output objects closed since (or never opened) show their outputs again
    if (dc->printer_kind == 0 && dc->recording == 0 && !record->printing) reopen_output_controls(record);
    {
        // Must stand before sketch_paint_begin, which reads the record's context. Its scope closes
        // before the unlock, so the old context is back while the lock is still held.
        context_swap swap(record, dc);
        tag_sketch_paint paint;
        if (sketch_paint_begin(record, &paint)) {
            PelgorSetBkMode(paint.device, 1);
            const int count = view_record(paint.view)->object_count;
            if (paint.printing || dc->recording != 0) {
                for (int i = 1; i < count; i++) draw_object(&paint, i, view_object_kind(paint.view, i), word_draw);
            } else {
                // Selected objects are only noted in the first pass and drawn in the second, so
                // they end up over their neighbours; with none selected the second loop stops at
                // its first test.
                bool any_selected = false;
                for (int i = 1; i < count; i++) {
                    unsigned char *o = view_object(paint.view, i);
                    if (!o) continue;
                    if (state_byte(o) & state_selected) any_selected = true;
                    else draw_object(&paint, i, o[2], word_draw);
                }
                for (int i = 1; any_selected && i < count; i++) {
                    unsigned char *o = view_object(paint.view, i);
                    if (o && (state_byte(o) & state_selected)) draw_object(&paint, i, o[2], word_selected);
                }
            }
            select_brush_colour(dc, -1);
        }
    }
    unlock_window_paint(record);
}

void paint_sketch_window(classic_window_rec *record, tag_draw_context *dc, const PelgorRect *update)
{
    tag_sketch_state *state = model_window_state(record);
    if (!state || !dc || !dc->drawing_device || !sketch_state_view(state)) return;
    PelgorRect area = update ? *update : PelgorRect{0, 0, state->client_width, state->client_height};
    if (!update && record->window) PelgorGetClientRect(static_cast<PelgorHandle>(record->window), &area);
    PelgorHandle device = dc->drawing_device;
    PelgorHandle clip = PelgorCreateRectRgn(static_cast<int32_t>(area.left), static_cast<int32_t>(area.top),
                                            static_cast<int32_t>(area.right), static_cast<int32_t>(area.bottom));
    PelgorSelectClipRgn(device, clip);
    {
        context_swap swap(record, dc);
        tag_sketch_paint paint;
        paint.record = record;
        paint.state = state;
        // Of these fields view_background_colour looks at the model alone, so sketch_paint_begin
        // is not needed here. The background is thus filled even while drawing is suspended and no
        // objects follow.
        paint.model = state->model;
        select_brush_colour(dc, view_background_colour(&paint, sketch_state_view(state)));
        PelgorPatBlt(device, static_cast<int32_t>(area.left), static_cast<int32_t>(area.top),
                     static_cast<int32_t>(area.right - area.left), static_cast<int32_t>(area.bottom - area.top),
                     0x00F00021);
        select_brush_colour(dc, -1);
    }
    // under the objects, as a sheet's edges would be
    if (sketch_grid_mode() == 1)
        draw_page_breaks(static_cast<PelgorHandle>(state->sketch_child), record, dc);
    repaint_view(record, dc);
    PelgorSelectClipRgn(device, nullptr);
    if (clip) PelgorDeleteObject(clip);
}

void select_sketch_objects(classic_window_rec *record, int clear, int command)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = sketch_state_view(s);
    if (!view) return;
    const int count = view_record(view)->object_count;
    if (command >= 0) {
        select_view_objects_of_kind(view, command);
        s->selection_state = 3;
        return;
    }
    const int32_t max_x = std::max(s->selection_x1, s->selection_x2), min_x = std::min(s->selection_x1, s->selection_x2);
    const int32_t max_y = std::max(s->selection_y1, s->selection_y2), min_y = std::min(s->selection_y1, s->selection_y2);
    // From here the first corner holds the larger values: a drag from (300, 40) to (100, 200) is
    // kept as (300, 200) and (100, 40).
    s->selection_x1 = max_x, s->selection_y1 = max_y, s->selection_x2 = min_x, s->selection_y2 = min_y;
    // Kept because the next line clears the state before the objects are tested, and the end of
    // the function asks what it was.
    const uint8_t before = s->selection_state;
    s->selection_state = 0;
    if (clear)
        for (int i = 1; i < count; i++)
            if (unsigned char *o = view_object(view, i)) state_byte(o) &= static_cast<uint8_t>(~state_selected);
    // Overlap is enough, touching edges is not: with min_x 100 a word at x 90 with width 10 ends
    // at 100 and is left out, while with width 15 it reaches 105 and can be taken. A word's width
    // and height count from its centre to each side.
    auto inside = [&](int64_t l, int64_t t, int64_t r, int64_t b) { return l < max_x && r > min_x && t < max_y && b > min_y; };
    for (int i = 1; i < count; i++) {
        unsigned char *o = view_object(view, i);
        if (!o) continue;
        if (o[2] >= sketch_kind_variable) {
            auto *n = reinterpret_cast<tag_node_object *>(o);
            if (n->option7 > s->current_layer) continue;
            if (!inside(int64_t{n->x} - n->width, int64_t{n->y} - n->height, int64_t{n->x} + n->width, int64_t{n->y} + n->height))
                continue;
            state_byte(o) |= state_selected;
            s->selection_state = 1;
            // The partner is taken along without its own test against the rectangle or the layer.
            if (int partner = attached_partner(view, i, n))
                if (unsigned char *q = view_object(view, partner)) state_byte(q) |= state_selected;
        } else if (o[2] == sketch_kind_arrow) {
            auto *a = reinterpret_cast<tag_arrow_object *>(o);
            if (!a->from || !(a->byte9 == 0 || s->current_layer != 0)) continue;
            const tag_arrow_point *pts = arrow_points(a);
            // Only the points are tested, each as a square reaching 3 units to every side, not the
            // line between them; a point at x 98 reaches 101 and so can meet a rectangle starting
            // at 100.
            for (int k = 0; k < a->n_points; k++)
                if (inside(pts[k].x - arrow_hit_margin, pts[k].y - arrow_hit_margin, pts[k].x + arrow_hit_margin,
                           pts[k].y + arrow_hit_margin)) {
                    state_byte(o) |= state_selected;
                    s->selection_state = 1;
                    break;
                }
        }
    }
    invalidate(record);
    if (!clear && before != 0) {
        s->last_mouse_x = min_x;
        s->last_mouse_y = min_y;
        if (s->selection_state == 2) s->selection_state = 1;
    }
}

int select_hit_object(classic_window_rec *record, int select)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = sketch_state_view(s);
    unsigned char *o = view ? view_object(view, s->current_object) : nullptr;
    if (!o || o[2] < sketch_kind_variable) return 0;
    if (select) {
        state_byte(o) |= state_selected;
        paint_sketch_object(record, s->current_object, 1);
    } else {
        state_byte(o) &= static_cast<uint8_t>(~state_selected);
        draw_sketch_word(record, s->current_object, 1, word_draw, 0);
        invalidate(record);
    }
    return 1;
}

int drag_rectangle_feedback(classic_window_rec *record, int keep, int show)
{
    if (session_preferences().toolkit_gui) return 0;
    tag_sketch_state *s = model_window_state(record);
    auto window = static_cast<PelgorHandle>(record ? record->window : nullptr);
    if (!s || !window) return 1;
    if (!show) {
        PelgorDropBackBuffer(window);
        return 1;
    }
    if (!keep) PelgorUpdateWindow(window);
    PelgorHandle dc = PelgorGetBackBufferDC(window, 0);
    if (!dc) return 1;
    // The same sum as screen_x, since the corners are in sketch units and the band in window
    // pixels: 300 at zoom 150 with scroll 50 gives 400.
    auto map_x = [&](int64_t v) { return static_cast<int32_t>(v * s->zoom / 100 - s->scroll_x); };
    auto map_y = [&](int64_t v) { return static_cast<int32_t>(v * s->zoom / 100 - s->scroll_y); };
    const int32_t l = map_x(std::min(s->selection_x1, s->selection_x2)), r = map_x(std::max(s->selection_x1, s->selection_x2));
    const int32_t t = map_y(std::min(s->selection_y1, s->selection_y2)), b = map_y(std::max(s->selection_y1, s->selection_y2));
    PelgorSelectObject(dc, PelgorGetStockObject(stock_null_brush));
    // The solid white frame goes down first, so the gaps of the dotted one show white and the band
    // stands out on dark and light ground. The pen kept here is the one put back at the end,
    // before the dotted one is deleted.
    PelgorHandle old = PelgorSelectObject(dc, PelgorGetStockObject(stock_white_pen));
    PelgorRectangle(dc, l, t, r, b);
    PelgorHandle dotted = PelgorCreatePen(pen_dot, 1, PelgorGetSysColor(colour_window_text));
    if (dotted) PelgorSelectObject(dc, dotted);
    PelgorRectangle(dc, l, t, r, b);
    if (old) PelgorSelectObject(dc, old);
    if (dotted) PelgorDeleteObject(dotted);
    PelgorReleaseDCRecord(nullptr, dc);
    return 1;
}

int moves_away(int64_t x, int64_t y, int64_t dx, int64_t dy)
{
    // Squared lengths are compared, which needs no root: from (-3, 4) a step of (1, 0) gives 4 +
    // 16 = 20 against 25, so 0; from (3, 4) it gives 32, so 1. An equal distance counts as 0.
    return (x + dx) * (x + dx) + (y + dy) * (y + dy) > x * x + y * y ? 1 : 0;
}
