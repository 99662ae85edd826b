// The lookup dialog's plot: painting the buffer and editing its points with the mouse.
#include "gui/classic/equations/lookup_plot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/equations/lookup_dialog.h"
#include "engine/model/lookup_edit.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "engine/analysis/refmode_edit.h"
#include "engine/session/session.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

// Runs the lookup plot window: lookup_plot_proc hands mouse messages to press, move and release,
// and paint requests to paint. The gesture in progress lives in lookup_plot_state, which press
// fills, move advances and release ends. Pixels and values are converted through the axis bounds
// in lookup_edit, so a change of bounds alters the result of the next conversion. Point edits go
// through edit_lookup_point, while a band drag writes the bounds directly. Painting reads the same
// buffer and clips the joined line to the bounds.
tag_lookup_plot_state lookup_plot_state = {-1, -1, 0, lookup_no_point};

namespace {

constexpr int32_t stock_black_brush = 4, stock_null_brush = 5, stock_black_pen = 7;
constexpr uint32_t rop_pattern_copy = 0xF00021;
constexpr uint32_t colour_frame = 0x808080, colour_reference = 0xC0C0C0, colour_points = 0xFF0000;
constexpr int32_t pen_dotted = 2;
constexpr uint64_t mouse_shift = 4, mouse_control = 8;
constexpr int32_t key_alt = 274;
constexpr uint16_t key_held = 0xF000;
constexpr int32_t delete_cursor_id = 101;
constexpr int hit_distance = 3;     // a point within 2 pixels of the press is hit
constexpr int sweep_reach = 8;      // a sweep sets the first point this far right of the mouse
constexpr uint8_t option_run_at_release = 0x10;  // the model's "re-simulate only at release"

// The low 16 bits are read as signed because a captured mouse can go left of or above the window:
// 0xFFFF is -1, not 65535.
int32_t mouse_x(int64_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
int32_t mouse_y(int64_t lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }

// Divisor for the pixel conversions. Equal bounds, or a difference that is infinite or not a
// number, give 1, so the division has a usable divisor; reversed bounds keep their negative
// difference.
float span(float low, float high)
{
    float s = high - low;
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

// Both bounds count as inside. A coordinate that is not a number fails the comparisons and is
// treated as outside.
bool inside(float x, float y)
{
    return x >= lookup_edit.xmin && x <= lookup_edit.xmax && y >= lookup_edit.ymin && y <= lookup_edit.ymax;
}

// The buffer holds the x values first and the y values from index capacity on: with a capacity of
// 100, point 3 is at 3 and 103. The caller keeps i below count and makes sure the buffer exists.
float point_x(int i) { return lookup_edit.points[i]; }
float point_y(int i) { return lookup_edit.points[lookup_edit.capacity + i]; }

// The x value on a whole number of x steps from xmin, in reference-mode editing.
float snapped(float x)
{
    if (!lookup_edit.refmode) return x;
    return static_cast<float>(snap_to_time_step(x, lookup_edit.xmin, lookup_edit.xstep));
}

// The point under the pointer, kept to the digits a pixel tells: a clicked or dragged point
// is the one the user pointed at, not every digit of the float its pixel gives (its x on a
// whole number of x steps in reference-mode editing).
float pointed_x(const PelgorRect &rect, int32_t px)
{
    const float x = lookup_x_value(rect, px);
    if (lookup_edit.refmode) return snapped(x);
    return lookup_pointer_value(x, lookup_edit.xmin, lookup_edit.xmax, static_cast<int32_t>(rect.right - rect.left));
}

float pointed_y(const PelgorRect &rect, int32_t py)
{
    return lookup_pointer_value(lookup_y_value(rect, py), lookup_edit.ymin, lookup_edit.ymax,
                                static_cast<int32_t>(rect.bottom - rect.top));
}

void repaint(PelgorHandle window)
{
    if (window) PelgorInvalidateRect(window, nullptr, 1);
}

// Shows the position in dialog items 843 and 859. In reference-mode editing the x format comes
// from the language file, so that string has to hold exactly one floating-point conversion for the
// one double passed. Text beyond 63 characters is cut.
int64_t show_readout(PelgorHandle dialog, float x, float y)
{
    if (!dialog) return 0;
    char text[64];
    const bool refmode = lookup_edit.refmode != 0;
    snprintf(text, sizeof text, refmode ? GetResourceString(msg_lookup_refmode_x) : "x=%4.4g", static_cast<double>(x));
    PelgorSetDlgItemText(dialog, 843, text);
    snprintf(text, sizeof text, refmode ? "val=%4.4g" : "y=%4.4g", static_cast<double>(y));
    PelgorSetDlgItemText(dialog, 859, text);
    return 1;
}

// The delete mode's cursor, loaded on first use while the plot lives.
PelgorHandle shown_delete_cursor = nullptr;

// A failed load leaves the handle null, so the next call tries again. The window's destroy message
// frees the cursor.
PelgorHandle delete_cursor()
{
    if (!shown_delete_cursor) shown_delete_cursor = PelgorSafeLoadCursor(delete_cursor_id);
    return shown_delete_cursor;
}

// Returns the press to idle but leaves band_mode alone, so whoever ends a band clears that too.
// Callers must read the anchors and the pressed point before calling this.
void drop_press()
{
    lookup_plot_state.anchor_a = -1;
    lookup_plot_state.anchor_b = -1;
    lookup_plot_state.pressed = lookup_no_point;
}

// Decides which gesture begins. The capture comes first so that moves and the release still arrive
// when the pointer leaves the window. Shift is tested before Control and Alt and wins when held
// with them; a band press returns before the search for a point.
void press(PelgorHandle window, uint64_t keys, int32_t mx, int32_t my)
{
    tag_lookup_plot_state &s = lookup_plot_state;
    PelgorSetCapture(window);
    if (keys & mouse_shift) {
        s.band_mode = 1;
        // Both ends start at the press, so a band that is not dragged has equal ends and release
        // leaves the axis as it was.
        s.anchor_a = s.anchor_b = mx;
        repaint(window);
        return;
    }
    if ((keys & mouse_control) || (static_cast<uint16_t>(PelgorGetKeyState(key_alt)) & key_held)) {
        s.band_mode = 2;
        s.anchor_a = s.anchor_b = my;
        repaint(window);
        return;
    }
    const PelgorRect rect = lookup_plot_rect(window);
    // Moves the real pointer to the snapped column, so the hit test below and a point added at
    // release work from the same x. With x from 0 to 10 over 200 pixels starting at pixel 10, a
    // press at 94 means 4.2; if that snaps to 4, the pointer goes to pixel 90.
    if (lookup_edit.refmode && lookup_edit.xstep > 0) {
        const int32_t snapped_x = lookup_x_pixel(rect, snapped(lookup_x_value(rect, mx)));
        if (snapped_x != mx) {
            PelgorPoint screen{snapped_x, my};
            PelgorClientToScreen(window, &screen);
            PelgorSetCursorPos(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y));
            mx = snapped_x;
        }
    }
    s.pressed = lookup_no_point;
    int beside = 0;  // points in the press's column that the press misses
    for (int i = 0; i < lookup_edit.count; i++) {
        const int32_t px = lookup_x_pixel(rect, point_x(i));
        if (!(px + hit_distance > mx && px < mx + hit_distance)) continue;
        const int32_t py = lookup_y_pixel(rect, point_y(i));
        if (py + hit_distance > my && py < my + hit_distance) {
            s.pressed = static_cast<uint16_t>(i);
            break;
        }
        // two points in one column, neither hit: which one was meant is not known
        if (++beside > 1) {
            // The anchors have not been set for this press, so the moves that follow neither drag
            // nor sweep, and no point is added at release.
            PelgorReleaseCapture();
            return;
        }
    }
    // A normal press on a point leaves the anchors unset, so the first move drags it at once. In
    // delete mode they are set even on a hit, which lets move call off the deletion once the
    // pointer has strayed.
    if (lookup_dialog_state.delete_mode || s.pressed == lookup_no_point) {
        s.anchor_a = mx;
        s.anchor_b = my;
    }
    repaint(window);
}

// Runs for moves with and without a button down. An idle move updates the cursor and the readout
// and then stops before the sweep search.
void move(PelgorHandle window, int32_t mx, int32_t my)
{
    tag_lookup_plot_state &s = lookup_plot_state;
    PelgorSetCursor(window, lookup_dialog_state.delete_mode && !s.band_mode ? delete_cursor()
                                                                             : PelgorLoadStockCursor(nullptr, cursor_arrow));
    if (s.band_mode) {
        const int horizontal = s.band_mode == 2;
        // With draw 0 this drops the back buffer holding the old lines; the second call then
        // paints a new one with the fixed end and the new moving end.
        draw_zoom_lines(window, horizontal, s.anchor_a, s.anchor_b, 0);
        s.anchor_b = s.band_mode == 1 ? mx : my;
        draw_zoom_lines(window, horizontal, s.anchor_b, s.anchor_a, 1);
        return;
    }
    if (s.anchor_a != -1) {
        // Up to 3 pixels on both axes still counts as a click. From a press at (50, 60), a move to
        // (53, 58) changes nothing, while (54, 60) goes on to cancel or sweep.
        if (std::abs(mx - s.anchor_a) <= hit_distance && std::abs(my - s.anchor_b) <= hit_distance) return;
        if (lookup_dialog_state.delete_mode) {
            // Forgets the point, so the release that follows deletes nothing.
            drop_press();
        } else {
            // the sweep starts where the press was
            mx = s.anchor_a;
            my = s.anchor_b;
            // The pair -1 and 0 marks a sweep and differs from the idle pair -1 and -1. The test
            // before the search below relies on that difference, so drop_press cannot be used
            // here.
            s.anchor_a = -1;
            s.pressed = lookup_no_point;
            s.anchor_b = 0;
        }
    }
    const PelgorRect rect = lookup_plot_rect(window);
    const float x = pointed_x(rect, mx), y = pointed_y(rect, my);
    show_readout(lookup_dialog_state.dialog, x, y);
    if (s.pressed != lookup_no_point) {
        // The two numbers after the index pick the edit: 0 and 1 here and in the sweep change an
        // existing point, while release passes 1 and 0 to delete and -1 and 0 to add.
        edit_lookup_point(window, 0, s.pressed, 0, 1, x, y);
        return;
    }
    // Lets a sweep alone through: an idle plot has anchor_b at -1 and returns here, so hovering
    // changes no point.
    if (s.anchor_a != -1 || s.anchor_b != 0) return;
    for (int i = 0; i < lookup_edit.count; i++) {
        const int32_t px = lookup_x_pixel(rect, point_x(i));
        // Takes the first point in buffer order whose column lies 0 to 8 pixels right of the
        // mouse: at 100, columns 100 to 108 qualify. It keeps its own x and takes the pointer's y.
        if (px >= mx && px <= mx + sweep_reach) {
            edit_lookup_point(window, 0, i, 0, 1, point_x(i), y);
            return;
        }
    }
}

// Ends the gesture that press began. A band zooms its axis and returns early; otherwise the
// release deletes, adds or finishes a drag, and the press is dropped last because those branches
// read it.
void release(PelgorHandle window, int32_t mx, int32_t my)
{
    tag_lookup_plot_state &s = lookup_plot_state;
    const PelgorRect rect = lookup_plot_rect(window);
    if (s.band_mode) {
        // The ends are copied and ordered before drop_press resets them, so a band can be dragged
        // in either direction.
        const int32_t low = std::min(s.anchor_a, s.anchor_b), high = std::max(s.anchor_a, s.anchor_b);
        const uint16_t band = s.band_mode;
        drop_press();
        s.band_mode = 0;
        PelgorReleaseCapture();
        PelgorDropBackBuffer(window);
        // A band without width would make both bounds equal, so it changes nothing.
        if (low == high) return;
        if (band == 1) {
            // Both values are computed before either bound is stored, because the conversion reads
            // both bounds. With x from 0 to 100 over 200 pixels, a band at 50 to 150 pixels from
            // the left gives 25 and 75; storing 25 first would turn the second into 81.25. The
            // ends are not limited to the plot, so a band dragged past its edge gives a value
            // beyond the old bound.
            const float xmin = lookup_x_value(rect, low), xmax = lookup_x_value(rect, high);
            lookup_edit.xmin = xmin;
            lookup_edit.xmax = xmax;
        } else {
            // Pixels grow downwards while y grows upwards, so the lower bound comes from the
            // higher pixel.
            const float ymin = lookup_y_value(rect, high), ymax = lookup_y_value(rect, low);
            lookup_edit.ymin = ymin;
            lookup_edit.ymax = ymax;
        }
        lookup_edit.outside = 0;
        autoscale_lookup_axes(window, 0);
        return;
    }
    if (lookup_dialog_state.delete_mode) {
        if (s.pressed != lookup_no_point) {
            // A deletion has no new position, so both coordinates are passed as the missing value.
            const auto missing = static_cast<float>(missing_value);
            edit_lookup_point(window, 0, s.pressed, 1, 0, missing, missing);
        }
    } else if (s.pressed == lookup_no_point && s.anchor_a != -1) {
        // Reached when the pointer stayed within the click distance, since a sweep has already set
        // anchor_a to -1. The new point takes the release position, not that of the press.
        edit_lookup_point(window, 0, 0, -1, 0, pointed_x(rect, mx), pointed_y(rect, my));
    } else if (tag_model_block *m = model_head(session_model()); m && (m->model_options & option_run_at_release)) {
        // A drag or sweep made its edits during the moves, so with this option set the release
        // applies the live lookup once. Without a session model the branch is skipped.
        apply_live_lookup(1, session_live_state());
    }
    drop_press();
    PelgorReleaseCapture();
    repaint(window);
}

void paint(PelgorHandle window)
{
    tag_draw_context *context = get_paint_context(window);
    if (!context) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const auto width = static_cast<int32_t>(client.right), height = static_cast<int32_t>(client.bottom);
    const int32_t mx = lookup_dialog_state.margin_x, my = lookup_dialog_state.margin_y;
    PelgorHandle dc = context->drawing_device;
    PelgorSelectObject(dc, classic_colours().button_face_brush);
    // The four strips fill the margins without overlapping. In a 200 by 100 window with margins 20
    // and 10, the left strip covers x 0 to 20 at full height, the top one x 20 to 200, the right
    // one x 180 to 200 from y 10 down, and the bottom one x 20 to 180 from y 90.
    PelgorPatBlt(dc, 0, 0, mx, height, rop_pattern_copy);
    PelgorPatBlt(dc, mx, 0, width - mx, my, rop_pattern_copy);
    PelgorPatBlt(dc, width - mx, my, mx, height - my, rop_pattern_copy);
    PelgorPatBlt(dc, mx, height - my, width - 2 * mx, my, rop_pattern_copy);
    PelgorSelectObject(dc, PelgorGetStockObject(stock_black_brush));
    const PelgorRect rect = lookup_plot_rect(window);
    paint_lookup_plot(window, context, &rect, nullptr);
    release_draw_context(context);
}

// Where the segment between two points meets the ranges, at parameter t (1 at the first).
struct segment_end {
    double t;
    int32_t x, y;
};

}  // namespace

// The margins come off both sides: a 300 by 200 client area with margins 40 and 20 gives left 40,
// top 20, right 260 and bottom 180. A window smaller than its margins gives a reversed rectangle,
// for which the value conversions use a size of 1.
PelgorRect lookup_plot_rect(PelgorHandle window)
{
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const int32_t mx = lookup_dialog_state.margin_x, my = lookup_dialog_state.margin_y;
    return {mx, my, client.right - mx, client.bottom - my};
}

// The offset is cut to a whole pixel towards zero: with x from 0 to 10 over 200 pixels from pixel
// 10, x 4.99 is 99.8 pixels along and lands on 109. Values outside the bounds give pixels outside
// rect; the limit of 1e8 keeps the cast within 32 bits.
int32_t lookup_x_pixel(const PelgorRect &rect, float x)
{
    const float ratio = (x - lookup_edit.xmin) / span(lookup_edit.xmin, lookup_edit.xmax);
    const float pixels = ratio * static_cast<float>(rect.right - rect.left);
    return static_cast<int32_t>(rect.left) + static_cast<int32_t>(std::fmax(std::fmin(pixels, 1e8f), -1e8f));
}

// The ratio is turned round so that ymax falls on the top edge. With y from 0 to 100 and rect from
// 10 to 110, y 25 gives 0.75 of the height, which is pixel 85.
int32_t lookup_y_pixel(const PelgorRect &rect, float y)
{
    const float ratio = 1.0f - (y - lookup_edit.ymin) / span(lookup_edit.ymin, lookup_edit.ymax);
    const double pixels = static_cast<double>(ratio) * static_cast<double>(rect.bottom - rect.top);
    return static_cast<int32_t>(rect.top) + static_cast<int32_t>(std::fmax(std::fmin(pixels, 1e8), -1e8));
}

// Pixels outside rect give values beyond the bounds. The plain difference is used here instead of
// span, so equal bounds give xmin for each pixel.
float lookup_x_value(const PelgorRect &rect, int32_t px)
{
    const float width = rect.right > rect.left ? static_cast<float>(rect.right - rect.left) : 1.0f;
    return lookup_edit.xmin + (lookup_edit.xmax - lookup_edit.xmin) * static_cast<float>(px - rect.left) / width;
}

// Counts down from ymax: with y from 0 to 100 and rect from 10 to 110, pixel 85 gives 25 again.
float lookup_y_value(const PelgorRect &rect, int32_t py)
{
    const float height = rect.bottom > rect.top ? static_cast<float>(rect.bottom - rect.top) : 1.0f;
    return lookup_edit.ymax - (lookup_edit.ymax - lookup_edit.ymin) * static_cast<float>(py - rect.top) / height;
}

// Takes both x values before both y values. A point of the segment is t times the first end plus 1
// - t times the second, so the visible part runs from start.t down to end.t. The y bounds cut
// first, then the x bounds narrow the result. An early return of 0 leaves the outputs unwritten.
int clip_lookup_segment(float x1, float x2, float y1, float y2, const PelgorRect *rect, int32_t *start_x,
                        int32_t *start_y, int32_t *end_x, int32_t *end_y)
{
    const double xmin = lookup_edit.xmin, xmax = lookup_edit.xmax, ymin = lookup_edit.ymin, ymax = lookup_edit.ymax;
    const double left = static_cast<double>(rect->left), right = static_cast<double>(rect->right);
    const double top = static_cast<double>(rect->top), bottom = static_cast<double>(rect->bottom);
    const double xs = xmax - xmin != 0 ? xmax - xmin : 1, ys = ymax - ymin != 0 ? ymax - ymin : 1;
    auto px = [&](double x) { return static_cast<int32_t>(left + std::trunc((x - xmin) * (right - left) / xs)); };
    auto py = [&](double y) { return static_cast<int32_t>(top + std::trunc((ymax - y) * (bottom - top) / ys)); };
    const double ax = x1, ay = y1, bx = x2, by = y2;
    auto at_x = [&](double t) { return t * ax + (1 - t) * bx; };
    auto at_y = [&](double t) { return t * ay + (1 - t) * by; };
    segment_end start{1, px(ax), py(ay)}, end{0, px(bx), py(by)};

    if (ay < ymin) {
        if (by < ymin) return 0;
        // Solves for the t at which y equals ymin: from y -5 to 15 with ymin 0 it is 15 / 20 =
        // 0.75. The divisor cannot be 0, since one end is below the bound and the other is not.
        // The row is taken from rect, so the cut sits exactly on the edge.
        start.t = (by - ymin) / (by - ay);
        start = {start.t, px(at_x(start.t)), static_cast<int32_t>(rect->bottom)};
    } else if (ay > ymax) {
        if (by > ymax) return 0;
        start.t = (ymax - by) / (ay - by);
        start = {start.t, px(at_x(start.t)), static_cast<int32_t>(rect->top)};
    }
    // If the first end was also below ymin the function has already returned, so here the segment
    // really crosses the bound.
    if (by < ymin) {
        end.t = (by - ymin) / (by - ay);
        end = {end.t, px(at_x(end.t)), static_cast<int32_t>(rect->bottom)};
    } else if (by > ymax) {
        end.t = (ymax - by) / (ay - by);
        end = {end.t, px(at_x(end.t)), static_cast<int32_t>(rect->top)};
    }
    if (ax < xmin) {
        if (bx < xmin) return 0;
        const double t = (bx - xmin) / (bx - ax);
        // The cut counts when it shortens the part further: after a y cut at 0.75, an x cut at 0.6
        // moves the start, while one at 0.9 is ignored.
        if (t < start.t) start = {t, static_cast<int32_t>(rect->left), py(at_y(t))};
    } else if (ax > xmax) {
        if (bx > xmax) return 0;
        const double t = (xmax - bx) / (ax - bx);
        if (t < start.t) start = {t, static_cast<int32_t>(rect->right), py(at_y(t))};
    }
    if (bx < xmin) {
        const double t = (bx - xmin) / (bx - ax);
        // The far end works the other way round, keeping the larger t.
        if (t > end.t) end = {t, static_cast<int32_t>(rect->left), py(at_y(t))};
    } else if (bx > xmax) {
        const double t = (xmax - bx) / (ax - bx);
        if (t > end.t) end = {t, static_cast<int32_t>(rect->right), py(at_y(t))};
    }
    *start_x = start.x;
    *start_y = start.y;
    *end_x = end.x;
    *end_y = end.y;
    // A segment can cross both axes' bounds and still miss the corner. With both ranges 0 to 10,
    // the line from (-4, 8) to (4, 16) has start.t 0.5 and end.t 0.75, so nothing is visible.
    return end.t <= start.t ? 1 : 0;
}

void paint_lookup_plot(PelgorHandle window, tag_draw_context *context, const PelgorRect *rect,
                       PelgorHandle back_buffer)
{
    const auto left = static_cast<int32_t>(rect->left), top = static_cast<int32_t>(rect->top);
    const auto right = static_cast<int32_t>(rect->right), bottom = static_cast<int32_t>(rect->bottom);
    if (context && context->drawing_device) {
        PelgorHandle dc = context->drawing_device;
        PelgorSelectObject(dc, PelgorGetStockObject(stock_null_brush));
        PelgorHandle frame = PelgorCreatePen(0, 1, colour_frame);
        PelgorHandle grid = PelgorCreatePen(pen_dotted, 1, colour_frame);
        PelgorHandle reference = PelgorCreatePen(0, 1, colour_reference);
        PelgorSelectObject(dc, frame);
        PelgorRectangle(dc, left, top, right, bottom);
        PelgorSelectObject(dc, grid);
        // A preference of 0 or less falls back to 4 divisions, which is three inner lines.
        const int rows = session_preferences().grid_divisions_y > 0 ? session_preferences().grid_divisions_y : 4;
        const int columns = session_preferences().grid_divisions_x > 0 ? session_preferences().grid_divisions_x : 4;
        for (int i = 1; i < rows; i++) {
            // Multiplying before dividing spreads the remainder: 103 pixels in 4 rows put the
            // lines at 25, 51 and 77 instead of 25, 50 and 75.
            const int32_t y = top + i * (bottom - top) / rows;
            PelgorMoveToEx(dc, left, y, nullptr);
            PelgorLineTo(dc, right, y);
        }
        for (int i = 1; i < columns; i++) {
            const int32_t x = left + i * (right - left) / columns;
            PelgorMoveToEx(dc, x, top, nullptr);
            PelgorLineTo(dc, x, bottom);
        }
        // The reference line has the same layout as the points, x values first and y values from
        // capacity on. It does not go through clip_lookup_segment, so its coordinates can lie
        // outside rect.
        if (lookup_edit.ref_count > 0 && lookup_edit.refline) {
            PelgorSelectObject(dc, reference);
            for (int i = 0; i < lookup_edit.ref_count; i++) {
                const int32_t x = lookup_x_pixel(*rect, lookup_edit.refline[i]);
                const int32_t y = lookup_y_pixel(*rect, lookup_edit.refline[lookup_edit.capacity + i]);
                if (i == 0) PelgorMoveToEx(dc, x, y, nullptr);
                else PelgorLineTo(dc, x, y);
            }
        }
        // A stock pen goes in first because a GDI pen should not be deleted while it is selected
        // in a device.
        PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
        PelgorDeleteObject(frame);
        PelgorDeleteObject(grid);
        PelgorDeleteObject(reference);
    }
    const int count = lookup_edit.points ? lookup_edit.count : 0;
    if (count < 1) return;
    int32_t r = 2;
    // Half the side of a point's square: 2 pixels on screen, and 0.05 cm but at least 2 units on a
    // printer.
    if (context && context->printer_kind != 0) r = std::max(2, cm_to_device(context, 1, 0.05));
    PelgorHandle dc = back_buffer ? back_buffer : context ? context->drawing_device : nullptr;
    // Remembers a device obtained here, so that one is released at the end and a caller's device
    // is left to the caller.
    PelgorHandle taken = nullptr;
    if (!dc) dc = taken = PelgorGetDC(window);
    if (!dc) return;
    PelgorHandle pen = PelgorCreatePen(0, 0, colour_points);
    PelgorHandle brush = PelgorCreateSolidBrush(colour_points);
    PelgorSelectObject(dc, pen);
    PelgorSelectObject(dc, brush);
    int32_t sx = 0, sy = 0, ex = 0, ey = 0;
    for (int i = 0; i < count; i++) {
        const float x = point_x(i), y = point_y(i);
        if (inside(x, y)) {
            const int32_t px = lookup_x_pixel(*rect, x), py = lookup_y_pixel(*rect, y);
            PelgorRectangle(dc, px - r, py - r, px + r, py + r);
            // The device's current position carries the line from one pass to the next: it is the
            // last point inside, or the re-entry set by the pass before. Drawing the square does
            // not move it.
            if (i == 0) PelgorMoveToEx(dc, px, py, nullptr);
            else PelgorLineTo(dc, px, py);
            continue;
        }
        // For a point outside, draws the visible part of the segment leading to it, which may also
        // cross the plot between two outside points.
        if (i > 0 && clip_lookup_segment(point_x(i - 1), x, point_y(i - 1), y, rect, &sx, &sy, &ex, &ey)) {
            PelgorMoveToEx(dc, sx, sy, nullptr);
            PelgorLineTo(dc, ex, ey);
        }
        // the next segment starts where the line comes back into the ranges
        if (i + 1 < count && clip_lookup_segment(x, point_x(i + 1), y, point_y(i + 1), rect, &sx, &sy, &ex, &ey))
            PelgorMoveToEx(dc, sx, sy, nullptr);
    }
    PelgorSelectObject(dc, PelgorGetStockObject(stock_black_brush));
    PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
    PelgorDeleteObject(pen);
    PelgorDeleteObject(brush);
    if (taken) PelgorReleaseDC(window, taken);
}

void draw_zoom_lines(PelgorHandle window, int horizontal, int32_t a, int32_t b, int draw)
{
    if (draw <= 0) {
        PelgorDropBackBuffer(window);
        return;
    }
    PelgorHandle dc = PelgorGetBackBufferDC(window, 1);
    if (!dc) return;
    const PelgorRect rect = lookup_plot_rect(window);
    // Without a context the frame and grid are skipped and just the points go to the back buffer,
    // under the band lines.
    paint_lookup_plot(window, nullptr, &rect, dc);
    for (int32_t at : {a, b}) {
        if (horizontal) {
            PelgorMoveToEx(dc, static_cast<int32_t>(rect.left), at, nullptr);
            PelgorLineTo(dc, static_cast<int32_t>(rect.right), at);
        } else {
            PelgorMoveToEx(dc, at, static_cast<int32_t>(rect.top), nullptr);
            PelgorLineTo(dc, at, static_cast<int32_t>(rect.bottom));
        }
    }
    PelgorReleaseDCRecord(nullptr, dc);
    repaint(window);
}

int64_t lookup_plot_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_create:
        // The gesture state is global and outlives the window, so a press or band left by an
        // earlier plot is cleared here.
        drop_press();
        lookup_plot_state.band_mode = 0;
        return 0;
    case wm_destroy:
        if (shown_delete_cursor) PelgorDestroyCursor(shown_delete_cursor);
        // Cleared so that a later plot loads the cursor afresh instead of using the destroyed
        // handle.
        shown_delete_cursor = nullptr;
        return 0;
    case wm_paint: paint(window); return 0;
    case lookup_plot_repaint:
        PelgorDropBackBuffer(window);
        return 0;
    // the class takes no double clicks: a quick second press is a press like any other
    case wm_left_down:
    case wm_left_double: press(window, wparam, mouse_x(lparam), mouse_y(lparam)); return 0;
    case wm_mouse_move: move(window, mouse_x(lparam), mouse_y(lparam)); return 0;
    case wm_left_up: release(window, mouse_x(lparam), mouse_y(lparam)); return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
