// Units rules of the built-in functions: the rule of an ordinary call inside an expression
// (function_check) and the rules of the delay, queue, depreciation and present-value
// functions that form a whole right side (delay_function_units).
#include <cstdint>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_check.h"
#include "engine/model/units_records.h"
#include "engine/model/units_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"

namespace {

// Not taken from the table: function_check sets it for functions of kind func_date, and it also
// lets arguments of undetermined units through to the rule.
constexpr int date_rule = 41;
constexpr uint8_t arg_count_open = 255;  // the table does not count the arguments

// Function codes (the low byte of the table's code) of the functions with own rules.
enum delay_code : int {
    code_material = 130,
    code_information = 131,
    code_fixed = 132,
    code_queue_fifo = 133,
    code_queue_attrib = 134,
    code_delay_n = 135,
    code_profile = 136,
    code_smooth_n = 145,
    code_conveyor = 154,
    code_batch = 157,
    code_schedule = 160,
    code_straightline = 161,
    code_npv = 162,
    code_date_year = 190,
    code_date_month = 191,
    code_date_serial = 196,
    code_date_day = 197,
    code_date_week = 199,
};

using node_list = std::vector<const tag_expr_node *>;

// The arguments of a call in order: list nodes (ELIST, SELIST, and PURE_DELAY, under which
// delay-family calls keep their dynamic arguments with the further ones behind it) hold
// arguments, or further lists, as child and next.
void flatten_arguments(const tag_expr_node *n, node_list &out)
{
    // A null node, such as the end of a list or an empty argument list, adds nothing and ends the
    // recursion.
    n = skip_ignored_nodes(n);
    if (!n) return;
    int code = expr_node_code(n);
    if (code == ELIST || code == SELIST || code == PURE_DELAY) {
        // Child before next keeps the written order, on which the argument indexes used by the
        // rules depend. ELIST(a, ELIST(b, c)) gives a, b, c.
        flatten_arguments(node_child(n), out);
        flatten_arguments(node_next(n), out);
    } else {
        out.push_back(n);
    }
}

// The arguments of a delay-family or memory-family call (behind the call leaf) or of an
// internal delay form (its child and next).
node_list delay_arguments(const tag_expr_node *call)
{
    node_list args;
    int code = expr_node_code(call);
    // Here the call node itself is only the leaf that names the function, so its child is left
    // out; an internal form has no such leaf and carries its first arguments as its child.
    if (code == DELAY_FUNCTION || code == MEMORY_FUNCTION) {
        flatten_arguments(node_next(call), args);
    } else {
        flatten_arguments(node_child(call), args);
        flatten_arguments(node_next(call), args);
    }
    return args;
}

int function_code_of(model_hnd model, uint32_t fsym)
{
    tag_sym_entry *f = sym_entry(model, fsym);
    // Only the low byte counts: a first_slot of 0x0186 gives 0x86, which is 134,
    // code_queue_attrib. An unknown symbol gives 0, which matches none of the codes above.
    return f ? static_cast<int>(static_cast<uint64_t>(f->first_slot) & 0xFF) : 0;
}

const char *function_name(model_hnd model, uint32_t fsym) { return symbol_display_name(model, fsym, 0); }

const char *text_of(int number) { return GetResourceString(number); }

tag_units_value *dimensionless() { return units_dimensionless(); }

// 1 / time
tag_units_value *per_time() { return units_quotient(new_units_value(0, 0), units_time_value()); }

// An argument must be dimensionless (strict) or have the time unit (lenient). The
// argument's units (computed when not given), or null when undetermined or wrong; only a
// wrong argument is reported.
tag_units_value *arg_must_be(model_hnd model, int index, uint32_t fsym, const tag_expr_node *argument,
                             tag_units_value *units, bool time)
{
    // Callers that have already computed the units pass them in. The whole-right-side functions
    // pass null and have them computed here.
    if (!units) units = get_units(model, argument);
    if (!units) return nullptr;
    // units_equal gives null when the two disagree and otherwise the agreed units, so its result
    // serves both as the test and as the value handed back. Its last argument is 1 for the lenient
    // comparison and 0 for the strict one.
    tag_units_value *result = time ? units_equal(units, units_time_value(), 1) : units_equal(units, dimensionless(), 0);
    if (result) return result;
    // index counts from 0, while the message counts arguments from 1.
    units_report(model, msg_error, text_of(time ? msg_arg_time : msg_arg_dimensionless), index + 1,
                 function_name(model, fsym));
    write_units_operand(model, argument, units, nullptr);
    return nullptr;
}

tag_units_value *arg_must_be_dimensionless(model_hnd model, int index, uint32_t fsym, const tag_expr_node *argument,
                                           tag_units_value *units)
{
    return arg_must_be(model, index, fsym, argument, units, false);
}

tag_units_value *arg_must_be_time(model_hnd model, int index, uint32_t fsym, const tag_expr_node *argument,
                                  tag_units_value *units)
{
    return arg_must_be(model, index, fsym, argument, units, true);
}

// The units of the attribute argument of the QUEUE FIFO ATTRIB call that defines the
// queue variable named by argument; null when it is no such variable.
tag_units_value *queue_attribute_units(model_hnd model, const tag_expr_node *argument)
{
    const tag_expr_node *n = skip_ignored_nodes(argument);
    // Only a plain name can lead to a queue; for an expression such as a sum the answer is null,
    // without a message.
    if (!n || (expr_node_code(n) != NAME && expr_node_code(n) != VARIABLE)) return nullptr;
    tag_sym_entry *queue = sym_entry(model, n->payload);
    // Walks the variable's chain of equations up to the first one that defines it as such a queue.
    // That equation decides, even when the units of its attribute are undetermined.
    for (uint32_t eq = queue ? queue->first_equation : 0; eq; eq = equation_record(model, eq)->next) {
        const tag_expr_node *head = skip_ignored_nodes(equation_nodes(model, eq));
        const tag_expr_node *call = head ? node_next(head) : nullptr;
        if (!call) continue;
        int kind = expr_node_code(head), code = expr_node_code(call);
        // The queue call is accepted in two shapes: a DELAY_FUNCTION call behind a LEVEL head, or
        // a MEMORY_FUNCTION call behind an AUXILIARY head.
        bool defines = (kind == LEVEL && code == DELAY_FUNCTION) || (kind == AUXILIARY && code == MEMORY_FUNCTION);
        if (!defines || function_code_of(model, call->payload) != code_queue_attrib) continue;
        node_list args = delay_arguments(call);
        // Index 2 is the attribute, the same position that delay_roles gives for
        // code_queue_attrib.
        return args.size() > 2 ? get_units(model, args[2]) : nullptr;
    }
    return nullptr;
}

// W(i): the units of time-unit word i as a unit of the model, as stored (no representative).
tag_units_value *time_word_units(model_hnd model, int i)
{
    const char *word = time_unit_word(i);
    // A model that does not have the word as a unit gets null. The date checks then skip the
    // comparison, and a date function whose result would be in that unit has undetermined units.
    if (!word || !unit_symbol_record(model, word)) return nullptr;
    uint32_t sym = find_symbol(model, time_unit_name(i), 0);
    if (!sym) return nullptr;
    tag_units_value *value = new_units_value(1, 0);
    value->numerator[value->n_numerator++] = sym;
    return value;
}

// Entries of u may be null here, unlike in the other rules, so they are tested before use. A wrong
// argument is reported but does not change the result, which depends on the function code alone.
tag_units_value *date_function_units(model_hnd model, uint32_t fsym, const node_list &args,
                                     std::vector<tag_units_value *> &u)
{
    int code = function_code_of(model, fsym);
    if (code == code_date_serial) {
        // year, month and day each in their own time unit
        const int words[3] = {0, 2, 4};
        // The failures are collected first, so that one headline comes before the operands at
        // fault, however many there are.
        bool failed[3] = {false, false, false};
        bool any = false;
        for (size_t i = 0; i < 3 && i < args.size(); i++) {
            tag_units_value *expected = time_word_units(model, words[i]);
            // An argument with undetermined units, or a time word the model lacks, is not a
            // failure.
            failed[i] = u[i] && expected && !units_equal(u[i], expected, 1);
            any = any || failed[i];
        }
        if (any) {
            units_report(model, msg_error, "One (or more) of the arguments to %s are incorrect",
                         function_name(model, fsym));
            for (size_t i = 0; i < 3 && i < args.size(); i++) {
                if (!failed[i]) continue;
                write_units_operand(model, args[i], u[i], "\nHas units : ");
                print_units(model, "but should have units :  ", time_word_units(model, words[i]));
            }
        }
        // The serial number built from the three parts counts days, so it gets the unit of word 4,
        // the same word used for the day argument.
        return time_word_units(model, 4);
    }
    // one serial number in days; the result in the unit of the part it extracts
    tag_units_value *day = time_word_units(model, 4);
    if (!args.empty() && u[0] && day && !units_equal(u[0], day, 1)) {
        units_report(model, msg_error, text_of(msg_date_serial), function_name(model, fsym));
        write_units_operand(model, args[0], u[0], "\nHas Units: ");
    }
    switch (code) {
    case code_date_year: return time_word_units(model, 0);
    case code_date_month: return time_word_units(model, 2);
    case code_date_week: return time_word_units(model, 3);
    // Takes code_date_day together with any other date function not named above.
    default: return time_word_units(model, 4);
    }
}

// The arguments of a random function that must agree with its range (0-based), per rule.
bool agrees_with_range(int rule, size_t i)
{
    switch (rule) {
    case 20: return i == 2 || i == 3;           // NORMAL mean, stdev; POISSON M, shift
    case 21: return i == 2;                     // EXPONENTIAL shift
    case 22: return i == 3;                     // GAMMA, WEIBULL shift
    case 24: return i >= 2 && i <= 4;           // TRIANGULAR start, peak, stop
    case 29: return i == 3 || i == 4;           // BINOMIAL N, shift
    case 34: return i == 2 || i == 3;           // LOOKUP max, shift
    default: return false;                      // UNIFORM, BETA
    }
}

bool is_random_rule(int rule)
{
    // Rule 17 has no case in agrees_with_range, so its arguments after the range must be
    // dimensionless. A rule listed here needs at least two arguments, because the range is read
    // from u[1].
    return rule == 17 || rule == 20 || rule == 21 || rule == 22 || rule == 24 || rule == 29 || rule == 34;
}

tag_units_value *random_function_units(model_hnd model, int rule, uint32_t fsym, const node_list &args,
                                       std::vector<tag_units_value *> &u)
{
    // RANDOM LOOKUP's first argument is the lookup, which is not examined
    tag_units_value *range = rule == 34 ? u[1] : units_equal(u[0], u[1], 1);
    if (!range) {
        units_report(model, msg_error, text_of(msg_random_range), function_name(model, fsym));
        write_units_operand(model, args[0], u[0], nullptr);
        write_units_operand(model, args[1], u[1], nullptr);
        return nullptr;
    }
    for (size_t i = 2; i < args.size(); i++) {
        if (agrees_with_range(rule, i)) {
            tag_units_value *agreed = units_equal(u[i], range, 1);
            if (!agreed) {
                units_report(model, msg_error, text_of(msg_random_argument), static_cast<int>(i + 1),
                             function_name(model, fsym));
                write_units_operand(model, args[i], u[i], nullptr);
                return nullptr;
            }
            // The agreed units become the range for the arguments that follow, so a later one is
            // compared with the outcome of the earlier comparisons and not just with the first two
            // arguments.
            range = agreed;
        } else {
            arg_must_be_dimensionless(model, static_cast<int>(i), fsym, args[i], u[i]);  // reported, not fatal
        }
    }
    return range;
}

// Arguments from the second on must have the time unit (STEP, RAMP, QUEUE AGE IN RANGE).
bool later_arguments_are_time(model_hnd model, uint32_t fsym, const node_list &args, std::vector<tag_units_value *> &u)
{
    // The first wrong argument is reported and ends the check. A call with only one argument
    // passes.
    for (size_t i = 1; i < args.size(); i++) {
        if (units_equal(u[i], units_time_value(), 1)) continue;
        units_report(model, msg_error, text_of(msg_time_argument), static_cast<int>(i + 1), function_name(model, fsym));
        write_units_operand(model, args[i], u[i], nullptr);
        print_units(model, text_of(msg_units_expected), units_time_value());
        return false;
    }
    return true;
}

// Arguments from the second on must agree with the queue's attribute units A.
bool later_arguments_agree(model_hnd model, uint32_t fsym, const node_list &args, std::vector<tag_units_value *> &u,
                           tag_units_value *attribute)
{
    // With no attribute units to compare with, because the queue could not be found or its
    // attribute is undetermined, the arguments pass unexamined.
    if (!attribute) return true;
    for (size_t i = 1; i < args.size(); i++) {
        if (units_equal(u[i], attribute, 1)) continue;
        units_report(model, msg_error, text_of(msg_attribute_argument), static_cast<int>(i + 1),
                     function_name(model, fsym));
        write_units_operand(model, args[i], u[i], nullptr);
        print_units(model, text_of(msg_units_expected), attribute);
        return false;
    }
    return true;
}

// Gives the units of a call from the units of its arguments, by rule number. Apart from date_rule,
// the entries of u are not null, which function_check ensures. The fixed indexes rely on the
// table's argument count, which function_check tests first unless the count is open. Null means
// wrong or undetermined units, and the caller adds no message of its own.
tag_units_value *apply_rule(model_hnd model, int rule, uint32_t fsym, const node_list &args,
                            std::vector<tag_units_value *> &u)
{
    const char *fname = function_name(model, fsym);
    switch (rule) {
    // Dimensionless arguments give a dimensionless result. A random function called with fewer
    // than two arguments is sent here too, and without arguments the loop has nothing to refuse.
    case 0:
        for (size_t i = 0; i < args.size(); i++)
            if (!arg_must_be_dimensionless(model, static_cast<int>(i), fsym, args[i], u[i])) return nullptr;
        return dimensionless();
    // Neighbours are compared pair by pair. The last agreed units other than dimensionless become
    // the result; if there are none, as with a single argument, the units of the first argument
    // are used.
    case 1: {
        tag_units_value *result = nullptr;
        for (size_t i = 1; i < args.size(); i++) {
            tag_units_value *agreed = units_equal(u[i - 1], u[i], 1);
            if (!agreed) {
                units_report(model, msg_error, text_of(msg_units_same), fname);
                write_units_operand(model, args[i - 1], u[i - 1], nullptr);
                write_units_operand(model, args[i], u[i], nullptr);
                return nullptr;
            }
            // This compares pointers, so it recognises only the very value that
            // units_dimensionless returns.
            if (agreed != dimensionless()) result = agreed;
        }
        return result ? result : u[0];
    }
    case 2:
        for (size_t i = 0; i < args.size(); i++) {
            if (units_equal(u[i], units_time_value(), 1)) continue;
            units_report(model, msg_error, text_of(msg_time_arguments), fname);
            write_units_operand(model, args[i], u[i], nullptr);
            print_units(model, text_of(msg_units_expected), units_time_value());
            return nullptr;
        }
        return dimensionless();
    // The first argument is a condition, which must be dimensionless only when units_strict is
    // set. The two alternatives behind it must agree, and their agreed units are the result.
    case 3: {
        if (units_state.units_strict && !units_equal(u[0], dimensionless(), 0)) {
            units_report(model, msg_error, text_of(msg_units_condition), fname);
            write_units_operand(model, args[0], u[0], nullptr);
            return nullptr;
        }
        tag_units_value *agreed = units_equal(u[1], u[2], 1);
        if (!agreed) {
            units_report(model, msg_error, text_of(msg_units_alternatives), fname);
            write_units_operand(model, args[1], u[1], nullptr);
            write_units_operand(model, args[2], u[2], nullptr);
        }
        return agreed;
    }
    // The first argument over the second must agree with the third, the value used in place of the
    // quotient. Widgets over people calls for a third argument in widgets per person.
    case 4: {
        tag_units_value *quotient = units_quotient(u[0], u[1]);
        tag_units_value *agreed = units_equal(quotient, u[2], 1);
        if (!agreed) {
            units_report(model, msg_error, text_of(msg_units_xidz), fname);
            write_units_operand(model, args[0], nullptr, nullptr);
            write_units_operand(model, args[1], nullptr, nullptr);
            print_units(model, text_of(msg_units_prefix), quotient);
            write_units_operand(model, args[2], u[2], nullptr);
        }
        return agreed;
    }
    case 5: return units_quotient(u[0], u[1]);
    // The first argument must be the second times time. With time in months, a second argument in
    // dollars per month calls for a first one in dollars, and dollars are the result.
    case 7: {
        tag_units_value *expected = units_product(u[1], units_time_value());
        if (units_equal(u[0], expected, 1)) return u[0];
        units_report(model, msg_error, text_of(msg_time_base), fname);
        write_units_operand(model, args[0], u[0], nullptr);
        print_units(model, text_of(msg_units_expected), expected);
        return nullptr;
    }
    case 8: return later_arguments_are_time(model, fsym, args, u) ? u[0] : nullptr;
    // The result is the first argument accumulated over time: widgets per month become widgets. A
    // dimensionless first argument is left dimensionless and does not pick up the time unit.
    case 16:
        if (!later_arguments_are_time(model, fsym, args, u)) return nullptr;
        return u[0] == dimensionless() ? dimensionless() : units_product(u[0], units_time_value());
    // The second and third arguments must agree, and the result is the first times the second:
    // hours and dollars per hour give dollars.
    case 11:
        if (!units_equal(u[1], u[2], 1)) {
            units_report(model, msg_error, text_of(msg_units_alternatives), fname);
            write_units_operand(model, args[1], u[1], nullptr);
            write_units_operand(model, args[2], u[2], nullptr);
            return nullptr;
        }
        return units_product(u[0], u[1]);
    // A mismatch is only a warning, and the arguments are examined only at quiet level 0. At other
    // levels the units of the first argument are returned straight away.
    case 13:
        if (message_quiet_level() != 0) return u[0];
        for (size_t i = 1; i < args.size(); i++) {
            if (units_equal(u[i], dimensionless(), 0)) continue;
            units_report(model, msg_warning, text_of(msg_should_be_dimensionless), static_cast<int>(i + 1), fname);
            write_units_operand(model, args[i], u[i], nullptr);
            return nullptr;
        }
        return u[0];
    // Strict comparison of the first two arguments; once they agree, the result is dimensionless
    // whatever units they have.
    case 31:
        if (units_equal(u[1], u[0], 0)) return dimensionless();
        units_report(model, msg_error, text_of(msg_invert_y), fname);
        write_units_operand(model, args[1], u[1], nullptr);
        return nullptr;
    case 15: return u[0];
    // units_sqrt gives null for units it can take no root of; that is reported here, and the null
    // is passed on.
    case 19: {
        tag_units_value *root = units_sqrt(u[0]);
        if (!root) units_report(model, msg_error, text_of(msg_units_sqrt), fname);
        return root;
    }
    case 25: return units_time_value();
    // Null without a message when the argument does not name an attribute queue.
    case 26: return queue_attribute_units(model, args[0]);
    case 27:
        return later_arguments_agree(model, fsym, args, u, queue_attribute_units(model, args[0])) ? u[0] : nullptr;
    // The later arguments are compared with attribute times content, not with the attribute alone.
    // A queue in widgets with an attribute in dollars per widget calls for dollars. An unknown
    // attribute stays null, which later_arguments_agree accepts.
    case 28: {
        tag_units_value *attribute = queue_attribute_units(model, args[0]);
        if (attribute) attribute = units_product(attribute, u[0]);
        return later_arguments_agree(model, fsym, args, u, attribute) ? u[0] : nullptr;
    }
    case date_rule: return date_function_units(model, fsym, args, u);
    default:
        // The random rules have no cases of their own in this switch and are caught here. Any
        // other number is an internal error, and the call then counts as dimensionless.
        if (is_random_rule(rule)) return random_function_units(model, rule, fsym, args, u);
        report(0, msg_box_internal, "Got an unknown unit type inside a function");
        return dimensionless();
    }
}

// --- the whole-right-side functions ---

// Argument roles of a delay-family call (indexes, -1 none).
struct tag_delay_roles {
    int input = -1, same_as_input = -1, delay_time = -1, second_delay_time = -1, rate = -1;
    int initial = -1, missing = -1, total = -1, order = -1, attribute = -1, initial_attribute = -1;
    int change_rate = -1;
    bool queue = false;  // the variable holds input times time
};

// Positions count from 0 and are used to index the argument list directly, so they must stay below
// the function's argument count. Each function listed sets either total or initial, which the
// check of the input needs to have something to compare with. False means that the code has no
// role table.
bool delay_roles(int code, tag_delay_roles *r)
{
    switch (code) {
    case code_material: r->input = 0, r->delay_time = 1, r->initial = 2, r->missing = 3; return true;
    case code_information:
    case code_fixed: r->input = 0, r->delay_time = 1, r->initial = 2; return true;
    case code_delay_n:
    case code_smooth_n: r->input = 0, r->delay_time = 1, r->initial = 2, r->order = 3; return true;
    case code_profile: r->input = 1, r->delay_time = 2, r->initial = 3, r->change_rate = 4; return true;
    // The argument at index 3 has no role and is not examined.
    case code_conveyor: r->input = 0, r->delay_time = 1, r->rate = 2, r->total = 4; return true;
    case code_batch: r->input = 0, r->total = 1, r->delay_time = 2, r->second_delay_time = 4; return true;
    case code_queue_fifo:
        r->input = 0, r->same_as_input = 1, r->total = 3, r->delay_time = 4, r->queue = true;
        return true;
    case code_queue_attrib:
        r->input = 0, r->same_as_input = 1, r->attribute = 2, r->change_rate = 3, r->total = 6;
        r->initial_attribute = 7, r->delay_time = 8, r->queue = true;
        return true;
    default: return false;
    }
}

// The first three checks are joined with | and not ||, so that a wrong argument does not keep the
// others from being checked and reported. The positions up to 4 rely on the count test in
// delay_function_units.
tag_units_value *depreciate_by_schedule(model_hnd model, uint32_t fsym, const node_list &a)
{
    // investment, dschedule, initqs, dtime, fstart
    if (!arg_must_be_time(model, 4, fsym, a[4], nullptr) | !arg_must_be_time(model, 3, fsym, a[3], nullptr) |
        !arg_must_be_dimensionless(model, 1, fsym, a[1], nullptr))
        return nullptr;
    tag_units_value *investment = get_units(model, a[0]);
    tag_units_value *initial = get_units(model, a[2]);
    // With an undetermined initial value there is nothing to compare, and the investment's units
    // are returned as they are; they may be null themselves.
    if (!investment || !initial) return investment;
    // The initial value is a stock and the investment a flow: with time in years, dollars per year
    // call for an initial value in dollars. A mismatch is reported, but the result is still the
    // investment's units.
    if (!units_equal(initial, units_product(investment, units_time_value()), 1)) {
        units_report(model, msg_error, text_of(msg_schedule_initial));
        write_units_operand(model, a[2], initial, nullptr);
        write_units_operand(model, a[0], investment, nullptr);
    }
    return investment;
}

tag_units_value *depreciate_straightline(model_hnd model, uint32_t fsym, const node_list &a)
{
    // investment, dtime, fperiod, initstock
    if (!arg_must_be_time(model, 1, fsym, a[1], nullptr)) return nullptr;
    // The period needs units that can be determined, but they are not compared with anything. If
    // they are undetermined, so is the result, without a message.
    if (!get_units(model, a[2])) return nullptr;
    tag_units_value *investment = get_units(model, a[0]);
    tag_units_value *stock = get_units(model, a[3]);
    if (!investment || !stock) return nullptr;
    // Lenient comparison; the agreed units become the result, or null after the report below.
    tag_units_value *agreed = units_equal(investment, stock, 1);
    if (!agreed) {
        units_report(model, msg_error, text_of(msg_straightline));
        write_units_operand(model, a[0], investment, nullptr);
        write_units_operand(model, a[3], stock, nullptr);
    }
    return agreed;
}

tag_units_value *net_present_value(model_hnd model, uint32_t fsym, const node_list &a)
{
    // stream, discount, fperiod, fstart, foffset
    if (!arg_must_be_dimensionless(model, 4, fsym, a[4], nullptr) | !arg_must_be_time(model, 3, fsym, a[3], nullptr))
        return nullptr;
    tag_units_value *stream = get_units(model, a[0]);
    tag_units_value *discount = get_units(model, a[1]);
    tag_units_value *period = get_units(model, a[2]);
    // A single undetermined argument leaves the result undetermined, without a message.
    if (!stream || !discount || !period) return nullptr;
    // The discount must be the period's unit per time unit, compared strictly. With both in years
    // it must be dimensionless, and a stream in dollars per year then gives a value in dollars.
    if (units_equal(discount, units_quotient(period, units_time_value()), 0))
        return units_product(stream, units_time_value());
    units_report(model, msg_error, text_of(msg_npv_discount));
    write_units_operand(model, a[1], discount, nullptr);
    write_units_operand(model, a[2], period, nullptr);
    return nullptr;
}

}  // namespace

// Finds the function's rule, computes the units of the arguments and lets apply_rule decide. Null
// covers both wrong units, which are reported, and undetermined ones, which pass without a message
// from here.
tag_units_value *function_check(model_hnd model, const tag_expr_node *call)
{
    call = skip_ignored_nodes(call);
    uint32_t fsym = call ? call->payload : 0;
    tag_sym_entry *f = sym_entry(model, fsym);
    if (!f || (f->type != FUNCTION && f->type != VSFUNCTION)) {
        report(0, msg_box_internal, "function_check: %s is no function", fsym ? symbol_display_name(model, fsym, 0) : "?");
        return nullptr;
    }
    int rule = f->builtin_kind == func_date ? date_rule : static_cast<int>(f->builtin_units_rule);
    uint32_t count = f->builtin_arg_count;

    node_list args;
    flatten_arguments(node_next(call), args);
    std::vector<tag_units_value *> u(args.size());
    // Runs from the last argument to the first and stops at the first one found undetermined, so
    // the arguments before it are then not computed. Since this comes before the count test, such
    // a call gets no message about too few arguments.
    for (size_t i = args.size(); i-- > 0;) {
        u[i] = get_units(model, args[i]);
        if (!u[i] && rule != date_rule) return nullptr;  // undetermined: no message
    }
    // Only a shortage is an error here; surplus arguments reach the rule. An open count must be
    // left out, or 255 would be taken as the number required.
    if (count != arg_count_open && args.size() < count) {
        units_report(model, msg_error, text_of(msg_too_few_arguments), function_name(model, fsym));
        return nullptr;
    }
    // Without two arguments there is no range to read, so whatever arguments there are need only
    // be dimensionless.
    if (is_random_rule(rule) && args.size() < 2) rule = 0;  // RANDOM 0 1
    return apply_rule(model, rule, fsym, args, u);
}

// Works in three stages: find the function code and the expected argument count, send the
// functions with rules of their own to their handlers, and check the rest by the roles from
// delay_roles. Roles with undetermined units are skipped silently. The result is null unless the
// input was compared with a total or initial value and agreed.
tag_units_value *delay_function_units(model_hnd model, const tag_expr_node *call)
{
    call = skip_ignored_nodes(call);
    if (!call) return nullptr;
    int form = expr_node_code(call);
    uint32_t fsym = 0;
    int code;
    size_t count;
    if (form == DELAY_FUNCTION || form == MEMORY_FUNCTION) {
        fsym = call->payload;
        tag_sym_entry *f = sym_entry(model, fsym);
        if (!f) return nullptr;
        code = function_code_of(model, fsym);
        // The options value is added as a signed number to the table's count, so a negative one
        // lowers it: 5 and -1 give 4, the unsigned sum wrapping around.
        count = f->builtin_arg_count + static_cast<uint32_t>(static_cast<int32_t>(f->options));
    } else if (form == MATERIAL_DELAY || form == INFORMATION_DELAY || form == FIXED_DELAY) {
        // The internal forms carry no function symbol, so code and count are set by hand. fsym
        // stays 0, which makes the count message take its name from the keyword texts.
        code = form == MATERIAL_DELAY ? code_material : form == INFORMATION_DELAY ? code_information : code_fixed;
        count = form == MATERIAL_DELAY ? 4 : 3;
    } else {
        report(0, msg_box_internal, "delay_function_units: node %d", form);
        return nullptr;
    }

    node_list a = delay_arguments(call);
    // The count must match exactly, because the handlers and roles below index the list without
    // further bounds tests.
    if (a.size() != count) {
        units_report(model, msg_error, text_of(msg_delay_count),
                     fsym ? function_name(model, fsym) : GV.keyword_texts[form]);
        return nullptr;
    }
    // These three must be taken out before delay_roles, which knows none of them and would lead to
    // the internal error.
    if (code == code_schedule) return depreciate_by_schedule(model, fsym, a);
    if (code == code_straightline) return depreciate_straightline(model, fsym, a);
    if (code == code_npv) return net_present_value(model, fsym, a);
    tag_delay_roles r;
    if (!delay_roles(code, &r)) {
        report(0, msg_box_internal, "delay_function_units: function code %d", code);
        return nullptr;
    }
    // Gives null both for a role the function does not have and for undetermined units; the checks
    // below treat the two alike and skip them.
    auto units_of = [&](int role) { return role >= 0 ? get_units(model, a[role]) : nullptr; };
    // Set by the checks below. From the input check on, it holds back further messages, so that
    // one mistake does not bring a series of them; it does not clear the result.
    bool error = false;

    // order, delay time and rate: each failure is reported
    if (tag_units_value *order = units_of(r.order); order && !units_equal(order, dimensionless(), 0)) {
        units_report(model, msg_error, text_of(msg_delay_order));
        write_units_operand(model, a[r.order], order, nullptr);
        error = true;
    }
    if (tag_units_value *dtime = units_of(r.delay_time)) {
        int failed = -1;
        if (!units_equal(dtime, units_time_value(), 1)) {
            // The second delay time is looked at only when the first is right, so at most one of
            // the two is reported.
            failed = r.delay_time;
        } else if (tag_units_value *second = units_of(r.second_delay_time);
                   second && !units_equal(second, units_time_value(), 1)) {
            // dtime takes over the second time's units so that the shared report below shows the
            // argument that failed.
            dtime = second;
            failed = r.second_delay_time;
        }
        if (failed >= 0) {
            units_report(model, msg_error, text_of(msg_delay_time));
            write_units_operand(model, a[failed], dtime, nullptr);
            print_units(model, text_of(msg_units_time_prefix), units_time_value());
            error = true;
        }
    }
    // A rate must be one over time: with time in months, 1/month.
    if (tag_units_value *rate = units_of(r.rate); rate && !units_equal(rate, per_time(), 1)) {
        units_report(model, msg_error, text_of(msg_delay_rate));
        write_units_operand(model, a[r.rate], rate, nullptr);
        print_units(model, text_of(msg_units_time_prefix), per_time());
        error = true;
    }

    // the input against what must share its units, then the total or initial value
    tag_units_value *input = units_of(r.input);
    tag_units_value *result = nullptr;
    if (tag_units_value *same = units_of(r.same_as_input); input && same && !units_equal(input, same, 1)) {
        if (!error) {
            units_report(model, msg_error, text_of(msg_delay_input));
            write_units_operand(model, a[r.input], input, nullptr);
            write_units_operand(model, a[r.same_as_input], same, nullptr);
        }
        error = true;
        // Skips the comparison with the total or initial value, which leaves the result null.
        input = nullptr;
    }
    if (input) {
        tag_units_value *target = nullptr;
        int target_role = r.total >= 0 ? r.total : r.initial;
        if (r.total >= 0) {
            target = units_of(r.total);
            // A total is an accumulated amount, so it is brought down to a flow before the
            // comparison: widgets, with time in months, become widgets per month, which the input
            // must match. The shared dimensionless value is left undivided.
            if (target && target != dimensionless()) target = units_quotient(target, units_time_value());
        } else {
            // An initial value is compared as it is, without the division by time.
            target = units_of(r.initial);
        }
        if (target) {
            result = units_equal(input, target, 1);
            tag_units_value *missing = units_of(r.missing);
            int failed = result ? -1 : target_role;
            // The missing-value argument is compared with the units already agreed between input
            // and target. If it disagrees, the result becomes null, and target is switched so that
            // the report shows this argument.
            if (result && missing && !(result = units_equal(result, missing, 1))) {
                failed = r.missing;
                target = missing;
            }
            if (failed >= 0 && !error) {
                units_report(model, msg_error, text_of(msg_delay_input));
                write_units_operand(model, a[r.input], input, nullptr);
                // A total is shown after its division by time, so it gets a prefix of its own.
                bool total = failed == r.total;
                write_units_operand(model, a[failed], target, text_of(total ? msg_delay_total_prefix : msg_units_prefix));
            }
            // Set even when the message was held back, so that the checks below stay quiet as
            // well.
            if (failed >= 0) error = true;
        }
    }

    // the attribute of a queue, and the change rate of the attribute or profile
    tag_units_value *attribute = units_of(r.attribute);
    // The attribute given to the queue and the attribute of its initial contents must agree. A
    // mismatch leaves the result alone, since the attribute is no part of the variable's own
    // units.
    if (tag_units_value *initial = units_of(r.initial_attribute); attribute && initial && !units_equal(attribute, initial, 1)) {
        if (!error) {
            units_report(model, msg_error, text_of(msg_delay_attribute));
            write_units_operand(model, a[r.attribute], attribute, nullptr);
            write_units_operand(model, a[r.initial_attribute], initial, nullptr);
        }
        error = true;
    }
    if (tag_units_value *change = units_of(r.change_rate)) {
        // An attribute changes by its own units per time: dollars, with time in months, call for
        // dollars per month. A profile has no attribute, and its change rate is a plain 1/time.
        tag_units_value *expected = attribute ? units_quotient(attribute, units_time_value()) : per_time();
        if (!units_equal(change, expected, 1) && !error) {
            units_report(model, msg_error, text_of(msg_delay_change_rate));
            write_units_operand(model, a[r.change_rate], change, nullptr);
            print_units(model, text_of(msg_units_expected), expected);
        }
    }
    // The result so far has the units of the input flow, while a queue variable holds what has
    // flowed in: widgets per month times months gives widgets.
    return r.queue ? units_product(result, units_time_value()) : result;
}
