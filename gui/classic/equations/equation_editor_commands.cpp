// The classic equation editor's commands: keypad, function and variable insertions with a
// one-step undo per box, change tracking, moving between equations and variables, the
// lookup editor and the write-back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/edit/equation_box_edits.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/edit/equation_fields.h"
#include "engine/edit/equation_rebuild.h"
#include "gui/classic/equations/equation_editor_dialog.h"
#include "gui/classic/equations/equation_editor_parts.h"
#include "gui/classic/equations/equation_messages.h"
#include "gui/classic/equations/equation_write_back.h"
#include "gui/classic/equations/function_list_box.h"
#include "engine/session/equation_edit_slot.h"
#include "engine/session/main_commands.h"
#include "gui/classic/main/model_window_save.h"
#include "engine/model/model_check.h"
#include "engine/runtime/help_pages.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_variables.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/lookup_edit.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace eqed {

namespace {

// Carries out the commands of the equation editor's dialog, with command as the dispatcher that
// turns a control's id and notification into one of the helpers above it. The edited variable
// lives in the session's edit block, reached through head, while insertion_target remembers the
// field that last took the focus, so keypad, function and variable insertions know where to go.
// Insertions pass through replace_selection, which keeps the undo copy and marks the text changed.
// Commands that leave the variable first ask written_or_unchanged, and most then go through
// move_to, which may put other contents in the block, so head has to be fetched again afterwards.
constexpr uint32_t cbn_select = 1, cbn_focus = 3, cbn_edit = 5;
constexpr uint32_t lbn_select = 1, lbn_double = 2;

// Looked up through the session slot at each call, not kept in a variable, so callers see the
// block as it is now.
tag_hblk_head **block() { return edit_block_of(session_equation_edit_slot()); }
tag_seq_head *head() { return seq_head(block()); }
PelgorHandle item(PelgorHandle dialog, int32_t id) { return PelgorGetDlgItem(dialog, id); }

// Pressing a button or choosing from a list takes the focus away from the field being edited; this
// gives it back so that typing can go on there.
void focus_target(PelgorHandle dialog) { PelgorSetFocus(item(dialog, insertion_target)); }

tag_box_edit read_box(PelgorHandle dialog, int32_t id)
{
    tag_box_edit box;
    box.text = item_text(dialog, id);
    // Both ends of the selection arrive in one value, the start in the low word and the end in the
    // next: 0x00050002 is a selection from 2 to 5.
    uint64_t sel = static_cast<uint64_t>(PelgorSendDlgItemMessage(dialog, id, em_get_sel, 0, 0));
    box.sel_start = static_cast<uint32_t>(sel & 0xFFFF);
    box.sel_end = static_cast<uint32_t>((sel >> 16) & 0xFFFF);
    return box;
}

void write_box(PelgorHandle dialog, int32_t id, const tag_box_edit &box)
{
    // The text goes in before the selection, because the offsets refer to the new text.
    PelgorSetDlgItemText(dialog, id, box.text.c_str());
    PelgorSendDlgItemMessage(dialog, id, em_set_sel, box.sel_start, box.sel_end);
}

// Puts text in place of the target box's selection, keeping the box's undo copy. 0 when
// the target is no box that takes insertions (nothing changes then).
int replace_selection(PelgorHandle dialog, const char *text, size_t caret_in_text = std::string::npos)
{
    int box = equation_box_index(insertion_target);
    if (box < 0 || !head()) return 0;
    tag_box_edit edit = read_box(dialog, insertion_target);
    // Taken before the edit is changed, since the caret is counted from where the replaced
    // selection began. A call inserted at 10 with a caret offset of 4 leaves the caret at 14.
    // Without an offset, the selection left by replace_box_selection stands.
    const uint32_t start = std::min(edit.sel_start, edit.sel_end);
    if (!replace_box_selection(session_equation_edit_slot(), box, &edit, text)) return 0;
    if (caret_in_text != std::string::npos) edit.sel_start = edit.sel_end = start + static_cast<uint32_t>(caret_in_text);
    write_box(dialog, insertion_target, edit);
    note_changed_after_insert(dialog);
    return 1;
}

int undo(PelgorHandle dialog)
{
    int box = equation_box_index(insertion_target);
    tag_box_edit edit = box >= 0 ? read_box(dialog, insertion_target) : tag_box_edit{};
    // The box's own stored copy is tried first. When there is none, or the target is a field
    // without a box, the control is sent a message instead.
    if (box >= 0 && undo_box_edit(session_equation_edit_slot(), box, &edit)) {
        write_box(dialog, insertion_target, edit);
        note_changed_after_insert(dialog);
    } else {
        PelgorSendDlgItemMessage(dialog, insertion_target, 199, 0, 0);
    }
    focus_target(dialog);
    return 1;
}

void enable_lists_for_focus(PelgorHandle dialog)
{
    // The name field can take functions but no variables, so only the variable lists are turned
    // off for it. The subscripts and the except list take neither, and all four controls are
    // disabled there.
    const bool name = insertion_target == id_name;
    const bool none = insertion_target == id_subscripts || insertion_target == id_except_list;
    PelgorEnableWindow(item(dialog, id_function_category), !none);
    PelgorEnableWindow(item(dialog, id_functions), !none);
    PelgorEnableWindow(item(dialog, id_variable_filter), !none && !name);
    PelgorEnableWindow(item(dialog, id_variables), !none && !name);
}

std::string selected_line(PelgorHandle dialog, int32_t list)
{
    PelgorHandle h = item(dialog, list);
    int64_t at = SendMessageEmulation(h, lb_get_cur_sel, 0, 0);
    // No selection gives an empty string, which callers take as nothing to do.
    if (at < 0) return "";
    char text[512] = "";
    PelgorListBoxGetText(h, static_cast<int32_t>(at), text, sizeof text);
    return text;
}

void clear_selection(PelgorHandle dialog, int32_t list)
{
    SendMessageEmulation(item(dialog, list), lb_set_cur_sel, static_cast<uint64_t>(-1), 0);
}

void insert_function_call(PelgorHandle dialog)
{
    // Runs for both a single and a double click in the function list. The selection is cleared
    // after an insertion attempt, so a further notification without a new choice ends at the check
    // below.
    int64_t at = PelgorSendDlgItemMessage(dialog, id_functions, lb_get_cur_sel, 0, 0);
    if (at < 0) return;
    const std::string line = function_list_box_line(dialog, static_cast<int>(at));
    if (line.empty()) return;
    size_t caret = 0;
    const std::string call = function_call_text(line, &caret);
    // The caret offset comes with the call's text, so the caret can land inside the call and not
    // after it.
    if (!replace_selection(dialog, call.c_str(), caret)) {
        clear_selection(dialog, id_functions);
        return;
    }
    focus_target(dialog);
    clear_selection(dialog, id_functions);
}

// The symbol a list names; a name no longer in the model is reported and gives 0.
uint32_t listed_symbol(const std::string &name)
{
    // find_symbol takes a writable buffer, so it gets a copy and the caller's name stays as it was
    // for the message.
    std::string key = name;
    uint32_t sym = find_symbol(edited_model(), key.data(), 0);
    if (!sym) report(0, 10, GetResourceString(msg_not_a_model_variable), name.c_str());
    return sym;
}

void insert_listed_variable(PelgorHandle dialog)
{
    // The name has to be read before the selection is cleared, as it is found through the
    // selection.
    std::string name = selected_line(dialog, id_variables);
    clear_selection(dialog, id_variables);
    if (name.empty()) return;
    uint32_t sym = listed_symbol(name);
    if (!sym) return;
    std::string shown = symbol_display_name(edited_model(), sym, 0);
    replace_selection(dialog, shown.c_str());
    focus_target(dialog);
}

void insert_chosen_variable(PelgorHandle dialog)
{
    // The chooser is offered for the two equation boxes alone; with any other target the command
    // does nothing.
    if (insertion_target != id_equation && insertion_target != id_second) return;
    char *answer = gui_services.variable_chooser
                       ? gui_services.variable_chooser(0, GetResourceString(msg_eqdlg_choose_title), nullptr, 0, 0, 1, nullptr)
                       : nullptr;
    if (!answer || !*answer) return;
    std::string key = answer;
    uint32_t sym = find_symbol(edited_model(), key.data(), 0);
    // A name the model knows is inserted in its display form, and any other answer just as it was
    // given.
    std::string shown = sym ? std::string(symbol_display_name(edited_model(), sym, 0)) : std::string(answer);
    replace_selection(dialog, shown.c_str());
    focus_target(dialog);
}

void matching_bracket(PelgorHandle dialog)
{
    focus_target(dialog);
    // The comment has no undo box but can still be searched for brackets, hence the extra test.
    if (equation_box_index(insertion_target) < 0 && insertion_target != id_comment) return;
    tag_box_edit edit = read_box(dialog, insertion_target);
    int at = find_matching_bracket(edit.text, static_cast<int>(edit.sel_start));
    // Equal start and end place the caret at the matching bracket without selecting anything. A
    // negative position means no match, and the caret stays put.
    if (at >= 0) PelgorSendDlgItemMessage(dialog, insertion_target, em_set_sel, static_cast<uint64_t>(at), at);
}

// The edit written back instead when it holds changes; true when it may move on.
// The action is the moving command's id: the edit is written and stays open.
bool written_or_unchanged(PelgorHandle dialog, int action)
{
    const uint32_t s = equation_editor_state;
    // States 2 and 3 are the ones that count as unwritten changes. The answer is then false
    // whatever the write-back returns, so the calling command stops here.
    if (s != 2 && s != 3) return true;
    incorporate_edit_block(dialog, action, static_cast<int>(s), session_equation_edit_slot());
    return false;
}

void move_to(model_hnd model, uint32_t symbol, int32_t equation)
{
    tag_seq_head *h = head();
    if (!h) return;
    // Set before the variable is opened, and again afterwards if the opened block has such an
    // equation. Equation 0 asks for no particular one and leaves the choice to the opening.
    if (equation) h->current_equation = equation;
    classic_edit_variable_equation(model, symbol);
    // The opening may have changed the block, so the head is fetched again and the index checked
    // against its count: with neq 3, equation 2 is restored and 3 is not.
    if (tag_seq_head *now = head(); now && equation && static_cast<uint32_t>(equation) < now->neq) {
        now->current_equation = equation;
        if (classic_equation_dialog) show_current_equation(classic_equation_dialog);
    }
}

// The next (step 1) or previous (-1) editable variable in symbol order after symbol,
// wrapping round; symbol itself when there is no other.
uint32_t neighbour(model_hnd model, uint32_t symbol, int step)
{
    tag_model_block *m = model_head(model);
    int32_t at = -1;
    for (int32_t i = 0; i < m->symbol_count; i++)
        if (m->sorted_symbols[i] == symbol) at = i;
    // A symbol that is not in the sorted list has no neighbours, so it is returned itself.
    if (at < 0) return symbol;
    for (int32_t k = 1; k < m->symbol_count; k++) {
        // The remainder of a negative number is negative in C++, so the count is added and the
        // remainder taken again. With 5 symbols, one step back from 0 gives -1, then 4.
        int32_t i = ((at + step * k) % m->symbol_count + m->symbol_count) % m->symbol_count;
        uint32_t s = m->sorted_symbols[i];
        // Symbols that cannot be edited, or whose shown name begins with #, are passed over.
        if (variable_is_editable(model, s) && symbol_display_name(model, s, 0)[0] != '#') return s;
    }
    return symbol;
}

// Takes the newest entry off the history; the next opening pushes nothing.
void take_newest_history(tag_seq_head *h)
{
    // Gives the untyped history pointer its layout: the link first, then the symbol. It must match
    // the entries as they are allocated.
    struct entry {
        entry *next;
        uint32_t symbol;
    };
    // Set even when the history is empty, so going back never adds the variable being left.
    h->no_history_push = 1;
    auto *newest = static_cast<entry *>(h->history);
    if (!newest) return;
    h->history = newest->next;
    sized_free(newest);
}

void step_variable(PelgorHandle dialog, int step)
{
    if (!written_or_unchanged(dialog, step > 0 ? id_next_variable : id_previous_variable)) return;
    tag_seq_head *h = head();
    // The head is read only after the check above has let the command through, and both marks are
    // reset before the move.
    h->fresh = 0;
    h->jump_origin = 0;
    move_to(h->model, neighbour(h->model, h->symbol, step), 0);
}

// Deletes the edited variable from the model (one undo step of the owner window) and moves
// on to the variable edited before, else to the previous one. 0 when it was not deleted.
int delete_edited_variable(PelgorHandle dialog)
{
    tag_seq_head *h = head();
    model_hnd model = h->model;
    uint32_t sym = h->symbol;
    if (!sym) return 0;
    // The history and the neighbour are worked out while the variable still exists; after the
    // deletion its place in the symbol order could no longer be found.
    std::vector<uint32_t> history = edit_block_history(session_equation_edit_slot());
    const uint32_t target = history.empty() ? neighbour(model, sym, -1) : history.front();
    tag_sketch_window *w = edit_owner_sketch(h);
    // The undo step is recorded before the model changes, so that it can hold the variable.
    if (w) record_undo_step(w, undo_equation_edit);
    // the model of no window is the current one: the deletion is confirmed first then
    if (!delete_model_variables(w ? &w->edit : nullptr, &sym, 1, 0, 0)) return 0;
    // State 5 is not one that written_or_unchanged takes for unwritten changes, so nothing is left
    // to be written to the deleted variable.
    set_editor_state(dialog, 5);
    h = head();
    h->fresh = 0;
    h->jump_origin = 0;
    if (!history.empty()) take_newest_history(h);
    // The target equals the deleted symbol when no other editable variable was found, and the
    // editor then closes.
    if (target != sym) move_to(model, target, 0);
    else close_equation_editor(dialog, 1);
    return 1;
}

void go_back(PelgorHandle dialog)
{
    if (!written_or_unchanged(dialog, id_back)) return;
    tag_seq_head *h = head();
    h->fresh = 0;
    h->jump_origin = 0;
    // The history is copied into a vector, so the target symbol is still at hand after
    // take_newest_history has freed the entry. With no history the target is the current variable,
    // which is opened again.
    std::vector<uint32_t> history = edit_block_history(session_equation_edit_slot());
    uint32_t target = history.empty() ? h->symbol : history.front();
    take_newest_history(h);
    move_to(h->model, target, 0);
}

// A subscript element has no equation to edit: the user may give it another name instead,
// one no other symbol has. The edited variable is shown again, its equations naming the
// element anew.
void rename_subscript_element(PelgorHandle dialog, model_hnd model, uint32_t sym, const std::string &name)
{
    const char *answer = prompt_text_input(dialog, GetResourceString(msg_eqdlg_rename_element), name.c_str(), nullptr);
    if (!answer || !*answer) return;
    // The answer is copied because normalize_name takes a writable buffer.
    std::string typed = answer;
    const char *normalised = normalize_name(typed.data(), 0, 0);
    if (!normalised || !*normalised) return;
    std::string fresh = normalised, probe = fresh;
    const uint32_t holder = find_symbol(model, probe.data(), 0);
    if (holder == sym) return;  // its own name given back: nothing to rename
    // Symbol numbers tell the cases apart: the element itself means no change, another holder
    // means the name is taken, and 0 means it is free.
    if (holder) {
        report(0, msg_box_error, GetResourceString(msg_eqdlg_name_in_use), fresh.c_str());
        return;
    }
    rename_symbol(model, sym, fresh.data());
    // the model's last check no longer stands, and the model has a change to save
    model_head(model)->check_passed = 0;
    model_head(model)->check_state = check_state_stale;
    mark_model_changed(model);
    if (tag_seq_head *h = head()) move_to(model, h->symbol, 0);
}

void go_to_name(PelgorHandle dialog, const std::string &typed)
{
    model_hnd model = edited_model();
    std::string key = typed;
    while (!key.empty() && (key.back() == ' ' || key.back() == '\n')) key.pop_back();
    // Trailing spaces and newlines have been removed by now, so a selection of blanks alone ends
    // here.
    if (key.empty()) return;
    std::string probe = key;
    uint32_t sym = find_symbol(model, probe.data(), 0);
    if (!sym) {
        if (message_box_printf(GetResourceString(msg_eqdlg_create_variable), key.c_str()) != 1) return;
        // Filled again from the key, since the search above was given this buffer to write in.
        probe = key;
        sym = add_symbol(model, probe.data(), 0, 1);
        if (!sym) return;
    }
    const tag_sym_entry *e = sym_entry(model, sym);
    // The type decides between two ways on: a subscript element is offered a new name, and any
    // other symbol is opened for editing.
    if (e && e->type == FCONST) rename_subscript_element(dialog, model, sym, key);
    else move_to(model, sym, 0);
}

void go_to_selected(PelgorHandle dialog)
{
    if (!written_or_unchanged(dialog, id_go_selected)) return;
    int box = equation_box_index(insertion_target);
    // A target without a box gets an empty edit, whose selection of 0 to 0 leads to the same
    // message as a box with nothing selected.
    tag_box_edit edit = box >= 0 ? read_box(dialog, insertion_target) : tag_box_edit{};
    if (edit.sel_end <= edit.sel_start) {
        report(0, msg_box_error, "%s", GetResourceString(msg_eqdlg_nothing_selected));
        return;
    }
    go_to_name(dialog, edit.text.substr(edit.sel_start, edit.sel_end - edit.sel_start));
}

void new_variable(PelgorHandle dialog)
{
    if (!written_or_unchanged(dialog, id_new_variable)) return;
    char *answer = gui_services.line_prompt ? gui_services.line_prompt(GetResourceString(msg_eqdlg_new_variable_prompt), "")
                                            : nullptr;
    if (!answer || !*answer) return;
    // An existing name is simply opened; go_to_name asks about creating the variable when the
    // model does not have it.
    go_to_name(dialog, answer);
}

// Go to a variable named in the variable chooser.
void go_to_chosen(PelgorHandle dialog)
{
    if (!written_or_unchanged(dialog, id_go_typed)) return;
    char *answer = gui_services.variable_chooser ? gui_services.variable_chooser(0, "", nullptr, 0, 0, 2, nullptr) : nullptr;
    if (!answer || !*answer) return;
    go_to_name(dialog, answer);
}

void go_to_listed(PelgorHandle dialog)
{
    if (!written_or_unchanged(dialog, id_navigation)) return;
    std::string name = selected_line(dialog, id_navigation);
    if (name.empty()) return;
    if (uint32_t sym = listed_symbol(name)) move_to(edited_model(), sym, 0);
}

// Another equation of the variable: the fields are stored first.
void choose_equation(PelgorHandle dialog, uint32_t command_word)
{
    tag_seq_head *h = head();
    if (!h) return;
    int control = static_cast<int>(command_word & 0xFFFF);
    // The combo box also reports focus and other events; only a new choice may switch the
    // equation. The three buttons skip this test.
    if (control == id_equation_choice && (command_word >> 16) != cbn_select) return;
    // Has to come before the slot changes, because the fields on screen still belong to the
    // equation being left.
    store_current_fields(dialog);
    int32_t index = static_cast<int32_t>(PelgorSendDlgItemMessage(dialog, id_equation_choice, cb_get_cur_sel, 0, 0));
    // the previous button's id differs from the block's command for it
    uint32_t slot_command = control == id_previous_equation ? eq_command_previous : static_cast<uint32_t>(command_word);
    select_equation_slot(0, slot_command, edited_model(), 0, index, session_equation_edit_slot(), nullptr);
    show_current_equation(dialog);
    // Adding an equation is itself a change to the variable, even before anything is typed into
    // it.
    if (control == id_add_equation) note_field_changed(dialog, 0);
}

// The lookup of a WITH LOOKUP goes to the dialog as the Look up box holds it, written or
// not, points typed without their parentheses too, under the variable's name for the
// dialog's title; it comes back into the box without the name.
std::string with_lookup_definition(PelgorHandle dialog)
{
    std::string name = item_text(dialog, id_name);
    // A blank name is handled too: the search gives npos, so this erase empties the string, and in
    // the next line npos + 1 wraps to 0. The display name is then used instead.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name.empty()) name = symbol_display_name(edited_model(), head()->symbol, 0);
    return name + " " + lookup_in_parentheses(item_text(dialog, id_second));
}

void edit_lookup_graphically(PelgorHandle dialog)
{
    const int code = chosen_subtype(dialog);
    // Typed changes go into the block first, because for a plain lookup the definition is read
    // from there and not from the box.
    store_current_fields(dialog);
    std::string text = code == eq_subtype_with_lookup ? with_lookup_definition(dialog)
                                                      : seq_equation_text(block(), head()->current_equation);
    tag_lookup_edit_rec rec{};
    std::string comment = item_text(dialog, id_comment);
    split_comment_parts(comment.c_str(), &rec, 0);
    char *result = lookup_to_text(text.c_str(), &rec, dialog, 0);
    // Null means there is no new lookup, and the fields stay as they are.
    if (!result) return;
    if (code == eq_subtype_with_lookup) {
        const char *lookup = std::strchr(result, '(');  // the name ends before the first parenthesis
        PelgorSetDlgItemText(dialog, id_second, lookup ? lookup : result);
        note_field_changed(dialog, id_second);
    } else {
        // The text is added to the block before the equation array is reached, because block and
        // head are fetched anew in the next line. Offset 0 means it could not be added, and the
        // equation keeps its former text.
        uint32_t off = hblk_add_string(block(), result);
        if (off) hblk_ptr(block(), head()->equations)[head()->current_equation] = off;
        show_current_equation(dialog);
        note_field_changed(dialog, 0);
        head()->header_changed = 1;
    }
}

void cancel(PelgorHandle dialog)
{
    tag_seq_head *h = head();
    // Cancel has three outcomes: an edit marked rewritten is opened again with the mark raised to
    // 2, one that is not fresh is reloaded at the same equation, and the remaining case closes the
    // editor.
    if (h->rewritten) {
        h->rewritten = 2;
        move_to(h->model, h->symbol, 0);
    } else if (!h->fresh) {
        move_to(h->model, h->symbol, h->current_equation);
    } else {
        close_equation_editor(dialog, 0);
    }
}

int accept(PelgorHandle dialog, int action)
{
    return incorporate_edit_block(dialog, action, static_cast<int>(equation_editor_state), session_equation_edit_slot());
}

void header_change(PelgorHandle dialog)
{
    tag_seq_head *h = head();
    // Filling the dialog sends the same notifications as typing does, so they are ignored until it
    // is set up.
    if (h->in_initdialog) return;
    h->clean = 0;
    // The state is set at the first change alone; while initialising is set, the clean mark is
    // dropped but the state is left as it is.
    if (!(h->header_changed & 1) && !h->initialising) {
        h->header_changed = 1;
        set_editor_state(dialog, 2);
    }
}

void combo_change(PelgorHandle dialog, uint8_t *flag)
{
    tag_seq_head *h = head();
    if (h->in_initdialog) return;
    h->clean = 0;
    // The caller chooses the flag, so group and units are each tracked on their own; bit 0 keeps
    // later changes from setting the state again.
    if (!(*flag & 1)) {
        *flag = 1;
        set_editor_state(dialog, 2);
    }
}

void toggle_compact(PelgorHandle dialog)
{
    const bool compact = PelgorIsDlgButtonChecked(dialog, id_compact) == 1;
    // The two frames are shown in turn and the keypad is hidden in the compact form. The layout
    // comes last because it depends on which controls are visible.
    show_item(dialog, id_leave_compact, compact);
    PelgorShowWindow(item(dialog, id_compact_frame), compact ? 5 : 0);
    PelgorShowWindow(item(dialog, id_full_frame), compact ? 0 : 5);
    show_keypad_controls(dialog, !compact);
    layout_equation_editor(dialog);
}

bool is_box(int32_t id)
{
    // These five fields report edits through note_field_changed, whereas those of is_header_field
    // go through header_change.
    return id == id_name || id == id_equation || id == id_second || id == id_subscripts || id == id_except_list;
}
bool is_header_field(int32_t id)
{
    return id == id_comment || id == id_increment || id == id_max || id == id_min || id == id_plausor_min ||
           id == id_plausor_max;
}

}  // namespace

void note_changed_after_insert(PelgorHandle dialog)
{
    tag_seq_head *h = head();
    if (!h) return;
    // Insertions write the box from code, so they record the change here themselves. State 2 is
    // set once, when bit 0 of text_changed is first raised.
    h->clean = 0;
    if (!(h->text_changed & 1)) {
        h->text_changed |= 1;
        set_editor_state(dialog, 2);
    }
}

int64_t command(PelgorHandle dialog, uint64_t wparam, int64_t)
{
    // Without an edit block there is nothing to act on, and many helpers below use head without
    // testing it.
    if (!head()) return 0;
    const auto id = static_cast<int32_t>(wparam & 0xFFFF);
    const auto note = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    if (is_box(id)) {
        if (note == note_focus) {
            // The target changes only when a field takes the focus, so it survives the click on a
            // button that follows. The lists are enabled to suit it at the same moment.
            insertion_target = id;
            enable_lists_for_focus(dialog);
        } else if (note == note_changed) {
            note_field_changed(dialog, id);
        }
        return 1;
    }
    if (is_header_field(id)) {
        if (note == note_focus) {
            insertion_target = id;
            enable_lists_for_focus(dialog);
        } else if (note == note_changed) {
            header_change(dialog);
        }
        return 1;
    }
    // The keypad is tried before the switch, so an id with a keypad text never reaches it.
    // Constraints and test inputs are passed as a flag because they can have other texts for the
    // same key.
    if (const char *key = keypad_text(id, chosen_subtype(dialog) == eq_subtype_constraint ||
                                              chosen_subtype(dialog) == eq_subtype_test_input)) {
        replace_selection(dialog, key);
        focus_target(dialog);
        return 1;
    }
    switch (id) {
    case id_cancel: cancel(dialog); return 1;
    case id_ok:
    case id_check_syntax:
    case id_check_model: return accept(dialog, id);
    case id_check_modified:
    case id_check_as_modified:
        // Forces the state to modified first, since accept hands the current state to the
        // write-back; the check thus runs even on an unchanged edit.
        set_editor_state(dialog, 2);
        return accept(dialog, id);
    case eq_action_ignore_list: return accept(dialog, eq_action_ignore_list);
    // Posted, not sent, so the command runs after the message now being handled has finished.
    case id_ok_later: PostMessageEmulation(dialog, wm_command, id_ok, -1); return 1;
    case id_go_selected_later: PostMessageEmulation(dialog, wm_command, id_go_selected, -1); return 1;
    case id_units_check:
        // The check command is sent and so completes before the state is tested again. Units are
        // checked when the state is 0 or 5 by then; an edit that failed its check stops short of
        // it.
        if (equation_editor_state != 0 && equation_editor_state != 5)
            SendMessageEmulation(dialog, wm_command, id_check_modified, 0);
        if (equation_editor_state == 0 || equation_editor_state == 5)
            check_editor_units(edited_model(), dialog, session_equation_edit_slot());
        return 1;
    case id_lookup: edit_lookup_graphically(dialog); return 1;
    case id_insert_function: insert_function_call(dialog); return 1;
    case id_functions:
        if (note == lbn_select || note == lbn_double) insert_function_call(dialog);
        return 1;
    case id_variables:
        if (note == lbn_select) insert_listed_variable(dialog);
        return 1;
    case id_choose_variable: insert_chosen_variable(dialog); return 1;
    case id_variable_filter:
        if (note == cbn_select) fill_variable_list(dialog);
        return 1;
    case id_navigation_filter:
        if (note == cbn_select) fill_navigation_list(dialog);
        return 1;
    case id_navigation:
        if (note == lbn_select) go_to_listed(dialog);
        return 1;
    case id_back: go_back(dialog); return 1;
    case id_next_variable: step_variable(dialog, 1); return 1;
    case id_previous_variable: step_variable(dialog, -1); return 1;
    case id_go_selected: go_to_selected(dialog); return 1;
    case id_go_typed: go_to_chosen(dialog); return 1;
    case id_new_variable: new_variable(dialog); return 1;
    case id_bracket: matching_bracket(dialog); return 1;
    case id_new_line:
    case id_return:
        // The new-line button works for any target, but Return adds a line only in the comment and
        // the two equation boxes.
        if (id == id_new_line || insertion_target == id_comment || insertion_target == id_equation ||
            insertion_target == id_second) {
            // Fields with an undo box go through replace_selection so the line break can be undone
            // there; others, such as the comment, get the text straight from the control's own
            // message.
            if (equation_box_index(insertion_target) >= 0) replace_selection(dialog, "\n");
            else PelgorSendDlgItemMessage(dialog, insertion_target, em_replace_sel, 0, reinterpret_cast<int64_t>("\n"));
            focus_target(dialog);
        }
        return 1;
    case id_undo: return undo(dialog);
    case id_help: open_help_page_at(variable_types_help_page); return 1;
    case id_type:
        if (note != cbn_select) return 0;
        note_field_changed(dialog, 0);
        {
            int group = static_cast<int>(PelgorSendDlgItemMessage(dialog, id_type, cb_get_cur_sel, 0, 0));
            // The type list gives -1 when nothing is chosen; that, or an index past the seven
            // groups, becomes the unknown subtype instead of reading outside the table.
            int code = group >= 0 && group < 7 ? eq_type_table[group].first_subtype : int{eq_subtype_unknown};
            show_type_fields(dialog, code);
            show_subtype(dialog, code);
            show_keypad_controls(dialog, PelgorIsDlgButtonChecked(dialog, id_compact) != 1);
        }
        focus_target(dialog);
        return 1;
    case id_form:
    case id_interpolation:
        if (note != cbn_select) return 0;
        note_field_changed(dialog, 0);
        show_subtype(dialog, chosen_subtype(dialog));
        focus_target(dialog);
        return 1;
    // The box is unchecked first because toggle_compact reads its state to decide which form to
    // show.
    case id_leave_compact: PelgorCheckDlgButton(dialog, id_compact, 0); toggle_compact(dialog); return 1;
    case id_compact: toggle_compact(dialog); return 1;
    case id_show_subscripts: show_subscript_controls(dialog, true); layout_equation_editor(dialog); return 0;
    case id_except_check:
        if (PelgorIsDlgButtonChecked(dialog, id_except_check) == 1) {
            // Checking the box makes the except list the target at once, without waiting for it to
            // take the focus; unchecking it empties the list.
            insertion_target = id_except_list;
            enable_lists_for_focus(dialog);
        } else {
            PelgorSetDlgItemText(dialog, id_except_list, "");
        }
        show_subscript_controls(dialog, true);
        return 0;
    case id_supplementary: header_change(dialog); return 1;
    case id_group:
        if (note == cbn_focus) insertion_target = id_group;
        else if (note == cbn_select || note == cbn_edit) combo_change(dialog, &head()->group_changed);
        return 1;
    case id_units:
        if (note == cbn_focus) {
            insertion_target = id_units;
            enable_lists_for_focus(dialog);
        } else if (note == cbn_select || note == cbn_edit) {
            combo_change(dialog, &head()->units_changed);
        }
        return 1;
    case id_add_equation:
    case id_next_equation:
    case id_previous_equation:
    // The whole command word is passed on, as choose_equation needs the notification in its high
    // word as well as the id.
    case id_equation_choice: choose_equation(dialog, static_cast<uint32_t>(wparam)); return 1;
    case id_messages: return equation_messages_command(dialog, static_cast<int>(note));
    case id_delete_variable: return delete_edited_variable(dialog);
    // Any other control just returns the focus to the field being edited.
    default: focus_target(dialog); return 1;
    }
}

}  // namespace eqed
