// The classic text window's procedure: painting the buffer, scrolling, the name selection,
// and its commands (stay, save, print, copy, close).
#include "gui/classic/outputs/text_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/classic/shared/clipboard_text.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/print_job.h"
#include "gui/classic/shared/scroll_bars.h"
#include "gui/classic/outputs/text_window_store.h"
#include "engine/files/prompt_names.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/workbench.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Runs the classic text window: text_window_proc fetches the window's record and hands each
// message to the painter, the scrollers, the mouse handler or the command switch. They work on
// byte offsets into one text buffer, where top is the offset of the first visible line and
// vertical_position its index, so the two have to change together. Writers and resizing only raise
// the changed and follow flags; the next paint turns those into page size, scroll bars and top
// before it draws. Embedded and printed output takes another path, which draws from top with no
// selection and no horizontal scrolling.
constexpr int close_lock_ms = 5000, select_lock_ms = 1000, print_lock_ms = 5000;
// Clears the low four bits of a system command before it is compared, so that values there do not
// hide a close.
constexpr uint32_t sys_close_mask = 0xFFF0;
constexpr int bar_horizontal = 0, bar_vertical = 1;
constexpr int colour_window = 5, colour_window_text = 8;
constexpr int heading_column = -67;  // the printer centres the title
constexpr int text_listing_filter = 1 << 2;
enum : int {
    cmd_stay = 122, cmd_leave = 123, cmd_save = 487, cmd_print = 488, cmd_copy = 489, cmd_close = 492,
    cmd_save_output = 493, cmd_save_as = 494,
};

struct metrics {
    // The fallbacks are not zero because line_height is a divisor in paint and in
    // position_from_point; a context that reports no font size must not lead to a division by
    // zero.
    int32_t line_height = 12, char_width = 8;
};

tag_draw_context *context_of(classic_window_rec *record)
{
    return static_cast<tag_draw_context *>(record->draw_context);
}

// A zero size together with an empty face name means no font was chosen; callers then pass null
// instead of the font.
bool default_font(const yfont &font) { return font.size == 0 && font.face[0] == 0; }

// Selects the window's font on context; the line height and average character width.
metrics select_text_font(tag_draw_context *context, classic_window_rec *record)
{
    tag_text_window_part *t = text_part(record);
    select_dc_font(context, default_font(t->font) ? nullptr : &t->font, nullptr, 0, -1, 0, 1);
    metrics m;
    if (context->char_height > 0) m.line_height = context->char_height;
    if (context->average_char_width > 0) m.char_width = context->average_char_width;
    return m;
}

int32_t client_width(PelgorHandle window)
{
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    return static_cast<int32_t>(r.right);
}
int32_t client_height(PelgorHandle window)
{
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    return static_cast<int32_t>(r.bottom);
}

// Draws one line piece of length bytes at x, y with tabs taken to the next stop.
void draw_tabbed(tag_draw_context *context, int32_t x, int32_t y, const char *text, int32_t length, int32_t origin_x)
{
    int32_t tab = draw_tab_unit * (context->average_char_width > 0 ? context->average_char_width : 8);
    int32_t at = 0;
    while (at < length) {
        int32_t run = 0;
        while (at + run < length && text[at + run] != '\t') run++;
        if (run > 0) PelgorTextOut(context->drawing_device, x, y, text + at, run);
        // The extent call takes the run's start and gives the x at which the next piece begins, so
        // x stays right when the run is empty.
        x = text_extent_tabbed(context, x, text + at, run);
        at += run;
        if (at < length) {  // a tab
            // Stops are counted from origin_x, not from the window's edge, so they move with the
            // text when it is scrolled sideways. With a tab of 40 and origin 0, x 55 goes to (55 /
            // 40 + 1) * 40 = 80; an x already on the stop at 40 also goes to 80, so a tab always
            // takes up room.
            x = origin_x + ((x - origin_x) / tab + 1) * tab;
            at++;
        }
    }
}

// Offset of the first line feed, carriage return or zero byte in [from, limit), or limit when
// there is none. The ending byte is not part of the line, so callers step to end + 1 to go on.
int32_t line_end(const char *text, int32_t from, int32_t limit)
{
    int32_t e = from;
    while (e < limit && text[e] != '\n' && text[e] != '\r' && text[e]) e++;
    return e;
}

// Lines of text[from, to) one line height apart from y; bytes before from on its line
// are measured so that the pieces stand where the whole line would put them.
void draw_range(tag_draw_context *context, classic_window_rec *record, const metrics &m, int32_t from, int32_t to,
                int inverted, int32_t bottom_y)
{
    tag_text_window_part *t = text_part(record);
    // During a drag the selection may run backwards, with its start behind its end, so the range
    // is put in order here and not by the callers.
    if (from > to) std::swap(from, to);
    if (from == to || to <= t->top) return;
    // Text above the view is cut off, since the walk below begins at top with y 0.
    if (from < t->top) from = t->top;
    // The scroll position counts units; the negative pixel offset puts the start of each line left
    // of the window's edge.
    int32_t origin_x = -(t->horizontal_position * record->scroll_unit);
    PelgorHandle dc = context->drawing_device;
    // The background colour has to show behind the characters, because the selection is a second
    // pass in swapped colours over text already drawn.
    PelgorSetBkMode(dc, 2);
    uint32_t back = PelgorGetSysColor(colour_window), fore = PelgorGetSysColor(colour_window_text);
    PelgorSetBkColor(dc, inverted ? fore : back);
    PelgorSetTextColor(dc, inverted ? back : fore);
    int32_t y = 0, start = t->top;
    // The walk covers the lines before from as well, without drawing them, so that y is right when
    // the range begins. For "ab\ncd\nef\n" with top 0 and the range 4 to 7, the first line only
    // adds to y, the second draws "d" and the third "e".
    while (start < t->used && y < bottom_y) {
        int32_t end = line_end(t->buffer, start, t->used);
        if (end >= from && start < to) {
            int32_t a = from > start ? from : start, b = to < end ? to : end;
            // Measures the part of the line before a, so that a piece from the middle lands
            // exactly on the same characters of the first pass.
            int32_t x = text_extent_tabbed(context, origin_x, t->buffer + start, a - start);
            if (b > a) draw_tabbed(context, x, y, t->buffer + a, b - a, origin_x);
        }
        if (end >= to) break;
        start = end + 1;
        y += m.line_height;
    }
}

// Offset after the count-th line feed at or after offset.
int32_t advance_lines(const tag_text_window_part *t, int32_t offset, int32_t count)
{
    while (count-- > 0 && offset < t->used) {
        const void *lf = memchr(t->buffer + offset, '\n', static_cast<size_t>(t->used - offset));
        if (!lf) return t->used;
        offset = static_cast<int32_t>(static_cast<const char *>(lf) - t->buffer) + 1;
    }
    return offset;
}

// Steps back count lines from position: the start of the line count - 1 above the one
// holding position.
int32_t line_start_before(const tag_text_window_part *t, int32_t position, int32_t count)
{
    int32_t p = position;
    for (int32_t i = 0; i < count; i++) {
        if (i > 0) {
            if (p == 0) return 0;
            p--;
        }
        while (p > 0 && t->buffer[p - 1] != '\n') p--;
    }
    return p;
}

// Number of line feeds before offset, hence the zero-based index of the line holding it. It counts
// from the start of the buffer, so the cost grows with the text.
int32_t line_index_of(const tag_text_window_part *t, int32_t offset)
{
    int32_t n = 0;
    for (int32_t i = 0; i < offset && i < t->used; i++)
        if (t->buffer[i] == '\n') n++;
    return n;
}

// Turns a point in the window into a byte offset: first the line by height, then the character by
// measured width. A point below the last line, or a missing context, gives used; a point right of
// a line's end gives the offset of that end. The mouse handler calls it with the paint lock held,
// so the buffer stays put while it is measured.
int32_t position_from_point(PelgorHandle window, classic_window_rec *record, int32_t x, int32_t y)
{
    tag_text_window_part *t = text_part(record);
    tag_draw_context *context = get_window_context(window, nullptr, nullptr);
    if (!context) return t->used;
    metrics m = select_text_font(context, record);
    int32_t line = y / m.line_height;
    int32_t start = advance_lines(t, t->top, line);
    int32_t result = t->used;
    // The walk stops at used when the text ends early, so the start only counts if it really lies
    // the asked number of lines below top.
    if (start < t->used && line_index_of(t, start) - line_index_of(t, t->top) == line) {
        int32_t end = line_end(t->buffer, start, t->used);
        // Adds the sideways scroll back, so that px is measured from the line's start like the
        // extents below.
        int32_t px = x + t->horizontal_position * record->scroll_unit;
        int32_t i = start;
        // the first character whose middle lies right of the point
        while (i < end) {
            int32_t before = text_extent_tabbed(context, 0, t->buffer + start, i - start);
            int32_t after = text_extent_tabbed(context, 0, t->buffer + start, i + 1 - start);
            // Splitting at the middle picks the nearest gap between characters: for one that spans
            // 16 to 24, px 19 gives the offset before it and px 21 the offset after it.
            if (px < (before + after) / 2) break;
            i++;
        }
        result = i;
    }
    release_draw_context(context);
    return result;
}

// The position the scroll call returns replaces the one passed in, so callers that go on to
// compute top must read vertical_position after this.
void set_vertical_bar(PelgorHandle window, tag_text_window_part *t, int32_t page)
{
    t->vertical_position = set_scroll_range(window, bar_vertical, 0, t->lines, page, t->vertical_position);
}

// Brings the view up to date and draws it, all under the lock begin_paint_locked takes, which
// end_window_paint has to give back on the way out. The follow and changed flags are used up here,
// so a burst of appended lines costs one recalculation.
void paint(PelgorHandle window, classic_window_rec *record)
{
    tag_text_window_part *t = text_part(record);
    if (!begin_paint_locked(record, window)) {
        // a writer holds the buffer for a moment: paint again once it is done, or the
        // lines it wrote would wait for the next change to show
        if (!record->printing) PelgorSafeInvalidateRect(window, nullptr, 3);
        else t->repaint_pending = 0;
        return;
    }
    // Cleared while the lock is held, so that a line appended after this paint asks for a new one;
    // left set, append_line would never invalidate the window again.
    t->repaint_pending = 0;
    tag_draw_context *context = context_of(record);
    if (context && t->buffer) {
        metrics m = select_text_font(context, record);
        int32_t height = client_height(window);
        // Shows the end of the text. With 25 lines and a page of 10, stepping back 10 lines from
        // the last byte puts line index 15 at the top and 24 at the bottom.
        if (t->follow) {
            t->follow = 0;
            // The last byte is the line feed that closes the last line, so used - 1 lies in that
            // line, while used itself would count as the start of an empty one.
            t->bottom = t->used > 0 ? t->used - 1 : 0;
            if (t->lines > record->page_lines && record->page_lines > 0) {
                t->top = line_start_before(t, t->bottom, record->page_lines);
                t->selection_start = t->selection_end = 0;
            } else {
                t->top = 0;
            }
            t->vertical_position = t->lines;
            set_vertical_bar(window, t, record->page_lines);
        }
        if (t->changed) {
            t->changed = 0;
            if (t->top == 0) t->vertical_position = 0;
            // The page size is worked out only here, in whole lines, so a resize has to raise
            // changed before the page and the scroll bars match the new height.
            record->page_lines = height / m.line_height;
            set_vertical_bar(window, t, record->page_lines);
            // The bar call may have given another position back, so top is derived again from the
            // index to keep the two in step.
            t->top = advance_lines(t, 0, t->vertical_position);
            t->bottom = advance_lines(t, t->top, record->page_lines);
            // A record without a scroll unit counts in pixels, which also keeps the division below
            // defined.
            int32_t unit = record->scroll_unit > 0 ? record->scroll_unit : 1;
            t->horizontal_position = set_scroll_range(window, bar_horizontal, 0, record->horizontal_extent,
                                                      client_width(window) / unit, t->horizontal_position);
        }
        draw_range(context, record, m, t->top, t->used, 0, height);
        // The second pass redraws just the selected bytes inverted; it has to follow the plain
        // pass, which would otherwise cover it.
        draw_range(context, record, m, t->selection_start, t->selection_end, 1, height);
    }
    end_window_paint(record);
}

void redraw(PelgorHandle window) { PelgorInvalidateRect(window, nullptr, 1); }

// Moves vertical_position and top together according to code, then refreshes bottom, the bar and
// the window. A step that cannot move, or an unknown code, returns at once without a redraw.
int64_t scroll_vertical(PelgorHandle window, classic_window_rec *record, int code, uint64_t wparam, int64_t lparam)
{
    tag_text_window_part *t = text_part(record);
    int32_t page = record->page_lines > 1 ? record->page_lines : 1;
    // A page step is one line short of a page, so that one line stays in sight from the view
    // before; it is at least 1, so a tiny window still scrolls.
    int32_t step = page - 1 > 0 ? page - 1 : 1;
    switch (code) {
    case 0:
        if (t->vertical_position <= 0) return 0;
        t->vertical_position--;
        // Here top - 1 is the line feed of the line above, so stepping back from it with count 1
        // finds that line's start without counting from the beginning.
        t->top = t->vertical_position == 0 ? 0 : line_start_before(t, t->top - 1, 1);
        break;
    case 1:
        if (t->vertical_position + page >= t->lines) return 0;
        t->vertical_position++;
        t->top = advance_lines(t, t->top, 1);
        break;
    case 2:
        t->vertical_position -= step;
        // Going past the start sets both values to zero instead of leaving a negative index.
        if (t->vertical_position > 0 && t->top != 0) {
            t->top = advance_lines(t, 0, t->vertical_position);
        } else {
            t->vertical_position = 0;
            t->top = 0;
        }
        break;
    case 3:
        t->vertical_position += step;
        // Near the end the last full page is shown. With 25 lines, a page of 10 and position 10,
        // the step gives 19, 19 + 10 passes 25, and the position becomes 15 with top found by
        // stepping back 10 lines from the last byte. From position 0 the step gives 9 and top is
        // counted from the start.
        if (t->vertical_position + page >= t->lines) {
            t->vertical_position = t->lines - page > 0 ? t->lines - page : 0;
            t->top = t->lines > page ? line_start_before(t, t->used - 1, page) : 0;
        } else {
            t->top = advance_lines(t, 0, t->vertical_position);
        }
        break;
    case 4:
    case 5:
        // The position comes with the message, so top has to be found again by counting lines from
        // the start of the text.
        t->vertical_position = scroll_position_from_message(wparam, lparam, t->lines);
        t->top = advance_lines(t, 0, t->vertical_position);
        break;
    default: return 0;
    }
    t->bottom = advance_lines(t, t->top, page);
    set_scroll_position(window, bar_vertical, t->vertical_position, t->lines);
    redraw(window);
    return 0;
}

int64_t scroll_horizontal(PelgorHandle window, classic_window_rec *record, int code, uint64_t wparam, int64_t lparam)
{
    tag_text_window_part *t = text_part(record);
    int32_t unit = record->scroll_unit > 0 ? record->scroll_unit : 1;
    // Both values are in scroll units; extent - w is the furthest position that still fills the
    // window, and text narrower than the window cannot be moved to the right.
    int32_t w = client_width(window) / unit, extent = record->horizontal_extent;
    // A reference, so the cases below change the stored position itself.
    int32_t &p = t->horizontal_position;
    switch (code) {
    case 0: if (p > 0) p--; break;
    case 1: if (p < extent - w) p++; break;
    case 2: p = p < w - 1 ? 0 : p - (w - 1); break;
    case 3:
        // Moves a window width less one unit, but not past the end: with extent 100 and w 30,
        // position 0 goes to 29, while position 50 would pass the end and goes to 70.
        if (p < extent - w) p = p >= extent - 2 * w + 1 ? extent - w : p + w - 1;
        break;
    // Unlike the vertical bar, code 5 is not handled here, so the view moves sideways only when
    // code 4 arrives.
    case 4: p = scroll_position_from_message(wparam, lparam, extent); break;
    default: return 0;
    }
    set_scroll_position(window, bar_horizontal, p, extent);
    redraw(window);
    return 0;
}

// Writes the whole buffer to a file the user names, whatever is selected. No name, or an empty
// one, ends it quietly; a file that cannot be opened is reported.
void save_text(classic_window_rec *record)
{
    tag_text_window_part *t = text_part(record);
    if (!t->buffer) return;
    char *name = prompt_file_name(GetResourceString(msg_text_window_save_title), "", prompt_save_confirm,
                                  text_listing_filter, 0, text_listing_filter, 0, 0, "txt");
    // Has to come before fopen, which needs a real name.
    if (!name || !*name) return;
    FILE *file = fopen(name, "w");
    if (!file) {
        report(0, msg_box_error, GetResourceString(msg_text_window_save_failed), name);
        return;
    }
    fwrite(t->buffer, 1, static_cast<size_t>(t->used), file);
    fclose(file);
}

// Prints the title between two blank lines and then the text, or just the lines the selection
// touches. The paint lock is held for the whole job because an append may reallocate the buffer
// that the lines are read from.
void print_text(PelgorHandle window, classic_window_rec *record)
{
    tag_text_window_part *t = text_part(record);
    char title[1025] = "";
    PelgorGetWindowText(window, title, sizeof title);
    // The buffer test comes first, so leaving for want of text never leaves a lock behind.
    if (!t->buffer || !lock_window_paint(record, close_lock_ms, 0)) return;
    tag_draw_context *context = start_print_page(title, default_font(t->font) ? nullptr : &t->font, window);
    if (!context || !start_print_job(context)) {
        // The context may exist although the job did not start; it is closed here with 0, where a
        // finished job passes 1.
        if (context) close_printer(context, 0);
        unlock_window_paint(record);
        return;
    }
    print_text_page_line(context, "", 0, 0, 1);
    print_text_page_line(context, title, static_cast<int>(strlen(title)), heading_column, 1);
    print_text_page_line(context, "", 0, 0, 1);
    int32_t from = 0, to = t->used;
    if (t->selection_start != t->selection_end) {
        int32_t a = t->selection_start < t->selection_end ? t->selection_start : t->selection_end;
        to = t->selection_start < t->selection_end ? t->selection_end : t->selection_start;
        // The first line is printed from its beginning, though the last one stops where the
        // selection does: in "alpha\nbeta\n" a selection from 7 to 9 prints "bet".
        from = line_start_before(t, a, 1);
    }
    while (from < to) {
        int32_t end = line_end(t->buffer, from, to);
        print_text_page_line(context, t->buffer + from, end - from, 0, 1);
        from = end + 1;
    }
    close_printer(context, 1);
    unlock_window_paint(record);
}

// Puts the selection on the clipboard, or the whole text when nothing is selected, without
// carriage returns. The ends are ordered first, as a selection still being dragged may run
// backwards.
void copy_text(PelgorHandle window, classic_window_rec *record)
{
    tag_text_window_part *t = text_part(record);
    if (!t->buffer) return;
    int32_t from = 0, to = t->used;
    if (t->selection_start != t->selection_end) {
        from = t->selection_start < t->selection_end ? t->selection_start : t->selection_end;
        to = t->selection_start < t->selection_end ? t->selection_end : t->selection_start;
    }
    std::string text;
    for (int32_t i = from; i < to; i++)
        if (t->buffer[i] != '\r') text += t->buffer[i];
    // One byte more than the text, for the zero that ends it, which c_str supplies in the copy
    // below.
    PelgorHandle block = PelgorGlobalAlloc(0x42, text.size() + 1);
    if (!block) return;
    memcpy(PelgorGlobalLock(block), text.c_str(), text.size() + 1);
    PelgorGlobalUnlock(block);
    // The block is handed over here and not freed afterwards by this function.
    put_text_on_clipboard(window, block);
}

// Closes the window for good and returns 1, or returns 0 and changes nothing when the stay flag is
// set or the lock is not had in time. After a 1 the record must not be used again.
int64_t close_window(classic_window_rec *record)
{
    if (record->stay) return 0;
    if (!lock_window_paint(record, close_lock_ms, 0)) return 0;
    // Set under the lock, so no painter or writer is halfway through; a writer that comes later
    // finds the record no longer busy and appends nothing.
    record->busy = 0;
    // The lock has to be given back before forget_text_window: a writer keeps the list's mutex
    // while it waits for this lock, so holding one and asking for the other would stall both until
    // the writer's wait ran out.
    unlock_window_paint(record);
    forget_text_window(record);
    release_text_window(record, 1);
    // A record with a close kind, such as the log view, is finished by that kind's own routine;
    // others are freed directly.
    if (record->close_kind) close_window_by_kind(record->close_kind, record);
    else free_text_window(record);
    return 1;
}

int64_t command(PelgorHandle window, classic_window_rec *record, uint64_t wparam)
{
    switch (static_cast<int>(wparam & 0xFFFF)) {
    case cmd_stay:
        // From now on close_window refuses until the flag is cleared, by cmd_leave or by the
        // window being destroyed.
        record->stay = 1;
        PelgorInvalidateRect(PelgorGetParent(window), nullptr, 1);
        return 0;
    case cmd_leave:
        record->stay = 0;
        PelgorInvalidateRect(PelgorGetParent(window), nullptr, 1);
        return 0;
    // 493 is also the main menu's "Save Output As" while an output is active: it saves,
    // as the menu says, rather than flipping the stay flag unseen
    case cmd_save:
    case cmd_save_output:
    case cmd_save_as: save_text(record); return 0;
    case cmd_print: print_text(window, record); return 0;
    case cmd_copy: copy_text(window, record); return 0;
    case cmd_close: return close_window(record);
    default: return 0;
    }
}

// A press selects the name under the pointer, a drag replaces that by a free range, and the
// release hands the selected text to the workbench. The selecting flag ties the three together: a
// press that did not get the lock leaves it alone, and moves and releases without it select
// nothing.
void mouse(PelgorHandle window, classic_window_rec *record, uint32_t message, uint64_t wparam, int64_t lparam)
{
    tag_text_window_part *t = text_part(record);
    // The halves are read as signed 16-bit values, since a captured mouse can be left of or above
    // the window: 0xFFFB is -5, not 65531.
    int32_t x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
    auto host = static_cast<PelgorHandle>(record->previous_embedded_parent);  // set for an embedded output
    if (message == wm_left_down) {
        if (host) SendMessageEmulation(host, msg_embedded_press, reinterpret_cast<uint64_t>(window), lparam);
        if (!t->buffer || !lock_window_paint(record, select_lock_ms, 1)) return;
        int32_t p = position_from_point(window, record, x, y);
        t->anchor = p;
        // The name is selected at the press already, so a plain click needs no movement to pick
        // out a variable.
        text_line_bounds(t->buffer, p, t->used, &t->selection_start, &t->selection_end);
        t->selecting = 1;
        unlock_window_paint(record);
        // Capture keeps moves and the release coming here when the pointer leaves the window;
        // without it a drag could end unnoticed with selecting still set.
        PelgorSetCapture(window);
        redraw(window);
        return;
    }
    if (message == wm_mouse_move) {
        if (!(wparam & 1) || !t->selecting || !lock_window_paint(record, select_lock_ms, 1)) return;
        int32_t p = position_from_point(window, record, x, y);
        // The first move to another offset turns the click into a drag. A press at 7 within a name
        // at 5 to 10 selects 5 to 10; moving to 12 restarts the selection at 7, sets anchor to -1
        // and then ends it at 12. Moves within the same character leave the name selected.
        if (t->anchor >= 0 && p != t->anchor) {
            t->selection_start = t->selection_end = t->anchor;
            t->anchor = -1;
        }
        if (t->anchor < 0 && p != t->selection_end) {
            t->selection_end = p;
            redraw(window);
        }
        unlock_window_paint(record);
        return;
    }
    // left button up
    if (host) PostMessageEmulation(host, msg_embedded_release, reinterpret_cast<uint64_t>(window), lparam);
    if (t->selecting) PelgorReleaseCapture();  // taken by the press that began the selection
    if (!t->selecting) return;
    t->selecting = 0;
    if (t->selection_start == t->selection_end) return;
    // Puts a backward drag in order, as the length below would be negative otherwise.
    if (t->selection_start > t->selection_end) std::swap(t->selection_start, t->selection_end);
    std::string name(t->buffer + t->selection_start, static_cast<size_t>(t->selection_end - t->selection_start));
    set_workbench_variable_from_text(name.c_str(), 0, static_cast<int>(name.size()), 0, 0, 1, nullptr);
}

}  // namespace

// Entry point for the window's messages. Until wm_create has stored the creation parameter there
// is no record to work on, so whatever finds none goes to the default procedure.
int64_t text_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_create) {
        auto *create = reinterpret_cast<PelgorCreateStruct *>(lparam);
        PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(create ? create->create_param : nullptr));
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
    classic_window_rec *record = output_record_of_window(window);
    if (!record) return PelgorDefWindowProc(window, message, wparam, lparam);
    tag_text_window_part *t = text_part(record);
    switch (message) {
    case wm_destroy:
        // close_window refuses while stay is set, but a window being destroyed cannot stay, so the
        // flag is dropped first.
        record->stay = 0;
        SendMessageEmulation(window, wm_command, cmd_close, 0);
        // Uses only the message's own values, because the close above may already have freed
        // record and t.
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_size:
        if (t->buffer) {
            // Only marks the view; the next paint computes the page size and the bars for the new
            // height and width.
            t->changed = 1;
            redraw(window);
        }
        return 0;
    case wm_paint: paint(window, record); return 0;
    // The text window handles no keys itself; the parent gets them.
    case wm_key_down: return SendMessageEmulation(PelgorGetParent(window), message, wparam, lparam);
    case wm_command: return command(window, record, wparam);
    case wm_sys_command:
        if ((wparam & sys_close_mask) == sys_command_close) {
            SendMessageEmulation(window, wm_command, cmd_close, 0);
            return 0;
        }
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_vscroll:
        // The scrollers walk the buffer without testing it, so a window with no text yet must not
        // get that far.
        if (!t->buffer) return 0;
        return scroll_vertical(window, record, static_cast<int>(wparam & 0xFFFF), wparam, lparam);
    case wm_hscroll:
        if (!t->buffer) return 0;
        return scroll_horizontal(window, record, static_cast<int>(wparam & 0xFFFF), wparam, lparam);
    case wm_left_down:
    case wm_mouse_move:
    case wm_left_up: mouse(window, record, message, wparam, lparam); return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

namespace {

// The lines from the record's top, one line height apart from the context's origin, in
// the window's font, as far as they fit width by height: the line that would pass the
// bottom and the characters that would pass the right edge are left out.
void draw_lines_from_top(tag_draw_context *context, classic_window_rec *record, int32_t width, int32_t height,
                         const metrics &m)
{
    tag_text_window_part *t = text_part(record);
    if (!t->buffer) return;
    int32_t y = 0;
    // Only whole lines are drawn: with a height of 50 and lines of 12, those at y 0, 12, 24 and 36
    // fit, and the next would end at 60.
    for (int32_t start = t->top; start < t->used && y + m.line_height <= height; y += m.line_height) {
        int32_t end = line_end(t->buffer, start, t->used);
        // Shortened by one byte at a time until the measured width fits; a line whose first
        // character is too wide draws nothing but still takes its height.
        int32_t n = end - start;
        while (n > 0 && text_extent_tabbed(context, 0, t->buffer + start, n) > width) n--;
        draw_tabbed(context, 0, y, t->buffer + start, n, 0);
        start = end + 1;
    }
}

}  // namespace

int print_text_page(classic_window_rec *record)
{
    tag_draw_context *context = record ? context_of(record) : nullptr;
    if (!context) return 1;
    metrics m = select_text_font(context, record);
    // A page size that is not known counts as 2^30, which in practice means no limit, so the text
    // is not cut.
    int32_t page_width = context->page_word_1 > 0 ? context->page_word_1 : 1 << 30;
    int32_t page_height = context->lines_per_page > 0 ? context->lines_per_page * m.line_height : 1 << 30;
    draw_lines_from_top(context, record, page_width, page_height, m);
    return 1;
}

int paint_text_into(classic_window_rec *record, tag_draw_context *context, int32_t width, int32_t height)
{
    // Checked before the lock is taken, so none of these early returns has anything to give back.
    if (!record || !context || !context->drawing_device || width < 1 || height < 1) return 0;
    if (!lock_window_paint(record, print_lock_ms, 1)) return 0;
    // Measured on the target context, not the window's, so line heights and widths suit the device
    // that is drawn on.
    const metrics m = select_text_font(context, record);
    PelgorSetBkMode(context->drawing_device, 1);  // transparent: the object's fill shows through
    PelgorSetTextColor(context->drawing_device, PelgorGetSysColor(colour_window_text));
    draw_lines_from_top(context, record, width, height, m);
    unlock_window_paint(record);
    return 1;
}
