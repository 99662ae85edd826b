// The classic pick-one list and the selection-code combo box. The list's state lives here:
// lists never nest and always run on the main thread.
#include "gui/classic/shared/classic_choices.h"

#include <mutex>
#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

namespace {
constexpr int command_ok = 1, command_cancel = 2;
constexpr int list_double_click = 2;

// One run's input and answer. Both indexes count from 0 in the caller's order, and -1 means none.
struct tag_list_state {
    std::string title;
    std::vector<std::string> items;
    int selected = -1;
    int chosen = -1;
};
tag_list_state list_state;
// A second list while one is shown counts as cancelled, as a second prompt does.
std::mutex list_lock;

// Buttons on the bottom edge at a quarter and three quarters of the width, the title
// across the top at its own height, the list between them.
void lay_out_list(winemu::PelgorHandle dialog)
{
    winemu::PelgorRect client{};
    winemu::PelgorGetClientRect(dialog, &client);
    int64_t width = client.right, height = client.bottom;
    winemu::PelgorHandle title = winemu::PelgorGetDlgItem(dialog, list_item_title);
    winemu::PelgorHandle list = winemu::PelgorGetDlgItem(dialog, list_item_list);
    winemu::PelgorHandle ok = winemu::PelgorGetDlgItem(dialog, command_ok);
    winemu::PelgorHandle cancel = winemu::PelgorGetDlgItem(dialog, command_cancel);
    // The layout needs all four items, so a size message that arrives before they exist changes
    // nothing.
    if (!title || !list || !ok || !cancel) return;
    winemu::PelgorRect r{};
    winemu::PelgorGetWindowRect(title, &r);
    int32_t title_height = static_cast<int32_t>(r.bottom - r.top);
    winemu::PelgorGetWindowRect(ok, &r);
    int32_t button_width = static_cast<int32_t>(r.right - r.left), button_height = static_cast<int32_t>(r.bottom - r.top);
    // Everything else hangs on this edge. With a client of 400 by 300, a title 20 high and buttons
    // of 80 by 24, the buttons start at 276, the list runs from 20 for 256, OK starts at 100 - 40
    // = 60 and Cancel at 300 - 40 = 260.
    int32_t button_top = static_cast<int32_t>(height) - button_height;
    winemu::PelgorSetWindowPos(title, nullptr, 0, 0, static_cast<int32_t>(width), title_height, 4);
    winemu::PelgorSetWindowPos(list, nullptr, 0, title_height, static_cast<int32_t>(width),
                               button_top - title_height, 4);
    winemu::PelgorSetWindowPos(ok, nullptr, static_cast<int32_t>(width / 4) - button_width / 2, button_top, button_width,
                               button_height, 4);
    winemu::PelgorSetWindowPos(cancel, nullptr, static_cast<int32_t>(width * 3 / 4) - button_width / 2, button_top,
                               button_width, button_height, 4);
}

void take_selection(winemu::PelgorHandle dialog)
{
    int64_t at = winemu::PelgorSendDlgItemMessage(dialog, list_item_list, winemu::lb_get_cur_sel, 0, 0);
    // With nothing selected the list answers a negative number; the dialog then stays open, and OK
    // appears to do nothing until an item is picked.
    if (at >= 0) {
        list_state.chosen = static_cast<int>(at);
        winemu::PelgorEndDialog(dialog, 1);
    }
}

int64_t list_procedure(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    switch (message) {
    case winemu::wm_init_dialog:
        fit_dialog_to_font(dialog, 0);
        winemu::PelgorSetWindowText(dialog, list_state.title.c_str());
        winemu::PelgorSetDlgItemText(dialog, list_item_title, list_state.title.c_str());
        // The items go in before the preselection below, since an index can only be selected once
        // its item exists. Their order gives the index that is handed back.
        for (const std::string &item : list_state.items)
            winemu::PelgorSendDlgItemMessage(dialog, list_item_list, winemu::lb_add_string, 0,
                                             reinterpret_cast<int64_t>(item.c_str()));
        if (list_state.selected >= 0) {
            winemu::PelgorSendDlgItemMessage(dialog, list_item_list, winemu::lb_set_cur_sel,
                                             static_cast<uint64_t>(list_state.selected), 0);
            return 1;
        }
        // a list that takes the focus selects its first item: with nothing preselected the
        // focus starts on OK
        winemu::PelgorSetFocus(winemu::PelgorGetDlgItem(dialog, command_ok));
        // 0 tells the dialog code that the focus has been placed here; the 1 above leaves the
        // placing to it.
        return 0;
    case winemu::wm_size:
        lay_out_list(dialog);
        return 0;
    case winemu::wm_command: {
        // The low 16 bits name the control and the next 16 what happened to it: a double click on
        // the list arrives as 0x2067C, which splits into item 1660 and notification 2.
        int id = static_cast<int>(wparam & 0xFFFF);
        int notification = static_cast<int>((wparam >> 16) & 0xFFFF);
        // Other list notifications, such as a mere change of selection, fall through and leave the
        // dialog open.
        if (id == command_ok || (id == list_item_list && notification == list_double_click)) {
            take_selection(dialog);
            return 1;
        }
        if (id == command_cancel) {
            winemu::PelgorEndDialog(dialog, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The selection codes by entry, and the texts that name them.
constexpr int selection_codes[6] = {-1, 0, 1, 4, 5, 3};
// Runs parallel to selection_codes, so an entry added or moved in one must be added or moved in
// the other: entry 5 is code 3 and shows msg_code_choice_all. The loops and the range check below
// also count on six entries.
constexpr int selection_texts[6] = {msg_code_choice_workbench, msg_code_choice_causes,    msg_code_choice_uses,
                                    msg_code_choice_view_selected, msg_code_choice_view_all, msg_code_choice_all};
}  // namespace

int classic_list_dialog(const char *title, const char *const *items, int count, int selected)
{
    std::unique_lock<std::mutex> only_one(list_lock, std::try_to_lock);
    if (!only_one.owns_lock()) return -1;
    // Starts from a fresh state, so neither items nor a choice of the previous list can show up in
    // this one.
    list_state = tag_list_state{};
    list_state.title = title ? title : "";
    // A null item becomes an empty line and is not skipped, which keeps the list's indexes equal
    // to the caller's. A null array gives an empty list.
    for (int i = 0; items && i < count; i++) list_state.items.emplace_back(items[i] ? items[i] : "");
    // An index past the end counts as no preselection: with 3 items, 3 becomes -1. Negative values
    // pass through and are treated the same way in list_procedure.
    list_state.selected = selected < count ? selected : -1;
    int64_t answer = winemu::PelgorDialogBox(list_template, nullptr, list_procedure, 0);
    // Only take_selection ends the dialog with 1, after it has stored chosen; Cancel gives 0.
    return answer == 1 ? list_state.chosen : -1;
}

int fill_code_choice(winemu::PelgorHandle dialog, int code)
{
    int entry = 0;
    // Turns the code into its position: 4 gives entry 3, while 2 is not listed and leaves entry 0.
    for (int i = 0; i < 6; i++)
        if (selection_codes[i] == code) entry = i;
    if (!dialog) return entry;
    // Emptied first, so that filling the same box again does not double its entries.
    winemu::PelgorSendDlgItemMessage(dialog, code_choice_item, winemu::cb_reset_content, 0, 0);
    for (int text : selection_texts)
        winemu::PelgorSendDlgItemMessage(dialog, code_choice_item, winemu::cb_add_string, 0,
                                         reinterpret_cast<int64_t>(GetResourceString(text)));
    winemu::PelgorSendDlgItemMessage(dialog, code_choice_item, winemu::cb_set_cur_sel, static_cast<uint64_t>(entry), 0);
    return entry;
}

// The way back from fill_code_choice: entry 4 gives code 5. The result -1 stands for an entry out
// of range and is also the code of entry 0.
int read_code_choice(winemu::PelgorHandle dialog, int index)
{
    int64_t entry = index;
    if (dialog) entry = winemu::PelgorSendDlgItemMessage(dialog, code_choice_item, winemu::cb_get_cur_sel, 0, 0);
    if (entry < 0 || entry >= 6) return -1;
    return selection_codes[entry];
}
