// The analysis palette: painting the tools of the analysis table's current row, hover and
// press feedback, and running the tool released on; running a palette tool.
#include "gui/classic/outputs/analysis_palette.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gui/classic/shared/framed_item.h"
#include "gui/classic/outputs/output_windows.h"
#include "gui/classic/outputs/table_window.h"
#include "gui/classic/main/tool_pictures.h"
#include "gui/classic/outputs/tree_window.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/toolkit_windows.h"

using namespace winemu;

namespace {

// Shows one row of tool_table(0) as buttons on a grid of half-size slots: a tool takes two slots,
// and a single empty slot makes a gap. compute_slot_size sets the grid, and painting, hit testing
// and invalidating all derive their places from it, so they must change together. Mouse messages
// become hit codes of slot + 3, which are kept in the shared state from press to release. A
// release on the pressed tool goes through run_palette_tool to run_tool_outputs, which runs the
// analysis and hands a tree result to its window.
constexpr int32_t origin = 2;  // the first button's corner
constexpr int32_t end_area = 15;
constexpr int tool_set_editor_code = 14;
constexpr uint64_t mk_left = 1, mk_right = 2, mk_shift = 4, mk_control = 8, mk_middle = 16;
constexpr int sys_button_face = 15, sys_button_shadow = 16, sys_grey_text = 17, sys_button_text = 18;
constexpr int text_margin = 7;
constexpr int palette_font = 17;  // the default GUI font
constexpr uint8_t owner_empty_model = 2;  // the start-up placeholder's ownership

// The analysis palette's state (one palette may hold a press at a time).
struct palette_state {
    int32_t usable_width, usable_height;
    // A press on slot 4 is held as 7; it turns to -7 when the mouse is dragged off the tool and
    // back to 7 when it returns.
    int pressed;               // tool slot + 3; 1 and 2 the end areas; 0 none; negative: held outside
    // Serves the hover as well as the press: it names the palette in which either of them is
    // shown.
    PelgorHandle pressed_window;
    int hover;                 // slot, -1 none
};
palette_state state{0, 0, 0, nullptr, -1};
PelgorHandle hover_capture = nullptr;
// The tool a press put the tooltip away for: the tooltip stays away while the mouse rests
// on that tool (a tool's window opening beside the palette would have it stand there).
int tooltip_put_away = 0;

tag_tool_set *analysis() { return tool_table(0); }

// Points into the table's own array at per_row handles, some of them null for empty slots. A
// current row out of range is clamped: with 3 rows, 5 gives row 2. Null means there is nothing to
// show, and callers have to test for it.
tool_hnd *current_row(tag_tool_set *t)
{
    if (!t || !t->slots || t->per_row <= 0) return nullptr;
    int32_t row = std::clamp(t->current_row, 0, std::max(0, t->rows - 1));
    return t->slots + static_cast<size_t>(row) * static_cast<size_t>(t->per_row);
}

// The picture a tool shows in the current look; null with the classic pictures (the
// palette has no classic strip) or when its picture code has none: the tool then shows its
// name.
PelgorHandle current_picture(tool_hnd tool)
{
    const tag_tool_rec *r = tool_record(tool);
    // A picture therefore implies a tool record, which paint relies on when it reads the icon
    // code.
    if (!r || icon_options().classic) return nullptr;
    return analysis_tool_picture(analysis_palette_code(r->icon));
}

// The cell of a button: as large as the widest name of the row needs among the tools that
// show their names, and as a picture button among those that show pictures.
void compute_slot_size(tag_tool_set *t)
{
    tool_hnd *row = current_row(t);
    tag_draw_context *screen = screen_context();
    PelgorHandle dc = screen ? screen->measuring_device : nullptr;
    // Without a row or a measuring device the old sizes stay. While they are 0, hit_code finds
    // nothing and the next paint tries again.
    if (!row || !dc) return;
    PelgorHandle old = PelgorSelectObject(dc, PelgorGetStockObject(palette_font));
    // The least cell, 30 by 23, which the tools of the row can only enlarge.
    int32_t cell_w = 16 + 2 * text_margin, cell_h = 16 + text_margin;
    for (int32_t i = 0; i < t->per_row; i++) {
        if (!row[i]) continue;
        if (current_picture(row[i])) {
            const tag_picture_box box = tool_picture_box();
            cell_w = std::max<int32_t>(cell_w, box.width + tool_button_frame);
            cell_h = std::max<int32_t>(cell_h, box.height + tool_button_frame);
            // Just the width follows the caption here; the height comes from the picture box.
            if (icon_options().labels) {
                // the name under the picture is its caption: cut short it names nothing
                const char *name = tool_name(row[i]);
                PelgorSize size{};
                PelgorHandle plain = PelgorSelectObject(dc, toolbar_caption_font());
                std::wstring wide(name, name + strlen(name));
                PelgorGetTextExtentPoint(dc, wide.c_str(), static_cast<int32_t>(wide.size()), &size);
                // The palette font has to be back before the next tool is measured, since a tool
                // without a picture is sized by it.
                PelgorSelectObject(dc, plain);
                // the caption is given the button's width less its frame, and room beside
                cell_w = std::max<int32_t>(cell_w, static_cast<int32_t>(size.width) + 8);
            }
            continue;
        }
        const char *name = tool_name(row[i]);
        PelgorSize size{};
        std::wstring wide(name, name + strlen(name));
        PelgorGetTextExtentPoint(dc, wide.c_str(), static_cast<int32_t>(wide.size()), &size);
        cell_w = std::max<int32_t>(cell_w, static_cast<int32_t>(size.width) + 2 * text_margin);
        cell_h = std::max<int32_t>(cell_h, static_cast<int32_t>(size.height) + text_margin);
    }
    PelgorSelectObject(dc, old);
    // Along the strip the cell is halved and rounded up, so two slots are not smaller than what
    // was measured: 31 gives slots of 16 and a cell of 32, 30 gives slots of 15.
    if (t->horizontal) {
        t->slot_width = (cell_w - 1) / 2 + 1;
        t->slot_height = cell_h;
    } else {
        t->slot_width = cell_w;
        t->slot_height = (cell_h - 1) / 2 + 1;
    }
}

// Painting must use this doubled size and not the measured one, which may be a pixel smaller.
int32_t cell_width(const tag_tool_set *t) { return t->horizontal ? 2 * t->slot_width : t->slot_width; }
int32_t cell_height(const tag_tool_set *t) { return t->horizontal ? t->slot_height : 2 * t->slot_height; }

// The hit code of a client point: 3 + slot on a tool (its second slot too), else 0.
int hit_code(PelgorHandle window, tag_tool_set *t, int64_t lparam)
{
    tool_hnd *row = current_row(t);
    if (!row || t->slot_width <= 0 || t->slot_height <= 0) return 0;
    // The halves of lparam are signed: with the mouse captured, a point left of or above the
    // client area is negative.
    const int32_t x = static_cast<int16_t>(lparam & 0xFFFF) - origin;
    const int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF) - origin;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    const auto w = static_cast<int32_t>(client.right), h = static_cast<int32_t>(client.bottom);
    const int32_t along = t->horizontal ? w - 4 : h - 4, across = t->horizontal ? h - 2 : w - 2;
    const int32_t a = t->horizontal ? x : y, b = t->horizontal ? y : x;
    if (a < 0 || b < 0 || a >= along || b >= across) return 0;
    // With slots 16 wide in a horizontal palette, x = 40 is 38 from the origin and falls in slot
    // 2, giving code 5 if a tool starts there.
    int32_t slot = a / (t->horizontal ? t->slot_width : t->slot_height);
    if (slot >= t->per_row) return 0;
    if (row[slot]) return slot + 3;
    // The second half of a tool is an empty slot after it, so it must answer with the tool's own
    // code: in the same palette x = 55 falls in slot 3 and gives 3 + 2 = 5 again.
    if (slot > 0 && row[slot - 1]) return slot + 2;
    return 0;
}

void repaint_code(PelgorHandle window, int code) { invalidate_palette_part(window, code); }

// Fills the whole ground itself, as the window's erase message does nothing, then walks the row
// slot by slot.
void paint(PelgorHandle window)
{
    tag_tool_set *t = analysis();
    PelgorPaintStruct ps{};
    PelgorHandle dc = PelgorBeginPaint(window, &ps);
    if (!dc) return;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    PelgorHandle face = PelgorCreateSolidBrush(PelgorGetSysColor(sys_button_face));
    PelgorHandle old_brush = PelgorSelectObject(dc, face);
    PelgorPatBlt(dc, 0, 0, static_cast<int32_t>(client.right), static_cast<int32_t>(client.bottom), 0x00F00021);
    PelgorSelectObject(dc, old_brush);
    PelgorDeleteObject(face);
    tool_hnd *row = current_row(t);
    if (!row) {
        PelgorEndPaint(window, dc);
        return;
    }
    // Sizes are made on the first paint if no size message or width query has made them yet.
    if (t->slot_width <= 0) compute_slot_size(t);
    state.usable_width = static_cast<int32_t>(client.right) - end_area;
    state.usable_height = static_cast<int32_t>(client.bottom) - end_area;
    tag_draw_context *context = get_window_context(window, dc, nullptr);
    PelgorHandle old_font = PelgorSelectObject(dc, PelgorGetStockObject(palette_font));
    const int32_t bw = cell_width(t), bh = cell_height(t);
    const int32_t step_x = t->horizontal ? t->slot_width : 0, step_y = t->horizontal ? 0 : t->slot_height;
    int32_t x = origin, y = origin;
    bool seen_tool = false;
    // The pressed and hover looks belong to the palette window that holds them; another palette
    // showing the same row draws its tools plain.
    const bool holder = state.pressed_window == window;
    for (int32_t slot = 0; slot < t->per_row;) {
        tool_hnd tool = row[slot];
        if (tool) {
            seen_tool = true;
            const tag_tool_rec *r = tool_record(tool);
            // A tool that would be cut off by the edge is left out, but the position still
            // advances as if it had been drawn.
            const bool fits = t->horizontal ? x + bw <= static_cast<int32_t>(client.right)
                                            : y + bh <= static_cast<int32_t>(client.bottom);
            if (fits) {
                // The cases go by rank: a tool with auto_flag looks pressed whatever the mouse
                // does, then the tool held down under the mouse. With state.pressed at -7, slot 4
                // takes the same look as under a hover.
                int button = -1;
                if (r && r->auto_flag) button = 1;
                else if (holder && state.pressed == slot + 3) button = 1;
                else if (holder && (-state.pressed == slot + 3 || state.hover == slot)) button = 0;
                // A negative colour means none is set. The lowest byte is passed first, so
                // 0x0000FF goes out as 255, 0, 0.
                if (r && r->background >= 0) {
                    PelgorRect box{x, y, x + bw, y + bh};
                    uint32_t c = static_cast<uint32_t>(r->background);
                    PelgorFillTintedRect(dc, &box, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
                }
                PelgorSetTextColor(dc, r && r->foreground >= 0 ? static_cast<uint32_t>(r->foreground)
                                                              : PelgorGetSysColor(sys_button_text));
                tag_framed_item item{};
                item.caption = tool_name(tool);
                // Asks the same question as compute_slot_size did, so the content drawn matches
                // what the cell was measured for.
                if (current_picture(tool)) {
                    item.content = analysis_palette_code(r->icon);
                    item.content_kind = framed_strip_picture;
                } else {
                    item.content = reinterpret_cast<int64_t>(tool_name(tool));
                    item.content_kind = framed_text_centred;
                }
                item.x_margin = item.y_margin = 2;
                item.owner = tool;
                draw_framed_item(context, x, y, bw, bh, button, &item, item_analysis_palette);
            }
            // Steps over the tool's second slot too, which would otherwise be taken for a gap.
            x += 2 * step_x;
            y += 2 * step_y;
            slot += 2;
            continue;
        }
        const bool last = slot + 1 >= t->per_row;
        // A line is drawn just in the last empty slot before a tool, and not ahead of the first
        // tool. With tools at slots 0 and 5, slots 2 and 3 are passed over and slot 4 gets the
        // line.
        if (last || !row[slot + 1] || !seen_tool) {
            x += step_x;
            y += step_y;
            slot++;
            continue;
        }
        // a gap between tools: an etched line
        PelgorHandle shadow = PelgorCreatePen(0, 1, PelgorGetSysColor(sys_button_shadow));
        PelgorHandle old_pen = PelgorSelectObject(dc, shadow);
        if (t->horizontal) {
            int32_t mx = x + t->slot_width / 2;
            PelgorMoveToEx(dc, mx, y + 1, nullptr);
            PelgorLineTo(dc, mx, y + bh - 1);
            PelgorSelectObject(dc, PelgorGetStockObject(6));
            PelgorMoveToEx(dc, mx + 1, y + 1, nullptr);
            PelgorLineTo(dc, mx + 1, y + bh - 1);
        } else {
            int32_t my = y + t->slot_height / 2;
            PelgorMoveToEx(dc, x + 1, my, nullptr);
            PelgorLineTo(dc, x + bw - 1, my);
            PelgorSelectObject(dc, PelgorGetStockObject(6));
            PelgorMoveToEx(dc, x + 1, my + 1, nullptr);
            PelgorLineTo(dc, x + bw - 1, my + 1);
        }
        // The old pen goes back first, as a pen still selected cannot be deleted.
        PelgorSelectObject(dc, old_pen);
        PelgorDeleteObject(shadow);
        x += step_x;
        y += step_y;
        slot++;
    }
    PelgorSelectObject(dc, old_font);
    release_draw_context(context);
    PelgorEndPaint(window, dc);
}

// With a button held it follows the pressed tool and leaves hover and tooltip alone; otherwise it
// moves the hover from tool to tool.
void on_mouse_move(PelgorHandle window, uint64_t wparam, int64_t lparam)
{
    if (engine_job_running()) return;
    tag_tool_set *t = analysis();
    const int code = hit_code(window, t, lparam);
    if (wparam & (mk_left | mk_right | mk_middle)) {
        // leaving or re-entering the pressed tool
        if (state.pressed_window == window && code != state.pressed && (state.pressed > 0 || code == -state.pressed)) {
            repaint_code(window, state.pressed);
            state.pressed = -state.pressed;
        }
        return;
    }
    const int hover = code >= 3 ? code - 3 : -1;
    if (hover != state.hover || state.pressed_window != window) {
        // The old place is repainted before the state changes, because afterwards its slot and
        // window are no longer known.
        if (state.hover >= 0 && state.pressed_window) repaint_code(state.pressed_window, state.hover + 3);
        if (hover < 0 || state.pressed != 0) {
            state.hover = -1;
            if (hover_capture) hover_capture = nullptr;
            // While a press is held the window has to stay recorded, or the release would not be
            // recognised as its own.
            if (state.pressed == 0) state.pressed_window = nullptr;
        } else {
            state.hover = hover;
            state.pressed_window = window;
            hover_capture = window;
            repaint_code(window, code);
        }
    }
    // Moving off the tool, even to a gap, lets the tooltip come back on the next visit.
    if (code != tooltip_put_away) tooltip_put_away = 0;
    tool_hnd *row = current_row(t);
    const bool named = code >= 3 && row && row[code - 3] && !tooltip_put_away;
    PelgorSetWindowToolTip(window, named ? tool_name(row[code - 3]) : nullptr);
}

// Left and right buttons press alike; which of them it was matters on release.
void on_press(PelgorHandle window, int64_t lparam)
{
    if (engine_job_running()) return;
    tag_tool_set *t = analysis();
    const int code = hit_code(window, t, lparam);
    if (code < 3) return;
    tooltip_put_away = code;
    PelgorSetWindowToolTip(window, nullptr);
    // The capture brings the release here even outside the palette, so that a press is ended.
    PelgorSetCapture(window);
    if (state.hover >= 0 && state.pressed_window) repaint_code(state.pressed_window, state.hover + 3);
    state.hover = -1;
    state.pressed = code;
    state.pressed_window = window;
    repaint_code(window, code);
}

// A release completes a press only in the palette that took it and with the mouse still on the
// tool.
void on_release(PelgorHandle window, uint64_t wparam, bool right)
{
    PelgorReleaseCapture();
    hover_capture = nullptr;
    // Copied and cleared before the tool runs, so the palette does not still look pressed, or
    // count as holding a press, while the tool opens windows and messages are handled.
    const int pressed = state.pressed;
    const bool mine = state.pressed_window == window;
    state.pressed_window = nullptr;
    state.pressed = 0;
    if (!mine) return;
    if (pressed >= 3) {
        tag_tool_set *t = analysis();
        run_palette_tool(window, t, current_row(t), pressed - 3, (wparam & mk_control) || right,
                         (wparam & mk_shift) != 0);
        return;
    }
    // Let go outside the tool: nothing runs and the button is drawn plain again. A release whose
    // press was refused has 0 here and does nothing.
    if (pressed < 0) repaint_code(window, pressed);
}

// A model without settings counts as none.
bool placeholder_or_none(model_hnd model)
{
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    return !s || model_state_fields(s)->ownership == owner_empty_model;
}

}  // namespace

// A cell 30 wide gives 30 + 2 * 2 = 34. The result is 0 without a table and for a horizontal
// palette, whose width does not follow from its cells.
int32_t analysis_palette_width()
{
    tag_tool_set *t = analysis();
    if (!t) return 0;
    if (t->slot_width <= 0) compute_slot_size(t);
    return t->horizontal ? 0 : cell_width(t) + 2 * origin;
}

void invalidate_palette_part(PelgorHandle palette, int code)
{
    tag_tool_set *t = analysis();
    if (!palette || !t || code == 0) return;
    // A tool held outside has a negative code but the same place, so the sign is dropped.
    code = std::abs(code);
    PelgorRect client{};
    PelgorGetClientRect(palette, &client);
    PelgorRect r{};
    // Covers both slots of the tool and one pixel more along the strip: code 5 with slots 16 wide
    // spans 34 to 67. Codes 1 and 2 repaint the whole palette.
    if (code >= 3) {
        const int32_t slot = code - 3;
        if (t->horizontal)
            r = {slot * t->slot_width + origin, origin, slot * t->slot_width + origin + 2 * t->slot_width + 1,
                 origin + cell_height(t)};
        else
            r = {origin, slot * t->slot_height + origin, origin + cell_width(t),
                 slot * t->slot_height + origin + 2 * t->slot_height + 1};
    } else {
        r = client;
    }
    PelgorInvalidateRect(palette, &r, 1);
}

// With reuse, the run may take over the tool's earlier output window, and the tool's table is lent
// for its duration.
void run_tool_outputs(tool_hnd tool, int reuse)
{
    const tag_tool_rec *r = tool_record(tool);
    if (!r) return;
    const int kind = r->kind;
    // tools that keep an engine record of their output do not take over a window
    const bool own_output = kind == tool_kind_tree || kind == tool_kind_table || kind == tool_kind_strip_graph;
    // Has to be set before the run and is reset after it, so that a later run does not inherit
    // this tool.
    if (reuse && !own_output) set_rerun_tool_output(tool);
    if (reuse) lend_tool_table(tool, 1);
    run_analysis_tool(session_model(), tool, nullptr, {session_preferences(), session_live_state()});
    // Pairs with the loan before the run; an exit added between the two would leave the table
    // lent.
    if (reuse) lend_tool_table(tool, 0);
    set_rerun_tool_output(nullptr);
    if (kind == tool_kind_tree) {
        // the window owns the tree from now on
        auto *tree = static_cast<tag_tree_output *>(tool_record(tool)->output);
        tool_record(tool)->output = nullptr;
        if (tree) show_tree_window(tree);
    }
}

// With a table and row given, index is a slot. Without them it counts the tools of the current
// row, so a caller need not know where the gaps are.
void run_palette_tool(PelgorHandle palette, tag_tool_set *table, tool_hnd *row, int index, int options, int shift)
{
    tool_hnd tool = nullptr;
    int slot = index;
    if (!table || !row) {
        table = analysis();
        row = current_row(table);
        if (!row) return;
        // the index-th tool of the row, empty slots not counted
        for (int32_t i = 0, n = 0; i < table->per_row; i++) {
            if (!row[i]) continue;
            // With tools at slots 0, 2 and 5, index 2 ends at slot 5, and that slot is also the
            // one repainted at the end.
            if (n++ == index) {
                tool = row[i];
                slot = i;
                break;
            }
        }
    } else if (index >= 0 && index < table->per_row) {
        tool = row[index];
    }
    if (!tool) return;
    // Released by the matching call after the branches. None of them returns in between, and a new
    // one must not either, or the hold would stay.
    change_scratch_hold(1);
    const tag_tool_rec *r = tool_record(tool);
    // Asking for options gets a message naming the tool, and the tool is not run. With shift alone
    // neither message nor run follows.
    if (options) {
        report(0, msg_box_error, GetResourceString(msg_classic_tool_options), tool_name(tool));
    } else if (!shift && r) {
        // Tools of the set editor class are let through without a real model; for the others an
        // empty start-up model counts as no model.
        if (placeholder_or_none(session_model()) && r->tool_class != tool_set_editor_code) {
            report(0, msg_box_error, GetResourceString(msg_classic_tool_no_model), tool_name(tool));
        } else if (r->kind == tool_kind_sens_to_all) {
            // the analysis and its results window are the toolkit windows' own: say where
            // they are rather than run a tool that has nothing to show here
            report(0, msg_box_info, "%s", GetResourceString(msg_classic_sens_to_all_toolkit));
        } else {
            save_all_changed_models();
            run_tool_outputs(tool, 1);
        }
    }
    change_scratch_hold(-1);
    // The palette is null when the tool was not started from one, and then there is no button to
    // repaint.
    if (palette) invalidate_palette_part(palette, slot + 3);
}

int64_t analysis_palette_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_paint: paint(window); return 0;
    // Claims the background as erased, since paint fills it; erasing as well would flicker.
    case wm_erase_background: return 1;
    case wm_size:
        // Measures the cells again before the repaint, so the new painting uses the new grid.
        if (tag_tool_set *t = analysis()) compute_slot_size(t);
        PelgorInvalidateRect(window, nullptr, 1);
        return 0;
    case wm_mouse_move: on_mouse_move(window, wparam, lparam); return 0;
    case wm_left_down:
    case wm_right_down: on_press(window, lparam); return 0;
    case wm_left_up: on_release(window, wparam, false); return 0;
    case wm_right_up: on_release(window, wparam, true); return 0;
    case 260:
    case 261:
        // Ends a hover in this palette. The button is repainted while its slot is still known, and
        // the message goes on to the default handling.
        if (hover_capture == window) {
            hover_capture = nullptr;
            PelgorReleaseCapture();
            if (state.hover >= 0) repaint_code(window, state.hover + 3);
            state.hover = -1;
        }
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_destroy:
        // The handle may be given to another window later, which must not inherit the press or the
        // hover.
        if (state.pressed_window == window) state.pressed_window = nullptr;
        if (hover_capture == window) hover_capture = nullptr;
        return PelgorDefWindowProc(window, message, wparam, lparam);
    default: return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
