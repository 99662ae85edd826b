// The time-axis page of the control panel, its scrolling, and the classic entries that
// refresh it and choose the axis variable.
#include "gui/classic/dialogs/time_axis_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/classic/dialogs/control_panel.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/shared/scroll_bars.h"
#include "gui/classic/main/window_layers.h"
#include "engine/files/settings_record.h"
#include "engine/model/model_services.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/dates.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sync.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/value_caches.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/scrolling.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Keeps three times of a model's settings, the axis start, the axis end and the marker, in step
// with the text fields of the page and the marks of the time scaler. Step buttons, typed text, the
// range toggle and a refresh each read the times into a tag_axis_times, change that copy and write
// it back. The texts and the scaler's geometry are views of those settings, updated around the
// write. The rest scrolls the page by moving its child windows, in units that the range
// calculation and the scroll messages share.
constexpr uint32_t request_refresh_control_panel = 26;
constexpr uint32_t notify_text_changed = 768;
constexpr int32_t hidden_items[] = {740, 1761, 516};
// Pixels in one scroll position: at position 3 the children stand 60 pixels from where they began.
constexpr int32_t scroll_unit = 20;
constexpr int32_t time_text_limit = 31;
constexpr uint32_t swp_no_size = 1, swp_no_zorder = 4;
constexpr int32_t metric_bar_width = 2, metric_bar_height = 3;

bool formatting = false;       // the page's texts are being written: their change notices are ours
bool scroll_updating = false;  // update_page_scroll_range is running

// Null while the control panel shows another page, so callers also use it to test whether there
// are fields to write or read.
PelgorHandle axis_page()
{
    return control_page_template() == time_axis_page_template ? control_page_window() : nullptr;
}

// The axis variable as a time base: sym_off 0 when it is Time or no time base.
tag_time_basis axis_basis(model_hnd model)
{
    // A result with sym_off 0 makes time_text and typed_time treat times as plain numbers.
    tag_model_state_fields *f = model_state_fields(settings_of(model));
    tag_time_basis basis{};
    if (!f || !f->time_base_symbol) return basis;
    const tag_sym_entry *e = sym_entry(model, f->time_base_symbol);
    if (e && e->type == TIME_BASE && e->range_max != 0)
        basis = tag_time_basis{f->time_base_symbol, e->type, e->range_min, e->range_max};
    return basis;
}

std::string time_text(model_hnd model, double value)
{
    char text[64] = "";
    const tag_time_basis basis = axis_basis(model);
    // A time base that yields no label for this value falls back to the plain number, so the field
    // is not left empty.
    if (!basis.sym_off || time_basis_label(&basis, value, nullptr, 0, text) == 0)
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The time a typed text stands for; false when it holds no number.
bool typed_time(model_hnd model, const char *text, double *t)
{
    const tag_time_basis basis = axis_basis(model);
    if (basis.sym_off) {
        *t = decode_string(&basis, text, 0);
        // A text the time base cannot decode comes back as missing_value or as no finite number,
        // and is refused here.
        return std::isfinite(*t) && *t != missing_value;
    }
    char *end = nullptr;
    *t = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) end++;
    // The number must fill the whole text apart from blanks after it: "10 " is accepted, "10x" and
    // "inf" are not.
    return end && end != text && *end == 0 && std::isfinite(*t);
}

// This is the scaler's own record and not a copy, so a position assigned through it moves the mark
// at the next paint.
tag_scaler_geometry &geometry() { return time_scaler_geometry(); }

// The content's overflow of the client along one axis, in scroll units.
int32_t overflow_units(int32_t content, int32_t client)
{
    // Rounds up, so that a partly covered unit can still be reached: content 250 in a client of
    // 200 gives 49 / 20 + 1 = 3, content 240 gives 2.
    return content > client ? (content - 1 - client) / scroll_unit + 1 : 0;
}

// A bar counts as present when its range is not empty.
bool has_bar(PelgorHandle page, int bar)
{
    int32_t minimum = 0, maximum = 0;
    return PelgorGetScrollRange(page, bar, &minimum, &maximum) && maximum > minimum;
}

// The range toggle: the whole range of the runs with their saved data, or their own.
void toggle_range(model_hnd model)
{
    tag_axis_times t{};
    if (!read_axis_times(model, &t)) return;
    toggle_axis_range(&t);
    write_axis_times(model, t);
}

}  // namespace

int read_axis_times(model_hnd model, tag_axis_times *t)
{
    tag_model_settings *s = settings_of(model);
    tag_model_state_fields *f = model_state_fields(s);
    // Without state fields the caller's record stays untouched, so the result must be tested
    // before the times are used.
    if (!f) return 0;
    t->axis_start = settings_value<double>(s, settings_axis_start_byte);
    t->axis_end = settings_value<double>(s, settings_axis_end_byte);
    t->time_marker = settings_value<double>(s, settings_current_time_byte);
    t->first = f->range_first_saved;
    t->last = f->range_last_saved;
    t->runs_first = f->range_start;
    t->runs_last = f->range_end;
    t->step = f->range_step;
    return 1;
}

void write_axis_times(model_hnd model, const tag_axis_times &t)
{
    tag_model_settings *s = settings_of(model);
    tag_model_state_fields *f = model_state_fields(s);
    if (!f) return;
    // The limits first, last, runs_first and runs_last are not written back, so changing them in
    // the copy has no effect on the model.
    set_settings_value<double>(s, settings_axis_start_byte, t.axis_start);
    set_settings_value<double>(s, settings_axis_end_byte, t.axis_end);
    set_settings_value<double>(s, settings_current_time_byte, t.time_marker);
    f->range_step = t.step;
}

void show_time_axis_fields(model_hnd model, int32_t item, int reset_display, double value)
{
    if (PelgorHandle page = axis_page()) {
        // Setting a text can send a change notice back to this page at once. The flag keeps the
        // procedure from parsing it as typed input, which could store the shortened text in place
        // of the exact time.
        formatting = true;
        if (item) {
            PelgorSafeSetDlgItemText(page, item, time_text(model, value).c_str());
        } else if (tag_axis_times t{}; read_axis_times(model, &t)) {
            PelgorSafeSetDlgItemText(page, axis_item_start, time_text(model, t.axis_start).c_str());
            PelgorSafeSetDlgItemText(page, axis_item_end, time_text(model, t.axis_end).c_str());
            PelgorSafeSetDlgItemText(page, axis_item_marker, time_text(model, t.time_marker).c_str());
        }
        formatting = false;
    }
    // This is done even when the page is not showing, but neither during a live session nor while
    // a scaler mark is being dragged.
    if (reset_display && session_live_state() == 0 && !time_scaler_dragging()) reset_display_values(-1, values_live, 0);
}

void classic_refresh_control_panel(int snap)
{
    model_hnd model = session_model();
    if (!model) return;
    // In the classic windows a call from another thread is handed to the main thread with its own
    // copy of snap, and nothing is touched here.
    if (!toolkit_gui_active() && !on_gui_thread()) {
        run_on_main_thread(request_refresh_control_panel, [snap] { classic_refresh_control_panel(snap); });
        return;
    }
    tag_axis_times t{};
    if (!read_axis_times(model, &t)) return;
    tag_scaler_geometry &g = geometry();
    // The marks are placed first because snapping works from their geometry. Both calls may change
    // the times, so the write comes after them.
    place_scaler_marks(&g, &t);
    if (snap && g.width != 0) snap_axis_times(g, &t);
    write_axis_times(model, t);
    if (PelgorHandle scaler = time_scaler_window()) PelgorInvalidateRect(scaler, nullptr, 1);
    tag_model_state_fields *f = model_state_fields(settings_of(model));
    if (f && f->time_base_symbol) show_time_axis_fields(model, 0, 1, 0);
    if (session_live_state() == 0) reset_display_values(-1, values_live, 0);
    // Mode 0 keeps the axis range of a model that already has an axis variable. A model without
    // one gets Time and the full range of its runs.
    classic_set_control_time_axis(f ? static_cast<int32_t>(f->time_base_symbol) : 0, 0);
}

void classic_set_control_time_axis(int32_t variable, int32_t mode)
{
    // Mode -1 only notes that a refresh is due; the page carries it out when it is next activated.
    if (mode == -1) {
        set_control_refresh_pending(1);
        return;
    }
    model_hnd model = session_model();
    tag_model_settings *s = settings_of(model);
    tag_model_state_fields *f = model_state_fields(s);
    if (!f) return;
    // The axis then spans the runs from start to end, with the marker at the end. Mode 0 leaves
    // the times alone once an axis variable is set.
    if (mode != 0 || !f->time_base_symbol) {
        const double start = f->range_start, end = f->range_end;
        set_settings_value<double>(s, settings_axis_start_byte, start);
        set_settings_value<double>(s, settings_axis_end_byte, end);
        set_settings_value<double>(s, settings_current_time_byte, end);
    }
    // A negative variable asks for the range alone and keeps the current axis variable.
    if (variable < 0) return;
    // Looked up even when a variable is given, because the naming rule below needs to know whether
    // that variable is Time.
    uint32_t time_symbol = find_symbol(model, scratch_strdup("Time"), 0);
    if (variable == 0) {
        if (!time_symbol) {
            report(0, msg_box_internal, "%s", GetResourceString(msg_axis_no_time));
            return;
        }
        variable = static_cast<int32_t>(time_symbol);
    }
    // Must be set before the fields are shown, since their text depends on the axis variable's
    // time base.
    f->time_base_symbol = static_cast<uint32_t>(variable);
    // Time needs no stored name: a model that named none keeps naming none
    uint32_t *name = settings_field<uint32_t>(s, settings_time_base_name_byte);
    const char *stored = settings_heap_text(s, *name);
    if (static_cast<uint32_t>(variable) != time_symbol || (stored && *stored)) {
        const char *text = symbol_name_text(model, static_cast<uint32_t>(variable));
        // A name that is already stored is not written again.
        if (text && (!stored || std::strcmp(stored, text) != 0)) set_settings_text(s, name, text, 0);
    }
    if (control_panel_window() && axis_page()) show_time_axis_fields(model, 0, 0, 0);
}

void step_time_axis(model_hnd model, int32_t button)
{
    tag_axis_times t{};
    if (!read_axis_times(model, &t)) return;
    int moved = 0;
    int32_t old_x = 0;
    // A refused step ends here, with settings and texts unchanged.
    if (!step_axis_time(&geometry(), &t, button, &moved, &old_x)) return;
    write_axis_times(model, t);
    // The marker is assumed, and the start and end buttons replace all three values together.
    int mark = scaler_mark_marker;
    int32_t item = axis_item_marker;
    double value = t.time_marker;
    if (button == axis_item_start_minus || button == axis_item_start_plus) {
        mark = scaler_mark_start;
        item = axis_item_start;
        value = t.axis_start;
    } else if (button == axis_item_end_minus || button == axis_item_end_plus) {
        mark = scaler_mark_end;
        item = axis_item_end;
        value = t.axis_end;
    }
    // A step can change the time without setting moved, so the text is updated in either case but
    // the mark only when it moved.
    if (moved) time_scaler_mark_moved(mark, old_x);
    show_time_axis_fields(model, item, 1, value);
}

// Runs on each change of the text, so a half-typed number is normal: one that is unreadable or out
// of order leaves the stored time alone, and the field is not rewritten under the user.
void parse_time_axis_field(model_hnd model, int32_t item, int nested)
{
    PelgorHandle page = axis_page();
    tag_axis_times t{};
    if (!page || !read_axis_times(model, &t)) return;
    char text[time_text_limit + 1] = "";
    PelgorGetDlgItemText(page, item, text, sizeof text);
    double typed = 0;
    tag_scaler_geometry &g = geometry();
    // Pixels per unit of time. An empty time range gets 1 instead of a computed scale.
    const double scale = t.last > t.first ? scaler_scale(g, t) : 1;
    const int32_t m = g.margin, wd = g.width;
    const bool number = typed_time(model, text, &typed);
    switch (item) {
    case axis_item_end:
        if (number && typed > t.axis_start) {
            t.axis_end = typed;
            // With margin 10, width 220, last 100 and scale 2, an end of 80 lies at 220 - 10 - 40
            // = 170. An end of 110 would lie at 230 and is held at 219.
            g.x_end = std::min(wd - 1, wd - m - static_cast<int32_t>(std::trunc((t.last - typed) * scale)));
            write_axis_times(model, t);
        }
        // A start refused because of the old end may fit the new one. With the axis at 0 to 50, a
        // typed start of 60 is refused, but is taken once the end becomes 100. The nested flag
        // stops the two fields from calling each other forever, and the write above must come
        // first because the nested call reads the settings anew.
        if (!nested) parse_time_axis_field(model, axis_item_start, 1);
        break;
    case axis_item_marker:
        // The marker must lie strictly inside the range, so its position needs no clamping as the
        // two ends do.
        if (number && t.first < typed && typed < t.last) {
            t.time_marker = typed;
            g.x_marker = wd - m - static_cast<int32_t>(std::trunc((t.last - typed) * scale));
            write_axis_times(model, t);
            time_scaler_mark_moved(scaler_mark_marker, g.x_marker);
        }
        break;
    case axis_item_start:
        if (number && typed < t.axis_end) {
            t.axis_start = typed;
            // With the same numbers and first 0, a start of 30 lies at 10 + 60 = 70, and one of
            // -10 is held at 1.
            g.x_start = std::max(1, m + static_cast<int32_t>(std::trunc((typed - t.first) * scale)));
            write_axis_times(model, t);
        }
        if (!nested) parse_time_axis_field(model, axis_item_end, 1);
        break;
    default: return;
    }
    if (!nested) {
        if (PelgorHandle scaler = time_scaler_window()) PelgorInvalidateRect(scaler, nullptr, 1);
    }
}

void update_page_scroll_range(PelgorHandle page)
{
    // Changing a range can show or hide a bar, which resizes the client and can bring a size
    // message back here while the loop is still running.
    if (scroll_updating) return;
    // The size of this control stands for the size of the content; a page without it gets no
    // scroll range.
    PelgorHandle frame = PelgorGetDlgItem(page, axis_item_content);
    if (!frame) return;
    scroll_updating = true;
    PelgorRect content{}, client{};
    PelgorGetClientRect(frame, &content);
    PelgorGetClientRect(page, &client);
    const int32_t bar_width = PelgorGetSystemMetrics(metric_bar_width),
                  bar_height = PelgorGetSystemMetrics(metric_bar_height);
    const int32_t content_w = static_cast<int32_t>(content.right), content_h = static_cast<int32_t>(content.bottom);
    int32_t client_w = static_cast<int32_t>(client.right), client_h = static_cast<int32_t>(client.bottom);
    // the size without the bars, which may go away
    if (has_bar(page, 1)) client_w += bar_width;
    if (has_bar(page, 0)) client_h += bar_height;
    // One bar takes room that may make the other necessary. With bars of 16, a client of 200 by
    // 200 and content of 190 by 210, the vertical bar leaves a width of 184, so a horizontal bar
    // is needed too and the height also drops to 184.
    if (content_w > client_w) {
        client_h -= bar_height;
        if (content_h > client_h) client_w -= bar_width;
    } else if (content_h > client_h) {
        client_w -= bar_width;
        if (content_w > client_w) client_h -= bar_height;
    }
    const int32_t n[2] = {overflow_units(content_w, client_w), overflow_units(content_h, client_h)};
    const int32_t units[2] = {client_w / scroll_unit, client_h / scroll_unit};
    for (int bar = 0; bar < 2; bar++) {
        int32_t position = PelgorGetScrollPos(page, bar);
        // When the page has grown, the old position can lie past the new overflow; the children
        // are then moved back before the range shrinks.
        if (position > n[bar]) position = static_cast<int32_t>(scroll_page(page, bar, 4, n[bar]));
        set_scroll_range(page, bar, 0, n[bar] + units[bar], units[bar], position);
    }
    scroll_updating = false;
}

// Codes 0 and 1 move by one unit, 2 and 3 by a page, 4 and 5 to the given position. The result is
// the position reached after clamping, or 0 for another code, which moves nothing.
int32_t scroll_page(PelgorHandle page, int bar, int code, int32_t position)
{
    PelgorRect client{};
    PelgorGetClientRect(page, &client);
    const int32_t extent = static_cast<int32_t>(bar == 0 ? client.right : client.bottom);
    // A page step is one unit less than the client, so a strip of the old view stays visible: 200
    // pixels give 9 units. A tiny client still moves by 1.
    const int32_t page_units = std::max(1, extent / scroll_unit - 1);
    const int32_t now = PelgorGetScrollPos(page, bar);
    int32_t wanted = now;
    switch (code) {
    case 0: wanted = now - 1; break;
    case 1: wanted = now + 1; break;
    case 2: wanted = now - page_units; break;
    case 3: wanted = now + page_units; break;
    case 4:
    case 5: wanted = position; break;
    default: return 0;
    }
    int32_t minimum = 0, maximum = 0;  // the last position that still fills a page
    PelgorGetScrollRange(page, bar, &minimum, &maximum);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    wanted = std::clamp(wanted, minimum, std::max(minimum, maximum));
    if (wanted == now) return wanted;
    // Going from position 2 to 5 gives -60, so the children move left or up by 60 pixels.
    const int32_t shift = (now - wanted) * scroll_unit;
    PelgorWindowRecord *w = PelgorWindowOf(page);
    for (PelgorHandle child = w ? w->first_child : nullptr; child; child = PelgorWindowOf(child)->next_sibling) {
        const int64_t origin = window_origin_in_parent(child, page);
        const int32_t x = static_cast<int32_t>(origin & 0xFFFF) + (bar == 0 ? shift : 0);
        const int32_t y = static_cast<int32_t>(origin >> 16) + (bar == 1 ? shift : 0);
        // The flags leave size and stacking alone, so the call does not reorder the siblings this
        // loop is walking through.
        PelgorSetWindowPos(child, nullptr, x, y, 0, 0, swp_no_size | swp_no_zorder);
    }
    PelgorSetScrollPos(page, bar, wanted, 1);
    PelgorInvalidateRect(page, nullptr, 1);
    // Command 0 makes the page procedure invalidate the page once more when the message is taken
    // from the queue.
    PostMessageEmulation(page, wm_command, 0, 0);
    return wanted;
}

int64_t time_axis_page_proc(PelgorHandle page, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!page) return 0;
    model_hnd model = session_model();
    switch (message) {
    case wm_size: update_page_scroll_range(page); return 0;
    case wm_activate:
        // A low word of 0 means the page is being deactivated, and a pending refresh then waits
        // for the next activation.
        if ((wparam & 0xFFFF) != 0 && control_refresh_pending() > 0) {
            if (PelgorHandle scaler = time_scaler_window()) PelgorInvalidateRect(scaler, nullptr, 1);
            classic_refresh_control_panel(0);
            set_control_refresh_pending(0);
        }
        return 0;
    case wm_init_dialog:
        // with no dialog font configured the template's stays; a page that no font fits is gone
        fit_dialog_to_font(page, 1);
        if (!PelgorWindowOf(page)) return 0;
        // The page must be registered before the refresh, which finds the window to write its
        // texts to through axis_page.
        set_control_page_window(page);
        for (int32_t item : hidden_items)
            if (PelgorHandle hidden = PelgorGetDlgItem(page, item)) PelgorShowWindow(hidden, 0);
        classic_refresh_control_panel(0);
        return 1;
    case wm_command: {
        const int32_t id = static_cast<int32_t>(wparam & 0xFFFF);
        const uint32_t notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
        switch (id) {
        case 0: PelgorInvalidateRect(page, nullptr, 1); break;
        case axis_item_end_minus:
        case axis_item_end_plus:
        case axis_item_marker_minus:
        case axis_item_marker_plus:
        case axis_item_start_minus:
        case axis_item_start_plus: step_time_axis(model, id); break;
        case axis_item_end:
        case axis_item_marker:
        case axis_item_start:
            if (notification == notify_text_changed && !formatting) parse_time_axis_field(model, id, 0);
            break;
        case axis_item_range_toggle:
            // The toggle changes only the stored times; the refresh after it brings the marks and
            // texts along.
            toggle_range(model);
            classic_refresh_control_panel(0);
            break;
        default: break;
        }
        return 1;
    }
    // The timer's id is taken as the id of a step button, so each tick acts like another press of
    // it.
    case wm_timer: step_time_axis(model, static_cast<int32_t>(wparam & 0xFFFF)); return 1;
    case wm_hscroll:
    case wm_vscroll: {
        const int bar = message == wm_hscroll ? 0 : 1;
        int32_t minimum = 0, maximum = 0;
        PelgorGetScrollRange(page, bar, &minimum, &maximum);
        scroll_page(page, bar, static_cast<int>(wparam & 0xFFFF), scroll_position_from_message(wparam, lparam, maximum));
        return 0;
    }
    default: return 0;
    }
}
