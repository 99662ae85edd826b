// The status bar of model windows and the choice pop-ups above it.
#include "gui/classic/main/status_bar.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/framed_item.h"
#include "gui/classic/shared/main_thread_call.h"
#include "engine/session/tool_button_metrics.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/listbox_dialog.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"

namespace {
constexpr uint32_t wm_tooltip_query = 1073;
constexpr uint32_t status_timer = 3;
constexpr int16_t stretch_segment_id = 326;
constexpr int stretch_min = 60, stretch_max = 200;
// An id below 1 makes the segment passive: draw_status_segment paints it flat, without a frame,
// and a left click on it is ignored. It must not be 0, which ends a table.
constexpr int16_t text_segment_id = -1;  // 65535 as a signed 16-bit id
constexpr int popup_list_id = 100;
constexpr int toolbar_bitmap = 24;
constexpr int popup_item_height = 15;
constexpr uint32_t highlight_yellow = 0x0080FFFF;  // red 255, green 255, blue 128
constexpr uint32_t status_text_request = 32;  // the kind only names the work

// The default segments: tooltip message, kind, id, width, display field.
struct tag_default_row {
    int32_t tooltip;
    int16_t kind, id, width;
    int field;
};
// The order of the rows is part of the contract. Mode 2 of set_window_status_text keeps the first
// three in front of a text, and the last two are reached as indexes -2 and -1, which are rows 17
// and 18 of 19. A new row must leave both ends as they are and must not have id 0, because loops
// over the table stop there.
const tag_default_row default_rows[] = {
    {2049, 60, 327, 15, field_none},          {2050, 3, 326, 100, field_name},
    {2051, 48, 328, 15, field_none},          {2059, 3, 330, 125, field_second},
    {2060, 3, 331, 20, field_short},          {2061, 3, 335, 12, field_mark_1},
    {2062, 3, 336, 12, field_mark_2},         {2063, 3, 337, 12, field_mark_3},
    {2064, 3, 338, 12, field_mark_4},         {2065, 1, 332, 15, field_colour_1},
    {2066, 1, 333, 15, field_colour_2},       {2067, 108, 340, 15, field_none},
    {2068, 84, 341, 15, field_none},          {2069, 1, 334, 15, field_colour_3},
    {2070, 24, 339, 15, field_none},          {2071, 12, 364, 15, field_none},
    {2073, 72, 358, 15, field_none},          {0, 3, -1, 60, field_state},
    {0, 3, -2, 400, field_long},
};
static_assert(sizeof default_rows / sizeof default_rows[0] == 19);

// The pressed segment: index + 1 while pressed over it, negative while pressed outside.
int pressed_segment = 0;
// Written when a button segment is pressed and read by both pop-up functions, so a pop-up opened
// by the button's command appears beside that button. Until the first press the values here apply.
int32_t popup_x = 0, popup_item_width = 100;
std::string global_status_text;
winemu::PelgorHandle service_bar = nullptr;
// made at the first paint and shared by every bar; the last bar to go deletes it
winemu::PelgorHandle main_font = nullptr;
// Raised at create and lowered at destroy, only for bars that have a record, so that reaching 0
// means no bar can still paint with main_font.
int live_bars = 0;

// Builds a fresh table for one bar. The x positions stay 0 until layout_status_segments runs on a
// size message.
std::vector<tag_status_segment> make_defaults()
{
    std::vector<tag_status_segment> table;
    for (const tag_default_row &row : default_rows) {
        tag_status_segment s{};
        s.tooltip_message = row.tooltip;
        // A row with message 0 gets no flag and a null tooltip pointer, which segment_tooltip
        // turns into an empty string.
        s.flags = row.tooltip ? segment_tooltip_is_message : 0;
        s.kind = row.kind;
        s.id = row.id;
        s.width = row.width;
        s.field = row.field;
        table.push_back(s);
    }
    table.push_back(tag_status_segment{});  // id 0 ends the table
    return table;
}

// Returns a pointer into the record, not a copy, so the text is valid only while the record lives
// and its fields are unchanged. Colour fields and field_none have no text and give an empty
// string.
const char *field_text(const tag_status_record *r, int field)
{
    switch (field) {
    case field_name: return r->name;
    case field_second: return r->second;
    case field_short: return r->short_text;
    // Relies on the four mark fields having consecutive enum values: field_mark_3 gives marks[2].
    // Each mark is one character and its terminator.
    case field_mark_1: case field_mark_2: case field_mark_3: case field_mark_4: return r->marks[field - field_mark_1];
    case field_small: return r->small_text;
    case field_state: return r->state;
    case field_long: return r->long_text;
    default: return "";
    }
}

// The kind decides first: a field segment ignores its content and message. Otherwise the message
// flag wins over the pointer, and a null pointer becomes an empty string, since the caller passes
// the result straight to strlen.
const char *text_of_segment(const tag_status_record *r, const tag_status_segment &s)
{
    if (s.kind == segment_field_text) return field_text(r, s.field);
    if (s.flags & segment_content_is_message) return GetResourceString(s.content_message);
    return s.content ? s.content : "";
}

const char *segment_tooltip(const tag_status_segment &s)
{
    if (s.flags & segment_tooltip_is_message) return s.tooltip_message ? GetResourceString(s.tooltip_message) : "";
    return s.tooltip ? s.tooltip : "";
}

int32_t client_width(winemu::PelgorHandle window)
{
    winemu::PelgorRect r{};
    winemu::PelgorGetClientRect(window, &r);
    return static_cast<int32_t>(r.right);
}

// Returns the index in the table shown now, or -1 when the bar is empty or x lies past the last
// segment. The right edge is exclusive: a segment at 0 of width 15 takes x 0 to 14, and 15 belongs
// to the next one.
int segment_at(const tag_status_record *r, int32_t x)
{
    if (!r->current) return -1;
    for (int i = 0; r->current[i].id != 0; i++)
        if (x >= r->current[i].x && x < r->current[i].x + r->current[i].width) return i;
    return -1;
}

// Does nothing once the font exists. When the preferences name no face, main_font stays null, the
// bar paints with the font already in the device, and the next paint tries again.
void ensure_main_font()
{
    if (main_font) return;
    const yfont &spec = session_preferences().default_fonts[0];
    if (spec.face[0]) main_font = create_font_from_spec(&spec, nullptr);
}

// Runs in a fixed order: font and colours, background, shadow line, then the segments on top. What
// it selects into the device is put back before the context is released.
void paint_bar(tag_status_record *r, winemu::PelgorHandle window)
{
    tag_draw_context *context = get_paint_context(window);
    if (!context) return;
    winemu::PelgorHandle dc = context->drawing_device;
    ensure_main_font();
    winemu::PelgorHandle old_font = main_font ? winemu::PelgorSelectObject(dc, main_font) : nullptr;
    // Transparent text background, so that letters do not paint over the yellow fill of a
    // highlighted segment.
    winemu::PelgorSetBkMode(dc, 1);
    winemu::PelgorSetTextColor(dc, winemu::PelgorGetSysColor(18));
    winemu::PelgorSetBkColor(dc, winemu::PelgorGetSysColor(15));
    winemu::PelgorRect client{};
    winemu::PelgorGetClientRect(window, &client);
    // the button face under the segments, the shadow line along the top
    winemu::PelgorHandle face = winemu::PelgorCreateSolidBrush(winemu::PelgorGetSysColor(15));
    winemu::PelgorHandle old_brush = winemu::PelgorSelectObject(dc, face);
    winemu::PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), 0x00F00021);
    winemu::PelgorHandle shadow = winemu::PelgorCreateSolidBrush(winemu::PelgorGetSysColor(16));
    // The brush returned here is face, not the original, so it is not kept; old_brush already
    // holds what must be restored.
    winemu::PelgorSelectObject(dc, shadow);
    winemu::PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(client.right), 1, 0x00F00021);
    // The original brush goes back before the two deletes, because a GDI object must not be
    // deleted while it is selected into a device.
    winemu::PelgorSelectObject(dc, old_brush);
    winemu::PelgorDeleteObject(face);
    winemu::PelgorDeleteObject(shadow);
    for (int i = 0; r->current && r->current[i].id != 0; i++)
        draw_status_segment(r, context, i, pressed_segment == i + 1);
    if (old_font) winemu::PelgorSelectObject(dc, old_font);
    release_draw_context(context);
}

void invalidate_segment(tag_status_record *r, int index)
{
    if (!r->current || index < 0) return;
    const tag_status_segment &s = r->current[index];
    // Segments are drawn from y 1 with height 15, so the rectangle ends at 16 to reach the last
    // row; the bottom edge is exclusive.
    winemu::PelgorRect rect{s.x, 0, s.x + s.width, segment_height + 1};
    winemu::PelgorInvalidateRect(r->window, &rect, 0);
}

// current may point into custom, so it is reset together with the vectors and would dangle
// otherwise. The bar counts as empty until the caller sets current again.
void free_custom(tag_status_record *r)
{
    r->custom.clear();
    r->custom_text.clear();
    r->current = nullptr;
}
}  // namespace

// The window word is set at create and cleared at destroy, so the result can be null and callers
// have to test it.
tag_status_record *status_record_of(winemu::PelgorHandle bar)
{
    return reinterpret_cast<tag_status_record *>(winemu::PelgorGetWindowLong(bar, 0));
}

// The end record is not counted, and a null record or an empty bar gives 0. The count follows the
// table shown now: 19 for the defaults, 1 for a plain text over the whole bar.
int status_segment_count(const tag_status_record *r)
{
    int n = 0;
    while (r && r->current && r->current[n].id != 0) n++;
    return n;
}

void set_popup_place(int32_t x, int32_t item_width)
{
    popup_x = x;
    popup_item_width = item_width;
}

// Null is stored as an empty string, which set_window_status_text reads as no global text. Nothing
// is repainted here; the new text appears at the next call that passes no text of its own.
void set_global_status_text(const char *text) { global_status_text = text ? text : ""; }
void set_service_status_bar(winemu::PelgorHandle bar) { service_bar = bar; }

void classic_status_text_entry(const char *text)
{
    if (!service_bar) return;
    // The engine sets its texts from its own thread; the bar's segments and its window are
    // the main thread's, which paints from them.
    run_on_main_thread(status_text_request, [text] {
        // a status text taken away gives the bar back its fields and buttons (the style bar)
        if (!text || !*text) set_window_status_text(status_record_of(service_bar), 2, nullptr, 0);
        else set_window_status_text(status_record_of(service_bar), 1, text, 0);
    });
}

// Drops the old custom table first and then builds a new one, returns to the defaults or leaves
// the bar empty. Since the old text is cleared before the new one is read, text must not point
// into the record's own custom_text. The result is that of the invalidate call, or 0 when nothing
// was done.
int64_t set_window_status_text(tag_status_record *r, int mode, const char *text, int command)
{
    if (session_preferences().toolkit_gui || !r) return 0;
    int32_t width = client_width(r->window);
    free_custom(r);
    // A status text ends input mode: the flag is cleared and the input controls are hidden, not
    // destroyed, so they can be shown again.
    if (r->input_mode) {
        r->input_mode = 0;
        for (winemu::PelgorHandle control : r->input_controls)
            if (control) winemu::PelgorShowWindow(control, 0);
    }
    // Mode 0 without a text falls into the other branch, where a global text can still be shown
    // over the whole bar.
    if (mode == 0 && text) {
        // The + 1 copies the terminator too, so data() can be used as a C string.
        r->custom_text.assign(text, text + strlen(text) + 1);
        tag_status_segment s{};
        s.kind = segment_text;
        // The command becomes the segment's id, cut to 16 bits. A positive one makes the line a
        // button that wm_left_up reports to the parent; -1 makes it passive.
        s.id = static_cast<int16_t>(command);
        // Segment widths are 16-bit: a client 40000 wide is stored as 32767 and does not wrap to a
        // negative width.
        s.width = static_cast<int16_t>(std::min<int32_t>(width, INT16_MAX));
        r->custom.push_back(s);
        r->custom.push_back(tag_status_segment{});
        r->custom[0].content = r->custom_text.data();
        // The timer message comes back through status_bar_proc, which stops the timer and calls
        // this function in mode 2 with no text.
        if (command == -1) winemu::PelgorSetTimer(r->window, status_timer, 1000, nullptr);
        // Taken only after the last push_back, because adding a record can move the vector's
        // storage.
        r->current = r->custom.data();
    } else {
        // The caller's text wins over the global one, even when it is empty; null for both means
        // there is nothing to show.
        const char *shown = text ? text : global_status_text.empty() ? nullptr : global_status_text.c_str();
        if (shown) {
            r->custom_text.assign(shown, shown + strlen(shown) + 1);
            int16_t x = 0;
            if (mode == 2) {
                // The copies keep the x and width of the last layout, so the first three buttons
                // stay where they were and still answer clicks. With a stretch width of 147 they
                // cover 0 to 15, 15 to 162 and 162 to 177, and the text starts at 177.
                for (int i = 0; i < 3; i++) r->custom.push_back(r->defaults[i]);
                x = static_cast<int16_t>(r->defaults[2].x + r->defaults[2].width);
            }
            tag_status_segment s{};
            s.kind = segment_text;
            s.id = text_segment_id;
            s.x = x;
            // The text takes the rest of the bar, never less than 0. In a client 80 wide the three
            // segments need 15 + 60 + 15 = 90, so the rest of -10 becomes 0.
            s.width = static_cast<int16_t>(std::max<int32_t>(0, std::min<int32_t>(width - x, INT16_MAX)));
            s.highlight = mode == 2 && r->highlighting ? 1 : 0;
            r->custom.push_back(s);
            r->custom.push_back(tag_status_segment{});
            // The text segment is the one before the end record: index 3 of 5 records in mode 2,
            // index 0 of 2 otherwise.
            r->custom[r->custom.size() - 2].content = r->custom_text.data();
            r->current = r->custom.data();
        } else if (mode == 2) {
            // In the other modes current keeps the null from free_custom, and the bar is painted
            // without segments.
            r->current = r->defaults.data();
        }
    }
    return winemu::PelgorInvalidateRect(r->window, nullptr, 1);
}

// Indexes refer to the table shown now, not to the defaults. With the 19 defaults, -2 to -1
// becomes 17 to 18; with a single text segment it becomes -1 to 0, and the lower bound turns that
// into just segment 0. A null record or an empty bar has count 0, and nothing happens.
void invalidate_status_segments(tag_status_record *r, int first, int last)
{
    int count = status_segment_count(r);
    if (first < 0) first += count;
    if (last < 0) last += count;
    for (int i = std::max(first, 0); i <= last && i < count; i++) invalidate_segment(r, i);
}

// Two passes: the first adds up the fixed widths, the second places the segments side by side from
// x 0. The fixed default widths come to 803, so a client 950 wide gives the stretch segment 147;
// one 1100 wide would give 297 and is held to 200; one 800 wide would give -3 and is raised to 60,
// with the last segments running past the edge.
void layout_status_segments(tag_status_record *r)
{
    if (!r) return;
    int32_t fixed = 0;
    for (const tag_status_segment &s : r->defaults)
        if (s.id != 0 && s.id != stretch_segment_id) fixed += s.width;
    int32_t stretch = std::clamp(client_width(r->window) - fixed, stretch_min, stretch_max);
    int32_t x = 0;
    for (tag_status_segment &s : r->defaults) {
        if (s.id == 0) break;
        if (s.id == stretch_segment_id) s.width = static_cast<int16_t>(stretch);
        s.x = static_cast<int16_t>(x);
        x += s.width;
    }
    winemu::PelgorInvalidateRect(r->window, nullptr, 1);
}

// Passive segments (id below 1) are painted directly as a bar or as text cut to fit. Buttons are
// described in a tag_framed_item and handed to draw_framed_item, which gets the pressed state. The
// index is not checked against the table, so the caller must keep it below the end record.
void draw_status_segment(tag_status_record *r, tag_draw_context *context, int index, int pressed)
{
    if (!r || !context || !r->current) return;
    const tag_status_segment &s = r->current[index];
    winemu::PelgorHandle dc = context->drawing_device;
    if (s.id < 1) {
        if (s.kind == segment_separator) {
            winemu::PelgorPatBlt(dc, s.x, 1, s.width, segment_height, 0x00FF0062);
            return;
        }
        const char *text = text_of_segment(r, s);
        int32_t length = static_cast<int32_t>(strlen(text));
        winemu::PelgorSize size{};
        // Drops one byte at a time from the end until the text fits beside the left margin of 2.
        // In a segment 60 wide, a measured width of 57 is kept and 58 is cut further. If nothing
        // fits, length reaches 0 and no text is drawn.
        while (length > 0) {
            winemu::PelgorSafeGetTextExtentPoint(dc, text, length, &size);
            if (size.width < s.width - 2) break;
            length--;
        }
        // The fill has to come before the text, which would otherwise be covered.
        if (s.highlight) {
            winemu::PelgorHandle yellow = winemu::PelgorCreateSolidBrush(highlight_yellow);
            winemu::PelgorHandle old = winemu::PelgorSelectObject(dc, yellow);
            winemu::PelgorPatBlt(dc, s.x, 1, s.width, segment_height, 0x00F00021);
            winemu::PelgorSelectObject(dc, old);
            winemu::PelgorDeleteObject(yellow);
        }
        if (length > 0) winemu::PelgorTextOut(dc, s.x + 2, 1, text, length);
        return;
    }
    tag_framed_item item{};
    item.content = framed_nothing;
    if (s.kind >= 6) {
        // For these kinds the kind itself is the number of the picture in the strip.
        item.content = s.kind;
        item.content_kind = framed_strip_picture;
        item.font_or_strip = winemu::PelgorLoadBitmap(toolbar_bitmap);
        item.background_mode = 3;
    } else if (s.kind == segment_colour) {
        // The colour fields are consecutive in the enum, so field_colour_2 gives colours[1]. A
        // segment of this kind must name one of the three colour fields.
        item.content = r->colours[s.field - field_colour_1];
        item.content_kind = framed_swatch;
        item.background_mode = 2;
    } else if (s.kind == segment_field_text || s.kind == segment_text) {
        // The pointer travels in the integer content member and must stay valid until
        // draw_framed_item returns.
        item.content = reinterpret_cast<int64_t>(text_of_segment(r, s));
        item.content_kind = framed_text_centred;
        item.background_mode = 2;
    }
    // Reached by a button whose kind has no picture, colour or text, such as a separator with a
    // positive id: no frame is drawn either.
    if (item.content == framed_nothing) return;
    draw_framed_item(context, s.x, 1, s.width, segment_height, pressed ? 1 : 0, &item, item_status_bar);
    // The strip is loaded anew for each icon segment, so it is deleted here after each draw; the
    // other kinds own nothing.
    if (item.font_or_strip && s.kind >= 6) winemu::PelgorDeleteObject(item.font_or_strip);
}

// Window procedure of the bar. A click runs through three messages: left down captures the mouse
// and stores the segment, mouse move flips the pressed state as the pointer leaves and returns,
// and left up sends the command if the pointer is still over the segment.
int64_t status_bar_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    tag_status_record *r = status_record_of(window);
    // The halves are sign-extended, because with the mouse captured the pointer can be left of or
    // above the bar: a low word of 0xFFFB means x = -5, not 65531.
    int32_t mx = static_cast<int16_t>(lparam & 0xFFFF), my = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
    switch (message) {
    case winemu::wm_create: {
        auto *made = new tag_status_record{};
        ++live_bars;
        made->window = window;
        made->defaults = make_defaults();
        made->current = made->defaults.data();
        winemu::PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(made));
        return 0;
    }
    case winemu::wm_destroy:
        // Only a bar that had a record is counted down, which keeps live_bars in step with
        // wm_create.
        if (r && --live_bars == 0 && main_font) {
            winemu::PelgorDeleteObject(main_font);
            main_font = nullptr;
        }
        delete r;
        winemu::PelgorSetWindowLong(window, 0, 0);
        // Makes classic_status_text_entry return early from now on, so that it does not use a
        // destroyed window.
        if (service_bar == window) service_bar = nullptr;
        return 0;
    case winemu::wm_size:
        layout_status_segments(r);
        return 0;
    case winemu::wm_paint:
        if (r) paint_bar(r, window);
        return 0;
    case winemu::wm_erase_background:
        // Reports the background as done: paint_bar fills the whole client area itself, and a
        // separate erase would only add flicker.
        return 1;
    case winemu::wm_timer:
        if (wparam != status_timer) return 0;
        // The timer would repeat every second, so it is stopped at its first message.
        winemu::PelgorKillTimer(window, status_timer);
        set_window_status_text(r, 2, nullptr, 0);
        return 0;
    case winemu::wm_left_down: {
        int at = r ? segment_at(r, mx) : -1;
        if (at < 0 || r->current[at].id < 1) return 0;
        // With the capture, the move and release messages still arrive when the pointer leaves the
        // bar.
        winemu::PelgorSetCapture(window);
        // Stored as index + 1 because 0 means that nothing is pressed and because the sign carries
        // the inside or outside state; index 0 could have no sign.
        pressed_segment = at + 1;
        invalidate_segment(r, at);
        int32_t cell = tool_button_metrics.frame_width > 0 ? tool_button_metrics.frame_width : 22;
        // Puts the pop-up to the right of the button's left edge by one tool cell and 4 more: a
        // segment at 115 with a cell of 22 gives 141. This has to be set before the release sends
        // the command that may open a pop-up.
        set_popup_place(r->current[at].x + cell + 4, r->current[at].width);
        return 0;
    }
    case winemu::wm_mouse_move: {
        if (!r) return 0;
        int at = my >= 0 && my <= segment_height && mx < client_width(window) ? segment_at(r, mx) : -1;
        bool button_held = (wparam & (1 | 2 | 16)) != 0;
        if (button_held) {
            // A button is held, but the press did not start on a button segment, so the drag is
            // ignored.
            if (pressed_segment == 0) return 0;
            int index = std::abs(pressed_segment) - 1;
            bool over = at == index;
            // Changes something only when the pointer crosses the segment's edge. For index 4 the
            // value goes from 5 to -5 on leaving and back to 5 on returning, and the segment is
            // redrawn raised or pressed, since paint_bar compares with index + 1.
            if (over != (pressed_segment > 0)) {
                pressed_segment = -pressed_segment;
                invalidate_segment(r, index);
            }
            return 0;
        }
        if (at < 0) {
            winemu::PelgorSetWindowToolTip(window, nullptr);
            return 0;
        }
        tag_status_tooltip_query query{};
        query.index = at + 1;
        // The bar asks itself by message, so this and any other sender of the query get the same
        // answer.
        winemu::SendMessageEmulation(window, wm_tooltip_query, 0, reinterpret_cast<int64_t>(&query));
        winemu::PelgorSetWindowToolTip(window, query.found && query.text && *query.text ? query.text : nullptr);
        return 0;
    }
    case winemu::wm_left_up: {
        winemu::PelgorReleaseCapture();
        int was = pressed_segment;
        // Cleared before the command is sent, so that a paint during the parent's handling shows
        // the button released. The value is kept in was, which is negative if the release came
        // outside the segment; then no command is sent.
        pressed_segment = 0;
        if (r && was > 0) {
            invalidate_segment(r, was - 1);
            winemu::SendMessageEmulation(winemu::PelgorGetParent(window), winemu::wm_command,
                                         static_cast<uint16_t>(r->current[was - 1].id), 0);
        }
        return 0;
    }
    // Answers into the caller's structure. The 1-based index is checked against the table shown
    // now; anything outside it returns 0 and leaves the query untouched.
    case wm_tooltip_query: {
        auto *query = reinterpret_cast<tag_status_tooltip_query *>(lparam);
        if (!r || !query || query->index < 1 || query->index > status_segment_count(r)) return 0;
        const tag_status_segment &s = r->current[query->index - 1];
        // Means that the index was valid, not that there is a text: text can be empty, which is
        // why the mouse move case tests it as well.
        query->found = 1;
        query->index = 0;
        query->x = s.x;
        query->text = segment_tooltip(s);
        return 1;
    }
    default:
        return winemu::PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

namespace {
constexpr uint32_t item_selected = 1;

// The pop-up's nesting of the scratch hold: raised at the start and again before the
// modal run, lowered twice at the end.
class popup_hold {
public:
    popup_hold() { change_scratch_hold(1); }
    ~popup_hold() { change_scratch_hold(-2); }
    void again() { change_scratch_hold(1); }
    // A copy would run the destructor a second time and lower the hold too far.
    popup_hold(const popup_hold &) = delete;
    popup_hold &operator=(const popup_hold &) = delete;
};
}  // namespace

int64_t measure_colour_item(int64_t record)
{
    auto *m = reinterpret_cast<winemu::PelgorMeasureItemRecord *>(record);
    if (!m) return 0;
    // show_choice_popup computes its height from the same constant, so the rows fill the list
    // exactly.
    m->item_height = popup_item_height;
    return 1;
}

// Paints the row background first, then either the no-colour text or a framed swatch. item_data is
// the value that show_choice_popup added for the row. Returns 0 without a record or a device.
int64_t draw_colour_item(int64_t record)
{
    auto *d = reinterpret_cast<winemu::PelgorDrawItemRecord *>(record);
    if (!d || !d->dc) return 0;
    auto dc = reinterpret_cast<winemu::PelgorHandle>(d->dc);
    int32_t x = static_cast<int32_t>(d->left), y = static_cast<int32_t>(d->top);
    int32_t w = static_cast<int32_t>(d->right - d->left), h = static_cast<int32_t>(d->bottom - d->top);
    bool selected = d->state & item_selected;
    winemu::PelgorHandle back = winemu::PelgorCreateSolidBrush(winemu::PelgorGetSysColor(selected ? 13 : 5));
    winemu::PelgorHandle old = winemu::PelgorSelectObject(dc, back);
    winemu::PelgorPatBlt(dc, x, y, w, h, 0x00F00021);
    winemu::PelgorSelectObject(dc, old);
    winemu::PelgorDeleteObject(back);
    auto colour = static_cast<int64_t>(d->item_data);
    // Compared as 32 bits, so that -1 is recognised whether the upper half of the item data is
    // filled with ones or zeros.
    if (static_cast<int32_t>(colour) == -1) {
        // the last item: no colour
        const char *text = GetResourceString(msg_choice_no_colour);
        winemu::PelgorSetBkMode(dc, 1);
        winemu::PelgorSetTextColor(dc, winemu::PelgorGetSysColor(selected ? 14 : 8));
        winemu::PelgorTextOut(dc, x + 4, y, text, static_cast<int32_t>(strlen(text)));
        return 1;
    }
    winemu::PelgorHandle swatch = winemu::PelgorCreateSolidBrush(static_cast<uint32_t>(colour));
    winemu::PelgorHandle black = winemu::PelgorGetStockObject(7);
    winemu::PelgorHandle old_brush = winemu::PelgorSelectObject(dc, swatch);
    winemu::PelgorHandle old_pen = winemu::PelgorSelectObject(dc, black);
    // The swatch is inset by 3 at the sides and 2 above and below, leaving the selection colour
    // visible around it: a row of 100 by 15 at 0,0 gets the corners 3,2 and 97,13.
    winemu::PelgorRectangle(dc, x + 3, y + 2, x + w - 3, y + h - 2);
    winemu::PelgorSelectObject(dc, old_pen);
    winemu::PelgorSelectObject(dc, old_brush);
    // Only the swatch brush was created here; the pen is a stock object and is not deleted.
    winemu::PelgorDeleteObject(swatch);
    return 1;
}

int64_t choice_popup_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case winemu::wm_key_down:
    case winemu::wm_key_up:
        // Both keys end the dialog with 1, the same result as a list notification, so
        // show_choice_popup then takes the row that is current in the list.
        if (wparam == 283 || wparam == 269) winemu::PelgorEndDialog(window, 1);
        return winemu::PelgorDefWindowProc(window, message, wparam, lparam);
    case winemu::wm_command: {
        int id = static_cast<int>(wparam & 0xFFFF), code = static_cast<int>((wparam >> 16) & 0xFFFF);
        if (id == popup_list_id && (code == 1 || code == 2)) winemu::PelgorEndDialog(window, 1);
        return 0;
    }
    case winemu::wm_measure_item:
        return measure_colour_item(lparam);
    case winemu::wm_draw_item:
        return draw_colour_item(lparam);
    default:
        return 0;
    }
}

// With colours it runs a modal list and returns the chosen index; without them the call goes to
// show_choice_list_popup. A count of 0 is allowed here and leaves just the no-colour row.
int32_t show_choice_popup(winemu::PelgorHandle window, tag_status_record *record, const char *const *texts,
                          const int32_t *colours, int count, int selected, int style)
{
    if (!colours) return show_choice_list_popup(window, record, texts, nullptr, count, selected, style);
    if (!window || count < 0) return -1;
    popup_hold hold;
    int32_t border = winemu::PelgorGetSystemMetrics(6);
    winemu::PelgorRect client{};
    winemu::PelgorGetClientRect(window, &client);
    // One row more than count, for the no-colour item: 16 colours with a border of 1 give 17 * 15
    // + 2 = 257.
    int32_t height = (count + 1) * popup_item_height + 2 * border;
    int32_t width = popup_item_width;
    bool scrolls = false;
    if (height + popup_item_height > client.bottom) {
        // Too tall for the window with the bar's row kept free, so only whole rows that fit are
        // shown and the width grows for the scroll bar. With a client bottom of 200 and a border
        // of 1, (200 - 2 - 15) / 15 is 12 rows, a height of 182. At least one row always stays.
        int32_t fit = static_cast<int32_t>((client.bottom - 2 * border - popup_item_height) / popup_item_height);
        height = std::max(fit, 1) * popup_item_height + 2 * border;
        scrolls = true;
        width += winemu::PelgorGetSystemMetrics(2);
    }
    // The lower edge ends one row height above the client bottom, clear of the bar; the y is
    // lifted by 4 more once it is in screen coordinates.
    winemu::PelgorPoint at{popup_x, client.bottom - height - popup_item_height};
    winemu::PelgorClientToScreen(window, &at);
    at.y -= 4;
    winemu::PelgorHandle dialog = winemu::PelgorCreateDialogWindow(0, window, choice_popup_proc, 0x80000000, "",
                                                                   static_cast<int32_t>(at.x), static_cast<int32_t>(at.y),
                                                                   width, height, 2);
    if (!dialog) return -1;
    uint32_t list_style = 0x44800101u | 0x10u | 0x10000000u | (scrolls ? 0x00200000u : 0u);
    winemu::PelgorHandle list = winemu::PelgorCreateWindow(0, "Listbox", "", list_style, 0, 0, width - 2 * border,
                                                           height - 2 * border, dialog, popup_list_id, nullptr, nullptr);
    int32_t result = -1;
    if (list) {
        for (int i = 0; i < count; i++)
            winemu::SendMessageEmulation(list, winemu::lb_add_string, 0, static_cast<int64_t>(colours[i]));
        winemu::SendMessageEmulation(list, winemu::lb_add_string, 0, -1);
        if (selected >= 0) winemu::SendMessageEmulation(list, winemu::lb_set_cur_sel, static_cast<uint64_t>(selected), 0);
        hold.again();
        int64_t ended = winemu::PelgorRunModalDialog(dialog);
        // Read before the dialog is destroyed, because the list is its child and goes with it.
        int64_t chosen = winemu::SendMessageEmulation(list, winemu::lb_get_cur_sel, 0, 0);
        // The no-colour row has index count and fails the range test, so choosing it returns -1,
        // the same as closing without a choice.
        if (ended == 1 && chosen >= 0 && chosen < count) result = static_cast<int32_t>(chosen);
    } else {
        hold.again();
    }
    winemu::PelgorReleaseCapture();
    winemu::PelgorDestroyWindow(dialog);
    return result;
}

// Measures the texts to size the box, then fills and shows a list dialog. The record and the
// numbers are not used. Unlike the colour form, it refuses a count of 0.
int32_t show_choice_list_popup(winemu::PelgorHandle window, tag_status_record *, const char *const *texts,
                               const int32_t *, int count, int selected, int style)
{
    if (!window || !texts || count <= 0) return -1;
    popup_hold hold;
    int32_t border = winemu::PelgorGetSystemMetrics(6);
    winemu::PelgorHandle dc = winemu::PelgorGetDC(window);
    winemu::PelgorTextMetrics metrics{};
    winemu::PelgorGetTextMetrics(dc, &metrics);
    int32_t line = static_cast<int32_t>(metrics.height);
    winemu::PelgorSize blank{};
    winemu::PelgorSafeGetTextExtentPoint(dc, " ", 1, &blank);
    int32_t widest = 0;
    for (int i = 0; i < count; i++) {
        winemu::PelgorSize size{};
        const char *text = texts[i] ? texts[i] : "";
        winemu::PelgorSafeGetTextExtentPoint(dc, text, static_cast<int32_t>(strlen(text)), &size);
        widest = std::max<int32_t>(widest, static_cast<int32_t>(size.width));
    }
    winemu::PelgorReleaseDC(window, dc);
    // One and a half text lines per entry, multiplied before dividing so that the half is not lost
    // for each row: 5 entries of line height 13 with a border of 1 give 195 / 2 = 97, plus 14 and
    // 2, so 113.
    int32_t height = count * 3 * line / 2 + 14 + 2 * border;
    // The box is at least as wide as the pressed segment, with 22 added either way. A widest text
    // of 80 with a blank of 4 and a border of 1 needs 90, so a segment of 100 decides and the
    // width is 122; a text of 120 gives 130 + 22 = 152.
    int32_t width = std::max<int32_t>(widest + 2 * static_cast<int32_t>(blank.width) + 2 * border, popup_item_width) + 22;
    winemu::PelgorRect client{};
    winemu::PelgorGetClientRect(window, &client);
    winemu::PelgorPoint at{popup_x, client.bottom - height - popup_item_height};
    winemu::PelgorClientToScreen(window, &at);
    at.y -= 4;
    void *dialog = winemu::PelgorListboxDialogCreate(0, window, 0, 0, "", static_cast<int32_t>(at.x),
                                                     static_cast<int32_t>(at.y), width, height, 4,
                                                     static_cast<uint32_t>(style));
    if (!dialog) return -1;
    winemu::PelgorListboxDialogNoop(dialog, main_font);
    for (int i = 0; i < count; i++) winemu::PelgorListboxDialogAddString(dialog, texts[i] ? texts[i] : "");
    if (selected >= 0) winemu::PelgorListboxDialogCall(dialog, selected);
    hold.again();
    return winemu::PelgorListboxDialogShow(dialog);
}
