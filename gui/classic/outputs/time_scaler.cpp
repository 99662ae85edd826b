// The time scaler's arithmetic between axis times and pixel positions, and its window.
#include "gui/classic/outputs/time_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/time_axis_page.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "engine/session/value_caches.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

constexpr int32_t stock_black_brush = 4, stock_null_brush = 5, stock_black_pen = 7;
constexpr uint32_t scaler_draw_marker = 1024;  // posted by the paint: the marker goes on the back buffer
// Compared with a strict less-than in scaler_hit, so an end is caught up to 2 pixels away and the
// marker up to 3.
constexpr int32_t end_tolerance = 3, marker_tolerance = 4, marker_half = 3;
constexpr double position_limit = 2147483647.0;

// One geometry serves the whole module. The mouse handlers change it before they ask for a
// repaint, and the paint and the marker drawing read it, so a position has to be stored here
// before its strip or buffer is refreshed. It outlives the window.
tag_scaler_geometry geometry;
PelgorHandle scaler = nullptr;
// The marker lives on the window's back buffer, which every paint lays over the bar; the
// buffer is made again only when it was dropped (a move of the marker, a new size).
bool marker_on_buffer = false;

// The margin is taken off both sides: a width of 220 with margin 10 leaves 200 pixels. In a very
// narrow window the result can be zero or negative, which grid_steps and snap_axis_times check
// for.
int32_t usable_length(const tag_scaler_geometry &g) { return g.width - 2 * g.margin; }

// The whole steps a distance of d pixels from an end stands for, rounded to the nearest.
double grid_steps(const tag_scaler_geometry &g, int32_t d)
{
    const int32_t length = usable_length(g);
    if (length <= 0) return 0;
    // Adding half the length before the truncation does the rounding. With length 200 and 50
    // steps, d = 33 gives (1650 + 100) / 200 = 8.75, so 8 steps, and d = 35 gives 9.25, so 9.
    const int32_t half = length / 2;
    return std::trunc((static_cast<double>(d) * g.steps + half) / length);
}

// The low 16 bits are read as signed, because a captured mouse can be left of the window: 0xFFF6
// is -10. Read as unsigned it would be 65526, and a drag would jump to the right end.
int32_t mouse_x(int64_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
int32_t mouse_y(int64_t lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }

// The strip of the bar between two positions is drawn again.
void invalidate_strip(PelgorHandle window, const tag_scaler_geometry &g, int32_t a, int32_t b)
{
    if (!window) return;
    // The min and max let the positions come in either order, and the padding covers the outline
    // at both edges: 40 and 55 give a strip from 39 to 57. The background is erased too, since
    // paint fills only the bar and would leave the old black where it shrank.
    PelgorRect strip{std::min(a, b) - 1, g.bar_top, std::max(a, b) + 2, g.bar_top + g.half_height + 1};
    PelgorInvalidateRect(window, &strip, 1);
}

void paint(PelgorHandle window)
{
    PelgorPaintStruct paint{};
    PelgorHandle dc = PelgorBeginPaint(window, &paint);
    if (!dc) return;
    const tag_scaler_geometry &g = geometry;
    PelgorSelectObject(dc, PelgorGetStockObject(stock_black_brush));
    PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
    PelgorRectangle(dc, g.x_start, g.bar_top, g.x_end, g.bar_top + g.half_height);
    // The marker is drawn by a later message instead of inside this paint. That message
    // invalidates the window once the marker is on the buffer, and the paint that follows finds
    // marker_on_buffer set and posts nothing, which ends the cycle.
    if (!marker_on_buffer) PostMessageEmulation(window, scaler_draw_marker, 0, 0);
    PelgorEndPaint(window, dc);
}

void draw_marker_on_back_buffer(PelgorHandle window)
{
    // Several paints may each have posted the message before the first is handled; the later ones
    // stop here. When no context is obtained the flag stays false, so the next paint posts again.
    if (marker_on_buffer) return;
    PelgorHandle dc = PelgorGetBackBufferDC(window, 1);
    if (!dc) return;
    draw_time_marker(window, dc);
    PelgorReleaseDC(window, dc);
    PelgorInvalidateRect(window, nullptr, 0);
}

// The page's text of a mark shows its new time, and the shown values follow.
void show_mark_time(model_hnd model, int mark, const tag_axis_times &t)
{
    const int32_t item = mark == scaler_mark_start ? axis_item_start
                         : mark == scaler_mark_end ? axis_item_end
                                                   : axis_item_marker;
    const double value = mark == scaler_mark_start ? t.axis_start : mark == scaler_mark_end ? t.axis_end : t.time_marker;
    show_time_axis_fields(model, item, 1, value);
}

void press(PelgorHandle window, model_hnd model, int32_t x, int32_t y)
{
    tag_axis_times t{};
    // When the model's times can't be read, the press does nothing: no mark is picked and the
    // mouse is not captured.
    if (!read_axis_times(model, &t)) return;
    scaler_hit(&geometry, t, x, y);
    // The capture is taken whether or not a mark was hit, and release gives it back on button up.
    // It keeps the moves coming while the mouse is outside the window.
    PelgorSetCapture(window);
}

void move(model_hnd model, uint64_t wparam, int32_t x)
{
    constexpr uint64_t left_button = 1;
    if (!(wparam & left_button)) return;
    tag_axis_times t{};
    if (!read_axis_times(model, &t)) return;
    int32_t old_x = 0;
    // scaler_drag changes both the geometry and the local times. The times are written to the
    // model before the redraw and the page's text, and time_scaler_mark_moved relies on the
    // geometry already holding the new position, as it gets only the old one.
    const int mark = scaler_drag(&geometry, &t, x, &old_x);
    if (mark < 0) return;
    write_axis_times(model, t);
    time_scaler_mark_moved(mark, old_x);
    show_mark_time(model, mark, t);
}

void release()
{
    geometry.drag_start = geometry.drag_end = geometry.drag_marker = false;
    PelgorReleaseCapture();
    // The display values are reset once, when the button comes up, and not on each move of the
    // drag.
    if (session_live_state() == 0) reset_display_values(-1, values_live, 0);
}

}  // namespace

tag_scaler_geometry &time_scaler_geometry() { return geometry; }

void time_scaler_mark_moved(int mark, int32_t old_x)
{
    PelgorHandle window = scaler;
    if (!window) return;
    if (mark == scaler_mark_marker) {
        // The first call drops the old buffer, and the old marker with it, and returns a fresh
        // context; the second draws the marker there. If no context comes back, marker_on_buffer
        // is still false and the paint caused by the invalidation below posts for the marker
        // again.
        if (PelgorHandle dc = draw_time_marker(window, nullptr)) {
            draw_time_marker(window, dc);
            PelgorReleaseDC(window, dc);
        }
        PelgorInvalidateRect(window, nullptr, 0);
        return;
    }
    invalidate_strip(window, geometry, old_x, mark == scaler_mark_start ? geometry.x_start : geometry.x_end);
}
PelgorHandle time_scaler_window() { return scaler; }
bool time_scaler_dragging() { return geometry.drag_start || geometry.drag_end || geometry.drag_marker; }

// A client of 225 by 40 gives a width of 220 and a bar from y = 1 to 21, with the marker's box
// below it. The mark positions are not touched, so place_scaler_marks has to run for them to
// follow a new width.
void size_scaler(tag_scaler_geometry *g, int32_t client_width, int32_t client_height)
{
    g->half_height = client_height / 2;
    g->bar_top = 1;
    g->margin = 10;
    g->width = client_width - 5;
}

int32_t scaler_int_position(int k, double x)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, as it
    // is for values outside the 32-bit range.
    if (std::isnan(x)) return 0;
    if (x > position_limit || x < -position_limit) {
        report(0, msg_warning, GetResourceString(msg_scaler_position_overflow), k);
        return x > 0 ? static_cast<int32_t>(position_limit) : -static_cast<int32_t>(position_limit);
    }
    return static_cast<int32_t>(x);
}

double scaler_scale(const tag_scaler_geometry &g, const tag_axis_times &t)
{
    const double range = t.last - t.first;
    // Written as a negated test so that a NaN range also takes the scale of 1, and an empty range
    // never divides by zero.
    if (!(range > 0) || g.width == 0) return 1;
    return usable_length(g) / range;
}

// The start is measured from the left margin, the end and the marker back from the right one,
// matching scaler_start_time and scaler_end_time. With width 220, margin 10 and times 0 to 50 the
// scale is 4: a start of 10 lands at 50, an end of 40 at 170 and a marker at 50 at 210. The step
// is corrected first because the step count divides by it.
void place_scaler_marks(tag_scaler_geometry *g, tag_axis_times *t)
{
    if (!(t->step > 0)) t->step = 1;
    const double scale = scaler_scale(*g, *t);
    g->x_start = scaler_int_position(scaler_mark_start, (t->axis_start - t->first) * scale + g->margin);
    g->x_end = scaler_int_position(scaler_mark_end, g->width - g->margin - (t->last - t->axis_end) * scale);
    g->x_marker = scaler_int_position(scaler_mark_marker, g->width - g->margin - (t->last - t->time_marker) * scale);
    g->steps = (t->last - t->first) / t->step;
}

// Relies on g.steps, set by place_scaler_marks or scaler_hit. With 200 usable pixels, 50 steps of
// 1 and first = 0, position 50 is 40 pixels in and gives time 10. Without usable length the result
// is first.
double scaler_start_time(const tag_scaler_geometry &g, const tag_axis_times &t, int32_t x)
{
    return t.first + t.step * grid_steps(g, x - g.margin);
}

// Counts steps back from last, so this grid differs from the start's when the range is no whole
// number of steps: for 0 to 10 by 3 the start falls on 0, 3, 6, 9 and the end on 10, 7, 4, 1.
double scaler_end_time(const tag_scaler_geometry &g, const tag_axis_times &t, int32_t x)
{
    return t.last - t.step * grid_steps(g, g.width - g.margin - x);
}

void snap_axis_times(const tag_scaler_geometry &g, tag_axis_times *t)
{
    // Without usable length, grid_steps returns 0 for any position and the times would be replaced
    // by first and last; they are left alone instead.
    if (g.width == 0 || usable_length(g) <= 0) return;
    t->axis_start = scaler_start_time(g, *t, g.x_start);
    t->axis_end = scaler_end_time(g, *t, g.x_end);
    if (t->axis_start >= t->axis_end) t->axis_end = t->axis_start + t->step;
    t->time_marker = scaler_end_time(g, *t, g.x_marker);
}

// The start stays at least one step below the end and the end one step above the start, while the
// marker is held only by first and last. For an unknown button nothing is written, neither the
// times nor *moved and *old_x.
int step_axis_time(tag_scaler_geometry *g, tag_axis_times *t, int32_t button, int *moved, int32_t *old_x)
{
    const double s = t->step, scale = scaler_scale(*g, *t);
    const int32_t m = g->margin, wd = g->width;
    auto from_start = [&](double time) { return static_cast<int32_t>(m + (time - t->first) * scale); };
    auto from_end = [&](double time) { return static_cast<int32_t>(wd - m - (t->last - time) * scale); };
    double *time = nullptr;
    int32_t *position = nullptr;
    double value = 0;
    bool forward = false;
    switch (button) {
    case axis_item_start_minus: value = std::max(t->axis_start - s, t->first); time = &t->axis_start; break;
    case axis_item_start_plus:
        value = std::min(t->axis_start + s, t->axis_end - s);
        time = &t->axis_start;
        forward = true;
        break;
    case axis_item_end_minus: value = std::max(t->axis_end - s, t->axis_start + s); time = &t->axis_end; break;
    case axis_item_end_plus:
        value = std::min(t->axis_end + s, t->last);
        time = &t->axis_end;
        forward = true;
        break;
    case axis_item_marker_minus: value = std::max(t->time_marker - s, t->first); time = &t->time_marker; break;
    case axis_item_marker_plus:
        value = std::min(t->time_marker + s, t->last);
        time = &t->time_marker;
        forward = true;
        break;
    default: return 0;
    }
    *time = value;
    int32_t x = 0;
    if (time == &t->axis_start) {
        position = &g->x_start;
        x = from_start(value);
    } else {
        position = time == &t->axis_end ? &g->x_end : &g->x_marker;
        x = from_end(value);
    }
    *old_x = *position;
    *moved = forward ? x > *position : x < *position;
    if (*moved) *position = x;
    return 1;
}

void toggle_axis_range(tag_axis_times *t)
{
    // The comparison is exact, so only the full range switches to the runs' range; a partly
    // narrowed axis goes to the full range first. Only the times change here, and the positions
    // wait for place_scaler_marks.
    if (t->axis_start == t->first && t->axis_end == t->last) {
        t->axis_start = t->runs_first;
        t->axis_end = t->runs_last;
    } else {
        t->axis_start = t->first;
        t->axis_end = t->last;
    }
    t->time_marker = t->axis_end;
}

int scaler_hit(tag_scaler_geometry *g, const tag_axis_times &t, int32_t x, int32_t y)
{
    // The step count is refreshed at each press because the drag's conversions from pixels to
    // times use it. A step of 0 or less counts as 1.
    g->steps = t.step > 0 ? (t.last - t.first) / t.step : t.last - t.first;
    g->drag_start = g->drag_end = g->drag_marker = false;
    const int32_t bar_bottom = g->bar_top + g->half_height;
    // The start is tested first and wins when both ends are in reach. The ends answer only above
    // the bar's bottom and the marker only below it, so a press exactly on that row picks nothing.
    if (std::abs(g->x_start - x) < end_tolerance && y < bar_bottom) g->drag_start = true;
    else if (std::abs(g->x_end - x) < end_tolerance && y < bar_bottom) g->drag_end = true;
    else if (std::abs(g->x_marker - x) < marker_tolerance && y > bar_bottom) g->drag_marker = true;
    return g->drag_start || g->drag_end || g->drag_marker;
}

int scaler_drag(tag_scaler_geometry *g, tag_axis_times *t, int32_t x, int32_t *old_x)
{
    // The inner max keeps the upper bound from falling below the lower one in a window narrower
    // than its two margins; std::clamp requires that order.
    x = std::clamp(x, g->margin, std::max(g->margin, g->width - g->margin));
    // Crossing changes which mark is held, not the marks themselves. With the start at 50 and the
    // end at 80, a start drag to 85 moves the end to 85 and leaves the start at 50, so the start
    // never passes the end.
    if (g->drag_start && x >= g->x_end) {
        g->drag_start = false;
        g->drag_end = true;
    } else if (g->drag_end && x <= g->x_start) {
        g->drag_end = false;
        g->drag_start = true;
    }
    if (g->drag_start) {
        *old_x = g->x_start;
        g->x_start = x;
        t->axis_start = scaler_start_time(*g, *t, x);
        return scaler_mark_start;
    }
    if (g->drag_end) {
        *old_x = g->x_end;
        g->x_end = x;
        t->axis_end = scaler_end_time(*g, *t, x);
        return scaler_mark_end;
    }
    if (g->drag_marker) {
        *old_x = g->x_marker;
        g->x_marker = x;
        t->time_marker = scaler_end_time(*g, *t, x);
        return scaler_mark_marker;
    }
    return -1;
}

PelgorHandle draw_time_marker(PelgorHandle window, PelgorHandle context)
{
    if (!context) {
        PelgorDropBackBuffer(window);
        marker_on_buffer = false;
        return PelgorGetBackBufferDC(window, 0);
    }
    // Set only for the scaler's own window: a marker drawn for another window says nothing about
    // this buffer.
    if (window == scaler) marker_on_buffer = true;
    const tag_scaler_geometry &g = geometry;
    const int32_t x = g.x_marker, y0 = g.bar_top + g.half_height / 2, below = g.bar_top + g.half_height;
    PelgorSelectObject(context, classic_colours().shadow_pen);
    PelgorMoveToEx(context, x - marker_half, y0, nullptr);
    PelgorLineTo(context, x + marker_half, y0);
    PelgorMoveToEx(context, x, y0 - marker_half, nullptr);
    PelgorLineTo(context, x, y0 + marker_half);
    // The null brush leaves the box hollow, and the shadow pen is still selected for its outline.
    // The stock brush and pen chosen afterwards keep the context from holding on to the shadow
    // pen.
    PelgorSelectObject(context, PelgorGetStockObject(stock_null_brush));
    PelgorRectangle(context, x - marker_half, below + 1, x + marker_half, below + 7);
    PelgorSelectObject(context, PelgorGetStockObject(stock_black_brush));
    PelgorSelectObject(context, PelgorGetStockObject(stock_black_pen));
    return context;
}

int64_t time_scaler_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    // The handle is stored before the shared sizing code runs; creation differs from a resize or a
    // font change only in having no buffer to drop.
    case wm_create: scaler = window; [[fallthrough]];
    case wm_size:
    case wm_set_font: {
        PelgorRect client{};
        PelgorGetClientRect(window, &client);
        size_scaler(&geometry, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom));
        // the buffer keeps the size it was made with
        if (message != wm_create) PelgorDropBackBuffer(window);
        marker_on_buffer = false;
        return 0;
    }
    case wm_destroy:
        // The handle is cleared only if it is still this window's, so the end of an older window
        // can't unlist a newer one. The drag flags are cleared as well, because the geometry
        // survives and a new scaler would otherwise start in the middle of a drag.
        if (scaler == window) scaler = nullptr;
        marker_on_buffer = false;
        geometry.drag_start = geometry.drag_end = geometry.drag_marker = false;
        return 0;
    case wm_paint: paint(window); return 0;
    // the scaler stays in the control panel across models: the mouse moves the marks of
    // the model current now
    case wm_mouse_move: move(session_model(), wparam, mouse_x(lparam)); return 0;
    case wm_left_down: press(window, session_model(), mouse_x(lparam), mouse_y(lparam)); return 0;
    case wm_left_up: release(); return 0;
    case scaler_draw_marker: draw_marker_on_back_buffer(window); return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
