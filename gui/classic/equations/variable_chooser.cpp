// The classic variable chooser dialog and its page form: filling the list by filter or
// category, completing a typed start from the list, the information line, and the layout.
#include "gui/classic/equations/variable_chooser.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_number_fields.h"
#include "engine/edit/equation_edit_block.h"
#include "gui/classic/main/sketch_sliders.h"
#include "engine/model/display_names.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/scratch.h"
#include "engine/session/equation_edit_slot.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// One dialog procedure drives two windows over the same controls: a modal chooser that returns a
// name and a modeless page that sets the workbench variable. Messages pass through chooser_proc to
// initialise, command and the layout, and they share the single chooser record. The searches
// return a count, and show_listed then fetches the names and puts them into the list. Typing moves
// the list's selection, and accept uses it to complete the typed text. classic_variable_chooser
// fills the record before the modal loop and reads the result from it afterwards.
enum : int32_t {
    item_ok = 1,
    item_cancel = 2,
    item_name_label = 514,
    item_category_label = 515,
    item_info = 1715,
    item_as_typed = 1716,
    item_list = 1717,
    item_name = 1718,
    item_accept = 1719,
    item_focus_name = 1720,
    item_hidden = 1721,
    item_category = 1722,
};
// The notification is the high word of a command's wparam. The list and the category combo both
// report a new selection as 1; the name box reports a changed text as 768.
constexpr uint32_t notify_selection = 1, notify_changed = 768;
constexpr uint32_t wm_show_window = 24;
constexpr int group_row = 7;  // the group category of picker_categories
// This proves only that row 7 exists. That the row is the group category has to be kept by hand
// when picker_categories is reordered.
static_assert(n_picker_categories > group_row);
constexpr size_t longest_name = 1024;

// One record serves the modal dialog and the page alike. rect holds left, top, width and height,
// and a width of 0 means that no size has been saved yet. Of the list_refresh values only 1 asks
// for work.
struct chooser_state {
    std::string title;
    std::string initial;
    std::string filter;  // remembered between openings
    int category = 0;    // -k fixes the list to row k
    bool strict = false; // a category lists exactly its type: constants without the unchangeable ones
    std::string result;
    PelgorHandle dialog = nullptr;
    int32_t rect[4] = {0, 0, 0, 0};
    PelgorHandle page = nullptr;
    int8_t list_refresh = 0;  // page: 1 the list is filled again at the next activation
} chooser;

// The model of the equation being edited while an editor is open, else the current one.
model_hnd chooser_model()
{
    const tag_seq_head *edited = seq_head(edit_block_of(session_equation_edit_slot()));
    return edited && edited->model ? edited->model : session_model();
}

void move(PelgorHandle window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    PelgorSetWindowPos(window, nullptr, x, y, width, height, 0);
}

bool is_page(PelgorHandle dialog) { return dialog == chooser.page; }
// A fixed list is stored as the negated row, so the group category in row 7 becomes -7. Rows 0 and
// -1 do not count as fixed.
bool category_fixed() { return chooser.category < -1; }

std::string item_text(PelgorHandle dialog, int32_t item)
{
    char text[longest_name + 1] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}

void focus_name(PelgorHandle dialog)
{
    PelgorHandle name = PelgorGetDlgItem(dialog, item_name);
    PelgorSetFocus(name);
    // The whole text is selected, so that the next key typed replaces it.
    SendMessageEmulation(name, em_set_sel, 0, 32767);
}

int combo_row(PelgorHandle dialog)
{
    // A combo without a selection reports a negative row, which counts as row 0.
    const int64_t row = PelgorSendDlgItemMessage(dialog, item_category, cb_get_cur_sel, 0, 0);
    return row < 0 ? 0 : static_cast<int>(row);
}

// The list shows the names the last list fill handed on; none when it listed nothing.
void show_listed(PelgorHandle dialog, int listed)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, item_list);
    SendMessageEmulation(list, lb_reset_content, 0, 0);
    char **names = nullptr;
    // listed only tells whether there is something to show; the number of rows comes from
    // shown_variable_names. With 0 the list stays empty after the reset above.
    const int n = listed > 0 ? shown_variable_names(&names) : 0;
    for (int i = 0; i < n; i++)
        if (names[i]) SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>(names[i]));
    // The page's list shows the workbench variable selected: a list given the focus with
    // nothing selected selects its first row, which the page would take as the user's pick.
    if (!is_page(dialog)) return;
    const char *workbench = format_workbench_variable(-1);
    const int64_t row = workbench && *workbench
                            ? SendMessageEmulation(list, lb_find_string_exact, static_cast<uint64_t>(-1),
                                                   reinterpret_cast<int64_t>(workbench))
                            : -1;
    if (row >= 0) SendMessageEmulation(list, lb_set_cur_sel, static_cast<uint64_t>(row), 0);
}

void fill_matching(PelgorHandle dialog, const char *pattern)
{
    model_hnd model = chooser_model();
    // The search returns a count and leaves its names for shown_variable_names, so show_listed has
    // to follow at once, before another search. Without a model the list is just emptied.
    show_listed(dialog, model ? find_variables_matching(model, pattern, 0, 1) : 0);
}

// row is an index into picker_categories, which is also the combo's row, and not a symbol type.
void fill_category(PelgorHandle dialog, int row)
{
    model_hnd model = chooser_model();
    show_listed(dialog, model ? list_variables_of_category(model, row, chooser.strict ? 1 : 0) : 0);
}

// The list item at index in scratch memory; null for none.
char *list_item(PelgorHandle dialog, int64_t index)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, item_list);
    const int64_t length = SendMessageEmulation(list, lb_get_text_len, static_cast<uint64_t>(index), 0);
    if (index < 0 || length < 0) return nullptr;
    // Room for four bytes for each character counted, plus the terminator: a length of 10 gives 41
    // bytes. The same size is passed to the copy below.
    auto *text = static_cast<char *>(scratch_alloc(static_cast<size_t>(length) * 4 + 1));
    if (!text) return nullptr;
    PelgorListBoxGetText(list, static_cast<int32_t>(index), text, static_cast<uint32_t>(length) * 4 + 1);
    return text;
}

bool starts_nocase(const char *text, const std::string &prefix)
{
    // Both sides are copied because fold_case takes writable text. The size test rejects a text
    // shorter than the prefix, as "ab" for "abc"; an empty prefix fits every text.
    std::string start = std::string(text).substr(0, prefix.size()), wanted = prefix;
    return start.size() == wanted.size() && std::strcmp(fold_case(start.data()), fold_case(wanted.data())) == 0;
}

// The first item that starts with prefix, without regard to case; -1 for none.
int64_t find_prefix(PelgorHandle dialog, const char *prefix)
{
    const int64_t n = PelgorSendDlgItemMessage(dialog, item_list, lb_get_count, 0, 0);
    for (int64_t i = 0; i < n; i++) {
        const char *item = list_item(dialog, i);
        if (item && starts_nocase(item, prefix)) return i;
    }
    return -1;
}

// The selected name, normalised as a variable name unless group_check finds the group
// category chosen; null when nothing is selected.
char *selected_list_name(PelgorHandle dialog, bool group_check)
{
    char *text = list_item(dialog, PelgorSendDlgItemMessage(dialog, item_list, lb_get_cur_sel, 0, 0));
    // In the group category the row is a group's name and is handed back as listed, without
    // normalising.
    if (!text || (group_check && combo_row(dialog) == group_row)) return text;
    return normalize_name(text, 0, 1);  // a listed element keeps its subscripts
}

void save_chooser_state(PelgorHandle dialog)
{
    // A fixed category is left alone: the combo shows a row that the caller imposed, and storing
    // it would lose the sign that marks it as fixed.
    if (!category_fixed()) chooser.category = combo_row(dialog);
    PelgorRect r{};
    PelgorGetWindowRect(dialog, &r);
    // The corners become a position and a size: a window from 100, 80 to 500, 380 is kept as 100,
    // 80, 400, 300.
    chooser.rect[0] = r.left;
    chooser.rect[1] = r.top;
    chooser.rect[2] = r.right - r.left;
    chooser.rect[3] = r.bottom - r.top;
}

// Each control from the bottom up: the buttons' row, the information line, the category
// row, the name row; the list takes what is left above.
void layout_variable_chooser(PelgorHandle dialog)
{
    PelgorRect client{};
    PelgorGetClientRect(dialog, &client);
    const int32_t width = client.right, height = client.bottom;
    // Gives a control's current size, or null when the template lacks the control, and then w and
    // h keep their former values. Controls keep their own sizes here except where a width is
    // stretched to the window.
    auto size_of = [dialog](int32_t item, int32_t *w, int32_t *h) {
        PelgorRect r{};
        PelgorHandle control = PelgorGetDlgItem(dialog, item);
        if (!control) return static_cast<PelgorHandle>(nullptr);
        PelgorGetWindowRect(control, &r);
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return control;
    };
    int32_t w = 0, h = 0;
    PelgorHandle accept = size_of(item_accept, &w, &h);
    // A template without the accept button uses OK in its place. With neither there is no bottom
    // row to build on, and nothing is moved.
    if (!accept) accept = size_of(item_ok, &w, &h);
    if (!accept) return;
    const int32_t y0 = height - h - 1;
    move(accept, 4, y0, w, h);
    const int32_t a = 4 + w;
    int32_t b = width - 4;
    if (PelgorHandle cancel = size_of(item_cancel, &w, &h)) {
        b = width - w - 4;
        move(cancel, b, y0, w, h);
    }
    // Centred in the gap between the outer buttons: in a width of 400 with buttons 60 wide, a is
    // 64 and b is 336, so the left edge is at 170.
    if (PelgorHandle typed = size_of(item_as_typed, &w, &h)) move(typed, (a + b - w) / 2, y0, w, h);
    int32_t y = y0;
    // The same condition as in initialise, which hides the information line when there is no
    // initial name; its row is then left to the list.
    if (!chooser.initial.empty() && !is_page(dialog))
        if (PelgorHandle info = size_of(item_info, &w, &h)) {
            y -= h + 1;
            move(info, 0, y, width, h);
        }
    int32_t label_x = width;
    if (PelgorHandle combo = size_of(item_category, &w, &h)) {
        y -= h + 1;
        move(combo, width - w - 1, y, w, h);
        label_x = width - w - 1;
        int32_t lw = 0, lh = 0;
        if (PelgorHandle label = size_of(item_category_label, &lw, &lh)) {
            label_x -= lw + 1;
            move(label, label_x, y, lw, lh);
        }
        if (PelgorHandle hidden = size_of(item_hidden, &lw, &lh)) move(hidden, 1, y, label_x - 4, lh * 10);
    }
    int32_t lw = 0, lh = 0, x = 1;
    if (PelgorHandle label = size_of(item_name_label, &lw, &lh)) {
        PelgorHandle name = size_of(item_name, &w, &h);
        // The row is as high as the taller of label and name box, and a lower label is centred
        // against the box: heights 16 and 22 put the label 3 pixels down.
        y -= (h > lh ? h : lh) + 1;
        move(label, 1, y + (h > lh ? (h - lh) / 2 : 0), lw, lh);
        x = 1 + lw + 1;
        if (name) move(name, x, y, width - x, h);
    }
    if (PelgorHandle list = PelgorGetDlgItem(dialog, item_list)) move(list, 0, 0, width, y - 1);
    PelgorInvalidateRect(dialog, nullptr, 1);
}

int64_t initialise(PelgorHandle dialog, bool page)
{
    fit_dialog_to_font(dialog, page ? 1 : -2);  // without a dialog font the template's stays
    PelgorHandle combo = PelgorGetDlgItem(dialog, item_category);
    // Rows are added in table order because the rest of the code uses a combo row directly as an
    // index into picker_categories.
    for (const tag_picker_category &row : picker_categories)
        SendMessageEmulation(combo, cb_add_string, 0, reinterpret_cast<int64_t>(GetResourceString(row.label)));
    PelgorShowWindow(PelgorGetDlgItem(dialog, item_hidden), 0);
    if (page) {
        // Set before the list is filled: show_listed asks is_page whether to select the workbench
        // variable.
        chooser.page = dialog;
        SendMessageEmulation(combo, cb_set_cur_sel, 0, 0);
        PelgorSetDlgItemText(dialog, item_name, "*");
        fill_matching(dialog, "*");
    } else {
        chooser.dialog = dialog;
        if (!chooser.title.empty()) PelgorSetWindowText(dialog, chooser.title.c_str());
        std::string start = "*";
        if (category_fixed()) {
            SendMessageEmulation(combo, cb_set_cur_sel, static_cast<uint64_t>(-chooser.category), 0);
            fill_category(dialog, -chooser.category);
            // The user cannot leave a fixed category, and is_filter refuses wildcards there, so
            // the name box starts empty instead of with an asterisk.
            PelgorEnableWindow(combo, 0);
            start.clear();
        } else if (chooser.category <= 0 || chooser.category >= n_picker_categories) {
            SendMessageEmulation(combo, cb_set_cur_sel, 0, 0);
            // Row 0 opens with the remembered filter, or with all names when there is none.
            // Categories out of range also end up here.
            if (!chooser.filter.empty()) start = chooser.filter;
            fill_matching(dialog, start.c_str());
        } else {
            SendMessageEmulation(combo, cb_set_cur_sel, static_cast<uint64_t>(chooser.category), 0);
            fill_category(dialog, chooser.category);
        }
        if (chooser.rect[2] > 0) {
            int32_t screen_w = 0, screen_h = 0;
            classic_screen_size(&screen_w, &screen_h);
            // The old position is used only when its corner lies at least 10 pixels inside the
            // right and lower screen edges. On a screen 1920 wide a left edge of 1915 fails, and
            // the dialog stays where it opened but still takes the saved size.
            const bool placed = chooser.rect[0] > 0 && chooser.rect[1] > 0 && chooser.rect[0] < screen_w - 10 &&
                                chooser.rect[1] < screen_h - 10;
            PelgorRect now{};
            PelgorGetWindowRect(dialog, &now);
            move(dialog, placed ? chooser.rect[0] : now.left, placed ? chooser.rect[1] : now.top,
                             chooser.rect[2], chooser.rect[3]);
        }
        if (!chooser.initial.empty()) {
            PelgorSetDlgItemText(dialog, item_name, chooser.initial.c_str());
            show_variable_info(dialog, item_name, item_info, nullptr);
        } else {
            PelgorSetDlgItemText(dialog, item_name, start.c_str());
            PelgorShowWindow(PelgorGetDlgItem(dialog, item_info), 0);
        }
    }
    // Comes after the saved size is applied and the page or dialog state is set, because the
    // layout reads both.
    layout_variable_chooser(dialog);
    focus_name(dialog);
    // By the Windows dialog convention 0 says that the focus has been placed already, so the
    // default control does not take it.
    return 0;
}

bool is_filter(const std::string &text)
{
    // A leading number sign or quotation mark makes the text a name even with an asterisk in it,
    // as a quoted name may contain one.
    return text.find('*') != std::string::npos && text[0] != '#' && text[0] != '"' && !category_fixed();
}

// The typed start of a listed name that is no variable itself stands for the selected name.
std::string completed(PelgorHandle dialog, const std::string &typed)
{
    std::string copy = typed;
    // A subscripted text or an existing variable is taken literally. Otherwise typing "price"
    // could turn into a longer name that merely begins with it.
    if (typed.find('[') != std::string::npos || find_symbol(chooser_model(), copy.data(), 0)) return typed;
    const char *selected = selected_list_name(dialog, true);
    if (!selected) return typed;
    // A listed name may be quoted while the user typed no quote, so the opening quote is skipped
    // for the comparison. With "Birth rate" selected, "bir" gives the full name; a selection that
    // does not begin with the typed text is ignored.
    const char *bare = *selected == '"' ? selected + 1 : selected;
    if (starts_nocase(bare, typed)) return selected;
    return typed;
}

// A group's name lists its members; false (with a message) for any other text.
bool list_group(PelgorHandle dialog, const std::string &text)
{
    model_hnd model = chooser_model();
    std::string copy = text;
    const uint32_t sym = model ? find_symbol(model, copy.data(), 0) : 0;
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    uint32_t *members = nullptr;
    // A symbol that is not a group counts as having no members, so it takes the same way out as an
    // unknown name or an empty group.
    const int n = e && e->type == GROUP ? collect_group_members(model, sym, &members) : 0;
    if (n <= 0) {
        report(0, msg_box_error, GetResourceString(msg_chooser_no_group), text.c_str());
        return false;
    }
    // Hands the members on as the current names, which show_listed then reads like those of a
    // search.
    show_variable_names(model, members, n, 1);
    show_listed(dialog, n);
    return true;
}

void accept(PelgorHandle dialog, int32_t item)
{
    const bool page = is_page(dialog);
    std::string text = item_text(dialog, item_name);
    // A filter is tested first, since it must refill the list and never become a result. Row 0 is
    // chosen with it, so that the combo no longer names a category the list does not show.
    if (is_filter(text)) {
        if (!page) chooser.filter = text;
        SendMessageEmulation(PelgorGetDlgItem(dialog, item_category), cb_set_cur_sel, 0, 0);
        fill_matching(dialog, text.c_str());
        return;
    }
    // The as-typed button skips the completion, which lets the user give a name that is only the
    // beginning of a listed one.
    if (item != item_as_typed) text = completed(dialog, text);
    if (page) {
        set_workbench_variable_from_text(text.c_str(), 0, static_cast<int>(text.size()), 1, 0, 1, nullptr);
        return;
    }
    // Stored before the dialog ends, while its window and combo can still be read.
    save_chooser_state(dialog);
    // Tested before the group row: in a list fixed to groups the group's name itself is the
    // answer, whereas in the freely chosen group category it opens the group's members and the
    // dialog stays.
    if (category_fixed()) {
        chooser.result = text;
        PelgorEndDialog(dialog, 1);
        return;
    }
    if (combo_row(dialog) == group_row) {
        list_group(dialog, text);
        return;
    }
    const char *name = normalize_name(text.data(), 0, 1);
    // A text that cannot be normalised ends the dialog with an empty name, which is not the same
    // as the null of a cancelled one.
    chooser.result = name ? name : "";
    PelgorEndDialog(dialog, 1);
}

int64_t command(PelgorHandle dialog, int32_t item, uint32_t notification)
{
    const bool page = is_page(dialog);
    switch (item) {
    case item_ok:
    case item_as_typed:
    case item_accept:
        accept(dialog, item);
        return 1;
    case item_cancel:
        // The page has nothing to cancel and only swallows the command. The modal dialog keeps its
        // category and place even when cancelled.
        if (!page) {
            save_chooser_state(dialog);
            PelgorEndDialog(dialog, 0);
        }
        return 1;
    case item_list:
        if (notification != notify_selection) return 0;
        if (const char *name = selected_list_name(dialog, true)) PelgorSetDlgItemText(dialog, item_name, name);
        if (!chooser.initial.empty() && !page) show_variable_info(dialog, item_name, item_info, nullptr);
        // Posted, not called, so that the name is accepted after the list has finished with its
        // own notification.
        if (page) PostMessageEmulation(dialog, wm_command, item_accept, 0);
        return 1;
    case item_name: {
        if (notification != notify_changed) return 0;
        const std::string text = item_text(dialog, item_name);
        // Wildcards have no row to find, and a text near the size of the buffer may have been cut
        // off by item_text.
        if (text.empty() || text.size() > longest_name - 2 || text.find_first_of("*?") != std::string::npos) return 0;
        const int64_t at = find_prefix(dialog, text.c_str());
        // Only the selection moves, the typed text stays. With no match the former row remains
        // selected, which is why completed compares the beginning again.
        if (at >= 0) PelgorSendDlgItemMessage(dialog, item_list, lb_set_cur_sel, static_cast<uint64_t>(at), 0);
        return 0;
    }
    case item_focus_name: focus_name(dialog); return 0;
    case item_category:
        if (notification != notify_selection) return 0;
        fill_category(dialog, combo_row(dialog));
        // The asterisk makes the name box's change handler return early, so the freshly filled
        // list gets no selection from it.
        PelgorSetDlgItemText(dialog, item_name, "*");
        return 1;
    default: return 0;
    }
}

// The page fills its list again when asked to, with the typed filter or the category row.
void activate_page(PelgorHandle dialog, bool active)
{
    if (!active) {
        chooser.list_refresh = -1;
        return;
    }
    if (chooser.list_refresh == 1) {
        chooser.list_refresh = -1;
        // refresh_variable_chooser_page disabled the list; it becomes usable again together with
        // its new names.
        PelgorEnableWindow(PelgorGetDlgItem(dialog, item_list), 1);
        const int row = combo_row(dialog);
        if (row == 0) {
            std::string filter = item_text(dialog, item_name);
            // In row 0 the name box may hold a picked name instead of a filter. As a pattern it
            // would narrow the list to that name, so all names are shown.
            if (filter.find_first_of("*?") == std::string::npos) {
                filter = "*";
                PelgorSetDlgItemText(dialog, item_name, "*");
            }
            fill_matching(dialog, filter.c_str());
        } else {
            fill_category(dialog, row);
            PelgorSetDlgItemText(dialog, item_name, "*");
        }
    } else {
        chooser.list_refresh = 0;
    }
    // Posted so that the focus moves once the activation itself has been dealt with.
    PostMessageEmulation(dialog, wm_command, item_focus_name, 0);
}

int64_t chooser_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, bool page)
{
    switch (message) {
    case wm_init_dialog: return initialise(dialog, page);
    case wm_command:
        // The low word is the control and the high word the notification: 0x030006B6 is item 1718
        // with notification 768, a change in the name box.
        return command(dialog, static_cast<int32_t>(wparam & 0xFFFF), static_cast<uint32_t>((wparam >> 16) & 0xFFFF));
    case wm_size: layout_variable_chooser(dialog); return 0;
    case wm_set_focus: focus_name(dialog); return 0;
    case wm_show_window: PelgorEnableWindow(PelgorGetDlgItem(dialog, item_list), 1); return 0;
    case wm_activate:
        if (page) activate_page(dialog, (wparam & 0xFFFF) != 0);
        return 0;
    default: return 0;
    }
}

// The category row that lists symbols of type; 0 when none does.
int category_row_of(int type)
{
    // Row 0 is also the answer for an unknown type, so such a call opens unfixed on the first row.
    for (int row = 0; row < n_picker_categories; row++)
        if (picker_categories[row].code == type) return row;
    return 0;
}

}  // namespace

tag_value_range suggested_variable_range(const tag_sym_entry *e, const double *value)
{
    tag_value_range r{0, 1, 0};
    if (value) suggest_value_range(&r.minimum, &r.maximum, *value);
    // a range of the variable's own stands, bound by bound
    const bool ranged = e && e->type <= LAST_VISIBLE;
    // The missing marker is narrowed to float before the comparison, because the bounds are stored
    // as floats.
    if (ranged && e->range_min != static_cast<float>(missing_value)) r.minimum = e->range_min;
    if (ranged && e->range_max != static_cast<float>(missing_value)) r.maximum = e->range_max;
    // Without an increment of its own, a variable ranging from 0 to 50 gets a step of 0.5.
    r.step = ranged && e->range_step > 0 ? e->range_step : (r.maximum - r.minimum) / 100;
    return r;
}

void show_variable_info(PelgorHandle dialog, int32_t name_item, int32_t info_item, const int32_t *range_items)
{
    // Cleared first, so that the early return for an unknown name leaves no text of the previous
    // variable.
    if (info_item) PelgorSetDlgItemText(dialog, info_item, "");
    model_hnd model = chooser_model();
    std::string name = item_text(dialog, name_item);
    const size_t open = name.find('[');
    // Subscripts and the spaces before them are dropped for the lookup: "Price [north]" is looked
    // up as "Price".
    std::string base = name.substr(0, open);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    const uint32_t sym = model && !base.empty() ? find_symbol(model, base.data(), 0) : 0;
    const tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
    if (!e) return;
    std::string info;
    if (e->units) {
        const char *units = units_record_text(model, e->units);
        if (units && *units) info = std::string(GetResourceString(msg_document_units)) + units;
    }
    // The values of the run context come first; the model's own vector stands in when there are
    // none.
    const double *values = run_ctx->value_vector ? run_ctx->value_vector : model_head(model)->value_vector;
    double value = 0;
    // A subscripted constant shows no value, because first_slot need not be the element that was
    // named.
    const bool known = e->type == CONSTANT && open == std::string::npos && values && e->first_slot >= 0;
    if (known) {
        value = static_cast<double>(static_cast<float>(values[e->first_slot]));
        char text[64];
        // The format is a language resource and must take exactly one double.
        snprintf(text, sizeof text, GetResourceString(msg_chooser_value), value);
        info += std::string("  ") + text;
    }
    if (info_item) PelgorSetDlgItemText(dialog, info_item, info.c_str());
    if (!range_items) return;
    const tag_value_range r = suggested_variable_range(e, known ? &value : nullptr);
    set_dialog_number(dialog, range_items[0], r.minimum);
    set_dialog_number(dialog, range_items[1], r.maximum);
    set_dialog_number(dialog, range_items[2], r.step);
}

int64_t choose_variable_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    return chooser_proc(dialog, message, wparam, false);
}

int64_t variable_chooser_page_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    // Forgetting the handle makes later refresh requests do nothing instead of reaching a
    // destroyed window.
    if (message == wm_destroy && dialog == chooser.page) chooser.page = nullptr;
    return chooser_proc(dialog, message, wparam, true);
}

void refresh_variable_chooser_page()
{
    if (!chooser.page) return;
    // The list stays disabled until it is filled again, so that no name of the changed model can
    // be picked meanwhile. The request is set before the posted activation that serves it.
    PelgorEnableWindow(PelgorGetDlgItem(chooser.page, item_list), 0);
    chooser.list_refresh = 1;
    PostMessageEmulation(chooser.page, wm_activate, 1, 0);
}

char *classic_variable_chooser(int, const char *title, const char *filter, int type, int, int,
                               const char *initial)
{
    const int old_category = chooser.category;
    const std::string old_filter = chooser.filter;
    chooser.title = title ? title : "";
    chooser.initial = initial ? initial : "";
    if (filter) chooser.filter = filter;
    chooser.strict = type < 0;
    if (type != 0) {
        const int magnitude = type < 0 ? -type : type;
        const int row = category_row_of(magnitude);
        // Only groups are fixed by the sign; for other types the user may change the category in
        // the dialog.
        chooser.category = magnitude == GROUP ? -row : row;
    }
    chooser.result.clear();
    const int64_t answer =
        PelgorDialogBox(variable_chooser_template, classic_main_window(), choose_variable_dialog_proc, 0);
    chooser.dialog = nullptr;
    chooser.strict = false;
    // With type 0 the category saved by the dialog stays for the next opening, and likewise a
    // typed filter when the caller gave none.
    if (type != 0) chooser.category = old_category;
    if (filter) chooser.filter = old_filter;
    // Copied because chooser.result is cleared by the next call.
    return answer == 1 ? scratch_strdup(chooser.result.c_str()) : nullptr;
}
