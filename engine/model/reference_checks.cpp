// Walks of the model check over expression trees: references and operand kinds, subscript
// lists, iteration ranges, the uses walk with the built-in function call checks, and the
// elements reached by a variable's reference to itself.
#include "engine/model/reference_checks.h"

#include <algorithm>

#include "engine/model/builtin_table.h"
#include "engine/model/check_state.h"
#include "engine/model/display_names.h"
#include "engine/model/equation_order.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch_record.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/variable_kinds.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

namespace {

// Walks expression trees for the model check and reports what breaks the rules. The reference walk
// hands names to check_reference and operands to check_ref_kind; the uses walk records the current
// variable as a user of the symbols it meets and checks built-in calls on the way. Both take their
// context from check_walk: current_var, use_flags and data_equation are only read here, so they
// must be set before a walk starts. Range collection appends to check_walk.ranges, while the
// self-reference check reads the element marks in check_state.slot_scratch.
constexpr int kind_subscripts = 16;
constexpr int kind_lookup = 19;
constexpr int kind_argument = 20;
constexpr int kind_function = 21;

// Also sizes the array that check_name_node fills in check_subscript_lists, and is the limit
// printed when a range is one too many.
constexpr int max_ranges = 8;
constexpr int max_gathered = 32;  // more arguments than any built-in takes, with room to see too many

// Function-like optional arguments of the model-test functions: start and duration.
constexpr int optional_test_arguments = 2;

uint32_t node_symbol(const tag_expr_node *n) { return n ? n->payload : 0; }

// Gives 0 for a symbol without an entry, so callers compare kinds without a null test of their
// own.
int symbol_kind(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    return e ? e->type : 0;
}

// Guards the payload: named_kind looks a symbol up only after this test, so a number or literal
// argument gets kind 0.
bool is_name(const tag_expr_node *n)
{
    return n && (expr_node_code(n) == NAME || expr_node_code(n) == VARIABLE);
}

// The kind of the symbol an argument names; 0 when it is no plain name.
int named_kind(model_hnd model, const tag_expr_node *n) { return is_name(n) ? symbol_kind(model, node_symbol(n)) : 0; }

// The family range of a range or element symbol, 0 when the range table gives none.
uint32_t range_family(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !e->range_record) return 0;
    const tag_range_rec *rec = range_record_at(model, e->range_record);
    return rec ? rec->family : 0;
}

// The code is the low byte of first_slot. A missing entry gives 0, which data_equation_function_ok
// lets pass.
int function_code(model_hnd model, uint32_t fsym)
{
    const tag_sym_entry *e = sym_entry(model, fsym);
    return e ? static_cast<int>(e->first_slot & 0xFF) : 0;
}

bool is_call_node(int code)
{
    switch (code) {
    case FUNCTION: case VSFUNCTION: case PQV_FUNC: case PQV_FUNC_CHECK: case DELAY_FUNCTION:
    case CONSTDEF_FUNC: case LOOKUPDEF_FUNC: case DATADEF_FUNC: case SUBDEF_FUNC:
        return true;
    default:
        return false;
    }
}

// Calls of these classes may begin with literals, which check_function_call steps over before it
// counts arguments.
bool is_definition_function(int cls)
{
    return cls == CONSTDEF_FUNC || cls == DATADEF_FUNC || cls == LOOKUPDEF_FUNC || cls == SUBDEF_FUNC;
}

// Arguments of a call in order: list nodes split into their parts; every other node is one
// argument (its own next chain holds its subscripts or arguments).
struct tag_gathered_args {
    const tag_expr_node *items[max_gathered];
    int count;
};

// Goes child before next, so items keep the written order: a list node holding a, followed by a
// list node of b and c, gives a, b, c. The next chain of any other node is not followed, because
// it belongs to that argument.
void gather_arguments(tag_gathered_args *args, const tag_expr_node *n)
{
    n = skip_ignored_nodes(n);
    if (!n) return;
    int code = expr_node_code(n);
    if (code == ELIST || code == SELIST || code == PURE_DELAY) {
        gather_arguments(args, node_child(n));
        gather_arguments(args, node_next(n));
        return;
    }
    // The count runs on past the end of the array: 35 arguments store 32 items and still count as
    // 35, so the argument count report stays exact.
    if (args->count < max_gathered) args->items[args->count] = n;
    args->count++;
}

void report_argument(model_hnd model, int msg, int position, uint32_t fsym)
{
    report(0, kind_argument, GetResourceString(msg), position, symbol_display_name(model, fsym, 1));
}

// Records user on the user list of sym, unless it is there already. The walk visits one
// variable's equations together, so a user already on the list is at its head.
void add_user(model_hnd model, uint32_t sym, uint32_t user)
{
    tag_sym_entry *e = sym_entry(model, sym);
    auto *head = reinterpret_cast<tag_user_rec *>(static_cast<uintptr_t>(e->uses));
    if (head && head->user == user) return;
    auto *rec = scratch_record<tag_user_rec>();
    rec->user = user;
    rec->next = head;
    e = sym_entry(model, sym);
    e->uses = reinterpret_cast<uintptr_t>(rec);
    // Reached only when a new record is linked; a user found at the head has returned above
    // without adding use_flags.
    e->flags |= check_walk.use_flags;
}

}  // namespace

// --- iteration ranges ---

void collect_subscript_ranges(model_hnd model, const tag_expr_node *node)
{
    // The loop follows the next chain and recursion takes only the children of operator nodes, so
    // both operands are covered.
    for (node = skip_ignored_nodes(node); node; node = node_next(node)) {
        int code = expr_node_code(node);
        if (code == SNLIST) add_subscript_range(model, node);
        if (code < first_leaf_code) collect_subscript_ranges(model, node_child(node));
    }
}

void add_subscript_range(model_hnd model, const tag_expr_node *node)
{
    uint32_t sym = node_symbol(node);
    if (symbol_kind(model, sym) != FVAR) {
        report(0, kind_subscripts, GetResourceString(msg_not_a_range), symbol_display_name(model, sym, 1));
        return;
    }
    // The duplicate test comes before the capacity test: with eight ranges stored, a repeated one
    // passes quietly and only a ninth distinct one is reported.
    for (int i = 0; i < check_walk.n_ranges; i++)
        if (check_walk.ranges[i] == sym) return;
    if (check_walk.n_ranges >= max_ranges) {
        report(0, kind_subscripts, GetResourceString(msg_too_many_ranges), max_ranges);
        return;
    }
    check_walk.ranges[check_walk.n_ranges++] = sym;
}

// --- subscript lists ---

int check_subscript_lists(model_hnd model, uint32_t sym, uint32_t sub_off, tag_expr_node *node, int position)
{
    node = skip_ignored_nodes(node);
    if (!node) return position;
    // The left part goes first and its returned position feeds the right part: two lists starting
    // at 1 are checked as 1 and 2, and 3 comes back.
    if (expr_node_code(node) == ELIST) {
        position = check_subscript_lists(model, sym, sub_off, node_child(node), position);
        return check_subscript_lists(model, sym, sub_off, node_next(node), position);
    }
    uint32_t written[max_ranges];
    int n = check_name_node(model, node, written, 1);
    // A negative result counts as no subscripts. A symbol with two dimensions then still gets the
    // count message; one without dimensions gets no further report.
    if (n < 0) n = 0;
    const tag_sub_rec *rec = sub_record(model, sub_off);
    int dims = rec ? rec->n_dims : 0;
    bool faulty = false;
    if (n != dims) {
        report(0, kind_subscripts, GetResourceString(msg_subscript_list), position);
        report(0, msg_continuation, GetResourceString(msg_subscript_count), symbol_display_name(model, sym, 1));
        faulty = true;
    } else {
        // The counts agree here, so a turn of this loop implies dims above 0 and therefore a rec
        // that is not null.
        for (int i = 0; i < n; i++) {
            uint32_t declared = rec->ranges[i];
            // Families are compared, not the symbols themselves, so a written element or subrange
            // fits a declared range of the same family. The loop goes on after a mismatch, and
            // each bad subscript is reported with its place counted from 1.
            if (range_family(model, written[i]) == range_family(model, declared)) continue;
            report(0, kind_subscripts, GetResourceString(msg_subscript_list), position);
            report(0, msg_continuation, GetResourceString(msg_subscript_range), i + 1, symbol_display_name(model, sym, 1),
                   symbol_display_name(model, written[i], 1));
            report(0, msg_continuation, GetResourceString(msg_declared_range), symbol_display_name(model, declared, 1));
            faulty = true;
        }
    }
    if (n > 0 && !faulty) node->payload = static_cast<uint32_t>(subscript_list_result(model, written, n, 0));
    return position + 1;
}

int subscript_list_result(model_hnd model, const uint32_t *ranges, int count, int64_t slot)
{
    return count != 0 ? 0 : 5;
}

// --- references of a right side ---

int data_equation_function_ok(int code)
{
    // This is a list of refusals: a code not named here, 0 included, is allowed. A function that
    // data equations may not call must have its code added.
    switch (code) {
    case 34: case 35: case 36: case 37: case 41: case 50: case 54: case 55: case 56: case 57: case 58:
    case 59: case 60: case 61: case 62: case 68: case 104: case 120: case 129: case 147: case 150: case 151:
    case 153: case 158: case 163: case 164: case 165: case 166: case 180:
        return 0;
    default:
        return 1;
    }
}

// The result comes from the outermost node alone. Below an operator or function the operands are
// checked through check_ref_kind, and whatever they yield is not passed up, so the result is 0.
uint32_t check_expression_refs(model_hnd model, const tag_expr_node *node)
{
    node = skip_ignored_nodes(node);
    if (!node) return 0;
    int code = expr_node_code(node);
    if (code == VARIABLE || code == NAME) return check_reference(model, node, 0);
    if (code == ELMCOUNT) {
        if (symbol_kind(model, node_symbol(node)) != FVAR)
            report(0, kind_subscripts, GetResourceString(msg_element_count_not_range),
                   symbol_name_text(model, node_symbol(node)));
        return 0;
    }
    if (code >= first_leaf_code) {
        if (code == FUNCTION && check_walk.data_equation &&
            !data_equation_function_ok(function_code(model, node_symbol(node))))
            report(0, kind_function, GetResourceString(msg_data_function), symbol_name_text(model, node_symbol(node)));
        // A leaf keeps its arguments in its next chain. The loop passes over numbers, literals and
        // other plain leaves and stops at the first name, ELMCOUNT or operator node, the only one
        // handed on. A chain of nothing but plain leaves needs no check.
        const tag_expr_node *arg = node_next(node);
        while (arg && expr_node_code(arg) >= first_leaf_code && !is_name(arg) && expr_node_code(arg) != ELMCOUNT)
            arg = node_next(arg);
        if (arg) check_ref_kind(model, node, arg);
        return 0;
    }
    // The excepted lists hold ranges and elements, not operands, so no operand check applies; the
    // uses walk visits them through record_uses_except.
    if (code == EXCEPT) return 0;
    if (code == TAB_USE) {
        const tag_expr_node *table = node_child(node);
        if (symbol_kind(model, node_symbol(table)) != LOOKUP)
            report(0, kind_lookup, GetResourceString(msg_not_a_lookup), symbol_name_text(model, node_symbol(table)));
    }
    // The operator goes along with each operand, left before right, so that the operand can be
    // judged against the operator it stands under.
    check_ref_kind(model, node, node_child(node));
    check_ref_kind(model, node, node_next(node));
    return 0;
}

// --- uses ---

void record_uses_expr(model_hnd model, const tag_expr_node *node)
{
    for (node = first_non_comment(node); node; node = first_non_comment(node->next ? node + node->next : nullptr)) {
        int code = expr_node_code(node);
        // Leaving the chain here loses no operand: in 3 + x the 3 is the operator's child and x
        // the operator's next node, so the caller's loop still reaches x.
        if (code >= NUMBER_EXP) return;  // numbers, literals and comments use nothing
        if (code == MACROCALL || code == LOOKUP_MNAME) {
            // In any other macro state the macro's name is not recorded, but the walk still goes
            // on to its arguments.
            if (model_head(model)->macro_state == 3) record_use(model, node);
            continue;  // the arguments follow in the next chain
        }
        if (code >= first_leaf_code) {
            record_use(model, node);
            continue;
        }
        if (code == VIGNORE) {
            // both parts of an ignored node, which the accessors would step over
            if (node->child) record_uses_expr(model, node + node->child);
            if (node->next) record_uses_expr(model, node + node->next);
            // Both links have been followed by recursion; going on with the loop would visit the
            // next part twice.
            return;
        }
        if (code == EXCEPT) {
            // record_uses_except follows the rest of this chain itself, hence the return.
            record_uses_except(model, node);
            return;
        }
        record_uses_expr(model, node_child(node));
    }
}

void record_use(model_hnd model, const tag_expr_node *node)
{
    uint32_t sym = node_symbol(node);
    tag_sym_entry *e = sym_entry(model, sym);
    // A variable's reference to itself makes no user record; check_self_reference_elements deals
    // with such references.
    if (!e || sym == check_walk.current_var) return;
    // Memory functions are told by the type of their entry, not by the node code. The check comes
    // before the current_var test below, so a call is checked even when there is no variable to
    // record.
    if (is_call_node(expr_node_code(node)) || e->type == MEMORY_FUNCTION) check_function_call(model, sym, node);
    int kind = symbol_kind(model, sym);
    // Ranges and elements are recorded under their family, so uses through a subrange and through
    // a single element meet on one user list. Without a family nothing is recorded.
    if (kind == FVAR || kind == FCONST) {
        sym = range_family(model, sym);
        if (!sym) return;
    }
    if (check_walk.current_var) add_user(model, sym, check_walk.current_var);
}

void record_uses_except(model_hnd model, const tag_expr_node *node)
{
    // the excepted element lists name ranges and elements only; their families use them
    for (node = skip_ignored_nodes(node); node; node = node_next(node)) {
        // Unlike in record_uses_expr, a number or later leaf code is merely passed over and the
        // walk goes on along the chain.
        if (expr_node_code(node) >= first_leaf_code) {
            if (expr_node_code(node) < NUMBER_EXP) record_use(model, node);
        } else {
            record_uses_except(model, node_child(node));
        }
    }
}

// --- built-in function calls ---

void check_function_call(model_hnd model, uint32_t fsym, const tag_expr_node *node)
{
    const tag_sym_entry *f = sym_entry(model, fsym);
    // Only the function table's rows carry an argument template; keywords and names the
    // grammar makes functions of (TIME BASE) take what the grammar gives them.
    if (f->builtin_kind == func_keyword || f->builtin_arg_count == 255) return;
    int cls = f->type;
    // These two classes take a second group of arguments after the ordinary ones; the entry's
    // options field holds its size.
    bool with_initial = cls == DELAY_FUNCTION || cls == MEMORY_FUNCTION;
    int ordinary = static_cast<int>(f->builtin_arg_count);
    int initial = with_initial ? static_cast<int32_t>(f->options) : 0;
    int total = ordinary + initial;

    const tag_expr_node *first = node_next(node);
    if (is_definition_function(cls))
        while (first && expr_node_code(first) == LITERAL) first = node_next(first);
    tag_gathered_args args{};
    gather_arguments(&args, first);
    // Up to two extra arguments are accepted. For a function of four, a call with five raises
    // total to 5 and passes, while one with seven raises it to 6 and is reported as 7 against 6.
    // The extra ones get no class check, since only the ordinary count is passed on.
    if ((cls == PQV_FUNC || cls == PQV_FUNC_CHECK) && args.count > total)
        total += std::min(args.count - total, optional_test_arguments);
    // After a wrong count the class checks are skipped, because the positions would no longer
    // match the template.
    if (args.count != total) {
        report(0, kind_function, GetResourceString(msg_argument_count), symbol_name_text(model, fsym), args.count,
               total);
        return;
    }
    if (f->builtin_kind >= func_vector) {
        // SHIFT IF TRUE and the date functions: their callers are ordered first
        if (tag_sym_entry *caller = sym_entry(model, check_walk.current_var)) caller->flags |= sym_flag_priority;
        model_head(model)->model_flags |= model_flag_priority;
    }
    f = sym_entry(model, fsym);
    // The two counts change meaning with the class. Without initial arguments, low counts strings
    // and high lookups; with them, high counts the lookups of the ordinary group and low those of
    // the initial group.
    int low = static_cast<int>(f->comment & 0x0F);
    int high = static_cast<int>(f->group & 0x0F);
    int names = f->builtin_restriction & 0xFF;
    if (!with_initial) {
        check_argument_classes(model, fsym, args.items, low, high, names, ordinary, 0);
        return;
    }
    // The restriction byte is split between the groups: 0x21 asks for one variable name in the
    // ordinary group and two in the initial group. Neither group takes strings. The offset keeps
    // positions counted over the whole call, so after three ordinary arguments the first initial
    // one is reported as 4.
    check_argument_classes(model, fsym, args.items, 0, high, names & 0x07, ordinary, 0);
    check_argument_classes(model, fsym, args.items + ordinary, 0, low, names >> 4, initial, ordinary);
}

void check_argument_classes(model_hnd model, uint32_t fsym, const tag_expr_node *const *args, int strings,
                            int lookups, int names, int total, int offset)
{
    // The template is read in order: strings, lookups, variable names, then free expressions. With
    // counts 1, 1, 1 and a total of 4, argument 1 must be a string, 2 a lookup, 3 a variable, and
    // 4 anything but a literal, lookup or string variable.
    for (int i = 0; i < total && i < max_gathered; i++) {
        const tag_expr_node *a = skip_ignored_nodes(args[i]);
        if (!a) continue;
        int p = i + 1 + offset;
        int code = expr_node_code(a);
        int kind = named_kind(model, a);
        if (i < strings) {
            if (code != LITERAL && kind != STRING_VARIABLE) report_argument(model, msg_argument_not_string, p, fsym);
        } else if (i < strings + lookups) {
            if (kind != LOOKUP) report_argument(model, msg_argument_not_lookup, p, fsym);
        } else if (i < strings + lookups + names) {
            // The argument must be a bare name, so an expression such as x + 1 is refused here
            // even though x is a variable.
            if (!is_name(a) || kind == LOOKUP || kind == STRING_VARIABLE || kind == FVAR || kind == FCONST)
                report_argument(model, msg_argument_not_variable, p, fsym);
        } else if (code == LITERAL) {
            report_argument(model, msg_argument_literal, p, fsym);
        } else if (kind == LOOKUP) {
            report_argument(model, msg_argument_lookup, p, fsym);
        } else if (kind == STRING_VARIABLE) {
            report_argument(model, msg_argument_string, p, fsym);
        }
    }
}

// --- a variable's reference to itself ---

void check_self_reference_elements(model_hnd model, const tag_expr_node *node)
{
    uint32_t sym = check_walk.current_var;
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !node) return;
    const tag_sub_rec *rec = symbol_sub_record(model, sym);
    if (rec && rec->n_dims > 0) {
        // a reference carries no subscripts, so a subscripted variable reaches no element
        report(0, msg_error, GetResourceString(msg_self_reference_unsubscripted), symbol_name_text(model, sym));
        return;
    }
    // a variable without subscripts has one element, at offset 0; with at most one report
    // the limit of twelve (message 495) is never reached
    if (check_state.slot_scratch && check_state.slot_scratch[0]) return;
    // The report belongs to the variable's first equation, so the position is moved there before
    // the message is issued.
    set_message_position(model, sym, e->first_equation);
    report(0, msg_error, GetResourceString(msg_element_undefined), element_display_name(model, sym, 0));
    // Cleared only on this path; the return for a subscripted variable leaves the flag as it was.
    sym_entry(model, sym)->flags &= static_cast<uint16_t>(~sym_flag_kind_set);
}
