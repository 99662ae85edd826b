// The classic equation editor's write-back, editor state and units check.
#include "gui/classic/equations/equation_write_back.h"

#include <cstring>
#include <vector>

#include "engine/edit/edit_block_apply.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_fields.h"
#include "engine/edit/equation_rebuild.h"
#include "engine/edit/equation_tokens.h"
#include "gui/classic/equations/equation_dialog_items.h"
#include "gui/classic/equations/equation_editor_dialog.h"
#include "gui/classic/equations/equation_messages.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/macros.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_check.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/equation_edit_slot.h"
#include "engine/session/session.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

uint32_t equation_editor_state = 0;
// Atomic because the worker in check_model_in_background stores 2 here while the main thread reads
// it in incorporate_edit_block.
std::atomic<uint32_t> model_check_state{0};

namespace {

enum : int32_t {
    item_cancel = 2,
    item_messages = 1205,
    item_name = 1259,
    item_subscripts = 1773,
    item_except = 1785,
    item_first_box = 1204,
    item_second_box = 1200,
    item_units = 1255,
    item_type = 1250,
    item_form = 1249,
    item_comment = 1188,
    item_range_min = 1223,
    item_range_max = 1222,
    item_range_step = 1214,
    item_plausor_min = 1782,
    item_plausor_max = 1783,
    item_supplementary = 1247,
    item_group = 1210,
};
// Codes of apply_edit_block from here up are treated as parse errors and get the caret treatment
// of show_error_location; smaller codes do not take that path.
constexpr int first_parse_error = 1000;
// Bounds the selection of combo 1250 before it indexes eq_type_table.
constexpr int n_type_groups = 7;
constexpr size_t units_text_limit = 1023;

using eqed_items::enable_item;
using eqed_items::has_item;
using eqed_items::send_item;
using eqed_items::item_text;

// What the dialog's other items hold for the symbol entry; an item the dialog lacks
// leaves its part out.
tag_edited_settings dialog_settings(PelgorHandle dialog, const tag_seq_head *head)
{
    // Without a dialog every has_ flag keeps its default. With one, head must not be null, because
    // its sub-type decides which numeric items are read.
    tag_edited_settings s;
    if (!dialog) return s;
    s.has_comment = has_item(dialog, item_comment);
    if (s.has_comment) {
        s.comment = item_text(dialog, item_comment);
        s.supplementary = PelgorIsDlgButtonChecked(dialog, item_supplementary) == 1;
    }
    s.has_group = has_item(dialog, item_group);
    if (s.has_group) s.group = item_text(dialog, item_group);
    // Constraints and test inputs carry the two plausor texts in place of the three range texts,
    // so only one of the two groups is filled, each text read with a limit of 19.
    if (head->subtype == eq_subtype_constraint || head->subtype == eq_subtype_test_input) {
        s.has_plausor = has_item(dialog, item_plausor_min);
        s.plausor_first = item_text(dialog, item_plausor_min, 19);
        s.plausor_second = item_text(dialog, item_plausor_max, 19);
    } else {
        s.has_range = has_item(dialog, item_range_min);
        s.range_min = item_text(dialog, item_range_min, 19);
        s.range_max = item_text(dialog, item_range_max, 19);
        s.range_step = item_text(dialog, item_range_step, 19);
    }
    return s;
}

// Typed units go into the block.
void store_units(PelgorHandle dialog, intptr_t *slot)
{
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    // Bit 1 of units_changed means typed but not yet stored, and 2 below means stored. A second
    // call without new typing therefore does nothing, while the field stays nonzero and still
    // tells incorporate_edit_block that the units were edited.
    if (!dialog || !head || !(head->units_changed & 1)) return;
    std::string units = item_text(dialog, item_units);
    uint32_t off = hblk_add_string(block, units.c_str());
    // Fetched again because adding a string can move the block, which would leave the earlier head
    // pointing at old memory.
    head = seq_head(block);
    if (!off) return;
    head->units = off;
    head->units_changed = 2;
}

// Stores text as the block's current equation and records an edit of it.
void replace_current_equation(intptr_t *slot, const std::string &text)
{
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    // The sign is tested before the cast, since a negative index cast to unsigned would become a
    // huge number. With neq 2, only indexes 0 and 1 pass; otherwise the text is dropped silently.
    if (!head || head->current_equation < 0 || static_cast<uint32_t>(head->current_equation) >= head->neq) return;
    uint32_t off = hblk_add_string(block, text.c_str());
    if (!off) return;
    head = seq_head(block);
    // Only the offset in the equations array is redirected to the new string; the old string is
    // not released here.
    hblk_ptr(block, head->equations)[head->current_equation] = off;
}

// The message of the list to jump to after a failed check: the first of the most severe
// kind whose variable still stands; -1 when none.
int most_severe_message(model_hnd model)
{
    int best = -1, best_kind = -1;
    for (int i = 0; i < equation_message_count(); i++) {
        const tag_eqmsg_entry *m = equation_message_at(i);
        const tag_sym_entry *e = sym_entry(model, m->symbol);
        if (!m->symbol || !e || (e->flags & (sym_flag_redefine | sym_flag_delete))) continue;
        int kind = message_count_kind(static_cast<int>(m->kind));
        // The strict comparison keeps the earliest entry among equals: ranks 1, 2, 2 give index 1.
        // Starting from -1 lets an entry of rank 0 win too.
        if (kind > best_kind) {
            best_kind = kind;
            best = i;
        }
    }
    return best;
}

// The hand-back of the background check (command 1184 posted by the worker).
int evaluate_background_check(PelgorHandle dialog, intptr_t *slot)
{
    // Reset before anything else, because while the value is 2 every call of
    // incorporate_edit_block comes here instead of writing the edit.
    model_check_state = 0;
    tag_seq_head *head = seq_head(edit_block_of(slot));
    if (!head) return 1;
    model_hnd model = head->model;
    tag_model_block *m = model_head(model);
    bool passed = m && m->check_passed && session_message_count(msg_error) == 0;
    // An edit written in state 3 or 4 was accepted despite its errors, so the editor closes even
    // when the check fails, but the box saying that the model checks out appears only after a real
    // pass.
    if (passed || head->written_in_error_state) {
        if (m && m->settings) stamp_model_info(model, nullptr);
        close_equation_editor(dialog, 1);
        if (passed) report(0, msg_box_info, "%s", GetResourceString(msg_model_checks_out));
        return 1;
    }
    int worst = most_severe_message(model);
    // The jump is made only when the editor holds no variable. With one being edited, or with no
    // usable message, state 6 presents the list instead.
    if (head->symbol == 0 && worst >= 0) {
        const uint32_t symbol = equation_message_at(worst)->symbol;
        send_item(dialog, item_messages, cb_set_cur_sel, static_cast<uint64_t>(worst));
        head->jump_origin = 2;
        edit_variable_equation(model, symbol);
        return 0;
    }
    set_editor_state(dialog, 6);
    return 1;
}

}  // namespace

// The state is stored even without a dialog, so callers can run headless. Cancel's text is
// computed from the block's header at each call, so a caller that changes fresh must do so before
// calling.
void set_editor_state(PelgorHandle dialog, uint32_t state, bool causes_changed)
{
    equation_editor_state = state;
    if (!dialog || state > 6) return;
    static const int status_messages[] = {msg_eqed_state_clean, msg_eqed_state_incomplete, msg_eqed_state_changed};
    // The table has three entries, so states 3 to 6 leave the status text as it was.
    if (state <= 2) PelgorSetDlgItemText(dialog, eq_item_status, GetResourceString(status_messages[state]));
    bool failed = state == 3 || state == 4 || state == 6;
    // A change of causes only alters the accept text: state 3 still counts as failed below, so the
    // check button and the combo are disabled just the same.
    const bool anyway = failed && !(state == 3 && causes_changed);
    PelgorSetDlgItemText(dialog, eq_action_accept, anyway ? GetResourceString(msg_eqed_accept_anyway) : "OK");
    if (const tag_seq_head *head = seq_head(edit_block_of(session_equation_edit_slot()))) {
        PelgorSetDlgItemText(dialog, item_cancel, GetResourceString(cancel_button_text(head)));
        enable_item(dialog, item_cancel, 1);
    }
    enable_item(dialog, eq_action_check_model, failed ? 0 : 1);
    if (state == 2 || state == 3) enable_item(dialog, item_messages, 0);
    if (state == 6) {
        enable_item(dialog, item_messages, 1);
        send_item(dialog, item_messages, cb_set_cur_sel, 0);
        // Setting a combo's selection from code raises no notification, so the pick is sent by
        // hand: notification 1 in the high word and item 1205 in the low one, 65536 + 1205 =
        // 66741. The send is synchronous, so the handler has finished before the cursor is set.
        SendMessageEmulation(dialog, wm_command, (uint64_t{1} << 16) | item_messages,
                             reinterpret_cast<int64_t>(PelgorGetDlgItem(dialog, item_messages)));
        PelgorSetCursor(dialog, PelgorLoadStockCursor(nullptr, cursor_arrow));
    }
}

// Null comes back for a null head, and also when the owner window has no model record; the caller
// then takes no undo snapshot.
tag_sketch_window *edit_owner_sketch(const tag_seq_head *head)
{
    classic_window_rec *record = head ? model_record_of(reinterpret_cast<PelgorHandle>(head->owner_window)) : nullptr;
    return record ? model_window_sketch(record) : nullptr;
}

int cancel_button_text(const tag_seq_head *head)
{
    return !head->fresh || head->rewritten ? msg_eqdlg_revert : msg_button_cancel;
}

int current_equation_subtype(PelgorHandle dialog, int with_subtype)
{
    int64_t group = send_item(dialog, item_type, cb_get_cur_sel);
    // A combo without a selection answers -1, which the range test turns into eq_subtype_none.
    if (!dialog || group < 0 || group >= n_type_groups) return eq_subtype_none;
    // With with_subtype 0 the entry counts as 0, so the result is the first sub-type of the group.
    int64_t entry = with_subtype ? send_item(dialog, item_form, cb_get_cur_sel) : 0;
    return eq_type_table[group].first_subtype + static_cast<int>(entry);
}

// An empty result can mean that the fields match the stored equation, not that they are empty. A
// caller that needs the text in any case must pass no_store, as write_ignore_list does.
std::string incorp_equation(PelgorHandle dialog, int no_store, int lookup_form, intptr_t *slot)
{
    tag_hblk_head **block = edit_block_of(slot);
    tag_seq_head *head = seq_head(block);
    if (!dialog || !head) return {};
    tag_equation_fields fields;
    fields.name = item_text(dialog, item_name);
    fields.subscripts = item_text(dialog, item_subscripts);
    fields.has_subscripts = !fields.subscripts.empty();
    fields.except_list = item_text(dialog, item_except);
    fields.has_except = !fields.except_list.empty();
    fields.first = item_text(dialog, item_first_box);
    fields.second = item_text(dialog, item_second_box);
    fields.subtype = current_equation_subtype(dialog, 1);
    if (lookup_form && fields.subtype == eq_subtype_with_lookup) {
        // the lookup alone, written as a lookup's definition
        fields.subtype = eq_subtype_lookup;
        fields.first = fields.second;
    }
    // The sub-type goes into the rebuild only within the range unknown to none; anything outside
    // it is rebuilt as unknown.
    if (fields.subtype < eq_subtype_unknown || fields.subtype > eq_subtype_none) fields.subtype = eq_subtype_unknown;
    std::string text = rebuild_equation_text(fields);
    if (no_store) return text;

    const char *stored = seq_equation_text(block, head->current_equation);
    // Equal text alone is not enough to skip the store: a pending edit (bit 1), an A FUNCTION OF
    // record or an empty stored equation each force it.
    bool unchanged = !(head->text_changed & 1) && !head->has_function_of && *stored && text == stored;
    if (unchanged) return {};
    replace_current_equation(slot, text);
    head = seq_head(edit_block_of(slot));
    // 2 clears the pending bit yet stays nonzero, so incorporate_edit_block still sees that this
    // equation was edited.
    head->text_changed = 2;
    return text;
}

int incorporate_edit_block(PelgorHandle dialog, int action, int mode, intptr_t *slot)
{
    // Both tests come before clear_equation_messages: a running check must not lose its messages,
    // and evaluate_background_check still has to choose from them.
    if (model_check_state == 1) return 1;
    if (model_check_state == 2) return evaluate_background_check(dialog, slot);
    tag_seq_head *head = seq_head(edit_block_of(slot));
    if (!head) return 1;
    model_hnd model = head->model;
    clear_equation_messages();

    int code = 0;
    const bool keep_checking = mode == 3 || mode == 4;
    bool wrote = false;
    // Without a variable there is nothing to write, and control goes straight to the actions
    // below; a model check can still be started that way.
    if (head->symbol) {
        incorp_equation(dialog, 0, 0, slot);
        store_units(dialog, slot);
        head = seq_head(edit_block_of(slot));
        head->written_in_error_state = keep_checking ? 1 : 0;
        tag_apply_form form;
        form.ignore_list = action == eq_action_ignore_list;
        // The apply is told not to check the model when the background check is about to do so
        // anyway.
        form.check_model = action != eq_action_check_model;
        // the model as it was, the edit's undo point once the write-back has changed it
        tag_sketch_window *owner = edit_owner_sketch(head);
        const bool may_change = head->text_changed || head->units_changed || head->header_changed ||
                                head->group_changed || head->has_function_of;
        // The copy has to be taken before apply_edit_block alters the model. It ends in one of two
        // ways: given to the owner's undo list if something changed, or freed here.
        model_hnd before = owner && may_change ? duplicate_model(model, 0) : nullptr;
        bool changed = false;
        code = apply_edit_block(model, slot, keep_checking ? 3 : 2, dialog_settings(dialog, head), &changed, &form);
        if (before && changed) push_model_snapshot_undo(owner, undo_equation_edit, before);
        else if (before) free_model(before, 1);
        // a failed parse or a stopped write-back leaves the model changed too (the comment,
        // the range, the equations parsed so far): the model's windows ask before closing
        if (changed) mark_model_changed(model);
        head = seq_head(edit_block_of(slot));
        if (!head) return 1;
        if (changed) {
            // Cleared before the state is set below, so that Cancel already reads "Revert" when
            // set_editor_state asks cancel_button_text.
            head->fresh = 0;
            head->clean = 0;
        }
        wrote = changed;
        if (code >= first_parse_error) {
            show_error_location(dialog, code, slot);
            set_editor_state(dialog, 3);
            return 1;
        }
        // A stopped write-back leaves the editor open in either case. The ignore-list action
        // rewrites the equation and ends in state 2; any other action selects the first message
        // and ends in state 3, whose mode lets the next attempt through.
        if (form.stopped) {
            if (form.ignore_list) {
                write_ignore_list(model, dialog, form.links.removed.data(), static_cast<int>(form.links.removed.size()));
            } else {
                send_item(dialog, item_messages, cb_set_cur_sel, 0);
                set_editor_state(dialog, 3, true);
            }
            return 1;
        }
        if (!changed && action == eq_action_accept && !keep_checking) {
            close_equation_editor(dialog, 1);
            return 1;
        }
    }
    if (action == eq_action_check_model) {
        // Set before the worker starts, since a quick worker could otherwise store 2 and have it
        // overwritten with 1. If the thread cannot be started, 0 lets write-backs run again.
        model_check_state = 1;
        if (!run_in_thread(check_model_in_background, model, 0)) model_check_state = 0;
        return 1;
    }
    if (action == eq_action_accept) {
        close_equation_editor(dialog, 1);
        return 1;
    }
    enable_item(dialog, item_messages, 0);
    // This comes before the status text below, because state 0 writes its own status, which would
    // otherwise replace the message about the written change.
    set_editor_state(dialog, keep_checking ? 1 : 0);
    // the fields now hold what the model holds: the status says the change went in
    if (dialog && wrote && !keep_checking)
        PelgorSetDlgItemText(dialog, eq_item_status, GetResourceString(msg_eqed_state_written));
    return 1;
}

void check_editor_units(model_hnd model, PelgorHandle dialog, intptr_t *slot)
{
    tag_seq_head *head = seq_head(edit_block_of(slot));
    if (!head) return;
    const tag_sym_entry *e = sym_entry(model, head->symbol);
    tag_units_value *computed = nullptr;
    // A symbol without an equation is not checked at all: agrees is 0 and computed stays null, so
    // the user gets the constant or the unknown message.
    int agrees = e && e->first_equation ? check_equation_units(model, e->first_equation, &computed, 1) : 0;
    if (agrees) {
        set_equation_message(dialog, GetResourceString(msg_gui_eqed_units_agree));
        return;
    }
    if (!computed) {
        // a number takes the units it is given: nothing is computed for a constant
        const bool constant = e && (e->type == CONSTANT || e->type == UNCHANGABLE_CONSTANT);
        set_equation_message(dialog, GetResourceString(constant ? msg_eqed_units_constant : msg_gui_eqed_units_unknown));
        return;
    }
    std::string text = units_text_of_equation(model, computed);
    std::string typed = item_text(dialog, item_units, units_text_limit);
    // The question is asked only when it would overwrite typed units. A refusal returns before the
    // header or the state is touched.
    if (!typed.empty() &&
        !message_box_printf(GetResourceString(msg_gui_eqed_units_replace), typed.c_str(), text.c_str()))
        return;
    head = seq_head(edit_block_of(slot));
    // Bit 1 marks the units as pending, so the next write-back has store_units read them from the
    // item filled below.
    head->units_changed = 1;
    set_editor_state(dialog, 2);
    if (dialog) PelgorSetDlgItemText(dialog, item_units, text.c_str());
}

// The new list replaces an old one and is not merged with it. For "a = b + c\n:IGNORE: d" with c
// removed, the cut leaves "a = b + c\n", trimming drops the line break, and the result is "a = b +
// c\n:IGNORE: c". With count 0 the trimmed text comes back without a list.
std::string ignore_list_text(model_hnd model, const char *text, const uint32_t *removed, int count)
{
    std::string out = text ? text : "";
    {
        equation_token_reader reader(out.c_str());
        for (tag_equation_token t = reader.next(); t.code; t = reader.next()) {
            if (t.code != VIGNORE) continue;
            // The reader works on the buffer of out itself, so the loop must end right after this
            // cut.
            out.resize(t.start);
            break;
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '\t'))
        out.pop_back();
    if (count <= 0) return out;
    out += "\n:IGNORE: ";
    for (int i = 0; i < count; i++) {
        if (i) out += ",";
        out += symbol_display_name(model, removed[i], 0);
    }
    return out;
}

void write_ignore_list(model_hnd model, PelgorHandle dialog, const uint32_t *removed, int count)
{
    intptr_t *slot = session_equation_edit_slot();
    if (!seq_head(edit_block_of(slot))) return;
    // without a dialog the stored text stands for the fields
    std::string fields = dialog ? incorp_equation(dialog, 1, 0, slot)
                                : seq_equation_text(edit_block_of(slot), seq_head(edit_block_of(slot))->current_equation);
    // The text is stored in the block first, because show_current_equation then reloads the fields
    // from there.
    std::string text = ignore_list_text(model, fields.c_str(), removed, count);
    replace_current_equation(slot, text);
    show_current_equation(dialog);
    send_item(dialog, item_first_box, em_set_sel, 0, 0);
    tag_seq_head *head = seq_head(edit_block_of(slot));
    // The fields now equal the stored text, so without this bit the next incorp_equation could
    // take them for unchanged.
    head->text_changed |= 1;
    head->clean = 0;
    set_editor_state(dialog, 2);
}

int check_model_in_background(void *argument)
{
    auto model = static_cast<model_hnd>(argument);
    // Cleared first so that the error count read by evaluate_background_check belongs to this run
    // alone.
    session_clear_message_counts();
    cache_builtin_symbols(model);
    purge_marked_symbols(model);
    expand_macros(model);
    check_model(model, 1, 1);
    // Stored before the post: if the command arrived while the value was still 1,
    // incorporate_edit_block would return at once and the result would not be evaluated.
    model_check_state = 2;
    if (PelgorHandle dialog = classic_equation_dialog) PostMessageEmulation(dialog, wm_command, eq_action_check_model, 0);
    return 1;
}
