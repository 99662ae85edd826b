// The sliders under the constants of a classic model window: their windows, range rules,
// drawing and printing, and the table of one window's sliders.
#include "gui/classic/main/sketch_sliders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/slider_control.h"
#include "gui/classic/dialogs/slider_settings_dialog.h"
#include "engine/files/live_sliders.h"
#include "engine/files/selected_slot.h"
#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/sync.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/test_inputs.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_view.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr int32_t track_left = 6, track_y = 6, box_width = 50, box_height = 15, half_width = 46;
constexpr int32_t text_below_offset = 12;
constexpr uint32_t child_visible = 0x50000000, clip_siblings = 0x04000000;
constexpr uint8_t hidden_word_bits = 0xC0;
constexpr int stock_white_brush = 0, stock_black_pen = 7;
constexpr uint32_t colour_black = 0, colour_focus = 0x0000C0, colour_track = 0x808080, colour_face = 0xE0E0E0;
constexpr int show_hide = 0, show_normal = 5;
constexpr int lock_ms = 250;
constexpr int code_in_place = 0, code_final = 1, code_after_dialog = 2;
// from this run state on a run under way works on its own copy of the values
constexpr uint8_t run_values_live = 4;

// One window's sliders: the slider of object i at entries[i] (0 none), and where the view
// stood when they were placed, so that a scroll or zoom moves them.
struct slider_table {
    std::vector<PelgorHandle> entries;
    int64_t zoom = -1;
    int32_t scroll_x = 0, scroll_y = 0;
};

std::timed_mutex table_lock;
std::map<classic_window_rec *, slider_table> tables;  // main thread only
PelgorHandle current_slider = nullptr;
// What the live worker watches of the slider being dragged.
tag_live_slider watched{};

constexpr uint32_t slider_request = 31;


tag_sketch_slider *state_of(PelgorHandle window)
{
    return reinterpret_cast<tag_sketch_slider *>(PelgorGetWindowLong(window, 0));
}

double *slider_values() { return run_ctx->sess_vals; }

tag_sketch_view *view_of(classic_window_rec *window)
{
    tag_sketch_state *s = model_window_state(window);
    return s ? sketch_state_view(s) : nullptr;
}

const tag_node_object *word_at(tag_sketch_view *view, int i)
{
    auto *n = reinterpret_cast<const tag_node_object *>(GetSketchObject(view, i));
    return n && n->kind == sketch_kind_variable ? n : nullptr;
}

// How far below its centre the name of word n ends, in sketch units, when it is laid out
// inside the word's box (0 for a label beside the box): a name that wraps onto more lines
// than the box holds reaches beyond the box's bottom, centred as it is on the word.
int64_t name_reach(tag_sketch_state *s, const tag_node_object *n)
{
    const int shape = n->shape & 0x1F;
    if (shape != 0 && n->label_position >= 1 && n->label_position <= 4) return 0;
    tag_sketch_view *view = sketch_state_view(s);
    const uint32_t sym = static_cast<uint32_t>(n->reference);
    if (!view || !sym_entry(s->model, sym)) return 0;
    const char *name = symbol_display_name_ex(s->model, sym, (n->flags & node_flag_primary) ? 0 : 1, 1);
    const yfont font = merged_sketch_font(&view_record(view)->font, &n->font, n->extras);
    const int32_t block = measure_sketch_block(&font, name, static_cast<int32_t>(2 * n->width));
    return (block + 1) / 2;
}

// Window position of the slider of word n: under the word's box, and under the last line
// of a name that reaches below the box, so that the slider covers none of the name.
PelgorPoint slider_place(tag_sketch_state *s, const tag_node_object *n)
{
    int64_t z = s->zoom;
    int32_t left = static_cast<int32_t>(n->x * z / 100 - s->scroll_x - half_width);
    int32_t top = static_cast<int32_t>((n->y + n->height) * z / 100 - s->scroll_y);
    if (n->label_position == 1) top -= text_below_offset;
    const int64_t reach = name_reach(s, n);
    if (reach > n->height) top = std::max(top, static_cast<int32_t>((n->y + reach) * z / 100 - s->scroll_y));
    return {left, top};
}

// Constants get sliders, and any slot a test-input slider drives (its type reads as a
// constant then). INITIAL values get none: bit 0x04 of the model's second option byte is
// the live option that gives constants behaviour graphs, not an INITIAL-slider switch, and
// no model file carries one.
bool wants_slider(model_hnd model, const tag_node_object *n, int64_t *slot)
{
    if (n->option7 & hidden_word_bits) return false;
    const uint32_t symbol = static_cast<uint32_t>(n->reference);
    if (slider_value_type(model, symbol, slot) == CONSTANT) return true;
    // the word is on the view: a slot no test input drives keeps its own type, even where
    // the test inputs were marked without a view
    const tag_test_input_marks &marks = test_input_marks();
    if (*slot < 0 || *slot >= marks.n_slots || marks.driven[*slot]) return false;
    return selected_value_slot(model, symbol, slot, nullptr) == CONSTANT;
}

PelgorHandle make_slider(classic_window_rec *window, const tag_node_object *n, int64_t slot, int focus)
{
    tag_sketch_state *s = model_window_state(window);
    tag_sketch_slider creation{};
    creation.slot = slot;
    creation.model_window = window;
    creation.model = s->model;
    creation.symbol = static_cast<uint32_t>(n->reference);
    creation.focus = static_cast<uint8_t>(focus);
    PelgorPoint at = slider_place(s, n);
    return PelgorSafeCreateWindow(0, classic_class_name(class_qslider), "", child_visible | clip_siblings, at.x, at.y,
                                  sketch_slider_width, sketch_slider_height, static_cast<PelgorHandle>(s->sketch_child),
                                  0, nullptr, &creation);
}

int32_t box_left(int32_t thumb) { return thumb * 15 / 40 + track_left; }

void draw_value_box(PelgorHandle dc, const tag_sketch_slider *s, int32_t x0, int32_t y0)
{
    int32_t left = x0 + box_left(s->thumb);
    PelgorHandle pen = PelgorSelectObject(dc, PelgorGetStockObject(stock_black_pen));
    PelgorMoveToEx(dc, left, y0, nullptr);
    PelgorLineTo(dc, left + box_width, y0);
    PelgorMoveToEx(dc, left, y0, nullptr);
    PelgorLineTo(dc, left, y0 + box_height);
    PelgorSelectObject(dc, pen);
    PelgorHandle face = PelgorCreateSolidBrush(s->dragging ? colour_track : colour_face);
    PelgorHandle old_brush = PelgorSelectObject(dc, face);
    PelgorRectangle(dc, left + 1, y0 + 1, left + box_width, y0 + box_height - 1);
    PelgorSelectObject(dc, old_brush);
    PelgorDeleteObject(face);
    const char *text = format_number_short(1, nullptr, s->value);
    PelgorSetBkMode(dc, 1);
    PelgorSetTextColor(dc, colour_black);
    PelgorDrawText(dc, text, -1, left + 1, y0 + 1, box_width - 1, box_height - 2, 1, 0);
}

// The bar with an arrowhead at each end, then the value box (mode -1: only the track under
// the box is painted again).
void draw_slider(PelgorHandle dc, const tag_sketch_slider *s, int32_t x0, int32_t y0)
{
    static const PelgorPoint outline[] = {{6, 3}, {86, 3}, {86, 0}, {92, 6}, {86, 12},
                                          {86, 9}, {6, 9},  {6, 12}, {0, 6},  {6, 0}};
    PelgorPoint points[10];
    for (int i = 0; i < 10; i++) points[i] = {outline[i].x + x0, outline[i].y + y0};
    PelgorHandle pen = PelgorCreatePen(0, s->focus ? 2 : 1, s->focus ? colour_focus : colour_black);
    PelgorHandle brush = PelgorCreateSolidBrush(colour_track);
    PelgorHandle old_pen = PelgorSelectObject(dc, pen), old_brush = PelgorSelectObject(dc, brush);
    PelgorPolygon(dc, points, 10);
    PelgorSelectObject(dc, old_pen);
    PelgorSelectObject(dc, old_brush);
    PelgorDeleteObject(pen);
    PelgorDeleteObject(brush);
    draw_value_box(dc, s, x0, y0);
}

void redraw(PelgorHandle window) { PelgorInvalidateRect(window, nullptr, 1); }

// The value the slider shows from the slider values, as the model's float precision.
double shown_value(int64_t slot)
{
    double *values = slider_values();
    if (!values || slot < 0) return missing_value;
    double v = values[slot];
    return v == missing_value ? v : static_cast<double>(static_cast<float>(v));
}

// Stores a changed value where the next run starts from; true when it changed.
bool store_value(tag_sketch_slider *s)
{
    double *values = slider_values();
    if (!values || s->slot < 0 || values[s->slot] == s->value) return false;
    values[s->slot] = s->value;
    sliders_follow_stored_value(s->window);
    return true;
}

bool live_mode() { return classic_simulation_state() == classic_live && session_live_state() != 0; }

void ask_for_run(tag_sketch_slider *s, int code)
{
    if (!live_mode()) return;
    watched.slot = s->slot;
    watched.value.store(s->value);
    request_simulation(code, nullptr, code == code_in_place ? &watched : nullptr, -1);
}

void mouse_down(PelgorHandle window, tag_sketch_slider *s, int32_t x, int32_t y)
{
    if (engine_job_running() && !live_mode()) return;
    PelgorSetCapture(window);
    // the keys that work the slider reach the sketch: it must have the keyboard, not the
    // field that had it before the click
    PelgorSetFocus(PelgorGetParent(window));
    clear_other_slider_focus(s->model_window, window, 0);
    if (!s->focus) {
        s->focus = 1;
        redraw(window);
    }
    s->drag_start = s->value;
    int32_t left = box_left(s->thumb);
    if (x >= left && x < left + box_width) {
        PelgorPoint pointer{s->thumb + track_left, y};
        PelgorClientToScreen(window, &pointer);
        PelgorSetCursorPos(pointer.x, pointer.y);
        s->dragging = 1;
        redraw(window);
    } else {
        s->clicked_beside = 1;
    }
}

void mouse_move(PelgorHandle window, tag_sketch_slider *s, int32_t x)
{
    if (!s->dragging) return;
    int32_t t = std::clamp(x - track_left, 0, sketch_slider_track);
    double v = sketch_slider_value_at(s, t);
    s->thumb = t;
    if (v != s->value) {
        s->value = v;
        if (store_value(s)) {
            ask_for_run(s, code_in_place);
            s->run_state = 0;
        }
    }
    redraw(window);
    PelgorUpdateWindow(window);
}

void mouse_up(PelgorHandle window, tag_sketch_slider *s)
{
    PelgorReleaseCapture();
    bool was_dragging = s->dragging, beside = s->clicked_beside;
    s->dragging = s->clicked_beside = 0;
    if (was_dragging) {
        if (s->run_state == 0) {
            ask_for_run(s, code_final);
            s->run_state = 1;
        }
        s->thumb = slider_thumb_from_value(s);
        redraw(window);
    } else if (beside) {
        if (run_slider_settings(window) == 2) {
            ask_for_run(s, code_after_dialog);
            s->run_state = 2;
        }
    }
    if (live_mode())
        if (tag_sketch_state *m = model_window_state(s->model_window)) m->current_object = 0;
}

}  // namespace

void default_value_range(double *low, double *high, double v, double time_step)
{
    if (v > 0) {
        *high = v > 0.2 ? 5 * v : 1;
        *low = v >= 5 ? v / 5 : v > time_step ? 0 : -1;
    } else {
        *low = v < -0.2 ? 5 * v : -1;
        *high = v <= -5 ? v / 5 : v < -1 ? 0 : 1;
    }
}

void suggest_value_range(double *low, double *high, double v)
{
    default_value_range(low, high, v, run_ctx->time_step > 0 ? run_ctx->time_step : 1);
}

void clamp_slider_step(tag_sketch_slider *s)
{
    double range = s->maximum - s->minimum;
    if (range <= 0) s->step = 0;
    else if (s->step > range) s->step = range;
    else if (s->step > 0 && s->step < range * 1e-6) s->step = range * 1e-6;
}

int32_t slider_thumb_from_value(const tag_sketch_slider *s)
{
    if (s->maximum <= s->minimum) return 0;
    double t = (s->value - s->minimum) * sketch_slider_track / (s->maximum - s->minimum);
    if (!(t > 0)) return 0;
    return t >= sketch_slider_track ? sketch_slider_track : static_cast<int32_t>(t);
}

double sketch_slider_value_at(const tag_sketch_slider *s, int32_t t)
{
    tag_slider_range range{s->minimum, s->maximum, s->step};
    return slider_value_from_fraction(static_cast<double>(t) / sketch_slider_track, range);
}

namespace {

// The range a test input gives a slot it drives while test inputs are in force: the
// minimum and maximum of a slider test input, an empty range for the other kinds. False
// when no test input speaks for the slot.
bool test_input_range(int64_t slot, double *low, double *high)
{
    const tag_test_input_marks &marks = test_input_marks();
    if (!(marks.flags & test_inputs_in_force) || slot < 0 || slot >= marks.n_slots || marks.shown[slot] == 0) return false;
    *low = *high = 0;
    tag_test_input_head *table = test_input_table();
    for (int32_t i = 1; table && i < table->count; i++) {
        const tag_test_input_entry *entry = test_input_entry(i);
        if (entry->slot != slot) continue;
        if (entry->function == test_input_slider) *low = entry->p[0], *high = entry->p[1];
        break;
    }
    return true;
}

}  // namespace

int init_slider_range(tag_sketch_slider *s, int with_thumb)
{
    const tag_sym_entry *e = sym_entry(s->model, s->symbol);
    const tag_model_block *head = model_head(s->model);
    const float none = static_cast<float>(missing_value);
    double base = head && head->value_vector && s->slot >= 0 ? head->value_vector[s->slot] : missing_value;
    double current = shown_value(s->slot);
    double low = 0, high = 100, step = 0;
    if (test_input_range(s->slot, &low, &high)) {
        // an INITIAL value a slider drives may have no value yet: it starts in the middle
        if (current == missing_value && slider_values()) {
            current = (low + high) / 2;
            slider_values()[s->slot] = current;
        }
        if (e && e->range_step != none && e->range_step > 0) step = e->range_step;
    } else if (current == missing_value) {
        // no value to start from: the ordinary slider range, the declared parts replacing it
        tag_slider_range r{0, 0, 0};
        InitialiseSliderRange(s->model, s->symbol, &r);
        low = r.minimum, high = r.maximum, step = r.step;
    } else {
        // the range a live slider of the toolkit gives the value, so a small drag of a small
        // value stays small; a value set outside it widens it to a readable axis range
        tag_slider_range r{0, 0, 0};
        default_slider_range(base != missing_value ? base : current, none, none, none, &r);
        low = r.minimum, high = r.maximum;
        if (current < low || current > high) nice_axis_range(&low, &high, std::min(low, current), std::max(high, current));
        if (e && e->range_min != none) low = e->range_min;
        if (e && e->range_max != none) high = e->range_max;
        if (e && e->range_step != none && e->range_step > 0) step = e->range_step;
    }
    s->minimum = low, s->maximum = high;
    s->step = step > high - low ? (high - low) / 10 : step;
    clamp_slider_step(s);
    s->value = current;
    s->thumb = with_thumb ? slider_thumb_from_value(s) : 0;
    return s->maximum > s->minimum ? 1 : 0;
}

int64_t sketch_slider_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    tag_sketch_slider *s = message == wm_create ? nullptr : state_of(window);
    auto x_of = [lparam] { return static_cast<int32_t>(static_cast<int16_t>(lparam & 0xFFFF)); };
    auto y_of = [lparam] { return static_cast<int32_t>(static_cast<int16_t>((lparam >> 16) & 0xFFFF)); };
    switch (message) {
    case wm_create: {
        auto *create = reinterpret_cast<PelgorCreateStruct *>(lparam);
        auto *from = create ? static_cast<const tag_sketch_slider *>(create->create_param) : nullptr;
        s = new tag_sketch_slider{};
        if (from) {
            s->slot = from->slot, s->model_window = from->model_window, s->model = from->model;
            s->symbol = from->symbol, s->focus = from->focus;
        }
        s->window = window;
        init_slider_range(s, 1);
        s->run_state = 1;
        PelgorSetWindowLong(window, 0, reinterpret_cast<int64_t>(s));
        return 0;
    }
    case wm_destroy:
        if (current_slider == window) current_slider = nullptr;
        PelgorSetWindowLong(window, 0, 0);
        delete s;
        return 0;
    default: break;
    }
    if (!s) return PelgorDefWindowProc(window, message, wparam, lparam);
    switch (message) {
    case wm_set_focus:
        PelgorSetFocus(PelgorGetParent(window));
        return 0;
    case wm_erase_background:
        return erase_slider_background(window, reinterpret_cast<PelgorHandle>(wparam), PelgorGetSysColor(5));
    case wm_paint: {
        PelgorPaintStruct paint{};
        PelgorHandle dc = PelgorBeginPaint(window, &paint);
        if (s->maximum > s->minimum) draw_slider(dc, s, 0, 0);
        PelgorEndPaint(window, dc);
        if (!(s->maximum > s->minimum)) PelgorShowWindow(window, show_hide);
        return 0;
    }
    case wm_left_down: mouse_down(window, s, x_of(), y_of()); return 0;
    case wm_mouse_move:
        if (wparam & 1) mouse_move(window, s, x_of());
        return 0;
    case wm_left_up: mouse_up(window, s); return 0;
    case slider_msg_set_value:
    case slider_msg_set_minimum:
    case slider_msg_set_maximum:
    case slider_msg_set_increment: {
        if (!lparam) return 0;
        double v = *reinterpret_cast<const double *>(lparam);
        if (message == slider_msg_set_value) s->value = v;
        else if (message == slider_msg_set_minimum) s->minimum = v;
        else if (message == slider_msg_set_maximum) s->maximum = v;
        else s->step = v, clamp_slider_step(s);
        s->thumb = slider_thumb_from_value(s);
        redraw(window);
        return 1;
    }
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

int manage_sketch_sliders(classic_window_rec *window, int mode, tag_draw_context *print)
{
    std::unique_lock<std::timed_mutex> hold(table_lock, std::defer_lock);
    if (!hold.try_lock_for(std::chrono::milliseconds(lock_ms))) return 0;
    tag_sketch_state *s = model_window_state(window);
    tag_sketch_view *view = view_of(window);
    auto found = tables.find(window);
    if (mode == -1) {
        if (found == tables.end()) return 1;
        for (PelgorHandle h : found->second.entries)
            if (h) PelgorSafeDestroyWindow(h);
        tables.erase(found);
        return 1;
    }
    if (!s || !view || !s->model) return 1;
    if (mode == 1) {
        slider_table &table = tables[window];
        for (PelgorHandle h : table.entries)
            if (h) PelgorSafeDestroyWindow(h);
        table.entries.assign(view->object_count, nullptr);
        int focus = 1;
        for (int i = 1; i < view->object_count; i++) {
            const tag_node_object *n = word_at(view, i);
            int64_t slot = 0;
            if (!n || !wants_slider(s->model, n, &slot)) continue;
            table.entries[i] = make_slider(window, word_at(view_of(window), i), slot, focus);
            if (table.entries[i]) focus = 0;
        }
        table.zoom = s->zoom, table.scroll_x = s->scroll_x, table.scroll_y = s->scroll_y;
        return 1;
    }
    if (found == tables.end()) return 1;
    slider_table &table = found->second;
    if (mode == 0) {
        if (table.zoom == s->zoom && table.scroll_x == s->scroll_x && table.scroll_y == s->scroll_y) return 1;
        for (size_t i = 1; i < table.entries.size(); i++) {
            const tag_node_object *n = word_at(view, static_cast<int>(i));
            if (!table.entries[i] || !n) continue;
            PelgorPoint at = slider_place(s, n);
            PelgorSetWindowPos(table.entries[i], nullptr, at.x, at.y, 0, 0, 0x15);  // no size, z-order, activation
        }
        table.zoom = s->zoom, table.scroll_x = s->scroll_x, table.scroll_y = s->scroll_y;
        return 1;
    }
    if (mode == 3 && print) {
        const bool printing = print->printer_kind != 0;
        // dots per inch of the context over the screen's (2.54 cm is one inch)
        const double rx = printing ? static_cast<double>(cm_to_device(print, 1, 2.54)) / std::max(1, cm_to_device(nullptr, 1, 2.54)) : 1;
        const double ry = printing ? static_cast<double>(cm_to_device(print, 0, 2.54)) / std::max(1, cm_to_device(nullptr, 0, 2.54)) : 1;
        for (size_t i = 1; i < table.entries.size(); i++) {
            const tag_node_object *n = word_at(view, static_cast<int>(i));
            tag_sketch_slider *st = table.entries[i] ? state_of(table.entries[i]) : nullptr;
            if (!st || !n) continue;
            int32_t x, y;
            if (printing) {
                x = static_cast<int32_t>((n->x - half_width - s->scroll_x) * rx);
                y = static_cast<int32_t>((n->y + n->height - s->scroll_y - (n->label_position == 1 ? text_below_offset : 0)) * ry);
                const int64_t reach = name_reach(s, n);
                if (reach > n->height) y = std::max(y, static_cast<int32_t>((n->y + reach - s->scroll_y) * ry));
            } else {
                PelgorPoint at = slider_place(s, n);
                x = at.x, y = at.y;
            }
            print_slider(print, st, x, y);
        }
    }
    return 1;
}

void print_slider(tag_draw_context *dc, const tag_sketch_slider *s, int32_t x, int32_t y)
{
    if (!dc || !s || !dc->drawing_device) return;
    draw_slider(dc->drawing_device, s, x, y);
}

void update_sketch_slider_windows()
{
    run_on_main_thread(slider_request, [] {
        classic_window_rec *window = nullptr;
        for (classic_window_rec *r : classic_model_windows())
            if (model_window_state(r) && model_window_state(r)->model == session_model()) window = r;
        const int mode = classic_simulation_state();
        const bool wanted = (mode == classic_setup || mode == classic_live) && slider_values();
        // only the current model's window carries sliders, and only while its values can change
        for (classic_window_rec *r : classic_model_windows())
            if (r != window || !wanted) {
                manage_sketch_sliders(r, -1, nullptr);
                close_io_object_controls(r);
            }
        if (!window || !wanted) return 1;
        // the input sliders of the view's objects work with the sliders under the constants
        if (view_has_io_objects(window)) {
            if (io_control_state(window) == 0) set_io_control_state(window, 1);
            update_sketch_sliders(window, 0);
        }
        if (tables.find(window) == tables.end()) {
            manage_sketch_sliders(window, 1, nullptr);
        } else {
            follow_slider_types(window);
            refresh_slider_values(window);
        }
        return 1;
    });
}

void follow_slider_types(classic_window_rec *window)
{
    auto found = tables.find(window);
    tag_sketch_view *view = view_of(window);
    if (found == tables.end() || !view) return;
    std::vector<PelgorHandle> &entries = found->second.entries;
    if (entries.size() < static_cast<size_t>(view->object_count)) entries.resize(static_cast<size_t>(view->object_count));
    const tag_test_input_marks &marks = test_input_marks();
    for (int i = 1; i < view->object_count; i++) {
        const tag_node_object *n = word_at(view, i);
        int64_t slot = 0;
        const bool wanted = n && wants_slider(model_window_state(window)->model, n, &slot);
        PelgorHandle &h = entries[static_cast<size_t>(i)];
        if (!wanted) {
            if (h) PelgorSafeDestroyWindow(h);
            h = nullptr;
            continue;
        }
        if (!h) {
            h = make_slider(window, n, slot, 0);
            continue;
        }
        tag_sketch_slider *st = state_of(h);
        const bool driven = (marks.flags & test_inputs_in_force) && slot >= 0 && slot < marks.n_slots && marks.driven[slot];
        if (!st || (st->slot == slot && !driven) || st->dragging) continue;
        st->slot = slot;
        // a test input's range may have changed, or the word shows another element now
        if (init_slider_range(st, 1)) PelgorShowWindow(h, show_normal);
        redraw(h);
    }
}

void sketch_sliders_follow_view(classic_window_rec *window)
{
    if (tables.find(window) == tables.end() && io_control_state(window) != 2) return;
    manage_sketch_sliders(window, -1, nullptr);
    close_io_object_controls(window);
    update_sketch_slider_windows();
}

namespace {

void refresh_word_sliders(classic_window_rec *window, PelgorHandle except)
{
    auto found = tables.find(window);
    if (found == tables.end()) return;
    for (PelgorHandle h : found->second.entries) {
        tag_sketch_slider *s = h && h != except ? state_of(h) : nullptr;
        if (!s || s->dragging) continue;
        double v = shown_value(s->slot);
        if (v == s->value) continue;
        s->value = v;
        s->thumb = slider_thumb_from_value(s);
        redraw(h);
    }
}

}  // namespace

void refresh_slider_values(classic_window_rec *window)
{
    refresh_word_sliders(window, nullptr);
    refresh_input_slider_values(window, nullptr);
}

void sliders_follow_stored_value(PelgorHandle source)
{
    classic_window_rec *window = source ? model_record_of(PelgorGetParent(source)) : nullptr;
    if (!window) return;
    refresh_word_sliders(window, source);
    refresh_input_slider_values(window, source);
}

void clear_other_slider_focus(classic_window_rec *window, PelgorHandle slider, int notify)
{
    if (!window && slider) window = model_record_of(PelgorGetParent(slider));
    auto found = tables.find(window);
    if (found == tables.end()) return;
    for (PelgorHandle h : found->second.entries) {
        tag_sketch_slider *s = h && h != slider ? state_of(h) : nullptr;
        if (!s || !s->focus) continue;
        s->focus = 0;
        redraw(h);
    }
    (void)notify;
}

int sketch_slider_windows(classic_window_rec *window, PelgorHandle *out, int capacity)
{
    auto found = tables.find(window);
    if (found == tables.end()) return 0;
    int n = 0;
    for (PelgorHandle h : found->second.entries)
        if (h && n < capacity) out[n++] = h;
    return n;
}

PelgorHandle current_sketch_slider() { return current_slider; }
void set_current_sketch_slider(PelgorHandle slider) { current_slider = slider; }

void forget_sketch_sliders(classic_window_rec *window)
{
    manage_sketch_sliders(window, -1, nullptr);
    forget_io_object_controls(window);
}
