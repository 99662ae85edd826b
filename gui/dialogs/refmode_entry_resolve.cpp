// Reference-mode entries that no longer fit the model (their variable is gone, or a second
// entry holds the same one): the user gives the points to another variable or empties the
// entry, until every entry of the set fits.
#include <string>

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "engine/files/refmode_store.h"
#include "engine/files/settings_record.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/reference_tool_messages.h"
#include "gui/dialogs/wxPelgorLookupEditorPanel.h"

namespace {

// The entry's name with its elements, as the model would write it.
wxString entry_name(model_hnd model, tag_refmode_set *set, int32_t entry)
{
    const char *name = var_element_name(model, refmode_slot_key(refmode_slot(set, entry)));
    return wxString::FromUTF8(name ? name : "");
}

}  // namespace

std::function<int(wxWindow *, const wxString &)> wxPelgorLookupEditorPanel::askRefModeQuestion =
    [](wxWindow *parent, const wxString &text) {
        return wxMessageBox(text, GetMessageText(key_refmode_entry_caption), wxYES_NO | wxCENTRE, parent);
    };
std::function<wxString(wxWindow *, const wxString &)> wxPelgorLookupEditorPanel::askRefModeName =
    [](wxWindow *parent, const wxString &name) {
        wxTextEntryDialog prompt(parent, GetMessageText(key_refmode_entry_prompt),
                                 GetMessageText(key_refmode_entry_caption), name, wxOK | wxCANCEL | wxCENTRE);
        return prompt.ShowModal() == wxID_OK ? prompt.GetValue() : wxString();
    };

bool wxPelgorLookupEditorPanel::ResolveReferenceModeEntry(tag_refmode_set *set, int32_t entry, const wxString &reason)
{
    const wxString name = entry_name(model, set, entry);
    const wxString question = GetMessageText(key_refmode_entry_head) + name + GetMessageText(key_refmode_entry_middle) +
                              reason + GetMessageText(key_refmode_entry_tail);
    if (askRefModeQuestion(this, question) == wxYES) {
        wxString typed = askRefModeName(this, name);
        typed.Trim(true).Trim(false);
        tag_var_element key{};
        if (!typed.empty() && set_var_element_from_name(model, typed.utf8_str(), &key)) {
            *refmode_slot_key(refmode_slot(set, entry)) = key;
            return true;
        }
    }
    empty_refmode_entry(set, entry);
    return false;
}

void wxPelgorLookupEditorPanel::ResolveReferenceModeEntries()
{
    tag_model_settings *s = settings_of(model);
    const int32_t current = s ? current_refmode_set_index(s) : -1;
    tag_refmode_set *set = current >= 0 ? refmode_set(s, current) : nullptr;
    // only a checked model knows which variable elements exist
    if (!set || !model_head(model) || !model_head(model)->check_state) return;
    // a renamed entry is checked again; an emptied one no longer counts
    for (;;) {
        const std::vector<tag_refmode_problem> problems = refmode_set_problems(model, set);
        if (problems.empty()) return;
        const tag_refmode_problem &first = problems.front();
        ResolveReferenceModeEntry(set, first.entry,
                                  GetMessageText(first.reason == 1 ? key_refmode_entry_gone : key_refmode_entry_twice));
    }
}
