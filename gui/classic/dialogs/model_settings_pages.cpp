// The controls of the model settings pages that edit the dialog's fields.
#include "gui/classic/dialogs/model_settings_pages.h"

#include <cstdio>
#include <iterator>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Ids of the controls that the functions below reach through the PelgorDlgItem calls. Each page
// has its own controls, so the show and take function of a page must be given the handle of that
// page; the ids have to match its template.
enum : int32_t {
    item_tolerance_absolute = 1975,
    item_tolerance_relative = 1976,
    item_date_label = 1753,
    item_date_format = 1754,
    item_date_year = 1755,
    item_date_day = 1756,
    item_date_month = 1757,
    item_date_unit = 1758,
    item_notes = 861,
    item_no_unused_warning = 1979,
    item_password = 867,
    item_password_again = 875,
    item_alias_add = 1728,
    item_alias_delete = 1729,
    item_alias_value = 1730,
    item_alias_browse = 1731,
    item_alias_list = 1732,
    item_alias_edit = 1733,
    item_alias_name = 1734,
    item_equation_order = 1987,
    item_equation_text = 1988,
    item_own_file = 1989,
    item_own_file_path = 1992,
    item_own_file_browse = 1993,
    item_view_zoom = 1998,
    item_side_file = 2011,
    item_no_view_scroll = 2012,
};
// the controls the own-settings-file box enables
constexpr int32_t own_file_items[] = {1991, 1992, 1993, 1994, 1995};
// The notification code a list box sends with its command on a double click; alias_command
// compares it for the alias list.
constexpr uint32_t list_double_click = 2;
// How many rows show_time_extras puts into the hidden date lists. The row index is the stored
// value, so these bounds are also the range that take_time_extras can read back.
constexpr int n_date_units = 6, n_months = 12, n_days = 31;
// Shown while a password is stored: never the password itself.
constexpr const char *password_mask = "****";

// Reads a control's text through a fixed buffer that starts as an empty string, so a call that
// writes nothing gives "". The 4096 bytes include the terminator.
std::string text_of(PelgorHandle page, int32_t item)
{
    char text[4096] = "";
    PelgorGetDlgItemText(page, item, text, sizeof text);
    return text;
}

// Compares with 1 instead of testing for nonzero, so the third state of a three-state box (2)
// counts as off.
bool checked(PelgorHandle page, int32_t item) { return PelgorIsDlgButtonChecked(page, item) == 1; }
void check(PelgorHandle page, int32_t item, bool on) { PelgorCheckDlgButton(page, item, on ? 1 : 0); }

void add_choice(PelgorHandle page, int32_t item, const char *text)
{
    PelgorSendDlgItemMessage(page, item, cb_add_string, 0, reinterpret_cast<int64_t>(text));
}
// A negative index selects the first row instead of clearing the selection. An index past the last
// row is not caught here, which is why show_file_fields checks the range before it calls.
void choose(PelgorHandle page, int32_t item, int index)
{
    PelgorSendDlgItemMessage(page, item, cb_set_cur_sel, static_cast<uint64_t>(index < 0 ? 0 : index), 0);
}
// The counterpart of choose: a list with no selection answers with a negative index, which is read
// as row 0.
int chosen(PelgorHandle page, int32_t item)
{
    const int64_t index = PelgorSendDlgItemMessage(page, item, cb_get_cur_sel, 0, 0);
    return index < 0 ? 0 : static_cast<int>(index);
}

// Six significant digits, so the text can hold less than the value: 0.0012345678 becomes
// "0.00123457". take_time_extras compares these texts to tell an edited value from one that was
// merely shown.
std::string number_text(double value)
{
    char text[64];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

// A number field: empty is 0; anything but one number takes the focus and fails.
bool read_number(PelgorHandle page, int32_t item, double *value)
{
    // Takes the whole text first, so that a blank field can be told from one holding something
    // that is not a number.
    const std::string text = text_of(page, item);
    if (text.find_first_not_of(" \t") == std::string::npos) {
        *value = 0;
        return true;
    }
    char extra = 0;
    // The extra character detects trailing text. "0.5" and "0.5 " convert one item and pass;
    // "0.5x" converts two and "abc" none, and both fail. In the "0.5x" case value has already been
    // written, so a caller must not use it after false.
    if (sscanf(text.c_str(), "%lg %c", value, &extra) == 1) return true;
    PelgorSetFocus(PelgorGetDlgItem(page, item));
    return false;
}

// Greys or frees the path controls together, so they follow the own-settings-file box. An id the
// page does not have is passed over.
void enable_own_file(PelgorHandle page, bool on)
{
    for (int32_t item : own_file_items)
        if (PelgorHandle control = PelgorGetDlgItem(page, item)) PelgorEnableWindow(control, on ? 1 : 0);
}

// Reads one row in two steps, length first and text second, so a line of any length fits. A
// negative length, the answer for a row that does not exist, gives "".
std::string list_line(PelgorHandle page, int32_t item, int64_t row)
{
    const int64_t length = PelgorSendDlgItemMessage(page, item, lb_get_text_len, static_cast<uint64_t>(row), 0);
    if (length < 0) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The row goes into the low half of wparam and the buffer size into the high half. For row 3
    // with a line of 10 bytes that is 3 and 11, the terminator being counted.
    PelgorSendDlgItemMessage(page, item, lb_get_text, static_cast<uint64_t>(row) | (uint64_t{text.size()} << 32),
                             reinterpret_cast<int64_t>(text.data()));
    // Drops the byte reserved for the terminator, so the string's size is the line's length again.
    text.resize(static_cast<size_t>(length));
    return text;
}

// Turns the name and value fields into one list line. It serves the Add button and also
// take_alias_fields, so it has to be harmless when nothing was typed.
void add_alias(PelgorHandle page)
{
    const std::string name = text_of(page, item_alias_name), value = text_of(page, item_alias_value);
    // A name of nothing but question marks and spaces counts as no name: no line is added and both
    // fields stay as they are.
    if (name.find_first_not_of("? ") == std::string::npos) return;
    const std::string line = alias_line(name, value);
    PelgorSendDlgItemMessage(page, item_alias_list, lb_add_string, 0, reinterpret_cast<int64_t>(line.c_str()));
    // Emptying the fields keeps the same entry from being added a second time when the page is
    // left.
    PelgorSetDlgItemText(page, item_alias_name, "");
    PelgorSetDlgItemText(page, item_alias_value, "");
}

// Moves the selected line out of the list and into the fields. It returns to the list through Add
// or when take_alias_fields adds what the fields hold.
void edit_alias(PelgorHandle page)
{
    const int64_t row = PelgorSendDlgItemMessage(page, item_alias_list, lb_get_cur_sel, 0, 0);
    if (row < 0) return;
    // A name still in the field would be overwritten, so the user is asked first; a zero answer
    // leaves list and fields unchanged.
    if (!text_of(page, item_alias_name).empty() &&
        !message_box_printf("%s", GetResourceString(msg_settings_aliases_replace)))
        return;
    std::string name, value;
    // The line has to be read before the row is deleted below, since the following rows then move
    // up by one.
    split_alias_line(list_line(page, item_alias_list, row), &name, &value);
    PelgorSetDlgItemText(page, item_alias_name, name.c_str());
    PelgorSetDlgItemText(page, item_alias_value, value.c_str());
    PelgorSendDlgItemMessage(page, item_alias_list, lb_delete_string, static_cast<uint64_t>(row), 0);
}

// Puts the picked file into the value field and leaves the name alone. A null or empty answer from
// the prompt changes nothing.
void browse_alias_file(PelgorHandle page, const std::string &model_folder)
{
    const char *path = prompt_file_name(GetResourceString(msg_settings_aliases_browse_title), "", 1, 2048, 0, 0, 0, 0,
                                        nullptr);
    if (!path || !*path) return;
    std::string chosen = path;
    std::string folder = model_folder;
    // The closing slash makes the comparison stop at a folder boundary: with "/m/proj" as the
    // model folder, "/m/project/a.txt" must not count as inside it.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // With the folder "/m/proj/" the file "/m/proj/data/a.txt" becomes "data/a.txt". A path
    // elsewhere stays complete, and so does every path when the model folder is empty.
    if (!folder.empty() && chosen.compare(0, folder.size(), folder) == 0) chosen = chosen.substr(folder.size());
    PelgorSetDlgItemText(page, item_alias_value, chosen.c_str());
}

}  // namespace

void show_time_extras(PelgorHandle page, const tag_settings_fields &f)
{
    PelgorSetDlgItemText(page, item_tolerance_absolute, number_text(f.tolerance[0]).c_str());
    PelgorSetDlgItemText(page, item_tolerance_relative, number_text(f.tolerance[1]).c_str());
    // hidden, but carried through as they are
    PelgorSetDlgItemText(page, item_date_label, f.date_label.c_str());
    PelgorSetDlgItemText(page, item_date_format, f.date_format.c_str());
    PelgorSetDlgItemText(page, item_date_year, std::to_string(f.base_year).c_str());
    // The rows are numbered from 0 while their texts start at 1, so a base_day of 0 selects the
    // row reading "1". take_time_extras stores the row index, not the text, and the value comes
    // back as it went in.
    for (int day = 1; day <= n_days; day++) add_choice(page, item_date_day, std::to_string(day).c_str());
    for (int month = 1; month <= n_months; month++) add_choice(page, item_date_month, std::to_string(month).c_str());
    for (int unit = 0; unit < n_date_units; unit++) add_choice(page, item_date_unit, std::to_string(unit).c_str());
    choose(page, item_date_day, f.base_day);
    choose(page, item_date_month, f.base_month);
    choose(page, item_date_unit, f.date_unit);
}

bool take_time_extras(PelgorHandle page, tag_settings_fields *f)
{
    // Both tolerances are read into locals first: when either field is refused, nothing in f has
    // changed and the page can stay open.
    double absolute = 0, relative = 0;
    if (!read_number(page, item_tolerance_absolute, &absolute) || !read_number(page, item_tolerance_relative, &relative))
        return false;
    // "%g" shows six digits: a value shown and left alone keeps all of its own
    if (number_text(absolute) != number_text(f->tolerance[0])) f->tolerance[0] = absolute;
    // A stored 0.0012345678 is shown as 0.00123457. Read back, that formats to the same text, so
    // the stored value stays; typing 0.002 gives another text and replaces it.
    if (number_text(relative) != number_text(f->tolerance[1])) f->tolerance[1] = relative;
    f->date_label = text_of(page, item_date_label);
    f->date_format = text_of(page, item_date_format);
    // atoi gives 0 for a text without a leading number, so this field cannot refuse the page as
    // the tolerances can.
    f->base_year = atoi(text_of(page, item_date_year).c_str());
    f->base_day = chosen(page, item_date_day);
    f->base_month = chosen(page, item_date_month);
    f->date_unit = chosen(page, item_date_unit);
    return true;
}

void show_info_fields(PelgorHandle page, const tag_settings_fields &f, bool notes_locked, bool passwords_allowed)
{
    PelgorSetDlgItemText(page, item_notes, f.notes.c_str());
    if (notes_locked) PelgorEnableWindow(PelgorGetDlgItem(page, item_notes), 0);
    check(page, notes_at_start_box.item, option_box_checked(notes_at_start_box, f.options));
    check(page, item_no_unused_warning, f.no_unused_warning);
    // Both fields get the same mask, so they agree with each other until the user types in one of
    // them.
    for (int32_t item : {item_password, item_password_again}) {
        if (f.has_password) PelgorSetDlgItemText(page, item, password_mask);
        PelgorEnableWindow(PelgorGetDlgItem(page, item), passwords_allowed ? 1 : 0);
    }
}

bool take_info_fields(PelgorHandle page, bool password_changed, tag_settings_fields *f)
{
    // Without a change the password members of f keep what an earlier visit to the page put there.
    if (password_changed) {
        const std::string text = text_of(page, item_password), again = text_of(page, item_password_again);
        // Tested before anything is stored, so a refusal leaves the notes and boxes of f unchanged
        // too.
        if (text != again) {
            report(0, msg_box_error, "%s", GetResourceString(msg_settings_passwords_differ));
            PelgorSetFocus(PelgorGetDlgItem(page, item_password));
            return false;
        }
        // both emptied: the model keeps no password; the mask left as it was keeps it
        f->new_password = text == password_mask ? std::string() : text;
        // Three outcomes: "abc" twice sets new_password and leaves this false; two empty fields
        // give an empty new_password and true; "****" twice gives an empty new_password and false,
        // which means no change.
        f->remove_password = text.empty();
    }
    f->notes = text_of(page, item_notes);
    set_option_box(notes_at_start_box, checked(page, notes_at_start_box.item), f->options);
    f->no_unused_warning = checked(page, item_no_unused_warning);
    return true;
}

void show_sketch_fields(PelgorHandle page, const tag_settings_fields &f)
{
    for (const tag_option_box &box : sketch_option_boxes) {
        check(page, box.item, option_box_checked(box, f.options));
        // Boxes with a kept_label take their caption from the language file and are disabled: they
        // show a state but cannot be clicked.
        if (!box.kept_label) continue;
        PelgorSetDlgItemText(page, box.item, GetResourceString(box.kept_label));
        PelgorEnableWindow(PelgorGetDlgItem(page, box.item), 0);
    }
}

void take_sketch_fields(PelgorHandle page, tag_settings_fields *f)
{
    // Disabled boxes are read as well; since they cannot be clicked, they give back the state
    // show_sketch_fields set.
    for (const tag_option_box &box : sketch_option_boxes) set_option_box(box, checked(page, box.item), f->options);
}

void show_alias_fields(PelgorHandle page, const tag_settings_fields &f)
{
    // Emptied first, so showing the page again does not list the aliases twice.
    PelgorSendDlgItemMessage(page, item_alias_list, lb_reset_content, 0, 0);
    for (const std::string &line : f.aliases)
        PelgorSendDlgItemMessage(page, item_alias_list, lb_add_string, 0, reinterpret_cast<int64_t>(line.c_str()));
}

void take_alias_fields(PelgorHandle page, tag_settings_fields *f)
{
    // Has to come before the list is read, or an entry still in the fields would be missing from
    // f->aliases.
    add_alias(page);
    // The vector is rebuilt from the list, so deleted rows disappear and the order is the one the
    // list shows.
    f->aliases.clear();
    const int64_t count = PelgorSendDlgItemMessage(page, item_alias_list, lb_get_count, 0, 0);
    for (int64_t row = 0; row < count; row++) f->aliases.push_back(list_line(page, item_alias_list, row));
}

bool alias_command(PelgorHandle page, int32_t item, uint32_t notification, const std::string &model_folder)
{
    switch (item) {
    case item_alias_add: add_alias(page); return true;
    case item_alias_delete: {
        const int64_t row = PelgorSendDlgItemMessage(page, item_alias_list, lb_get_cur_sel, 0, 0);
        // A negative row means nothing is selected, and Delete then does nothing.
        if (row >= 0) PelgorSendDlgItemMessage(page, item_alias_list, lb_delete_string, static_cast<uint64_t>(row), 0);
        return true;
    }
    case item_alias_browse: browse_alias_file(page, model_folder); return true;
    case item_alias_edit: edit_alias(page); return true;
    case item_alias_list:
        // The list's other notifications, such as a changed selection, need no action but still
        // count as handled.
        if (notification == list_double_click) edit_alias(page);
        return true;
    default: return false;
    }
}

void show_file_fields(PelgorHandle page, const tag_settings_fields &f)
{
    // The row index is the stored value in all three lists, so the order of these messages must
    // not change: for equation_order row 0 is by group and row 1 by name.
    for (int32_t message : {msg_gui_reform_by_group, msg_gui_reform_by_name})
        add_choice(page, item_equation_order, GetResourceString(message));
    for (int32_t message : {msg_gui_reform_as_typed, msg_gui_reform_parsed, msg_gui_reform_squeezed})
        add_choice(page, item_equation_text, GetResourceString(message));
    for (int32_t message : {msg_gui_ms_view_zoom_own, msg_gui_ms_view_zoom_5, msg_gui_ms_view_zoom_100})
        add_choice(page, item_view_zoom, GetResourceString(message));
    // the file's order is 0 by group, any other value sorted
    choose(page, item_equation_order, f.equation_order ? 1 : 0);
    // Values from the file outside 0 to 2 have no row and show as row 0.
    choose(page, item_equation_text, f.equation_text_mode >= 0 && f.equation_text_mode <= 2 ? f.equation_text_mode : 0);
    choose(page, item_view_zoom, f.view_zoom_form >= 0 && f.view_zoom_form <= 2 ? f.view_zoom_form : 0);
    check(page, item_side_file, f.separate_working);
    check(page, item_no_view_scroll, f.no_view_scroll);
    // No separate flag exists for the own settings file: a path that is not empty is what ticks
    // the box and enables the path controls.
    check(page, item_own_file, !f.settings_path.empty());
    PelgorSetDlgItemText(page, item_own_file_path, f.settings_path.c_str());
    enable_own_file(page, !f.settings_path.empty());
}

void take_file_fields(PelgorHandle page, tag_settings_fields *f)
{
    // If the file gave 5, row 1 was shown. Left alone, 1 equals 1 and the 5 stays; choosing by
    // group gives 0, which differs and is stored.
    const int order = chosen(page, item_equation_order);
    // an order the file gave other than 1 still means sorted: kept unless changed
    if (order != (f->equation_order ? 1 : 0)) f->equation_order = order;
    f->equation_text_mode = chosen(page, item_equation_text);
    f->view_zoom_form = chosen(page, item_view_zoom);
    f->separate_working = checked(page, item_side_file);
    f->no_view_scroll = checked(page, item_no_view_scroll);
    // Clearing the box drops the path even though its text is still in the field. A ticked box
    // with an empty field ends up the same as a cleared one. The path is cut to 259 bytes.
    f->settings_path = checked(page, item_own_file) ? text_of(page, item_own_file_path).substr(0, 259) : "";
}

bool file_command(PelgorHandle page, int32_t item)
{
    if (item == item_own_file) {
        // Ticking changes just which controls are enabled; the path reaches the fields in
        // take_file_fields.
        enable_own_file(page, checked(page, item_own_file));
        return true;
    }
    if (item != item_own_file_browse) return false;
    const std::string current = text_of(page, item_own_file_path);
    const char *path =
        prompt_file_name(GetResourceString(msg_settings_own_file_title), current.c_str(), 3, 0, 0, 0, 0, 0, "ini");
    // A cancelled prompt keeps the path that was there.
    if (path && *path) PelgorSetDlgItemText(page, item_own_file_path, path);
    return true;
}
