// A small form of the classic editor's write-back: the fields stored, apply_edit_block
// once, a parse error shown, and the dialog ended when the edit was accepted.
#include "engine/classic/equation_write_back.h"

#include "engine/classic/edit_block/edit_block_apply.h"
#include "engine/classic/edit_block/equation_edit_block.h"
#include "engine/classic/edit_block/equation_fields.h"
#include "engine/classic/equation_editor_dialog.h"
#include "engine/classic/equation_editor_parts.h"
#include "engine/classic/equation_messages.h"
#include "engine/model/edit_block.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "winemu/controls.h"
#include "winemu/dialogs.h"
#include "winemu/geometry.h"

using namespace winemu;

// Carries the dialog's fields into the edit block and the block into the model.
// incorporate_edit_block stores the fields, gathers the remaining settings, calls apply_edit_block
// once and then either shows the error in the open dialog, closes it, or returns it to state 0.
// set_editor_state keeps this variable, the OK and check buttons and the status text in step.
// incorp_equation only reads back the current equation's text, after storing the fields if asked
// to.
uint32_t equation_editor_state = 0;
std::atomic<uint32_t> model_check_state{0};

void set_editor_state(PelgorHandle dialog, uint32_t state)
{
    equation_editor_state = state;
    // The state is recorded even without a dialog or when it is above 6; only the controls are
    // left alone then.
    if (!dialog || state > 6) return;
    const bool failed = state == 3 || state == 4 || state == 6;
    PelgorSetDlgItemText(dialog, eqed::id_ok, GetResourceString(failed ? msg_eqdlg_ok_anyway : msg_button_ok));
    PelgorEnableWindow(PelgorGetDlgItem(dialog, eqed::id_check_model), failed ? 0 : 1);
    // States 3, 4 and 6 show the failed text, 2 changed and 1 placeholder; 0 and 5 both fall
    // through to unchanged.
    const int32_t text = state == 2 ? msg_eqdlg_state_changed : failed ? msg_eqdlg_state_failed
                         : state == 1 ? msg_eqdlg_state_placeholder : msg_eqdlg_state_unchanged;
    PelgorSetDlgItemText(dialog, eq_item_status, GetResourceString(text));
}

int current_equation_subtype(PelgorHandle dialog, int) { return eqed::chosen_subtype(dialog); }

std::string incorp_equation(PelgorHandle dialog, int no_store, int, intptr_t *slot)
{
    // A nonzero no_store reads the block as it stands, without the latest typing in the dialog.
    if (!no_store) eqed::store_current_fields(dialog);
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    return head ? seq_equation_text(block, head->current_equation) : "";
}

int incorporate_edit_block(PelgorHandle dialog, int action, int, intptr_t *slot)
{
    using namespace eqed;
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    // Without a block there is nothing to apply. The result is 1 here as on every other path, a
    // parse error included.
    if (!head) return 1;
    model_hnd model = head->model;
    store_current_fields(dialog);
    // The block is reached through a pointer to a pointer, so the head is fetched afresh after
    // calls that write to the block instead of trusting the earlier pointer.
    head = seq_head(block);
    // Bit 0 marks units still to be stored. Writing 2 afterwards clears it, so the same text is
    // not added twice; if the string cannot be added, the old units and the mark both stay.
    if (head->units_changed & 1) {
        std::string units = item_text(dialog, id_units);
        if (uint32_t off = hblk_add_string(block, units.c_str())) {
            seq_head(block)->units = off;
            seq_head(block)->units_changed = 2;
        }
    }
    tag_edited_settings settings;
    settings.has_comment = true;
    settings.comment = item_text(dialog, id_comment);
    settings.supplementary = PelgorIsDlgButtonChecked(dialog, id_supplementary) == 1;
    settings.has_group = true;
    settings.group = item_text(dialog, id_group);
    settings.has_range = true;
    settings.range_min = item_text(dialog, id_min);
    settings.range_max = item_text(dialog, id_max);
    settings.range_step = item_text(dialog, id_increment);
    const int code_now = chosen_subtype(dialog);
    // The two plausor texts are read in every case; this flag marks them as present only for
    // constraints and test inputs.
    settings.has_plausor = code_now == eq_subtype_constraint || code_now == eq_subtype_test_input;
    settings.plausor_first = item_text(dialog, id_plausor_min);
    settings.plausor_second = item_text(dialog, id_plausor_max);
    int code = apply_edit_block(model, slot, 2, settings, nullptr);
    // Codes from 1000 up are errors. The dialog then stays open in state 3, with the OK button
    // relabelled and the model check disabled, and the focus moves last.
    if (code >= 1000) {
        set_editor_state(dialog, 3);
        show_error_location(dialog, code, slot);
        return 1;
    }
    // Closing frees the edit block, so nothing may use head or block after this call. Other
    // actions keep the dialog open for further editing.
    if (action == eq_action_accept || action == eq_action_after_check || action == eq_action_check_model)
        close_equation_editor(dialog, 1);
    else
        set_editor_state(dialog, 0);
    return 1;
}

void check_editor_units(model_hnd, PelgorHandle, intptr_t *) {}

void write_ignore_list(model_hnd, PelgorHandle, const uint32_t *, int) {}

// The text comes back unchanged, with null turned into an empty string.
std::string ignore_list_text(model_hnd, const char *text, const uint32_t *, int) { return text ? text : ""; }

int check_model_in_background(void *) { return 1; }
