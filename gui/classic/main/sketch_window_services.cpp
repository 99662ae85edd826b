// The menu reset on a model window's activation and the live value refresh.
#include "gui/classic/main/sketch_window_services.h"

#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_keys.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/status_bar.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/session/value_caches.h"
#include "gui/winemu/menus.h"

using namespace winemu;

namespace {

classic_window_rec *window_of_model(model_hnd model)
{
    if (!model) return nullptr;
    for (classic_window_rec *record : classic_model_windows())
        if (model_window_state(record)->model == model) return record;
    return nullptr;
}

}  // namespace

int reset_sketch_window_menus(PelgorHandle window)
{
    classic_window_rec *record = model_record_of(window);
    tag_sketch_state *s = model_window_state(record);
    reset_main_menus(classic_main_window());
    if (!s) return 1;
    // a simulation of another window's model ends first, if the user lets it
    int state = classic_simulation_state();
    bool simulating = state == classic_setup || state == classic_live || state == classic_running;
    if (simulating && session_model() && session_model() != s->model && !end_simulation_mode(1)) return 0;
    if (classic_menu_bar()) {
        // the window's own Edit, View and Layout stand where the main window's were, and
        // the File menu's window items (Save, Print, Publish) serve it
        show_model_window_menus(static_cast<PelgorHandle>(s->edit_menu), static_cast<PelgorHandle>(s->view_menu),
                                static_cast<PelgorHandle>(s->layout_menu));
        refresh_main_menu_states();
        update_model_window_menus(record);
        update_arrange_menu(record);
    }
    if (s->model && session_model() != s->model && !s->library_window) set_active_model_window(record);
    if (s->model && classic_simulation_state() == classic_live) reset_display_values(-1, values_stored, 0);
    update_window_title(record, 0, 1);
    PelgorDrawMenuBar(classic_main_window());
    set_window_status_text(status_record_of(static_cast<PelgorHandle>(s->status_window)), 2, nullptr, 0);
    return 1;
}

void refresh_live_sketch_values()
{
    classic_window_rec *record = window_of_model(session_model());
    if (record && classic_simulation_state() == classic_live) reset_display_values(-1, values_stored, 1);
}
