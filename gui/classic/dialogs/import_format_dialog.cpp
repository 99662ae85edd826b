// The engine's import layout dialog.
#include "gui/classic/dialogs/import_format_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/classic_file_prompt.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/classic_prompts.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/import_grid_listing.h"
#include "engine/files/import/sheet_format.h"
#include "engine/files/prompt_names.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Runs a modal dialog in which the user describes how an import grid is laid out: its range,
// times, names, subscripts and substitution entries. One shared state holds the grid being edited,
// the row and column on view and the entry flagged for moving. fill_format_dialog copies the
// grid's settings into the controls and read_format_dialog copies them back, returning the first
// control it refuses; applying, saving and accepting go through that read first. While the dialog
// is open the list box holds the current entries, and the grid's own list is rebuilt from it at
// each read. The state must name a grid before the dialog procedure runs.
enum : int32_t {
    item_whole_grid = 1535,
    item_go_to_column = 1536,
    item_last_column = 1537,
    item_skip_columns = 1538,
    item_column_view = 1539,
    item_column_number = 1540,
    item_next_column = 1541,
    item_previous_column = 1542,
    item_first_column = 1543,
    item_source = 1544,
    item_load = 1545,
    item_empty_value = 1546,
    item_go_to_row = 1547,
    item_last_row = 1548,
    item_skip_rows = 1549,
    item_row_view = 1550,
    item_row_number = 1551,
    item_next_row = 1552,
    item_previous_row = 1553,
    item_first_row = 1554,
    item_save = 1555,
    item_strip_quotes = 1556,
    item_by_rows = 1557,
    item_times_computed = 1558,
    item_times_numbered = 1559,
    item_times_by_name = 1560,
    item_by_columns = 1561,
    item_time_step = 1562,
    item_subscripts_caption = 1563,
    item_time_start = 1564,
    item_time_name = 1565,
    item_add_entry = 1566,
    item_apply_entries = 1567,
    item_delete_entry = 1568,
    item_entry = 1569,
    item_edit_entry = 1570,
    item_entries = 1571,
    item_move_entry = 1572,
    item_time_index = 1573,
    item_names_in_grid = 1575,
    item_names_from_file = 1576,
    item_name_index = 1577,
    item_names_file = 1578,
    item_first_subscript = 1580,
    item_combine = 1921,
};
// The subscript fields have consecutive ids from item_first_subscript, so field i is 1580 + i and
// the last is 1587.
constexpr int subscript_fields = 8;
constexpr uint32_t notify_changed = 768;
constexpr uint32_t notify_selection = 1;
constexpr int file_kind_frm_bit = 1 << 22;
constexpr uint32_t box_yes_no_question = 0x24;
constexpr int answer_no = 7;
// The longest entry in characters; entry_at adds two to it for a buffer of 1024.
constexpr int entry_limit = 1022;

// Belongs to the dialog now open; run_import_format_dialog saves and restores it around each run.
struct format_dialog_state {
    tag_import_grid *grid = nullptr;
    int row = 0, column = 0;  // shown in the views, 0-based
    int moving = -1;          // the entry flagged for moving
} state;

// Returns at most limit characters, longer text being cut. The buffer starts zeroed, so a read
// that stores nothing gives an empty string.
std::string item_text(PelgorHandle dialog, int32_t item, int32_t limit = 1024)
{
    std::vector<char> text(static_cast<size_t>(limit) + 1, '\0');
    PelgorGetDlgItemText(dialog, item, text.data(), limit + 1);
    return text.data();
}
void set_text(PelgorHandle dialog, int32_t item, const std::string &text)
{
    PelgorSetDlgItemText(dialog, item, text.c_str());
}
void set_number(PelgorHandle dialog, int32_t item, int n) { set_text(dialog, item, std::to_string(n)); }
// A missing value shows as an empty field. read_real refuses an empty field, and
// read_format_dialog then stores missing_value again, so the absence survives the round trip.
void set_real(PelgorHandle dialog, int32_t item, double value)
{
    char text[64] = "";
    if (value != missing_value) snprintf(text, sizeof text, "%g", value);
    set_text(dialog, item, text);
}
// The comparison with 1 keeps the indeterminate state of a three-state box from counting as
// checked.
bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }
void check(PelgorHandle dialog, int32_t item, bool on) { PelgorCheckDlgButton(dialog, item, on ? 1 : 0); }
// One radio of a group on, the others off.
void choose(PelgorHandle dialog, std::initializer_list<int32_t> group, int32_t item)
{
    // The item has to be in the group itself, otherwise the whole group ends up off.
    for (int32_t each : group) check(dialog, each, each == item);
}

// A 1-based number of the field, stored 0-based in *n; false when it does not read as
// one from 1.
bool read_index(PelgorHandle dialog, int32_t item, int32_t *n)
{
    int value = 0;
    // "3" stores 2, while "0", "-1" and an empty field are refused and leave *n as it was. Text
    // after the number is ignored, so "3x" also reads as 3.
    if (sscanf(item_text(dialog, item).c_str(), "%d", &value) != 1 || value < 1) return false;
    *n = value - 1;
    return true;
}
bool read_real(PelgorHandle dialog, int32_t item, double *value)
{
    // The number that stands for "missing" is refused even when typed. In that case *value has
    // already been overwritten, so callers must use it only when the result is true.
    return sscanf(item_text(dialog, item).c_str(), "%lf", value) == 1 && *value != missing_value;
}

int64_t entries_message(PelgorHandle dialog, uint32_t message, uint64_t wparam = 0, int64_t lparam = 0)
{
    return PelgorSendDlgItemMessage(dialog, item_entries, message, wparam, lparam);
}
std::string entry_at(PelgorHandle dialog, int64_t index)
{
    std::vector<char> text(entry_limit + 2, '\0');
    // The message word carries the index in its low 32 bits and the buffer size in its high 32
    // bits: entry 3 gives 3 | (1024 << 32). The index must not be negative, or its sign bits would
    // overwrite the size.
    const uint64_t word = static_cast<uint64_t>(index) | (static_cast<uint64_t>(text.size()) << 32);
    if (entries_message(dialog, lb_get_text, word, reinterpret_cast<int64_t>(text.data())) < 0) return "";
    return text.data();
}
void insert_entry(PelgorHandle dialog, int64_t at, const std::string &text)
{
    // Inserting puts the text exactly at the given place, which a move depends on because entries
    // are applied in list order.
    entries_message(dialog, lb_insert_string, static_cast<uint64_t>(at), reinterpret_cast<int64_t>(text.c_str()));
}

void fill_view(PelgorHandle dialog, int32_t list, const std::vector<std::string> &lines)
{
    PelgorSendDlgItemMessage(dialog, list, lb_reset_content, 0, 0);
    for (const std::string &line : lines)
        PelgorSendDlgItemMessage(dialog, list, lb_add_string, 0, reinterpret_cast<int64_t>(line.c_str()));
}
void show_row(PelgorHandle dialog, int row)
{
    // The position is remembered for the next and previous buttons and for the redraw after the
    // entries are applied. The row is not checked here; go_to and the buttons check it before
    // calling.
    state.row = row;
    fill_view(dialog, item_row_view, grid_row_lines(*state.grid, row));
    set_number(dialog, item_row_number, row + 1);
}
void show_column(PelgorHandle dialog, int column)
{
    state.column = column;
    fill_view(dialog, item_column_view, grid_column_lines(*state.grid, column));
    set_number(dialog, item_column_number, column + 1);
}
int row_count() { return static_cast<int>(state.grid->rows.size()); }

// The captions follow the layout: the times lie in a row and the names in a column when
// every row is a variable, the other way round when every column is.
void set_layout_captions(PelgorHandle dialog)
{
    const bool by_columns = checked(dialog, item_by_columns);
    set_text(dialog, item_times_numbered, GetResourceString(by_columns ? msg_fmtdlg_column : msg_fmtdlg_row));
    set_text(dialog, item_subscripts_caption,
             GetResourceString(by_columns ? msg_fmtdlg_subscript_rows : msg_fmtdlg_subscript_columns));
    set_text(dialog, item_names_in_grid, GetResourceString(by_columns ? msg_fmtdlg_row : msg_fmtdlg_column));
}

// Asks for the row (rows) or column number to show; anything out of reach changes nothing.
void go_to(PelgorHandle dialog, bool rows)
{
    const char *typed = classic_text_prompt(dialog, GetResourceString(rows ? msg_fmtdlg_go_to_row : msg_fmtdlg_go_to_column),
                                            "", nullptr);
    int n = 0;
    // A cancelled prompt, text that is not a number and numbers below 1 all leave the view as it
    // is. With 12 rows, typing 12 shows index 11 and typing 13 does nothing.
    if (!typed || sscanf(typed, "%d", &n) != 1 || n < 1) return;
    if (rows && n <= row_count()) show_row(dialog, n - 1);
    if (!rows) show_column(dialog, n - 1);
}

// The field refused: message, then the field focused with its whole text selected.
void refuse_field(PelgorHandle dialog, int32_t item)
{
    report(0, msg_box_error, "%s", GetResourceString(msg_fmtdlg_invalid_field));
    // The focus is set after the message has been answered, so the user returns to the refused
    // field and can type over it.
    PelgorHandle field = PelgorGetDlgItem(dialog, item);
    PelgorSetFocus(field);
    SendMessageEmulation(field, em_set_sel, 0, -1);
}

// The typed entry joins the list when it has an entry's form: false while text stays in
// the entry field.
bool add_entry(PelgorHandle dialog)
{
    // A pending move ends here, whether or not the entry is accepted.
    state.moving = -1;
    const std::string text = item_text(dialog, item_entry, entry_limit);
    // Nothing typed counts as success, so apply_entries and accept can call this without looking
    // at the field first.
    if (text.empty()) return true;
    state.grid->changed = 1;
    // The third argument is 1 for this trial of a single entry and 0 when apply_entries runs the
    // list. Only a true result lets the text into the list box; the grid's own list gets it at the
    // next read_format_dialog.
    if (apply_substitution_file(state.grid, text, 1)) {
        entries_message(dialog, lb_add_string, 0, reinterpret_cast<int64_t>(text.c_str()));
        set_text(dialog, item_entry, "");
        return true;
    }
    report(0, msg_box_error, "%s", GetResourceString(msg_fmtdlg_bad_entry));
    PelgorHandle field = PelgorGetDlgItem(dialog, item_entry);
    PelgorSetFocus(field);
    SendMessageEmulation(field, em_set_sel, 0, -1);
    return false;
}

// Every cell back to its text as read, then the entries applied in order.
void apply_entries(PelgorHandle dialog)
{
    // The typed entry has to join the list before read_format_dialog runs, because that call
    // rebuilds the grid's substitutions from the list box. An entry that is refused stops the
    // whole run with the cells untouched.
    if (!add_entry(dialog)) return;
    if (int32_t bad = read_format_dialog(dialog)) {
        refuse_field(dialog, bad);
        return;
    }
    // A row pointer may be null and is then skipped. Clearing the old results first makes each run
    // start from the text as read, so that applying twice does not stack the substitutions.
    for (auto &row : state.grid->rows)
        if (row) row->substituted.clear();
    // The error count is reset so that the test after the loop sees just the errors of this run,
    // which are reported in one message.
    session_clear_message_count(msg_error);
    for (const std::string &entry : state.grid->substitutions) apply_substitution_file(state.grid, entry, 0);
    if (session_message_count(msg_error) != 0)
        report(0, msg_box_error, "%s", GetResourceString(msg_fmtdlg_substitution_errors));
    // Both views are rebuilt at their current positions to show the substituted cells.
    show_row(dialog, state.row);
    show_column(dialog, state.column);
}

void edit_entry(PelgorHandle dialog)
{
    const int64_t at = entries_message(dialog, lb_get_cur_sel);
    if (at < 0) return;
    // Text still in the entry field would be lost, so the user is asked first; answering no leaves
    // both the field and the list alone.
    if (!item_text(dialog, item_entry).empty() &&
        PelgorMessageBox(GetResourceString(msg_fmtdlg_replace_entry), GetResourceString(msg_fmtdlg_title),
                         box_yes_no_question) == answer_no)
        return;
    state.grid->changed = 1;
    // The text is copied out before the deletion, since the index names another entry afterwards.
    // Until it is added again the entry exists only in the field, and adding puts it through the
    // check anew.
    set_text(dialog, item_entry, entry_at(dialog, at));
    entries_message(dialog, lb_delete_string, static_cast<uint64_t>(at));
}

// A selection while an entry is flagged moves that entry to the selected place.
void entry_selected(PelgorHandle dialog)
{
    const int64_t at = entries_message(dialog, lb_get_cur_sel);
    // Without a flagged entry this is an ordinary selection and changes nothing.
    if (state.moving < 0 || at < 0) return;
    entries_message(dialog, lb_set_cur_sel, static_cast<uint64_t>(-1));
    // The entry ends at the selected index in both directions. In A B C D, moving 0 to 2 deletes
    // A, leaving B C D, and inserts at 2: B C A D. Moving 3 to 1 gives A D B C. The index needs no
    // correction for the deletion.
    const std::string moved = entry_at(dialog, state.moving);
    entries_message(dialog, lb_delete_string, static_cast<uint64_t>(state.moving));
    insert_entry(dialog, at, moved);
    state.moving = -1;
}

void load_format(PelgorHandle dialog)
{
    char *path = classic_prompt_file_name(dialog, GetResourceString(msg_fmtdlg_open_title), nullptr, prompt_open,
                                          file_kind_frm_bit, 0, 0, 0, nullptr, "frm");
    // A cancelled prompt gives null or an empty name.
    if (!path || !*path) return;
    const std::string full = expand_path(nullptr, path);
    // The file is read straight into the grid, and the controls are refilled only when that
    // succeeds. The refill also resets the changed mark.
    if (!read_format_file(state.grid, full.c_str())) {
        report(0, msg_box_error, GetResourceString(msg_fmtdlg_not_read), full.c_str());
        return;
    }
    fill_format_dialog(dialog);
}

void save_format(PelgorHandle dialog)
{
    // The controls are stored first, so that the file gets what the dialog shows; a refused field
    // stops the save before a file name is asked for.
    if (int32_t bad = read_format_dialog(dialog)) {
        refuse_field(dialog, bad);
        return;
    }
    char *path = classic_prompt_file_name(dialog, GetResourceString(msg_fmtdlg_save_title), nullptr,
                                          prompt_save_confirm, file_kind_frm_bit, 0, 0, 0, nullptr, "frm");
    if (!path || !*path) return;
    const std::string full = expand_path(nullptr, path);
    if (!write_format_file(state.grid, full.c_str()))
        report(0, msg_box_error, GetResourceString(msg_fmtdlg_not_written), full.c_str());
}

void accept(PelgorHandle dialog)
{
    // Text left in the entry field is added first, as if the add button had been pressed. A
    // refused entry keeps the dialog open instead of being dropped.
    if (!add_entry(dialog) || !item_text(dialog, item_entry).empty()) return;
    if (int32_t bad = read_format_dialog(dialog)) {
        refuse_field(dialog, bad);
        return;
    }
    // The result 1 is what run_import_format_dialog reports as accepted; the grid already holds
    // the settings by now.
    PelgorEndDialog(dialog, 1);
}

int64_t initialise(PelgorHandle dialog)
{
    // without a configured dialog font the template's own stands; a dialog no font fits
    // has been ended
    fit_dialog_to_font(dialog, 0);
    state.moving = -1;
    set_text(dialog, item_source, state.grid->source_text);
    // The settings are filled in first, then both views start at the first row and column.
    fill_format_dialog(dialog);
    show_row(dialog, 0);
    show_column(dialog, 0);
    return 1;
}

// The fields whose typing picks the choice they belong to.
void field_typed(PelgorHandle dialog, int32_t item)
{
    state.grid->changed = 1;
    switch (item) {
    case item_first_row: case item_first_column: case item_last_row: case item_last_column:
        // Typing a bound means a range is wanted, so the whole-grid box goes off and
        // read_format_dialog will then insist on valid bounds.
        check(dialog, item_whole_grid, false);
        break;
    case item_time_start: case item_time_step:
        choose(dialog, {item_times_by_name, item_times_numbered, item_times_computed}, item_times_computed);
        break;
    case item_time_index:
        choose(dialog, {item_times_by_name, item_times_numbered, item_times_computed}, item_times_numbered);
        break;
    case item_name_index: choose(dialog, {item_names_in_grid, item_names_from_file}, item_names_in_grid); break;
    case item_names_file: choose(dialog, {item_names_in_grid, item_names_from_file}, item_names_from_file); break;
    // The two skip fields belong to no choice and only mark the grid as changed.
    default: break;
    }
}

}  // namespace

void fill_format_dialog(PelgorHandle dialog)
{
    tag_import_grid *g = state.grid;
    // Indexes are 0-based in the grid and 1-based on screen. The text fields come before the boxes
    // and radios, because a change notification from setting a field runs field_typed, which could
    // alter those choices; the later checks put the grid's own choices in place.
    set_number(dialog, item_first_row, g->first_row + 1);
    set_number(dialog, item_first_column, g->first_column + 1);
    set_number(dialog, item_last_row, g->last_row + 1);
    set_number(dialog, item_last_column, g->last_column + 1);
    set_number(dialog, item_time_index, g->time_index + 1);
    set_number(dialog, item_name_index, g->name_index + 1);
    for (int i = 0; i < subscript_fields; i++) {
        // A negative index marks an unused subscript and shows as an empty field.
        const int32_t index = g->subscript_index[i];
        set_text(dialog, item_first_subscript + i, index >= 0 ? std::to_string(index + 1) : "");
    }
    set_real(dialog, item_time_start, g->time_start);
    set_real(dialog, item_time_step, g->time_step);
    set_real(dialog, item_empty_value, g->empty_value);
    set_text(dialog, item_time_name, g->time_name);
    set_text(dialog, item_names_file, g->names_file);
    set_text(dialog, item_skip_rows, g->skip_rows);
    set_text(dialog, item_skip_columns, g->skip_columns);
    check(dialog, item_whole_grid, !g->use_range);
    choose(dialog, {item_by_rows, item_by_columns}, g->by_columns ? item_by_columns : item_by_rows);
    const int32_t time_radio[] = {item_times_by_name, item_times_numbered, item_times_computed};
    // The time mode picks the radio from the table: 0 by name, 1 numbered, 2 computed. Higher
    // values are taken as 2, which keeps the index inside the table.
    choose(dialog, {item_times_by_name, item_times_numbered, item_times_computed}, time_radio[g->time_mode <= 2 ? g->time_mode : 2]);
    choose(dialog, {item_names_in_grid, item_names_from_file},
           (g->flags & grid_flag_names_file) ? item_names_from_file : item_names_in_grid);
    check(dialog, item_strip_quotes, (g->flags & grid_flag_strip_quotes) != 0);
    check(dialog, item_combine, g->combine_series != 0);
    // The list is emptied first because this also runs after a layout file is loaded, when the old
    // entries are still there.
    entries_message(dialog, lb_reset_content);
    for (const std::string &entry : g->substitutions)
        entries_message(dialog, lb_add_string, 0, reinterpret_cast<int64_t>(entry.c_str()));
    // The captions are chosen from the layout radios, so those must have been set already.
    set_layout_captions(dialog);
    // This comes last: filling the fields can raise the same notifications as typing, and
    // field_typed marks the grid as changed.
    g->changed = 0;
}

int32_t read_format_dialog(PelgorHandle dialog)
{
    // Settings are stored as they are read, and reading goes on after a refused field. A non-zero
    // result therefore still leaves the grid updated, with fallback values where a field did not
    // read.
    tag_import_grid *g = state.grid;
    int32_t bad = 0;
    auto refuse = [&bad](int32_t item) {
        // Only the first refusal is kept, so the focus goes to the first problem in reading order.
        if (!bad) bad = item;
    };
    g->use_range = checked(dialog, item_whole_grid) ? 0 : 1;
    // outside a range of its own the grid's bounds stand in for a field that does not read
    if (!read_index(dialog, item_first_row, &g->first_row)) {
        if (g->use_range) refuse(item_first_row);
        g->first_row = 0;
    }
    if (!read_index(dialog, item_first_column, &g->first_column)) {
        if (g->use_range) refuse(item_first_column);
        g->first_column = 0;
    }
    int32_t n = 0;
    // The first row must be read before this, as the last may not lie above it. With 10 rows,
    // first 3 and last 12 give 2 and n = 11, which is beyond the grid: last_row becomes 9, and the
    // field is refused if a range was asked for.
    if (read_index(dialog, item_last_row, &n) && n >= g->first_row && n < row_count()) {
        g->last_row = n;
    } else {
        if (g->use_range) refuse(item_last_row);
        g->last_row = row_count() - 1;
    }
    if (read_index(dialog, item_last_column, &n) && n >= g->first_column) {
        g->last_column = n;
    } else {
        if (g->use_range) refuse(item_last_column);
        g->last_column = g->column_count - 1;
    }
    g->time_name = item_text(dialog, item_time_name);
    if (g->time_name.empty()) refuse(item_time_name);
    g->by_columns = checked(dialog, item_by_columns) ? 1 : 0;
    // With neither of the first two radios on, the mode is 2, computed times.
    g->time_mode = checked(dialog, item_times_by_name) ? 0 : checked(dialog, item_times_numbered) ? 1 : 2;
    if (!read_index(dialog, item_time_index, &g->time_index)) {
        // The index matters only for numbered times; in the other modes an unreadable one becomes
        // 0 without complaint.
        if (g->time_mode == 1) refuse(item_time_index);
        g->time_index = 0;
    }
    double value = 0;
    // the start is kept as the sheet's times are, in single precision
    if (read_real(dialog, item_time_start, &value)) {
        // A typed 0.1 becomes about 0.100000001 here, while the step below keeps double precision.
        g->time_start = static_cast<float>(value);
    } else {
        // Start and step are required just for computed times; otherwise an unreadable one is
        // stored as missing.
        if (g->time_mode == 2) refuse(item_time_start);
        g->time_start = missing_value;
    }
    if (read_real(dialog, item_time_step, &value)) {
        g->time_step = value;
    } else {
        if (g->time_mode == 2) refuse(item_time_step);
        g->time_step = missing_value;
    }
    // The flags are built anew from these two controls, so no other bit is carried over.
    g->flags = static_cast<uint8_t>((checked(dialog, item_names_from_file) ? grid_flag_names_file : 0) |
                                    (checked(dialog, item_strip_quotes) ? grid_flag_strip_quotes : 0));
    g->combine_series = checked(dialog, item_combine) ? 1 : 0;
    // Unlike the time index, this must read in both name modes; a refused field leaves the stored
    // index as it was.
    if (!read_index(dialog, item_name_index, &g->name_index)) refuse(item_name_index);
    g->names_file = item_text(dialog, item_names_file);
    if (g->names_file.empty() && (g->flags & grid_flag_names_file)) refuse(item_names_file);
    // Used subscripts must be contiguous from the first field. With "4", "" and "6" the stored
    // indexes are 3, -1 and 5; at i = 2 the one before is negative, so field 1581, the empty one,
    // is refused.
    for (int i = 0; i < subscript_fields; i++) {
        int32_t index = -1;
        if (!read_index(dialog, item_first_subscript + i, &index)) index = -1;
        // a subscript after an empty one would be lost: the gap is the field to fill
        if (index >= 0 && i > 0 && g->subscript_index[i - 1] < 0) refuse(item_first_subscript + i - 1);
        g->subscript_index[i] = index;
    }
    const std::string empty = item_text(dialog, item_empty_value);
    // An empty field is a valid answer here, meaning that no value stands for empty cells; only
    // text that is not a number is refused.
    if (empty.empty()) {
        g->empty_value = missing_value;
    } else if (read_real(dialog, item_empty_value, &value)) {
        g->empty_value = value;
    } else {
        refuse(item_empty_value);
    }
    for (auto [item, text] : {std::pair{item_skip_rows, &g->skip_rows}, std::pair{item_skip_columns, &g->skip_columns}}) {
        *text = item_text(dialog, item);
        // Only the characters are checked, not the form of the list: "1-3,7" passes, while a space
        // or a letter is refused. An empty field passes too.
        if (text->find_first_not_of("0123456789,-") != std::string::npos) refuse(item);
    }
    // Rebuilt in list box order, which is the order in which apply_entries runs them. Text still
    // in the entry field is not included.
    g->substitutions.clear();
    const int64_t count = entries_message(dialog, lb_get_count);
    for (int64_t i = 0; i < count; i++) g->substitutions.push_back(entry_at(dialog, i));
    return bad;
}

int64_t format_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) return initialise(dialog);
    if (message != wm_command) return 0;
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    // A command word holds the control id in its low 16 bits and the notification code in the next
    // 16.
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    // Changes of edit fields are dealt with first and never reach the button switch below. Those
    // of fields not listed here are reported as unhandled.
    if (notification == notify_changed) {
        switch (item) {
        case item_first_row: case item_first_column: case item_last_row: case item_last_column:
        case item_skip_rows: case item_skip_columns: case item_time_start: case item_time_step:
        case item_time_index: case item_name_index: case item_names_file:
            field_typed(dialog, item);
            return 1;
        default: return 0;
        }
    }
    switch (item) {
    case 1: accept(dialog); return 1;
    case 2: PelgorEndDialog(dialog, 0); return 1;
    case item_go_to_row: go_to(dialog, true); return 1;
    case item_go_to_column: go_to(dialog, false); return 1;
    case item_next_row:
        // On the last row the button does nothing but still counts as handled.
        if (state.row + 1 < row_count()) show_row(dialog, state.row + 1);
        return 1;
    case item_previous_row:
        if (state.row > 0) show_row(dialog, state.row - 1);
        return 1;
    case item_next_column: show_column(dialog, state.column + 1); return 1;
    case item_previous_column:
        if (state.column > 0) show_column(dialog, state.column - 1);
        return 1;
    case item_by_rows:
    case item_by_columns: set_layout_captions(dialog); return 1;
    case item_load: load_format(dialog); return 1;
    case item_save: save_format(dialog); return 1;
    case item_add_entry: add_entry(dialog); return 1;
    case item_apply_entries: apply_entries(dialog); return 1;
    case item_delete_entry: {
        // Deleting shifts the indexes after it, so a flagged entry could no longer be found by its
        // number.
        state.moving = -1;
        const int64_t at = entries_message(dialog, lb_get_cur_sel);
        if (at >= 0) {
            entries_message(dialog, lb_delete_string, static_cast<uint64_t>(at));
            state.grid->changed = 1;
        }
        return 1;
    }
    case item_edit_entry: edit_entry(dialog); return 1;
    // With no selection the list box answers with a negative number, which is the same as nothing
    // flagged. The move itself happens at the next selection, in entry_selected.
    case item_move_entry: state.moving = static_cast<int>(entries_message(dialog, lb_get_cur_sel)); return 1;
    case item_entries:
        // Other notifications of the list, such as a double click, must not trigger a move.
        if (notification == notify_selection) entry_selected(dialog);
        return 1;
    default: return 0;
    }
}

int run_import_format_dialog(tag_import_grid *grid, PelgorHandle parent)
{
    if (!grid) return 0;
    // The state is saved and put back so that a run started while another such dialog is open
    // leaves the outer one with its own grid and position.
    format_dialog_state outer = state;
    state = format_dialog_state{};
    // Set before the dialog is created, since initialise already reads the grid. The grid is
    // edited in place with no copy taken, so it must outlive the dialog.
    state.grid = grid;
    const int64_t result =
        PelgorDialogBox(import_format_dialog_template, parent ? parent : classic_main_window(), format_dialog_proc, 0);
    state = outer;
    // Cancelling and a dialog that could not be created both give 0.
    return result == 1 ? 1 : 0;
}

// The pointer must really be a tag_import_grid, as the cast cannot check it; null gives 0. The
// main window becomes the parent.
int classic_import_layout(void *grid) { return run_import_format_dialog(static_cast<tag_import_grid *>(grid), nullptr); }
