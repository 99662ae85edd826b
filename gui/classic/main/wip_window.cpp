// The work-in-progress and splash window.
#include "gui/classic/main/wip_window.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>

#include "gui/classic/dialogs/about_dialog.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/shared/text_block_layout.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/version_text.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/input.h"
#include "gui/winemu/layer.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/window_record.h"

namespace {
using namespace std::chrono_literals;

// Turns progress reports from whatever thread into changes of one small window.
// classic_progress_write stores the text and queues the code under progress_lock();
// process_wip_queue, on the GUI thread, takes one code at a time and hands it to apply, which
// makes, shows, hides or destroys the window. The texts take a separate path: paint copies the
// lines as they stand when the window is drawn, so a code carries no text of its own. The pending
// flag ties the two sides together, so that one posted message covers the codes queued before it
// is handled.
constexpr int queue_limit = 10;
constexpr uint32_t wm_wip_update = 1026;
constexpr int stop_id = 2;
constexpr int splash_width = 700, splash_height = 400;
constexpr int state_hidden = 0, state_shown = 1, state_splash = 10;
constexpr int wip_bitmap = 4, splash_bitmap = 6;
constexpr uint32_t ws_popup = 0x80000000, ws_border = 0x00800000, ws_child = 0x40000000;
constexpr int32_t stock_busy = 32514;

// The lines, the codes and pending are shared between threads and are touched under
// progress_lock(). The handles, the state and the cursor belong to the window code and are used
// without the lock, so change them on the GUI thread.
struct tag_progress {
    std::string lines[2];
    std::deque<int> codes;
    // True while an update has been asked for and no code has been taken since. A report that
    // finds it set just queues its code and posts nothing.
    bool pending = false;
    uint32_t last_step = 0, last_drain = 0;
    bool stepped = false, drained = false;  // the throttles hold nothing back before their first call
    winemu::PelgorHandle window = nullptr;
    winemu::PelgorHandle stop = nullptr;
    int state = state_hidden;
    bool stop_shown = false;
    winemu::PelgorHandle restore_cursor = nullptr;
    bool captured = false;
};
tag_progress progress;

// Code -3 has become -1 by the time this is asked, so it writes the first line, while -2 writes
// the second.
bool on_first_line(int code) { return code == -1 || code == 0 || code == 1; }

// Without a main window nothing is posted and the codes stay in the queue.
void request_update()
{
    if (winemu::PelgorHandle main = winemu::PelgorMainFrame())
        winemu::PostMessageEmulation(main, wm_wip_update, 0, 0);
}

// The size of the letter "W" in the main window's font.
winemu::PelgorSize letter_size()
{
    // These values stand when no device context is to be had: the progress window is then 25 * 8 =
    // 200 wide and 8 * 16 = 128 high.
    winemu::PelgorSize size{8, 16};
    winemu::PelgorHandle main = winemu::PelgorMainFrame();
    winemu::PelgorHandle dc = winemu::PelgorGetDC(main);
    if (dc) {
        winemu::PelgorSafeGetTextExtentPoint(dc, "W", 1, &size);
        winemu::PelgorReleaseDC(main, dc);
    }
    return size;
}

// Reached from apply while there is no window, so code 10 opens a splash just then; with a
// progress window in place it counts as an ordinary positive code. A splash is shown here and sets
// its state, whereas a progress window is left hidden for apply to show.
void make_window(int code)
{
    winemu::PelgorRect over{};
    int32_t width, height;
    if (code == 10) {
        int32_t screen_width = 0, screen_height = 0;
        classic_screen_size(&screen_width, &screen_height);
        over = {0, 0, screen_width, screen_height};
        width = splash_width;
        height = splash_height;
    } else {
        winemu::PelgorGetWindowRect(winemu::PelgorMainFrame(), &over);
        winemu::PelgorSize w = letter_size();
        width = static_cast<int32_t>(25 * w.width);
        height = static_cast<int32_t>(8 * w.height);
    }
    // Centres the window on the screen or on the main window: a main window from 100 to 1100 and a
    // width of 200 give 100 + (1000 - 200) / 2 = 500.
    int32_t x = static_cast<int32_t>(over.left + (over.right - over.left - width) / 2);
    int32_t y = static_cast<int32_t>(over.top + (over.bottom - over.top - height) / 2);
    progress.window = winemu::PelgorCreateWindow(0, "Pelgor_wip", "", ws_popup | ws_border, x, y, width, height,
                                                 winemu::PelgorMainFrame(), 0, nullptr, nullptr);
    if (!progress.window) return;
    show_batch_exempt(progress.window);
    if (code == 10) {
        // shown at once: the batch of the start is flushed only as the splash closes, and a
        // splash shown with it would never be seen
        progress.state = state_splash;
        winemu::PelgorShowWindow(progress.window, 5);
        winemu::PelgorUpdateWindowNow(progress.window);
        return;
    }
    const char *stop_text = GetResourceString(msg_wip_stop);
    // Stop is centred near the lower edge: in a window of 200 by 128 it is 50 by 21 and stands at
    // 75, 101. It is created without being shown, which agrees with stop_shown being false until
    // show_stop is called.
    int32_t button_width = width / 4, button_height = height / 6;
    progress.stop = winemu::PelgorCreateWindow(0, "Button", stop_text, ws_child, (width - button_width) / 2,
                                               height - button_height - 6, button_width, button_height, progress.window,
                                               stop_id, nullptr, nullptr);
}

// Does nothing when the button already stands as asked, so repeated steps do not show it again
// each time. The splash has no button, hence the null test.
void show_stop(bool shown)
{
    if (!progress.stop || progress.stop_shown == shown) return;
    winemu::PelgorShowWindow(progress.stop, shown ? 5 : 0);
    progress.stop_shown = shown;
}

// Puts back the cursor that apply replaced when the window went from hidden to shown.
void restore_cursor()
{
    if (!progress.window) return;
    winemu::PelgorSafeSetCursor(progress.window, progress.restore_cursor);
}

// The window, its button and the texts are kept, so the next operation shows the same window
// again. The callers have made sure that there is a window.
void hide()
{
    restore_cursor();
    if (winemu::PelgorIsWindowVisible(progress.window)) winemu::PelgorShowWindow(progress.window, 0);
    progress.state = state_hidden;
}

// Carries out one code, on the GUI thread and without the lock held. The order of the tests
// matters: the splash is dealt with first, then the codes that need no busy cursor, and what is
// left shows the window as a running step.
void apply(int code)
{
    if (progress.state == state_splash) {
        // While the splash is up, every code but -10 is dropped here. A text reported meanwhile is
        // still in the lines for a later paint.
        if (code != -10) return;
        restore_cursor();
        winemu::PelgorDestroyWindow(progress.window);
        progress.window = nullptr;
        progress.state = state_hidden;
        return;
    }
    // Without a splash there is nothing to close. Let through, -10 would fall among the negative
    // codes below and show the progress window with Stop.
    if (code == -10) return;
    // Whatever code comes first makes the window, even 0 or -25, which then leave it hidden.
    if (!progress.window) {
        make_window(code);
        if (!progress.window || progress.state == state_splash) return;
    }
    if (code == 0) {
        hide();
        return;
    }
    // Showing again touches neither the state nor the cursor nor the Stop button.
    if (code < -20) {
        if (code == -25) hide();
        else winemu::PelgorShowWindow(progress.window, 5);
        return;
    }
    winemu::PelgorHandle busy = winemu::PelgorLoadStockCursor(nullptr, stock_busy);
    winemu::PelgorHandle previous = winemu::PelgorSafeSetCursor(progress.window, busy);
    // The old cursor is kept just on the change to shown. On a second step the previous cursor is
    // already the busy one, and saving that would leave it in place after hide.
    if (progress.state != state_shown) progress.restore_cursor = previous;
    if (!winemu::PelgorIsWindowVisible(progress.window)) winemu::PelgorShowWindow(progress.window, 5);
    if (!(winemu::PelgorGetKeyState(257) & 0xF000)) winemu::PelgorSetFocus(progress.window);
    show_stop(code < 0);
    progress.state = state_shown;
    // The new texts reach the screen through this repaint, which reads the lines afresh.
    winemu::PelgorInvalidateRect(progress.window, nullptr, 1);
}

// Takes the next code under the lock (1 ms); 0 with empty lines when none waits.
bool next_code(int *code, bool *more)
{
    // When a worker holds the lock longer than this, nothing is taken and pending stays as it was.
    std::unique_lock<std::timed_mutex> lock(progress_lock(), 1ms);
    if (!lock.owns_lock()) return false;
    progress.pending = false;
    *code = 0;
    if (!progress.codes.empty()) {
        *code = progress.codes.front();
        progress.codes.pop_front();
    }
    *more = !progress.codes.empty();
    // Set again because process_wip_queue posts the message for the remaining codes itself; a
    // worker reporting in between need not post another.
    if (*more) progress.pending = true;
    return true;
}

// Empties the queue at once instead of one code per message. The count is bounded by ten codes and
// one more pass to find the queue empty, so a worker that keeps reporting cannot hold the main
// thread here.
void drain()
{
    for (int i = 0; i <= queue_limit; i++) {
        bool more;
        {
            // The lock must be given back before process_wip_queue, which takes it again. The
            // queue is looked at first because an empty one would yield code 0 there and hide the
            // window.
            std::unique_lock<std::timed_mutex> lock(progress_lock(), 1ms);
            if (!lock.owns_lock()) return;
            more = !progress.codes.empty();
            if (!more) progress.pending = false;
        }
        if (!more) return;
        process_wip_queue();
    }
}

// The box is drawn even without text, so both boxes stay in place as the lines come and go. The
// text is inset by 4 at the left and right and by 1 at the top and bottom.
void draw_box(winemu::PelgorHandle dc, int32_t x, int32_t y, int32_t width, int32_t height, const std::string &text)
{
    winemu::PelgorHandle white = winemu::PelgorGetStockObject(0);
    winemu::PelgorHandle old = winemu::PelgorSelectObject(dc, white);
    winemu::PelgorRectangle(dc, x, y, x + width, y + height);
    winemu::PelgorSelectObject(dc, old);
    if (!text.empty())
        winemu::PelgorDrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), x + 4, y + 1, width - 8, height - 2, 0, 0);
}

// A translation that has not filled in its splash credit keeps the placeholder.
constexpr const char *splash_credit_placeholder = "Splash translation information";

// The picture at the origin, the version over it, the translator's credit and the
// toolkit's acknowledgement at their places.
void paint_splash(winemu::PelgorHandle window, winemu::PelgorHandle dc)
{
    if (winemu::PelgorHandle picture = winemu::PelgorLoadBitmap(splash_bitmap)) {
        winemu::PelgorHandle memory = winemu::PelgorCreateCompatibleDC(dc);
        winemu::PelgorHandle old = winemu::PelgorSelectObject(memory, picture);
        winemu::PelgorBitmapDescription d{};
        winemu::PelgorGetObject(picture, sizeof d, &d);
        winemu::PelgorBitBlt(dc, 0, 0, static_cast<int32_t>(d.width), static_cast<int32_t>(d.height), memory, 0, 0,
                             0x00CC0020);
        // The picture must be out of the memory context before either is deleted; GDI does not
        // delete a bitmap that is still selected.
        winemu::PelgorSelectObject(memory, old);
        winemu::PelgorDeleteDC(memory);
        winemu::PelgorDeleteObject(picture);
    } else {
        winemu::PelgorPatBlt(dc, 0, 0, splash_width, splash_height, 0x00FF0062);
    }
    const std::string version = version_string();
    winemu::PelgorTextOut(dc, 150, 150, version.c_str(), static_cast<int32_t>(version.size()));
    tag_draw_context *context = get_window_context(window, dc, nullptr);
    if (!context) return;
    // the two small boxes take a small face, so that their words are not broken
    const yfont small{0, 7, 0, "Pelgor Sans"};
    // When the font cannot be made, the two texts are laid out in the face the context already
    // has.
    winemu::PelgorHandle font = create_font_from_spec(&small, dc);
    winemu::PelgorHandle old_font = font ? winemu::PelgorSelectObject(dc, font) : nullptr;
    const char *credit = GetResourceString(msg_splash_translation);
    if (credit && *credit && strcmp(credit, splash_credit_placeholder) != 0)
        layout_text_block(context, winemu::PelgorRect{100, 140, 490, 170}, 3, credit);
    layout_text_block(context, winemu::PelgorRect{420, 20, 500, 80}, 3, toolkit_acknowledgement());
    release_draw_context(context);
    if (font) {
        winemu::PelgorSelectObject(dc, old_font);
        winemu::PelgorDeleteObject(font);
    }
}

// Draws either the splash or the two text boxes, depending on the state apply has set.
void paint(winemu::PelgorHandle window)
{
    winemu::PelgorPaintStruct ps{};
    winemu::PelgorHandle dc = winemu::PelgorBeginPaint(window, &ps);
    if (!dc) return;
    winemu::PelgorRect client{};
    winemu::PelgorGetClientRect(window, &client);
    int32_t width = static_cast<int32_t>(client.right), height = static_cast<int32_t>(client.bottom);
    winemu::PelgorSetBkMode(dc, 1);
    if (progress.state == state_splash) {
        paint_splash(window, dc);
    } else {
        std::string lines[2];
        {
            // The lines are copied so that no drawing happens under the lock. If it is not had
            // within 10 ms the boxes are painted empty.
            std::unique_lock<std::timed_mutex> lock(progress_lock(), 10ms);
            if (lock.owns_lock()) {
                lines[0] = progress.lines[0];
                lines[1] = progress.lines[1];
            }
        }
        if (winemu::PelgorHandle picture = winemu::PelgorLoadBitmap(wip_bitmap)) {
            winemu::PelgorHandle memory = winemu::PelgorCreateCompatibleDC(dc);
            winemu::PelgorHandle old = winemu::PelgorSelectObject(memory, picture);
            winemu::PelgorBitmapDescription d{};
            winemu::PelgorGetObject(picture, sizeof d, &d);
            winemu::PelgorTransparentBlt(dc, 8, height / 4, static_cast<int32_t>(d.width), static_cast<int32_t>(d.height),
                                         memory, 0, 0, 0x00CC0020, 255, 255, 255, 1);
            winemu::PelgorSelectObject(memory, old);
            winemu::PelgorDeleteDC(memory);
            winemu::PelgorDeleteObject(picture);
        }
        // In a client area of 200 by 128 the boxes start at 40 and are 200 - 40 - 20 = 140 wide;
        // they stand at 32 and 48, each 16 high, so that they touch.
        int32_t left = width / 5, box_width = width - left - width / 10;
        draw_box(dc, left, height / 4, box_width, height / 8, lines[0]);
        draw_box(dc, left, height * 3 / 8, box_width, height / 8, lines[1]);
    }
    winemu::PelgorEndPaint(window, dc);
}
}  // namespace

// Code -100 is an order to catch up: it is not queued and its text is ignored. Other codes pass
// the step throttle, then leave their text and code under the lock.
void classic_progress_write(int code, const char *text)
{
    uint32_t now = winemu::PelgorGetTickCount();
    if (code == -100) {
        if (!winemu::on_gui_thread()) {
            request_update();
            return;
        }
        bool positive_last;
        {
            std::unique_lock<std::timed_mutex> lock(progress_lock(), 1ms);
            positive_last = lock.owns_lock() && !progress.codes.empty() && progress.codes.back() > 0;
        }
        // Flushes less than 20 ms apart are skipped just when the newest waiting code is positive;
        // a hide or a stoppable step goes through. The unsigned difference survives the wrap of
        // the tick count: from 0xFFFFFFF0 to 4 it is 20.
        if (progress.drained && now - progress.last_drain < 20 && positive_last) return;
        progress.last_drain = now;
        progress.drained = true;
        if (show_batch_open()) {
            // The splash has to go before the queue is drained, as apply would drop the waiting
            // codes while it is up.
            apply(-10);
            drain();
            show_window_deferred(nullptr, show_batch_flush);
        } else {
            drain();
        }
        return;
    }
    if (code == -1 || code == -2 || code == -3) {
        // A step held back loses its text as well as its code, since it returns before either is
        // stored.
        if (progress.stepped && now - progress.last_step < 100) return;
        // Code -3 obeys the throttle without restarting it: after a -1 at 1000 and a -3 at 1100, a
        // -1 at 1110 still passes.
        if (code != -3) {
            progress.last_step = now;
            progress.stepped = true;
        }
        if (code == -3) code = -1;
    }
    bool run_now = false;
    {
        std::unique_lock<std::timed_mutex> lock(progress_lock(), 100ms);
        // A report that cannot get the lock in time is dropped, so the operation is not held up by
        // its own progress display.
        if (!lock.owns_lock()) return;
        if (!text || !*text) {
            progress.lines[0].clear();
            progress.lines[1].clear();
        } else {
            progress.lines[on_first_line(code) ? 0 : 1] = text;
        }
        // A repeat of the newest code is not queued: the waiting one will repaint with the new
        // text. A full queue gives up its oldest code.
        if (progress.codes.empty() || progress.codes.back() != code) {
            if (static_cast<int>(progress.codes.size()) == queue_limit) progress.codes.pop_front();
            progress.codes.push_back(code);
        }
        if (!progress.pending) {
            if (winemu::on_gui_thread()) {
                run_now = true;
            } else {
                // Set before the message is posted and still under the lock, so the main thread
                // cannot clear it before it is set.
                progress.pending = true;
                request_update();
            }
        }
    }
    // Run after the lock is released, because process_wip_queue takes the same lock and it is not
    // recursive.
    if (run_now) process_wip_queue();
}

void process_wip_queue()
{
    if (!winemu::on_gui_thread()) return;
    int code = 0;
    bool more = false;
    // a worker holds the texts: the engine's next idle work comes back for the codes
    if (!next_code(&code, &more)) return;
    // The lock is free again here, so a paint or a worker's report can take it while the window
    // changes.
    apply(code);
    // the codes still queued come one message at a time, so the main thread stays free
    if (more) request_update();
}

int64_t wip_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case winemu::wm_paint:
        paint(window);
        return 0;
    case winemu::wm_destroy:
        // destroyed with its owner: the handle may soon name another window
        if (window == progress.window) {
            progress.window = nullptr;
            progress.stop = nullptr;
            progress.stop_shown = false;
            progress.state = state_hidden;
        }
        return 0;
    case winemu::wm_erase_background:
        // The splash paints its own ground, so erasing first would only make it flicker.
        if (progress.state == state_splash) return 1;
        return winemu::PelgorDefWindowProc(window, message, wparam, lparam);
    case winemu::wm_command:
        // Stop just raises the request; the window stays until the operation reports another code.
        if ((wparam & 0xFFFF) == stop_id) set_stop_request(1);
        return 0;
    case winemu::wm_key_down: {
        bool command = winemu::PelgorGetKeyState(273) & 0xF000;
        bool alt = winemu::PelgorGetKeyState(18 + 256) & 0xF000;
        if (command && !alt && (wparam == 'C' || wparam == 'c' || wparam == '.' || wparam == 259)) set_stop_request(1);
        return 0;
    }
    case winemu::wm_left_down:
        // With the capture the release arrives here even when the pointer has left the window,
        // which is what dragging relies on.
        winemu::PelgorSetCapture(window);
        progress.captured = true;
        return 0;
    case winemu::wm_left_up: {
        if (!progress.captured) return 0;
        progress.captured = false;
        winemu::PelgorReleaseCapture();
        // the window follows the pointer by the distance it ended outside the client area
        int32_t x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
        winemu::PelgorRect client{}, frame{};
        winemu::PelgorGetClientRect(window, &client);
        winemu::PelgorGetWindowRect(window, &frame);
        // With a client width of 200, a release at 230 moves the window 30 to the right and one at
        // -10 moves it 10 to the left; a release inside leaves it where it is.
        int32_t dx = x < 0 ? x : x > client.right ? static_cast<int32_t>(x - client.right) : 0;
        int32_t dy = y < 0 ? y : y > client.bottom ? static_cast<int32_t>(y - client.bottom) : 0;
        if (dx || dy)
            winemu::PelgorSetWindowPos(window, nullptr, static_cast<int32_t>(frame.left + dx),
                                       static_cast<int32_t>(frame.top + dy), 0, 0, 1 | 4);
        return 0;
    }
    default:
        return winemu::PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

winemu::PelgorHandle wip_window() { return progress.window; }
int wip_window_state() { return progress.state; }
bool wip_stop_button_shown() { return progress.stop_shown; }

std::string wip_line(int which)
{
    // Waits for the lock without a limit, so it must not be called by a thread that already holds
    // it. An index other than 0 or 1 gives an empty string.
    std::lock_guard<std::timed_mutex> lock(progress_lock());
    return which >= 0 && which < 2 ? progress.lines[which] : std::string();
}

void close_wip_window()
{
    // Destroyed before the lock is taken, so that messages handled during the destruction can
    // still use it.
    if (progress.window) winemu::PelgorDestroyWindow(progress.window);
    show_batch_exempt(nullptr);
    std::lock_guard<std::timed_mutex> lock(progress_lock());
    // Clears the throttles too, so the first report of a later start is not held back. The lock
    // lives outside the record and is not touched by this.
    progress = tag_progress{};
}
