// The long list control's window procedure, its record and the order-names dialog.
#include "gui/classic/shared/long_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/scroll_bars.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/names.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Keeps a window's list of texts in a heap record whose pointer sits in window word 0, and paints,
// scrolls, selects and reorders from that record. The window procedure looks the record up on each
// message; adding or setting items makes it, clearing frees it, and with none the list counts as
// empty. Handlers change the record and invalidate lines, and painting later draws from it. Mouse
// handling runs from press through moves and timer ticks to release, which share the capture, drag
// and timer fields. The order dialog at the end fills such a list and reads back the positions its
// items started from.
constexpr int32_t record_word = 0;
constexpr int32_t font_word = 8;
// Neither id may be 0, because a zero timer field in the record means that no timer runs.
constexpr uint32_t timer_below = 1, timer_above = 2;
constexpr uint32_t auto_scroll_ms = 25;
constexpr int32_t cross_cursor = 32515;
constexpr int64_t wants_arrows_and_chars = 129;
constexpr int32_t colour_window = 5, colour_window_text = 8, colour_highlight = 13, colour_highlight_text = 14;
constexpr uint32_t pattern_copy = 0xF00021;
constexpr int32_t stock_null_brush = 5;
constexpr int32_t dotted_pen = 2;
enum : uint64_t {
    key_return = 269,
    key_page_up = 289,
    key_page_down = 290,
    key_end = 291,
    key_home = 292,
    key_left = 293,
    key_up = 294,
    key_right = 295,
    key_down = 296,
};
enum : int { scroll_line_up = 0, scroll_line_down = 1, scroll_page_up = 2, scroll_page_down = 3, scroll_thumb_end = 4,
             scroll_thumb_move = 5 };

// State of one list, owned through the window's record word. While an item is dragged, items is
// one shorter than order, so the two may not be indexed together until the button is released.
struct tag_long_list {
    std::vector<std::string> items;
    std::vector<uint32_t> order;  // initial index of each item, reorderable lists only
    // Index of the item on the first line; at least 0, which lets repaint_line treat index -1 as
    // off screen.
    int32_t top = 0;
    int32_t current = -1;
    // Stands in for the current item when there is none: the focus frame is drawn here and the
    // keys start from here.
    int32_t anchor = 0;
    int32_t shown_lines = 1;
    int32_t full_lines = 1;
    int32_t line_height = 16;
    // Set whenever the item count or line geometry changes. The next paint then sets the scroll
    // range once, however many items were added in between.
    bool range_stale = true;
    // The mouse or the timer moved the current item and the parent has not been told yet; mouse_up
    // posts the notice.
    bool mouse_changed = false;
    bool dragging = false;
    bool reorderable = false;
    bool captured = false;
    uint32_t timer = 0;
    // Holds the only copy of the dragged text between the start of a drag and the release that
    // puts it back.
    std::string dragged;
    uint32_t dragged_order = 0;
    int32_t dragged_from = 0;
};

tag_long_list *existing_record(PelgorHandle window)
{
    return reinterpret_cast<tag_long_list *>(PelgorGetWindowLong(window, record_word));
}

int32_t count_of(const tag_long_list *r) { return static_cast<int32_t>(r->items.size()); }

int32_t client_height(PelgorHandle window)
{
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    return static_cast<int32_t>(client.bottom - client.top);
}

// Full lines round down and shown lines round up, both at least 1. A height of 100 with 16-pixel
// lines gives 6 full lines and 7 shown, the seventh cut off. Paging and scroll limits use the
// first, painting the second.
void count_lines(PelgorHandle window, tag_long_list *r)
{
    const int32_t height = client_height(window);
    r->full_lines = std::max(1, height / r->line_height);
    r->shown_lines = std::max(1, (height + r->line_height - 1) / r->line_height);
}

// Measures with the window's own font when one is set, and puts the old font back before the
// device context is released. The fallback of 16 keeps the result above zero, since other code
// divides by it.
int32_t measure_line_height(PelgorHandle window)
{
    PelgorHandle dc = PelgorGetDC(window);
    if (!dc) return 16;
    auto font = reinterpret_cast<PelgorHandle>(PelgorGetWindowLong(window, font_word));
    PelgorHandle previous = font ? PelgorSelectObject(dc, font) : nullptr;
    PelgorSize size{};
    PelgorGetTextExtentPoint(dc, L"W", 1, &size);
    if (previous) PelgorSelectObject(dc, previous);
    PelgorReleaseDC(window, dc);
    return size.height > 0 ? static_cast<int32_t>(size.height) : 16;
}

// The window's record, made (reading style, font and line height) or grown for extra items.
tag_long_list *long_list_record(PelgorHandle window, int extra)
{
    tag_long_list *r = existing_record(window);
    if (!r) {
        r = new tag_long_list;
        r->reorderable = (PelgorGetWindowLong(window, -16) & long_list_reorderable) != 0;
        // The line height has to be known before count_lines, which divides by it.
        r->line_height = measure_line_height(window);
        count_lines(window, r);
        PelgorSetWindowLong(window, record_word, reinterpret_cast<int64_t>(r));
        // Undoes the disabling done at creation and by long_list_clear: a list takes input once it
        // has a record.
        PelgorEnableWindow(window, 1);
    }
    r->items.reserve(r->items.size() + static_cast<size_t>(std::max(extra, 0)) + 100);
    return r;
}

// Packs the control id into the low 16 bits and the code above it: id 1013 with code 1088 gives
// 1088 * 65536 + 1013 = 71304181. A window without a parent sends nothing.
void notify_parent(PelgorHandle window, uint32_t code)
{
    const auto id = static_cast<uint64_t>(PelgorGetWindowLong(window, -12)) & 0xFFFF;
    if (PelgorHandle parent = PelgorGetParent(window))
        PostMessageEmulation(parent, wm_command, id | (static_cast<uint64_t>(code) << 16),
                             reinterpret_cast<int64_t>(window));
}

// An index outside the shown lines, -1 included, is ignored, so callers pass the current item
// without checking it first.
void repaint_line(PelgorHandle window, const tag_long_list *r, int32_t index)
{
    if (index < r->top || index >= r->top + r->shown_lines) return;
    PelgorRect line{0, static_cast<int64_t>(index - r->top) * r->line_height, 30000,
                    static_cast<int64_t>(index - r->top + 1) * r->line_height};
    PelgorInvalidateRect(window, &line, 1);
}

void repaint_from(PelgorHandle window, const tag_long_list *r, int32_t index)
{
    PelgorRect rest{0, static_cast<int64_t>(std::max(index - r->top, 0)) * r->line_height, 30000, 30000};
    PelgorInvalidateRect(window, &rest, 1);
}

void repaint_all(PelgorHandle window) { PelgorInvalidateRect(window, nullptr, 1); }

void show_top(PelgorHandle window, tag_long_list *r)
{
    set_scroll_position(window, 1, r->top, count_of(r));
    repaint_all(window);
}

int64_t scroll(PelgorHandle window, tag_long_list *r, uint64_t wparam, int64_t lparam);

// Makes the clamped index current and brings it into view with as little redrawing as the distance
// allows. With top 10 and 5 full lines, item 12 just repaints, 15 and 9 scroll by one line, 20
// sets top to 16 so that it is the last full line, and 3 becomes the top line itself. Choosing the
// item that is already current does nothing and posts no notice.
void set_current_item(PelgorHandle window, tag_long_list *r, int32_t index, bool notify)
{
    const int32_t count = count_of(r);
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    if (index == r->current) return;
    // Erases the old mark, which sits at the anchor when no item was current.
    repaint_line(window, r, r->current >= 0 ? r->current : r->anchor);
    // Set before any scrolling below, so that lines painted from here on already show the new
    // mark.
    r->current = index;
    if (notify) notify_parent(window, long_list_changed);
    if (index >= r->top && index < r->top + r->full_lines) {
        repaint_line(window, r, index);
    } else if (index == r->top + r->full_lines) {
        scroll(window, r, scroll_line_down, 0);
        repaint_line(window, r, index);
    } else if (index > r->top + r->full_lines) {
        r->top = index - r->full_lines + 1;
        show_top(window, r);
    } else if (index == r->top - 1) {
        scroll(window, r, scroll_line_up, 0);
        repaint_line(window, r, index);
    } else {
        r->top = index;
        show_top(window, r);
    }
}

void move_by_lines(PelgorHandle window, tag_long_list *r, int32_t lines)
{
    const int32_t old_top = r->top;
    // Stops where the last page is full: with 20 items and 6 full lines top goes no further than
    // 14, so 12 plus 5 ends at 14. A list shorter than a page stays at 0.
    r->top = std::clamp(r->top + lines, 0, std::max(count_of(r) - r->full_lines, 0));
    if (r->top == old_top) return;
    set_scroll_position(window, 1, r->top, count_of(r));
    if (lines == 1 || lines == -1) {
        // A positive step moves the picture up, hence the minus sign. Moving the pixels leaves
        // just the lines below to be drawn.
        PelgorScrollWindow(window, 0, -lines * r->line_height, nullptr, nullptr);
        // Going down, the line that was cut off at the bottom becomes the last full one and has to
        // be drawn whole; going up, the top line is the uncovered one.
        repaint_line(window, r, lines > 0 ? r->top + r->full_lines - 1 : r->top);
        repaint_line(window, r, r->top + r->shown_lines - 1);
    } else {
        repaint_all(window);
    }
}

// Serves both the scroll bar's messages and the list's own one-line steps, which pass a bare code
// and an lparam of 0.
int64_t scroll(PelgorHandle window, tag_long_list *r, uint64_t wparam, int64_t lparam)
{
    const int32_t count = count_of(r);
    switch (static_cast<int>(wparam & 0xFFFF)) {
    case scroll_line_up:
        if (r->top >= 1) move_by_lines(window, r, -1);
        break;
    case scroll_line_down:
        if (r->top + r->full_lines < count) move_by_lines(window, r, 1);
        break;
    case scroll_page_up:
        // A page step keeps one old line in view, 5 lines for a page of 6, but moves at least one
        // line.
        if (r->top >= 1) move_by_lines(window, r, -std::max(r->full_lines - 1, 1));
        break;
    case scroll_page_down:
        if (r->top + r->full_lines < count) move_by_lines(window, r, std::max(r->full_lines - 1, 1));
        break;
    case scroll_thumb_end:
    case scroll_thumb_move: {
        // The bar may hold a scaled-down position, so it is scaled back by the item count first.
        // The difference from top goes to move_by_lines, which clamps it.
        const int32_t wanted = scroll_position_from_message(wparam, lparam, count);
        move_by_lines(window, r, wanted - r->top);
        break;
    }
    default: break;
    }
    return 0;
}

void paint(PelgorHandle window)
{
    PelgorPaintStruct ps{};
    PelgorHandle dc = PelgorBeginPaint(window, &ps);
    if (!dc) return;
    tag_long_list *r = existing_record(window);
    if (r) {
        if (r->range_stale) {
            // The range call may pull the position back so that the page fits, and top must follow
            // before anything is drawn. After deletions leave 8 items, a top of 5 with 6 full
            // lines becomes 2.
            r->top = std::max(0, set_scroll_range(window, 1, 0, count_of(r), r->full_lines, r->top));
            r->range_stale = false;
        }
        auto font = reinterpret_cast<PelgorHandle>(PelgorGetWindowLong(window, font_word));
        PelgorHandle previous = font ? PelgorSelectObject(dc, font) : nullptr;
        PelgorSetBkMode(dc, 1);
        PelgorSetTextColor(dc, PelgorGetSysColor(colour_window_text));
        PelgorRect client{};
        PelgorGetClientRect(window, &client);
        const int32_t width = static_cast<int32_t>(client.right - client.left);
        for (int32_t line = 0; line < r->shown_lines && r->top + line < count_of(r); line++) {
            const std::string &text = r->items[static_cast<size_t>(r->top + line)];
            PelgorTextOut(dc, 1, line * r->line_height, text.c_str(), static_cast<int32_t>(text.size()));
        }
        const int32_t marked = r->current >= 0 ? r->current : r->anchor;
        const bool focused = PelgorGetFocus() == window;
        // No mark is drawn during a drag, as the current item is then out of the list. The test
        // against the count is needed because the anchor can outlast deleted items.
        if (!r->dragging && marked >= r->top && marked < r->top + r->shown_lines && marked < count_of(r)) {
            const int32_t y = (marked - r->top) * r->line_height;
            if (r->current >= 0) {
                PelgorHandle brush = PelgorCreateSolidBrush(PelgorGetSysColor(colour_highlight));
                PelgorHandle old_brush = PelgorSelectObject(dc, brush);
                // The bar covers the text drawn by the loop above, so that text is drawn again
                // afterwards in the highlight colour.
                PelgorPatBlt(dc, 0, y, width, r->line_height, pattern_copy);
                // The old brush goes back in first, because a brush should not be deleted while it
                // is selected.
                PelgorSelectObject(dc, old_brush);
                PelgorDeleteObject(brush);
                PelgorSetTextColor(dc, PelgorGetSysColor(colour_highlight_text));
                const std::string &text = r->items[static_cast<size_t>(marked)];
                PelgorTextOut(dc, 1, y, text.c_str(), static_cast<int32_t>(text.size()));
            }
            if (focused) {
                const int32_t colour = r->current >= 0 ? colour_highlight_text : colour_window_text;
                PelgorHandle pen = PelgorCreatePen(dotted_pen, 1, PelgorGetSysColor(colour));
                PelgorHandle old_pen = PelgorSelectObject(dc, pen);
                // With the null brush the rectangle is an outline only and leaves the text under
                // it visible.
                PelgorHandle old_brush = PelgorSelectObject(dc, PelgorGetStockObject(stock_null_brush));
                PelgorRectangle(dc, 0, y, width, y + r->line_height);
                PelgorSelectObject(dc, old_brush);
                PelgorSelectObject(dc, old_pen);
                PelgorDeleteObject(pen);
            }
        }
        if (previous) PelgorSelectObject(dc, previous);
    }
    PelgorEndPaint(window, dc);
}

void on_size(PelgorHandle window, tag_long_list *r)
{
    const int32_t height = client_height(window);
    count_lines(window, r);
    const int32_t spare = height % r->line_height;
    // The height test keeps a window of one line or less from shrinking to nothing. A client
    // height of 100 with 16-pixel lines has 4 spare pixels, which are taken off the outer height;
    // at 96 nothing is spare, so a further size message changes no size.
    if (spare && height > r->line_height && !(PelgorGetWindowLong(window, -16) & long_list_partial_line)) {
        // a list without the partial-line style shows whole lines only
        PelgorRect outer{};
        PelgorGetWindowRect(window, &outer);
        PelgorSetWindowPos(window, nullptr, 0, 0, static_cast<int32_t>(outer.right - outer.left),
                           static_cast<int32_t>(outer.bottom - outer.top) - spare, 0x16);
        count_lines(window, r);
    }
    r->range_stale = true;
    repaint_all(window);
}

int32_t key_target(const tag_long_list *r, uint64_t key)
{
    const int32_t from = r->current >= 0 ? r->current : r->anchor;
    // With no current item, an arrow key makes the anchor item current instead of stepping away
    // from it.
    const bool none = r->current < 0;
    switch (key) {
    case key_page_up: return from - r->full_lines + 1;
    case key_page_down: return from + r->full_lines - 1;
    case key_end: return count_of(r) - 1;
    case key_home: return 0;
    case key_left:
    case key_down: return none ? from : from + 1;
    case key_up:
    case key_right: return none ? from : from - 1;
    default: return -2;
    }
}

// The first item beginning with the typed character; the items are in name order.
void select_by_character(PelgorHandle window, tag_long_list *r, char typed)
{
    const char text[2] = {typed, 0};
    // Items below low sort before the typed character and items from high on do not, so the loop
    // ends at the first possible match. For alpha, beta, bravo, gamma and a typed b, high goes to
    // 2, then 1, low goes to 1, and beta is chosen.
    int32_t low = 0, high = count_of(r);
    while (low < high) {
        const int32_t middle = (low + high) / 2;
        if (compare_names_quoted_n(r->items[static_cast<size_t>(middle)].c_str(), text, 1) < 0) low = middle + 1;
        else high = middle;
    }
    // The search also ends on an item with a later initial, or past the end; the selection then
    // stays as it is.
    if (low < count_of(r) && compare_names_quoted_n(r->items[static_cast<size_t>(low)].c_str(), text, 1) == 0)
        set_current_item(window, r, low, true);
}

// Tries each item once, starting with the given index itself and wrapping round: from 3 in a list
// of 5 the order is 3, 4, 0, 1, 2. To go on after a match, the caller passes the index after it. A
// start outside the list counts as 0.
int32_t find_text(const tag_long_list *r, int64_t from, const char *text)
{
    const int32_t count = count_of(r);
    if (!text || count == 0) return -1;
    const int n = static_cast<int>(std::strlen(text));
    const int32_t start = from > 0 && from < count ? static_cast<int32_t>(from) : 0;
    for (int32_t k = 0; k < count; k++) {
        const int32_t i = (start + k) % count;
        if (compare_nocase_prefix(r->items[static_cast<size_t>(i)].c_str(), text, n) == 0) return i;
    }
    return -1;
}

void stop_timer(PelgorHandle window, tag_long_list *r)
{
    if (!r->timer) return;
    PelgorKillTimer(window, r->timer);
    r->timer = 0;
}

void start_timer(PelgorHandle window, tag_long_list *r, uint32_t which)
{
    // Mouse moves keep coming while the pointer is outside, and setting the timer again each time
    // would keep restarting its interval.
    if (r->timer == which) return;
    stop_timer(window, r);
    PelgorSetTimer(window, which, auto_scroll_ms, nullptr);
    r->timer = which;
}

// A press takes the capture and selects; moves count only while it is held. Beyond the top or
// bottom edge the timer takes over the scrolling for as long as more items lie that way.
void mouse_down_or_move(PelgorHandle window, tag_long_list *r, uint32_t message, int64_t lparam)
{
    if (message == wm_mouse_move && !r->captured) return;
    if (!r->captured) {
        if (PelgorGetFocus() != window) PelgorSetFocus(window);
        PelgorSetCapture(window);
        r->captured = true;
    }
    // Read as signed because a captured mouse can be above the window: a high half of 0xFFF6 means
    // -10.
    const int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
    const int32_t count = count_of(r);
    if (count == 0) return;
    int32_t line = y / r->line_height;
    if (y < 0) {
        if (r->top > 0) start_timer(window, r, timer_above);
        return;
    }
    if (line >= r->full_lines) {
        if (r->top + r->full_lines < count) {
            start_timer(window, r, timer_below);
            return;
        }
        line = r->full_lines - 1;
    } else {
        stop_timer(window, r);
    }
    // A point below the last item counts as that item.
    const int32_t target = std::min(r->top + line, count - 1);
    if (target == r->current || r->dragging) return;
    // A drag begins only when a held mouse reaches a different item; a press, or a move within the
    // same line, never starts one.
    if (message == wm_mouse_move && r->reorderable && r->current >= 0) {
        // the current item leaves the list while it is dragged
        r->dragged_from = r->current;
        r->dragged = r->items[static_cast<size_t>(r->current)];
        // Only the text is taken out here. The order entry stays at dragged_from until the drop,
        // where mouse_up moves it.
        r->items.erase(r->items.begin() + r->current);
        r->dragging = true;
        PelgorSetCursor(window, PelgorLoadStockCursor(nullptr, cross_cursor));
        repaint_all(window);
        return;
    }
    repaint_line(window, r, r->current);
    r->current = target;
    repaint_line(window, r, target);
    r->mouse_changed = true;
}

void mouse_up(PelgorHandle window, tag_long_list *r, int64_t lparam)
{
    if (r->captured) PelgorReleaseCapture();
    r->captured = false;
    stop_timer(window, r);
    if (!r->dragging) {
        if (r->mouse_changed) notify_parent(window, long_list_changed);
        r->mouse_changed = false;
        return;
    }
    const int32_t x = static_cast<int16_t>(lparam & 0xFFFF);
    const int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    // A release outside the client area puts the item back where it came from.
    int32_t place = r->dragged_from;
    if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) {
        // Adding half a line picks the nearest gap between lines: with 16-pixel lines y = 20 gives
        // gap 1 and y = 25 gives gap 2.
        const int32_t line = std::min((y + r->line_height / 2) / r->line_height, r->full_lines);
        // The count is without the dragged item, so a place equal to it appends at the end.
        place = std::min(line + r->top, count_of(r));
    }
    r->items.insert(r->items.begin() + place, r->dragged);
    r->dragging = false;
    if (place != r->dragged_from) {
        if (!r->order.empty()) {
            const uint32_t moved = r->order[static_cast<size_t>(r->dragged_from)];
            // Repeats on order the erase and insert already done on items, which brings the two
            // back in step. Dropping B of A B C D at place 2 gives A C B D and turns 0 1 2 3 into
            // 0 2 1 3.
            r->order.erase(r->order.begin() + r->dragged_from);
            r->order.insert(r->order.begin() + place, moved);
        }
        r->current = place;
    }
    PelgorSetCursor(window, PelgorLoadStockCursor(nullptr, 32512));
    repaint_all(window);
}

void on_timer(PelgorHandle window, tag_long_list *r, uint64_t which)
{
    if (which == timer_below) {
        if (r->top + r->full_lines >= count_of(r)) {
            stop_timer(window, r);
            return;
        }
        scroll(window, r, scroll_line_down, 0);
        // The selection follows the edge being scrolled without a notice for each tick; mouse_up
        // posts one for the whole movement. A drag scrolls the list and leaves the current item
        // alone.
        if (!r->dragging) set_current_item(window, r, r->top + r->full_lines - 1, false);
    } else if (which == timer_above) {
        if (r->top <= 0) {
            stop_timer(window, r);
            return;
        }
        scroll(window, r, scroll_line_up, 0);
        if (!r->dragging) set_current_item(window, r, r->top, false);
    }
    r->mouse_changed = true;
}

void insert_text(PelgorHandle window, int64_t at, const char *text)
{
    tag_long_list *r = long_list_record(window, 1);
    const auto index = static_cast<size_t>(std::clamp<int64_t>(at, 0, count_of(r)));
    r->items.insert(r->items.begin() + static_cast<std::ptrdiff_t>(index), text ? text : "");
    // The new entry's value is the number of entries before the insert, not its position: putting
    // a text in front of 0 1 2 gives 3 0 1 2.
    if (r->reorderable) r->order.insert(r->order.begin() + static_cast<std::ptrdiff_t>(index),
                                        static_cast<uint32_t>(r->order.size()));
    // Keeps the same item current when the new one lands at or before it.
    if (r->current >= static_cast<int32_t>(index)) r->current++;
    r->range_stale = true;
    repaint_from(window, r, static_cast<int32_t>(index));
}

}  // namespace

void long_list_set_items(PelgorHandle window, const char *const *texts, int count)
{
    // Dropping the whole record also resets the top line, selection, anchor and any drag. A count
    // of 0 still leaves a new, empty record and an enabled window.
    long_list_clear(window);
    tag_long_list *r = long_list_record(window, count);
    // A null entry becomes an empty line and is not skipped, so item indexes match the caller's
    // array.
    for (int i = 0; i < count; i++) r->items.emplace_back(texts && texts[i] ? texts[i] : "");
    if (r->reorderable)
        for (int i = 0; i < count; i++) r->order.push_back(static_cast<uint32_t>(i));
    r->range_stale = true;
}

void long_list_clear(PelgorHandle window)
{
    repaint_all(window);
    tag_long_list *r = existing_record(window);
    if (!r) return;
    // The timer id is kept in the record, so the timer must be stopped before the record goes.
    stop_timer(window, r);
    if (r->captured) PelgorReleaseCapture();
    // The word is zeroed before the delete, so that a message handled from here on finds no record
    // instead of a freed one.
    PelgorSetWindowLong(window, record_word, 0);
    delete r;
    PelgorEnableWindow(window, 0);
}

int64_t long_list_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // Null while the list has no record, so each case tests it or calls something that copes. It
    // also goes stale once a case clears or refills the list, and must not be used after that.
    tag_long_list *r = existing_record(window);
    switch (message) {
    case wm_create:
        PelgorEnableWindow(window, 0);
        return 0;
    case wm_destroy:
        long_list_clear(window);
        if (session_preferences().toolkit_gui) newgui_end_wip_windows(0);
        return 0;
    case wm_size:
        if (r) on_size(window, r);
        return 0;
    case wm_set_focus:
    case wm_kill_focus:
        notify_parent(window, message == wm_set_focus ? long_list_focus_gained : long_list_focus_lost);
        if (r) repaint_line(window, r, r->current >= 0 ? r->current : r->anchor);
        return 0;
    case wm_paint:
        paint(window);
        return 0;
    case wm_set_font:
        // Kept in the window and not in the record, so a font set before the first item is still
        // used when the record is made.
        PelgorSetWindowLong(window, font_word, static_cast<int64_t>(wparam));
        if (r) {
            r->line_height = measure_line_height(window);
            count_lines(window, r);
            r->range_stale = true;
        }
        return 0;
    case 135: return wants_arrows_and_chars;
    case wm_key_down:
        if (!r) return 0;
        if (wparam == key_return) {
            notify_parent(window, long_list_chosen);
        } else if (int32_t target = key_target(r, wparam); target != -2) {
            set_current_item(window, r, target, true);
        }
        return 0;
    case wm_char:
        // Leaves out the space and the control characters below it, as well as codes that do not
        // fit in one byte.
        if (r && wparam >= 33 && wparam < 256) select_by_character(window, r, static_cast<char>(wparam));
        return 0;
    case wm_timer:
        if (r) on_timer(window, r, wparam);
        return 0;
    case wm_vscroll: return r ? scroll(window, r, wparam, lparam) : 0;
    case wm_mouse_move:
    case wm_left_down:
        if (r) mouse_down_or_move(window, r, message, lparam);
        return 0;
    case wm_left_up:
        if (r) mouse_up(window, r, lparam);
        return 0;
    case wm_left_double:
        notify_parent(window, long_list_chosen);
        return 0;
    case long_list_add:
        insert_text(window, r ? count_of(r) : 0, reinterpret_cast<const char *>(lparam));
        return 0;
    case long_list_insert:
        insert_text(window, static_cast<int64_t>(wparam), reinterpret_cast<const char *>(lparam));
        return 0;
    case long_list_delete: {
        if (!r || static_cast<int64_t>(wparam) < 0 || static_cast<int64_t>(wparam) >= count_of(r)) return 0;
        const auto index = static_cast<int32_t>(wparam);
        r->items.erase(r->items.begin() + index);
        if (!r->order.empty()) r->order.erase(r->order.begin() + index);
        // Deleting the current item leaves none current; deleting one before it shifts the index
        // so that the same item stays current. Neither posts a notice.
        if (r->current == index) r->current = -1;
        else if (r->current > index) r->current--;
        r->range_stale = true;
        repaint_from(window, r, index);
        return 0;
    }
    case long_list_find:
    case long_list_find_next: return r ? find_text(r, static_cast<int64_t>(wparam), reinterpret_cast<const char *>(lparam)) : -1;
    case long_list_count: return r ? count_of(r) : 0;
    case long_list_current: return r ? r->current : -1;
    case long_list_get_text:
    case long_list_text_length: {
        if (!r || static_cast<int64_t>(wparam) < 0 || static_cast<int64_t>(wparam) >= count_of(r)) return -1;
        const std::string &text = r->items[static_cast<size_t>(wparam)];
        // The copy includes the closing zero, so the buffer needs one byte more than the length
        // returned. With a null buffer only the length is returned.
        if (message == long_list_get_text && lparam)
            std::memcpy(reinterpret_cast<char *>(lparam), text.c_str(), text.size() + 1);
        return static_cast<int64_t>(text.size());
    }
    case long_list_clear_all:
        long_list_clear(window);
        return 0;
    case long_list_set_current:
        if (!r) return -1;
        // The 32-bit test also accepts a -1 that was widened without its sign.
        if (static_cast<int64_t>(wparam) == -1 || static_cast<int32_t>(wparam) == -1) {
            // Remembers the place, so that the focus frame and the next arrow key carry on from
            // the item just cleared.
            if (r->current >= 0) r->anchor = r->current;
            repaint_line(window, r, r->current);
            r->current = -1;
        } else {
            set_current_item(window, r, static_cast<int32_t>(wparam), false);
        }
        return r->current;
    case long_list_set_items_message:
        long_list_set_items(window, reinterpret_cast<const char *const *>(lparam), static_cast<int>(wparam));
        repaint_all(window);
        return static_cast<int64_t>(wparam);
    case long_list_read_order:
        if (!r || r->order.empty() || !lparam) return 0;
        // Writes one int for each item, so the caller's array must hold at least as many as the
        // list does.
        for (size_t i = 0; i < r->order.size(); i++) reinterpret_cast<int *>(lparam)[i] = static_cast<int>(r->order[i]);
        return static_cast<int64_t>(r->order.size());
    case long_list_line_offset:
        if (!r) return 0;
        // Items outside the view are held to its edges: with 16-pixel lines, top 10 and 7 shown
        // lines, item 12 gives 32, item 5 gives 0 and item 40 gives 112.
        return static_cast<int64_t>(r->line_height) *
               std::clamp(static_cast<int32_t>(wparam) - r->top, 0, r->shown_lines);
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

namespace {

// Carries the arguments into the dialog and the result out. The title and names stay the caller's;
// order is allocated when the dialog is accepted.
struct tag_order_dialog {
    const char *title = nullptr;
    char **names = nullptr;
    int count = 0;
    int *order = nullptr;
};

constexpr int32_t item_order_list = 1013, item_order_title = 1014;
// The open dialog's state (one at a time, on the main thread).
tag_order_dialog *open_order = nullptr;

int64_t order_names_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    // The state comes from the global because the dialog is opened with a parameter of 0.
    tag_order_dialog *state = open_order;
    if (message == wm_init_dialog && state) {
        fit_dialog_to_font(dialog, 0);
        PelgorSetWindowText(dialog, state->title);
        PelgorSetDlgItemText(dialog, item_order_title, state->title);
        // The list copies each name into its own strings, so the caller's array is not changed by
        // dragging.
        PelgorSendDlgItemMessage(dialog, item_order_list, long_list_set_items_message, static_cast<uint64_t>(state->count),
                                 reinterpret_cast<int64_t>(state->names));
        return 1;
    }
    if (message != wm_command || !state) return 0;
    switch (wparam & 0xFFFF) {
    case 1:
        // The extra element stays 0 after the positions: dragging the third of three names to the
        // front gives 2 0 1 0. If the allocation fails the dialog still closes, and its caller
        // gets null as for a cancel.
        state->order = static_cast<int *>(std::calloc(static_cast<size_t>(state->count) + 1, sizeof(int)));
        if (state->order)
            PelgorSendDlgItemMessage(dialog, item_order_list, long_list_read_order, 0, reinterpret_cast<int64_t>(state->order));
        PelgorEndDialog(dialog, 1);
        return 1;
    case 2:
        PelgorEndDialog(dialog, 0);
        return 1;
    default: return 0;
    }
}

}  // namespace

int *classic_order_names_dialog(const char *title, char **names, int count)
{
    if (!names || count <= 0) return nullptr;
    // There is one state pointer, so a second dialog is refused while one is open, with the same
    // null as a cancel.
    if (open_order) return nullptr;
    tag_order_dialog state{title ? title : "", names, count, nullptr};
    // Must be set before the dialog opens, since its init message already reads it. The state can
    // live on the stack because the pointer is cleared again before this function returns.
    open_order = &state;
    const int64_t result = PelgorDialogBox(order_names_template, nullptr, order_names_proc, 0);
    open_order = nullptr;
    if (result != 1) {
        std::free(state.order);
        return nullptr;
    }
    return state.order;
}
