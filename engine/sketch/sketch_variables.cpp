// Deleting, merging and renaming model variables from the sketch.
#include "engine/sketch/sketch_variables.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/reparse.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_edit.h"

namespace {

// Compared below without regard to case and over the whole name, so "time step" matches but "TIME
// STEP 2" does not.
const char *const control_names[] = {"Time", "TIME STEP", "SAVEPER", "INITIAL TIME", "FINAL TIME"};

// A symbol without a name text counts as an ordinary variable.
bool is_control_variable(model_hnd model, uint32_t sym)
{
    const char *name = symbol_name_text(model, sym);
    if (!name) return false;
    for (const char *control : control_names)
        if (strcasecmp(name, control) == 0) return true;
    return false;
}

// True when a node of the chain from n, or below it, names sym.
bool nodes_refer_to(const tag_expr_node *n, uint32_t sym)
{
    // The next and child fields are distances counted in nodes from the node that holds them, with
    // 0 for none: a node at position 4 with next 3 continues at 7. Recursion goes down through
    // child only, while the loop follows next.
    for (; n; n = n->next ? n + n->next : nullptr) {
        int code = expr_node_code(n);
        // The numeric order of the node codes matters here: codes below NAME_EXP may have
        // children, those from NAME_EXP up to but not including NUMBER_EXP are compared by
        // payload, and the rest are passed over.
        if (code >= NAME_EXP && code < NUMBER_EXP) {
            if (n->payload == sym) return true;
        } else if (code < NAME_EXP && n->child && nodes_refer_to(n + n->child, sym)) {
            return true;
        }
    }
    return false;
}

// Overwrites payloads in place. No node is added or moved, so the relative next and child
// distances stay valid.
void replace_in_nodes(tag_expr_node *n, uint32_t old_sym, uint32_t new_sym)
{
    for (; n; n = n->next ? n + n->next : nullptr) {
        int code = expr_node_code(n);
        if (code == NAME || code == VARIABLE || code == SNLIST) {
            if (n->payload == old_sym) n->payload = new_sym;
        } else if (code < NAME_EXP && n->child) {
            replace_in_nodes(n + n->child, old_sym, new_sym);
        }
    }
}

// Stored equation tokens: the codes followed by a symbol operand.
bool token_has_symbol(int code)
{
    return code == 135 || (code >= 143 && code <= 149) || (code >= 159 && code <= 163);
}

// Walks the byte stream token by token until stored_token_length gives 0 or less. The new symbol
// takes the same four bytes as the old one, so the text keeps its length and nothing after it
// shifts.
void replace_in_tokens(unsigned char *p, uint32_t old_sym, uint32_t new_sym)
{
    for (;;) {
        int length = stored_token_length(p);
        if (length <= 0) return;
        // One code byte plus a four-byte operand makes 5; a shorter token is stepped over, so the
        // copy never reads into the token after it. The operand starts at an odd offset within its
        // token, hence memcpy instead of a pointer cast.
        if (token_has_symbol(*p) && length >= 5) {
            uint32_t operand;
            std::memcpy(&operand, p + 1, 4);
            if (operand == old_sym) std::memcpy(p + 1, &new_sym, 4);
        }
        p += length;
    }
}

// The read-only twin of replace_in_tokens; both must step through tokens and pick out operands in
// the same way, or a reference found here would not be replaced there.
bool tokens_refer_to(const unsigned char *p, uint32_t sym)
{
    for (;;) {
        int length = stored_token_length(p);
        if (length <= 0) return false;
        if (token_has_symbol(*p) && length >= 5) {
            uint32_t operand;
            std::memcpy(&operand, p + 1, 4);
            if (operand == sym) return true;
        }
        p += length;
    }
}

// The variables with an equation kept as text that names sym. Such a text is no use of
// sym: a variable whose arrow from sym went before keeps it, yet uses sym no more.
std::vector<uint32_t> kept_text_holders(model_hnd model, uint32_t sym)
{
    std::vector<uint32_t> holders;
    tag_model_block *mb = model_head(model);
    for (int32_t i = 0; i < mb->symbol_count; i++) {
        uint32_t s = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, s);
        if (!e || s == sym || e->type == sym_type_emptied) continue;
        // The first matching text ends the scan of this variable, so a holder with several
        // equations is listed once.
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
            const tag_eq_rec *rec = equation_record(model, eq);
            if (rec->text && tokens_refer_to(hblk_bytes(mb->text_pool, rec->text), sym)) {
                holders.push_back(s);
                break;
            }
        }
    }
    return holders;
}

void mark_needs_check(model_hnd model)
{
    tag_model_block *mb = model_head(model);
    mb->check_passed = 0;
    mb->check_state = check_state_stale;
}

// Compares by address, so a copy of one of the model's views does not count as belonging to it.
bool view_of_model(model_hnd model, tag_sketch_view *view)
{
    for (int i = 0; i < model_head(model)->sketch_view_count; i++)
        if (sketch_view_at(model, i) == view) return true;
    return false;
}

}  // namespace

// Looks at the parsed nodes only, not at kept text. The symbol itself is left out even when its
// own equation names it, and a null model or symbol 0 gives an empty list.
std::vector<uint32_t> list_variable_users(model_hnd model, uint32_t sym)
{
    std::vector<uint32_t> users;
    tag_model_block *mb = model_head(model);
    if (!mb || !sym) return users;
    for (int32_t i = 0; i < mb->symbol_count; i++) {
        uint32_t s = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, s);
        if (!e || !e->name || s == sym || e->type == sym_type_emptied) continue;
        for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next)
            if (nodes_refer_to(equation_nodes(model, eq), sym)) {
                users.push_back(s);
                break;
            }
    }
    // The walk follows sorted_symbols, so the result is put into symbol number order here.
    std::sort(users.begin(), users.end());
    return users;
}

// Changes the parsed nodes and the kept text together so that the two go on naming the same
// symbol. The model is marked for checking even if no reference matched.
void replace_symbol_in_equations(model_hnd model, uint32_t variable, uint32_t old_sym, uint32_t new_sym)
{
    tag_sym_entry *e = sym_entry(model, variable);
    if (!e) return;
    tag_model_block *mb = model_head(model);
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        replace_in_nodes(equation_nodes(model, eq), old_sym, new_sym);
        if (uint32_t text = equation_record(model, eq)->text) replace_in_tokens(hblk_bytes(mb->text_pool, text), old_sym, new_sym);
    }
    mark_needs_check(model);
}

void drop_symbol_words(tag_sketch_view *view, const uint32_t *symbols, int count, uint32_t replacement)
{
    if (!view || !view_record(view)->objects) return;
    int n = view_record(view)->object_count;
    // Starting at 1 keeps the look at object i - 1 below within the array.
    for (int i = 1; i < n; i++) {
        uint32_t sym = word_symbol(view, i);
        if (!sym || std::find(symbols, symbols + count, sym) == symbols + count) continue;
        tag_node_object *word = sketch_node(view, i);
        if (replacement) {
            word->reference = replacement;
            word->flags &= static_cast<uint8_t>(~node_flag_primary);
            continue;
        }
        // Kind 0 retires the object in its slot; nothing is moved, so the other objects keep their
        // indices during the loop. The valve is looked for directly before its word: for an
        // attached word at 7, object 6 goes too if it is a valve.
        word->kind = 0;
        tag_node_object *valve = sketch_node(view, i - 1);
        if ((word->shape & node_shape_attached) && valve && valve->kind == sketch_kind_valve) valve->kind = 0;
    }
}

void drop_symbol_words_in_views(model_hnd model, const uint32_t *symbols, int count, uint32_t replacement,
                                int index, int all_but)
{
    // With all_but 0 and index 2 only view 2 passes; with all_but 1 every view but 2 does. Index
    // -1 with all_but 1 matches no view number and so takes in every view.
    for (int i = 0; i < model_head(model)->sketch_view_count; i++)
        if ((i == index) != (all_but != 0)) drop_symbol_words(sketch_view_at(model, i), symbols, count, replacement);
}

int delete_model_variables(tag_sketch_edit *edit, const uint32_t *symbols, int count, uint32_t replacement,
                           int skip_protected)
{
    model_hnd model = sketch_edit_model(edit);
    if (!model || !symbols || count <= 0) return 0;
    // Sorted and freed of duplicates, then of unknown or nameless symbols and the replacement
    // itself: 9, 4, 9, 7 merged into 7 leaves 4, 9. The later erasures keep the order, which the
    // binary search below depends on.
    std::vector<uint32_t> list(symbols, symbols + count);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](uint32_t s) { return !sym_entry(model, s) || !sym_entry(model, s)->name || s == replacement; }),
               list.end());
    for (size_t i = 0; i < list.size();) {
        if (!is_control_variable(model, list[i])) {
            i++;
            continue;
        }
        report(0, msg_box_error, GetResourceString(msg_control_variable_kept), symbol_display_name(model, list[i], 0));
        if (!skip_protected) return 0;
        // The next symbol moves into position i, so i is not advanced.
        list.erase(list.begin() + static_cast<long>(i));
    }
    if (list.empty()) return 0;

    tag_model_block *mb = model_head(model);
    for (int32_t i = 0; i < mb->symbol_count; i++)
        if (tag_sym_entry *e = sym_entry(model, mb->sorted_symbols[i])) e->flags &= static_cast<uint16_t>(~0x001C);

    if (!edit) {
        tag_sym_entry *first = sym_entry(model, list[0]);
        // A function loses its equations and becomes type 0, then the call returns: no purge runs
        // and no sketch word is touched.
        if (first->type == FVAR) {
            if (!message_box_printf(GetResourceString(msg_confirm_delete_function), symbol_display_name(model, list[0], 0)))
                return 0;
            free_symbol_equations(model, list[0]);
            sym_entry(model, list[0])->type = 0;
            return 1;
        }
        if (!message_box_printf(GetResourceString(msg_confirm_delete_variables), symbol_display_name(model, list[0], 0)))
            return 0;
    }

    // the users are found while the deleted symbols still have their names
    std::vector<std::vector<uint32_t>> users;
    for (uint32_t s : list) users.push_back(list_variable_users(model, s));
    // The whole list is marked before any equation is rewritten, because kept_text_holders passes
    // over emptied symbols. When 4 and 9 are deleted together and the text of 9 names 4, 9 does
    // not count as a holder that would keep 4 alive as a name.
    for (uint32_t s : list) sym_entry(model, s)->type = sym_type_emptied;
    for (size_t k = 0; k < list.size(); k++) {
        for (uint32_t user : users[k]) {
            // A user that is itself being deleted needs no rewriting, since its equations are
            // freed in its own turn.
            if (std::binary_search(list.begin(), list.end(), user)) continue;
            if (replacement) replace_symbol_in_equations(model, user, list[k], replacement);
            else build_a_function_of_eq(edit, user, change_remove, list[k], 0, nullptr);
        }
        free_symbol_equations(model, list[k]);
        // Old equations kept as text (the users' just now, others' since an arrow went)
        // name the variable by its symbol: purging it would blank the name out of what the
        // user wrote. Merged, they name the replacement; deleted, the variable stays a
        // name without equation, as the model reads when saved and opened again.
        std::vector<uint32_t> holders = kept_text_holders(model, list[k]);
        for (uint32_t holder : holders)
            if (replacement) replace_symbol_in_equations(model, holder, list[k], replacement);
        bool named = !replacement && !holders.empty();
        sym_entry(model, list[k])->type = named ? 0 : sym_type_emptied;
    }
    model_head(model)->model_flags |= model_flag_reusable;
    purge_marked_symbols(model);

    const int n = static_cast<int>(list.size());
    drop_symbol_words_in_views(model, list.data(), n, replacement, -1, 1);
    // The edit may show a view that is not in the model's list, which the call above does not
    // reach; the test also keeps a listed view from being handled twice.
    if (edit && edit->view && !view_of_model(model, edit->view)) drop_symbol_words(edit->view, list.data(), n, replacement);
    mark_needs_check(model);
    return 1;
}

int rename_variable_from_sketch(tag_sketch_edit *edit, uint32_t sym, const char *new_name)
{
    model_hnd model = sketch_edit_model(edit);
    if (!model || !sym_entry(model, sym) || !new_name) return 0;
    std::string name = new_name;
    uint32_t taken = find_symbol(model, name.data(), 0);
    // Normalising can shorten the text inside the buffer without changing the string's recorded
    // size, so emptiness is judged by the first character.
    if (!*name.c_str() || (taken && taken != sym)) return 0;  // the name was normalised in place
    // Users are collected before the rename, while their nodes still refer to the symbol as parsed
    // under the old name.
    std::vector<uint32_t> users = list_variable_users(model, sym);
    // Takes a fresh copy, so that rename_symbol receives the name as the caller gave it and not
    // the form find_symbol left behind.
    name = new_name;
    rename_symbol(model, sym, name.data());
    for (uint32_t user : users) reparse_symbol_equations(model, user);
    mark_needs_check(model);
    return 1;
}
