// The Reference Mode tool of the classic sketch and the lookup dialog's reference-mode set
// combo.
#include "gui/classic/equations/reference_mode_tool.h"

#include "gui/classic/equations/lookup_dialog.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/files/refmode_store.h"
#include "engine/model/lookup_edit.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/import_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/session_record.h"
#include "engine/session/refmode_run_name.h"
#include "engine/sketch/sketch_delete.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_window.h"
#include "engine/analysis/refmode_edit.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/messages.h"

using namespace winemu;

// Connects reference-mode sets to the lookup dialog and to clicks on the sketch. The combo lists
// the model's sets by index with an entry for a new set at the end, and choosing one stores the
// current edit, switches the set and loads the edit again, in that order. The dialog reaches these
// functions through hooks, which have to be installed before it can use them. A click on a
// variable opens the editor and then writes the edited data out as a run.
void fill_refmode_set_combo(PelgorHandle dialog)
{
    PelgorHandle combo = PelgorGetDlgItem(dialog, refmode_set_combo_item);
    SendMessageEmulation(combo, cb_reset_content, 0, 0);
    tag_model_settings *s = refmode_edit.model ? settings_of(refmode_edit.model) : nullptr;
    const int32_t n = s ? refmode_set_count(s) : 0;
    for (int32_t i = 0; i < n; i++) {
        tag_refmode_set *set = refmode_set(s, i);
        // A set without a store or name still gets an entry, an empty one, so that combo positions
        // and set indexes stay equal.
        const char *name = set && set->store ? hblk_text(set->store, set->name) : "";
        SendMessageEmulation(combo, cb_add_string, 0, reinterpret_cast<int64_t>(name ? name : ""));
    }
    // The new-set entry takes the index after the last set: with three sets it is 3, which
    // refmode_set_chosen recognises as not below the count.
    SendMessageEmulation(combo, cb_add_string, 0, reinterpret_cast<int64_t>(GetResourceString(msg_refmode_new_set)));
    const int32_t current = s ? current_refmode_set_index(s) : -1;
    if (current >= 0) SendMessageEmulation(combo, cb_set_cur_sel, static_cast<uint64_t>(current), 0);
}

// Returns 1 after going through a switch, and 0 when there is no model, nothing is selected or the
// current set was picked again.
int refmode_set_chosen(PelgorHandle dialog)
{
    model_hnd model = refmode_edit.model;
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    if (!s) return 0;
    const auto chosen =
        static_cast<int32_t>(PelgorSendDlgItemMessage(dialog, refmode_set_combo_item, cb_get_cur_sel, 0, 0));
    if (chosen < 0 || chosen == current_refmode_set_index(s)) return 0;
    // The call names no set, so it has to run while the edited set is still the current one.
    store_refmode_edit(model, &refmode_edit.key);
    if (chosen < refmode_set_count(s)) {
        set_current_refmode_set_index(s, chosen);
        add_reference_mode_run(model, nullptr, refmode_list_model);
    } else {
        add_reference_mode_run(model, "", refmode_list_model);  // a seventeenth set is refused there
    }
    // Refilled from the model, so a new set appears by name, and after a refused one the selection
    // goes back to the set still in use.
    fill_refmode_set_combo(dialog);
    load_refmode_edit(model, &refmode_edit.key);
    return 1;
}

void install_refmode_dialog_hooks()
{
    lookup_refmode_hooks.fill_set_combo = fill_refmode_set_combo;
    lookup_refmode_hooks.set_command = [](PelgorHandle dialog, uint32_t notification) {
        constexpr uint32_t notify_selection = 1;
        // The point table is refreshed when the choice led to a switch; other notifications are
        // ignored.
        if (notification == notify_selection && refmode_set_chosen(dialog)) refresh_point_table(dialog, 1);
    };
}

int reference_mode_at_click(classic_window_rec *record)
{
    tag_sketch_state *state = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    tag_node_object *node = state && w ? sketch_node(w->edit.view, state->current_object) : nullptr;
    if (!node || node->kind != sketch_kind_variable) return 0;
    // Commits the sketch's open edit before the variable's entry is looked up.
    sketch_window_commit(w, 0, 0);
    tag_var_element key{};
    key.variable = static_cast<uint32_t>(node->reference);
    const tag_sym_entry *e = sym_entry(w->model, key.variable);
    // a lookup, or a name without values, cannot have a reference mode (the change says why)
    if (!e || !change_variable_type(w, key.variable, e->type)) return 0;
    const int result = edit_reference_mode(w->model, &key, session_preferences().toolkit_gui != 0);
    if (result > 0) mark_model_window_changed(record);
    // The edited set is written as its run beside the model file: the second run field may
    // name it already, and a simulation reads it from there.
    if (result >= 0) import_data_for_model(w->model, model_file_path(state, w->model), 0);
    return result;
}
