// Text selection, plot-range drags, text spots and the plot mapping of graphics windows.
#include "gui/classic/outputs/graphics_selection.h"

#include <algorithm>
#include <cstring>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/zoomed_output.h"
#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

// Turns mouse messages on a graphics window into either a text selection or a plot-axis drag, both
// held in the one static state sel. A press fills sel, moves change it and redraw, and a release
// reads the result before clearing it. Text is hit-tested against the spots stored in the record's
// graphics part, while drags use the pixel-to-value mapping that remember_plot_mapping stored
// there during drawing. A finished x drag goes to the model's axis settings, a y drag to
// chosen_value_range, and a text selection to the workbench variable.
tag_chosen_value_range chosen_value_range{};

namespace {

// Slack in pixels around a spot already selected, so a selection keeps following a mouse that
// strays slightly off its text. The first press gets no such slack.
constexpr int spot_margin = 10;
constexpr int bk_opaque = 2;
constexpr uint64_t key_shift = 4, key_control = 8;

// A null record means nothing is in progress. For text, spot indexes the part's spots, start and
// end are character offsets with the larger one exclusive, and end lies before start when the
// mouse went left of anchor, the pressed character.
struct selection_state {
    classic_window_rec *record = nullptr;
    int spot = -1;
    int start = -1, end = -1, anchor = -1;
    // a plot drag: the axis and its two ends in pixels (-1 unset)
    bool drag = false;
    int axis = 0;
    // Both are kept inside the axis's pixel range, so -1 can't be mistaken for a position. moving
    // stays -1 until the mouse first moves within the range.
    int fixed = -1, moving = -1;
};
selection_state sel;

// The 16-bit cast keeps the sign, which matters because a captured mouse can be left of or above
// the window: 0xFFFB gives -5, not 65531.
int16_t low_word(int64_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
int16_t high_word(int64_t lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }

// Null for -1, for an index past the end and for a record without a graphics part. The pointer
// goes into the part's vector, so it must not be held across a change of the spots.
tag_text_spot *spot_of(classic_window_rec *record, int spot)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part || spot < 0 || spot >= static_cast<int>(part->spots.size())) return nullptr;
    return &part->spots[static_cast<size_t>(spot)];
}

// The field around character at: between the nearest tabs or line ends, trimmed of blanks.
void field_bounds(const std::string &text, int at, int *from, int *to)
{
    int n = static_cast<int>(text.size());
    at = std::clamp(at, 0, n);
    // For "ab", tab, " cd e ", tab, "x" and at 5, the two scans stop at 3 and 9 and the trimming
    // narrows them to 4 and 8, "cd e". Blanks inside a field stay; a field of blanks alone ends as
    // an empty range.
    int a = at, b = at;
    while (a > 0 && text[static_cast<size_t>(a - 1)] != '\t' && text[static_cast<size_t>(a - 1)] != '\n') a--;
    while (b < n && text[static_cast<size_t>(b)] != '\t' && text[static_cast<size_t>(b)] != '\n') b++;
    while (a < b && text[static_cast<size_t>(a)] == ' ') a++;
    while (b > a && text[static_cast<size_t>(b - 1)] == ' ') b--;
    *from = a;
    *to = b;
}

// Repaints one run of characters over itself, with ink and paper swapped when selected. from and
// to may come in either order and are cut to the text. The spot must belong to this record's
// graphics part, which is used here without a null test.
void draw_run(tag_draw_context *c, classic_window_rec *record, const tag_text_spot &spot, int from, int to, bool selected)
{
    tag_graphics_part *part = graphics_part(record);
    if (spot.font_index >= 0 && spot.font_index < static_cast<int>(part->fonts.size()))
    {
        const yfont &font = part->fonts[static_cast<size_t>(spot.font_index)];
        select_dc_font(c, &font, nullptr, 0, font.colour < 0 ? 0 : font.colour, 0, 0);
    }
    int a = std::min(from, to), b = std::max(from, to);
    a = std::clamp(a, 0, static_cast<int>(spot.text.size()));
    b = std::clamp(b, 0, static_cast<int>(spot.text.size()));
    if (a == b || !c->drawing_device) return;
    uint32_t ink = static_cast<uint32_t>(std::max(c->current_font.colour, 0));
    uint32_t paper = static_cast<uint32_t>(session_preferences().output_background_colour);
    // Opaque mode fills the background behind the characters; without it neither the highlight nor
    // its removal would cover what was drawn before.
    PelgorSetBkMode(c->drawing_device, bk_opaque);
    PelgorSetBkColor(c->drawing_device, selected ? ink : paper);
    PelgorSetTextColor(c->drawing_device, selected ? paper : ink);
    // The run starts where the text before it ends, tabs included, so the repainted characters
    // land on the old ones.
    int x = text_extent_tabbed(c, spot.left, spot.text.c_str(), a);
    PelgorTextOut(c->drawing_device, x, spot.top, spot.text.c_str() + a, b - a);
    PelgorSetTextColor(c->drawing_device, ink);
    PelgorSetBkMode(c->drawing_device, 1);
}

// Markers are drawn into the back buffer, so dropping it first removes those of the previous mouse
// position; then both ends are drawn afresh.
void show_markers(PelgorHandle window)
{
    PelgorDropBackBuffer(window);
    if (sel.fixed >= 0) draw_range_marker(window, sel.axis, sel.fixed, 1);
    if (sel.moving >= 0) draw_range_marker(window, sel.axis, sel.moving, 1);
    PelgorInvalidateRect(window, nullptr, 0);
}

void start_drag(PelgorHandle window, classic_window_rec *record, uint64_t wparam, int x, int y)
{
    const tag_plot_mapping &m = graphics_part(record)->mapping;
    sel = selection_state{};
    // Shift picks the x axis and wins when control is down too.
    sel.axis = (wparam & key_shift) ? 0 : 1;
    int low = sel.axis == 0 ? m.x_pixel_low : m.y_pixel_low, high = sel.axis == 0 ? m.x_pixel_high : m.y_pixel_high;
    int position = sel.axis == 0 ? x : y;
    sel.record = record;
    sel.drag = true;
    // Clamps the pressed position: with a range of 50 to 450, a press at 30 fixes 50 and one at
    // 500 fixes 450.
    sel.fixed = position >= low ? std::min(position, high) : low;
    PelgorSetCapture(window);
    show_markers(window);
}

void move_drag(PelgorHandle window, int x, int y)
{
    const tag_plot_mapping &m = graphics_part(sel.record)->mapping;
    int low = sel.axis == 0 ? m.x_pixel_low : m.y_pixel_low, high = sel.axis == 0 ? m.x_pixel_high : m.y_pixel_high;
    int position = sel.axis == 0 ? x : y;
    // a position beyond the range on the side of the following end is ignored
    if (position < low || position > high) {
        if (sel.moving < 0) return;
        // With a range of 50 to 450 and fixed at 200, a jump to 20 is ignored while moving is 100,
        // but when moving is 300 the end crosses over and lands on 50.
        if ((position < low && sel.moving < sel.fixed) || (position > high && sel.moving > sel.fixed)) return;
        position = std::clamp(position, low, high);
    }
    sel.moving = position;
    show_markers(window);
}

// The dragged x range becomes the displayed time range when the axis shows a time base.
void choose_time_range(const tag_plot_mapping &m, int a, int b)
{
    model_hnd model = session_model();
    tag_model_settings *ms = model ? settings_of(model) : nullptr;
    if (!ms || m.x_variable.empty()) return;
    std::string name = m.x_variable;
    uint32_t sym = find_symbol(model, name.data(), 0);
    tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e || e->type != TIME_BASE) return;
    float span = m.x_value_high - m.x_value_low;
    float pixels = static_cast<float>(m.x_pixel_high - m.x_pixel_low);
    // Linear from pixels to axis values: with pixels 100 to 500 showing 0 to 40, a of 200 gives 10
    // and b of 400 gives 30. The divisor isn't zero because a press refuses an axis whose pixel
    // range is empty.
    double start = m.x_value_low + static_cast<float>(a - m.x_pixel_low) * span / pixels;
    double end = m.x_value_high - static_cast<float>(m.x_pixel_high - b) * span / pixels;
    // a time base without an origin or a unit length counts its units as they are
    double origin = e->range_min == static_cast<float>(missing_value) ? 0.0 : e->range_min;
    double unit = e->range_max != 0 && e->range_max != static_cast<float>(missing_value) ? e->range_max : 1.0;
    // The settings hold the range in units counted from the origin, not in axis values: with
    // origin 2 and unit 4, the values 10 and 30 are stored as 2 and 7.
    set_settings_value<double>(ms, settings_axis_start_byte, (start - origin) / unit);
    set_settings_value<double>(ms, settings_axis_end_byte, (end - origin) / unit);
    refresh_control_panel(1);
}

void finish_drag(PelgorHandle window)
{
    PelgorDropBackBuffer(window);
    PelgorInvalidateRect(window, nullptr, 0);
    tag_graphics_part *part = graphics_part(sel.record);
    // A press released without a move leaves moving at -1, so neither axis gets a new range.
    if (part && sel.fixed >= 0 && sel.moving >= 0 && sel.axis == 0)
        choose_time_range(part->mapping, std::min(sel.fixed, sel.moving), std::max(sel.fixed, sel.moving));
    if (part && sel.fixed >= 0 && sel.moving >= 0 && sel.axis == 1) {
        const tag_plot_mapping &m = part->mapping;
        int a = std::min(sel.fixed, sel.moving), b = std::max(sel.fixed, sel.moving);
        float span = m.y_value_high - m.y_value_low;
        float pixels = static_cast<float>(m.y_pixel_high - m.y_pixel_low);
        // Pixels grow downwards while values grow upwards, so the smaller pixel gives the high
        // value. With pixels 20 to 220 showing 0 to 100, a drag from 70 to 170 gives high 75 and
        // low 25.
        chosen_value_range.high = m.y_value_high - static_cast<float>(a - m.y_pixel_low) * span / pixels;
        chosen_value_range.low = m.y_value_low + static_cast<float>(m.y_pixel_high - b) * span / pixels;
        chosen_value_range.set = 1;
    }
    sel = selection_state{};
}

}  // namespace

// Called once for each axis while the graph is drawn. Calls made after the part is marked painted
// change nothing, so the mapping kept is the one from before that mark.
void remember_plot_mapping(classic_window_rec *record, int pixel_low, int pixel_high, const char *x_variable, int axis,
                           double value_low, double value_high)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part || part->painted) return;
    tag_plot_mapping &m = part->mapping;
    // Set by either axis alone, which is why a press still checks the pixel range of the axis it
    // wants.
    m.made = 1;
    if (axis == 0) {
        m.x_pixel_low = pixel_low;
        m.x_pixel_high = pixel_high;
        m.x_value_low = static_cast<float>(value_low);
        m.x_value_high = static_cast<float>(value_high);
        m.x_variable = x_variable ? x_variable : "";
    } else {
        m.y_pixel_low = pixel_low;
        m.y_pixel_high = pixel_high;
        m.y_value_low = static_cast<float>(value_low);
        m.y_value_high = static_cast<float>(value_high);
    }
}

// With spot -1 the first spot containing the point wins; otherwise that one spot is tested, with
// the margin. Spots whose id is zero don't count. out_char stays untouched when nothing is hit or
// no context is available, so callers set it beforehand.
int char_spot_at(classic_window_rec *record, int x, int y, int spot, int *out_char)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part) return -1;
    int found = -1;
    if (spot >= 0) {
        const tag_text_spot *s = spot_of(record, spot);
        if (s && s->id && x >= s->left - spot_margin && x <= s->right + spot_margin && y >= s->top - spot_margin &&
            y <= s->bottom + spot_margin)
            found = spot;
    } else {
        for (size_t i = 0; i < part->spots.size() && found < 0; i++) {
            const tag_text_spot &s = part->spots[i];
            if (s.id && x >= s.left && x <= s.right && y >= s.top && y <= s.bottom) found = static_cast<int>(i);
        }
    }
    if (found < 0 || !out_char) return found;
    const tag_text_spot &s = part->spots[static_cast<size_t>(found)];
    // A context the record already has is borrowed and left alone; one obtained here must be
    // released here.
    auto *c = static_cast<tag_draw_context *>(record->draw_context);
    bool own = !c;
    if (own) c = get_window_context(static_cast<PelgorHandle>(record->window), nullptr, nullptr);
    if (c) {
        // Character positions depend on the font, so the spot's own font has to be selected before
        // the x offset is turned into an index.
        if (s.font_index >= 0 && s.font_index < static_cast<int>(part->fonts.size()))
            select_dc_font(c, &part->fonts[static_cast<size_t>(s.font_index)], nullptr, 0, 0, 0, 0);
        *out_char = char_index_at_x(c, s.text.c_str(), x - s.left);
    }
    if (own) release_draw_context(c);
    return found;
}

// Mode 1 compares to with the old end still in sel.end, so the caller must store the returned end
// only after the call. Equal from and to draw nothing.
int highlight_text_range(classic_window_rec *record, PelgorHandle window, int spot, int from, int to, int mode)
{
    const tag_text_spot *s = spot_of(record, spot);
    if (!s || from == to) return to;
    auto *c = static_cast<tag_draw_context *>(record->draw_context);
    bool own = !c;
    if (own) c = get_window_context(window, nullptr, nullptr);
    if (!c) return to;
    if (mode == 1) {
        // the part that leaves the selection goes back to normal colours first
        if ((to < sel.end && to >= sel.start) || (to > sel.end && to <= sel.start)) draw_run(c, record, *s, to, sel.end, false);
        else if ((sel.end - sel.start) * (to - sel.start) < 0) draw_run(c, record, *s, sel.start, sel.end, false);
        draw_run(c, record, *s, sel.start, to, true);
    } else {
        draw_run(c, record, *s, from, to, mode == 2);
    }
    if (own) release_draw_context(c);
    return to;
}

void draw_range_marker(PelgorHandle window, int axis, int position, int show)
{
    if (!show) {
        PelgorDropBackBuffer(window);
        PelgorInvalidateRect(window, nullptr, 0);
        return;
    }
    PelgorHandle dc = PelgorGetBackBufferDC(window, 1);
    if (!dc) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    PelgorHandle pen = PelgorCreatePen(0, 1, 0);
    PelgorHandle old = PelgorSelectObject(dc, pen);
    if (axis == 0) {
        PelgorMoveToEx(dc, position, 0, nullptr);
        PelgorLineTo(dc, position, static_cast<int32_t>(client.bottom));
    } else {
        PelgorMoveToEx(dc, 0, position, nullptr);
        PelgorLineTo(dc, static_cast<int32_t>(client.right), position);
    }
    // The pen must be out of the device context before it is deleted.
    if (old) PelgorSelectObject(dc, old);
    if (pen) PelgorDeleteObject(pen);
    PelgorReleaseDCRecord(nullptr, dc);
}

// Tries a drag, then a text selection, then hands the press to the host of an embedded output.
// Whatever was in progress, even on another record, is ended first because there is just one
// state.
void graphics_mouse_press(PelgorHandle window, classic_window_rec *record, uint64_t wparam, int64_t lparam)
{
    tag_graphics_part *part = graphics_part(record);
    if (!part) return;
    int x = low_word(lparam), y = high_word(lparam);
    if (sel.record) end_graphics_selection(sel.record, true);
    if (part->mapping.made && (wparam & (key_shift | key_control))) {
        const tag_plot_mapping &m = part->mapping;
        bool x_axis = (wparam & key_shift) != 0;
        // an axis without a pixel range starts nothing, not even a text selection
        if (x_axis ? m.x_pixel_low >= m.x_pixel_high : m.y_pixel_low >= m.y_pixel_high) return;
        start_drag(window, record, wparam, x, y);
        return;
    }
    int at = 0;
    int spot = char_spot_at(record, x, y, -1, &at);
    if (spot >= 0 && !record->hatch) {
        const tag_text_spot &s = part->spots[static_cast<size_t>(spot)];
        sel = selection_state{};
        sel.record = record;
        sel.spot = spot;
        sel.anchor = at;
        // Kind 1 selects the spot's whole text; other kinds select the field under the mouse, so a
        // plain click already picks a complete name.
        if (part->window_kind == 1) {
            sel.start = 0;
            sel.end = static_cast<int>(s.text.size());
        } else {
            field_bounds(s.text, at, &sel.start, &sel.end);
        }
        part->selected_spot = spot;
        highlight_text_range(record, window, spot, sel.start, sel.end, 2);
        PelgorSetCapture(window);
        return;
    }
    if (record->previous_embedded_parent)
        SendMessageEmulation(static_cast<PelgorHandle>(record->previous_embedded_parent), msg_embedded_press,
                             reinterpret_cast<uint64_t>(window), lparam);
}

void graphics_mouse_move(PelgorHandle window, classic_window_rec *record, uint64_t, int64_t lparam)
{
    if (sel.record != record) return;
    int x = low_word(lparam), y = high_word(lparam);
    if (sel.drag) {
        move_drag(window, x, y);
        return;
    }
    int at = 0;
    if (char_spot_at(record, x, y, sel.spot, &at) < 0) return;
    // Moving to another character drops the field chosen by the press and restarts at the pressed
    // character: with field 4 to 8 pressed at 5, a move to 7 selects 5 to 8.
    if (at != sel.anchor && sel.start != sel.anchor) {
        highlight_text_range(record, window, sel.spot, sel.start, sel.end, 0);
        sel.start = sel.end = sel.anchor;
    }
    // Going right, the character under the mouse is included by the extra one. Going left, at
    // itself is the lower bound, so a move from 5 to 3 selects 3 to 5, without the pressed
    // character.
    int end = at >= sel.anchor ? at + 1 : at;
    sel.end = highlight_text_range(record, window, sel.spot, sel.start, end, 1);
}

void graphics_mouse_release(PelgorHandle window, classic_window_rec *record, uint64_t, int64_t lparam)
{
    PelgorReleaseCapture();
    // in the zoomed-output dialog a click only ends the dialog
    if (zoomed_output_dialog()) {
        if (sel.record == record) end_graphics_selection(record, true);
        end_zoomed_output(zoomed_output_window());
        return;
    }
    if (sel.record == record && sel.drag) {
        finish_drag(window);
        return;
    }
    // the host of an embedded output gets every release, also of a press it was handed
    if (record->previous_embedded_parent)
        PostMessageEmulation(static_cast<PelgorHandle>(record->previous_embedded_parent), msg_embedded_release,
                             reinterpret_cast<uint64_t>(window), lparam);
    if (sel.record != record) return;
    // Ending the selection clears sel, so its bounds are copied first; the highlight is gone
    // before the workbench is told.
    selection_state done = sel;
    end_graphics_selection(record, true);
    const tag_text_spot *s = spot_of(record, done.spot);
    int at = 0;
    // Releasing outside the spot and its margin cancels: the workbench variable stays as it was.
    if (s && done.start != done.end && char_spot_at(record, low_word(lparam), high_word(lparam), done.spot, &at) >= 0) {
        std::string text = s->text;
        // as the variable chooser hands a clicked name over: a name as drawn, cleaned
        set_workbench_variable_from_text(text.c_str(), std::min(done.start, done.end), std::max(done.start, done.end), 1,
                                         0, 1, nullptr);
    }
}

void redraw_graphics_selection(classic_window_rec *record)
{
    if (sel.record != record || sel.drag || sel.spot < 0) return;
    highlight_text_range(record, static_cast<PelgorHandle>(record->window), sel.spot, sel.start, sel.end, 2);
}

// Does nothing for a record that doesn't own the current state. A drag ended here is abandoned
// without choosing a range, unlike in finish_drag. sel is cleared last because the unselected
// redraw still reads it.
void end_graphics_selection(classic_window_rec *record, bool redraw)
{
    if (sel.record != record) return;
    if (redraw && !sel.drag && sel.spot >= 0)
        highlight_text_range(record, static_cast<PelgorHandle>(record->window), sel.spot, sel.start, sel.end, 0);
    if (sel.drag) PelgorDropBackBuffer(static_cast<PelgorHandle>(record->window));
    if (tag_graphics_part *part = graphics_part(record)) part->selected_spot = -1;
    sel = selection_state{};
}
