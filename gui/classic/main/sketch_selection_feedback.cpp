// Selection, highlight and drag feedback of the classic sketch: the view's state bytes and
// the back buffer change, the model does not (apart from the moves of move_selection).
#include "gui/classic/main/sketch_selection_feedback.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_word_painter.h"
#include "gui/classic/main/status_bar.h"
#include "gui/classic/main/tool_palette.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_window.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Slots under which calls from other threads are handed to run_on_main_thread, one for each
// function that can be called that way.
constexpr uint32_t request_end_selection = 54, request_highlight = 47;
constexpr int32_t stock_black_brush = 4, stock_null_brush = 5, stock_black_pen = 7;
constexpr int32_t pen_dot = 2;
constexpr int32_t colour_window_text = 8;
// This and resize_mark are in window pixels, so the marks keep their size at every zoom.
constexpr int corner_radius = 3;
constexpr int resize_mark = 3;
constexpr int tool_select_only = 0, tool_rate = 3, tool_equations = 7;

PelgorHandle sketch_window_of(tag_sketch_state *s) { return static_cast<PelgorHandle>(s->sketch_child); }

void invalidate_sketch(tag_sketch_state *s, int erase)
{
    // The null rectangle marks the whole sketch window for repainting; without a window there is
    // nothing to do.
    if (s->sketch_child) PelgorInvalidateRect(sketch_window_of(s), nullptr, erase);
}

// Sketch units to window pixels: zoom is a percentage and the scroll offset is already in pixels,
// so it comes off after scaling. With zoom 200 and scroll 40, x = 150 becomes 150 * 200 / 100 - 40
// = 260. The 64-bit argument keeps the product from overflowing.
int32_t to_x(const tag_sketch_state *s, int64_t x) { return static_cast<int32_t>(x * s->zoom / 100 - s->scroll_x); }
int32_t to_y(const tag_sketch_state *s, int64_t y) { return static_cast<int32_t>(y * s->zoom / 100 - s->scroll_y); }

// A black rectangle between two sketch points on the sketch's back buffer.
void outline(tag_sketch_state *s, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    PelgorHandle dc = PelgorGetBackBufferDC(sketch_window_of(s), 1);
    if (!dc) return;
    // The null brush leaves the inside unpainted, so the sketch stays visible within the outline.
    PelgorSelectObject(dc, PelgorGetStockObject(stock_null_brush));
    PelgorHandle old = PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
    PelgorRectangle(dc, to_x(s, left), to_y(s, top), to_x(s, right), to_y(s, bottom));
    if (old) PelgorSelectObject(dc, old);
    PelgorReleaseDCRecord(nullptr, dc);
}

}  // namespace

void show_sketch_position(classic_window_rec *record, const char *text)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->status_window) return;
    tag_status_record *status = status_record_of(static_cast<PelgorHandle>(s->status_window));
    if (!status) return;
    // snprintf cuts a long text to the size of the field and still terminates it; a null text
    // empties the field.
    snprintf(status->state, sizeof status->state, "%s", text ? text : "");
    invalidate_status_segments(status, status_position_segment, status_position_segment);
}

// Works in two independent steps: clearing the bits, then moving. Clearing comes first, so a call
// that sets both arguments finds nothing selected to move.
void move_selection(classic_window_rec *record, int mode, int deselect)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = s ? sketch_state_view(s) : nullptr;
    if (!view) return;
    const int count = view_record(view)->object_count;
    if (deselect) {
        // Slot 0 is skipped because object number 0 stands for "none". Slots without an object
        // return null and are passed over.
        for (int i = 1; i < count; i++)
            if (unsigned char *o = GetSketchObject(view, i)) o[3] &= static_cast<uint8_t>(~object_state_selected);
        invalidate_sketch(s, 0);
    }
    if (!mode) return;
    tag_sketch_window *w = model_window_sketch(record);
    if (!w) return;
    // Taken before any coordinate changes, so the snapshot holds the old positions and one undo
    // brings back the whole group.
    push_view_snapshot_undo(w, undo_drag);
    // With the anchor at (100, 80) and the band corner at (130, 75), every moved object shifts by
    // dx = 30, dy = -5.
    const int dx = s->selection_x1 - s->anchor_x, dy = s->selection_y1 - s->anchor_y;
    // Fetched again after the undo push; the lambda captures the variable by reference, so it and
    // both loops work on this view.
    view = sketch_state_view(s);
    auto selected = [&](int i) {
        const unsigned char *o = GetSketchObject(view, i);
        return o && (o[3] & object_state_selected);
    };
    for (int i = 1; i < count; i++) {
        tag_node_object *n = sketch_node(view, i);
        if (!n || !(n->spare_3 & object_state_selected) || (n->spare_3 & object_state_background)) continue;
        // moved in place: an arc to an object left behind keeps its points
        n->x = static_cast<int16_t>(n->x + dx);
        n->y = static_cast<int16_t>(n->y + dy);
    }
    // Arrows come in a pass of their own because the test needs the selection bits of both end
    // objects. Moving objects leaves those bits alone, so the first loop does not affect the
    // outcome.
    for (int i = 1; i < count; i++) {
        tag_arrow_object *a = sketch_arrow(view, i);
        if (!a || !a->from || (a->spare_3 & object_state_background)) continue;
        // An arrow moves as a whole when it is selected itself or when both its ends are. With
        // just one end selected and the arrow not, its points stay where they are.
        const bool whole = (a->spare_3 & object_state_selected) || (selected(a->from) && selected(a->to));
        if (!whole) continue;
        tag_arrow_point *p = arrow_points(a);
        for (int k = 0; k < a->n_points; k++) {
            p[k].x = static_cast<int16_t>(p[k].x + dx);
            p[k].y = static_cast<int16_t>(p[k].y + dy);
        }
    }
    // Extents depend on the new coordinates, so this waits for both loops; the scroll ranges are
    // set later still.
    recompute_sketch_extents(w);
    w->view_changed = 1;
    w->selection_state = 1;
    show_model_window_sketch(record);
    // Set in both the window state and the sketch, as end_sketch_selection does nothing while the
    // state's flag is zero.
    s->selection_state = 1;
    // The next move is measured from here. After a drag from 100 to 130, going on to 150 adds 20;
    // with the old anchor it would add 50 and count the first 30 twice.
    s->anchor_x = s->selection_x1;
    s->anchor_y = s->selection_y1;
    set_sketch_scroll_ranges(record, 0);
    char text[32];
    snprintf(text, sizeof text, "%d,%d", s->selection_x1, s->selection_y1);
    show_sketch_position(record, text);
    invalidate_sketch(s, 1);
}

void end_sketch_selection(classic_window_rec *record)
{
    // On another thread the same call is queued for the main thread, where this test passes and
    // the body runs.
    if (!on_gui_thread()) {
        run_on_main_thread(request_end_selection, [=] { end_sketch_selection(record); });
        return;
    }
    tag_sketch_state *s = model_window_state(record);
    // Without a selection even a stale title is left for later, since the title update is at the
    // end of this function.
    if (!s || !s->selection_state) return;
    // The band goes first, then the selection bits, then the state that says a selection exists.
    // The 0, 1 arguments make move_selection clear bits without moving anything.
    draw_band_feedback(record, 0);
    move_selection(record, 0, 1);
    s->selection_state = 0;
    s->current_object = 0;
    s->last_selected = 0;
    // The sketch keeps its own copy of these fields, so both must be reset together or the two
    // would disagree about the current object.
    if (tag_sketch_window *w = s->sketch) {
        w->selection_state = 0;
        w->current_object = 0;
        w->last_selected = 0;
        if (s->model) w->search_symbol = 0;
    }
    // The flag is dropped after one update, and also when there is no sketch whose title could be
    // updated.
    if (s->title_stale) {
        if (s->sketch) sketch_window_update_title(s->sketch);
        s->title_stale = 0;
    }
}

void highlight_sketch_object(classic_window_rec *record, int object)
{
    if (!on_gui_thread()) {
        run_on_main_thread(request_highlight, [=] { highlight_sketch_object(record, object); });
        return;
    }
    tag_sketch_state *s = model_window_state(record);
    if (!s) return;
    // no handles while the tool only selects or opens equations
    if (s->tool_kind == tool_select_only || s->tool_kind == tool_equations || s->tool == tool_equations) object = 0;
    // Tested after the tool check, so a request that was turned into 0 returns here when no
    // highlight is showing.
    if (!s->highlighted_object && !object) return;
    // The old timer is stopped before a new one starts, so it cannot end the new highlight early.
    // Asking for the object already shown restarts its full time.
    if (s->highlighted_object && s->sketch_child) PelgorKillTimer(sketch_window_of(s), highlight_timer_id);
    s->highlighted_object = static_cast<int16_t>(object);
    // The sketch's copy must follow the window state's, also when the highlight is being cleared.
    if (s->sketch) s->sketch->highlighted_object = object;
    if (object && s->sketch_child) PelgorSetTimer(sketch_window_of(s), highlight_timer_id, highlight_timer_ms, nullptr);
    invalidate_sketch(s, 1);
}

// Acts on the state's current object and touches just its selected bit; the other state bits keep
// their values.
int set_arrow_selected(classic_window_rec *record, int selected)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = s ? sketch_state_view(s) : nullptr;
    tag_arrow_object *a = view ? sketch_arrow(view, s->current_object) : nullptr;
    if (!a) return 0;
    if (selected) a->spare_3 |= object_state_selected;
    else a->spare_3 &= static_cast<uint8_t>(~object_state_selected);
    invalidate_sketch(s, 0);
    return 1;
}

int show_resize_feedback(classic_window_rec *record, int show)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_view *view = s ? sketch_state_view(s) : nullptr;
    if (!view) return 1;
    if (s->sketch_child) {
        // Invalidates a small square around the dragged corner: with the corner at pixel (200,
        // 120) it runs from (197, 117) to (203, 123).
        const int32_t x = to_x(s, s->selection_x2), y = to_y(s, s->selection_y2);
        PelgorRect mark{x - resize_mark, y - resize_mark, x + resize_mark, y + resize_mark};
        PelgorInvalidateRect(sketch_window_of(s), &mark, 1);
    }
    tag_node_object *n = sketch_node(view, s->current_object);
    if (!n) return 1;
    if (show) {
        char text[32];
        // A node stores half sizes, so they are doubled for display: width 20 and height 15 show
        // as "40x30".
        snprintf(text, sizeof text, "%dx%d", 2 * n->width, 2 * n->height);
        show_sketch_position(record, text);
        if (s->sketch_child) {
            PelgorHandle window = sketch_window_of(s);
            // Dropped before drawing so that a cross from the previous size does not stay under
            // the new one.
            PelgorDropBackBuffer(window);
            if (PelgorHandle dc = PelgorGetBackBufferDC(window, 1)) {
                draw_size_cross(dc, s, n);
                PelgorReleaseDCRecord(nullptr, dc);
            }
        }
    } else {
        show_sketch_position(record, nullptr);
        if (s->sketch_child) PelgorDropBackBuffer(sketch_window_of(s));
        invalidate_sketch(s, 0);
    }
    return 1;
}

void draw_size_cross(PelgorHandle dc, const tag_sketch_state *s, const tag_node_object *n)
{
    constexpr int head = 5, shaft = 2;
    constexpr uint8_t shape_code_mask = 0x1F, shape_thin_a = 9, shape_thin_b = 10;
    const int32_t cx = to_x(s, n->x), cy = to_y(s, n->y);
    // Half sizes scale with the zoom like positions but take no scroll offset, being lengths.
    int32_t a = static_cast<int32_t>(int64_t{n->width} * s->zoom / 100);
    int32_t b = static_cast<int32_t>(int64_t{n->height} * s->zoom / 100);
    // The low five bits of the shape byte hold the code compared here; the bits above them must be
    // masked off first.
    const uint8_t code = n->shape & shape_code_mask;
    // these shapes are too narrow for arrowheads: half the width, a plain cross
    const bool thin = code == shape_thin_a || code == shape_thin_b;
    if (thin) a /= 2;
    // Pulls the tips one pixel inside the sides. A half width of 20 at zoom 100 gives a = 19, so
    // the cross runs from cx - 19 to cx + 19.
    a -= 1;
    b -= 1;
    PelgorHandle old = PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
    // An arrowhead is 5 pixels long, so an arm shorter than that cannot hold one and two plain
    // lines are drawn instead.
    if (thin || a < head || b < head) {
        PelgorMoveToEx(dc, cx - a, cy, nullptr);
        PelgorLineTo(dc, cx + a, cy);
        PelgorMoveToEx(dc, cx, cy - b, nullptr);
        PelgorLineTo(dc, cx, cy + b);
    } else {
        // four arrows, one to each side, drawn as one closed outline
        const PelgorPoint p[] = {
            {cx - a, cy},
            {cx - a + head, cy - head}, {cx - a + head, cy - shaft}, {cx - shaft, cy - shaft},
            {cx - shaft, cy - b + head}, {cx - head, cy - b + head}, {cx, cy - b},
            {cx + head, cy - b + head}, {cx + shaft, cy - b + head}, {cx + shaft, cy - shaft},
            {cx + a - head, cy - shaft}, {cx + a - head, cy - head}, {cx + a, cy},
            {cx + a - head, cy + head}, {cx + a - head, cy + shaft}, {cx + shaft, cy + shaft},
            {cx + shaft, cy + b - head}, {cx + head, cy + b - head}, {cx, cy + b},
            {cx - head, cy + b - head}, {cx - shaft, cy + b - head}, {cx - shaft, cy + shaft},
            {cx - a + head, cy + shaft}, {cx - a + head, cy + head}, {cx - a, cy},
        };
        // A polyline does not close itself, which is why the last point repeats the first. It also
        // fills nothing, so the word stays readable under the arrows.
        PelgorPolyline(dc, p, static_cast<int32_t>(std::size(p)));
    }
    if (old) PelgorSelectObject(dc, old);
}

void restore_saved_tool(int, classic_window_rec *record, int repaint)
{
    tag_sketch_state *s = model_window_state(record);
    // The saved entry is stored plus one so that 0 can mean "none": a stored 4 selects palette
    // entry 3, and a stored 1 selects entry 0.
    if (!s || !s->one_shot_tool) return;
    if (repaint) select_palette_tool(record, s->one_shot_tool - 1, 0);
    // Cleared with or without repaint, so one placement returns the palette at most once.
    s->one_shot_tool = 0;
}

// Redraws the whole line on each call instead of changing the previous one. The connector is an
// arrow record held in the window state, with its placed points behind it.
void draw_connector_feedback(classic_window_rec *record, int draw)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->sketch_child) return;
    PelgorHandle window = sketch_window_of(s);
    if (!draw) {
        PelgorDropBackBuffer(window);
        return;
    }
    tag_sketch_view *view = sketch_state_view(s);
    auto *c = reinterpret_cast<tag_arrow_object *>(s->connector);
    tag_node_object *tail = view ? sketch_node(view, c->from) : nullptr;
    if (!tail) return;
    PelgorDropBackBuffer(window);
    PelgorHandle dc = PelgorGetBackBufferDC(window, 1);
    if (!dc) return;
    tag_arrow_point *p = arrow_points(c);
    const int n = c->n_points;
    const double h = session_preferences().arrowhead_length > 0 ? session_preferences().arrowhead_length : 14;
    const double head_width = session_preferences().arrowhead_width > 0 ? session_preferences().arrowhead_width : 8;
    PelgorHandle old_pen = PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
    // n placed points make n + 1 segments: the first starts at the tail object's centre and the
    // last runs from the last placed point to the anchor. With no placed points there is a single
    // segment from tail to anchor.
    for (int i = 0; i <= n; i++) {
        int sx = i == 0 ? tail->x : p[i - 1].x, sy = i == 0 ? tail->y : p[i - 1].y;
        int ex = i < n ? p[i].x : s->anchor_x, ey = i < n ? p[i].y : s->anchor_y;
        if (s->tool == tool_rate && i < n) {
            // a flow runs along the axes: each placed point is squared to the one before
            if (std::abs(ex - sx) <= std::abs(ey - sy)) ex = sx;
            else ey = sy;
            // The squared point is written back into the connector, so the next segment starts
            // from the corrected position. This happens before the length test, so short segments
            // are squared too.
            p[i].x = static_cast<int16_t>(ex);
            p[i].y = static_cast<int16_t>(ey);
        }
        const double d = std::hypot(double(ex - sx), double(ey - sy));
        // A segment no longer than the arrowhead is left out, along with its corner mark. As h is
        // positive, this also keeps d above zero for the divisions below.
        if (d <= h) continue;
        if (i == n) {
            // The shaft stops where the arrowhead begins. From (0, 0) to (56, 0) with a 14 by 8
            // head, t is 0.75, so the base lies at (42, 0). The half width, 4, is laid off at
            // right angles, giving the corners (42, 4), (56, 0) and (42, -4).
            const double t = 1 - h / d;
            const int bx = sx + static_cast<int>(t * (ex - sx)), by = sy + static_cast<int>(t * (ey - sy));
            const double f = head_width / d / 2;
            const int ox = static_cast<int>(f * -(ey - sy)), oy = static_cast<int>(f * (ex - sx));
            PelgorMoveToEx(dc, to_x(s, sx), to_y(s, sy), nullptr);
            PelgorLineTo(dc, to_x(s, bx), to_y(s, by));
            PelgorPoint head[3] = {{to_x(s, bx + ox), to_y(s, by + oy)},
                                   {to_x(s, ex), to_y(s, ey)},
                                   {to_x(s, bx - ox), to_y(s, by - oy)}};
            PelgorHandle old_brush = nullptr;
            // The black brush is selected just for a filled arrowhead, and the null brush takes
            // its place again after the polygon.
            if (session_preferences().arrowhead_filled)
                old_brush = PelgorSelectObject(dc, PelgorGetStockObject(stock_black_brush));
            PelgorPolygon(dc, head, 3);
            if (old_brush) PelgorSelectObject(dc, PelgorGetStockObject(stock_null_brush));
        } else {
            PelgorMoveToEx(dc, to_x(s, sx), to_y(s, sy), nullptr);
            PelgorLineTo(dc, to_x(s, ex), to_y(s, ey));
            const int32_t cx = to_x(s, ex), cy = to_y(s, ey);
            PelgorEllipse(dc, cx - corner_radius, cy - corner_radius, cx + corner_radius, cy + corner_radius);
        }
    }
    if (old_pen) PelgorSelectObject(dc, old_pen);
    PelgorReleaseDCRecord(nullptr, dc);
}

void draw_move_feedback(classic_window_rec *record, int object, int32_t left, int32_t top, int draw)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->sketch_child) return;
    PelgorHandle window = sketch_window_of(s);
    // Removes the outline of the previous position. This comes before the draw test, so drawing
    // and removing share it.
    PelgorDropBackBuffer(window);
    if (!draw) return;
    tag_sketch_view *view = sketch_state_view(s);
    tag_node_object *n = view ? sketch_node(view, object) : nullptr;
    if (!n) return;
    // left and top are the corner, while the node holds half sizes: left 40 with a half width of
    // 25 puts the right side at 90. The sums are 64-bit to avoid overflow before scaling.
    outline(s, left, top, int64_t{left} + 2 * n->width, int64_t{top} + 2 * n->height);
    char text[32];
    snprintf(text, sizeof text, "%d,%d", left, top);
    show_sketch_position(record, text);
}

// Computes the new box without changing the node, so feedback can call it repeatedly from the same
// starting box. Each handle fixes either one or two sides or the centre, and the rest follows the
// pointer. Dragging past the fixed side gives a negative half size, which the limit at the end
// turns into 1.
void resized_box(const tag_node_object *n, int handle, int ex, int ey, int *x, int *y, int *half_width,
                 int *half_height)
{
    int cx = n->x, cy = n->y, hw = n->width, hh = n->height;
    switch (handle) {
    case 2:  // bottom centre: always a square
        // The top side stays and the centre moves halfway to the pointer. With cy = 100, hh = 20
        // and ey = 140 the top is 80, so cy becomes 110 and both half sizes 30. The later hh must
        // use the new cy, so the order matters.
        cy = (cy - hh + ey) / 2;
        hw = hh = ey - cy;
        break;
    case 9:
        cy = (cy - hh + ey) / 2;
        hw = ex - cx;
        hh = ey - cy;
        break;
    case 10:
        // Here the bottom side stays. With cy = 100, hh = 20 and ey = 60 the bottom is 120, so cy
        // becomes 90 and hh 30, giving a box from 60 to 120.
        cy = (cy + hh + ey) / 2;
        hw = ex - cx;
        hh = cy - ey;
        break;
    case 13:
        // The centre stays in both directions, so the opposite sides move as far as the dragged
        // ones.
        hw = ex - cx;
        hh = ey - cy;
        break;
    case 14:
        // The centre stays and the vertical distance sets both half sizes; ex has no effect.
        hh = ey - cy;
        hw = hh;
        break;
    case 15:
        hw = ex - cx;
        cy = (cy - hh + ey) / 2;
        hh = ey - cy;
        break;
    default:
        // The top-left corner stays and both centre coordinates move. With cx = 100, hw = 40 and
        // ex = 180 the left side is 60, so cx becomes 120 and hw 60.
        cx = (cx - hw + ex) / 2;
        cy = (cy - hh + ey) / 2;
        hw = ex - cx;
        hh = ey - cy;
        break;
    }
    *x = cx;
    *y = cy;
    *half_width = std::max(1, hw);
    *half_height = std::max(1, hh);
}

void draw_resize_feedback(classic_window_rec *record, int draw)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->sketch_child) return;
    PelgorHandle window = sketch_window_of(s);
    PelgorDropBackBuffer(window);
    tag_node_object *n = draw ? sketch_node(sketch_state_view(s), s->current_object) : nullptr;
    if (!n) return;
    int cx, cy, hw, hh;
    // The box is worked out from the node's stored size and the pointer in selection_x2 and
    // selection_y2. The node is not written, so each call starts from the size before the drag.
    resized_box(n, s->resize_handle, s->selection_x2, s->selection_y2, &cx, &cy, &hw, &hh);
    outline(s, cx - hw, cy - hh, cx + hw, cy + hh);
    char text[32];
    snprintf(text, sizeof text, "%dx%d", 2 * hw, 2 * hh);
    show_sketch_position(record, text);
}

void draw_band_feedback(classic_window_rec *record, int draw)
{
    tag_sketch_state *s = model_window_state(record);
    // With the toolkit_gui preference set this draws nothing and leaves the back buffer alone.
    if (!s || !s->sketch_child || session_preferences().toolkit_gui) return;
    PelgorHandle window = sketch_window_of(s);
    PelgorDropBackBuffer(window);
    if (!draw) return;
    PelgorHandle dc = PelgorGetBackBufferDC(window, 1);
    if (!dc) return;
    // The pointer may be dragged in any direction, so the corners are put in order first: corners
    // at x = 90 and x = 40 give a left side from 40 and a right side from 90.
    const int32_t l = to_x(s, std::min(s->selection_x1, s->selection_x2)),
                  r = to_x(s, std::max(s->selection_x1, s->selection_x2));
    const int32_t t = to_y(s, std::min(s->selection_y1, s->selection_y2)),
                  b = to_y(s, std::max(s->selection_y1, s->selection_y2));
    PelgorSelectObject(dc, PelgorGetStockObject(stock_null_brush));
    PelgorHandle dotted = PelgorCreatePen(pen_dot, 1, PelgorGetSysColor(colour_window_text));
    // If the pen cannot be created the band is drawn with the stock black pen instead.
    PelgorHandle old = PelgorSelectObject(dc, dotted ? dotted : PelgorGetStockObject(stock_black_pen));
    PelgorRectangle(dc, l, t, r, b);
    // The old pen goes back before the dotted one is deleted, as a GDI object must not be deleted
    // while selected. The stock pen is not ours to delete, hence the test on dotted.
    if (old) PelgorSelectObject(dc, old);
    if (dotted) PelgorDeleteObject(dotted);
    PelgorReleaseDCRecord(nullptr, dc);
}
