// Variable kinds from equation heads, and the checks of the left and right side of every
// equation: plain names only, and operands whose kind fits the operator.
#include "engine/model/variable_kinds.h"

#include "engine/model/display_names.h"
#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/reference_checks.h"
#include "engine/model/units_services.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/message_tally.h"

namespace {

constexpr int kind_subscripts = 16;
constexpr int kind_data = 18;


// The parser's mark on a name it saw used as a lookup (the byte after the sketch byte).
bool used_as_lookup(const tag_sym_entry *e) { return e->zero_86 == LOOKUP; }

bool is_refusing_kind(int kind)
{
    return kind == LOOKUP || kind == UNCHANGABLE_CONSTANT || kind == STRING_VARIABLE;
}

bool is_level_pair(int kind, int k)
{
    return (k == LEVEL && (kind == AUXILIARY || kind == INITIAL)) ||
           (kind == LEVEL && (k == AUXILIARY || k == INITIAL));
}

// The kind that a second equation of kind k gives a variable of kind `kind` (both known
// compatible): a level stays a level, any auxiliary or initial equation makes an
// auxiliary, data makes a constant data.
int merged_kind(int kind, int k)
{
    if (kind == LEVEL || k == LEVEL) return LEVEL;
    if (k == AUXILIARY || k == INITIAL) return AUXILIARY;
    if ((k == EXG || k == DATA_EQ || k == EXG_DYNAMIC) && kind == CONSTANT) return EXG;
    if (k == DATA_RAW) return DATA_RAW;
    return kind;
}

uint32_t last_equation(model_hnd model, uint32_t eq)
{
    while (uint32_t next = equation_record(model, eq)->next) eq = next;
    return eq;
}

// Drops the first equation of sym (a generated range that the user has defined again).
void drop_first_equation(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    uint32_t eq = e->first_equation;
    e->first_equation = equation_record(model, eq)->next;
    hblk_heap_free(model_head(model)->equation_heap, eq);
}

// Settles the kind of one symbol from its equations.
void infer_symbol_kind(model_hnd model, uint32_t sym)
{
    tag_sym_entry *e = sym_entry(model, sym);
    e->flags |= sym_flag_kind_set | sym_flag_seen;
    bool sample_if_true = false;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *head = first_non_comment(equation_nodes(model, eq));
        if (!head) continue;
        int k = expr_node_code(head) & 0xFF;
        if (sample_if_true && k != HALFLEV) {
            set_message_position(model, sym, eq);
            report(0, msg_error, GetResourceString(msg_sample_if_true_mixed), node_code_text(SAMPLE_IF_TRUE));
        }
        if (k == A_FUNCTION_OF || k == VIGNORE) {
            set_message_position(model, sym, eq);
            report(0, msg_error, GetResourceString(msg_not_an_equation), symbol_name_text(model, sym));
            show_symbol_equations(model, sym);
            head = skip_ignored_nodes(head);
            k = AUXILIARY;
        }
        if (k == REINIT) k = INITIAL;
        if (k == EXG_DYNAMIC) model_head(model)->model_flags |= model_flag_exg_dynamic;
        if (k == FVAR || k == EQUIVALENCE) {
            while (equation_record(model, eq)->next) {
                if (sym_entry(model, sym)->flags & sym_flag_generated_range) {
                    // the user's definition replaces the one the model store made
                    sym_entry(model, sym)->flags &= static_cast<uint16_t>(~sym_flag_generated_range);
                    drop_first_equation(model, sym);
                    eq = sym_entry(model, sym)->first_equation;
                } else {
                    set_message_position(model, sym, eq);
                    report(0, kind_subscripts, GetResourceString(msg_range_defined_twice),
                           symbol_display_name(model, sym, 1));
                    show_symbol_equations(model, sym);
                    eq = last_equation(model, eq);
                }
            }
            head = first_non_comment(equation_nodes(model, eq));
            k = FVAR;
        }
        if (k == GAMEF || k == ULFUNCTION) k = AUXILIARY;
        e = sym_entry(model, sym);
        if (k == EXG && eq == e->first_equation) e->flags &= static_cast<uint16_t>(~sym_flag_mixed_kinds);
        if (k == HALFLEV) {
            k = LEVEL;
            sample_if_true = true;
        }

        int kind = e->type;
        if (kind == 0) {
            e->type = static_cast<uint8_t>(used_as_lookup(e) ? LOOKUP : k);
        } else if (kind != k) {
            if (is_refusing_kind(kind) || is_refusing_kind(k) || is_level_pair(kind, k)) {
                set_message_position(model, sym, eq);
                report(0, msg_error, GetResourceString(msg_incompatible_kinds), symbol_display_name(model, sym, 1),
                       node_code_name(kind), node_code_name(k));
                show_symbol_equations(model, sym);
                return;
            }
            e->flags |= sym_flag_mixed_kinds;
            e->type = static_cast<uint8_t>(merged_kind(kind, k));
        }
        if (head && expr_node_code(head) == A_FUNCTION_OF) return;
    }
}

bool is_data_kind(int kind) { return kind == CONSTANT || kind == UNCHANGABLE_CONSTANT || kind == EXG; }

// The left side of an equation head: the first child of an operator head; a leaf head (a
// range definition) is its own left side and has none to check.
const tag_expr_node *left_side(const tag_expr_node *head)
{
    return expr_node_code(head) < first_leaf_code ? node_child(head) : nullptr;
}

}  // namespace

void set_time_units_from_step(model_hnd model) { set_time_units(model); }

void infer_variable_kinds(model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    m->model_flags &= static_cast<uint8_t>(~(model_flag_exg_dynamic | model_flag_outside));
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || (e->flags & sym_flag_kind_set)) continue;
        if (e->type == GROUP || e->type == COMMENTSYM || e->type == WILDCARD) continue;
        infer_symbol_kind(model, sym);
    }
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        prefetch_listed_symbol(model, i, false);
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != 0 || !used_as_lookup(e)) continue;
        set_message_position(model, sym, e->first_equation);
        report(0, msg_error, GetResourceString(msg_not_an_equation), symbol_name_text(model, sym));
        show_symbol_equations(model, sym);
        sym_entry(model, sym)->type = LOOKUP;
    }
}

void check_equation_refs(model_hnd model, uint32_t eq_off, int pass)
{
    const tag_expr_node *head = equation_head(model, eq_off);
    if (!head || expr_node_code(head) == 0) return;
    // pass 0 meets the same left side again: its refusal was reported in pass 1
    int n = check_name_node(model, left_side(head), check_walk.lhs_subscripts, pass == 0);
    check_walk.n_lhs_subscripts = n;
    if (n == -1) {
        if (pass == 1) dump_node_tree(model, head);
        return;
    }
    if (expr_node_code(head) == A_FUNCTION_OF) return;
    if (pass == 1) {
        check_reference(model, left_side(head), 1);
        return;
    }
    int errors = error_count();
    check_walk.data_equation = expr_node_code(head) == DATA_EQ;
    check_ref_kind(model, head, node_next(head));
    check_walk.data_equation = 0;
    if (error_count() > errors) dump_node_tree(model, head);
}

uint32_t check_reference(model_hnd model, const tag_expr_node *node, int left_side_flag)
{
    uint32_t subscripts[8];
    if (check_name_node(model, node, subscripts, 0) < 0 || !node) return 0;
    uint32_t sym = node->payload;
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return 0;
    if (e->type == FVAR) {
        // a range stands for an element of a subscript of the left side; no variable has one
        if (!left_side_flag)
            report(0, kind_subscripts, GetResourceString(msg_range_as_value), symbol_display_name(model, sym, 1));
        return 0;
    }
    if (e->type != WILDCARD) {
        if (!e->subscripts) e->subscripts = scalar_sub_rec;
        if (check_walk.data_equation && !is_data_kind(e->type))
            report(0, kind_data, GetResourceString(msg_data_uses_variable), symbol_display_name(model, sym, 1));
    }
    int kind = sym_entry(model, sym)->type;
    return kind > LAST_LEVOFF && kind != FVAR && kind != FCONST ? sym : 0;
}

int check_name_node(model_hnd model, const tag_expr_node *node, uint32_t *subscripts, int flag)
{
    if (!node || expr_node_code(node) == NAME) return 0;
    if (flag) return -1;
    report(0, msg_error, "%s", GetResourceString(msg_not_plain_name));
    // the message has no placeholder: name the variable whose equation holds the reference
    if (text_path.err_symbol)
        report(0, msg_continuation, GetResourceString(msg_at_variable),
               symbol_display_name(model, static_cast<uint32_t>(text_path.err_symbol), 1),
               static_cast<long long>(text_path.err_line));
    return -1;
}

void check_ref_kind(model_hnd model, const tag_expr_node *op, const tag_expr_node *operand)
{
    uint32_t sym = check_expression_refs(model, operand);
    if (!sym) return;
    int kind = sym_entry(model, sym)->type;
    int code = expr_node_code(op);
    if (kind == code || code == ELIST) return;
    if (kind == LOOKUP && (code == TAB_USE || code == FUNCTION)) return;
    if (kind == TEST_INPUT && (code == NOT || code == LEFT_PAREN || code == AND || code == OR || code == IMPLIES))
        return;
    report(0, msg_error, GetResourceString(msg_kind_does_not_fit),
           format_display_name(symbol_name_text(model, sym), kind, 0, 1));
}
