// The wrapper frame's procedure: its title bar and buttons, keys and wheel turns for the
// output inside, maximising over the container and back.
#include "gui/classic/outputs/wrapper_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/framed_item.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/shared/tooltip_window.h"
#include "gui/classic/main/window_layers.h"
#include "gui/classic/outputs/zoomed_output.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/input.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr int button_count = 5;
// Side of a title bar square and also the height of the title bar, so the output inside starts at
// this y.
constexpr int32_t square = 15;
// Pictures in the strip lie 16 apart although a square shows 15 pixels: cell 4 starts at x 64.
constexpr int title_bitmap = 26, cell_width = 16;
constexpr int title_font = 17;  // the default GUI font
// The title bar beside its text: the five buttons and a margin at the left, maximise,
// close and a margin at the right, and some room after the text, so that a title read
// whole stands clear of the maximise button.
constexpr int32_t title_text_margins = button_count * square + 4 + 2 * square + 4 + 8;
// The system uses the low four bits of a system command itself, so they are masked off before the
// command is compared.
constexpr uint32_t sys_close_mask = 0xFFF0;
constexpr int colour_active_caption = 2, colour_inactive_caption = 3, colour_caption_text = 9,
              colour_inactive_caption_text = 19, colour_face = 15, colour_shadow = 16;
constexpr int scroll_to_start = 6, scroll_to_end = 7;
constexpr uint64_t key_tab = 265, key_page_up = 289, key_page_down = 290, key_end = 291, key_home = 292,
                   key_left = 293, key_up = 294, key_right = 295, key_arrow_down = 296, key_delete = 302,
                   key_f4 = 371, key_shift = 272, key_control = 273;
// Set in a key message's lparam while Alt is down. AltGr arrives as Control with Alt, and this bit
// keeps it from counting as Control.
constexpr int64_t alt_bit = 0x20000000;
constexpr uint32_t swp_no_zorder = 0x0004;
// Commands sent or posted to the output inside the wrapper; the wrapper does not carry them out
// itself.
enum : uint64_t { cmd_stay = 122, cmd_leave = 123, cmd_save = 487, cmd_print = 488, cmd_copy = 489, cmd_close = 492 };
// These two go to the main window, not to the output.
constexpr uint64_t cmd_simulate = 501, cmd_simulate_live = 502;

struct title_button {
    int tooltip;
    int cell;  // picture cell in the title bar strip, -1 none
    uint64_t command;
};
// The order is that of the squares from the left. Index 0 also serves the close square at the
// right end, and index 1 is the one release treats as changing the stay flag.
const title_button normal_buttons[button_count] = {
    {msg_wrapper_tip_close, 4, cmd_close},  {msg_wrapper_tip_stay, 3, cmd_stay},
    {msg_wrapper_tip_print, 0, cmd_print},  {msg_wrapper_tip_copy, 5, cmd_copy},
    {msg_wrapper_tip_save, 6, cmd_save},
};
// a window flagged to stay shows no close button, and its stay button clears the flag
const title_button staying_buttons[2] = {{0, -1, cmd_close}, {msg_wrapper_tip_leave, 1, cmd_leave}};

// Both hold button codes: 0 none, 2 to 6 the five left squares, 7 maximise, 8 close. pressed turns
// negative while the mouse is held but has slid off the button, so -3 means that button 3 was
// pressed and would do nothing if released now.
int pressed = 0, hot = 0;
// The wrapper that pressed and hot speak of. The two are shared by all wrappers, so a code means
// nothing until this handle has been compared.
PelgorHandle hot_wrapper = nullptr;
// At most one wrapper is maximised at a time; saved_rect and saved_style belong to it and have no
// meaning while this is null.
PelgorHandle maximised = nullptr;
PelgorRect saved_rect{};
int64_t saved_style = 0;
// Child, visible and clipping its siblings. Without the thick frame bit sizing_edge_of gives 0, so
// the output then reaches the wrapper's sides and bottom.
constexpr int64_t maximised_style = 0x54000000;  // a plain child without a frame
constexpr uint64_t style_thick_frame = 0x40000;
constexpr int32_t corner = 12;          // how far along an edge from a bottom corner drags both
constexpr int32_t caption_kept = 40;    // how much of the title bar a move keeps inside the container

// A move or resize by the mouse: what the press took, where (screen), and the wrapper's
// place in its container and size then.
struct frame_drag_state {
    // Null when no drag is under way. The other fields stay as they were at the press for the
    // whole drag.
    PelgorHandle wrapper = nullptr;
    int what = 0;
    PelgorPoint pressed_at{};
    int32_t x = 0, y = 0, w = 0, h = 0;
} dragging;

// The output is taken to be the wrapper's first child window; null when the wrapper is gone or
// still empty.
PelgorHandle output_of(PelgorHandle wrapper)
{
    PelgorWindowRecord *w = PelgorWindowOf(wrapper);
    return w ? w->first_child : nullptr;
}

bool staying(PelgorHandle wrapper)
{
    classic_window_rec *record = output_record_of_window(output_of(wrapper));
    return record && record->stay;
}

// Index must be 0 to 4. The flag is read from the output's record at every call, so painting,
// clicks and tooltips follow a change of it without further bookkeeping.
const title_button &button_of(PelgorHandle wrapper, int index)
{
    return index < 2 && staying(wrapper) ? staying_buttons[index] : normal_buttons[index];
}

int32_t width_of(PelgorHandle window)
{
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    return static_cast<int32_t>(r.right);
}

int32_t height_of(PelgorHandle window)
{
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    return static_cast<int32_t>(r.bottom);
}

// A wrapper with a thick frame has its sizing edge; the maximised and the zoomed have none.
int32_t sizing_edge_of(PelgorHandle wrapper)
{
    return PelgorGetWindowLong(wrapper, -16) & style_thick_frame ? wrapper_sizing_edge : 0;
}

// Takes a button code of either sign, but not 0. In a wrapper 300 wide code 2 gives left 0, code 7
// gives 268 and code 8 gives 285, the same places where draw_wrapper_title paints them.
void invalidate_title_button(PelgorHandle wrapper, int button)
{
    int i = abs(button) - 2;
    int32_t w = width_of(wrapper);
    int32_t left = i == button_count + 1 ? w - square : i == button_count ? w - 2 * square - 2 : i * square;
    PelgorRect r{left, 0, left + square, square};
    PelgorInvalidateRect(wrapper, &r, 0);
}

// The raster operation paints with the selected brush alone. The old brush goes back before the
// delete, since an object still selected into a device must not be deleted.
void fill(PelgorHandle dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    PelgorHandle brush = PelgorCreateSolidBrush(colour);
    PelgorHandle old = PelgorSelectObject(dc, brush);
    PelgorPatBlt(dc, x, y, w, h, 0x00F00021);
    PelgorSelectObject(dc, old);
    PelgorDeleteObject(brush);
}

// The end point itself is not drawn, so callers pass one pixel beyond the last one they want.
void line(PelgorHandle dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PelgorMoveToEx(dc, x1, y1, nullptr);
    PelgorLineTo(dc, x2, y2);
}

// Paints from back to front: sizing edges, caption colour, button face, title, pictures, glyphs
// and last the shadow line. Later steps cover earlier ones, so the order matters. The context
// obtained here has to be released at the end.
void draw_wrapper_title(PelgorHandle wrapper)
{
    tag_draw_context *context = get_paint_context(wrapper);
    if (!context) return;
    PelgorHandle dc = context->drawing_device;
    int32_t w = width_of(wrapper), h = height_of(wrapper);
    bool active = classic_active_window() == wrapper;
    // The strips that the resize handler leaves free around the output; they begin below the title
    // bar, which is painted next.
    if (int32_t edge = sizing_edge_of(wrapper)) {
        uint32_t face = PelgorGetSysColor(colour_face);
        fill(dc, 0, square, edge, h - square, face);
        fill(dc, w - edge, square, edge, h - square, face);
        fill(dc, 0, h - edge, w, edge, face);
    }
    fill(dc, 0, 0, w, square, PelgorGetSysColor(active ? colour_active_caption : colour_inactive_caption));
    fill(dc, 0, 0, button_count * square, square, PelgorGetSysColor(colour_face));
    char title[512] = "";
    PelgorGetWindowText(wrapper, title, sizeof title);
    PelgorSetBkMode(dc, 1);
    PelgorSetTextColor(dc, PelgorGetSysColor(active ? colour_caption_text : colour_inactive_caption_text));
    PelgorHandle old_font = PelgorSelectObject(dc, PelgorGetStockObject(title_font));
    // Leaves the two right squares and the five left ones clear. At a width of 113 both limits are
    // 79 and no text is drawn.
    int32_t text_right = w - 2 * square - 4, text_left = button_count * square + 4;
    if (text_right > text_left)
        PelgorDrawText(dc, title, static_cast<int32_t>(strlen(title)), text_left, 0, text_right - text_left, square, 0,
                       0);
    PelgorSelectObject(dc, old_font);

    tag_framed_item item{};
    item.content_kind = framed_strip_picture;
    item.font_or_strip = PelgorLoadBitmap(title_bitmap);
    item.background_mode = 3;
    for (int i = 0; i < button_count; i++) {
        const title_button &b = button_of(wrapper, i);
        // A button without a picture leaves the plain face painted before.
        if (b.cell < 0) continue;
        item.content = b.cell * cell_width;
        // 1 draws the button held down under the mouse; 0 draws it hovered, or pressed with the
        // mouse slid off; -1 draws it at rest, as it also is in a wrapper other than hot_wrapper.
        int state = pressed == i + 2 && hot_wrapper == wrapper ? 1
                    : (-pressed == i + 2 || hot == i + 2) && hot_wrapper == wrapper ? 0
                                                                                     : -1;
        draw_framed_item(context, i * square, 0, square, square, state, &item, item_engine_control);
    }
    // The strip is loaded anew for each painting, so it is freed here once the buttons are drawn.
    if (item.font_or_strip) PelgorDeleteObject(item.font_or_strip);

    // maximise (or restore) and close at the right, drawn as plain glyphs on the face
    int32_t mx = w - 2 * square - 2, cx = w - square;
    fill(dc, mx, 0, square, square, PelgorGetSysColor(colour_face));
    fill(dc, cx, 0, square, square, PelgorGetSysColor(colour_face));
    PelgorHandle pen = PelgorCreatePen(0, 1, PelgorGetSysColor(8));
    PelgorHandle old_pen = PelgorSelectObject(dc, pen);
    // Two overlapping outlines stand for restore, one with a doubled top line for maximise. Stock
    // object 5 is the hollow brush, which keeps the rectangles from being filled.
    if (maximised == wrapper) {
        PelgorSelectObject(dc, PelgorGetStockObject(5));
        PelgorRectangle(dc, mx + 3, mx > 0 ? 6 : 6, mx + 10, 12);
        line(dc, mx + 5, 3, mx + 12, 3);
        line(dc, mx + 12, 3, mx + 12, 10);
    } else {
        PelgorSelectObject(dc, PelgorGetStockObject(5));
        PelgorRectangle(dc, mx + 3, 3, mx + 12, 12);
        line(dc, mx + 3, 4, mx + 12, 4);
    }
    // Since end points are left out, both strokes cover rows 4 to 10 and columns 4 to 10 of the
    // square, which makes the cross symmetrical.
    line(dc, cx + 4, 4, cx + 11, 11);
    line(dc, cx + 10, 4, cx + 3, 11);
    PelgorSelectObject(dc, old_pen);
    PelgorDeleteObject(pen);
    PelgorHandle shadow = PelgorCreatePen(0, 1, PelgorGetSysColor(colour_shadow));
    old_pen = PelgorSelectObject(dc, shadow);
    // Drawn last, along the bottom row of the title bar, so that it runs beneath title and buttons
    // without a gap.
    line(dc, 0, square - 1, w, square - 1);
    PelgorSelectObject(dc, old_pen);
    PelgorDeleteObject(shadow);
    release_draw_context(context);
}

// While any wrapper is maximised this restores that one, whichever wrapper was passed, and
// maximises nothing.
void toggle_maximise(PelgorHandle wrapper)
{
    if (maximised) {
        restore_maximised_wrapper();
        return;
    }
    PelgorHandle container = PelgorGetParent(wrapper);
    PelgorRect outer{};
    PelgorGetWindowRect(wrapper, &outer);
    int64_t origin = window_origin_in_parent(wrapper, container);
    saved_rect = {origin & 0xFFFF, (origin >> 16) & 0xFFFF, (origin & 0xFFFF) + (outer.right - outer.left),
                  ((origin >> 16) & 0xFFFF) + (outer.bottom - outer.top)};
    maximised = wrapper;
    saved_style = PelgorGetWindowLong(wrapper, -16);
    // The style changes before the size, because resizing makes the resize handler lay out the
    // output, and that reads the sizing edge from the style.
    PelgorSetWindowLong(wrapper, -16, maximised_style);
    PelgorRect area{};
    PelgorGetClientRect(container, &area);
    // Flags of 0 with no window to insert after also raise the wrapper above its siblings, so that
    // it covers the container.
    PelgorSetWindowPos(wrapper, nullptr, 0, 0, static_cast<int32_t>(area.right), static_cast<int32_t>(area.bottom), 0);
    PelgorInvalidateRect(wrapper, nullptr, 1);
}

// Posted, not sent: the release that calls this still works with the wrapper afterwards, while a
// close command may take the output away.
void post_to_output(PelgorHandle wrapper, uint64_t command)
{
    if (PelgorHandle output = output_of(wrapper)) PostMessageEmulation(output, wm_command, command, 0);
}

// While the zoomed-output dialog is open, a key, a click or the wrapper's end ends it.
bool end_zoomed()
{
    return zoomed_output_dialog() && end_zoomed_output(zoomed_output_window());
}

// Ends a press. pressed is copied and cleared first, so the button is already at rest when the
// command or the maximising runs. A positive code acts; a negative one, the mouse having slid off,
// just repaints its button.
int64_t release(PelgorHandle wrapper)
{
    // the emulation cannot tell who holds the mouse: the press took it, the release gives it back
    PelgorReleaseCapture();
    int p = pressed;
    pressed = 0;
    // in the zoomed-output dialog every press counts as one on the close button
    const bool zoomed = zoomed_output_dialog() != nullptr;
    if (p > 0) {
        int index = p - 2;
        // Code 8 gives index 6, which is turned into the left close button so that both send the
        // same command. Code 7 gives index 5, the maximise square.
        if (index == button_count + 1) index = 0;  // the close square
        if (index == button_count) {
            // the zoomed output fills its dialog already
            if (!zoomed) toggle_maximise(wrapper);
        } else if (index >= 0 && index < button_count) {
            post_to_output(wrapper, button_of(wrapper, index).command);
            // The stay button changes the pictures of the first two squares, so the whole bar is
            // repainted rather than one button.
            if (index == 1) {
                PelgorRect bar{0, 0, width_of(wrapper), square};
                PelgorInvalidateRect(wrapper, &bar, 0);
            }
        }
        invalidate_title_button(wrapper, p);
    } else if (p < 0) {
        invalidate_title_button(wrapper, p);
    }
    return 0;
}

void place(PelgorHandle wrapper, int32_t x, int32_t y, int32_t w, int32_t h)
{
    PelgorSetWindowPos(wrapper, nullptr, x, y, w, h, swp_no_zorder);
    PelgorInvalidateRect(wrapper, nullptr, 1);
}

// The press took the caption or an edge: the wrapper follows the mouse until the release.
bool begin_frame_drag(PelgorHandle wrapper, int32_t x, int32_t y)
{
    // A maximised wrapper neither moves nor resizes.
    int what = maximised == wrapper ? 0
                                    : frame_drag_at(width_of(wrapper), height_of(wrapper), PelgorPoint{x, y},
                                                    sizing_edge_of(wrapper), button_count);
    if (!what) return false;
    PelgorRect outer{};
    PelgorGetWindowRect(wrapper, &outer);
    int64_t origin = window_origin_in_parent(wrapper, PelgorGetParent(wrapper));
    // The origin packs x in its low 16 bits and y in the next 16. Both are sign-extended, because
    // a wrapper moved partly out at the left has a negative x.
    dragging = {wrapper, what, {}, static_cast<int16_t>(origin & 0xFFFF), static_cast<int16_t>((origin >> 16) & 0xFFFF),
                static_cast<int32_t>(outer.right - outer.left), static_cast<int32_t>(outer.bottom - outer.top)};
    // Screen coordinates are kept because the wrapper moves under the mouse during the drag, which
    // would shift client coordinates with it.
    PelgorGetCursorPos(&dragging.pressed_at);
    PelgorSetCapture(wrapper);
    return true;
}

// Works out the new place from the press's place and the total mouse travel, not from the last
// move. A stretch lost to a limit is therefore regained when the mouse comes back, and no error
// adds up.
void follow_frame_drag()
{
    PelgorPoint now{};
    PelgorGetCursorPos(&now);
    auto dx = static_cast<int32_t>(now.x - dragging.pressed_at.x), dy = static_cast<int32_t>(now.y - dragging.pressed_at.y);
    int32_t x = dragging.x, y = dragging.y, w = dragging.w, h = dragging.h;
    PelgorRect area{};
    PelgorGetClientRect(PelgorGetParent(dragging.wrapper), &area);
    // With a wrapper 300 wide in a container 800 wide, x may run from -260 to 760. The max with 0
    // keeps the upper limit from falling below the lower one when the container is tiny.
    if (dragging.what & drag_move) {
        // some of the title bar stays inside the container, where the mouse can take it again
        x = std::clamp(x + dx, caption_kept - w, std::max(0, static_cast<int32_t>(area.right) - caption_kept));
        y = std::clamp(y + dy, 0, std::max(0, static_cast<int32_t>(area.bottom) - square));
    } else {
        // no narrower than its title bar's buttons, no lower than its title bar and a little
        const int32_t least_w = (button_count + 3) * square, least_h = 3 * square;
        if (dragging.what & drag_right) w = std::max(least_w, w + dx);
        // The right edge must stay put, so the travel is limited before it is used for both x and
        // w. With w 300 and a travel of 250, dx becomes 180: x grows by 180 and w shrinks to 120.
        if (dragging.what & drag_left) {
            dx = std::min(dx, w - least_w);
            x += dx;
            w -= dx;
        }
        if (dragging.what & drag_bottom) h = std::max(least_h, h + dy);
    }
    place(dragging.wrapper, x, y, w, h);
}

// Three cases in order: a frame drag with the left button down, a held mouse button, and plain
// hovering. The drag comes first because otherwise its moves would be read as a held button.
void mouse_move(PelgorHandle wrapper, uint64_t wparam, int32_t x, int32_t y)
{
    if (dragging.wrapper == wrapper && (wparam & 1)) {
        follow_frame_drag();
        return;
    }
    int at = title_button_at(width_of(wrapper), PelgorPoint{x, y}, button_count);
    // The left, right and middle mouse buttons. While one is held hovering is not tracked; a press
    // begun on a title button of this wrapper is all that matters.
    if (wparam & (1 | 2 | 16)) {
        if (pressed == 0 || hot_wrapper != wrapper) return;
        int base = abs(pressed);
        // Flips the sign when the mouse leaves the pressed button or comes back. With pressed 3,
        // moving to no button gives -3, and returning to button 3 gives 3 again.
        if ((at == base) != (pressed > 0)) {
            pressed = -pressed;
            invalidate_title_button(wrapper, pressed);
        }
        return;
    }
    if (at != hot || hot_wrapper != wrapper) {
        if (hot && hot_wrapper) invalidate_title_button(hot_wrapper, hot);
        // The mouse is captured while over a button so that its leaving the wrapper is still
        // reported here; otherwise the button would stay highlighted.
        if (at) {
            PelgorSetCapture(wrapper);
            invalidate_title_button(wrapper, at);
        } else if (hot && hot_wrapper == wrapper) {
            PelgorReleaseCapture();  // taken when the mouse came over a button
        }
        hot = at;
        hot_wrapper = wrapper;
    }
    update_sketch_tooltip(wrapper, at, 0);
}

// Turns keys into commands and scroll messages for the output. While the zoomed-output dialog is
// open, any key ends it instead.
int64_t key_down(PelgorHandle wrapper, uint64_t key, int64_t lparam)
{
    if (zoomed_output_dialog()) {
        end_zoomed();
        return PelgorDefWindowProc(wrapper, wm_key_down, key, lparam);
    }
    PelgorHandle output = output_of(wrapper);
    bool control = (PelgorGetKeyState(static_cast<int32_t>(key_control)) & 0x8000) && !(lparam & alt_bit);
    bool shift = (PelgorGetKeyState(static_cast<int32_t>(key_shift)) & 0x8000) != 0;
    if (!output) {
        if (key == key_tab && shift) bring_window_to_front(classic_active_window(), -1, 0);
        return PelgorDefWindowProc(wrapper, wm_key_down, key, lparam);
    }
    if (control) {
        switch (key) {
        case 'C': SendMessageEmulation(output, wm_command, cmd_copy, 0); break;
        case 'P': SendMessageEmulation(output, wm_command, cmd_print, 0); break;
        case 'S': SendMessageEmulation(output, wm_command, cmd_save, 0); break;
        case 'W': SendMessageEmulation(output, wm_command, cmd_close, 0); break;
        case 'E':
        case 'R':
            // Posted to the main window, so this key handler is finished before a simulation
            // starts.
            PostMessageEmulation(classic_main_window(), wm_command, key == 'E' ? cmd_simulate : cmd_simulate_live, 0);
            break;
        default: break;
        }
    }
    // Control or Shift turns the page keys from vertical to horizontal scrolling, and End and Home
    // from horizontal to vertical. The arrow keys keep their direction.
    bool sideways = control || shift;
    switch (key) {
    // The number sent is the scroll bar request: 0 and 1 move one line back and on, 2 and 3 one
    // page back and on.
    case key_page_up: SendMessageEmulation(output, sideways ? wm_hscroll : wm_vscroll, 2, 0); break;
    case key_page_down: SendMessageEmulation(output, sideways ? wm_hscroll : wm_vscroll, 3, 0); break;
    case key_left: SendMessageEmulation(output, wm_hscroll, 0, 0); break;
    case key_up: SendMessageEmulation(output, wm_vscroll, 0, 0); break;
    case key_right: SendMessageEmulation(output, wm_hscroll, 1, 0); break;
    case key_arrow_down: SendMessageEmulation(output, wm_vscroll, 1, 0); break;
    // End and Home: the last and the first columns, with Control or Shift the bottom and
    // the top
    case key_end: SendMessageEmulation(output, sideways ? wm_vscroll : wm_hscroll, scroll_to_end, 0); break;
    case key_home: SendMessageEmulation(output, sideways ? wm_vscroll : wm_hscroll, scroll_to_start, 0); break;
    case key_delete:
    case key_f4: SendMessageEmulation(output, wm_command, cmd_close, 0); break;
    default: break;
    }
    return PelgorDefWindowProc(wrapper, wm_key_down, key, lparam);
}

// The high word is the signed turn and the low word the keys and mouse buttons held. Anything held
// makes the wheel scroll sideways.
void wheel(PelgorHandle wrapper, uint64_t wparam)
{
    PelgorHandle output = output_of(wrapper);
    if (!output) return;
    int turn = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
    bool sideways = (wparam & 0xFFFF) != 0;
    // Rounds up in units of 120: a turn of 30 from a fine wheel still gives one step, 240 gives
    // two and 0 gives none.
    int steps = (abs(turn) + 119) / 120;
    for (int i = 0; i < steps; i++) {
        if (sideways) SendMessageEmulation(output, wm_hscroll, turn > 0 ? 1 : 0, 0);
        else SendMessageEmulation(output, wm_vscroll, turn > 0 ? 0 : 1, 0);
    }
}

// Fills in the caller's query and answers 1, or answers 0 for no tooltip. Codes 7 and 8 fall
// outside the table, and a button with tooltip 0 has no text. The place given is just below the
// button.
int64_t tooltip_query(PelgorHandle wrapper, int64_t lparam)
{
    auto *query = reinterpret_cast<tag_tooltip_query *>(lparam);
    if (!query) return 0;
    int index = query->object - 2;
    if (index < 0 || index >= button_count) return 0;
    const title_button &b = button_of(wrapper, index);
    if (!b.tooltip) return 0;
    query->x = index * square;
    query->y = square;
    query->text = GetResourceString(b.tooltip);
    return 1;
}

}  // namespace

// Measures with the font draw_wrapper_title uses, so the two must change together. The margins
// come to 121: a title 100 wide gives 221, of which 108 are left for the text. Without a title or
// a measuring device the margins alone are returned.
int32_t wrapper_width_for_title(const char *title)
{
    tag_draw_context *screen = screen_context();
    PelgorHandle dc = screen ? screen->measuring_device : nullptr;
    if (!dc || !title || !*title) return title_text_margins;
    PelgorHandle old = PelgorSelectObject(dc, PelgorGetStockObject(title_font));
    PelgorSize size{};
    PelgorSafeGetTextExtentPoint(dc, title, static_cast<int32_t>(strlen(title)), &size);
    PelgorSelectObject(dc, old);
    return static_cast<int32_t>(size.width) + title_text_margins;
}

// Gives the button code used by pressed and hot, 0 for none. The right squares are tested first,
// so they win in a narrow wrapper. With width 300 and count 5, x 290 gives 8, x 275 gives 7, x 30
// gives 4 and x 100 gives 0.
int title_button_at(int32_t width, PelgorPoint point, int count)
{
    if (point.y < 0 || point.y > square || point.x < 0 || point.x > width) return 0;
    if (point.x > width - square) return count + 3;
    if (point.x <= width - 2 * square - 2) {
        int i = static_cast<int>(point.x / square);
        return i < count ? i + 2 : 0;
    }
    return count + 2;
}

// Returns the drag flags for a point in client coordinates, 0 for no drag. In the title bar,
// whatever is not a button moves the wrapper; below it an edge of 0 leaves nothing to take.
int frame_drag_at(int32_t width, int32_t height, PelgorPoint point, int32_t edge, int count)
{
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return 0;
    if (point.y < square) return title_button_at(width, point, count) ? 0 : drag_move;
    if (edge <= 0) return 0;
    int what = 0;
    // Near a bottom corner both directions are taken. With width 300, height 200 and edge 4, the
    // point (8, 198) lies on the bottom edge within 12 of the left, so it drags left and bottom;
    // (2, 190) lies on the left edge and low, with the same result. (100, 198) drags the bottom
    // alone.
    const bool low = point.y >= height - corner;
    if (point.x < edge || (point.y >= height - edge && point.x < corner)) what |= drag_left;
    if (point.x >= width - edge || (point.y >= height - edge && point.x >= width - corner)) what |= drag_right;
    if (point.y >= height - edge || (low && what)) what |= drag_bottom;
    return what;
}

int wrapper_maximised() { return maximised != nullptr; }

// Forgets the maximised wrapper before anything else, so a wrapper already destroyed is simply
// dropped. The style goes back before the size, so that the resize handler finds the sizing edge
// again.
void restore_maximised_wrapper()
{
    PelgorHandle wrapper = maximised;
    maximised = nullptr;
    if (!wrapper || !PelgorWindowOf(wrapper)) return;
    PelgorSetWindowLong(wrapper, -16, saved_style);
    PelgorSetWindowPos(wrapper, nullptr, static_cast<int32_t>(saved_rect.left), static_cast<int32_t>(saved_rect.top),
                       static_cast<int32_t>(saved_rect.right - saved_rect.left),
                       static_cast<int32_t>(saved_rect.bottom - saved_rect.top), swp_no_zorder);
    PelgorInvalidateRect(wrapper, nullptr, 1);
}

// Recognised by window class, so this works for any handle; null gives 0.
int is_wrapper_frame(PelgorHandle window)
{
    if (!window) return 0;
    char name[64] = "";
    PelgorGetClassName(window, name, sizeof name);
    return strcmp(name, classic_class_name(class_toolwrap)) == 0;
}

// Sizes the wrapper so that the output's client area becomes w by h; 0 keeps that dimension. An
// output outside a wrapper frame is left alone.
void fit_wrapper_to_child(classic_window_rec *record, int32_t w, int32_t h)
{
    auto output = record ? static_cast<PelgorHandle>(record->window) : nullptr;
    PelgorHandle wrapper = PelgorGetParent(output);
    if (!output || !is_wrapper_frame(wrapper)) return;
    PelgorRect outer{}, inner{}, area{};
    PelgorGetWindowRect(wrapper, &outer);
    PelgorGetClientRect(output, &inner);
    PelgorGetClientRect(PelgorGetParent(wrapper), &area);
    int64_t ww = outer.right - outer.left, wh = outer.bottom - outer.top;
    // What surrounds the output's client area is kept: with a wrapper 310 wide around a client
    // width of 300, asking for 400 gives 410. The container's client size then caps the result.
    int64_t nw = w ? w + (ww - inner.right) : ww, nh = h ? h + (wh - inner.bottom) : wh;
    if (nw > area.right) nw = area.right;
    if (nh > area.bottom) nh = area.bottom;
    // the place is given again: the emulation's keep-the-place flag moves a child to -1, -1
    int64_t origin = window_origin_in_parent(wrapper, PelgorGetParent(wrapper));
    PelgorSetWindowPos(wrapper, nullptr, static_cast<int32_t>(origin & 0xFFFF), static_cast<int32_t>((origin >> 16) & 0xFFFF),
                       static_cast<int32_t>(nw), static_cast<int32_t>(nh), swp_no_zorder);
}

int64_t toolwrap_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    // Sign-extended because a captured mouse can be left of or above the window, where its
    // coordinates are negative.
    int32_t x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
    switch (message) {
    case wm_create: return 0;
    case wm_destroy:
        // the end of the zoomed output's wrapper ends its dialog; other wrappers may go meanwhile
        if (PelgorHandle dialog = zoomed_output_dialog(); dialog && PelgorGetParent(window) == dialog) end_zoomed();
        // The shared state must not keep the handle of a destroyed window. There is nothing to
        // restore here, so the handle is just cleared.
        if (maximised == window) maximised = nullptr;
        if (dragging.wrapper == window) dragging = {};
        if (hot_wrapper == window) {
            hot_wrapper = nullptr;
            hot = pressed = 0;
        }
        return PelgorDefWindowProc(window, message, wparam, lparam);
    // Lays the output out below the title bar and inside the sizing edges, which the style
    // decides.
    case wm_size: {
        PelgorRect r{};
        PelgorGetClientRect(window, &r);
        int32_t edge = sizing_edge_of(window);
        if (PelgorHandle output = output_of(window))
            PelgorSetWindowPos(output, nullptr, edge, square, static_cast<int32_t>(r.right) - 2 * edge,
                               static_cast<int32_t>(r.bottom) - square - edge, swp_no_zorder);
        PelgorInvalidateRect(window, nullptr, 1);
        return 0;
    }
    case wm_set_focus:
    case wm_kill_focus:
        // The focus is passed on to the output; an empty wrapper ignores it.
        if (PelgorHandle output = output_of(window)) return SendMessageEmulation(output, message, wparam, lparam);
        return 0;
    case wm_paint: draw_wrapper_title(window); return 0;
    case wm_ncactivate: {
        // Activation changes the caption's colours, so the title has to be painted again.
        PelgorRect caption{60, 0, width_of(window) - square, square - 1};
        PelgorInvalidateRect(window, &caption, 0);
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
    case wm_key_down: return key_down(window, wparam, lparam);
    case wm_key_up:
        end_zoomed();
        return PelgorDefWindowProc(window, message, wparam, lparam);
    // Commands go on to the output and its answer is returned; 0 when the wrapper is empty.
    case wm_command: {
        PelgorInvalidateRect(window, nullptr, 0);
        PelgorHandle output = output_of(window);
        return output ? SendMessageEmulation(output, message, wparam, lparam) : 0;
    }
    case wm_sys_command:
        if ((wparam & sys_close_mask) == sys_command_close) {
            // A system close takes the same path as the close button: as a command to the output,
            // which decides how it closes.
            SendMessageEmulation(window, wm_command, cmd_close, 0);
            return 0;
        }
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_left_down: {
        if (zoomed_output_dialog()) {
            // the press counts as one on the first button: its release closes the output
            pressed = 2;
            hot_wrapper = window;
            return PelgorDefWindowProc(window, message, wparam, lparam);
        }
        // A press replaces hovering, so hot is cleared before the code of the pressed button is
        // stored.
        hot = 0;
        pressed = title_button_at(width_of(window), PelgorPoint{x, y}, button_count);
        hot_wrapper = window;
        bring_window_to_front(window, 0, 0);
        // A drag is tried only where no button was hit, so pressed stays 0 for its whole length.
        if (!pressed && begin_frame_drag(window, x, y)) return 0;
        if (!pressed) return PelgorDefWindowProc(window, message, wparam, lparam);
        invalidate_title_button(window, pressed);
        PelgorSetCapture(window);
        return 0;
    }
    case wm_mouse_move: mouse_move(window, wparam, x, y); return 0;
    case wm_left_double:
        // To the right of the five buttons, which end at 75, and short of the close square. The
        // double click is played as a press and release of the maximise button, code 7; the
        // capture is taken because release gives it back.
        if (y <= square && x >= 76 && x <= width_of(window) - 16) {
            pressed = button_count + 2;
            hot_wrapper = window;
            PelgorSetCapture(window);
            return release(window);
        }
        return 0;
    case wm_left_up:
        // The drag ends before release runs; as pressed is 0 then, release does no more than give
        // the mouse back.
        if (dragging.wrapper == window) dragging = {};
        return release(window);
    case wm_mouse_wheel: wheel(window, wparam); return 0;
    case wm_tooltip_query: return tooltip_query(window, lparam);
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
