// The units algebra, the units of expressions, the units text of a value, the check of
// one equation and of a whole model, and the units report that every message of the
// checker goes through.
#include "engine/model/units_check.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/units_state.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch_record.h"
#include "engine/model/units_records.h"
#include "engine/model/units_services.h"
#include "engine/model/writer.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"

namespace {

constexpr int report_line_length = 256;
constexpr int report_width = 70;
constexpr int report_line_end_mode = 1;  // every line ends with a line feed
// Longest message text without its terminator. vsnprintf returns the length it would have needed,
// so a result of 256 or more tells units_report that the text was cut.
constexpr int message_max = 255;
constexpr const char *asterisk_line = "***********************************************\n";

// State of the running check; reset by every whole-model check.
struct tag_units_check_state {
    model_hnd model;      // model of the running check
    uint32_t current_eq;  // equation whose check is running, for the report header; 0 none
    int whole_model;      // on while check_units runs
    // Counts every kind of message, warnings included. check_units clears it and returns it as the
    // number of problems.
    int message_count;
    // Cleared only by check_units. Between whole-model checks it keeps growing, so code that wants
    // the errors of one step takes the difference of two readings.
    int error_count;      // kind-5 messages among them
    // When on, check_units shows no message box at its end, and a clean result goes into the
    // report as a message instead.
    int embedded;
    void *tool;           // the analysis tool that runs the check (its window's title)
    // The destination used when the check has no window of its own. These three fields, like the
    // window title and the embedded flag, keep their values from one check to the next.
    int target_kind = output_to_text_window_2;
    void *target_window = nullptr;
    FILE *target_file = nullptr;
    std::string window_title;      // the title of a report window of the check's own
    void *own_window = nullptr;    // that window, once the first message opened it
    bool own_window_tried = false; // opened (or failed) during this check
};
tag_units_check_state state;

// The one shared dimensionless value: its identity is what the lenient comparison tests.
tag_units_value shared_dimensionless{nullptr, nullptr, 0, 0};

// Compares the address and not the contents. The literal 5 yields the shared value, but
// Widget/Widget yields a fresh value with empty lists, which the lenient comparison treats like
// any other units.
bool is_dimensionless_value(const tag_units_value *v) { return v == &shared_dimensionless; }

// Writes the expression at node on one line of the report, after indent.
void write_expression_line(model_hnd model, const tag_expr_node *node, const char *indent = "   ")
{
    if (!text_path.output_printf) return;
    text_path.output_printf("%s", indent);
    // The spacing belongs to the text output as a whole, so the old setting is put back once the
    // expression is written.
    uint8_t spacing = text_path.docprint_spacing;
    text_path.docprint_spacing = 2;  // the writer's layout line feeds become blanks
    write_expression(model, node);
    text_path.docprint_spacing = spacing;
    text_path.output_printf("\n");
}

// The equation's head: its first node that is neither a comment nor :IGNORE:.
const tag_expr_node *head_of(model_hnd model, uint32_t eq_off)
{
    return skip_ignored_nodes(equation_nodes(model, eq_off));
}

// The variable an equation defines: the left side's name, under EXCEPT when present.
uint32_t defined_variable(const tag_expr_node *head)
{
    const tag_expr_node *left = node_child(head);
    if (left && expr_node_code(left) == EXCEPT) left = node_child(left);
    // Gives 0 when the left side is missing or is still not a plain name.
    return left && expr_node_is_leaf(left) ? left->payload : 0;
}

// Directs the text output to the report's destination; outside a whole-model check to
// the current destination, or to the message list when there is none yet.
void open_report_output()
{
    if (state.whole_model) {
        // a report window of the check's own comes with its first message: a clean check
        // leaves no empty window behind its message box
        if (!state.own_window_tried && !state.window_title.empty()) {
            // Set before the attempt, so a window that fails to open is not tried again for each
            // message; the rest of the report then goes to the target set from outside. The same
            // happens when the window is closed in the middle of a check.
            state.own_window_tried = true;
            state.own_window = open_text_window(state.window_title.c_str(), -1, -1, -1, -1, 0, nullptr);
        }
        if (state.own_window)
            set_output_destination(report_line_length, report_width, report_line_end_mode, output_to_text_window_2,
                                   state.own_window, nullptr);
        else
            set_output_destination(report_line_length, report_width, report_line_end_mode, state.target_kind,
                                   state.target_window, state.target_file);
    } else if (!text_path.output_printf) {
        set_output_destination(report_line_length, report_width, report_line_end_mode, output_to_messages, nullptr,
                               nullptr);
    }
}

// Two operands that have to agree and their units, written after a message.
void write_operand_pair(model_hnd model, const tag_expr_node *a, const tag_units_value *ua,
                        const tag_expr_node *b, const tag_units_value *ub)
{
    write_units_operand(model, a, ua, nullptr);
    write_units_operand(model, b, ub, nullptr);
}

// Both operands of a binary node: the first is the child, the second the node's next.
struct tag_operands {
    const tag_expr_node *first;
    const tag_expr_node *second;
};
tag_operands operands_of(const tag_expr_node *n) { return {node_child(n), node_next(n)}; }

// PLUS, MINUS and the comparisons: both sides must agree (lenient).
tag_units_value *agreeing_operands(model_hnd model, const tag_expr_node *n)
{
    tag_operands op = operands_of(n);
    // Both sides are worked out before either is tested for null, so that errors inside the second
    // operand are reported even when the first has no units.
    tag_units_value *a = get_units(model, op.first);
    tag_units_value *b = get_units(model, op.second);
    if (!a || !b) return nullptr;
    // In lenient mode the side that has units wins: for x + 5 with x in Widget the result is
    // Widget, whichever side the number is on.
    tag_units_value *result = units_equal(a, b, 1);
    if (!result) {
        units_report(model, msg_error, GetResourceString(msg_units_operands));
        write_operand_pair(model, op.first, a, op.second, b);
    }
    return result;
}

// The exponent must be dimensionless. A literal exponent multiplies the units of the base; any
// other exponent needs a dimensionless base, because the resulting units would depend on a value
// known only at run time. The result starts as dimensionless and turns null once a problem has
// been reported.
tag_units_value *power_units(model_hnd model, const tag_expr_node *n)
{
    tag_operands op = operands_of(n);
    tag_units_value *result = units_dimensionless();
    // An exponent of undetermined units is null here and is let through without a message.
    tag_units_value *exponent = get_units(model, op.second);
    if (exponent && !units_equal(exponent, units_dimensionless(), 0)) {
        units_report(model, msg_error, GetResourceString(msg_units_exponent));
        write_units_operand(model, op.second, exponent, nullptr);
        result = nullptr;
    }
    // Evaluated even after a bad exponent, so that problems inside the base are reported too and
    // its units can be listed below the message.
    tag_units_value *base = get_units(model, op.first);
    if (!base) return nullptr;
    if (result) {
        const tag_expr_node *e = skip_ignored_nodes(op.second);
        if (e && expr_node_code(e) == NUMBER) {
            result = units_power(model, base, expr_node_number(e));
        } else if (!units_equal(base, units_dimensionless(), 0)) {
            units_report(model, msg_error, GetResourceString(msg_units_not_dimensionless_base));
            result = nullptr;
        }
    }
    // Shared ending for the failures above: it follows a message about the exponent, the power or
    // the base, and shows the base with its units.
    if (!result) write_units_operand(model, op.first, base, nullptr);
    return result;
}

// A lookup called with an input: TAB_USE (lookup name as child, input as next) or WITH
// LOOKUP (input as child, the table's lookup as next).
tag_units_value *lookup_call_units(model_hnd model, const tag_expr_node *n)
{
    bool with_lookup = expr_node_code(n) == WITH_LOOKUP;
    const tag_expr_node *input = with_lookup ? node_child(n) : node_next(n);
    const tag_expr_node *table = with_lookup ? node_next(n) : node_child(n);
    tag_units_value *in = get_units(model, input);
    if (!in) return nullptr;
    uint32_t lookup = table && expr_node_is_leaf(table) ? table->payload : 0;
    if (!units_equal(in, units_dimensionless(), 0) && message_quiet_level() == 0) {
        units_report(model, msg_warning, GetResourceString(msg_units_lookup_input),
                     lookup ? symbol_display_name(model, lookup, 0) : "");
        // Has to come right after the message, because it continues the report at the destination
        // units_report has just set.
        print_units(model, " ", in);
    }
    return lookup ? declared_units(model, lookup) : nullptr;
}

// The argument's units pass through unchanged except for PROD: there the units would depend on how
// many elements are multiplied, so the argument has to be dimensionless.
tag_units_value *vector_function_units(model_hnd model, const tag_expr_node *n)
{
    const tag_expr_node *argument = node_next(n);
    tag_units_value *units = get_units(model, argument);
    // by name: the cached built-in symbols may belong to another model
    const char *name = symbol_name_text(model, n->payload);
    if (!units || !name || compare_nocase(name, "PROD") != 0) return units;
    if (units_equal(units, units_dimensionless(), 0)) return units_dimensionless();
    units_report(model, msg_error, GetResourceString(msg_units_prod));
    write_units_operand(model, argument, units, nullptr);
    return nullptr;
}

// Kind-5 messages written since mark: the check of one equation stops comparing once its
// right side has been found wrong.
int errors_since(int mark) { return state.error_count - mark; }

// The inferred units of an equation whose head is head (step 3 of the equation check);
// *determined is cleared for the kinds that are not checked at all.
tag_units_value *inferred_units(model_hnd model, const tag_expr_node *head, bool *checked)
{
    // A null result with *checked left true means that the units could not be determined. After a
    // mismatch between two arguments a value is still returned, so the caller has to look at the
    // error count as well as at the result.
    int kind = expr_node_code(head);
    const tag_expr_node *right = node_next(head);
    const tag_expr_node *rhs = skip_ignored_nodes(right);
    int rhs_code = rhs ? expr_node_code(rhs) : 0;
    *checked = true;
    switch (kind) {
    case EXG:
    case EXG_DYNAMIC:
    case CONSTANT:
    // Nothing is inferred for these kinds, and check_equation_units stops at the null without a
    // message.
    case UNCHANGABLE_CONSTANT: return nullptr;
    case LEVEL:
    case AUXILIARY:
    case HALFLEV:
        break;
    case DATA_EQ:
    case ULFUNCTION:
    case TIME_BASE:
    case GAMEF:
    case INITIAL:
    case REINIT: return get_units(model, right);
    case TEST_INPUT:
    case CONSTRAINT:
    case LOOKUP: *checked = false; return nullptr;
    default:
        report(0, msg_box_internal, GetResourceString(msg_units_equation_kind), kind);
        *checked = false;
        return nullptr;
    }

    if (!rhs) return nullptr;
    // A level without INTEG or SINTEG, or an auxiliary built on a memory function, has its units
    // worked out by the delay function rules instead of the two-argument comparison below.
    if ((kind == LEVEL && rhs_code != INTEG && rhs_code != SINTEG) || (kind == AUXILIARY && rhs_code == MEMORY_FUNCTION))
        return delay_function_units(model, rhs);

    if (kind == HALFLEV && rhs_code == SAMPLE_IF_TRUE) {
        // SAMPLE IF TRUE ( cond , in , inival ): the condition and in under an ELIST
        const tag_expr_node *list = node_child(rhs);
        bool listed = list && expr_node_code(list) == ELIST;
        const tag_expr_node *condition = listed ? node_child(list) : nullptr;
        const tag_expr_node *in = listed ? node_next(list) : nullptr;
        const tag_expr_node *initial = node_next(rhs);
        // The condition only needs units that can be determined; which units they are does not
        // matter to the result.
        if (!get_units(model, condition)) return nullptr;
        tag_units_value *u_in = get_units(model, in);
        tag_units_value *u_initial = get_units(model, initial);
        if (!u_in || !u_initial) return nullptr;
        if (!units_equal(u_in, u_initial, 1)) {
            units_report(model, msg_error, GetResourceString(msg_units_sample), GV.keyword_texts[SAMPLE_IF_TRUE]);
            write_operand_pair(model, in, u_in, initial, u_initial);
        }
        return u_in;
    }

    // An ordinary auxiliary simply has the units of its right side. ACTIVE INITIAL and
    // SIMULTANEOUS go on, since they carry a second argument to compare.
    if (kind == AUXILIARY && rhs_code != ACTIVE_INIT && rhs_code != SIMULTANEOUS) return get_units(model, right);

    // Two arguments that must agree: INTEG and SINTEG (rate times time against the initial
    // value), ACTIVE INITIAL, SIMULTANEOUS and the other half-level forms.
    if (expr_node_is_leaf(rhs)) return nullptr;
    const tag_expr_node *first = node_child(rhs);
    const tag_expr_node *second = node_next(rhs);
    if (rhs_code == SINTEG && second && expr_node_code(second) == ELIST)
        second = node_child(second);  // the initial value opens its group
    tag_units_value *a = get_units(model, first);
    tag_units_value *b = get_units(model, second);
    // A rate in Widget/Month times Month gives Widget, which must match the initial value. A rate
    // that is a bare number becomes Month here, so it is no longer the shared dimensionless value
    // and loses the lenient treatment.
    if (a && kind == LEVEL) a = units_product(a, units_time_value());
    // When the initial value has no determined units the comparison is skipped, and the first
    // argument alone decides the result.
    if (a && b && !units_equal(a, b, 1)) {
        units_report(model, msg_error, GetResourceString(kind == LEVEL ? msg_units_level : msg_units_initial));
        write_operand_pair(model, first, a, second, b);
    }
    return a;
}

}  // namespace

// --- values ---

tag_units_value *units_dimensionless() { return &shared_dimensionless; }

// Allocates room for n numerator and d denominator units, with at least one slot each so that the
// pointers are usable for empty lists. Callers fill the lists by counting n_numerator and
// n_denominator up from zero. The capacity is not stored, so they must ask for enough. The value
// lives in scratch memory and must not be kept past scratch_free_all.
tag_units_value *new_units_value(int32_t n, int32_t d)
{
    auto *value = scratch_record<tag_units_value>();
    value->numerator = static_cast<uint32_t *>(scratch_alloc(sizeof(uint32_t) * (n > 0 ? n : 1)));
    value->denominator = static_cast<uint32_t *>(scratch_alloc(sizeof(uint32_t) * (d > 0 ? d : 1)));
    return value;
}

tag_units_value *units_time_value()
{
    tag_units_value *value = new_units_value(1, 0);
    // Without a time unit the value stays empty, and multiplying a rate by it leaves the rate's
    // units as they were.
    if (units_state.time_unit) value->numerator[value->n_numerator++] = units_state.time_unit;
    return value;
}

// Works in place and returns the same pointer, so the caller's value changes. The shared
// dimensionless value is passed over, because every user of it would see a change.
tag_units_value *normalize_units(tag_units_value *value, int drop_dimensionless)
{
    if (!value || is_dimensionless_value(value)) return value;
    normalise_unit_symbols(value->numerator, &value->n_numerator, value->denominator, &value->n_denominator,
                           drop_dimensionless);
    return value;
}

// Returns one of its operands when they agree and null when they do not, so the result serves both
// as a test and as the units of the combined expression. Both operands may be rewritten by the
// normalising. Strict mode switches the lenient rule off even for callers that ask for it.
tag_units_value *units_equal(tag_units_value *a, tag_units_value *b, int lenient)
{
    if (lenient && !units_state.units_strict) {
        // Runs before the null test, so a null on the other side comes back as null.
        if (is_dimensionless_value(a)) return b;
        if (is_dimensionless_value(b)) return a;
    }
    if (!a || !b) return nullptr;
    normalize_units(a, 1);
    normalize_units(b, 1);
    // Compares contents, so an empty computed value equals the shared dimensionless one. That is
    // why callers pass lenient 0 with units_dimensionless() to ask whether a value has no units.
    if (a->n_numerator != b->n_numerator || a->n_denominator != b->n_denominator) return nullptr;
    // Empty lists may be null pointers, which memcmp must not be given.
    if (a->n_numerator > 0 && memcmp(a->numerator, b->numerator, sizeof(uint32_t) * a->n_numerator) != 0)
        return nullptr;
    if (a->n_denominator > 0 &&
        memcmp(a->denominator, b->denominator, sizeof(uint32_t) * a->n_denominator) != 0)
        return nullptr;
    return a;
}

// Joins numerators with numerators and denominators with denominators, then normalises.
// Widget/Month times Month first holds Widget and Month over Month. If either factor is
// undetermined, so is the product.
tag_units_value *units_product(tag_units_value *a, tag_units_value *b)
{
    if (!a || !b) return nullptr;
    // Hands back the operand itself and no copy. It also keeps the shared identity when both
    // factors are dimensionless, so 2 * 3 is still treated leniently afterwards.
    if (is_dimensionless_value(b)) return a;
    tag_units_value *r = new_units_value(a->n_numerator + b->n_numerator, a->n_denominator + b->n_denominator);
    for (int i = 0; i < a->n_numerator; i++) r->numerator[r->n_numerator++] = a->numerator[i];
    for (int i = 0; i < b->n_numerator; i++) r->numerator[r->n_numerator++] = b->numerator[i];
    for (int i = 0; i < a->n_denominator; i++) r->denominator[r->n_denominator++] = a->denominator[i];
    for (int i = 0; i < b->n_denominator; i++) r->denominator[r->n_denominator++] = b->denominator[i];
    return normalize_units(r, 1);
}

// Multiplies by the reciprocal: the denominator of b joins the numerator and its numerator joins
// the denominator. Widget divided by Widget/Month starts as Widget and Month over Widget.
tag_units_value *units_quotient(tag_units_value *a, tag_units_value *b)
{
    if (!a || !b) return nullptr;
    if (is_dimensionless_value(b)) return a;
    tag_units_value *r = new_units_value(a->n_numerator + b->n_denominator, a->n_denominator + b->n_numerator);
    for (int i = 0; i < a->n_numerator; i++) r->numerator[r->n_numerator++] = a->numerator[i];
    for (int i = 0; i < b->n_denominator; i++) r->numerator[r->n_numerator++] = b->denominator[i];
    for (int i = 0; i < a->n_denominator; i++) r->denominator[r->n_denominator++] = a->denominator[i];
    for (int i = 0; i < b->n_numerator; i++) r->denominator[r->n_denominator++] = b->numerator[i];
    return normalize_units(r, 1);
}

// Takes one unit from each equal pair, in the numerator and in the denominator: Meter*Meter over
// Second*Second gives Meter/Second. It has no model parameter and reports through state.model,
// which the checks set before they evaluate anything.
tag_units_value *units_sqrt(tag_units_value *value)
{
    if (!value) return nullptr;
    normalize_units(value, 1);
    if (value->n_numerator == 0 && value->n_denominator == 0) return value;
    // Half the count, rounded down, is enough room. With three equal units there is one slot: the
    // first pair fills it, and the third unit fails the test before anything more is written.
    tag_units_value *root = new_units_value(value->n_numerator / 2, value->n_denominator / 2);
    struct side {
        const uint32_t *in;
        int32_t n;
        uint32_t *out;
        int32_t *n_out;
    } sides[2] = {{value->numerator, value->n_numerator, root->numerator, &root->n_numerator},
                  {value->denominator, value->n_denominator, root->denominator, &root->n_denominator}};
    for (const side &s : sides) {
        // sorted, so every unit must come as an equal pair
        for (int i = 0; i < s.n; i += 2) {
            if (i + 1 >= s.n || s.in[i] != s.in[i + 1]) {
                units_report(state.model, msg_error, GetResourceString(msg_units_odd_root));
                return nullptr;
            }
            s.out[(*s.n_out)++] = s.in[i];
        }
    }
    return root;
}

// Supports the exponents 0.5 and the whole numbers 1 to 9. For a base with units, others such as
// 0, 1.5 or -1 are reported and give null.
tag_units_value *units_power(model_hnd model, tag_units_value *base, double exponent)
{
    if (!base) return nullptr;
    // Comes first, so a dimensionless base accepts any exponent. The comparison also normalises
    // the base before its lists are copied below.
    if (units_equal(base, units_dimensionless(), 0)) return units_dimensionless();
    if (exponent == 0.5) return units_sqrt(base);
    if (exponent >= 1 && exponent <= 9 && exponent == std::floor(exponent)) {
        int e = static_cast<int>(exponent);
        // Each unit is written e times in a row: Meter/Second with exponent 2 becomes Meter*Meter
        // over Second*Second. Equal units stay next to each other, as units_sqrt needs them.
        tag_units_value *r = new_units_value(base->n_numerator * e, base->n_denominator * e);
        for (int i = 0; i < base->n_numerator; i++)
            for (int k = 0; k < e; k++) r->numerator[r->n_numerator++] = base->numerator[i];
        for (int i = 0; i < base->n_denominator; i++)
            for (int k = 0; k < e; k++) r->denominator[r->n_denominator++] = base->denominator[i];
        return r;
    }
    units_report(model, msg_error, GetResourceString(msg_units_bad_power));
    return nullptr;
}

// Builds a fresh value from the symbol's units record, with each unit replaced by its
// representative, so units that share a representative compare as equal. The lists are not
// normalised here; units_equal and the product and quotient do that when they need it.
tag_units_value *declared_units(model_hnd model, uint32_t sym)
{
    tag_sym_entry *entry = sym_entry(model, sym);
    if (!entry) return nullptr;
    // Function constants and function variables without units count as dimensionless. For any
    // other symbol, missing units mean undetermined.
    if (!entry->units) return entry->type == FCONST || entry->type == FVAR ? units_dimensionless() : nullptr;
    uint32_t rec_off = entry->units;
    tag_units_rec *rec = units_record(model, rec_off);
    if (!rec) return nullptr;
    int n = rec->numerator_count, d = rec->denominator_count;
    tag_units_value *value = new_units_value(n, d);
    for (int i = 0; i < n + d; i++) {
        // The record holds one array, numerators first: with n = 2 and d = 1, entries 0 and 1 are
        // the numerator and entry 2 the denominator. The record is looked up by offset on each
        // pass, so no pointer into it is held across unit_representative.
        uint32_t unit = units_record_symbols(units_record(model, rec_off))[i];
        uint32_t rep = unit_representative(model, unit);
        if (i < n)
            value->numerator[value->n_numerator++] = rep;
        else
            value->denominator[value->n_denominator++] = rep;
    }
    return value;
}

// Undetermined units give offset 0. The record list borrows the arrays of the value, and its last
// field is the larger of the two counts: 2 for two numerator units over one.
uint32_t intern_units(model_hnd model, const tag_units_value *value)
{
    if (!value) return 0;
    tag_units_lists lists{value->numerator, value->denominator, value->n_numerator, value->n_denominator,
                          value->n_numerator > value->n_denominator ? value->n_numerator : value->n_denominator};
    return units_record_intern(model, &lists);
}

// --- expressions ---

tag_units_value *get_units(model_hnd model, const tag_expr_node *node)
{
    // Null from this function means undetermined, either because a problem was already reported
    // below or because a symbol has no units. Callers pass the null up without a second message,
    // so one missing declaration does not set off a chain of errors.
    const tag_expr_node *n = skip_ignored_nodes(node);
    if (!n) {
        report(0, msg_box_internal, "Got a 0 node in get_units RLE");
        return nullptr;
    }
    int code = expr_node_code(n);
    switch (code) {
    case NUMBER:
    case LITERAL:
    case ELMCOUNT: return units_dimensionless();
    case NAME:
    case VARIABLE: return declared_units(model, n->payload);
    case MACROCALL:
    // The units of these names are used only once the macro state is past 2; until then the
    // expression counts as undetermined.
    case LOOKUP_MNAME: return model_head(model)->macro_state > 2 ? declared_units(model, n->payload) : nullptr;
    case LEFT_PAREN:
    case NOT:
    case UMINUS: return get_units(model, node_child(n));
    case PLUS:
    case MINUS: return agreeing_operands(model, n);
    case NE:
    case LT:
    case LE:
    case GT:
    case GE:
    // The two sides must agree with each other, but the outcome of a comparison is a truth value
    // and has no units.
    case EQUALS: return agreeing_operands(model, n) ? units_dimensionless() : nullptr;
    case AND:
    case OR: {
        tag_operands op = operands_of(n);
        tag_units_value *a = get_units(model, op.first);
        tag_units_value *b = get_units(model, op.second);
        // Neither side has to be dimensionless here; both only need units that can be determined.
        return a && b ? units_dimensionless() : nullptr;
    }
    case TIMES: {
        tag_operands op = operands_of(n);
        tag_units_value *a = get_units(model, op.first);
        tag_units_value *b = get_units(model, op.second);
        return units_product(a, b);
    }
    case DIVIDE: {
        tag_operands op = operands_of(n);
        tag_units_value *a = get_units(model, op.first);
        tag_units_value *b = get_units(model, op.second);
        return units_quotient(a, b);
    }
    case EXPON: return power_units(model, n);
    case TAB_USE:
    case WITH_LOOKUP: return lookup_call_units(model, n);
    case FUNCTION:
    case VSFUNCTION: return function_check(model, n);
    case VFUNCTION: return vector_function_units(model, n);
    case ELIST:
    case SELIST: report(0, msg_box_internal, "Inside a function in get_units - this should not happen"); return nullptr;
    default: break;
    }
    // The node codes fall into three ranges: inner nodes below first_leaf_code, names from there
    // up to NUMBER_EXP, and numbers from NUMBER_EXP on. The range only selects the wording of the
    // internal error.
    if (code < first_leaf_code)
        report(0, msg_box_internal, "Program error unknown 1-2 expression node %d", code);
    else if (code < NUMBER_EXP)
        report(0, msg_box_internal, "PROGRAM in get_units unknown name expression %d", code);
    else
        report(0, msg_box_internal, "PROGRAM error - get_units unknown number node %d", code);
    return nullptr;
}

// --- text ---

void print_units(model_hnd model, const char *prefix, const tag_units_value *value)
{
    if (!value || !text_path.output_printf) return;
    if (!prefix) prefix = "";
    // A line feed at the start of the prefix is written by a call of its own, and the rest of the
    // prefix follows on the new line.
    if (prefix[0] == '\n') {
        text_path.output_printf("\n");
        prefix++;
    }
    text_path.output_printf("%s", prefix);
    if (value->n_numerator == 0) text_path.output_printf("Dimensionless");
    for (int i = 0; i < value->n_numerator; i++)
        text_path.output_printf("%s%s", i ? "*" : "", symbol_display_name(model, value->numerator[i], 0));
    if (value->n_denominator > 0) {
        // Parentheses appear only around two or more denominator units: Widget/Month, but
        // Widget/(Month*Person).
        text_path.output_printf(value->n_denominator > 1 ? "/(" : "/");
        for (int i = 0; i < value->n_denominator; i++)
            text_path.output_printf("%s%s", i ? "*" : "", symbol_display_name(model, value->denominator[i], 0));
        if (value->n_denominator > 1) text_path.output_printf(")");
    }
    text_path.output_printf("\n");
}

// Follows a units_report call, which sets the destination. A null prefix selects the standard lead
// text, and with null units only the expression line is written.
void write_units_operand(model_hnd model, const tag_expr_node *node, const tag_units_value *units, const char *prefix)
{
    write_expression_line(model, node);
    print_units(model, prefix ? prefix : GetResourceString(msg_units_prefix), units);
}

char *units_text_of_equation(model_hnd model, const tag_units_value *value)
{
    if (!value) return scratch_strdup("");
    // An empty numerator is written as 1, so the inverse of Month reads 1/Month and a
    // dimensionless value reads 1. Undetermined units give an empty string, which keeps the two
    // cases apart.
    std::string text(value->n_numerator ? "" : "1");
    for (int i = 0; i < value->n_numerator; i++)
        text += std::string(i ? "*" : "") + symbol_display_name(model, value->numerator[i], 0);
    if (value->n_denominator > 0) {
        text += value->n_denominator > 1 ? "/(" : "/";
        for (int i = 0; i < value->n_denominator; i++)
            text += std::string(i ? "*" : "") + symbol_display_name(model, value->denominator[i], 0);
        if (value->n_denominator > 1) text += ")";
    }
    return scratch_strdup(text.c_str());
}

char *product_units_text(model_hnd model, uint32_t sym_a, uint32_t sym_b)
{
    units_of_all_equations(model, 0);
    tag_units_value *product = units_product(declared_units(model, sym_a), declared_units(model, sym_b));
    // Reached when either symbol has no determined units.
    if (!product) return scratch_strdup(GetResourceString(msg_units_undetermined));
    return units_text_of_equation(model, product);
}

// --- the checks ---

int check_equation_units(model_hnd model, uint32_t eq_off, tag_units_value **out_units, int quiet_refresh)
{
    // Set before any evaluation, because units_sqrt and the report header read them from the
    // state.
    state.model = model;
    state.current_eq = eq_off;
    // Cleared first, so a caller that gets 0 back can tell from a null that no units were
    // inferred. A non-null value lies in scratch memory.
    if (out_units) *out_units = nullptr;
    const tag_expr_node *head = head_of(model, eq_off);
    if (!head || expr_node_is_leaf(head) || expr_node_code(head) == A_FUNCTION_OF) return 0;
    uint32_t var = defined_variable(head);
    // check_units has already prepared the units for the whole model, so only a check of a single
    // equation does it here.
    if (!state.whole_model) units_of_all_equations(model, 1);

    int mark = state.error_count;
    bool checked;
    tag_units_value *inferred = inferred_units(model, head, &checked);
    // inferred_units can return a value even after reporting a mismatch, for instance between a
    // rate and its initial value. Stopping on the error count avoids a second message about the
    // same equation.
    if (!checked || errors_since(mark) > 0 || !inferred) return 0;
    if (out_units) *out_units = inferred;
    tag_units_value *declared = declared_units(model, var);
    if (!declared) return 0;  // nothing to compare with
    if (units_equal(inferred, declared, 1)) return 1;
    // A caller that asks for the inferred units gets them without this message and sees the
    // mismatch from the result 0. Problems found inside the expression are still reported.
    if (!out_units) {
        units_report(model, msg_error, GetResourceString(msg_units_declared));
        write_units_operand(model, node_child(head), declared, nullptr);
        write_units_operand(model, node_next(head), inferred, nullptr);
    }
    return 0;
}

// Goes through the symbols, reports those that lack units, and checks every equation of the
// dynamic ones. Returns the number of messages, warnings included, or 0 when there is no model.
int check_units(model_hnd model, void *tool)
{
    if (!model_head(model)) return 0;
    state.model = model;
    state.whole_model = 1;
    state.message_count = state.error_count = 0;
    state.current_eq = 0;
    state.tool = tool;
    state.own_window = nullptr;
    state.own_window_tried = false;

    recheck_model(model);
    // Prepared after the re-check: its macro expansion prepares for expansion only and
    // would leave strict mode off.
    units_of_all_equations(model, 1);

    // The list is copied: the date rules may add unit symbols, which reorders it.
    tag_model_block *head = model_head(model);
    std::vector<uint32_t> symbols;
    if (head->sorted_symbols) symbols.assign(head->sorted_symbols, head->sorted_symbols + head->symbol_count);
    for (uint32_t sym : symbols) {
        tag_sym_entry *entry = sym_entry(model, sym);
        if (!entry || !entry->name) continue;
        int type = entry->type;
        bool dynamic = type == AUXILIARY || type == LEVEL || type == INITIAL || type == TIME_BASE || type == EXG ||
                       type == EXG_DYNAMIC;
        // Constants, lookups and data must have units too, but their equations are not checked
        // below.
        bool needs_units = dynamic || type == CONSTANT || type == UNCHANGABLE_CONSTANT || type == LOOKUP ||
                           type == DATA_RAW || type == DATA_EQ;
        if (!needs_units) continue;
        if (!entry->units) {
            // Otherwise the message would carry the header of the equation checked last.
            state.current_eq = 0;
            units_report(model, msg_error, GetResourceString(msg_units_missing), symbol_display_name(model, sym, 0));
            continue;
        }
        if (!dynamic) continue;
        // The chain is followed by offset, and the next link is read only after the check of the
        // equation has finished.
        for (uint32_t eq = entry->first_equation; eq; eq = equation_record(model, eq)->next) {
            check_equation_units(model, eq, nullptr, 0);
            // Ends the life of every units value made for this equation, so none may be carried
            // into the next pass.
            scratch_free_all();  // keeps the memory while a worker job holds it
        }
    }
    state.current_eq = 0;

    // Taken before the clean message, which units_report would count as well; a clean embedded
    // check therefore still returns 0.
    int count = state.message_count;
    if (state.embedded) {
        if (count == 0) units_report(model, msg_info, "%s", GetResourceString(msg_units_clean));
    } else if (count > 0) {
        if (count == 1) report(0, msg_box_error, "%s", GetResourceString(msg_units_one_problem));
        else report(0, msg_box_error, GetResourceString(msg_units_problems), count);
    } else {
        report(0, msg_box_info, "%s", GetResourceString(msg_units_clean));
    }
    // Cleared only after the clean message, since the whole-model flag is what sends it to the
    // report's destination.
    state.whole_model = 0;
    // the window stays the user's; a later check opens its own
    state.own_window = nullptr;
    state.own_window_tried = false;
    return count;
}

// --- the report ---

void units_report(model_hnd model, int kind, const char *format, ...)
{
    // Counted before the output is opened, so the counts are right even when there is nowhere to
    // write.
    state.message_count++;
    if (kind == msg_error) state.error_count++;

    char text[message_max + 1];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    if (n > message_max) report(0, msg_box_internal, "%s", GetResourceString(msg_units_message_too_long));

    // Repeated for every message, so in a whole-model check each one goes to the report even if
    // other output has changed the destination meanwhile.
    open_report_output();
    if (!text_path.output_printf) return;
    if (state.whole_model) {
        text_path.output_printf("\n");
        text_path.output_printf("%s", asterisk_line);
        if (kind == msg_error && state.current_eq) {
            text_path.output_printf("%s\n", GetResourceString(msg_units_error_in));
            write_expression_line(model, head_of(model, state.current_eq));
            list_equation_units(model, equation_nodes(model, state.current_eq));
        } else if (kind == msg_error) {
            text_path.output_printf("%s\n", GetResourceString(msg_units_error));
        } else if (kind == msg_warning) {
            text_path.output_printf("%s", GetResourceString(msg_units_warning_for));
            if (const tag_expr_node *head = head_of(model, state.current_eq))
                write_expression_line(model, node_child(head), " ");
            else
                text_path.output_printf("\n");
        }
    }
    if (kind == msg_error && state.current_eq) {
        text_path.output_printf("\n");
        text_path.output_printf("%s\n", GetResourceString(msg_units_problem_lead));
    }
    // The message comes last, so callers can add the operands and their units directly below it.
    text_path.output_printf("%s\n", text);
}

// A running total outside whole-model checks; compare two readings to learn whether a step found
// errors.
int units_report_error_count() { return state.error_count; }

// Stores the window and file without taking ownership; they have to stay valid while messages may
// be written to them.
void set_units_report_target(int kind, void *window, FILE *file)
{
    state.target_kind = kind;
    state.target_window = window;
    state.target_file = file;
}

// An empty or null title means no window of the check's own, and messages go to the set target.
void set_units_report_window_title(const char *title) { state.window_title = title ? title : ""; }

// Forgets a window that is going away, without closing it, so that no later message is sent to the
// old pointer. A null window is ignored.
void free_units_report(void *window)
{
    if (window && window == state.target_window) state.target_window = nullptr;
    if (window && window == state.own_window) state.own_window = nullptr;
}

void set_units_check_embedded(int on) { state.embedded = on ? 1 : 0; }
