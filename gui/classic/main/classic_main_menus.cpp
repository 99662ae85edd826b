// The classic main window's menus and the rule that enables their items.
#include "gui/classic/main/classic_main_menus.h"

#include <wx/defs.h>
#include <wx/menu.h>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/shared/main_thread_call.h"
#include "engine/session/main_commands.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/window_layers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr int32_t menu_bar_resource = 79, output_popup_resource = 94;
constexpr int position_file = 0, position_model_layer = 1, position_window = 7;
constexpr int first_engine_command = 500;
constexpr int cmd_save = 487, cmd_print = 488, cmd_copy = 489, cmd_close = classic_close_model_command,
              cmd_save_output = 493,
              cmd_print_setup = classic_print_setup_command, cmd_publish = 433, cmd_output_trace = 547,
              cmd_output_next = 548, cmd_show_models = 504;
constexpr uint32_t request_reset_main_menus = 29, request_simulation_menus = 28;
constexpr int first_window_position = 1, last_window_position = 3;

PelgorHandle bar = nullptr;
PelgorHandle model_popup = nullptr;   // position 1 in the model layer
PelgorHandle output_popup = nullptr;  // position 1 in the output layer (menu 94)
PelgorHandle kept_popups[3] = {};     // positions 2, 3 and 7
bool output_layer = false;
bool window_menus = false;            // positions 1 to 3 hold a model window's menus

// The engine command behind a toolkit menu id: the stock ids stand for three commands.
int command_of(int id)
{
    switch (id) {
    case wxID_ABOUT: return 518;
    case wxID_EXIT: return 526;
    case wxID_PREFERENCES: return 529;
    default: return id;
    }
}

// Every item of menu and its sub-menus takes the state the rule gives its command.
void apply_rule(PelgorHandle menu)
{
    wxMenu *items = PelgorToolkitMenu(menu);
    if (!items) return;
    int count = PelgorGetMenuItemCount(menu);
    for (int i = 0; i < count; i++) {
        if (PelgorHandle sub = PelgorGetSubMenu(menu, i)) {
            apply_rule(sub);
            continue;
        }
        wxMenuItem *item = items->FindItemByPosition(static_cast<size_t>(i));
        if (!item || item->IsSeparator()) continue;
        int command = command_of(item->GetId());
        PelgorEnableMenuItem(menu, static_cast<uint64_t>(i),
                             menu_by_position | (classic_command_enabled(command) ? 0 : menu_grayed));
    }
}

// The main window's own pop-ups follow the rule; a model window's keep the states the
// window gives them.
void apply_rule_to_bar()
{
    for (int i = 0; i < PelgorGetMenuItemCount(bar); i++) {
        if (window_menus && i >= first_window_position && i <= last_window_position) continue;
        if (PelgorHandle sub = PelgorGetSubMenu(bar, i)) apply_rule(sub);
    }
}

// Positions 1 to 3 belong to the window in front: a model window's Edit and View always,
// its Layout while no simulation mode is on; in the output layer position 1 serves the
// output; the main window's own stand greyed. A greyed position greys every item of its
// menu; an enabled one gives each item its own state back.
bool position_enabled(int position)
{
    if (window_menus) return position < last_window_position || classic_simulation_state() == classic_idle;
    return output_layer && position == position_model_layer;
}

void apply_position_rule()
{
    for (int position = first_window_position; position <= last_window_position; position++)
        PelgorEnableMenuItem(bar, static_cast<uint64_t>(position),
                             menu_by_position | (position_enabled(position) ? 0 : menu_grayed));
}

// Puts popup at position of the bar under title, unless it is there. The pop-up that
// leaves the bar is only detached: whoever loaded it keeps it and destroys it.
void place_popup(int position, PelgorHandle popup, int title)
{
    if (!popup || PelgorGetSubMenu(bar, position) == popup) return;
    vwx_remove_menu(bar, static_cast<uint64_t>(position), menu_by_position);
    vwx_insert_menu(bar, static_cast<uint64_t>(position), menu_by_position | menu_popup,
                    reinterpret_cast<uint64_t>(popup), GetResourceString(title));
}

// The main window's own pop-ups at positions 1 to 3, in place of a model window's.
void place_own_popups(bool outputs)
{
    place_popup(position_model_layer, outputs ? output_popup : model_popup, msg_layer_menu_edit);
    place_popup(position_model_layer + 1, kept_popups[0], msg_classic_menu_view);
    place_popup(position_model_layer + 2, kept_popups[1], msg_classic_menu_model);
    window_menus = false;
}

void set_layer_menus(bool outputs)
{
    if (!bar) return;
    output_layer = outputs;
    PelgorModifyMenu(bar, cmd_save_output, outputs ? 0 : menu_grayed, cmd_save_output,
                     GetResourceString(outputs ? msg_save_output_as_enabled : msg_save_output_as));
    PelgorModifyMenu(bar, cmd_print_setup, 0, cmd_print_setup,
                     GetResourceString(outputs ? msg_output_print_setup : msg_print_setup));
    place_own_popups(outputs);
    refresh_main_menu_states();
}

}  // namespace

int classic_command_enabled(int command)
{
    // while model windows stay behind, "show model windows" has nothing to do
    if (command == cmd_show_models) return main_command_available(command) && !models_kept_behind();
    if (command >= first_engine_command) return main_command_available(command);
    // the commands below 500 go to the window in front, whose menus are on the bar: a
    // model window's, or an output's in the output layer
    PelgorHandle active = classic_command_window();
    bool window = active && active != classic_main_window() && active != classic_container_window();
    switch (command) {
    case cmd_save:
    case cmd_publish: return window_menus;
    case cmd_print:
    case cmd_print_setup: return window_menus || (window && output_layer);
    case cmd_save_output: return window && output_layer;
    case cmd_copy: return window;
    // the model window closes, whichever window is in front
    case cmd_close: return window && active_model_window();
    default: return 0;
    }
}

void refresh_main_menu_states()
{
    if (!bar) return;
    apply_rule_to_bar();
    apply_position_rule();
    PelgorDrawMenuBar(classic_main_window());
}

void refresh_opened_menu_states()
{
    if (!bar) return;
    apply_rule_to_bar();
    apply_position_rule();
}

void set_simulation_menus(int)
{
    if (!on_gui_thread()) {
        run_on_main_thread(request_simulation_menus, [] { refresh_main_menu_states(); });
        return;
    }
    refresh_main_menu_states();
}

int load_main_menus(PelgorHandle main_window)
{
    bar = PelgorLoadMenuResource(menu_bar_resource, 1);
    if (!bar) return 0;
    model_popup = PelgorGetSubMenu(bar, position_model_layer);
    output_popup = PelgorLoadMenuResource(output_popup_resource, 0);
    PelgorEnableMenuItem(bar, cmd_output_next, menu_grayed);
    PelgorEnableMenuItem(bar, cmd_output_trace, menu_grayed);
    kept_popups[0] = PelgorGetSubMenu(bar, 2);
    kept_popups[1] = PelgorGetSubMenu(bar, 3);
    kept_popups[2] = PelgorGetSubMenu(bar, position_window);
    // the main window's frame carries the bar
    PelgorActivateFrame(main_window);
    PelgorSetMenu(main_window, bar);
    reset_main_menus(main_window);
    return 1;
}

void release_main_menus()
{
    // a model window's menus leave the bar, which must not take them along
    if (bar) place_own_popups(output_layer);
    // the pop-up that is not on the bar is ours to free
    PelgorHandle detached = PelgorGetSubMenu(bar, position_model_layer) == output_popup ? model_popup : output_popup;
    if (detached) PelgorDestroyMenu(detached);
    // the bar takes its pop-ups with it
    if (bar) PelgorDestroyMenu(bar);
    bar = model_popup = output_popup = nullptr;
    for (PelgorHandle &kept : kept_popups) kept = nullptr;
    output_layer = window_menus = false;
}

void reset_main_menus(PelgorHandle window)
{
    if (!on_gui_thread()) {
        run_on_main_thread(request_reset_main_menus, [=] { reset_main_menus(window); });
        return;
    }
    set_layer_menus(false);
    classic_main_window_title(nullptr);
    set_window_status_text(nullptr);
}

void set_output_layer_menus(PelgorHandle) 
{
    set_layer_menus(true);
    set_window_status_text(nullptr);
}

void show_model_window_menus(PelgorHandle edit, PelgorHandle view, PelgorHandle layout)
{
    if (!bar || !edit || !view || !layout) return;
    place_popup(position_model_layer, edit, msg_layer_menu_edit);
    place_popup(position_model_layer + 1, view, msg_classic_menu_view);
    place_popup(position_model_layer + 2, layout, msg_gui_menu_layout);
    window_menus = true;
}

int model_window_menus_shown(PelgorHandle edit)
{
    return bar && edit && PelgorGetSubMenu(bar, position_model_layer) == edit;
}

void withdraw_model_window_menus(PelgorHandle edit)
{
    if (model_window_menus_shown(edit)) set_layer_menus(output_layer);
}

PelgorHandle classic_menu_bar() { return bar; }
PelgorHandle classic_file_menu() { return bar ? PelgorGetSubMenu(bar, position_file) : nullptr; }
PelgorHandle classic_window_menu() { return bar ? PelgorGetSubMenu(bar, position_window) : nullptr; }
