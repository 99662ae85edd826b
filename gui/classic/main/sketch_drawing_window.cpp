// The sketch drawing window's procedure: size, scroll bars, scrolling, wheel, background,
// paint and focus; the edit box's focus loss commits it. Keys go on to the model window's
// key handling, the mouse to the sketch mouse's state machine.
#include "gui/classic/main/sketch_drawing_window.h"

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/model_window_keys.h"
#include "gui/classic/main/model_window_paint.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_dialogs.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/main/sketch_mouse.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_selection_feedback.h"
#include "gui/classic/main/sketch_tooltip.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_origin.h"
#include "engine/sketch/sketch_zoom.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr int bar_horizontal = 0, bar_vertical = 1;
constexpr int32_t default_scroll_step = 12;
constexpr int32_t wheel_notch = 120;
constexpr uint32_t key_flag_control = 8;
constexpr int64_t zoom_per_notch = 10;
constexpr uint32_t pattern_copy = 0x00F00021;
constexpr uint64_t edit_lost_focus = 512;
constexpr int32_t key_shift = 272;
constexpr uint16_t held_bits = 0xF000;
constexpr uint64_t key_flag_shift = 4;

enum scroll_code { line_up = 0, line_down = 1, page_up = 2, page_down = 3, thumb_position = 4, thumb_track = 5 };

// One scroll bar's share of the state. The first three point into the state, so writing through
// them changes it; the rest are values read at the time of the call. The scroll is in pixels,
// minimum and maximum are in steps, and the extents are in sketch units before zoom.
struct bar_fields {
    int32_t *scroll, *minimum, *maximum;
    int32_t step, client;
    int32_t extent_low, extent_high;
};

// A point of from's client area in window's client coordinates, as mouse lParam.
int64_t point_in(PelgorHandle window, PelgorHandle from, int64_t lparam)
{
    // The 16-bit casts keep the sign, since a point can lie left of or above the client area:
    // 0xFFFB is -5.
    PelgorPoint p{static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
    PelgorClientToScreen(from, &p);
    PelgorScreenToClient(window, &p);
    // Each part is cut to 16 bits before packing, or a negative x would overwrite y: (-5, 10)
    // becomes 0x000AFFFB.
    return (static_cast<int64_t>(static_cast<uint16_t>(p.y)) << 16) | static_cast<uint16_t>(p.x);
}

bar_fields fields_of(tag_sketch_state *s, int bar)
{
    if (bar == bar_horizontal)
        return {&s->scroll_x, &s->scroll_min_x, &s->scroll_max_x, sketch_scroll_step(bar), s->client_width,
                s->extent_left, s->extent_right};
    return {&s->scroll_y, &s->scroll_min_y, &s->scroll_max_y, sketch_scroll_step(bar), s->client_height,
            s->extent_top, s->extent_bottom};
}

// Works out the bar's range in steps from the drawing's extent at the current zoom, with a margin
// of three steps at both ends. With extent 0 to 1000, zoom 100, step 12 and a client size of 400,
// the page is 34 and the range -3 to 83 + 3 - 34 = 52.
void set_bar(PelgorHandle window, tag_sketch_state *s, int bar, int clamp)
{
    bar_fields f = fields_of(s, bar);
    int64_t zoom = s->zoom;
    int32_t h = f.step;
    // Rounds up, so a partly visible step counts as part of the page: 100 pixels at step 12 give
    // 9.
    int32_t page = (f.client - 1) / h + 1;
    int64_t low = f.extent_low;
    // a window scrolled above the drawing shows more than the drawing
    if (*f.scroll < low * zoom / 100) low = int64_t{*f.scroll} * 100 / zoom;
    int32_t minimum = static_cast<int32_t>((low * zoom / 100) / h - 3);
    // The range spans at least -2 to 2, so even an empty or small drawing can be scrolled a little
    // either way.
    if (minimum > -2) minimum = -2;
    int32_t maximum = static_cast<int32_t>((int64_t{f.extent_high} * zoom / 100) / h + 3 - page);
    if (maximum < 2) maximum = 2;
    int32_t position = *f.scroll / h;
    // With clamp the position is pulled into the range and the picture moves; without it the range
    // grows to hold the position and the picture stays where it is.
    if (position > maximum) {
        if (clamp) position = maximum;
        else maximum = position;
    }
    if (position < minimum) {
        if (clamp) position = minimum;
        else minimum = position;
    }
    // This also snaps a position already inside the range to a whole step: a scroll of 30 at step
    // 12 becomes 24.
    if (clamp) *f.scroll = position * h;
    *f.minimum = minimum;
    *f.maximum = maximum;
    // the layer takes the span of the range, the page included
    PelgorSetScrollInfo(window, bar, position, page, minimum, maximum - minimum + page, 1);
}

// Null also when the record has no state, so the code that runs after this check can use the state
// without testing it.
classic_window_rec *record_of(PelgorHandle window)
{
    classic_window_rec *record = model_record_of(window);
    return model_window_state(record) ? record : nullptr;
}

int64_t scroll(PelgorHandle window, classic_window_rec *record, int bar, uint64_t wparam)
{
    tag_sketch_state *s = model_window_state(record);
    // while the origin follows the scrolls, a sideways scroll moves the origin the next
    // commit stores with the view
    if (bar == bar_horizontal && sketch_origin_follows_scrolls(session_preferences()))
        if (tag_sketch_window *sketch = model_window_sketch(record)) sketch->view_changed = 1;
    bar_fields f = fields_of(s, bar);
    // the record's scroll is the bar's position in pixels; the toolkit's bar may lag behind
    int32_t position = *f.scroll / f.step;
    int code = static_cast<int>(wparam & 0xFFFF);
    // A page is one step less than what fits, so the last visible strip stays in view as a guide:
    // 400 pixels at step 12 move by 32. A very small window still moves by one.
    int32_t pages = f.client / f.step - 1;
    if (pages < 1) pages = 1;
    // Jumps repaint the whole window, and the scroll becomes an exact multiple of the step. The
    // bar is set along with it so that both agree.
    auto scroll_to = [&](int32_t to) {
        position = to;
        *f.scroll = position * f.step;
        PelgorInvalidateRect(window, nullptr, 1);
        PelgorSetScrollPos(window, bar, position, 1);
    };
    switch (code) {
    case line_up:
    case line_down: {
        int32_t delta = code == line_up ? -1 : 1;
        // At the end of the range nothing moves and nothing is repainted.
        if (code == line_up ? position <= *f.minimum : position >= *f.maximum) return 0;
        // Adding to the scroll instead of recomputing it keeps a remainder below one step: 30
        // becomes 42 at step 12. The pixels on screen then move by exactly the distance the scroll
        // changed.
        position += delta;
        *f.scroll += delta * f.step;
        // The picture moves against the scroll direction. Only the uncovered strip has to be
        // painted again, which makes single lines cheaper than the full repaint of scroll_to.
        if (bar == bar_horizontal) PelgorScrollWindow(window, -delta * f.step, 0, nullptr, nullptr);
        else PelgorScrollWindow(window, 0, -delta * f.step, nullptr, nullptr);
        PelgorSetScrollPos(window, bar, position, 1);
        break;
    }
    case page_up:
        if (position <= *f.minimum) return 0;
        scroll_to(position - pages < *f.minimum ? *f.minimum : position - pages);
        break;
    case page_down:
        if (position >= *f.maximum) return 0;
        scroll_to(position + pages > *f.maximum ? *f.maximum : position + pages);
        break;
    case thumb_position:
    // The thumb position comes in the high word and must be read as signed, because the range
    // starts below zero: -3 arrives as 0xFFFD.
    case thumb_track: scroll_to(static_cast<int16_t>((wparam >> 16) & 0xFFFF)); break;
    default: return 0;
    }
    return 0;
}

void wheel(PelgorHandle window, classic_window_rec *record, uint64_t wparam)
{
    tag_sketch_state *s = model_window_state(record);
    int32_t delta = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
    uint32_t keys = static_cast<uint32_t>(wparam & 0xFFFF);
    // Without control the wheel is turned into line scrolls sent to this same window, so they pass
    // through the limits in scroll. Any other key or button flag, such as shift, makes them
    // sideways.
    if (!(keys & key_flag_control)) {
        // a part notch scrolls a whole line, as the notch would
        if (delta > 0) {
            // One line for each notch begun: a delta of 30 sends one message, 240 sends two.
            for (; delta > 0; delta -= wheel_notch)
                SendMessageEmulation(window, keys ? wm_hscroll : wm_vscroll, keys ? line_down : line_up, 0);
        } else {
            for (; delta < 0; delta += wheel_notch)
                SendMessageEmulation(window, keys ? wm_hscroll : wm_vscroll, keys ? line_up : line_down, 0);
        }
        return;
    }
    // Here the division drops part notches, so a delta of 60 leaves the zoom as it is and returns
    // below, while 240 at zoom 100 gives 120.
    int64_t zoom = s->zoom + zoom_per_notch * (delta / wheel_notch);
    if (zoom < sketch_zoom_min) zoom = sketch_zoom_min;
    if (zoom > sketch_zoom_max) zoom = sketch_zoom_max;
    if (zoom == s->zoom) return;
    int32_t cx = s->client_width / 2, cy = s->client_height / 2, sx, sy;
    // Must be worked out while the state still holds the old zoom and scroll, since it names the
    // point that is to stay in place.
    window_to_sketch(s, cx, cy, &sx, &sy);
    // the sketch point at the window's centre stays there
    const int anchor[4] = {sx, sy, cx, cy};
    if (tag_sketch_window *sketch = model_window_sketch(record))
        set_sketch_zoom(sketch, static_cast<int>(zoom), anchor);
}

void erase(PelgorHandle window, classic_window_rec *record, uint64_t wparam)
{
    PelgorHandle dc = reinterpret_cast<PelgorHandle>(wparam);
    if (!dc) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    PelgorHandle brush = PelgorCreateSolidBrush(sketch_background_colour(record));
    // The earlier brush is kept and selected again before the new one is deleted, because a brush
    // in use must not be deleted and the device context belongs to the caller.
    PelgorHandle old = PelgorSelectObject(dc, brush);
    PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), pattern_copy);
    PelgorSelectObject(dc, old);
    PelgorDeleteObject(brush);
}

void paint(PelgorHandle window, classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s->ready) return;
    // When this fails there is nothing to end. Once it succeeds, end_window_paint has to run even
    // if there is no context to draw with.
    if (!begin_paint_locked(record, window)) return;
    auto *context = static_cast<tag_draw_context *>(record->draw_context);
    if (context) paint_model_window_contents(record, context, &context->paint.paint);
    end_window_paint(record);
}

}  // namespace

int32_t sketch_scroll_step(int bar)
{
    // Uses the thickness of the system's scroll bars as the step. The result is always above zero,
    // which set_bar and scroll rely on when they divide by it.
    int32_t step = PelgorGetSystemMetrics(bar == bar_horizontal ? 2 : 3);
    return step > 0 ? step : default_scroll_step;
}

// Undoes sketch_to_window except for what integer division drops: at zoom 150 and scroll 30, x 45
// gives 75 * 100 / 150 = 50 and comes back as 45, but x 46 also gives 50. The zoom must not be 0.
void window_to_sketch(const tag_sketch_state *s, int32_t x, int32_t y, int32_t *sx, int32_t *sy)
{
    *sx = static_cast<int32_t>((int64_t{x} + s->scroll_x) * 100 / s->zoom);
    *sy = static_cast<int32_t>((int64_t{y} + s->scroll_y) * 100 / s->zoom);
}

void sketch_to_window(const tag_sketch_state *s, int32_t sx, int32_t sy, int32_t *x, int32_t *y)
{
    *x = static_cast<int32_t>(int64_t{sx} * s->zoom / 100 - s->scroll_x);
    *y = static_cast<int32_t>(int64_t{sy} * s->zoom / 100 - s->scroll_y);
}

// Call this after a change of size, zoom or extent. It returns -1 and leaves both bars alone while
// there is no drawing window yet or the scrolling is frozen.
int set_sketch_scroll_ranges(classic_window_rec *record, int clamp)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->sketch_child || s->scroll_frozen) return -1;
    auto window = static_cast<PelgorHandle>(s->sketch_child);
    set_bar(window, s, bar_vertical, clamp);
    set_bar(window, s, bar_horizontal, clamp);
    return 0;
}

int64_t sketch_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // Handled ahead of the record lookup, because the record only arrives with the creation
    // parameter. Setting sketch_child here is what lets set_sketch_scroll_ranges work from then
    // on.
    if (message == wm_create) {
        auto *create = reinterpret_cast<PelgorCreateStruct *>(lparam);
        auto *record = create ? static_cast<classic_window_rec *>(create->create_param) : nullptr;
        PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(record));
        if (tag_sketch_state *s = model_window_state(record)) {
            s->sketch_child = window;
            PelgorRect client{};
            PelgorGetClientRect(window, &client);
            s->client_width = static_cast<int32_t>(client.right);
            s->client_height = static_cast<int32_t>(client.bottom);
        }
        return 0;
    }
    classic_window_rec *record = record_of(window);
    // Messages can arrive before the record is attached or after it has gone, so they must not
    // reach the switch, which uses the state freely.
    if (!record) return model_window_gone(window, message, wparam, lparam);
    tag_sketch_state *s = model_window_state(record);
    switch (message) {
    case wm_size:
        s->client_width = static_cast<int16_t>(lparam & 0xFFFF);
        s->client_height = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
        // No clamping on a resize: the ranges widen if they must, and the picture does not jump
        // while the window is being sized.
        set_sketch_scroll_ranges(record, 0);
        PelgorInvalidateRect(window, nullptr, 1);
        return 0;
    case wm_set_focus:
        // While a name is being typed, the focus that comes to the drawing is handed on to the
        // edit box.
        if (s->edit_box && PelgorIsWindowVisible(static_cast<PelgorHandle>(s->edit_box)))
            PelgorSetFocus(static_cast<PelgorHandle>(s->edit_box));
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_kill_focus:
        hide_tooltip(1);
        sketch_focus_lost(window);
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_paint:
        manage_sketch_sliders(record, 0, nullptr);  // the sliders follow a scroll or zoom
        paint(window, record);
        return 0;
    case wm_erase_background:
        if (s->ready) erase(window, record, wparam);
        // 1 tells the system that the background is dealt with, also while the state is not ready
        // and nothing has been filled.
        return 1;
    case wm_key_down:
    case wm_key_up:
        sketch_key_action(window, message, wparam, lparam);
        return PelgorDefWindowProc(window, message, wparam, lparam);
    // The high word holds the notification code. The edit_closing flag keeps a focus loss during
    // the closing of the box from committing the name again.
    case wm_command:
        // the edit box lost the focus: what was typed counts
        if (((wparam >> 16) & 0xFFFF) == edit_lost_focus && s->edit_font && !s->edit_closing)
            finish_name_entry(record, 1, 1);
        return 0;
    case wm_hscroll: return scroll(window, record, bar_horizontal, wparam);
    case wm_vscroll: return scroll(window, record, bar_vertical, wparam);
    case wm_mouse_wheel: wheel(window, record, wparam); return 0;
    case wm_left_down:
    case wm_right_down:
        hide_tooltip(1);
        // Taking the focus before the press is handled lets an open edit box lose it first, so its
        // text can be committed through wm_command before the press acts on the sketch.
        PelgorSetFocus(window);
        return sketch_button_down(window, message, wparam, lparam);
    case wm_left_up:
    case wm_right_up: return sketch_button_up(window, message, wparam, lparam);
    case msg_embedded_press: {
        // a press on an embedded output acts on the object under it, as a left press
        auto from = reinterpret_cast<PelgorHandle>(wparam);
        if (!PelgorIsWindow(from)) return 0;
        // In this message wparam carries the sending window and not the key flags, so the state of
        // shift is asked for and put into the form a normal press has.
        const uint64_t keys = (static_cast<uint16_t>(PelgorGetKeyState(key_shift)) & held_bits) ? key_flag_shift : 0;
        // A press during a drag already under way must not start a second one.
        if (sketch_drag().mouse_state != 0) return PelgorDefWindowProc(window, message, wparam, lparam);
        const int64_t result = sketch_button_down(window, wm_left_down, keys, point_in(window, from, lparam));
        // With the mouse captured, moves and the release still come to this window when the
        // pointer is over the embedded output or outside.
        PelgorSetCapture(window);
        return result;
    }
    // If wparam does not name a window, the position is taken to be in this window's coordinates
    // already and goes on unchanged.
    case msg_embedded_release: {
        auto from = reinterpret_cast<PelgorHandle>(wparam);
        if (PelgorIsWindow(from)) return sketch_button_up(window, wm_left_up, 0, point_in(window, from, lparam));
        return sketch_button_up(window, wm_left_up, wparam, lparam);
    }
    case wm_mouse_move: return sketch_mouse_move(window, message, wparam, lparam);
    case wm_left_double: {
        int32_t sx, sy;
        // The dialog looks for its object in sketch units, so the click is freed from scroll and
        // zoom first.
        window_to_sketch(s, static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF), &sx, &sy);
        open_object_dialog(window, sx, sy, 3);
        return 0;
    }
    case wm_tooltip_query: return sketch_tooltip_text(record, reinterpret_cast<tag_tooltip_query *>(lparam));
    case wm_timer:
        // Both timers belong to this window and are told apart only by their id; other ids are
        // ignored.
        if (wparam == autoscroll_timer_id) sketch_autoscroll_tick(window);
        else if (wparam == highlight_timer_id) highlight_sketch_object(record, 0);
        return 0;

    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
