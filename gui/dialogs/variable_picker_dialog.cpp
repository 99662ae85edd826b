// The filtered picker behind the experiment and graph windows' variable requests.
#include "gui/dialogs/variable_picker_dialog.h"

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/dialogs/wxPelgorAddOrFindVarDialog.h"
#include "gui/experiments/variable_picker.h"

namespace {
// the picker's modes used here
constexpr unsigned mode_all = 0;
constexpr unsigned mode_constants = 2;
constexpr unsigned mode_lookups = 3;
constexpr unsigned mode_outcomes = 10;
}  // namespace

bool ShowVariablePicker(wxWindow *parent, model_hnd model, int kind, const wxString &initial, wxString *name)
{
    unsigned mode = mode_all;
    wxString title;  // the graph editor and sensitivity to all name no title of their own
    switch (kind) {
    case picker_constant: mode = mode_constants, title = GetMessageText(key_exp_pick_variable); break;
    case picker_lookup: mode = mode_lookups, title = GetMessageText(key_exp_pick_variable); break;
    case picker_outcome: mode = mode_outcomes; break;
    default: break;
    }
    wxPelgorAddOrFindVarDialog picker(mode, parent, model, true, initial, title);
    if (kind == picker_constant)
        // what a sensitivity run varies: constants, but not the run's control variables
        picker.LeaveOut([model](uint32_t symbol) {
            const tag_sym_entry *e = symbol ? sym_entry(model, symbol) : nullptr;
            return !e || e->type != CONSTANT || is_sensitivity_control_symbol(model, symbol);
        });
    if (picker.ShowModal() != add_or_find_accepted) return false;
    *name = picker.GetVariableName();
    return !name->empty();
}
