// Causes of a variable and the A FUNCTION OF rewrite of its equation.
#include "engine/sketch/function_of.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/reparse.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/model/uses_tables.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/model/parse_session.h"

// Finds the causes of a variable by walking its equation trees, and rewrites its equations when a
// sketch edit adds or removes a cause. The cause list drives both: position 0 holds the variable
// itself, causes follow, and symbols and flags run in parallel. An edit computes the list it
// wants, saves the old equations as text and frees them. It then either parses that text back, if
// its causes already fit, or puts an A FUNCTION OF equation in front and hands the old text on as
// extra equations.
int tag_cause_list::find(uint32_t sym) const
{
    for (size_t i = 0; i < symbols.size(); i++)
        if (symbols[i] == sym) return static_cast<int>(i);
    return -1;
}

namespace {

// Carried through one walk. initial_mode is never switched off inside an equation; collect_causes
// clears it before the next one.
struct tag_cause_walk {
    model_hnd model;
    tag_cause_list *list;
    bool initial_mode = false;
};

// Adds a symbol once and leaves out those of type above 30, without a name or flagged for
// redefinition or deletion. The variable itself sits at position 0, so its own use in its equation
// is found there and not added.
void add_cause(tag_cause_walk &w, uint32_t sym, uint8_t flag)
{
    if (!sym) return;
    tag_sym_entry *e = sym_entry(w.model, sym);
    if (!e || e->type > 30 || !e->name || (e->flags & (sym_flag_redefine | sym_flag_delete))) return;
    if (w.list->find(sym) >= 0) return;  // the first occurrence decides the flags
    w.list->symbols.push_back(sym);
    w.list->flags.push_back(flag);
}

// Walks one node of an equation tree. An operator keeps its left operand as child and its
// right operand as next sibling; a name's siblings are subscripts, never operands.
void walk_causes(tag_cause_walk &w, const tag_expr_node *n, bool negated)
{
    if (!n) return;
    int code = expr_node_code(n);
    // Runs of such siblings are skipped in a loop, and the walk goes on at the first other node or
    // ends at null.
    if (code >= NUMBER_EXP) {
        while (n && expr_node_code(n) >= NUMBER_EXP) n = node_next(n);
        walk_causes(w, n, negated);
        return;
    }
    if (code == NAME || code == VARIABLE) {
        uint8_t flag = static_cast<uint8_t>((negated ? cause_negated : 0) | (w.initial_mode ? cause_initial_only : 0));
        add_cause(w, n->payload, flag);
        return;
    }
    if (code >= NAME_EXP) {
        walk_causes(w, node_next(n), negated);
        return;
    }
    const tag_expr_node *next = node_next(n);
    // Everything walked after this in the same equation counts as initial only, unless it was
    // already listed.
    if (code == INITIAL) {
        w.initial_mode = true;
        walk_causes(w, next, negated);
        return;
    }
    if (code == LEVEL || code == HALFLEV ||
        (code == AUXILIARY && next &&
         (expr_node_code(next) == ACTIVE_INIT || expr_node_code(next) == SIMULTANEOUS ||
          expr_node_code(next) == MEMORY_FUNCTION))) {
        // the rate or value argument first, then the initial value: causes first met
        // there count as initial only
        const tag_expr_node *m = next;
        if (!m) return;
        bool noted = false;
        int m_code = expr_node_code(m);
        // Here the first argument is the node behind the function node, so m moves on by one. For
        // FIXED_DELAY m stays, as its child is the argument.
        if (m_code == DELAY_FUNCTION || m_code == MEMORY_FUNCTION) {
            noted = true;
            m = node_next(m);
        } else if (m_code == FIXED_DELAY) {
            noted = true;
        }
        if (!m) return;
        const tag_expr_node *after = node_next(m);
        if (expr_node_code(m) < NAME_EXP) walk_causes(w, node_child(m), negated);
        // The second argument of these functions is walked before initial_mode is set. The walk of
        // after below meets the same names again, but add_cause keeps their first flags, so they
        // do not become initial only.
        if (noted && after && expr_node_code(after) < NAME_EXP) walk_causes(w, node_child(after), negated);
        w.initial_mode = true;
        walk_causes(w, after, negated);
        return;
    }
    if (code == EXCEPT) return;
    // The sign flips for the operand alone; the next sibling belongs to the surrounding operator
    // and keeps the sign passed in.
    if (code == UMINUS) {
        walk_causes(w, node_child(n), !negated);
        walk_causes(w, next, negated);
        return;
    }
    // Only the right operand flips. In a - (b - c), b is negated once and c twice, so c ends up
    // plain.
    if (code == MINUS) {
        walk_causes(w, node_child(n), negated);
        walk_causes(w, next, !negated);
        return;
    }
    walk_causes(w, node_child(n), negated);
    walk_causes(w, next, negated);
}

// The count includes the variable itself: 1 means no causes, and 0 is returned only when the
// symbol has no entry.
int collect_causes(model_hnd model, uint32_t sym, tag_cause_list *list, bool skip_ignored)
{
    list->symbols.assign(1, sym);
    list->flags.assign(1, 0);
    list->has_number = false;
    list->number_bits = 0;
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    if (e->type == FVAR) return 1;
    tag_cause_walk w{model, list};
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        // Without this reset, an initial value in one equation would mark the causes of the next
        // ones as initial only.
        w.initial_mode = false;
        const tag_expr_node *head = first_non_comment(equation_nodes(model, eq));
        if (!head) continue;
        int code = expr_node_code(head);
        if (code == A_FUNCTION_OF) {
            // The arguments are a flat sibling chain. The first number is kept as raw bits, so it
            // can be written back unchanged, and later numbers are passed over.
            for (const tag_expr_node *arg = node_next(head); arg; arg = node_next(arg)) {
                if (expr_node_code(arg) == NUMBER) {
                    if (!list->has_number) {
                        list->has_number = true;
                        list->number_bits = arg->payload;
                    }
                    continue;
                }
                if (expr_node_code(arg) >= NAME_EXP)
                    add_cause(w, arg->payload, expr_node_code(arg) == NAME ? 0 : cause_negated);
            }
            continue;
        }
        if (code == VIGNORE) {
            // The ignored causes are the child and the real expression is the sibling. The child
            // is walked first, so a name in both takes its flags from the ignored part.
            if (!skip_ignored) walk_causes(w, node_child(head), false);
            walk_causes(w, node_next(head), false);
            continue;
        }
        walk_causes(w, head, false);
    }
    return list->size();
}

void sort_causes(model_hnd model, tag_cause_list *list)
{
    // Shell sort with halving gaps from position 1, flags moved along
    int n = list->size() - 1;
    // Sorting starts behind the variable at position 0, so the list must have at least that entry.
    // With one cause or none the gap starts at 0 and nothing moves.
    uint32_t *s = list->symbols.data() + 1;
    uint8_t *f = list->flags.data() + 1;
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; i++)
            for (int j = i - gap; j >= 0; j -= gap) {
                if (compare_variable_names(symbol_name_text(model, s[j]), symbol_name_text(model, s[j + gap])) <= 0)
                    break;
                std::swap(s[j], s[j + gap]);
                std::swap(f[j], f[j + gap]);
            }
}

void mark_needs_check(model_hnd model)
{
    tag_model_block *mb = model_head(model);
    mb->check_passed = 0;
    mb->check_state = check_state_stale;
}

// Takes sym out of the users of cause, as the uses table of the last check holds them.
void drop_user(model_hnd model, uint32_t cause, uint32_t sym)
{
    const uint32_t *users = nullptr;
    uint32_t count = symbol_users(model, cause, &users);
    if (!count || !users) return;
    uint32_t *u = const_cast<uint32_t *>(users);
    for (uint32_t i = 0; i < count; i++) {
        if (u[i] != sym) continue;
        std::memmove(u + i, u + i + 1, (count - i - 1) * sizeof(uint32_t));
        // The word in front of the users holds their count and must shrink with them.
        u[-1] = count - 1;
        return;
    }
}

// Compares position by position, so both lists must be sorted. Flags are left out: a difference in
// sign alone does not count.
bool same_symbols(const tag_cause_list &a, const tag_cause_list &b)
{
    return a.symbols == b.symbols;
}

}  // namespace

int list_variable_causes(model_hnd model, uint32_t sym, tag_cause_list *list, int skip_ignored, int drop_initial_only)
{
    if (!collect_causes(model, sym, list, skip_ignored != 0)) return 0;
    if (drop_initial_only) {
        // Going backwards keeps the positions still to be visited valid after an erase. Stopping
        // at 1 protects the variable's own entry.
        for (int i = list->size() - 1; i >= 1; i--)
            if (list->flags[i] & cause_initial_only) {
                list->symbols.erase(list->symbols.begin() + i);
                list->flags.erase(list->flags.begin() + i);
            }
    }
    sort_causes(model, list);
    return list->size();
}

// Keeps the order in which the causes are first met in the equations, for callers that need that
// instead of names in order.
int list_variable_causes_unsorted(model_hnd model, uint32_t sym, tag_cause_list *list)
{
    return collect_causes(model, sym, list, false);
}

// True only when other equations follow a leading A FUNCTION OF; one that stands alone gives
// false.
bool equation_to_review(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !e->name || !e->first_equation) return false;
    const tag_expr_node *head = first_non_comment(equation_nodes(model, e->first_equation));
    return head && expr_node_code(head) == A_FUNCTION_OF && equation_record(model, e->first_equation)->next != 0;
}

std::vector<uint32_t> variables_to_review(model_hnd model)
{
    std::vector<uint32_t> list;
    const tag_model_block *mb = model_head(model);
    if (!mb) return list;
    for (int32_t i = 0; i < mb->symbol_count; i++)
        if (equation_to_review(model, model_head(model)->sorted_symbols[i]))
            list.push_back(model_head(model)->sorted_symbols[i]);
    return list;
}

void free_symbol_equations(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return;
    tag_model_block *mb = model_head(model);
    uint32_t eq = e->first_equation;
    e->first_equation = 0;
    while (eq) {
        tag_eq_rec *rec = equation_record(model, eq);
        // The link must be read before the record is freed. The stored text lives in a pool of its
        // own and is freed separately.
        uint32_t next = rec->next;
        if (rec->text) hblk_heap_free(mb->text_pool, rec->text);
        hblk_heap_free(mb->equation_heap, eq);
        eq = next;
    }
}

// Lays the whole equation out in one node array: operator, left side with its subscripts, then the
// arguments. A scalar with two causes and no number needs 1 + 1 + 2 = 4 nodes, and the operator's
// next is 2. child and next are distances in nodes, and 0 ends a chain. At most 8 subscripts fit
// the ranges array.
int make_function_of_equation(model_hnd model, uint32_t sym, const tag_cause_list &list, const uint32_t *number_bits)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    int n = list.size();
    // n counts the variable itself, so 2 means one cause, and a variable with a cause can no
    // longer be a constant.
    if (e->type == CONSTANT && n >= 2) e->type = AUXILIARY;
    tag_sub_rec *sub = e->subscripts && e->subscripts != scalar_sub_rec ? sub_record(model, e->subscripts) : nullptr;
    int dims = sub ? sub->n_dims : 0;
    uint32_t ranges[8] = {};
    for (int i = 0; i < dims && i < 8; i++) ranges[i] = sub->ranges[i];

    int lhs_nodes = 1 + dims;
    int args = (n - 1) + (number_bits ? 1 : 0);
    int nodes = 1 + lhs_nodes + args;
    tag_model_block *mb = model_head(model);
    uint32_t rec = hblk_heap_alloc(mb->equation_heap, equation_record_header_bytes + 12 * static_cast<uint32_t>(nodes), 1, 0);
    if (!rec) return 0;
    tag_expr_node *node = equation_nodes(model, rec);
    std::memset(node, 0, 12 * static_cast<size_t>(nodes));
    node[0].code = A_FUNCTION_OF;
    node[0].child = 1;
    if (args > 0) node[0].next = static_cast<int16_t>(1 + lhs_nodes);
    node[1].code = dims ? VARIABLE : NAME;
    node[1].payload = sym;
    for (int i = 0; i < dims; i++) {
        node[1 + i].next = 1;
        node[2 + i].code = NAME;
        node[2 + i].payload = ranges[i];
    }
    int k = 1 + lhs_nodes;
    if (number_bits) {
        node[k].code = NUMBER;
        node[k].payload = *number_bits;
        node[k].next = 1;
        k++;
    }
    for (int i = 1; i < n; i++, k++) {
        node[k].code = list.flags[i] ? SNLIST : NAME;
        node[k].payload = list.symbols[i];
        node[k].next = 1;
    }
    // The loops give each argument a next of 1, so the last one must be cleared or the chain would
    // run past the array.
    if (args > 0) node[nodes - 1].next = 0;

    e = sym_entry(model, sym);
    // The new record becomes the head of the chain, which is where equation_to_review and the
    // rebuild look for A FUNCTION OF.
    equation_record(model, rec)->next = e->first_equation;
    e->first_equation = rec;
    e->flags &= static_cast<uint16_t>(~sym_flag_redefine);
    if (!e->type) e->type = n >= 2 ? AUXILIARY : CONSTANT;
    return n;
}

// The sign of change says what to do: above 0 adds other as a cause, below 0 removes it, 0
// rebuilds with the causes as they are. A size of 2 or more first tries to keep the old equations.
// Returns 1 when the equations were rewritten and 0 when nothing was done or the new equation
// could not be made.
int build_a_function_of_eq(tag_sketch_edit *edit, uint32_t sym, int change, uint32_t other, int flag,
                           const float *number)
{
    if (!sym || (change && !other)) {
        report(0, msg_box_internal, "In build_a_function_of_eq with stindx = 0 ");
        return 0;
    }
    model_hnd model = sketch_edit_model(edit);
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || e->type == sym_type_emptied || !e->name) return 0;
    if (change > 2 && (e->flags & 0x0004)) return 0;

    const int drop_initial = model_head(model)->model_options & 0x02;
    tag_cause_list expected;
    list_variable_causes(model, sym, &expected, 0, drop_initial);
    if (change > 0) {
        // With an edit, adding a cause that is already there changes nothing and returns 0;
        // without one, the equation is still rebuilt from the list.
        if (expected.find(other) >= 0) {
            if (edit) return 0;
        } else {
            expected.symbols.push_back(other);
            expected.flags.push_back(static_cast<uint8_t>(flag & cause_negated));
            // The list must be in name order again, because it is compared position by position
            // with a sorted list further down.
            sort_causes(model, &expected);
        }
    } else if (change < 0) {
        if (other == sym) return 0;
        // Position 0 is the variable itself and -1 means not found; neither may be erased.
        int at = expected.find(other);
        if (at > 0) {
            expected.symbols.erase(expected.symbols.begin() + at);
            expected.flags.erase(expected.flags.begin() + at);
        }
        drop_user(model, other, sym);
    }
    mark_needs_check(model);
    if (edit) record_equation_change(edit->undo, sym, other, flag, change);

    // The equations other than a leading A FUNCTION OF, as text.
    uint32_t kept_bits = 0;
    const uint32_t *number_arg = nullptr;
    if (number) {
        std::memcpy(&kept_bits, number, sizeof kept_bits);
        number_arg = &kept_bits;
    }
    std::string text;
    e = sym_entry(model, sym);
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *head = first_non_comment(equation_nodes(model, eq));
        // Only a leading A FUNCTION OF is left out of the text, since a new one may replace it.
        // Its number is taken over unless the caller passed one.
        if (eq == e->first_equation && head && expr_node_code(head) == A_FUNCTION_OF) {
            // the parser may store the number after the names
            for (const tag_expr_node *arg = node_next(head); arg && !number; arg = node_next(arg))
                if (expr_node_code(arg) == NUMBER) {
                    kept_bits = arg->payload;
                    number_arg = &kept_bits;
                    break;
                }
            continue;
        }
        set_output_destination(256, 120, 2, output_to_memory, nullptr, nullptr);
        // The stored text is used when there is one; otherwise the equation is written from its
        // nodes.
        uint32_t stored = equation_record(model, eq)->text;
        if (stored) write_equation_text(model, stored);
        else write_expression(model, equation_nodes(model, eq));
        docprintf("\n~~|\n");
        text += join_lines(1);
    }
    const uint8_t old_type = sym_entry(model, sym)->type;
    // Must come after the loop above, because the text is then all that is left of the old
    // equations.
    free_symbol_equations(model, sym);

    // If x has A FUNCTION OF(a, b, c) in front of x = a + b, removing c with -2 parses x = a + b,
    // finds just a and b as wanted, and drops the A FUNCTION OF. Adding d with 2 finds a
    // difference, and a new A FUNCTION OF is made below.
    if (!text.empty() && (change >= 2 || change <= -2)) {
        uint32_t group = sym_entry(model, sym)->group;
        set_current_group(group ? group : model_head(model)->root_group);
        int code = parse_symbol_equations_text(model, text.c_str(), sym);
        if (code < first_parse_error) {
            tag_sym_entry *o = sym_entry(model, other);
            uint8_t other_type = o ? o->type : 0;
            // Set for the comparison only, so that the present type of other does not decide
            // whether add_cause lists it. The type is put back right after.
            if (o) o->type = AUXILIARY;
            tag_cause_list now;
            list_variable_causes(model, sym, &now, 0, drop_initial);
            if ((o = sym_entry(model, other))) o->type = other_type;
            if (same_symbols(now, expected)) return 1;
        }
        // The parse failed or gave other causes: what it stored is removed and the old type
        // restored, so the code below starts from a variable without equations.
        free_symbol_equations(model, sym);
        sym_entry(model, sym)->type = old_type;
    }

    if (!make_function_of_equation(model, sym, expected, number_arg)) return 0;
    if (!text.empty()) {
        std::vector<uint32_t> inputs = expected.symbols;
        // The list is passed as a bare pointer, so a 0 marks its end; no cause can be 0, as
        // add_cause refuses it.
        inputs.push_back(0);
        collect_extra_equations_from_text(model, sym, inputs.data(), text.data());
    }
    return 1;
}

// Returns 0 for a name whose symbol already has an equation, so an existing variable is not
// overwritten. A symbol without equations does not stop the call.
uint32_t add_sketch_variable(tag_sketch_edit *edit, const char *name)
{
    model_hnd model = sketch_edit_model(edit);
    if (!model || !name) return 0;
    std::string text = name;
    uint32_t existing = find_symbol(model, text.data(), 0);
    if (existing && sym_entry(model, existing)->first_equation) return 0;
    // find_symbol gets a writable buffer, so the name is copied afresh before add_symbol uses it.
    text = name;
    uint32_t sym = add_symbol(model, text.data(), 0, 0);
    if (!sym) return 0;
    // Rebuilding with no other symbol gives a new variable an A FUNCTION OF without arguments, so
    // it has an equation from the start.
    build_a_function_of_eq(edit, sym, change_rebuild, 0, 0, nullptr);
    return sym;
}
