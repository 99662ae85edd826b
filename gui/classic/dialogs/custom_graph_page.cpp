// The custom-graphs page of the control panel: the current model's graph and table
// definitions, edited, copied, made, deleted, shown and reordered through the definition
// operations of the graph set.
#include "gui/classic/dialogs/custom_graph_page.h"
#include "gui/classic/outputs/output_windows.h"

#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/main_thread_call.h"
#include "engine/files/graph_definitions.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

constexpr uint32_t notify_double_click = 2;
constexpr int32_t button_height = 20;
// Definitions change on workers too: the list hears of it on the main thread.
constexpr uint32_t request_fill_custom_graph_list = 61612;

// The page that fill_custom_graph_list writes to; null while no such page exists, and names that
// arrive then are dropped.
PelgorHandle page_window = nullptr;
// Set when the list's contents are out of date; the next activation of the page asks for the names
// again.
bool refill_pending = false;

PelgorHandle list_of(PelgorHandle page) { return PelgorGetDlgItem(page, custom_page_item_list); }

std::string row_text(PelgorHandle list, int32_t row)
{
    char text[1025] = "";
    PelgorListBoxGetText(list, row, text, sizeof text);
    return text;
}

// The name of the current row; empty when none is current.
std::string current_name(PelgorHandle page)
{
    PelgorHandle list = list_of(page);
    const int64_t row = SendMessageEmulation(list, lb_get_cur_sel, 0, 0);
    // The list box answers with a negative number when no row is current.
    return row < 0 ? std::string() : row_text(list, static_cast<int32_t>(row));
}

// With fewer than two rows selected the current one, else every selected row in list order.
std::vector<std::string> chosen_names(PelgorHandle page)
{
    PelgorHandle list = list_of(page);
    std::vector<std::string> names;
    const int64_t n = SendMessageEmulation(list, lb_get_sel_count, 0, 0);
    // Also covers a negative answer, which a list box without multiple selection gives.
    if (n < 2) {
        if (std::string name = current_name(page); !name.empty()) names.push_back(name);
        return names;
    }
    std::vector<int32_t> rows(static_cast<size_t>(n));
    const int64_t got = SendMessageEmulation(list, lb_get_sel_items, static_cast<uint64_t>(n),
                                             reinterpret_cast<int64_t>(rows.data()));
    // Goes by the number of rows actually delivered, not the number asked for; a negative answer
    // adds nothing.
    for (int64_t i = 0; i < got; i++) names.push_back(row_text(list, rows[static_cast<size_t>(i)]));
    return names;
}

// The names are copied out of the list before the first graph is shown, so the loop does not
// depend on the list staying unchanged. The placement switch is on for the whole batch and has to
// be turned off again at the end.
void show_chosen(PelgorHandle page, model_hnd model)
{
    place_outputs_beside_drawing(true);
    for (const std::string &name : chosen_names(page))
        find_custom_graph(model, name.c_str(), 0, 0, session_preferences(), session_live_state());
    place_outputs_beside_drawing(false);
}

// Copy, edit and delete work on the current row alone, even with several selected; show and a
// double click take the whole selection. With no current row the first three do nothing.
int64_t command(PelgorHandle page, model_hnd model, int32_t id, uint32_t notification)
{
    switch (id) {
    case custom_page_item_copy:
    case custom_page_item_edit: {
        const std::string name = current_name(page);
        if (!name.empty()) save_graph_tool(page, name.c_str(), id == custom_page_item_copy ? 1 : 0, model, 0);
        return 0;
    }
    case custom_page_item_delete: {
        const std::string name = current_name(page);
        if (!name.empty()) delete_custom_graph(model, name.c_str());
        return 0;
    }
    case custom_page_item_new: save_graph_tool(page, nullptr, 0, model, 0); return 0;
    case custom_page_item_order:
        reorder_custom_graphs(model);
        // Asks for the names again, so that the list follows the new order.
        list_custom_graph_names(model);
        return 0;
    case custom_page_item_show: show_chosen(page, model); return 1;
    case custom_page_item_list:
        if (notification != notify_double_click) return 0;
        show_chosen(page, model);
        return 1;
    default: return 0;
    }
}

}  // namespace

// The list takes the width less 8 and the height less 64; two rows of three buttons share the
// strip below. For a client area of 328 by 264 the list is 320 by 200 and each button 100 wide, in
// columns at 3, 114 and 225, with rows at 207 and 228. The rows are 21 apart for buttons 20 high,
// so they do not touch.
void layout_custom_graph_page(PelgorHandle page)
{
    PelgorRect client{};
    PelgorGetClientRect(page, &client);
    const auto width = static_cast<int32_t>(client.right), height = static_cast<int32_t>(client.bottom);
    const int32_t list_width = width - 8, list_height = height - 64;
    if (PelgorHandle list = list_of(page)) PelgorSetWindowPos(list, nullptr, 4, 0, list_width, list_height, 0);
    const auto b = static_cast<int32_t>(list_width / 3.2);
    const int32_t columns[3] = {3, list_width / 2 + 4 - b / 2, width - b - 3};
    const int32_t rows[2][3] = {{custom_page_item_edit, custom_page_item_copy, custom_page_item_new},
                                {custom_page_item_show, custom_page_item_delete, custom_page_item_order}};
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 3; c++)
            if (PelgorHandle button = PelgorGetDlgItem(page, rows[r][c]))
                PelgorSetWindowPos(button, nullptr, columns[c], list_height + (r == 0 ? 7 : 28), b, button_height, 0);
    PelgorShowWindow(PelgorGetDlgItem(page, custom_page_item_edit), 5);
    PelgorInvalidateRect(page, nullptr, 1);
}

int64_t custom_graph_page_proc(PelgorHandle page, uint32_t message, uint64_t wparam, int64_t)
{
    switch (message) {
    case wm_init_dialog:
        // no dialog font configured is no reason to stop: the template's own font stays
        fit_dialog_to_font(page, 1);
        PelgorShowWindow(PelgorGetDlgItem(page, custom_page_item_hidden), 0);
        // Stored before the names are asked for, because fill_custom_graph_list ignores names
        // while there is no page.
        page_window = page;
        refill_pending = false;
        layout_custom_graph_page(page);
        list_custom_graph_names(session_model());
        return 1;
    case wm_size: layout_custom_graph_page(page); return 0;
    case wm_activate:
        // A low word of 0 means the panel is being deactivated; the refill waits until it becomes
        // active.
        if ((wparam & 0xFFFF) == 0 || !refill_pending) return 0;
        PelgorEnableWindow(list_of(page), 1);
        refill_pending = false;
        list_custom_graph_names(session_model());
        return 0;
    case wm_command: {
        const auto id = static_cast<int32_t>(wparam & 0xFFFF);
        // Relies on the page's button and list ids lying between copy and order; a new item
        // outside that range would not reach command.
        if (id < custom_page_item_copy || id > custom_page_item_order) return 0;
        // the control panel outlives the model: a command works on the model current now
        return command(page, session_model(), id, static_cast<uint32_t>((wparam >> 16) & 0xFFFF));
    }
    case wm_destroy:
        // A new page may register before the old one is destroyed, so an old page clears the
        // handle only if it is still its own.
        if (page == page_window) page_window = nullptr;
        return 0;
    default: return 0;
    }
}

namespace {

}  // namespace

// A negative count carries no names: it marks the list as out of date and disables it until the
// next activation. Zero or more replaces the contents, so 0 empties the list.
void fill_custom_graph_list(char **names, int count)
{
    // the worker waits, so its names stay valid while the main thread reads them
    if (!on_gui_thread()) {
        run_on_main_thread(request_fill_custom_graph_list, [&] { fill_custom_graph_list(names, count); });
        return;
    }
    if (!page_window) return;
    PelgorHandle list = list_of(page_window);
    if (count < 0) {
        refill_pending = true;
        PelgorEnableWindow(list, 0);
        return;
    }
    SendMessageEmulation(list, lb_reset_content, 0, 0);
    // A null array leaves the list empty, and a null entry becomes an empty row, so that row
    // numbers still match the positions in names.
    for (int i = 0; i < count && names; i++)
        SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>(names[i] ? names[i] : ""));
}
