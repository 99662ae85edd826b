// The classic tooltip window.
#include "gui/classic/shared/tooltip_window.h"

#include <cmath>
#include <cstring>
#include <string>

#include "gui/classic/main/behaviour_graphs.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "engine/runtime/gv.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

namespace {
// Runs one tooltip window as a small state machine driven by mouse moves, a timer and direct
// calls. update_sketch_tooltip arms the delay timer, whose tick reaches tooltip_window_proc and
// from there show_tooltip, which asks the target for the contents, sizes and places the window and
// shows it. Painting comes later, so what it needs is left in the window text, the window's long
// at 0 and the wrapped flag. The remembered target, object and kind decide whether the next move
// waits, switches at once or does nothing.
constexpr uint32_t timer_delay = 1, timer_shown = 2;
constexpr uint32_t ws_popup = 0x80000000, ws_border = 0x00800000;
constexpr uint32_t swp_no_activate = 0x10;
// The bytes run blue, green, red from the top: blue 0xE1, green 0xFF, red 0xFF.
constexpr uint32_t tooltip_background = 0x00E1FFFF;  // pale yellow

int state = 0;
winemu::PelgorHandle window = nullptr;
winemu::PelgorHandle last_target = nullptr;
int32_t last_object = 0, last_kind = 0;
uint32_t delay = 1000;
bool wrapped = false;  // the text shown is laid out on several lines

winemu::PelgorHandle ensure_window()
{
    // A remembered handle counts only while it still has a window record; otherwise the main
    // window's tooltip is taken, or one is created whose 10 by 10 size show_tooltip replaces.
    if (window && winemu::PelgorWindowOf(window)) return window;
    window = classic_tooltip_window();
    if (!window)
        window = winemu::PelgorCreateWindow(0, "Pelgor_tooltip", "", ws_popup | ws_border, 0, 0, 10, 10,
                                            winemu::PelgorMainFrame(), 0, nullptr, nullptr);
    return window;
}

void hide_window()
{
    if (window) winemu::PelgorSetWindowPos(window, nullptr, 0, 0, 0, 0, 2 | swp_no_activate);
    if (window) winemu::PelgorShowWindow(window, 0);
}

bool point_inside(winemu::PelgorHandle target, const winemu::PelgorPoint &p)
{
    winemu::PelgorRect r{};
    winemu::PelgorGetWindowRect(target, &r);
    // Right and bottom edges are outside: a target from 100 to 200 holds x 100 but not 200.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
}  // namespace

int tooltip_state() { return state; }
winemu::PelgorHandle tooltip_window() { return window; }
void set_tooltip_delay(uint32_t milliseconds) { delay = milliseconds; }

void update_sketch_tooltip(winemu::PelgorHandle target, int32_t object, int32_t kind)
{
    // Small moves over one object must not restart the delay. Object 0 passes on purpose, since
    // leaving an object has to stop the timer or take the tooltip down.
    if (target == last_target && object && object == last_object) return;
    // A new kind drops back to state 0 and waits the full delay again. Within a kind the switch is
    // immediate: with object 7 of kind 5 shown, moving to object 8 of kind 5 shows at once, while
    // an object of kind 6 waits.
    if (object && kind != last_kind) hide_tooltip(0);
    if (state == 0 || state == 1) {
        if (state == 1 && window) winemu::PelgorKillTimer(window, timer_delay);
        if (object && GV.worker_job_count == 0 && ensure_window()) {
            winemu::PelgorSetTimer(window, timer_delay, delay, nullptr);
            state = 1;
        } else {
            state = 0;
        }
    } else {
        show_tooltip(ensure_window(), target, object, nullptr);
    }
    last_target = target;
    last_object = object;
    // Kept across empty ground, so returning to the same kind from state 2 needs no new delay.
    if (object) last_kind = kind;
}

void show_tooltip(winemu::PelgorHandle tooltip, winemu::PelgorHandle target, int32_t object, const char *text)
{
    if (!tooltip || !target) return;
    // the window shown is the one hide_tooltip takes away, also when no hover made it first
    window = tooltip;
    winemu::PelgorPoint cursor{};
    winemu::PelgorGetCursorPos(&cursor);
    winemu::PelgorRect target_rect{};
    winemu::PelgorGetWindowRect(target, &target_rect);
    tag_tooltip_query query{};
    query.object = object;
    // The preset place is the target's left edge, one target height down; it holds unless the
    // answer to the query changes it.
    query.y = target_rect.bottom - target_rect.top;
    if (text) {
        query.text = text;
    } else if (!point_inside(target, cursor) || !object) {
        // shown for the mouse, the target held it: the next click belongs elsewhere
        if (state == 3) winemu::PelgorReleaseCapture();
        hide_window();
        // From state 1 nothing was shown yet, so the next object waits again; otherwise state 2
        // lets it show without delay.
        state = state == 1 ? 0 : 2;
        return;
    }
    if (state == 3) winemu::PelgorKillTimer(tooltip, timer_shown);
    // The answer's text is used by pointer after the call returns, so the target must keep it
    // alive until the window text is set below. An answer of 0 drops the text but not owner_drawn.
    if (!text && !winemu::SendMessageEmulation(target, wm_tooltip_query, 0, reinterpret_cast<int64_t>(&query)))
        query.text = nullptr;
    if (!query.owner_drawn && (!query.text || !*query.text)) {
        if (state == 3) winemu::PelgorReleaseCapture();
        hide_window();
        state = 2;
        return;
    }
    int64_t width = 0, height = 0;
    if (query.owner_drawn) {
        // Two and a half by one and a half inches: 240 by 144 pixels at 96 per inch.
        width = winemu::PelgorScreenPpiX() * 250 / 100;
        height = winemu::PelgorScreenPpiY() * 150 / 100;
        // wm_paint reads this pointer back, so the owner must outlive the tooltip's painting; the
        // text branch stores 0 to select text painting.
        winemu::PelgorSetWindowLong(tooltip, 0, reinterpret_cast<int64_t>(query.owner));
    } else {
        winemu::PelgorSetWindowLong(tooltip, 0, 0);
        winemu::PelgorHandle dc = winemu::PelgorGetDC(tooltip);
        winemu::PelgorSize size{};
        winemu::PelgorSafeGetTextExtentPoint(dc, query.text, static_cast<int32_t>(strlen(query.text)), &size);
        winemu::PelgorReleaseDC(tooltip, dc);
        width = size.width + 4;
        height = size.height + 2;
        wrapped = false;
        // Text over ten times as wide as high is folded. For 1000 by 16 the padded size is 1004 by
        // 18, 1004 / 18 / 10 gives 5, and the root cut to 2 plus 1 makes 3 lines: height 16 * 3 +
        // 2 = 50, width 333 * 125 / 100 = 416. The extra width leaves room for uneven breaks, and
        // short two-line texts get 40 % instead of 25.
        if (query.wrap && size.height > 0 && width > 10 * height) {
            int64_t lines = static_cast<int64_t>(std::sqrt(static_cast<double>(width / height / 10))) + 1;
            height = size.height * lines + 2;
            width = size.width / lines * (lines < 3 && size.width <= 200 ? 140 : 125) / 100;
            wrapped = lines > 1;
        }
    }
    winemu::PelgorPoint at{query.x, query.y};
    winemu::PelgorClientToScreen(target, &at);
    // a tooltip for the mouse keeps clear of the pointer; an explicit warning stands at the
    // target's place, as it may come from typing with the mouse anywhere
    const bool for_mouse = !text;
    if (for_mouse && !query.right) {
        if (at.x + width < cursor.x) at.x = cursor.x - width;
        if (query.above) at.y -= height;
        else if (at.y < cursor.y + 22) at.y = cursor.y + 22;
    } else if (for_mouse && at.x < cursor.x + 16) {
        at.x = cursor.x + 16;
    }
    int32_t screen_width = 0, screen_height = 0;
    classic_screen_size(&screen_width, &screen_height);
    // Done after the pointer rules, so the screen edge wins: at 900, a width of 200 on a 1024
    // screen moves to 824.
    if (at.x + width > screen_width) at.x = screen_width - width;
    if (at.y + height > screen_height) at.y = screen_height - height;
    winemu::PelgorSetWindowPos(tooltip, nullptr, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y),
                               static_cast<int32_t>(width), static_cast<int32_t>(height), swp_no_activate);
    winemu::PelgorSetWindowText(tooltip, query.text ? query.text : "");
    winemu::PelgorShowWindow(tooltip, 4);  // shown without activation
    winemu::PelgorInvalidateRect(tooltip, nullptr, 1);
    if (!text) {
        // With the capture the target also receives moves outside its window, and so can notice
        // that the mouse has left.
        winemu::PelgorSetCapture(target);
        state = 3;
    } else {
        state = 4;
    }
}

void hide_tooltip(int forget)
{
    if (state == 4) {
        hide_window();
    } else if (state == 3) {
        winemu::PelgorReleaseCapture();
        if (window) winemu::PelgorKillTimer(window, timer_shown);
        hide_window();
    } else if (state == 1 && window) {
        winemu::PelgorKillTimer(window, timer_delay);
    }
    // Without forget, the same object stays remembered and update_sketch_tooltip ignores it until
    // the mouse has been elsewhere.
    if (forget) {
        last_target = nullptr;
        last_object = 0;
    }
    state = 0;
}

int64_t tooltip_window_proc(winemu::PelgorHandle w, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case winemu::wm_destroy:
        // Clearing the handle makes ensure_window look for a window again.
        if (w == window) window = nullptr;
        return winemu::PelgorDefWindowProc(w, message, wparam, lparam);
    case winemu::wm_set_focus:
        // the tooltip never keeps the focus
        if (wparam) winemu::PelgorSetFocus(reinterpret_cast<winemu::PelgorHandle>(wparam));
        return 0;
    case winemu::wm_paint: {
        winemu::PelgorPaintStruct ps{};
        winemu::PelgorHandle dc = winemu::PelgorBeginPaint(w, &ps);
        if (!dc) return 0;
        winemu::PelgorRect client{};
        winemu::PelgorGetClientRect(w, &client);
        winemu::PelgorHandle back = winemu::PelgorCreateSolidBrush(tooltip_background);
        winemu::PelgorHandle old = winemu::PelgorSelectObject(dc, back);
        winemu::PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), 0x00F00021);
        // The brush must be out of the device context before it is deleted.
        winemu::PelgorSelectObject(dc, old);
        winemu::PelgorDeleteObject(back);
        if (auto *owner = reinterpret_cast<const tag_tooltip_value *>(winemu::PelgorGetWindowLong(w, 0))) {
            // a live variable's behaviour, in the range its sketch box keeps
            if (tag_draw_context *c = get_window_context(w, dc, dc)) {
                draw_variable_graph(owner, nullptr, c, nullptr, 0, 0, 0, static_cast<int32_t>(client.right),
                                    static_cast<int32_t>(client.bottom), 1, 0);
                release_draw_context(c);
            }
            winemu::PelgorEndPaint(w, dc);
            return 0;
        }
        char text[1024] = {};
        winemu::PelgorGetWindowText(w, text, sizeof text);
        winemu::PelgorSetBkMode(dc, 1);
        winemu::PelgorSetTextColor(dc, 0);
        // The 4 and 2 taken off match the padding show_tooltip added around the measured text.
        winemu::PelgorDrawText(dc, text, static_cast<int32_t>(strlen(text)), 2, 1, static_cast<int32_t>(client.right) - 4,
                               static_cast<int32_t>(client.bottom) - 2, 0, wrapped ? 1 : 0);
        winemu::PelgorEndPaint(w, dc);
        return 0;
    }
    case winemu::wm_timer:
        if (wparam == timer_delay) {
            // A timer repeats until killed; the delay should fire once.
            winemu::PelgorKillTimer(w, timer_delay);
            // State 0 means the tooltip was called off first, so a late tick shows nothing.
            if (state != 0 && last_target) show_tooltip(w, last_target, last_object, nullptr);
        } else {
            hide_tooltip(0);
        }
        return 0;
    default:
        return winemu::PelgorDefWindowProc(w, message, wparam, lparam);
    }
}
