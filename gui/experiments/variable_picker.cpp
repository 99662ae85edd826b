// The variable picker: the installed one, else a single-choice list of the model's names.
#include "gui/experiments/variable_picker.h"

#include "engine/model/node_codes.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/list_chooser.h"
#include "gui/app_support/message_maps.h"

namespace {
// Answers a request for a variable name from the first source available: the test hook, then the
// installed picker, then a list built here from the model's sorted symbols. The hook and the
// picker are process-wide and apply to every later call until they are replaced. The list is
// filtered twice, by the symbol's type and, for constants, by leaving out the control symbols.
variable_picker_hook test_hook;

bool fits_kind(int type, int kind)
{
    switch (kind) {
    case picker_lookup: return type == LOOKUP;
    case picker_constant: return type == CONSTANT;
    // This takes the codes from 1 up to but not including LOOKUP, so it depends on the order of
    // the type codes.
    default: return type >= 1 && type < LOOKUP;
    }
}
}  // namespace

void SetVariablePickerForTest(variable_picker_hook hook) { test_hook = std::move(hook); }

static variable_picker_dialog installed_picker = nullptr;

void InstallVariablePicker(variable_picker_dialog picker) { installed_picker = picker; }

bool PickVariableName(wxWindow *parent, model_hnd model, int kind, const wxString &initial, wxString *name)
{
    if (test_hook) {
        *name = test_hook(kind, initial);
        return !name->empty();
    }
    if (installed_picker) return installed_picker(parent, model, kind, initial, name);
    tag_model_block *head = model_head(model);
    if (!head) return false;
    wxArrayString names;
    int selected = -1;
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = head->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        const char *text = symbol_name_text(model, sym);
        if (!e || !text || !*text || text[0] == '#' || !fits_kind(e->type, kind)) continue;
        if (kind == picker_constant && is_sensitivity_control_symbol(model, sym)) continue;
        wxString shown = wxString::FromUTF8(text);
        // The size before the push is the index this name is about to get. Case is ignored in the
        // match.
        if (shown.IsSameAs(initial, false)) selected = static_cast<int>(names.size());
        names.push_back(shown);
    }
    int chosen = ChooseOneFromList(parent, GetMessageText(key_exp_pick_variable), names, selected);
    // A cancel leaves *name as the caller had it.
    if (chosen < 0) return false;
    *name = names[chosen];
    return true;
}
