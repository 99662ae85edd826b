// The classic input slider and gauge controls: layout, the value and thumb mapping, the
// edit field, dragging, and the gauge's needle.
#include "gui/classic/main/slider_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/event.h>
#include <wx/utils.h>

#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/toolbar_commands.h"
#include "gui/classic/main/window_layers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/run_ctx.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// The low bit that marks the horizontal scroll style is what lets a number longer than the narrow
// field be typed; the field shares its parent's client area as a child window.
constexpr uint32_t edit_style = 0x50800080;  // child, visible, border, automatic horizontal scroll
constexpr int32_t system_border_height = 6;
constexpr uint32_t notify_text_changed = 768, notify_focus_gained = 256, notify_focus_lost = 512;
constexpr uint64_t key_page_up = 289, key_page_down = 290;
constexpr uint64_t command_page_up = 327, command_page_down = 328;
constexpr uint8_t live_waiting = 3;            // a live run has ended; the model waits for changes
constexpr uint8_t run_values_live = 4;         // from here a run under way works on its own values
// Moves of the thumb ask for a run with code_in_place; releasing the button, typing and leaving
// the field ask with code_final.
constexpr int code_in_place = 0, code_final = 1;
constexpr uint32_t colour_track = 0x808080, colour_face = 0xE0E0E0, colour_black = 0, colour_white = 0xFFFFFF;
constexpr int stock_black_pen = 7, stock_null_pen = 8, stock_white_pen = 6;
constexpr double pi_approx = 3.14159;

// Borrowed, not copied: the gauges read the entries through this pointer at every paint, so the
// table must stay alive until set_gauge_table replaces it.
const tag_gauge_entry *gauge_entries = nullptr;
int32_t gauge_count = 0;

// Window long 0 holds the record from the end of create until wm_destroy; outside that time this
// yields null and callers must cope. set_label can move the record, so a pointer from here must
// not be kept across a label message.
tag_slider_record *record_of(PelgorHandle window)
{
    return window ? reinterpret_cast<tag_slider_record *>(PelgorGetWindowLong(window, 0)) : nullptr;
}

// The buffer can be null, so callers test it before indexing it with a slot.
double *run_values() { return run_ctx->sess_vals; }

bool live_waits() { return run_ctx->simulation_state == live_waiting; }

// Asks only while the live run waits and the value differs from reference_value. The pending mark
// stays set until mouse_up or leave_edit_field has asked for the final run.
void ask_for_run(tag_slider_record *s, int code)
{
    if (!live_waits() || s->value == s->reference_value) return;
    s->change_pending = 1;
    request_simulation(code, nullptr, nullptr, -1);
}

// Shows the record's value in the field without making it count as typed: the cleared modify flag
// is what take_edit_text checks before it reads the text back.
void write_edit_text(tag_slider_record *s)
{
    if (!s->edit) return;
    char text[32];
    if (s->plain_format) snprintf(text, sizeof text, "%lg", s->value);
    else snprintf(text, sizeof text, "%s", format_number_short(1, nullptr, s->value));
    PelgorSafeSetWindowText(s->edit, text);
    SendMessageEmulation(s->edit, em_set_sel, 0, 0);
    SendMessageEmulation(s->edit, em_set_modify, 0, 0);
    // Posted, not sent, so the caret moves after the current message is done. Position 99 lies
    // beyond the at most 31 characters written above, which puts the caret at the end.
    if (s->active) PostMessageEmulation(s->edit, em_set_sel, 99, 99);
}

double read_edit_value(tag_slider_record *s)
{
    char text[29] = "";
    if (s->edit) PelgorGetWindowText(s->edit, text, sizeof text);
    // The result stays missing_value when the parser stores nothing, so callers get a defined
    // number even without an edit field.
    double v = missing_value;
    parse_number_field(text, &v, 0);
    return v;
}

// The width and height of an ASCII text on dc.
PelgorSize text_size(PelgorHandle dc, const char *text)
{
    std::wstring wide(text, text + strlen(text));
    PelgorSize size{};
    PelgorGetTextExtentPoint(dc, wide.c_str(), static_cast<int32_t>(wide.size()), &size);
    return size;
}

// Labels are kept as offsets and not as pointers because set_label reallocates the record together
// with the texts behind it; an offset stays right when the block moves.
const char *label_text(const tag_slider_record *s, int16_t offset)
{
    return offset > 0 ? reinterpret_cast<const char *>(s) + offset : nullptr;
}

void paint_slider(PelgorHandle window, tag_slider_record *s, PelgorHandle dc)
{
    // A pending layout must run before anything is drawn, since the track, thumb and labels below
    // all use the geometry it writes.
    if (s->layout_pending == 2) {
        layout_slider(window, nullptr, s, nullptr);
        s->layout_pending = 0;
    }
    if (s->track_width > 0 && s->track_height > 0) {
        PelgorHandle brush = PelgorCreateSolidBrush(colour_track);
        PelgorHandle old_brush = PelgorSelectObject(dc, brush), old_pen = PelgorSelectObject(dc, PelgorGetStockObject(stock_null_pen));
        // With the null pen a rectangle loses its last column and row, hence the extra 1 on the
        // right and bottom.
        PelgorRectangle(dc, s->track_left, s->track_top, s->track_left + s->track_width + 1, s->track_top + s->track_height + 1);
        PelgorSelectObject(dc, old_pen);
        PelgorSelectObject(dc, old_brush);
        PelgorDeleteObject(brush);
    }
    if (s->thumb_width > 0 && s->thumb_height > 0) {
        PelgorHandle pen = PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
        // The thumb looks raised through a second black line along its top and left edges; the
        // bordered face is then drawn one pixel further in, so that it does not cover them. A
        // pressed thumb takes the colour of the track.
        PelgorMoveToEx(dc, s->thumb_left, s->thumb_top, nullptr);
        PelgorLineTo(dc, s->thumb_left + s->thumb_width, s->thumb_top);
        PelgorMoveToEx(dc, s->thumb_left, s->thumb_top, nullptr);
        PelgorLineTo(dc, s->thumb_left, s->thumb_top + s->thumb_height - 1);
        PelgorHandle face = PelgorCreateSolidBrush(s->pressed ? colour_track : colour_face);
        PelgorHandle old_brush = PelgorSelectObject(dc, face);
        PelgorRectangle(dc, s->thumb_left + 1, s->thumb_top + 1, s->thumb_left + s->thumb_width, s->thumb_top + s->thumb_height);
        PelgorSelectObject(dc, old_brush);
        PelgorSelectObject(dc, pen);
        PelgorDeleteObject(face);
    }
    if (!s->show_labels) return;
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    // A label text wins over the number; 32 bytes cut a longer text to 31 characters. In plain
    // format the first two prints leave an empty string, which the following two replace with the
    // %lg form of the display value.
    char low[32], high[32];
    const char *lt = label_text(s, s->low_label), *ht = label_text(s, s->high_label);
    snprintf(low, sizeof low, "%s", lt ? lt : s->plain_format ? "" : format_number_short(1, nullptr, s->display_low));
    snprintf(high, sizeof high, "%s", ht ? ht : s->plain_format ? "" : format_number_short(1, nullptr, s->display_high));
    if (s->plain_format && !lt) snprintf(low, sizeof low, "%lg", s->display_low);
    if (s->plain_format && !ht) snprintf(high, sizeof high, "%lg", s->display_high);
    PelgorHandle old_font = s->label_font ? PelgorSelectObject(dc, s->label_font) : nullptr;
    PelgorSetBkMode(dc, 1);
    PelgorSetTextColor(dc, colour_black);
    const PelgorSize ls = text_size(dc, low), hs = text_size(dc, high), bs = text_size(dc, " ");
    const int32_t lw = static_cast<int32_t>(ls.width), lh = static_cast<int32_t>(ls.height), hw = static_cast<int32_t>(hs.width),
                  bw = static_cast<int32_t>(bs.width);
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    // A vertical slider has its high end at the top, so the high label is centred at the upper
    // edge and the low one just under the track. A horizontal one puts both on the bottom line,
    // one space width in from the sides.
    if (s->vertical) {
        PelgorTextOut(dc, (w - lw) / 2, s->track_top + s->track_height, low, -1);
        PelgorTextOut(dc, (w - hw) / 2, 0, high, -1);
    } else {
        PelgorTextOut(dc, bw, h - lh, low, -1);
        PelgorTextOut(dc, w - hw - bw, h - lh, high, -1);
    }
    if (old_font) PelgorSelectObject(dc, old_font);
}

// The slider becomes the one whose field was used last among its siblings.
void make_active(PelgorHandle window, tag_slider_record *s)
{
    const int64_t procedure = reinterpret_cast<int64_t>(&slider_window_proc);
    // Walks the parent's children from the first to the last. Window long 0 means a slider record
    // only for windows of this class, so the window procedure is compared before record_of is
    // trusted with a sibling.
    for (PelgorHandle h = PelgorGetWindowRelative(PelgorGetParent(window), 5); h; h = PelgorGetWindowRelative(h, 2))
        if (h != window && PelgorGetWindowLong(h, -4) == procedure)
            if (tag_slider_record *other = record_of(h)) other->active = 0;
    s->active = 1;
}

// A click beside the thumb makes the slider active but does not move the thumb. A click on it
// starts a drag, and the capture keeps the moves coming when the pointer leaves the window.
void mouse_down(PelgorHandle window, tag_slider_record *s, int32_t x, int32_t y)
{
    if (engine_job_running() || s->disabled) return;
    make_active(window, s);
    const bool inside = x >= s->thumb_left && x <= s->thumb_left + s->thumb_width && y >= s->thumb_top &&
                        y <= s->thumb_top + s->thumb_height;
    if (!inside) return;
    // Remembers where in the thumb the pointer took hold, so the thumb does not jump. With
    // thumb_left 40 and a click at 47 the offset is 7, and a move to 60 puts the thumb at 53.
    s->drag_offset = s->vertical ? y - s->thumb_top : x - s->thumb_left;
    PelgorSetCapture(window);
    s->pressed = 1;
    PelgorInvalidateRect(window, nullptr, 1);
}

void mouse_move(PelgorHandle window, tag_slider_record *s, int32_t x, int32_t y)
{
    // A negative offset means no drag is under way; zero is a valid grip on the thumb's very edge.
    if (s->drag_offset < 0) return;
    if (s->vertical) {
        int32_t top = y - s->drag_offset;
        // The inner max keeps the upper bound from falling below the lower one when the thumb is
        // longer than the track, which std::clamp requires.
        s->thumb_top = std::clamp(top, s->track_top, std::max(s->track_top, s->track_top + s->track_height - s->thumb_height));
    } else {
        int32_t left = x - s->drag_offset;
        s->thumb_left = std::clamp(left, s->track_left, std::max(s->track_left, s->track_left + s->track_width - s->thumb_width));
    }
    // The order matters: the thumb is moved first, sync_slider derives the value from it, and only
    // then is there a new value to write to the field. The thumb itself stays under the pointer
    // even when the value has snapped to an increment.
    sync_slider(window, s, 1);
    write_edit_text(s);
    PelgorInvalidateRect(window, nullptr, 1);
}

void mouse_up(PelgorHandle window, tag_slider_record *s)
{
    // The capture is given back before the disabled test, because the slider may have lost its
    // slot since the button went down.
    PelgorReleaseCapture();
    if (s->disabled) return;
    s->drag_offset = -1;
    if (s->pressed) {
        s->pressed = 0;
        // While dragging the thumb follows the pointer; now it settles on the place of the snapped
        // and clamped value.
        slider_place_thumb(s);
        PelgorInvalidateRect(window, nullptr, 1);
    }
    // Every release on a slider with a slot asks for the final run in this live state, whether or
    // not the thumb moved, and that settles any pending change.
    if (session_live_state() == 2 && s->slot) {
        request_simulation(code_final, nullptr, nullptr, -1);
        s->change_pending = 0;
    }
}

// The edit field's text was changed by the user: the value follows it.
void take_edit_text(PelgorHandle window, tag_slider_record *s)
{
    // During a drag the thumb is the source of the value and the field only echoes it, so a change
    // notice must not feed the shortened text back. An unset modify flag likewise marks text the
    // program wrote.
    if (!s->edit || s->drag_offset >= 0 || !SendMessageEmulation(s->edit, em_get_modify, 0, 0)) return;
    double v = read_edit_value(s);
    bool changed;
    if (!s->slot) {
        changed = v != s->value;
        s->value = v;
    } else {
        // Forced, so that the value reaches the run buffer even when the record already holds the
        // same number. The typed text is left alone, as rewriting it here would disturb the user
        // in mid-number.
        changed = apply_slider_value(window, s, &v, 1) && session_live_state() != 0;
    }
    slider_place_thumb(s);
    PelgorInvalidateRect(window, nullptr, 1);
    if (changed) ask_for_run(s, code_final);
}

// Tells the slider's parent that its field gained (256) or lost (512) the focus.
void tell_parent(PelgorHandle window, uint32_t code)
{
    // A command message packs the control id into the low 16 bits and the code above them: id 7
    // with code 512 gives 33554439.
    const uint64_t id = static_cast<uint64_t>(PelgorGetWindowLong(window, -12)) & 0xFFFF;
    if (PelgorHandle parent = PelgorGetParent(window))
        SendMessageEmulation(parent, wm_command, id | (static_cast<uint64_t>(code) << 16), reinterpret_cast<int64_t>(window));
}

// Leaving the field: a variable's value is held inside its range and the run a typed
// change still owes is asked for; a slider without a variable takes what was typed.
void leave_edit_field(PelgorHandle window, tag_slider_record *s)
{
    if (s->slot) {
        // set_slider_value stores what it is given without clamping, so a value set by message can
        // lie outside the range until it is pulled back here.
        if (s->value > s->maximum) set_slider_value(window, s, 1, s->maximum);
        else if (s->value < s->minimum) set_slider_value(window, s, 1, s->minimum);
        if (live_waits() && s->change_pending) {
            request_simulation(code_final, nullptr, nullptr, -1);
            s->change_pending = 0;
        }
        // With a slot the parent hears nothing about the lost focus; code 512 goes out only for
        // sliders without one, whereas code 256 is sent for both kinds.
        return;
    }
    if (s->attached_data) {
        double v = read_edit_value(s);
        apply_slider_value(window, s, &v, 1);
        slider_place_thumb(s);
        PelgorInvalidateRect(window, nullptr, 1);
    }
    tell_parent(window, notify_focus_lost);
}

// Replaces one end label and keeps the other; a null or empty text gives that end its number back.
// On success the old record pointer is dead, so the caller must not touch it afterwards.
int64_t set_label(PelgorHandle window, tag_slider_record *s, int high, const char *text)
{
    const char *low_now = label_text(s, s->low_label), *high_now = label_text(s, s->high_label);
    // Both texts are copied before the reallocation, since the one that stays lives inside the
    // block that may move.
    std::string low_text = high ? (low_now ? low_now : "") : (text ? text : "");
    std::string high_text = high ? (text ? text : "") : (high_now ? high_now : "");
    // The two extra bytes are the terminators. With low "off" and high "on" the block is 200 + 3 +
    // 2 + 2 = 207 bytes, low_label is 200 and high_label 204. The offsets are 16 bits wide, so the
    // texts must stay well below 32 KB.
    size_t bytes = slider_record_bytes + low_text.size() + high_text.size() + 2;
    auto *grown = static_cast<tag_slider_record *>(sized_realloc(s, bytes));
    if (!grown) return 0;
    char *base = reinterpret_cast<char *>(grown);
    memcpy(base + slider_record_bytes, low_text.c_str(), low_text.size() + 1);
    memcpy(base + slider_record_bytes + low_text.size() + 1, high_text.c_str(), high_text.size() + 1);
    grown->low_label = low_text.empty() ? 0 : static_cast<int16_t>(slider_record_bytes);
    grown->high_label = high_text.empty() ? 0 : static_cast<int16_t>(slider_record_bytes + low_text.size() + 1);
    PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(grown));
    return 1;
}

// Builds the record and the child edit field. The slider starts disabled, with its field disabled
// too, until slider_msg_set_slot gives it a variable; -1 makes the window creation fail.
int64_t create(PelgorHandle window, int64_t lparam)
{
    auto *s = static_cast<tag_slider_record *>(sized_alloc(slider_record_bytes));
    if (!s) return -1;
    memset(s, 0, slider_record_bytes);
    s->window = window;
    s->background = -1;
    s->edit = PelgorSafeCreateWindow(0, "Edit", "", edit_style, 0, 0, 1, 1, window, slider_edit_id, nullptr, nullptr);
    // A slider whose field could not be created still works with the thumb alone, which is why the
    // users of edit test it for null.
    if (s->edit) {
        PelgorEnableWindow(s->edit, 0);
        add_window_pair(s->edit, slider_edit_filter, 0);
    }
    s->maximum = s->display_high = 100;
    auto *cs = reinterpret_cast<PelgorCreateStruct *>(lparam);
    s->vertical = cs && (cs->style & 15) == 1 ? 1 : 0;
    s->drag_offset = -1;
    s->disabled = 1;
    // Stored only once the fields are filled in: messages that reach the window earlier find no
    // record and go to the default procedure.
    PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(s));
    layout_slider(window, nullptr, s, nullptr);
    return 0;
}

}  // namespace

// Maps the display range onto the free travel, which is the track length less the thumb. With
// track_left 2, track_width 195, thumb_width 25 and a range of 0 to 100, a value of 50 lands at 2
// + 170 * 50 / 100 = 87. Vertically the direction is reversed, with the high end at the top.
void slider_place_thumb(tag_slider_record *s)
{
    const double lo = s->display_low, hi = s->display_high, v = s->value;
    if (s->vertical) {
        const int32_t bottom = s->track_top + s->track_height - s->thumb_height;
        if (v > hi) s->thumb_top = s->track_top;
        else if (v < lo) s->thumb_top = bottom;
        else if (hi > lo) s->thumb_top = s->track_top + static_cast<int32_t>((s->track_height - s->thumb_height) * (hi - v) / (hi - lo));
    } else {
        if (v < lo) s->thumb_left = s->track_left;
        else if (v > hi) s->thumb_left = s->track_left + s->track_width - s->thumb_width;
        else if (hi > lo) s->thumb_left = s->track_left + static_cast<int32_t>((s->track_width - s->thumb_width) * (v - lo) / (hi - lo));
    }
}

// The inverse of slider_place_thumb: in its example thumb_left 87 gives 100 * 85 / 170 = 50. At
// either end the display limit is taken as it is, free of rounding.
bool slider_value_at_thumb(const tag_slider_record *s, double *value)
{
    const double lo = s->display_low, hi = s->display_high;
    if (lo >= hi) return false;
    double v;
    if (s->vertical) {
        const int32_t span = s->track_height - s->thumb_height;
        if (span <= 0) return false;
        if (s->thumb_top >= s->track_top + span) v = lo;
        else if (s->thumb_top <= s->track_top) v = hi;
        else v = hi - (hi - lo) * (s->thumb_top - s->track_top) / span;
    } else {
        const int32_t span = s->track_width - s->thumb_width;
        if (span <= 0) return false;
        if (s->thumb_left >= s->track_left + span) v = hi;
        else if (s->thumb_left <= s->track_left) v = lo;
        else v = lo + (hi - lo) * (s->thumb_left - s->track_left) / span;
    }
    // Steps count from the display low end and round to the nearest: with increment 20 a raw 50
    // gives trunc(2.5 + 0.5) = 3 steps, so 60. Snapping can overshoot, as 100 with increment 40
    // becomes 120, so the clamp has to come after it.
    if (s->increment > 0) v = lo + std::trunc((v - lo) / s->increment + 0.5) * s->increment;
    if (v > s->maximum) v = s->maximum;
    else if (v < s->minimum) v = s->minimum;
    *value = v;
    return true;
}

// Works from the bottom up: the edit field takes its height from the font, and the track and thumb
// share what is left. It touches only the record, so it serves a printer rectangle as well as a
// window.
void slider_layout_geometry(tag_slider_record *s, const PelgorRect &r, const tag_slider_metrics &m)
{
    const int32_t W = r.right - r.left, H = r.bottom - r.top;
    auto sx = [&m](int32_t v) { return static_cast<int32_t>(v * m.scale_x); };
    auto sy = [&m](int32_t v) { return static_cast<int32_t>(v * m.scale_y); };
    int32_t ew = std::min(12 * m.average_width, W - 4);
    int32_t eh = std::min(m.text_height + 1 + 2 * m.border_height, H - 10);
    // The field's unpadded top; it must follow eh while the field shrinks below, so that the
    // bottom edge stays in place.
    int32_t ey = r.top + H - eh - sy(3);
    s->edit_left = r.left + (W - ew) / 2;
    s->edit_width = ew;
    if (s->vertical) {
        s->track_left = r.left + sy(5);
        s->track_top = r.top + sy(2);
        s->thumb_left = r.left + sy(2);
        s->thumb_width = W - sy(4);
        s->track_height = H - eh - sy(6);
        s->track_width = W - sy(10);
        s->thumb_height = H / 8;
    } else {
        int32_t t;
        // In a low window the field gives up height until the thumb is more than two thirds as
        // high. With H 30, eh 17 and scale 1 the thumb starts at 8 and the loop ends at eh 14 with
        // a thumb of 11. The limit of 6 ends the loop when there is no room at all.
        for (;;) {
            t = H - eh - sx(5);
            if (3 * t > 2 * eh || eh < 6) break;
            eh--, ey++;
        }
        // In a tall window the thumb is held to one and a half times the field's height.
        if (2 * t > 3 * eh) t = 3 * eh / 2;
        s->thumb_height = t;
        s->thumb_top = r.top + (ey - r.top - t) / 2;
        s->track_left = r.left + sx(2);
        s->track_height = std::max(2, t - sy(8));
        s->track_top = s->thumb_top + (t - s->track_height) / 2;
        s->thumb_width = std::min(W / 8, sx(40));
        s->track_width = W - sx(5);
    }
    // The padding of two pixels above and below is added last, so the thumb and track are computed
    // from the bare text height.
    s->edit_top = ey - 2;
    s->edit_height = eh + 4;
    // Last, because the position along the track depends on the track and thumb sizes just set.
    slider_place_thumb(s);
}

void layout_slider(PelgorHandle window, tag_draw_context *dc, tag_slider_record *slider, const PelgorRect *rect)
{
    if (!slider) slider = record_of(window);
    if (!slider) return;
    if (!window) window = slider->window;
    PelgorRect r{};
    if (rect) r = *rect;
    else if (window) PelgorGetClientRect(window, &r);
    // These defaults stand when there is no device to measure the font with.
    tag_slider_metrics m{14, 7, system_border_height > 0 ? PelgorGetSystemMetrics(system_border_height) : 1, 1, 1};
    // A device from the caller's context is only borrowed; one fetched here is released below. The
    // font is deselected before that.
    PelgorHandle device = dc ? dc->drawing_device : window ? PelgorGetDC(window) : nullptr;
    if (device) {
        PelgorHandle font = slider->edit ? reinterpret_cast<PelgorHandle>(SendMessageEmulation(slider->edit, wm_get_font, 0, 0)) : nullptr;
        PelgorHandle old = font ? PelgorSelectObject(device, font) : nullptr;
        PelgorTextMetrics tm{};
        if (PelgorGetTextMetrics(device, &tm))
            m.text_height = static_cast<int32_t>(tm.height), m.average_width = static_cast<int32_t>(tm.average_char_width);
        if (old) PelgorSelectObject(device, old);
        if (!dc && window) PelgorReleaseDC(window, device);
    }
    if (dc && dc->printer_kind != 0) {
        // 2.54 cm is one inch, so each quotient is printer dots over screen dots per inch: 600
        // over 96 gives 6.25, and a margin of 2 becomes 12. The max keeps the divisor from being
        // zero.
        m.scale_x = static_cast<double>(cm_to_device(dc, 1, 2.54)) / std::max(1, cm_to_device(nullptr, 1, 2.54));
        m.scale_y = static_cast<double>(cm_to_device(dc, 0, 2.54)) / std::max(1, cm_to_device(nullptr, 0, 2.54));
    }
    slider_layout_geometry(slider, r, m);
    // With a rectangle from the caller only the record changes and the real field stays where it
    // is. The record then holds that geometry until the next layout.
    if (window && slider->edit && !rect)
        PelgorSetWindowPos(slider->edit, nullptr, slider->edit_left, slider->edit_top, slider->edit_width, slider->edit_height, 0x14);
}

// Takes a value into the record and, with a slot, into the run buffer. Without a slot or buffer
// nothing is clamped and the result tells only whether the number differs.
int apply_slider_value(PelgorHandle window, tag_slider_record *s, double *v, int force)
{
    if (*v == s->value && !force) return 0;
    double *values = run_values();
    if (!s->slot || !values) {
        int changed = *v != s->value;
        s->value = *v;
        return changed;
    }
    // The caller's variable is clamped too. With maximum 100 a typed 150 becomes 100 in both
    // places, and if the slot already holds 100 the result is 0 and no run is asked for.
    if (*v > s->maximum) *v = s->maximum;
    else if (*v < s->minimum) *v = s->minimum;
    s->value = *v;
    // a run being prepared or under way has its own copy; the sliders are read again after it
    if (run_ctx->simulation_state >= run_values_live || (values[s->slot] == *v && !std::isnan(values[s->slot]))) return 0;
    values[s->slot] = *v;
    // the slider under the constant on the sketch shows the same value
    sliders_follow_stored_value(window);
    return 1;
}

void sync_slider(PelgorHandle window, tag_slider_record *s, int mode)
{
    if (mode == 0) {
        slider_place_thumb(s);
        return;
    }
    double v;
    if (!slider_value_at_thumb(s, &v)) return;
    if (apply_slider_value(window, s, &v, mode == 2 ? 1 : 0)) ask_for_run(s, code_in_place);
}

// The direction from model to slider: the field, thumb and record show v, but the run buffer is
// not written and no run is asked for. The value is stored first because both helpers read it from
// the record.
void set_slider_value(PelgorHandle window, tag_slider_record *s, int redraw, double v)
{
    s->value = v;
    write_edit_text(s);
    slider_place_thumb(s);
    if (redraw && window) PelgorInvalidateRect(window, nullptr, 1);
}

int64_t erase_slider_background(PelgorHandle window, PelgorHandle dc, uint32_t colour)
{
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    PelgorHandle brush = PelgorCreateSolidBrush(colour);
    PelgorHandle old = PelgorSelectObject(dc, brush), pen = PelgorSelectObject(dc, PelgorGetStockObject(stock_null_pen));
    PelgorRectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    PelgorSelectObject(dc, pen);
    PelgorSelectObject(dc, old);
    PelgorDeleteObject(brush);
    return 1;
}

int64_t slider_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_create) return create(window, lparam);
    tag_slider_record *s = record_of(window);
    const auto number = [lparam]() { return *reinterpret_cast<const double *>(lparam); };
    if (!s) return PelgorDefWindowProc(window, message, wparam, lparam);
    switch (message) {
    case wm_destroy:
        // Cleared first, so that messages arriving during the teardown find no record instead of
        // one being freed.
        PelgorSetWindowLong(window, 0, 0);
        if (s->edit) remove_window_pair(s->edit);
        // The font given with slider_msg_label_font belongs to the slider from then on and is
        // deleted here; attached data is freed only when it was handed over as owned.
        if (s->label_font) PelgorDeleteObject(s->label_font);
        if (s->owns_data && s->attached_data) sized_free(s->attached_data);
        sized_free(s);
        return 0;
    case wm_size: layout_slider(window, nullptr, s, nullptr); return 0;
    case wm_set_focus:
        if (s->edit) PelgorSetFocus(s->edit);
        return 0;
    // To the outside the slider's text, font and selection are those of its field.
    case wm_set_text:
    case wm_get_text:
    case wm_get_text_length:
    case wm_get_font:
    case em_set_sel: return s->edit ? SendMessageEmulation(s->edit, message, wparam, lparam) : 0;
    case wm_set_font:
        if (s->edit) SendMessageEmulation(s->edit, message, wparam, lparam);
        // The field's height and width derive from the font, so a new font needs a new layout.
        layout_slider(window, nullptr, s, nullptr);
        PelgorInvalidateRect(window, nullptr, 1);
        return 0;
    case wm_paint: {
        PelgorPaintStruct paint{};
        PelgorHandle dc = PelgorBeginPaint(window, &paint);
        paint_slider(window, s, dc);
        PelgorEndPaint(window, dc);
        return 0;
    }
    case wm_erase_background: {
        uint32_t colour = s->background == -1 ? PelgorGetSysColor(5) : s->background == -2 ? PelgorGetSysColor(15)
                                                                                           : static_cast<uint32_t>(s->background);
        return erase_slider_background(window, reinterpret_cast<PelgorHandle>(wparam), colour);
    }
    case wm_command: {
        if ((wparam & 0xFFFF) != static_cast<uint64_t>(slider_edit_id)) return 0;
        const uint64_t notification = (wparam >> 16) & 0xFFFF;
        if (notification == notify_text_changed) take_edit_text(window, s);
        else if (notification == notify_focus_lost) leave_edit_field(window, s);
        else if (notification == notify_focus_gained) {
            if (!s->active) make_active(window, s);
            tell_parent(window, notify_focus_gained);
        }
        return 0;
    }
    case wm_left_down:
        mouse_down(window, s, static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF));
        return 0;
    case wm_mouse_move:
        // The casts to 16 bits keep the sign: during a captured drag the pointer can be left of or
        // above the window, and 0xFFFB must be read as -5.
        if (wparam & 1) mouse_move(window, s, static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF));
        return 0;
    case wm_left_up: mouse_up(window, s); return PelgorDefWindowProc(window, message, wparam, lparam);
    case slider_msg_set_value: {
        // Without a pointer the slider reads its variable again from the run buffer, or keeps its
        // own value when it has no slot.
        double v = lparam ? number() : run_values() && s->slot ? run_values()[s->slot] : s->value;
        set_slider_value(window, s, 0, v);
        PelgorInvalidateRect(window, nullptr, 1);
        return 1;
    }
    case slider_msg_get_value:
        if (lparam) *reinterpret_cast<double *>(lparam) = s->value;
        return 1;
    // Setting a limit also resets the display end on that side, so a different display range must
    // be sent after the limits. These messages read lparam without a test, so it must point to a
    // double.
    case slider_msg_set_minimum: s->minimum = s->display_low = number(); slider_place_thumb(s); return 1;
    case slider_msg_set_maximum: s->maximum = s->display_high = number(); slider_place_thumb(s); return 1;
    case slider_msg_set_increment: s->increment = number(); slider_place_thumb(s); return 1;
    case slider_msg_show_labels: s->show_labels = wparam ? 1 : 0; return 1;
    case slider_msg_label_font:
        s->label_font = reinterpret_cast<PelgorHandle>(wparam);
        slider_place_thumb(s);
        return 1;
    case slider_msg_attach_data:
        s->attached_data = reinterpret_cast<void *>(wparam);
        s->owns_data = lparam ? 1 : 0;
        return 1;
    case slider_msg_display_low: s->display_low = number(); slider_place_thumb(s); return 1;
    case slider_msg_display_high: s->display_high = number(); slider_place_thumb(s); return 1;
    case slider_msg_plain_format:
        s->plain_format = wparam ? 1 : 0;
        set_slider_value(window, s, 0, s->value);
        PelgorInvalidateRect(window, nullptr, 1);
        return 1;
    case slider_msg_low_text:
    case slider_msg_high_text:
        // Returns at once, as s may have been moved by the call.
        return set_label(window, s, message == slider_msg_high_text, reinterpret_cast<const char *>(lparam));
    case slider_msg_set_slot:
        s->slot = lparam;
        // Slot 0 or missing run buffers turn the slider and its field off; otherwise it starts
        // from the variable's current value.
        if (s->slot && run_values()) {
            s->disabled = 0;
            if (s->edit) PelgorEnableWindow(s->edit, 1);
            set_slider_value(window, s, 0, run_values()[s->slot]);
        } else {
            if (s->edit) PelgorEnableWindow(s->edit, 0);
            s->disabled = 1;
        }
        PelgorInvalidateRect(window, nullptr, 1);
        return 1;
    case slider_msg_background: s->background = static_cast<int32_t>(lparam); return 1;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

int slider_edit_filter(void *window, void *message, int, tag_window_pair_list *)
{
    auto *m = static_cast<PelgorMessage *>(message);
    if (!m || m->window != window) return 0;
    if (m->message == wm_key_down) {
        // The state stored in the key event is preferred, as it belongs to that key press; the
        // live keyboard is asked only when the message carries no wx key event. The raw form means
        // the physical Control key on every platform.
        auto *key = dynamic_cast<wxKeyEvent *>(m->event);
        const bool control = key ? key->RawControlDown() : wxGetKeyState(WXK_RAW_CONTROL);
        if (m->wparam == key_page_up || m->wparam == key_page_down) {
            // the sketch turns to the previous or next view: the model window is the
            // slider's parent's parent
            PelgorHandle model_window = PelgorGetParent(PelgorGetParent(PelgorGetParent(m->window)));
            PostMessageEmulation(model_window, wm_command, m->wparam == key_page_up ? command_page_up : command_page_down, -1);
            return 1;
        }
        if (control && (m->wparam == 'R' || m->wparam == 'r')) {
            post_main_command(1);
            return 1;
        }
    }
    // The filter claims every message of the field, so it has to translate and dispatch the rest
    // itself or typing would never arrive.
    PelgorTranslateMessage(m);
    PelgorDispatchMessage(m);
    return 1;
}

void set_gauge_table(const tag_gauge_entry *entries, int32_t count)
{
    gauge_entries = entries;
    gauge_count = entries ? count : 0;
}

void gauge_needle_end(const tag_gauge_entry &e, int32_t w, int32_t h, int32_t *x, int32_t *y)
{
    const double a = h != 0 ? std::atan(static_cast<double>(w / h)) : 0;
    const double span = e.maximum - e.minimum;
    // On the full dial angle 0 points down and the needle sweeps over the top. At 100 by 100 a is
    // a quarter of pi: the minimum ends at (14, 85), the maximum at (85, 85) and the middle value
    // at the top.
    if (e.window_id > 0) {
        double angle = e.value >= e.maximum ? 2 * pi_approx - a
                       : e.value >= e.minimum ? a + 2 * (pi_approx - a) * (span != 0 ? (e.value - e.minimum) / span : 0)
                                              : a;
        *x = static_cast<int32_t>(w * (1 - std::sin(angle)) / 2);
        *y = static_cast<int32_t>(h * (1 + std::cos(angle)) / 2);
        return;
    }
    // On the half dial angle 0 points up and the needle swings evenly from -a to a, with values
    // beyond the range held at the ends.
    double angle = e.value >= e.maximum ? a
                   : e.value < e.minimum ? -a
                                         : -a + 2 * a * (span != 0 ? (e.value - e.minimum) / span : 0);
    // The needle is limited by half the width or by the height, whichever is tighter: 100 by 60
    // gives 50, 200 by 60 gives 56. The pivot at h - 3 must match the centre in draw_gauge.
    const int32_t r = w < 2 * (h - 2) ? w / 2 : h - 4;
    *x = w / 2 + static_cast<int32_t>(r * std::sin(angle));
    *y = h - 3 - static_cast<int32_t>(r * std::cos(angle));
}

namespace {

// Mode 0 draws the needle in white to wipe it from a full dial, so the entry must still hold the
// value that was drawn; a half dial ignores that mode. Other modes draw in black with the hub.
void draw_gauge(PelgorHandle dc, PelgorHandle window, const tag_gauge_entry &e, int mode)
{
    PelgorRect r{};
    PelgorGetClientRect(window, &r);
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    int32_t cx = w / 2, cy = e.window_id > 0 ? h / 2 : h - 3;
    if (e.window_id <= 0 && mode == 0) return;
    PelgorHandle old_pen = PelgorSelectObject(dc, PelgorGetStockObject(mode ? stock_black_pen : stock_white_pen));
    // The ellipse is twice as high as the window, so only its upper half, the arch of the half
    // dial, falls inside.
    if (e.window_id <= 0) PelgorArc(dc, 0, 0, w, 2 * h, w, h / 3, 0, h / 3);
    if (mode) PelgorEllipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    int32_t x, y;
    gauge_needle_end(e, w, h, &x, &y);
    PelgorMoveToEx(dc, cx, cy, nullptr);
    PelgorLineTo(dc, x, y);
    PelgorSelectObject(dc, old_pen);
}

}  // namespace

int64_t gauge_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_create: return 0;
    case wm_paint: {
        PelgorPaintStruct paint{};
        PelgorHandle dc = PelgorBeginPaint(window, &paint);
        const int64_t id = PelgorGetWindowLong(window, -12);
        // The control id picks the entry; a gauge without a match in the table stays blank.
        for (int32_t i = 0; i < gauge_count; i++)
            if (gauge_entries[i].window_id == id) draw_gauge(dc, window, gauge_entries[i], 2);
        PelgorEndPaint(window, dc);
        return 0;
    }
    // Draws one entry at once, outside the paint cycle: wparam is the mode and lparam the entry,
    // which need not be in the table.
    case 1024:
        if (lparam) {
            PelgorHandle dc = PelgorGetDC(window);
            draw_gauge(dc, window, *reinterpret_cast<const tag_gauge_entry *>(lparam), static_cast<int>(wparam));
            PelgorReleaseDC(window, dc);
        }
        return 0;
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
