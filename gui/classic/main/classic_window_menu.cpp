// The Window menu's list of classic windows.
#include "gui/classic/main/classic_window_menu.h"

#include <string>
#include <vector>

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/window_layers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr int first_item = 552, shown_items = 10, more_item = 562, output_item = 578;
constexpr int layer_outputs = 3;

std::vector<PelgorHandle> listed;  // in menu order; the first ten have items

std::string title_of(PelgorHandle window)
{
    char text[1025] = "";
    PelgorGetWindowText(window, text, sizeof text);
    return text;
}

// What the menu calls a window: a model window by its own title (its file and view), which
// stays as it is while the main window's title goes to whichever model window is in front;
// any other window by the title it shows.
std::string label_of(PelgorHandle window)
{
    classic_window_rec *record = model_record_of(window);
    if (!record) return title_of(window);
    char text[1025] = "";
    format_model_window_title(record, text, sizeof text);
    return text;
}

// Lets the user pick one of windows by title; null when cancelled.
PelgorHandle pick(const std::vector<PelgorHandle> &windows, int title)
{
    std::vector<std::string> names;
    for (PelgorHandle w : windows) names.push_back(label_of(w));
    std::vector<const char *> items;
    for (const std::string &n : names) items.push_back(n.c_str());
    int chosen = gui_services.list_dialog(GetResourceString(title), items.data(), static_cast<int>(items.size()), 0);
    return chosen >= 0 && static_cast<size_t>(chosen) < windows.size() ? windows[chosen] : nullptr;
}

}  // namespace

void add_window_menu_entry(PelgorHandle window, const char *title)
{
    PelgorHandle menu = classic_window_menu();
    if (!menu || !window) return;
    listed.push_back(window);
    int place = static_cast<int>(listed.size()) - 1;
    const std::string label = model_record_of(window) ? label_of(window) : std::string(title ? title : "");
    if (place < shown_items) PelgorSafeAppendMenu(menu, 0, static_cast<uint64_t>(first_item + place), label.c_str());
    else if (place == shown_items) PelgorSafeAppendMenu(menu, 0, more_item, GetResourceString(msg_more_windows));
}

int remove_window_menu_entry(PelgorHandle window)
{
    PelgorHandle menu = classic_window_menu();
    size_t at = 0;
    while (at < listed.size() && listed[at] != window) at++;
    if (at == listed.size()) return 0;
    listed.erase(listed.begin() + static_cast<long>(at));
    if (!menu) return 1;
    // the items from the removed one on show the windows now in their places
    size_t shown = listed.size() < shown_items ? listed.size() : shown_items;
    for (size_t i = at; i < shown; i++)
        PelgorSafeModifyMenu(menu, first_item + i, 0, first_item + i, label_of(listed[i]).c_str());
    if (listed.size() < shown_items) PelgorSafeRemoveMenu(menu, first_item + listed.size(), 0);
    else if (listed.size() == shown_items) PelgorSafeRemoveMenu(menu, more_item, 0);
    return 1;
}

void refresh_window_menu_labels()
{
    PelgorHandle menu = classic_window_menu();
    if (!menu) return;
    size_t shown = listed.size() < shown_items ? listed.size() : shown_items;
    for (size_t i = 0; i < shown; i++)
        PelgorSafeModifyMenu(menu, first_item + i, 0, first_item + i, label_of(listed[i]).c_str());
}

int choose_window_from_menu(int command)
{
    PelgorHandle chosen = nullptr;
    if (command == output_item) {
        std::vector<PelgorHandle> outputs;
        PelgorWindowRecord *c = PelgorWindowOf(classic_container_window());
        for (PelgorHandle w = c ? c->first_child : nullptr; w; w = PelgorWindowOf(w)->next_sibling)
            if (window_layer_of(w) == layer_outputs) outputs.push_back(w);
        if (outputs.empty()) {
            report(0, msg_error, "%s", GetResourceString(msg_no_output_windows));
            return 0;
        }
        chosen = pick(outputs, msg_choose_output_window);
    } else if (command == more_item) {
        chosen = pick(listed, msg_choose_window);
    } else if (command >= first_item && command < first_item + shown_items) {
        size_t place = static_cast<size_t>(command - first_item);
        if (place < listed.size()) chosen = listed[place];
    }
    if (!chosen) return 0;
    bring_window_to_front(chosen, 0, 0);
    return 1;
}

void clear_window_menu() { listed.clear(); }
