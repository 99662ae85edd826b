// The function picker's list, filled from the engine's lines.
#include "gui/equations/function_list.h"

#include <wx/ctrlsub.h>

#include "gui/app_support/gui_messages.h"

// Indexed by category, so the order must stay in step with the engine's category indexes.
const long function_category_labels[n_function_categories] = {
    key_function_category_common, key_function_category_all,     key_function_category_plain,
    key_function_category_macros, key_function_category_delays,  key_function_category_lookups,
    key_function_category_tests,  key_function_category_data,
};

namespace {

// The false argument makes FindString ignore case: once "MIN" is in the list, "Min" is not added
// and the first spelling stays.
void append_unless_held(wxItemContainer *list, const std::string &line)
{
    wxString text = wxString::FromUTF8(line);
    if (list->FindString(text, false) == wxNOT_FOUND) list->Append(text);
}

}  // namespace

int add_function_list_entry(wxItemContainer *list, const char *name, const char *args, int code)
{
    if (list) append_unless_held(list, function_list_line(name, args, code));
    return 0;
}

// Lines go in as the engine orders them; a second call on the same list adds only lines it lacks.
void fill_function_list(wxItemContainer *list, model_hnd model)
{
    if (!list) return;
    for (const std::string &line : current_function_lines(model)) append_unless_held(list, line);
}
