// New and edited subscript ranges from the subscripts pane and the dialogs that reuse its
// buttons: the range dialog, the definition stored through the equation editors' save path
// (so the parser checks it), the undo point of a change, and a new range taken back when
// its dialog is cancelled.
#include <string>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "engine/edit/edit_block_apply.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/parse_driver.h"
#include "engine/model/writer.h"
#include "engine/runtime/hblk.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/subscripts_panel_messages.h"
#include "gui/dialogs/wxPelgorRangeDialog.h"
#include "gui/dialogs/wxPelgorSubscriptsHost.h"
#include "gui/dialogs/wxPelgorSubscriptsPanel.h"

namespace {

constexpr int result_unchanged = 16;
constexpr int result_changed = 1;

// The definition after the colon of the range's first equation; empty without one.
wxString range_definition(model_hnd model, uint32_t range)
{
    const tag_sym_entry *e = sym_entry(model, range);
    if (!e || !e->first_equation) return wxString();
    wxString text = wxString::FromUTF8(equation_record_text(model, e->first_equation));
    const int colon = text.Find(':');
    if (colon == wxNOT_FOUND) return wxString();
    text = text.Mid(static_cast<size_t>(colon) + 1);
    text.Replace(wxS("\n"), wxS(" "));
    text.Replace(wxS("\t"), wxS(" "));
    return text.Trim(true).Trim(false);
}

// Stores "name: definition" as the range's one equation through the editors' save path.
// Empty when stored, else the parser's message; the model keeps the old definition then.
wxString store_range_definition(model_hnd model, uint32_t range, const wxString &definition)
{
    wxString bare = definition;
    if (bare.Trim(true).Trim(false).empty()) return GetMessageText(key_range_dialog_empty);
    intptr_t slot = 0;
    if (!build_edit_block(model, 0, range, 0, &slot)) return GetMessageText(key_range_dialog_empty);
    tag_hblk_head **block = edit_block_of(&slot);
    const std::string text = std::string(symbol_display_name(model, range, 0)) + ": " + std::string(bare.utf8_str());
    const uint32_t off = block ? hblk_add_string(block, text.c_str()) : 0;
    tag_seq_head *head = seq_head(block);
    if (!off || !head || head->neq == 0) {
        edit_block_free(&slot);
        return GetMessageText(key_range_dialog_empty);
    }
    hblk_ptr(block, head->equations)[0] = off;
    head->text_changed = 2;
    tag_edited_settings settings;
    const int code = apply_edit_block(model, &slot, 2, settings, nullptr);
    edit_block_free(&slot);
    if (code >= first_parse_error) return wxString::FromUTF8(code_text_1000(code));
    return wxString();
}

}  // namespace

int wxPelgorSubscriptsPanel::OnNewFamButton(wxWindow *parent, wxPelgorSubscriptsHost *host, wxButton *button)
{
    if (!host || !host->CanEditSubscriptRanges()) {
        if (button) button->Disable();
        return result_unchanged;
    }
    model_hnd model = host->GetSubscriptsModel();
    uint32_t made = 0;
    wxPelgorRangeDialog *shown = nullptr;
    wxPelgorRangeDialog dialog(parent, wxString(), wxString(), [&](const wxString &name, const wxString &definition) {
        wxString bare = definition;
        if (bare.Trim(true).Trim(false).empty()) return GetMessageText(key_range_dialog_empty);
        if (!made) {
            wxString message;
            made = host->AddSubscriptRangeName(name, &message);
            if (!made) return message.empty() ? GetMessageText(key_range_dialog_name) : message;
            // the range exists under that name now: a second try keeps it
            if (shown) shown->GetNameField()->SetEditable(false);
        }
        wxString problem = store_range_definition(model, made, definition);
        return problem;
    });
    shown = &dialog;
    if (dialog.ShowModal() != wxID_OK) {
        if (made) host->DeleteSubscriptRange(made);
        return result_unchanged;
    }
    host->SubscriptsUndoPoint(GetMessageText(key_subscripts_family_undo));
    return result_changed;
}

int wxPelgorSubscriptsPanel::OnEditFamButton(wxWindow *parent, wxPelgorSubscriptsHost *host, uint32_t range)
{
    return EditRange(parent, host, range, key_subscripts_family_undo);
}

int wxPelgorSubscriptsPanel::EditRange(wxWindow *parent, wxPelgorSubscriptsHost *host, uint32_t range, long undoKey)
{
    if (!host || !host->CanEditSubscriptRanges()) return result_unchanged;
    model_hnd model = host->GetSubscriptsModel();
    if (!sym_entry(model, range)) return result_unchanged;
    const wxString before = range_definition(model, range);
    wxPelgorRangeDialog dialog(parent, wxString::FromUTF8(symbol_display_name(model, range, 1)), before,
                               [&](const wxString &, const wxString &definition) {
                                   wxString typed = definition;
                                   if (typed.Trim(true).Trim(false) == before) return wxString();
                                   return store_range_definition(model, range, definition);
                               });
    if (dialog.ShowModal() != wxID_OK || range_definition(model, range) == before) return result_unchanged;
    host->SubscriptsUndoPoint(GetMessageText(undoKey));
    return result_changed;
}
