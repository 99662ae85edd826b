// The classic lookup dialog: its procedure, the point table and the point edits.
#include "gui/classic/equations/lookup_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/equations/lookup_plot.h"
#include "gui/classic/equations/lookup_print.h"
#include "gui/classic/shared/show_batch.h"
#include "engine/model/constant_values.h"
#include "engine/model/lookup_edit.h"
#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/hblk.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/scrolling.h"

using namespace winemu;

// Runs a modal editor for the points in lookup_edit, shown as a scrolling table beside a plot.
// Control notifications go through command to the cell handlers, which change points through
// edit_lookup_point; that updates the table, marks axis bounds the point went past, repaints and
// hands the points to a live run. lookup_dialog_state holds the window, the scroll position and
// the updating counter that silences the dialog's own writes to the bound combos.
// run_lookup_dialog resets this state before opening the dialog, so lookup_edit must be loaded
// before it is called.
tag_lookup_dialog_state lookup_dialog_state{};
// Both pointers start null and are tested before each call, so reference mode also opens when
// nothing has filled them.
tag_lookup_refmode_hooks lookup_refmode_hooks{};

namespace {

// Row arithmetic depends on these numbers: the x cell of row r is 829 + r and its y cell 845 + r,
// so the two cells of a row lie 16 apart. Moving or splitting either range breaks the cell
// handlers and the Enter key.
enum : int32_t {
    item_enter = 1,
    item_escape = 2,
    item_cancel = 809,
    item_refmode_set = 810,
    item_delete_mode = 811,
    item_clear = 812,
    item_clear_reference = 813,
    item_comment_1 = 814,
    item_comment_1_edit = 815,
    item_plot = 818,
    item_ok = 819,
    item_print = 820,
    item_refmode_label = 821,
    item_rescale = 822,
    item_to_reference = 823,
    item_comment_3 = 824,
    item_comment_3_edit = 825,
    item_from_reference = 826,
    item_comment_2 = 827,
    item_comment_2_edit = 828,
    item_first_x = 829,
    item_last_x = 839,
    item_new_x = 840,
    item_x_max = 841,
    item_x_min = 842,
    item_scroll = 844,
    item_first_y = 845,
    item_last_y = 855,
    item_new_y = 856,
    item_y_max = 857,
    item_y_min = 858,
};

// Combo boxes and edit fields report the loss of focus with different codes, 4 and 512, so the
// bound combos and the table cells test different constants.
constexpr uint32_t notify_choice = 1, notify_focus_lost = 4, notify_text_changed = 5, notify_edit_focus_lost = 512;
constexpr int32_t scroll_control = 2;
constexpr int live_on = 2;
constexpr int cell_chars = 19;
constexpr int32_t title_chars = 1024;
constexpr int32_t show_again = 5;
constexpr uint8_t option_run_at_release = 0x10;  // the model's "re-simulate only at release"
// One bit for each axis bound. Together they make 0xF, the mask autoscale_lookup_axes uses to
// replace all four.
constexpr uint16_t outside_xmin = 1, outside_xmax = 2, outside_ymin = 4, outside_ymax = 8;

bool refmode() { return lookup_edit.refmode != 0; }
bool live() { return session_live_state() == live_on; }
PelgorHandle plot_of(PelgorHandle dialog) { return dialog ? PelgorGetDlgItem(dialog, item_plot) : nullptr; }
PelgorHandle the_plot() { return plot_of(lookup_dialog_state.dialog); }

void repaint_plot(PelgorHandle plot)
{
    if (plot) SendMessageEmulation(plot, lookup_plot_repaint, 0, 0);
}

// The buffer holds all x values first and the y values from capacity on: with capacity 20, point 3
// is points[3] and points[23]. A change of capacity therefore moves every y, and references from
// before a resize must not be kept.
float &x_of(int i) { return lookup_edit.points[i]; }
float &y_of(int i) { return lookup_edit.points[lookup_edit.capacity + i]; }

void set_text(PelgorHandle dialog, int32_t item, const char *text) { PelgorSetDlgItemText(dialog, item, text); }

void set_number(PelgorHandle dialog, int32_t item, const char *format, float value)
{
    char text[48];
    snprintf(text, sizeof text, format, static_cast<double>(value));
    set_text(dialog, item, text);
}

// The table row r: its point, or empty past the last one.
void write_row(PelgorHandle dialog, int r)
{
    const int i = lookup_dialog_state.first_row + r;
    if (i >= 0 && i < lookup_edit.count) {
        set_number(dialog, item_first_x + r, "%4.4g", x_of(i));
        set_number(dialog, item_first_y + r, "%4.4g", y_of(i));
    } else {
        set_text(dialog, item_first_x + r, "");
        set_text(dialog, item_first_y + r, "");
    }
}

// Takes point indexes, with to_point exclusive. Points scrolled off above the table are skipped,
// but the end is not checked against the table, so the caller must limit it to the visible rows.
void write_rows(PelgorHandle dialog, int from_point, int to_point)
{
    for (int i = std::max(from_point, lookup_dialog_state.first_row); i < to_point; i++)
        write_row(dialog, i - lookup_dialog_state.first_row);
}

// The bar is usable from the twelfth point on; up to eleven points all fit in the table. Call this
// after count or first_row has changed.
void set_scroll_bar(PelgorHandle dialog)
{
    PelgorHandle bar = PelgorGetDlgItem(dialog, item_scroll);
    if (!bar) return;
    PelgorSetScrollInfo(bar, scroll_control, lookup_dialog_state.first_row, lookup_table_rows, 0, lookup_edit.count, 1);
    PelgorEnableWindow(bar, lookup_edit.count > lookup_table_rows ? 1 : 0);
}

// Reads a cell or combo text; true with a value that is a number and not the missing value.
bool read_value(PelgorHandle dialog, int32_t item, float *value)
{
    char text[cell_chars + 1] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    float v = 0;
    // Leading text that parses is enough, so "3abc" reads as 3. On failure *value is left
    // untouched.
    if (sscanf(text, "%g", &v) != 1 || v == static_cast<float>(missing_value)) return false;
    *value = v;
    return true;
}

// size counts characters without the terminating null; longer text is cut. The string is shortened
// to the text actually read, so no padding nulls remain in it.
std::string item_text(PelgorHandle dialog, int32_t item, int32_t size)
{
    std::string text(static_cast<size_t>(size) + 1, '\0');
    PelgorGetDlgItemText(dialog, item, text.data(), size + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

void show_bounds(PelgorHandle dialog)
{
    if (!dialog) return;
    // Writing a combo's text can send a change notification. While updating is nonzero
    // apply_axis_bound ignores it, otherwise the rounded "%g" text would be read back as a new
    // bound. Being a counter, it can be nested as long as each increment has its decrement.
    lookup_dialog_state.updating++;
    set_number(dialog, item_x_min, "%g", lookup_edit.xmin);
    set_number(dialog, item_x_max, "%g", lookup_edit.xmax);
    set_number(dialog, item_y_min, "%g", lookup_edit.ymin);
    set_number(dialog, item_y_max, "%g", lookup_edit.ymax);
    lookup_dialog_state.updating--;
}

// The outside bits are left by edit_lookup_point, so this belongs after the edit. Only the bounds
// that were passed are widened; the others keep the user's choice.
void autoscale_if_outside(PelgorHandle dialog)
{
    if (lookup_edit.outside) autoscale_lookup_axes(plot_of(dialog), 0);
}

void hide(PelgorHandle dialog, int32_t item)
{
    if (PelgorHandle h = PelgorGetDlgItem(dialog, item)) PelgorShowWindow(h, 0);
}

PelgorHandle host_window()
{
    return lookup_edit.record ? static_cast<PelgorHandle>(lookup_edit.record->host) : nullptr;
}

int64_t initialise(PelgorHandle dialog)
{
    fit_dialog_to_font(dialog, 0);
    // Outside reference mode the record's host window is hidden and the dialog takes its top left
    // corner. Each way out has to show the host again, as accept, Cancel, the close command and
    // run_lookup_dialog do.
    PelgorHandle host = refmode() ? nullptr : host_window();
    if (host) {
        PelgorRect r{};
        PelgorGetWindowRect(host, &r);
        show_window_deferred(host, 0);
        PelgorSetWindowPos(dialog, nullptr, static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), 0, 0, 1);
    }
    // Set before the first table refresh and bound update, because edit_lookup_point and
    // autoscale_lookup_axes find the table and combos through this field and not through a
    // parameter.
    lookup_dialog_state.dialog = dialog;
    lookup_dialog_state.delete_mode = 0;
    lookup_dialog_state.first_row = 0;
    lookup_plot_state = {-1, -1, 0, lookup_no_point};
    show_bounds(dialog);
    lookup_dialog_state.updating++;
    for (int32_t item : {item_y_min, item_x_min})
        for (const char *text : {"-1", "0"}) PelgorComboBoxAddString(PelgorGetDlgItem(dialog, item), 0, text);
    for (int32_t item : {item_y_max, item_x_max})
        for (const char *text : {"0.1", "1.0", "10", "100"})
            PelgorComboBoxAddString(PelgorGetDlgItem(dialog, item), 0, text);
    lookup_dialog_state.updating--;

    char title[title_chars + 1];
    const char *name = lookup_edit.name ? lookup_edit.name : "";
    if (refmode()) {
        snprintf(title, sizeof title, GetResourceString(msg_lookup_refmode_title), name);
        for (int32_t item : {item_clear_reference, item_from_reference, item_to_reference}) hide(dialog, item);
        if (lookup_refmode_hooks.fill_set_combo) lookup_refmode_hooks.fill_set_combo(dialog);
    } else {
        for (int32_t item : {item_refmode_set, item_refmode_label}) hide(dialog, item);
        snprintf(title, sizeof title, GetResourceString(msg_lookup_dialog_title), name);
    }
    PelgorSetWindowText(dialog, title);

    tag_lookup_edit_rec *rec = lookup_edit.record;
    const int32_t statics[3] = {item_comment_1, item_comment_2, item_comment_3};
    const int32_t edits[3] = {item_comment_1_edit, item_comment_2_edit, item_comment_3_edit};
    // The comment parts are edit fields only if there is a host window; otherwise they are static
    // text. In reference mode the edit fields are hidden and no comment text is filled in.
    const bool editable = rec && rec->host && !refmode();
    for (int part = 0; part < 3; part++) {
        hide(dialog, editable ? statics[part] : edits[part]);
        if (!rec || refmode()) continue;
        const char *text = rec->labels[part];
        // the third line shows the units when the comment has no third part
        if (part == 2 && !text) text = rec->labels[3];
        set_text(dialog, editable ? edits[part] : statics[part], text ? text : "");
    }
    // A push of 0 shows the loaded points without asking a live run for a new run, since nothing
    // has been edited yet.
    refresh_point_table(dialog, 0);
    // typing starts in the table, not in a bound
    PelgorSetFocus(PelgorGetDlgItem(dialog, item_first_x));
    // In live mode the two buttons change meaning: OK requests a stop of the run and Cancel
    // restores the start points while the dialog stays open, so they get other captions.
    if (live()) {
        set_text(dialog, item_ok, GetResourceString(msg_lookup_live_done));
        set_text(dialog, item_cancel, GetResourceString(msg_lookup_live_reset));
    }
    return 1;
}

// Enter moves on through the table instead of closing the dialog.
void enter_pressed(PelgorHandle dialog)
{
    const auto id = static_cast<int32_t>(PelgorGetDlgCtrlID(PelgorGetFocus()));
    int32_t next = 0;
    // From x to y of the same row is +16, and from y to x of the next row is -15: 829 leads to
    // 845, and 845 to 830. The last y cell leads to the new-point fields, which then alternate
    // between x and y.
    if (id >= item_first_x && id <= item_last_x) next = id + 16;
    else if (id >= item_first_y && id < item_last_y) next = id - 15;
    else if (id == item_last_y || id == item_new_y) next = item_new_x;
    else if (id == item_new_x) next = item_new_y;
    if (next) PelgorSetFocus(PelgorGetDlgItem(dialog, next));
}

void set_delete_mode(PelgorHandle dialog, uint32_t on)
{
    lookup_dialog_state.delete_mode = on;
    set_text(dialog, item_delete_mode, GetResourceString(on ? msg_lookup_delete_on : msg_lookup_delete_off));
}

// The live run's start points of this lookup back in the buffer.
void reset_to_live_start(PelgorHandle dialog)
{
    const tag_lookup_edit_rec *rec = lookup_edit.record;
    const auto *records = static_cast<const tag_lookup_rec *>(run_ctx->drevlism_start_tab_hndl);
    tag_hblk_head **block = run_ctx->drevlin_start_lookup_block;
    // Without a record, a start table or a loaded start block there is nothing to restore, and the
    // current points stay as they are.
    if (!rec || !records || !block || !*block) return;
    const tag_lookup_rec &start = records[rec->lookup_index];
    const int32_t n = lookup_point_count(&start);
    // The buffer grows before count or any point changes, so a failed resize leaves the edit
    // intact. The ten extra places leave room for inserts right afterwards.
    if (n > lookup_edit.capacity && lookup_edit_resize(n + 10, nullptr, nullptr) != 0) return;
    const auto *data = reinterpret_cast<const float *>(*block);
    lookup_edit.count = n;
    for (int32_t i = 0; i < n; i++) {
        // The start block is one float array shared through offsets: the record gives where its x
        // values and its y values begin. The target uses the capacity as it is after the resize.
        x_of(i) = data[start.x_offset + static_cast<uint32_t>(i)];
        y_of(i) = data[start.y_offset + static_cast<uint32_t>(i)];
    }
    refresh_point_table(dialog, 1);
}

void show_host_again()
{
    if (PelgorHandle host = refmode() ? nullptr : host_window()) show_window_deferred(host, show_again);
}

void accept(PelgorHandle dialog)
{
    if (live()) set_stop_request(stop_at_once);
    if (!refmode()) {
        // A lookup needs at least two points here; with fewer an error is reported and the dialog
        // stays open. Reference mode skips this check.
        if (lookup_edit.count < 2) {
            report(0, msg_box_error, "%s", GetResourceString(msg_lookup_dialog_too_few));
            return;
        }
        // The comment fields are read while the dialog still exists, before PelgorEndDialog.
        // Without a host they were never editable, so the stored labels are left alone.
        if (host_window()) {
            show_host_again();
            const int32_t edits[3] = {item_comment_1_edit, item_comment_2_edit, item_comment_3_edit};
            for (int part = 0; part < 3; part++)
                set_lookup_edit_label(item_text(dialog, edits[part], title_chars).c_str(), part);
        }
    }
    PelgorEndDialog(dialog, 1);
}

// Both lines use the layout of x_of and y_of with the same capacity, so n must not exceed it. The
// counts are set by the caller.
void copy_line(float *from, int32_t n, float *to)
{
    for (int32_t i = 0; i < n; i++) {
        to[i] = from[i];
        to[lookup_edit.capacity + i] = from[lookup_edit.capacity + i];
    }
}

void x_cell_left(PelgorHandle dialog, int32_t item)
{
    // Untouched cells are left alone. They show rounded text, such as 3.142 for 3.14159, and
    // reading that back merely because focus passed through would change the point.
    if (!PelgorSendDlgItemMessage(dialog, item, em_get_modify, 0, 0)) return;
    PelgorSendDlgItemMessage(dialog, item, em_set_modify, 0, 0);
    const int r = item - item_first_x;
    const int i = lookup_dialog_state.first_row + r;
    float x = 0;
    if (!read_value(dialog, item, &x)) {
        // Text that is no number is replaced by the point's current x; in a row without a point it
        // simply stays.
        if (i < lookup_edit.count) set_number(dialog, item, "%g", x_of(i));
        return;
    }
    PelgorHandle plot = plot_of(dialog);
    int32_t index = i;
    if (i < lookup_edit.count) {
        const float y = y_of(i);
        const bool past_next = i + 1 < lookup_edit.count && x > x_of(i + 1);
        const bool before_previous = i > 0 && x < x_of(i - 1);
        if (past_next || before_previous) {
            // An x that passes a neighbour would break the ascending order, so the point is
            // deleted and inserted again at its sorted place. With x values 1, 2, 3, changing 1 to
            // 2.5 leaves 2, 3 and then gives 2, 2.5, 3 with index 1. An x equal to a neighbour's
            // is moved in place.
            edit_lookup_point(plot, 0, i, 1, 0, x, y);
            index = edit_lookup_point(plot, 0, 0, -1, 0, x, y);
        } else {
            edit_lookup_point(plot, 0, i, 0, 0, x, y);
        }
    } else {
        // A number typed into an empty row becomes a new point with y = 0. The cell is cleared
        // because the sorted insert may show the point in another row.
        set_text(dialog, item, "");
        index = edit_lookup_point(plot, 0, 0, -1, 0, x, 0);
    }
    autoscale_if_outside(dialog);
    // Focus follows the point to its y cell, and the clamp keeps the id within the table when the
    // point landed out of view: index 14 with first_row 0 would give 859 and becomes 855.
    // Selecting the whole text lets typing replace it.
    const int32_t y_item = std::clamp<int32_t>(item_first_y + index - lookup_dialog_state.first_row, item_first_y, item_last_y);
    PelgorSetFocus(PelgorGetDlgItem(dialog, y_item));
    PelgorSendDlgItemMessage(dialog, y_item, em_set_sel, 0, 32767);
}

void y_cell_left(PelgorHandle dialog, int32_t item)
{
    if (!PelgorSendDlgItemMessage(dialog, item, em_get_modify, 0, 0)) return;
    const int i = lookup_dialog_state.first_row + item - item_first_y;
    float y = 0;
    // A y alone cannot create a point, since its x would be unknown; the cell is cleared and an
    // error reported.
    if (i >= lookup_edit.count) {
        set_text(dialog, item, "");
        report(0, msg_box_error, "%s", GetResourceString(msg_lookup_no_point_in_row));
    } else if (read_value(dialog, item, &y)) {
        edit_lookup_point(plot_of(dialog), 0, i, 0, 0, x_of(i), y);
        autoscale_if_outside(dialog);
    } else {
        set_number(dialog, item, "%g", y_of(i));
    }
    PelgorSendDlgItemMessage(dialog, item, em_set_modify, 0, 0);
}

void new_point_left(PelgorHandle dialog)
{
    float x = 0, y = 0;
    // Runs when either field loses focus, so the first one filled has no effect until the other
    // holds a number too. Both are cleared after the insert, so that the next loss of focus does
    // not add the same point again.
    if (!read_value(dialog, item_new_x, &x) || !read_value(dialog, item_new_y, &y)) return;
    edit_lookup_point(plot_of(dialog), 0, 0, -1, 0, x, y);
    set_text(dialog, item_new_x, "");
    set_text(dialog, item_new_y, "");
    autoscale_if_outside(dialog);
}

void scroll_table(PelgorHandle dialog, uint64_t wparam)
{
    int32_t &first = lookup_dialog_state.first_row;
    const int32_t count = lookup_edit.count;
    int32_t to = first;
    // The low word is the scroll code: 0 and 1 move by one row, 2 and 3 by ten, 4 and 5 carry the
    // thumb position in the high word. With 15 points the last first row is 4, so a page down from
    // 0 goes to 4 and not 10.
    switch (wparam & 0xFFFF) {
    case 0: to = first - 1; break;
    case 1: if (first + lookup_table_rows < count) to = first + 1; break;
    case 2: to = std::max(first - 10, 0); break;
    case 3: if (first + lookup_table_rows < count) to = std::min(first + 10, count - lookup_table_rows); break;
    case 4:
    case 5: to = static_cast<int16_t>((wparam >> 16) & 0xFFFF); break;
    default: return;
    }
    // Keeps the table full whenever there are at least eleven points. A line up at the top gives
    // -1, becomes 0, equals the current position and so redraws nothing.
    to = std::clamp(to, 0, std::max(count - lookup_table_rows, 0));
    if (to == first) return;
    first = to;
    PelgorSetScrollPos(PelgorGetDlgItem(dialog, item_scroll), scroll_control, first, 1);
    for (int r = 0; r < lookup_table_rows; r++) write_row(dialog, r);
}

int64_t command(PelgorHandle dialog, uint64_t wparam)
{
    const auto id = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    switch (id) {
    case item_enter: enter_pressed(dialog); break;
    // Escape's command leaves delete mode if it is on and otherwise does nothing; it does not end
    // the dialog from here.
    case item_escape:
        if (lookup_dialog_state.delete_mode) set_delete_mode(dialog, 0);
        break;
    case item_delete_mode: set_delete_mode(dialog, lookup_dialog_state.delete_mode ? 0 : 1); break;
    case item_cancel:
        // In live mode Cancel restores the run's start points and leaves the dialog open, so the
        // user can go on editing.
        if (live()) {
            reset_to_live_start(dialog);
            break;
        }
        show_host_again();
        PelgorEndDialog(dialog, 0);
        break;
    case item_refmode_set:
        if (lookup_refmode_hooks.set_command) lookup_refmode_hooks.set_command(dialog, notification);
        break;
    case item_clear:
        lookup_edit.count = 0;
        refresh_point_table(dialog, 0);
        break;
    case item_clear_reference:
        // The reference line is not part of what a live run receives, so a repaint is enough.
        lookup_edit.ref_count = 0;
        repaint_plot(plot_of(dialog));
        break;
    case item_ok: accept(dialog); break;
    case item_rescale: autoscale_lookup_axes(plot_of(dialog), 1); break;
    case item_print: print_lookup_plot(dialog); break;
    case item_to_reference:
        // An empty line is not copied, so this button cannot wipe an existing reference; clearing
        // has its own button. The opposite direction is guarded in the same way.
        if (lookup_edit.count > 0) {
            lookup_edit.ref_count = lookup_edit.count;
            copy_line(lookup_edit.points, lookup_edit.count, lookup_edit.refline);
            repaint_plot(plot_of(dialog));
        }
        break;
    case item_from_reference:
        if (lookup_edit.ref_count > 0) {
            lookup_edit.count = lookup_edit.ref_count;
            copy_line(lookup_edit.refline, lookup_edit.ref_count, lookup_edit.points);
            refresh_point_table(dialog, 1);
        }
        break;
    case item_new_x:
    case item_new_y:
        if (notification == notify_edit_focus_lost) new_point_left(dialog);
        break;
    // The partner control and the maximum flag tell apply_axis_bound which side is being edited;
    // both bounds of the axis are passed because each is checked against the other.
    case item_x_max: apply_axis_bound(dialog, notification, id, item_x_min, 1, &lookup_edit.xmin, &lookup_edit.xmax); break;
    case item_x_min: apply_axis_bound(dialog, notification, id, item_x_max, 0, &lookup_edit.xmin, &lookup_edit.xmax); break;
    case item_y_max: apply_axis_bound(dialog, notification, id, item_y_min, 1, &lookup_edit.ymin, &lookup_edit.ymax); break;
    case item_y_min: apply_axis_bound(dialog, notification, id, item_y_max, 0, &lookup_edit.ymin, &lookup_edit.ymax); break;
    default:
        if (notification != notify_edit_focus_lost) break;
        if (id >= item_first_x && id <= item_last_x) x_cell_left(dialog, id);
        else if (id >= item_first_y && id <= item_last_y) y_cell_left(dialog, id);
        break;
    }
    return 1;
}

}  // namespace

// For changes that replace the whole point set. It scrolls back to the top, as the old position
// may lie past the new end. With a null dialog the live run still gets the points.
void refresh_point_table(PelgorHandle dialog, int push)
{
    lookup_dialog_state.first_row = 0;
    if (dialog) {
        for (int r = 0; r < lookup_table_rows; r++) write_row(dialog, r);
        set_scroll_bar(dialog);
        repaint_plot(plot_of(dialog));
    }
    apply_live_lookup(push, session_live_state());
}

int32_t edit_lookup_point(PelgorHandle plot, int, int32_t index, int operation, int drag, float x, float y)
{
    PelgorHandle dialog = lookup_dialog_state.dialog;
    int32_t &first = lookup_dialog_state.first_row;
    const int32_t shown_end = first + lookup_table_rows;
    if (operation == -1) {
        // Grows while one place is still free: at capacity 20 the twentieth insert, with count 19,
        // first enlarges the buffer to 40. If that fails nothing has been changed.
        if (lookup_edit.count + 1 >= lookup_edit.capacity &&
            lookup_edit_resize(lookup_edit.capacity + 20, nullptr, nullptr) != 0)
            return index;
        index = lookup_edit.count;
        // The first x not smaller than the new one marks the place, so a duplicate goes before its
        // equals: 2 inserted into 1, 2, 3 gets index 1. If none is found the point is appended.
        for (int32_t i = 0; i < lookup_edit.count; i++)
            if (x_of(i) >= x) {
                index = i;
                break;
            }
        // Shifts from the end downwards, so that no point is overwritten before it has been
        // copied.
        for (int32_t i = lookup_edit.count; i > index; i--) {
            x_of(i) = x_of(i - 1);
            y_of(i) = y_of(i - 1);
        }
        lookup_edit.count++;
        x_of(index) = x;
        y_of(index) = y;
        // All rows from the new point down have shifted and are rewritten. An insert above the
        // visible part rewrites the whole table, since first_row stays; one below it needs no row.
        if (dialog && index < shown_end) write_rows(dialog, index, std::min(lookup_edit.count, shown_end));
        // a point added below the table needs the bar as much as one added inside it
        if (dialog && lookup_edit.count > lookup_table_rows) set_scroll_bar(dialog);
    } else if (operation == 0) {
        // A move writes in place and never sorts. Callers that can pass a neighbour must delete
        // and insert instead, as x_cell_left does.
        if (index < 0 || index >= lookup_edit.count) return index;
        x_of(index) = x;
        y_of(index) = y;
        if (dialog && index >= first && index < shown_end) write_row(dialog, index - first);
    } else {
        if (index < 0 || index >= lookup_edit.count) return index;
        lookup_edit.count--;
        for (int32_t i = index; i < lookup_edit.count; i++) {
            x_of(i) = x_of(i + 1);
            y_of(i) = y_of(i + 1);
        }
        if (dialog) {
            int32_t from = index;
            // When the deletion leaves fewer points than the table would need from first_row on,
            // the table scrolls back. With 12 points and first_row 1, deleting point 5 leaves 11,
            // sets first_row to 0 and rewrites all rows.
            if (index < shown_end && first + lookup_table_rows > lookup_edit.count) {
                first = std::max(lookup_edit.count - lookup_table_rows, 0);
                from = first;
            }
            if (index < shown_end) {
                const int32_t end = std::min(lookup_edit.count, first + lookup_table_rows);
                write_rows(dialog, from, end);
                // Blanks the row that held the old last point. With five points, deleting one
                // leaves rows 0 to 3 filled and row 4 to be cleared.
                if (end - first < lookup_table_rows) write_row(dialog, end - first);
            }
            set_scroll_bar(dialog);
        }
    }
    // a deleted point widens nothing: the plot passes the missing value for it
    if (operation != 1) {
        // Bits are added here and cleared in autoscale_lookup_axes, so the marks of several edits
        // add up until the next scaling.
        if (x < lookup_edit.xmin) lookup_edit.outside |= outside_xmin;
        else if (x > lookup_edit.xmax) lookup_edit.outside |= outside_xmax;
        if (y < lookup_edit.ymin) lookup_edit.outside |= outside_ymin;
        else if (y > lookup_edit.ymax) lookup_edit.outside |= outside_ymax;
    }
    repaint_plot(plot ? plot : the_plot());
    const tag_model_block *m = model_head(session_model());
    const bool at_release = m && (m->model_options & option_run_at_release);
    // During a drag a model with the release option gets the points without a new run; the call
    // without drag brings the run. Other models get a new run at each step.
    apply_live_lookup(drag && at_release ? 0 : 1, session_live_state());
    return index;
}

void apply_axis_bound(PelgorHandle dialog, uint32_t notification, int32_t control, int32_t partner, int maximum,
                      float *min, float *max)
{
    // Skips the notifications caused by the dialog's own writes to the combos, including the
    // parked text set further down.
    if (lookup_dialog_state.updating) return;
    if (notification != notify_choice && notification != notify_focus_lost && notification != notify_text_changed)
        return;
    std::string text;
    // On the platform a combo's edit field still holds the old text when a choice is reported, so
    // the item is read instead.
    if (notification == notify_choice) {
        // the chosen item's text
        char item[cell_chars + 1] = "";
        PelgorComboBoxGetText(PelgorGetDlgItem(dialog, control), item, sizeof item);
        text = item;
    } else {
        text = item_text(dialog, control, cell_chars);
    }
    float candidate = 0;
    // Unreadable text becomes a value ten beyond the wrong side of the current partner bound, so
    // it does not fit against that bound.
    if (sscanf(text.c_str(), "%g", &candidate) != 1) candidate = maximum ? *min - 10 : *max + 10;

    float partner_value = maximum ? *min : *max;
    const std::string partner_text = item_text(dialog, partner, cell_chars);
    bool pending = false;
    std::string pending_text;
    // A leading "?" means the partner has a value waiting for room. From "?20|10" the text between
    // "?" and "|" is taken, giving 20.
    if (!partner_text.empty() && partner_text[0] == '?') {
        pending_text = partner_text.substr(1, partner_text.find('|') == std::string::npos ? std::string::npos
                                                                                           : partner_text.find('|') - 1);
        float v = 0;
        if (sscanf(pending_text.c_str(), "%g", &v) == 1) {
            partner_value = v;
            pending = true;
        }
    }
    // The value may fit against the current partner or the waiting one. To go from 0..10 to
    // 20..30, a minimum of 20 does not fit and is parked as "?20|10"; a maximum of 30 then fits,
    // and the waiting 20 is applied with it.
    const bool fits = maximum ? (candidate > *min || candidate > partner_value)
                              : (candidate < *max || candidate < partner_value);
    if (!fits) {
        // Parking waits for the loss of focus, because rewriting the field while a number is being
        // typed would disturb the entry. Until then the old bound stays in force.
        if (notification == notify_focus_lost) {
            char parked[64];
            snprintf(parked, sizeof parked, "?%g|%g", static_cast<double>(candidate), static_cast<double>(*max));
            lookup_dialog_state.updating++;
            set_text(dialog, control, parked);
            lookup_dialog_state.updating--;
        }
        return;
    }
    (maximum ? *max : *min) = candidate;
    // The waiting value is taken over only if it leaves a non-empty range. While 30 is being
    // typed, the "3" alone sets the maximum to 3 but leaves 20 waiting, and "30" releases it.
    if (pending && (maximum ? partner_value < candidate : partner_value > candidate)) {
        lookup_dialog_state.updating++;
        set_text(dialog, partner, pending_text.c_str());
        lookup_dialog_state.updating--;
        (maximum ? *min : *max) = partner_value;
    }
    repaint_plot(plot_of(dialog));
}

void autoscale_lookup_axes(PelgorHandle plot, int all)
{
    // Without points there are no extremes and the bounds stay, but the repaint, the combo update
    // and the clearing of the marks still happen.
    if (lookup_edit.count > 0 && lookup_edit.points) {
        double xlow = x_of(0), xhigh = x_of(0), ylow = y_of(0), yhigh = y_of(0);
        for (int i = 1; i < lookup_edit.count; i++) {
            xlow = std::min<double>(xlow, x_of(i));
            xhigh = std::max<double>(xhigh, x_of(i));
            ylow = std::min<double>(ylow, y_of(i));
            yhigh = std::max<double>(yhigh, y_of(i));
        }
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        axis_range(&xmin, &xmax, xlow, xhigh);
        nice_axis_range(&ymin, &ymax, ylow, yhigh);
        // Ranges are computed for both axes, but a bound is replaced only if its bit is set. If
        // just the maximum of x was passed, xmin and the y axis keep their values.
        const uint16_t bits = all ? 0xF : lookup_edit.outside;
        if (bits & outside_xmin) lookup_edit.xmin = static_cast<float>(xmin);
        if (bits & outside_xmax) lookup_edit.xmax = static_cast<float>(xmax);
        if (bits & outside_ymin) lookup_edit.ymin = static_cast<float>(ymin);
        if (bits & outside_ymax) lookup_edit.ymax = static_cast<float>(ymax);
    }
    repaint_plot(plot);
    show_bounds(lookup_dialog_state.dialog);
    lookup_edit.outside = 0;
}

int64_t lookup_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    switch (message) {
    case wm_init_dialog: return initialise(dialog);
    case wm_command: return command(dialog, wparam);
    case wm_vscroll:
        scroll_table(dialog, wparam);
        return 1;
    case wm_sys_command:
        // the title bar's close button leaves the edit as Cancel does (also in the live mode,
        // where Cancel resets instead)
        if ((wparam & 0xFFF0) != sys_command_close) return 0;
        show_host_again();
        PelgorEndDialog(dialog, 0);
        return 1;
    default: return 0;
    }
}

int run_lookup_dialog()
{
    const int32_t units = PelgorGetDialogBaseUnits();
    lookup_dialog_state = {};
    // Converts four dialog units to pixels: the low word is the horizontal base, divided by 4, and
    // the high word the vertical one, divided by 8. Bases of 8 and 16 give margins of 8 and 8.
    lookup_dialog_state.margin_x = (units & 0xFFFF) * 4 / 4;
    lookup_dialog_state.margin_y = ((units >> 16) & 0xFFFF) * 4 / 8;
    const int64_t result = PelgorDialogBox(lookup_dialog_template, nullptr, lookup_dialog_proc, 0);
    // Cleared so that later calls of edit_lookup_point or autoscale_lookup_axes do not write to a
    // closed window.
    lookup_dialog_state.dialog = nullptr;
    // a dialog ended without its procedure (Escape in a field ends any modal dialog) has not
    // shown the window it hid
    if (PelgorHandle host = refmode() ? nullptr : host_window(); host && !PelgorIsWindowVisible(host))
        show_window_deferred(host, show_again);
    // Any result other than 1, a failed start included, counts as cancelled. The point buffer is
    // not restored here, so a caller that must undo the edits needs its own copy.
    return result == 1 ? 1 : 0;
}
