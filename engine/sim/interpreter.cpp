// The instruction interpreter: one loop with one handler per opcode, dispatched by computed
// goto where the compiler has labels as values (else by a switch), either word by word or
// through the stream of handler addresses and operands derived once per run for each
// section, where common sequences run as one handler; slow and rare paths (stateful
// objects, queues, model tests, errors) are calls out of the loop.
#include "engine/sim/interpreter.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <array>
#include <atomic>
#include <utility>
#include <span>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "engine/model/eval_sections.h"
#include "engine/model/fp_control.h"
#include "engine/model/writer.h"
#include "engine/runtime/calendar.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/message_tally.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/game_values.h"
#include "engine/sim/lookups.h"
#include "engine/sim/masked_fp.h"
#include "engine/sim/queues.h"
#include "engine/sim/random_numbers.h"
#include "engine/sim/test_inputs.h"
#include "engine/sim/section_entry.h"
#include "engine/sim/stateful_objects.h"
#include "engine/sim/test_instructions.h"

// The model-test and tool-function evaluators belong to the analysis tools; where the
// tools do not evaluate an opcode the generator refuses it (interp_opcode_available), and
// the interpreter stops the run should one be met anyway.

namespace {

// Failed model tests count as warnings of kind 2.
constexpr int warning_count_kind = 2;
constexpr int max_solve_rounds = 100;

// Constraint element flags.
constexpr uint8_t flag_condition_true = 1;
constexpr uint8_t flag_consequence_failing = 2;
constexpr uint8_t flag_failed_once = 4;

inline double from_address(const void *p) { return std::bit_cast<double>(reinterpret_cast<uintptr_t>(p)); }
template <typename T>
inline T *to_address(double v)
{
    return reinterpret_cast<T *>(std::bit_cast<uintptr_t>(v));
}

inline tag_lookup_rec *lookup_record(int64_t number)
{
    return static_cast<tag_lookup_rec *>(run_ctx->lookup_records) + number;
}

const char *string_text(int64_t number)
{
    if (!run_ctx->data_words) return nullptr;
    return reinterpret_cast<const char *>(run_ctx->data_words + run_ctx->data_words[7 + number]);
}

// A 32-bit integer from an argument: truncated toward zero, clamped to the int32 range
// (NaN gives 0) so that no argument can make the conversion undefined.
int32_t to_int32(double v)
{
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

void unrecognized_word()
{
    set_stop_request(stop_at_once);
    note_current_variable();
    report(0, msg_error, "Unrecognized interpreter command : See Equation for %s. Please abort the simulation",
           slot_display_name(run_ctx->model, run_ctx->cur_slot));
}

// A call whose code is not in this program: the run stops rather than go on with a value
// that was never computed.
double unavailable(uint32_t op)
{
    set_stop_request(stop_at_once);
    note_current_variable();
    const tag_opcode_info *info = opcode_info(op);
    report(0, msg_error, GetResourceString(msg_opcode_unavailable), info ? info->name : "?",
           slot_display_name(run_ctx->model, run_ctx->cur_slot));
    return missing_value;
}

void set_target_null()
{
    run_ctx->cur_target = nullptr;
    report(0, msg_box_internal, "-");
}

// Live mode: a held slot, and a slot a test input drives, keep the value they have. The
// test input has written its value before the sections run, so an auxiliary's own equation
// must not work it out again (its dependants read the test value in the same pass).
double keep_if_held(double top)
{
    double *target = run_ctx->cur_target;
    if (run_ctx->slider_mode == 0 || !target) return top;
    int64_t slot = target - run_ctx->value_vector;
    if (slot < 0 || slot >= run_ctx->n_slots) return top;
    if (run_ctx->held_levels && run_ctx->held_levels[slot]) return *target;
    const tag_test_input_marks &marks = test_input_marks();
    if ((marks.flags & test_inputs_in_force) && slot < marks.n_slots && marks.driven[slot]) return *target;
    return top;
}

// Forcing a test input toward its test value t, from the value now at the target.
double test_below(double t, bool strict)
{
    double current = *run_ctx->cur_target;
    if (!strict) return t >= current ? current : t;
    if (current < t) return current;
    if (t > 0.001) return t * 0.99;
    if (t < -0.001) return t * 1.01;
    return t - 0.001;
}

double test_above(double t, bool strict)
{
    double current = *run_ctx->cur_target;
    if (!strict) return current >= t ? current : t;
    if (current > t) return current;
    if (t > 0.001) return t * 1.01;
    if (t < -0.001) return t * 0.99;
    return t + 0.001;
}

uint8_t *constraint_flags()
{
    const tag_sym_entry *e = sym_entry(run_ctx->model, run_ctx->cur_constraint);
    if (!e || !e->constraint_bytes) return nullptr;
    return reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(e->constraint_bytes)) + run_ctx->cur_element;
}

void constraint_line(int message, bool with_time)
{
    const char *name = element_display_name(run_ctx->model, run_ctx->cur_constraint, run_ctx->cur_element);
    if (run_ctx->plausor_output && message == msg_consequence_failed) {
        // the test runner's report: the time of each element's first violation
        docprintf(GetResourceString(message), name, static_cast<double>(static_cast<float>(run_ctx->time)));
        docprint_end_line(0);
        return;
    }
    if (with_time)
        report(0, msg_info, GetResourceString(message), name, static_cast<double>(static_cast<float>(run_ctx->time)));
    else
        report(0, msg_info, GetResourceString(message), name);
}

// The condition of an IMPLIES; returns true when the block ends at the zero word.
bool implies_if(double condition)
{
    uint8_t *flags = constraint_flags();
    if (condition == 0.0) {
        if (flags && (*flags & flag_condition_true)) {
            constraint_line(msg_condition_ended, true);
            *flags &= static_cast<uint8_t>(~flag_condition_true);
        }
        return true;
    }
    if (flags && !(*flags & flag_condition_true)) {
        constraint_line(msg_condition_true, false);
        *flags |= flag_condition_true;
    }
    return false;
}

void implies_then(double consequence)
{
    uint8_t *flags = constraint_flags();
    if (!flags) return;
    if (consequence == 0.0) {
        if (*flags & flag_consequence_failing) return;
        // the test runner reports only an element's first violation
        if (!run_ctx->plausor_output || !(*flags & flag_failed_once)) constraint_line(msg_consequence_failed, true);
        count_message(warning_count_kind);
        *flags |= flag_consequence_failing | flag_failed_once;
    } else if (*flags & flag_consequence_failing) {
        constraint_line(msg_consequence_holds, true);
        count_message(warning_count_kind);
        *flags &= static_cast<uint8_t>(~flag_consequence_failing);
    }
}

// Stateful calls: operands counter, flag, base. Pops the arguments; returns the new top.
double *stateful_call(uint32_t op, const instruction_word *operands, double *sp)
{
    const tag_opcode_info *info = opcode_info(op);
    const bool initial = operands[1].u32[0] != 0;
    const int k = initial ? info->pops_initial : info->pops;
    double *a = sp - k;  // a[1] .. a[k] are the arguments
    const double *base = static_cast<const double *>(operands[2].ptr);
    const int64_t object = operands[0].u32[0] + (run_ctx->cur_target - base);
    const int64_t slot = run_ctx->cur_target - run_ctx->value_vector;
    double result;
    if (initial) {
        const int code = static_cast<int>(op);
        switch (op) {
        case OP_DELAY_INFORMATION:
            result = create_state_object(code, object, slot, nullptr, nullptr, 1.0, a[1], 0.0);
            break;
        case OP_DELAY_FIXED:
            result = create_state_object(code, object, slot, nullptr, nullptr, a[1], a[2], 0.0);
            break;
        case OP_QUEUE_FIFO:
        case OP_DELAY_CONVEYOR:
            result = create_state_object(code, object, slot, to_address<void>(a[1]), nullptr, a[3], a[2], 0.0);
            break;
        case OP_QUEUE_FIFO_ATTRIB:
            result = create_state_object(code, object, slot, to_address<void>(a[1]), to_address<void>(a[2]), a[5],
                                         a[3], a[4]);
            break;
        case OP_DELAY_BATCH:
            result = create_state_object(code, object, slot, nullptr, nullptr, a[2], a[1], a[3]);
            break;
        case OP_DEPRECIATE_BY_SCHEDULE:
            result = create_state_object(code, object, slot, to_address<void>(a[1]), to_address<void>(a[2]), a[3],
                                         a[4], 0.0);
            break;
        case OP_DEPRECIATE_STRAIGHTLINE:
            result = create_state_object(code, object, slot, nullptr, nullptr, a[1], a[3], a[2]);
            break;
        case OP_NET_PRESENT_VALUE:
            result = create_state_object(code, object, slot, nullptr, nullptr, a[1], a[2], a[3]);
            break;
        default:  // DELAY MATERIAL, DELAY N, SMOOTH N, DELAY PROFILE
            result = create_state_object(code, object, slot, nullptr, nullptr, 1.0, a[1], a[2]);
            break;
        }
    } else {
        switch (op) {
        case OP_DELAY_FIXED:
        case OP_DEPRECIATE_BY_SCHEDULE:
        case OP_DEPRECIATE_STRAIGHTLINE: result = advance_state(object, nullptr, a[1], 0.0, 1.0, 0.0); break;
        case OP_QUEUE_FIFO: result = advance_state(object, nullptr, a[1], a[2], 1.0, 0.0); break;
        case OP_QUEUE_FIFO_ATTRIB: result = advance_state(object, nullptr, a[1], a[2], a[3], a[4]); break;
        case OP_DELAY_PROFILE: result = advance_state(object, to_address<void>(a[1]), a[2], 0.0, a[3], 0.0); break;
        case OP_DELAY_CONVEYOR: result = advance_state(object, nullptr, a[1], a[3], a[2], 0.0); break;
        case OP_DELAY_BATCH: result = advance_state(object, nullptr, a[1], a[2], a[3], 0.0); break;
        case OP_NET_PRESENT_VALUE: result = advance_state(object, nullptr, a[1], a[2], 0.0, 0.0); break;
        default:  // DELAY MATERIAL, DELAY INFORMATION, DELAY N, SMOOTH N
            result = advance_state(object, nullptr, a[1], 0.0, a[2], 0.0);
            break;
        }
    }
    sp = a + 1;
    *sp = result;
    return sp;
}

// OP_STATE_CALL, OP_SINTEG_CALL and OP_PURE_DELAY_CALL: the calls of levels defined by a
// delay form. Operands of the first two: kind word, counter, base; of the last: counter, base.
double *state_form_call(uint32_t op, const instruction_word *operands, double *sp)
{
    const bool pure = op == OP_PURE_DELAY_CALL;
    const instruction_word *counter = pure ? operands : operands + 1;
    const double *base = static_cast<const double *>(counter[1].ptr);
    const int64_t object = counter[0].u32[0] + (run_ctx->cur_target - base);
    const int64_t slot = run_ctx->cur_target - run_ctx->value_vector;
    const int kind = static_cast<int>(operands[0].u32[0]);
    const int k = opcode_info(op)->pops;
    double *a = sp - k;
    double result;
    if (op == OP_STATE_CALL)
        result = create_state_object(kind, object, slot, nullptr, nullptr, a[1], a[2], a[3]);
    else if (op == OP_SINTEG_CALL)
        result = create_sinteg_state(kind, object, slot, a[1], a[2], a[3], a[4], a[5], a[6]);
    else
        result = advance_state(object, nullptr, a[1], 0.0, a[2], 0.0);
    sp = a + 1;
    *sp = result;
    return sp;
}

double *queue_call(uint32_t op, double *sp)
{
    const int k = opcode_info(op)->pops;
    double *a = sp - k;
    double first = k >= 2 ? a[2] : 0.0;
    double second = k >= 3 ? a[3] : 0.0;
    a[1] = queue_query(first, second, to_address<double>(a[1]), static_cast<int>(op));
    return a + 1;
}

// Model-test functions: the result replaces the first argument; the others follow it.
double *pqv_call(uint32_t op, void *record, double *sp)
{
    const tag_opcode_info *info = opcode_info(op);
    double *a1 = sp - info->pops + 1;
    const bool check = (op - OP_PQV_COMPARE) % 2 == 1;
    if (!tools_services.opcode_supported(op))
        *a1 = unavailable(op);
    else if (check)
        *a1 = tools_services.eval_pl_check(static_cast<int>(op), record, a1, run_ctx->cur_element);
    else
        *a1 = tools_services.eval_pl_function(static_cast<int>(op), record, a1, run_ctx->cur_target, run_ctx->cur_element);
    return a1;
}

double *test_compare(const instruction_word *operands, double *sp)
{
    --sp;  // a2 stays in the cell above a1
    if (tools_services.opcode_supported(OP_TEST_COMPARE))
        tools_services.record_comparison(operands[1].ptr, run_ctx->cur_constraint, run_ctx->cur_element, sp,
                                         static_cast<int>(operands[0].u32[0]));
    else
        *sp = unavailable(OP_TEST_COMPARE);
    return sp;
}

void time_transition(uint32_t op, void *record, double *top, const int32_t *counters)
{
    if (!tools_services.opcode_supported(op))
        *top = unavailable(op);
    else if (op == OP_TEST_TIME_TRANSITION)
        tools_services.eval_test_time_transition(record, top, counters);
    else
        tools_services.eval_time_transition(record, top, run_ctx->cur_target, counters);
}

double date_serial(double year, double month, double day)
{
    return date_to_serial(to_int32(year), to_int32(month), to_int32(day), 0, 0, 0);
}

}  // namespace

int interp_opcode_available(uint32_t op)
{
    const tag_opcode_info *info = opcode_info(op);
    if (!info) return 0;
    if (op == OP_TEST_COMPARE || op == OP_TEST_TIME_TRANSITION || op == OP_TIME_TRANSITION ||
        (op >= OP_PQV_COMPARE && op <= OP_PQV_STEP_CHECK))
        return tools_services.opcode_supported(op);
    return 1;
}

namespace {

// The loop counters of a block without loops: all zero.
constexpr int32_t no_loop_counters[interp_max_loops] = {};

// Labels as values where the compiler has them: each handler ends in a dispatch of its
// own, which predicts far better than the one indirect jump of a switch.
#if defined(__GNUC__) && !defined(PELGOR_INTERP_SWITCH)
#define INTERP_COMPUTED_GOTO 1
#else
#define INTERP_COMPUTED_GOTO 0
#endif

// Every handler of the loop, in the order of its label table; several opcodes share one.
#define PLAIN_HANDLERS(X)                                                                                     \
    X(zero) X(unrecognized) X(end) X(push_number) X(push_value) X(push_text) X(push_lookup) X(push_string)    \
    X(set_data_target) X(set_target) X(apply_lookup) X(add) X(sub) X(mul) X(div) X(rdiv) X(power) X(neg)     \
    X(not_op) X(eq) X(ne) X(lt) X(le) X(gt) X(ge) X(and_op) X(or_op) X(jump) X(jump_if_false) X(and_jump) X(or_jump) \
    X(xidz_test) X(zidz_test) X(hold_if_false) X(keep_if_held) X(keep_game_value) X(solve) X(abs) X(arctan) X(cos) X(cosh)     \
    X(exp) X(ln) X(sin) X(sinh) X(sqrt) X(tan) X(tanh) X(arccos) X(arcsin) X(integer) X(gamma_ln)           \
    X(serial_year) X(serial_month) X(serial_week) X(serial_day) X(log) X(max) X(min) X(modulo) X(pulse)     \
    X(quantum) X(step) X(time_base) X(message) X(ramp) X(pulse_train) X(date_serial) X(lookup_area)         \
    X(lookup_backward) X(lookup_extrapolate) X(lookup_forward) X(lookup_invert) X(lookup_slope)             \
    X(random_0_1) X(random_uniform) X(random_normal) X(random_exponential) X(random_gamma)                  \
    X(random_poisson) X(random_triangular) X(random_weibull) X(random_beta) X(random_binomial)              \
    X(random_negative_binomial) X(random_lookup) X(stateful) X(state_form) X(pure_delay) X(queue) X(pqv)    \
    X(begin_constraint) X(implies_if) X(implies_then) X(wildcard_compare) X(test_compare)                  \
    X(time_transition) X(test_lt) X(test_le) X(test_gt) X(test_ge)

// Sequences that the derived form runs as one handler (see fused_at). For each of the four
// operations: a whole short block "SET_TARGET t, PUSH_VALUE a, PUSH_VALUE b, op" with or
// without the end word after it; two pushes and the operation; one push of a value or a
// number and the operation, the value one also with the end; the operation and the end;
// and for each pair of operations, two pushes, the one, the other and the end, as a block
// that ends in a sum of a product and a quotient does.
#define FUSED_FOR(X, o)                                                                                  \
    X(target_values_##o) X(target_values_##o##_end) X(values_##o) X(value_##o) X(value_##o##_end)    \
    X(number_##o) X(o##_end)                                                                             \
    X(values_##o##_add_end) X(values_##o##_sub_end) X(values_##o##_mul_end) X(values_##o##_div_end)
// And a whole block "SET_TARGET t, PUSH_VALUE a, PUSH_VALUE b, o1, PUSH_VALUE c, PUSH_VALUE d,
// o2, o3, end", t = (a o1 b) o3 (c o2 d), for each three operations (the ring's inflows).
#define BLOCK_PAIR_FOR(X, o1, o2) \
    X(block_##o1##_##o2##_add) X(block_##o1##_##o2##_sub) X(block_##o1##_##o2##_mul) X(block_##o1##_##o2##_div)
#define BLOCK_PAIRS_FOR(X, o1) \
    BLOCK_PAIR_FOR(X, o1, add) BLOCK_PAIR_FOR(X, o1, sub) BLOCK_PAIR_FOR(X, o1, mul) BLOCK_PAIR_FOR(X, o1, div)
#define FUSED_HANDLERS(X)                                                                      \
    X(target_value) FUSED_FOR(X, add) FUSED_FOR(X, sub) FUSED_FOR(X, mul) FUSED_FOR(X, div)   \
    BLOCK_PAIRS_FOR(X, add) BLOCK_PAIRS_FOR(X, sub) BLOCK_PAIRS_FOR(X, mul) BLOCK_PAIRS_FOR(X, div)
// The cells of the derived form that stand for no word: the end of the section, a word that
// runs through its word handler (it reads its own opcode), a block run in word form, and
// IMPLIES_IF, whose false condition ends the block before its last cell; a run of blocks
// of the same shapes (see tag_run_block); and a run of pairs of dividing blocks (see
// pair_rounds).
#define STREAM_HANDLERS(X) X(section_end) X(word) X(word_block) X(implies_if_end) X(block_run) X(pair_run)

enum handler_index : uint8_t {
#define HANDLER_ENUM(name) hx_##name,
    PLAIN_HANDLERS(HANDLER_ENUM) FUSED_HANDLERS(HANDLER_ENUM) STREAM_HANDLERS(HANDLER_ENUM)
#undef HANDLER_ENUM
    n_handlers
};

// The handler of an opcode word (0 is the end word's, when its high half is zero too).
constexpr handler_index handler_of_opcode(uint32_t op)
{
    switch (op) {
    case 0: return hx_zero;
    case OP_PUSH_NUMBER: return hx_push_number;
    case OP_PUSH_VALUE: return hx_push_value;
    case OP_PUSH_TEXT: return hx_push_text;
    case OP_PUSH_LOOKUP: return hx_push_lookup;
    case OP_PUSH_STRING: return hx_push_string;
    case OP_SET_DATA_TARGET: return hx_set_data_target;
    case OP_SET_TARGET: return hx_set_target;
    case OP_APPLY_LOOKUP: return hx_apply_lookup;
    case OP_ADD: return hx_add;
    case OP_SUB: return hx_sub;
    case OP_MUL: return hx_mul;
    case OP_DIV: return hx_div;
    case OP_RDIV: return hx_rdiv;
    case OP_POW:
    case OP_POWER: return hx_power;
    case OP_NEG: return hx_neg;
    case OP_NOT: return hx_not_op;
    case OP_EQ: return hx_eq;
    case OP_NE: return hx_ne;
    case OP_LT: return hx_lt;
    case OP_LE: return hx_le;
    case OP_GT: return hx_gt;
    case OP_GE: return hx_ge;
    case OP_AND: return hx_and_op;
    case OP_OR: return hx_or_op;
    case OP_JUMP: return hx_jump;
    case OP_JUMP_IF_FALSE: return hx_jump_if_false;
    case OP_AND_JUMP: return hx_and_jump;
    case OP_OR_JUMP: return hx_or_jump;
    case OP_XIDZ_TEST: return hx_xidz_test;
    case OP_ZIDZ_TEST: return hx_zidz_test;
    case OP_HOLD_IF_FALSE: return hx_hold_if_false;
    case OP_KEEP_IF_HELD: return hx_keep_if_held;
    case OP_KEEP_GAME_VALUE: return hx_keep_game_value;
    case OP_SOLVE: return hx_solve;
    case OP_ABS: return hx_abs;
    case OP_ARCTAN: return hx_arctan;
    case OP_COS: return hx_cos;
    case OP_COSH: return hx_cosh;
    case OP_EXP: return hx_exp;
    case OP_LN: return hx_ln;
    case OP_SIN: return hx_sin;
    case OP_SINH: return hx_sinh;
    case OP_SQRT: return hx_sqrt;
    case OP_TAN: return hx_tan;
    case OP_TANH: return hx_tanh;
    case OP_ARCCOS: return hx_arccos;
    case OP_ARCSIN: return hx_arcsin;
    case OP_INTEGER: return hx_integer;
    case OP_GAMMA_LN: return hx_gamma_ln;
    case OP_EXCELDATESERIAL_YEAR: return hx_serial_year;
    case OP_EXCELDATESERIAL_MONTH_OF_YEAR: return hx_serial_month;
    case OP_EXCELDATESERIAL_WEEK_OF_YEAR: return hx_serial_week;
    case OP_EXCELDATESERIAL_DAY_OF_YEAR: return hx_serial_day;
    case OP_LOG: return hx_log;
    case OP_MAX: return hx_max;
    case OP_MIN: return hx_min;
    case OP_MODULO: return hx_modulo;
    case OP_PULSE: return hx_pulse;
    case OP_QUANTUM: return hx_quantum;
    case OP_STEP: return hx_step;
    case OP_TIME_BASE: return hx_time_base;
    case OP_MESSAGE: return hx_message;
    case OP_RAMP: return hx_ramp;
    case OP_PULSE_TRAIN: return hx_pulse_train;
    case OP_EXCELDATESERIAL: return hx_date_serial;
    case OP_LOOKUP_AREA: return hx_lookup_area;
    case OP_LOOKUP_BACKWARD: return hx_lookup_backward;
    case OP_LOOKUP_EXTRAPOLATE: return hx_lookup_extrapolate;
    case OP_LOOKUP_FORWARD: return hx_lookup_forward;
    case OP_LOOKUP_INVERT: return hx_lookup_invert;
    case OP_LOOKUP_SLOPE: return hx_lookup_slope;
    case OP_RANDOM_0_1: return hx_random_0_1;
    case OP_RANDOM_UNIFORM: return hx_random_uniform;
    case OP_RANDOM_NORMAL: return hx_random_normal;
    case OP_RANDOM_EXPONENTIAL: return hx_random_exponential;
    case OP_RANDOM_GAMMA: return hx_random_gamma;
    case OP_RANDOM_POISSON: return hx_random_poisson;
    case OP_RANDOM_TRIANGULAR: return hx_random_triangular;
    case OP_RANDOM_WEIBULL: return hx_random_weibull;
    case OP_RANDOM_BETA: return hx_random_beta;
    case OP_RANDOM_BINOMIAL: return hx_random_binomial;
    case OP_RANDOM_NEGATIVE_BINOMIAL: return hx_random_negative_binomial;
    case OP_RANDOM_LOOKUP: return hx_random_lookup;
    case OP_DELAY_MATERIAL:
    case OP_DELAY_INFORMATION:
    case OP_DELAY_FIXED:
    case OP_QUEUE_FIFO:
    case OP_QUEUE_FIFO_ATTRIB:
    case OP_DELAY_N:
    case OP_DELAY_PROFILE:
    case OP_SMOOTH_N:
    case OP_DELAY_CONVEYOR:
    case OP_DELAY_BATCH:
    case OP_DEPRECIATE_BY_SCHEDULE:
    case OP_DEPRECIATE_STRAIGHTLINE:
    case OP_NET_PRESENT_VALUE: return hx_stateful;
    case OP_STATE_CALL:
    case OP_SINTEG_CALL: return hx_state_form;
    case OP_PURE_DELAY_CALL: return hx_pure_delay;
    case OP_QUEUE_AGE_OLDEST:
    case OP_QUEUE_AGE_IN_RANGE:
    case OP_QUEUE_AGE_AVERAGE:
    case OP_QUEUE_ATTRIB_MIN:
    case OP_QUEUE_ATTRIB_MAX:
    case OP_QUEUE_ATTRIB_AVERAGE:
    case OP_QUEUE_ATTRIB_IN_RANGE:
    case OP_QUEUE_ATTRIB_QUANTITY: return hx_queue;
    case OP_PQV_COMPARE:
    case OP_PQV_COMPARE_CHECK:
    case OP_PQV_DECAY:
    case OP_PQV_DECAY_CHECK:
    case OP_PQV_GROW:
    case OP_PQV_GROW_CHECK:
    case OP_PQV_RAMP:
    case OP_PQV_RAMP_CHECK:
    case OP_PQV_STEP:
    case OP_PQV_STEP_CHECK: return hx_pqv;
    case OP_BEGIN_CONSTRAINT: return hx_begin_constraint;
    case OP_IMPLIES_IF: return hx_implies_if;
    case OP_IMPLIES_THEN: return hx_implies_then;
    case OP_WILDCARD_COMPARE: return hx_wildcard_compare;
    case OP_TEST_COMPARE: return hx_test_compare;
    case OP_TEST_TIME_TRANSITION:
    case OP_TIME_TRANSITION: return hx_time_transition;
    case OP_TEST_LT: return hx_test_lt;
    case OP_TEST_LE: return hx_test_le;
    case OP_TEST_GT: return hx_test_gt;
    case OP_TEST_GE: return hx_test_ge;
    default: return hx_unrecognized;
    }
}

static_assert(hx_block_div_div_div == hx_block_add_add_add + 63, "the whole-block handlers go by their operations");
// Handler by opcode; the entry after the last opcode stands for every larger word.
struct tag_opcode_handlers {
    uint8_t of[last_opcode + 2];
};
constexpr tag_opcode_handlers make_opcode_handlers()
{
    tag_opcode_handlers h{};
    for (uint32_t op = 0; op <= last_opcode + 1; op++) h.of[op] = handler_of_opcode(op);
    return h;
}
constexpr tag_opcode_handlers opcode_handlers = make_opcode_handlers();

constexpr bool every_opcode_has_a_handler()
{
    for (const tag_opcode_info &row : opcode_table)
        if (handler_of_opcode(row.op) == hx_unrecognized) return false;
    return true;
}
static_assert(every_opcode_has_a_handler(), "an opcode of opcode_table has no handler");

inline handler_index word_handler(const instruction_word *ip)
{
    const uint32_t op = ip->u32[0];
    return static_cast<handler_index>(opcode_handlers.of[op <= last_opcode ? op : last_opcode + 1]);
}

// The derived form of a section: one stream of 4-byte cells for all its blocks, made once
// per run, so that an evaluation reads the fewest bytes in one sweep. At 100,000 levels the
// stream no longer fits the caches and its bytes are what a step waits for, so a cell is
// small: a handler is its index in the label table, a value slot its offset in doubles from
// the section's base (the first slot any of its blocks names), and only the other operands
// keep their 8 bytes, in two cells. The stream opens with the base in two cells; then each
// block's words become cells in their order:
//   opcode word            its handler, then its operand: a slot (PUSH_VALUE, SET_TARGET,
//                          SET_DATA_TARGET) in one cell, any other in two (a jump distance
//                          recounted in cells)
//   opcode that reads      WORD, then the address of the opcode word in two cells
//   its own opcode word    (stateful calls, queues, model tests, time transitions)
//   fused sequence         its handler, then only the operands it reads (slots, a number),
//                          or nothing for "op, end"
//   end word               END
//   IMPLIES_IF             IMPLIES_IF_END, then the distance to the block's last cell
// and a run of blocks of one shape (see tag_run_block) is BLOCK_RUN and its description.
// A block the stream cannot hold (loops, a null target, OP_SOLVE, a word the interpreter
// does not know, a slot too far from the base) is WORD_BLOCK and the block's address, and
// runs in word form. The last cell is SECTION_END. The stored words stay the truth: they are
// never changed and are what the disassembler shows.
static_assert(std::size(decltype(run_ctx->derived_sections){}) == n_sections);
static_assert(n_handlers <= 256);

using stream_cell = uint32_t;
constexpr size_t stream_header_cells = 2;
constexpr size_t wide_cells = sizeof(instruction_word) / sizeof(stream_cell);

inline instruction_word read_wide(const stream_cell *at)
{
    instruction_word w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// The one wide operand after the handler or opcode at ip.
inline instruction_word wide_operand(const instruction_word *ip) { return ip[1]; }
inline instruction_word wide_operand(const stream_cell *ip) { return read_wide(ip + 1); }
// The value slot k cells or words after ip.
inline double *slot_operand(const instruction_word *ip, int k, double *) { return static_cast<double *>(ip[k].ptr); }
inline double *slot_operand(const stream_cell *ip, int k, double *base) { return base + static_cast<int32_t>(ip[k]); }
inline bool is_end_word(const instruction_word *ip) { return ip->u64 == 0; }
inline bool is_end_word(const stream_cell *) { return false; }

// A run: at least min_run_rounds blocks in a row, each a whole short block of the same kind.
// A kind is one of the shapes below with its operations (o1 .. o3 each ADD, SUB, MUL or DIV):
//   shape 1: SET_TARGET t, PUSH_VALUE a, PUSH_VALUE b, o1, END               t = a o1 b
//   shape 2: SET_TARGET t, PUSH_VALUE a, PUSH_VALUE b, o1, PUSH_VALUE c, o2, END
//                                                                              t = (a o1 b) o2 c
//   shape 3: SET_TARGET t, PUSH_VALUE a, PUSH_VALUE b, o1, PUSH_VALUE c, PUSH_VALUE d, o2,
//            o3, END                                                  t = (a o1 b) o3 (c o2 d)
//   shape 4: SET_TARGET t, PUSH_VALUE a, END                                 t = a
//   shape 5: SET_TARGET t, PUSH_VALUE a, PUSH_NUMBER n, o1, END              t = a o1 n
// (the blocks of a run of shape 5 have the same number n).
// Large models hold long runs (the ring's gaps and rates; the chain's rates, its stages'
// delays "smooth time / 3" and the copies of their outputs), and a run is
// one call of a loop made for its kind, with each slot of a block either one fixed step on
// from the last block's or, where the slots do not step evenly, read from a list of
// offsets: no dispatch a block, and hardly any stream. (Runs of blocks that alternate, such
// as the ring's outflows and inflows, whose slots the model lays out unevenly, ran slower
// so than through the stream.) Each block does the operations of its words in their order,
// and sets the target before it computes, as its words do, so that a trap names the
// variable; but for the copies, which cannot trap, and the long runs that go four blocks
// at a time (four_wide_rounds), which name a block only where a trap may come.
constexpr int max_run_slots = 5;  // t, a, b, c, d
constexpr uint32_t min_run_rounds = 4;
struct tag_run_block {
    uint32_t kind;                   // index in run_code (run_kind)
    uint32_t listed;                 // bit k: slot k comes from a list, one offset a round
    int32_t offset[max_run_slots];   // first block's slots, from the base
    int32_t step[max_run_slots];     // from one block to the next, in doubles
};
// In the stream: BLOCK_RUN, the run's cells counted from BLOCK_RUN, the number of blocks
// (rounds), the tag_run_block, the number n of shape 5 (else 0) in two cells, then the
// lists (slot by slot, one cell a round). (The derivation's table of blocks keeps no
// number: with one, the steps of a ring of 100,000 levels, which holds no such run, took
// half as long again, most likely through where the later allocations landed.)
constexpr size_t run_block_cells = sizeof(tag_run_block) / sizeof(stream_cell);
static_assert(sizeof(tag_run_block) % sizeof(stream_cell) == 0);
constexpr size_t run_header_cells = 3;
constexpr uint32_t first_number_kind = 85;  // shape 5 (see run_kind)
// In tag_run_block::listed, above the slots' bits: no block of the run reads a slot that
// another block of it writes, so that blocks may be computed side by side.
constexpr uint32_t run_independent = 1u << 31;

// Where a run is: the slots of its next block.
struct tag_run_cursor {
    double *linear[max_run_slots];
    const int32_t *list[max_run_slots];  // null for a slot that steps
    int32_t step[max_run_slots];
    double number;
    bool independent;  // no block reads a slot that another block of the run writes
};

// The operations of the runs and of the fused whole blocks, by their index.
constexpr uint32_t op_index_add = 0, op_index_sub = 1, op_index_mul = 2, op_index_div = 3;
template <uint32_t o>
inline double run_op(double x, double y)
{
    if constexpr (o == 0) return x + y;
    else if constexpr (o == 1) return x - y;
    else if constexpr (o == 2) return x * y;
    else return x / y;
}

// Names the target a trap reports from here on.
inline void set_trap_target(tag_run_ctx *rc, double *target)
{
    *static_cast<double *volatile *>(&rc->cur_target) = target;
}

// The slot pointer a block loads its operands through once it has named its target. The
// volatile store alone orders only volatile accesses, and an operation the compiler moved
// up before it trapped naming the block before: the empty volatile statement stays after
// the store, and the loads wait for the pointer it hands on. (A fence would do too, but it
// keeps a run's cursors out of registers.)
inline double *loaded_after_target(double *slot)
{
#if defined(__GNUC__)
    asm volatile("" : "+r"(slot));
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
    return slot;
}

// The slots a block of a shape has: its target, then the values it reads.
constexpr int run_slot_count(uint32_t shape) { return shape == 1 ? 3 : shape == 2 ? 4 : shape == 3 ? 5 : 2; }

// The slots of the next block of a kind (its target, then the values it reads) through the
// cursor c, which moves on to the block after it; with listed false, no slot of the run
// comes from a list.
template <uint32_t shape, bool listed>
inline void next_slots(double *base, tag_run_cursor &c, double **p)
{
    constexpr int n = run_slot_count(shape);
    // Unrolled, the cursor's slots stay in registers from round to round; as a loop they
    // went through memory, a store and a load on every round's path.
#pragma GCC unroll 8
    for (int k = 0; k < n; k++) {
        if (listed && c.list[k]) {
            p[k] = base + *c.list[k]++;
        } else {
            p[k] = c.linear[k];
            c.linear[k] += c.step[k];
        }
    }
}

// What a block of a kind computes from its slots p, the operations of its words in their
// order.
template <uint32_t shape, uint32_t o1, uint32_t o2, uint32_t o3>
inline double block_value(double *const *p, double number)
{
    double x;
    if constexpr (shape == 4) x = *p[1];
    else if constexpr (shape == 5) x = run_op<o1>(*p[1], number);
    else x = run_op<o1>(*p[1], *p[2]);
    if constexpr (shape == 2) x = run_op<o2>(x, *p[3]);
    if constexpr (shape == 3) {
        const double y = run_op<o2>(*p[3], *p[4]);
        x = run_op<o3>(x, y);
    }
    return x;
}

// One block through its slots p as its words run it: the target named, then the value.
template <uint32_t shape, uint32_t o1, uint32_t o2, uint32_t o3>
inline void named_block(tag_run_ctx *rc, double *const *p, double number)
{
    // A store the compiler must keep, block by block: only the trap reads it, and a loop
    // whose slots all step would otherwise keep just the last round's. (The element, 0 in
    // every block, the run sets once.)
    set_trap_target(rc, p[0]);
    constexpr int n = run_slot_count(shape);
    double *q[n];
    q[0] = p[0];
#pragma GCC unroll 8
    for (int k = 1; k < n; k++) q[k] = loaded_after_target(p[k]);
    *q[0] = block_value<shape, o1, o2, o3>(q, number);
}

// One block of a kind through the cursor c, which moves on to the next block.
template <uint32_t shape, uint32_t o1, uint32_t o2, uint32_t o3, bool listed>
inline void run_round(tag_run_ctx *rc, double *base, tag_run_cursor &c)
{
    double *p[run_slot_count(shape)];
    next_slots<shape, listed>(base, c, p);
    named_block<shape, o1, o2, o3>(rc, p, c.number);
}

#ifdef PELGOR_PAIR_AVX
// A long run whose blocks compute (shapes 1, 2, 3 and 5) and are independent (none reads
// what another writes), whose targets follow one another and whose other slots step by
// one, stay or come from a list (the ring's gaps "target - stock k" and rates "inflow k -
// outflow k", the chain's rates "(in - level) / delay"), runs four blocks at a time in AVX
// operations (IEEE's to the bit, lane by lane) with every exception masked, so that no
// block names its target before it computes: that store, one a block, and the divisions
// one at a time took a fifth of a ring's step and a third of a chain's. An exception the
// run traps on (an invalid operation, a division by zero, an overflow) gives a result that
// is not finite, or else a divisor that is not (divisor_checked): four blocks not all
// finite are done again block by block, in order, none of the four stored before, each
// masked and, when it is not finite, once more unmasked and named as its words do it. A
// fault then traps in the block that makes it, the blocks before it having stored and
// none after it, and the flags are those the words leave.
constexpr uint32_t masked_run_rounds = 16;

// Whether a block's divisor, in "(a o1 b) / (c o2 d)", must be looked at as well as its
// result (see masked_fp.h): x / inf is 0, and the overflow or the division by zero in
// c o2 d would go unseen.
template <uint32_t shape, uint32_t o3>
constexpr bool divisor_checked = shape == 3 && o3 == op_index_div;

// One block through its slots p, computed masked; a result (or a divisor, see
// divisor_checked) that is not finite is done again unmasked and named. Returns false when
// it was: the control word changed, and the slots to come must be read after the change.
template <uint32_t shape, uint32_t o1, uint32_t o2, uint32_t o3>
inline bool masked_block(tag_run_ctx *rc, double *const *p, double number, uint32_t words)
{
    const double x = ordered(block_value<shape, o1, o2, o3>(p, number));  // computed masked
    bool finite = __builtin_isfinite(x);  // a quiet comparison: no flag
    if constexpr (divisor_checked<shape, o3>) finite = finite && __builtin_isfinite(ordered(run_op<o2>(*p[3], *p[4])));
    if (__builtin_expect(finite, 1)) {
        *p[0] = x;
        return true;
    }
    unmask_after_run(words);
    named_block<shape, o1, o2, o3>(rc, p, number);
    mask_for_run();
    return false;
}

template <uint32_t o>
__attribute__((target("avx"))) inline __m256d four_wide_op(__m256d x, __m256d y)
{
    if constexpr (o == 0) return _mm256_add_pd(x, y);
    else if constexpr (o == 1) return _mm256_sub_pd(x, y);
    else if constexpr (o == 2) return _mm256_mul_pd(x, y);
    else return _mm256_div_pd(x, y);
}

// A slot a run reads, round by round: from a list, stepping by one, or the same for all.
struct tag_four_wide_slot {
    double *linear;
    const int32_t *list;
    bool steps;
    double *at(double *base, uint32_t r) const { return list ? base + list[r] : steps ? linear + r : linear; }
    __attribute__((target("avx"))) __m256d four(const double *base, uint32_t r) const
    {
        if (list) return _mm256_set_pd(base[list[r + 3]], base[list[r + 2]], base[list[r + 1]], base[list[r]]);
        return steps ? _mm256_loadu_pd(linear + r) : _mm256_broadcast_sd(linear);
    }
};

template <uint32_t shape, uint32_t o1, uint32_t o2, uint32_t o3>
__attribute__((target("avx"))) void four_wide_rounds(tag_run_ctx *rc, double *base, const tag_run_cursor &c,
                                                     uint32_t rounds)
{
    constexpr int n = run_slot_count(shape);
    const uint32_t words = mask_for_run();
    base = ordered(base);
    double *t = ordered(c.linear[0]);
    tag_four_wide_slot slot[n];
    for (int k = 1; k < n; k++) slot[k] = {ordered(c.linear[k]), c.list[k], c.step[k] != 0};
    // Block by block from r to end, as masked_block does them.
    auto one_by_one = [&](uint32_t r, uint32_t end) {
        for (; r < end; r++) {
            double *p[n] = {t + r};
            for (int k = 1; k < n; k++) p[k] = slot[k].at(base, r);
            if (!masked_block<shape, o1, o2, o3>(rc, p, c.number, words)) {
                base = ordered(base), t = ordered(t);
                for (int k = 1; k < n; k++) slot[k].linear = ordered(slot[k].linear);
            }
        }
    };
    uint32_t r = 0;
    for (; r + 4 <= rounds; r += 4) {
        __m256d v, divisor;
        if constexpr (shape == 5) v = four_wide_op<o1>(slot[1].four(base, r), _mm256_set1_pd(c.number));
        else v = four_wide_op<o1>(slot[1].four(base, r), slot[2].four(base, r));
        if constexpr (shape == 2) v = four_wide_op<o2>(v, slot[3].four(base, r));
        if constexpr (shape == 3) {
            divisor = four_wide_op<o2>(slot[3].four(base, r), slot[4].four(base, r));
            v = four_wide_op<o3>(v, divisor);
        }
        __m256d all_finite = four_wide_finite(v);
        if constexpr (divisor_checked<shape, o3>) all_finite = _mm256_and_pd(all_finite, four_wide_finite(divisor));
        if (__builtin_expect(_mm256_movemask_pd(all_finite) == 0xF, 1)) {
            _mm256_storeu_pd(t + r, v);
            continue;
        }
        _mm256_zeroupper();  // before scalar code that is not AVX code
        one_by_one(r, r + 4);
    }
    _mm256_zeroupper();
    one_by_one(r, rounds);
    unmask_after_run(words);
    set_trap_target(rc, t + rounds - 1);  // as the last block leaves it
}

// Whether a run goes four blocks at a time: long enough to pay for the two changes of the
// control word, under a control word whose masked results show the exceptions, its
// targets one after the other, each slot it reads from a list, stepping by one or the same
// for all, and no block reading a slot that another block of the run writes.
inline bool four_wide_run(const tag_run_cursor &c, int n_slots, uint32_t rounds)
{
    if (!four_wide_division || rounds < masked_run_rounds || !c.independent) return false;
    if (c.list[0] || c.step[0] != 1 || !masked_results_show_traps()) return false;
    for (int k = 1; k < n_slots; k++)
        if (!c.list[k] && c.step[k] != 0 && c.step[k] != 1) return false;
    return true;
}
#endif

// Whether every block of a run whose slots all step reads the same slots, none of which a
// block of the run writes: then every block computes the same value.
template <uint32_t shape>
bool reads_one_value(const tag_run_cursor &c, uint32_t rounds)
{
    auto written = [&](const double *slot) {
        const int64_t from_first = slot - c.linear[0], step = c.step[0];
        if (step == 0) return from_first == 0;
        return from_first % step == 0 && from_first / step >= 0 && from_first / step < int64_t{rounds};
    };
    for (int k = 1; k < run_slot_count(shape); k++)
        if (c.step[k] != 0 || written(c.linear[k])) return false;
    return true;
}

// The blocks of a run of a kind. Most runs have no list (their slots all step evenly), and
// a loop without the question stays in registers. A run whose blocks all compute one value
// (the stage delays "smooth time / 3" of many smooths of one smooth time) has its first
// block compute it, as its words do, and the others take it: the same bits, and a fault
// traps in the first block as it would.
template <uint32_t shape, uint32_t o1, uint32_t o2, uint32_t o3>
void run_rounds(tag_run_ctx *rc, double *base, const tag_run_cursor *cursor, uint32_t rounds)
{
    tag_run_cursor c = *cursor;  // a local copy stays in registers across the stores
    *static_cast<volatile int64_t *>(&rc->cur_element) = 0;
    bool listed = false;
    for (const int32_t *list : c.list) listed = listed || list;
    if constexpr (shape == 4) {
        // A copy computes nothing and so cannot trap: no block need name its target.
        double *p[2] = {};
        if (listed)
            for (uint32_t r = 0; r < rounds; r++) next_slots<4, true>(base, c, p), *p[0] = *p[1];
        else
            for (uint32_t r = 0; r < rounds; r++) next_slots<4, false>(base, c, p), *p[0] = *p[1];
        if (rounds > 0) set_trap_target(rc, p[0]);  // as the last block leaves it
        return;
    }
    if (!listed && rounds > 0 && reads_one_value<shape>(c, rounds)) {
        double *first = c.linear[0];
        run_round<shape, o1, o2, o3, false>(rc, base, c);
        double *target = first;
        for (uint32_t r = 1; r < rounds; r++) {
            target += c.step[0];
            *target = *first;
        }
        set_trap_target(rc, target);  // as the last block leaves it
        return;
    }
#ifdef PELGOR_PAIR_AVX
    if (four_wide_run(c, run_slot_count(shape), rounds)) return four_wide_rounds<shape, o1, o2, o3>(rc, base, c, rounds);
#endif
    if (listed)
        for (uint32_t r = 0; r < rounds; r++) run_round<shape, o1, o2, o3, true>(rc, base, c);
    else
        for (uint32_t r = 0; r < rounds; r++) run_round<shape, o1, o2, o3, false>(rc, base, c);
}

using run_fn = void (*)(tag_run_ctx *, double *, const tag_run_cursor *, uint32_t);
// Kinds: shape 1 is o1 (0 .. 3), shape 2 is 4 + 4 o1 + o2, shape 3 is 20 + 16 o1 + 4 o2 + o3,
// shape 4 is 84 and shape 5 is 85 + o1.
constexpr size_t n_run_kinds = 4 + 16 + 64 + 1 + 4;
constexpr uint32_t run_kind(uint32_t shape, const int *ops)
{
    switch (shape) {
    case 1: return ops[0];
    case 2: return 4 + 4 * ops[0] + ops[1];
    case 3: return 20 + 16 * ops[0] + 4 * ops[1] + ops[2];
    case 4: return 84;
    default: return first_number_kind + ops[0];
    }
}
template <size_t i>
constexpr run_fn run_fn_of_kind()
{
    if constexpr (i < 4) return &run_rounds<1, i, 0, 0>;
    else if constexpr (i < 20) return &run_rounds<2, (i - 4) / 4, (i - 4) % 4, 0>;
    else if constexpr (i < 84) return &run_rounds<3, (i - 20) / 16, (i - 20) / 4 % 4, (i - 20) % 4>;
    else if constexpr (i == 84) return &run_rounds<4, 0, 0, 0>;
    else return &run_rounds<5, i - 85, 0, 0>;
}
template <size_t... i>
constexpr std::array<run_fn, n_run_kinds> make_run_code(std::index_sequence<i...>)
{
    return {run_fn_of_kind<i>()...};
}
constexpr std::array<run_fn, n_run_kinds> run_code = make_run_code(std::make_index_sequence<n_run_kinds>{});

// Runs the run whose cells follow the BLOCK_RUN cell.
void run_blocks(tag_run_ctx *rc, double *base, const stream_cell *cells)
{
    const uint32_t rounds = cells[1];
    tag_run_block b;
    std::memcpy(&b, cells + run_header_cells - 1, sizeof b);
    const auto *list = reinterpret_cast<const int32_t *>(cells + run_header_cells - 1 + run_block_cells);
    tag_run_cursor cursor;
    cursor.number = read_wide(cells + run_header_cells - 1 + run_block_cells).f64;
    cursor.independent = (b.listed & run_independent) != 0;
    list += wide_cells;
    for (int k = 0; k < max_run_slots; k++) {
        cursor.linear[k] = base + b.offset[k];
        cursor.step[k] = b.step[k];
        cursor.list[k] = nullptr;
        if (b.listed & (1u << k)) {
            cursor.list[k] = list;
            list += rounds;
        }
    }
    run_code[b.kind](rc, base, &cursor, rounds);
}

// The BLOCK_RUN cell at ip: runs its blocks; returns the cells from it to the run's last.
inline size_t block_run(tag_run_ctx *rc, double *base, const stream_cell *ip)
{
    run_blocks(rc, base, ip + 1);
    return ip[1] - 1;
}
inline size_t block_run(tag_run_ctx *, double *, const instruction_word *) { return 0; }  // derived form only

// A pair run: at least min_run_rounds rounds in a row of two blocks, the first
// "t = a / b" (shape 1) and the second "t = (a o1 b) o3 (c / d)" (shape 3), such as the
// ring's outflow and the inflow that takes it on. The divisions are what such blocks wait
// for, and no block of the run writes a slot they read, so a chunk of rounds first divides
// two at a time (the round's two quotients in one SIMD division, IEEE's to the bit) with
// the exceptions masked, then runs its rounds in order with the quotients, each block
// setting its target first, as its words do. A chunk whose divisions raised an exception
// the run traps on leaves no trace (the flags are put back) and runs as the words do, so
// that the trap names the block that faults and the blocks before it have stored. A long
// run whose slots allow it goes four rounds at a time instead (four_wide_pairs).
// In the stream: PAIR_RUN, the run's cells counted from PAIR_RUN, the number of rounds, the
// kind of the second block, how its slots move (pair_four_wide below, or 0), then the slots
// of each round (tag_pair_round).
constexpr uint32_t pair_run_first_kind = op_index_div;  // shape 1, DIV
constexpr bool pair_run_second_kind(uint32_t kind) { return kind >= 20 && kind < 84 && (kind - 20) / 4 % 4 == op_index_div; }
constexpr uint32_t pair_chunk_rounds = 256;
constexpr size_t pair_header_cells = 5;

// A long pair run whose blocks all write slots of their own and whose second blocks read,
// for a and b, either the same round's quotient (the ring's inflow its outflow) or a slot
// no block of the run writes, goes four rounds at a time (four_wide_pairs). Its header
// says how each slot k of tag_pair_round (first_t, first_a, first_b, t, a, b, c, d) moves
// from round to round, in bits 2k and 2k + 1, with pair_four_wide set.
enum pair_slot_move : uint32_t { pair_slot_listed = 0, pair_slot_fixed = 1, pair_slot_steps = 2, pair_slot_own = 3 };
constexpr uint32_t pair_four_wide = 1u << 31;
constexpr uint32_t four_wide_pair_rounds = 16;  // long enough to pay for the two changes of the control word
constexpr uint32_t pair_slot_move_of(uint32_t moves, int k) { return moves >> (2 * k) & 3; }

// The slots of one round, from the base: the first block's t, a, b, then the second's
// t, a, b, c, d. (Slots listed round by round, the stream is a fifth smaller than the two
// blocks' own cells, and a round needs no cursor.)
struct tag_pair_round {
    int32_t first_t, first_a, first_b;
    int32_t t, a, b, c, d;
};
constexpr size_t pair_round_cells = sizeof(tag_pair_round) / sizeof(stream_cell);
constexpr int pair_round_slots = 8;

// Slot k of a round, in the order of its fields (folded away where k is a constant).
constexpr int32_t pair_slot(const tag_pair_round &p, int k)
{
    switch (k) {
    case 0: return p.first_t;
    case 1: return p.first_a;
    case 2: return p.first_b;
    case 3: return p.t;
    case 4: return p.a;
    case 5: return p.b;
    case 6: return p.c;
    default: return p.d;
    }
}

// One round as the blocks' words run it.
template <uint32_t o1, uint32_t o3>
inline void pair_round(tag_run_ctx *rc, double *base, const tag_pair_round &p)
{
    set_trap_target(rc, base + p.first_t);
    const double *slots = loaded_after_target(base);
    base[p.first_t] = slots[p.first_a] / slots[p.first_b];
    set_trap_target(rc, base + p.t);
    slots = loaded_after_target(base);
    const double x = run_op<o1>(slots[p.a], slots[p.b]);
    base[p.t] = run_op<o3>(x, slots[p.c] / slots[p.d]);
}

#ifdef __SSE2__
// The quotients of a chunk's rounds two rounds at a time, in one four-wide division (as
// fast as a two-wide one where the processor has it, so in half the time); returns the
// rounds it divided, all but an odd last one.
#ifdef PELGOR_PAIR_AVX
__attribute__((target("avx"))) uint32_t divide_four_wide(const double *base, const tag_pair_round *rounds, uint32_t n,
                                                         __m128d *quotients)
{
    const tag_pair_round *p = rounds, *end = rounds + (n & ~1u);
    auto *out = reinterpret_cast<double *>(quotients);
    for (; p != end; p += 2, out += 4) {
        const __m256d x = _mm256_set_pd(base[p[1].c], base[p[1].first_a], base[p[0].c], base[p[0].first_a]);
        const __m256d y = _mm256_set_pd(base[p[1].d], base[p[1].first_b], base[p[0].d], base[p[0].first_b]);
        _mm256_storeu_pd(out, _mm256_div_pd(x, y));
    }
    return n & ~1u;
}
#endif

// The divisions of a chunk with every exception masked: true when none raised an exception
// the run traps on, and then the flags are those the divisions one by one would leave.
bool divide_chunk(const double *base, const tag_pair_round *rounds, uint32_t n, __m128d *quotients)
{
    const uint32_t saved = _mm_getcsr();
    _mm_setcsr((saved | fp_mask_bits) & ~fp_flag_bits);
    uint32_t r = 0;
#ifdef PELGOR_PAIR_AVX
    if (four_wide_division) r = divide_four_wide(base, rounds, n, quotients);
#endif
    for (; r < n; r++) {
        const tag_pair_round &p = rounds[r];
        quotients[r] = _mm_div_pd(_mm_set_pd(base[p.c], base[p.first_a]), _mm_set_pd(base[p.d], base[p.first_b]));
    }
    const uint32_t raised = _mm_getcsr() & fp_flag_bits;
    const uint32_t trapped = ~saved >> 7 & fp_flag_bits;  // an exception's mask bit is its flag's, 7 up
    _mm_setcsr(raised & trapped ? saved : saved | raised);
    return !(raised & trapped);
}
#endif

#ifdef PELGOR_PAIR_AVX
// Slot k of the four rounds from p (never a quotient of their own); fixed holds the value of
// a fixed slot.
template <int k>
__attribute__((target("avx"), always_inline)) inline __m256d pair_four(const double *base, const tag_pair_round *p,
                                                                       uint32_t moves, __m256d fixed)
{
    switch (pair_slot_move_of(moves, k)) {
    case pair_slot_fixed: return fixed;
    case pair_slot_steps: return _mm256_loadu_pd(base + pair_slot(p[0], k));
    default:
        return _mm256_set_pd(base[pair_slot(p[3], k)], base[pair_slot(p[2], k)], base[pair_slot(p[1], k)],
                             base[pair_slot(p[0], k)]);
    }
}

// Stores the four values v of the four rounds from p in their slots k.
template <int k>
__attribute__((target("avx"), always_inline)) inline void pair_store_four(double *base, const tag_pair_round *p,
                                                                          uint32_t moves, __m256d v)
{
    if (pair_slot_move_of(moves, k) == pair_slot_steps) return _mm256_storeu_pd(base + pair_slot(p[0], k), v);
    const __m128d low = _mm256_castpd256_pd128(v), high = _mm256_extractf128_pd(v, 1);
    _mm_storel_pd(base + pair_slot(p[0], k), low);
    _mm_storeh_pd(base + pair_slot(p[1], k), low);
    _mm_storel_pd(base + pair_slot(p[2], k), high);
    _mm_storeh_pd(base + pair_slot(p[3], k), high);
}

// The rounds of a pair run four at a time in AVX operations (IEEE's to the bit, lane by
// lane) with every exception masked, as four_wide_rounds runs the blocks of a run. Through
// the chunks (the divisions ahead, their quotients stored and read back, a store naming
// the second block's target every round), the ring's pairs took twice the time of the
// same arithmetic in a loop. Four rounds whose quotients, divisors or results are not all
// finite (see masked_fp.h) are done again round by round, in order, none of the four
// stored before, as the words run them. Returns the rounds it ran, all but the last
// n_rounds mod 4.
template <uint32_t o1, uint32_t o3>
__attribute__((target("avx"))) uint32_t four_wide_pairs(tag_run_ctx *rc, double *base, const tag_pair_round *rounds,
                                                        uint32_t n_rounds, uint32_t moves)
{
    const uint32_t words = mask_for_run();
    base = ordered(base);
    // the values of the slots that are fixed (for the others, unused)
    const __m256d first_a = _mm256_broadcast_sd(base + rounds[0].first_a);
    const __m256d first_b = _mm256_broadcast_sd(base + rounds[0].first_b);
    const __m256d a = _mm256_broadcast_sd(base + rounds[0].a), b = _mm256_broadcast_sd(base + rounds[0].b);
    const __m256d c = _mm256_broadcast_sd(base + rounds[0].c), d = _mm256_broadcast_sd(base + rounds[0].d);
    const bool own_a = pair_slot_move_of(moves, 4) == pair_slot_own, own_b = pair_slot_move_of(moves, 5) == pair_slot_own;
    uint32_t r = 0;
    for (; r + 4 <= n_rounds; r += 4) {
        const tag_pair_round *p = rounds + r;
        const __m256d q = _mm256_div_pd(pair_four<1>(base, p, moves, first_a), pair_four<2>(base, p, moves, first_b));
        const __m256d divided = _mm256_div_pd(pair_four<6>(base, p, moves, c), pair_four<7>(base, p, moves, d));
        const __m256d x = four_wide_op<o1>(own_a ? q : pair_four<4>(base, p, moves, a),
                                           own_b ? q : pair_four<5>(base, p, moves, b));
        const __m256d v = four_wide_op<o3>(x, divided);
        const __m256d all_finite =
            _mm256_and_pd(_mm256_and_pd(four_wide_finite(q), four_wide_finite(divided)), four_wide_finite(v));
        if (__builtin_expect(_mm256_movemask_pd(all_finite) == 0xF, 1)) {
            pair_store_four<0>(base, p, moves, q);
            pair_store_four<3>(base, p, moves, v);
            continue;
        }
        _mm256_zeroupper();  // before scalar code that is not AVX code
        unmask_after_run(words);
        base = ordered(base);
        for (int i = 0; i < 4; i++) pair_round<o1, o3>(rc, base, p[i]);
        mask_for_run();
        base = ordered(base);
    }
    _mm256_zeroupper();
    unmask_after_run(words);
    if (r > 0) set_trap_target(rc, base + rounds[r - 1].t);  // as the last block leaves it
    return r;
}
#endif

template <uint32_t o1, uint32_t o3>
void pair_rounds(tag_run_ctx *rc, double *base, const tag_pair_round *rounds, uint32_t n_rounds, uint32_t moves)
{
    static_assert(pair_run_second_kind(20 + 16 * o1 + 4 * op_index_div + o3));
    *static_cast<volatile int64_t *>(&rc->cur_element) = 0;  // as every block sets it
    uint32_t done = 0;
#ifdef PELGOR_PAIR_AVX
    if ((moves & pair_four_wide) && four_wide_division && masked_results_show_traps())
        done = four_wide_pairs<o1, o3>(rc, base, rounds, n_rounds, moves);
#endif
    while (done < n_rounds) {
        const uint32_t n = std::min(n_rounds - done, pair_chunk_rounds);
        const tag_pair_round *chunk = rounds + done;
        done += n;
#ifdef __SSE2__
        __m128d quotients[pair_chunk_rounds];
        if (divide_chunk(base, chunk, n, quotients)) {
            // Only the second block can trap now: the first's target need not be named.
            for (uint32_t r = 0; r < n; r++) {
                const tag_pair_round &p = chunk[r];
                _mm_storel_pd(base + p.first_t, quotients[r]);
                set_trap_target(rc, base + p.t);
                const double *slots = loaded_after_target(base);
                const double x = run_op<o1>(slots[p.a], slots[p.b]);
                base[p.t] = run_op<o3>(x, _mm_cvtsd_f64(_mm_unpackhi_pd(quotients[r], quotients[r])));
            }
            continue;
        }
#endif
        for (uint32_t r = 0; r < n; r++) pair_round<o1, o3>(rc, base, chunk[r]);
    }
}

using pair_fn = void (*)(tag_run_ctx *, double *, const tag_pair_round *, uint32_t, uint32_t);
template <size_t... i>
constexpr std::array<pair_fn, 16> make_pair_code(std::index_sequence<i...>)
{
    return {&pair_rounds<i / 4, i % 4>...};
}
constexpr std::array<pair_fn, 16> pair_code = make_pair_code(std::make_index_sequence<16>{});

// The PAIR_RUN cell at ip: runs its rounds; returns the cells from it to the run's last.
inline size_t pair_run(tag_run_ctx *rc, double *base, const stream_cell *ip)
{
    const uint32_t rounds = ip[2], kind = ip[3], moves = ip[4];
    const auto *slots = reinterpret_cast<const tag_pair_round *>(ip + pair_header_cells);
    pair_code[4 * ((kind - 20) / 16) + (kind - 20) % 4](rc, base, slots, rounds, moves);
    return ip[1] - 1;
}
inline size_t pair_run(tag_run_ctx *, double *, const instruction_word *) { return 0; }  // derived form only

// The calls of the words that read their own opcode (see the WORD cell): the top is in
// *sp; returns the new top's cell.
double *word_call(const instruction_word *word, double *sp, const int32_t *counter)
{
    const uint32_t op = word->u32[0];
    switch (word_handler(word)) {
    case hx_stateful: return stateful_call(op, word + 1, sp);
    case hx_state_form: return state_form_call(op, word + 1, sp);
    case hx_pure_delay: return state_form_call(OP_PURE_DELAY_CALL, word + 1, sp);
    case hx_queue: return queue_call(op, sp);
    case hx_pqv: return pqv_call(op, word[1].ptr, sp);
    case hx_test_compare: return test_compare(word + 1, sp);
    case hx_time_transition: time_transition(op, word[1].ptr, sp, counter); return sp;
    default: unrecognized_word(); return sp;
    }
}

// Runs a list of blocks in one frame: the one loop of the interpreter. In word form the
// list is a null-terminated array of blocks; a block with loops goes through
// run_instructions unless counter is given, when the list is that one block and counter
// its loop counters. In derived form the list is a section's stream of cells. Returns
// whether the last block ended at its end word (false: it left without a store, through
// OP_SOLVE or a null target; always false in derived form). With labels_out, only hands
// out the label table.
//
// The top of the stack lives in the local top, not in memory: sp points at the cell the top
// would occupy, the values below it are at sp[-1], sp[-2], ... and a push first stores the
// old top at *sp. So the memory below sp always holds the stack as a plain array would, and
// the calls that take the stack through sp flush the top (*sp = top) before and read it back
// after. An empty stack has the missing value on top, as cell 0 of a plain array would.
template <bool derived>
bool execute(const void *list, const int32_t *counter, const void *const **labels_out)
{
#if INTERP_COMPUTED_GOTO
#define HANDLER_ADDRESS(name) &&h_##name,
    static const void *const labels[n_handlers] = {
        PLAIN_HANDLERS(HANDLER_ADDRESS) FUSED_HANDLERS(HANDLER_ADDRESS) STREAM_HANDLERS(HANDLER_ADDRESS)};
#undef HANDLER_ADDRESS
    if (labels_out) {
        *labels_out = labels;
        return false;
    }
#define HANDLER(name) h_##name:
#define DISPATCH()                              \
    do {                                        \
        if constexpr (derived)                  \
            goto *labels[*ip];                  \
        else                                    \
            goto *labels[word_handler(ip)];     \
    } while (0)
#else
    if (labels_out) {
        *labels_out = nullptr;
        return false;
    }
    handler_index index;
#define HANDLER(name) \
    case hx_##name:   \
        h_##name:
#define DISPATCH()                                          \
    do {                                                    \
        if constexpr (derived)                              \
            index = static_cast<handler_index>(*ip);        \
        else                                                \
            index = word_handler(ip);                       \
        goto dispatch;                                      \
    } while (0)
#endif
#define NEXT() \
    do {       \
        ++ip;  \
        DISPATCH(); \
    } while (0)
// The one wide operand (a number, a distance, an address) and the step over it; a value slot.
#define WIDE() wide_operand(ip)
#define SKIP_WIDE() (ip += derived ? wide_cells : 1)
#define SLOT(k) slot_operand(ip, k, base)

    double stack[interp_stack_slots];
    tag_run_ctx *const rc = run_ctx;  // loaded once: calls out of the loop cannot move it
    const bool in_list = counter == nullptr;
    if (in_list) counter = no_loop_counters;
    auto *blocks = static_cast<void *const *>(list);
    using cell = std::conditional_t<derived, stream_cell, instruction_word>;
    const cell *ip = nullptr;
    double *base = nullptr;  // derived form: the section's base slot
    double *sp = stack;
    double top = missing_value;
    double a1;
    int64_t d;
    bool stored = false;
    if (derived) {  // not constexpr: the label stays used in both forms
        base = static_cast<double *>(read_wide(static_cast<const stream_cell *>(list)).ptr);
        ip = static_cast<const cell *>(list) + stream_header_cells;
        goto start_block;
    }

    // In derived form ip rests on the last cell of the block just run, so the next block
    // starts at the following cell.
next_block:
    if constexpr (derived) {
        ++ip;
    } else {
        for (;;) {
            const auto *block = static_cast<const instruction_word *>(*blocks);
            if (!block) return stored;
            ++blocks;
            const uint32_t n_loops = block[0].u32[0];
            if (__builtin_expect(n_loops != 0, 0)) {
                if (in_list) {  // a block with loops (none is compiled) takes the full path
                    run_instructions(block);
                    continue;
                }
            }
            ip = block + 1 + n_loops;
            break;
        }
    }
start_block:
    sp = stack;
    top = missing_value;
#if INTERP_COMPUTED_GOTO
    DISPATCH();
#else
    DISPATCH();
dispatch:
    switch (index) {
#endif

    HANDLER(zero)
        if (__builtin_expect(is_end_word(ip), 1)) goto h_end;
        goto h_unrecognized;
    HANDLER(unrecognized)
        unrecognized_word();
        NEXT();
    HANDLER(end)
        if (rc->cur_target) *rc->cur_target = top;
        stored = true;
        goto next_block;

    // data movement and targets
    HANDLER(push_number) *sp++ = top; top = WIDE().f64; SKIP_WIDE(); NEXT();
    HANDLER(push_value) *sp++ = top; top = *SLOT(1); ++ip; NEXT();
    HANDLER(push_text) *sp++ = top; top = from_address(WIDE().ptr); SKIP_WIDE(); NEXT();
    HANDLER(push_lookup) *sp++ = top; top = from_address(lookup_record(WIDE().i64)); SKIP_WIDE(); NEXT();
    HANDLER(push_string) *sp++ = top; top = from_address(string_text(WIDE().i64)); SKIP_WIDE(); NEXT();
    HANDLER(set_data_target)
        rc->data_equation_flags[0] = 0;
        rc->data_equation_flags[1] = 0;
        goto h_set_target;
    HANDLER(set_target)
        rc->cur_target = SLOT(1);
        ++ip;
        rc->cur_element = 0;
        if (__builtin_expect(!rc->cur_target, 0)) {
            set_target_null();
            stored = false;
            goto next_block;
        }
        NEXT();
    HANDLER(apply_lookup) top = lookup_interpolate(lookup_record(WIDE().i64), top); SKIP_WIDE(); NEXT();

    // arithmetic, comparison and logic: a1 comes from memory, a2 is the top
    HANDLER(add) top = *--sp + top; NEXT();
    HANDLER(sub) top = *--sp - top; NEXT();
    HANDLER(mul) top = *--sp * top; NEXT();
    HANDLER(div) top = *--sp / top; NEXT();
    HANDLER(rdiv) top = top / *--sp; NEXT();
    HANDLER(power) a1 = *--sp; top = builtin_power(a1, top); NEXT();
    HANDLER(neg) top = -top; NEXT();
    HANDLER(not_op) top = top == 0.0 ? 1.0 : 0.0; NEXT();
    HANDLER(eq) top = *--sp == top ? 1.0 : 0.0; NEXT();
    HANDLER(ne) top = *--sp == top ? 0.0 : 1.0; NEXT();
    HANDLER(lt) top = *--sp < top ? 1.0 : 0.0; NEXT();
    HANDLER(le) top = *--sp <= top ? 1.0 : 0.0; NEXT();
    HANDLER(gt) top = *--sp > top ? 1.0 : 0.0; NEXT();
    HANDLER(ge) top = *--sp >= top ? 1.0 : 0.0; NEXT();
    HANDLER(and_op) a1 = *--sp; top = top == 0.0 || a1 == 0.0 ? 0.0 : a1; NEXT();
    HANDLER(or_op) a1 = *--sp; top = a1 != 0.0 || top != 0.0 ? 1.0 : a1; NEXT();

    // control
    HANDLER(jump) d = WIDE().i64; SKIP_WIDE(); ip += d; NEXT();
    HANDLER(jump_if_false) d = WIDE().i64; SKIP_WIDE(); a1 = top; top = *--sp; if (a1 == 0.0) ip += d; NEXT();
    HANDLER(and_jump) d = WIDE().i64; SKIP_WIDE(); if (top == 0.0) ip += d; else top = *--sp; NEXT();
    HANDLER(or_jump) d = WIDE().i64; SKIP_WIDE(); if (top == 0.0) top = *--sp; else ip += d; NEXT();
    HANDLER(xidz_test) d = WIDE().i64; SKIP_WIDE(); if (top >= -1e-6 && top <= 1e-6) { top = *--sp; ip += d; } NEXT();
    HANDLER(zidz_test) d = WIDE().i64; SKIP_WIDE(); if (top >= -1e-6 && top <= 1e-6) { top = 0.0; ip += d; } NEXT();
    HANDLER(hold_if_false) a1 = *--sp; top = a1 == 0.0 ? *rc->cur_target : top; NEXT();
    HANDLER(keep_if_held) top = keep_if_held(top); NEXT();
    HANDLER(keep_game_value) top = game_kept_value(rc->cur_target, top); NEXT();
    HANDLER(solve)
        solve_simultaneous(run_ctx->model, static_cast<void *const *>(WIDE().ptr));
        SKIP_WIDE();
        stored = false;
        goto next_block;

    // one-argument functions
    HANDLER(abs) if (0.0 > top) top = -top; NEXT();
    HANDLER(arctan) top = std::atan(top); NEXT();
    HANDLER(cos) top = std::cos(top); NEXT();
    HANDLER(cosh) top = std::cosh(top); NEXT();
    HANDLER(exp) top = std::exp(top); NEXT();
    HANDLER(ln) top = std::log(top); NEXT();
    HANDLER(sin) top = std::sin(top); NEXT();
    HANDLER(sinh) top = std::sinh(top); NEXT();
    HANDLER(sqrt) top = std::sqrt(top); NEXT();
    HANDLER(tan) top = std::tan(top); NEXT();
    HANDLER(tanh) top = std::tanh(top); NEXT();
    HANDLER(arccos) top = std::acos(top); NEXT();
    HANDLER(arcsin) top = std::asin(top); NEXT();
    HANDLER(integer) top = top > 2e9 || top < -2e9 ? missing_value : std::trunc(top); NEXT();
    HANDLER(gamma_ln) top = log_gamma(top); NEXT();
    HANDLER(serial_year) top = date_part(date_part_year, top); NEXT();
    HANDLER(serial_month) top = date_part(date_part_month, top); NEXT();
    HANDLER(serial_week) top = date_part(date_part_week, top); NEXT();
    HANDLER(serial_day) top = date_part(date_part_day_of_year, top); NEXT();

    // functions of several arguments: sp[0] .. are the arguments before the top
    HANDLER(log) a1 = *--sp; top = std::log(a1) / std::log(top); NEXT();
    HANDLER(max) a1 = *--sp; top = top > a1 ? top : a1; NEXT();
    HANDLER(min) a1 = *--sp; top = a1 > top ? top : a1; NEXT();
    HANDLER(modulo) a1 = *--sp; top = builtin_modulo(a1, top); NEXT();
    HANDLER(pulse) a1 = *--sp; top = builtin_pulse(a1, top); NEXT();
    HANDLER(quantum) a1 = *--sp; top = builtin_quantum(a1, top); NEXT();
    HANDLER(step) a1 = *--sp; top = builtin_step(a1, top); NEXT();
    HANDLER(time_base) a1 = *--sp; top = builtin_time_base(a1, top); NEXT();
    HANDLER(message) a1 = *--sp; top = builtin_message(to_address<const char>(a1), top); NEXT();
    HANDLER(ramp) sp -= 2; top = builtin_ramp(sp[0], sp[1], top); NEXT();
    HANDLER(pulse_train) sp -= 3; top = builtin_pulse_train(sp[0], sp[1], sp[2], top); NEXT();
    HANDLER(date_serial) sp -= 2; top = date_serial(sp[0], sp[1], top); NEXT();
    HANDLER(lookup_area) sp -= 2; top = lookup_area(to_address<tag_lookup_rec>(sp[0]), sp[1], top); NEXT();
    HANDLER(lookup_backward) a1 = *--sp; top = lookup_backward(to_address<tag_lookup_rec>(a1), top); NEXT();
    HANDLER(lookup_extrapolate) a1 = *--sp; top = lookup_extrapolate(to_address<tag_lookup_rec>(a1), top); NEXT();
    HANDLER(lookup_forward) a1 = *--sp; top = lookup_forward(to_address<tag_lookup_rec>(a1), top); NEXT();
    HANDLER(lookup_invert) a1 = *--sp; top = lookup_invert(to_address<tag_lookup_rec>(a1), top); NEXT();
    HANDLER(lookup_slope) sp -= 2; top = lookup_slope(to_address<tag_lookup_rec>(sp[0]), sp[1], top); NEXT();
    HANDLER(random_0_1) *sp++ = top; top = random_uniform(0, 0.0, 1.0, 0.0); NEXT();
    HANDLER(random_uniform) sp -= 2; top = random_uniform(0, sp[0], sp[1], top); NEXT();
    HANDLER(random_normal) sp -= 4; top = random_normal(0, sp[0], sp[1], sp[2], sp[3], top); NEXT();
    HANDLER(random_exponential) sp -= 4; top = random_exponential(0, sp[0], sp[1], sp[2], sp[3], top); NEXT();
    HANDLER(random_gamma) sp -= 5; top = random_gamma(0, sp[0], sp[1], sp[2], sp[3], sp[4], top); NEXT();
    HANDLER(random_poisson) sp -= 5; top = random_poisson(0, sp[0], sp[1], sp[2], sp[3], sp[4], top); NEXT();
    HANDLER(random_triangular) sp -= 5; top = random_triangular(0, sp[0], sp[1], sp[2], sp[3], sp[4], top); NEXT();
    HANDLER(random_weibull) sp -= 5; top = random_weibull(0, sp[0], sp[1], sp[2], sp[3], sp[4], top); NEXT();
    HANDLER(random_beta) sp -= 6; top = random_beta(0, sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], top); NEXT();
    HANDLER(random_binomial) sp -= 6; top = random_binomial(0, sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], top); NEXT();
    HANDLER(random_negative_binomial)
        sp -= 6;
        top = random_negative_binomial(0, sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], top);
        NEXT();
    HANDLER(random_lookup)
        sp -= 5;
        top = random_lookup(0, to_address<tag_lookup_rec>(sp[0]), sp[1], sp[2], sp[3], sp[4], top);
        NEXT();

    // stateful objects and queues: they take the stack through sp, so the top is flushed
    // Stateful objects, queues, model tests and time transitions read their own opcode
    // word and take the stack through sp, so the top is flushed. The derived form never
    // holds these handlers: it keeps the word's address behind a WORD cell.
    HANDLER(stateful)
    HANDLER(state_form)
    HANDLER(pure_delay)
    HANDLER(queue)
    HANDLER(pqv)
    HANDLER(test_compare)
    HANDLER(time_transition)
        if constexpr (derived) {
            unrecognized_word();
        } else {
            *sp = top;
            sp = word_call(ip, sp, counter);
            top = *sp;
            ip += opcode_info(ip->u32[0])->n_operands;
        }
        NEXT();

    // model tests
    HANDLER(begin_constraint)
        rc->cur_constraint = WIDE().u32[0];
        SKIP_WIDE();
        rc->cur_element = 0;
        rc->cur_target = &rc->constraint_cell;
        NEXT();
    HANDLER(implies_if)
        if (!implies_if(top)) ++ip;  // a false condition ends the block at the zero word
        NEXT();
    HANDLER(implies_then) implies_then(top); top = *--sp; NEXT();
    HANDLER(wildcard_compare)
        *sp = top;
        top = wildcard_compare(sp, static_cast<int>(WIDE().u32[0]));
        SKIP_WIDE();
        NEXT();
    HANDLER(test_lt) top = test_below(top, true); NEXT();
    HANDLER(test_le) top = test_below(top, false); NEXT();
    HANDLER(test_gt) top = test_above(top, true); NEXT();
    HANDLER(test_ge) top = test_above(top, false); NEXT();

    // Fused sequences (derived form only): the same operations in the same order as the
    // words they stand for, so every value is the same to the bit. Their cells hold only the
    // operands (ip[1], ip[2], ...), and each handler leaves ip on its last cell. The target
    // is set before anything is computed, so that the trap names the variable; the
    // derivation fuses no null target.
    HANDLER(target_value)  // SET_TARGET t, PUSH_VALUE a
        rc->cur_target = SLOT(1);
        rc->cur_element = 0;
        *sp++ = top;
        top = *SLOT(2);
        ip += 2;
        NEXT();
#define FUSED_OP(o, OP)                                                            \
    HANDLER(target_values_##o) /* SET_TARGET t, PUSH_VALUE a, PUSH_VALUE b, op */  \
        rc->cur_target = SLOT(1);                         \
        rc->cur_element = 0;                                                       \
        *sp++ = top;                                                               \
        top = *SLOT(2) OP *SLOT(3);                                  \
        ip += 3;                                                                   \
        NEXT();                                                                    \
    HANDLER(target_values_##o##_end) /* the same, then the end word: one store */  \
    {                                                                              \
        double *target = SLOT(1);                                                                          \
        rc->cur_target = target;                                                   \
        rc->cur_element = 0;                                                       \
        *target = *SLOT(2) OP *SLOT(3);                              \
        ip += 3;                                                                   \
        goto next_block;                                                           \
    }                                                                              \
    HANDLER(values_##o) /* PUSH_VALUE a, PUSH_VALUE b, op */                       \
        *sp++ = top;                                                               \
        top = *SLOT(1) OP *SLOT(2);                                  \
        ip += 2;                                                                   \
        NEXT();                                                                    \
    HANDLER(value_##o) /* PUSH_VALUE b, op */                                      \
        top = top OP *SLOT(1);                                              \
        ++ip;                                                                      \
        NEXT();                                                                    \
    HANDLER(value_##o##_end) /* PUSH_VALUE b, op, end */                           \
        top = top OP *SLOT(1);                                              \
        ++ip;                                                                      \
        goto h_end;                                                                \
    HANDLER(number_##o) /* PUSH_NUMBER b, op */                                    \
        top = top OP WIDE().f64;                                                   \
        SKIP_WIDE();                                                               \
        NEXT();                                                                    \
    HANDLER(o##_end) /* op, end */                                                 \
        top = *--sp OP top;                                                        \
        goto h_end;
    FUSED_OP(add, +)
    FUSED_OP(sub, -)
    FUSED_OP(mul, *)
    FUSED_OP(div, /)
#undef FUSED_OP
#define FUSED_PAIR(o2, OP2, o3, OP3)                                                   \
    HANDLER(values_##o2##_##o3##_end) /* PUSH_VALUE c, PUSH_VALUE d, o2, o3, end */    \
        top = top OP3 (*SLOT(1) OP2 *SLOT(2));                                         \
        ip += 2;                                                                       \
        goto h_end;
#define FUSED_PAIRS(o2, OP2) \
    FUSED_PAIR(o2, OP2, add, +) FUSED_PAIR(o2, OP2, sub, -) FUSED_PAIR(o2, OP2, mul, *) FUSED_PAIR(o2, OP2, div, /)
    FUSED_PAIRS(add, +)
    FUSED_PAIRS(sub, -)
    FUSED_PAIRS(mul, *)
    FUSED_PAIRS(div, /)
#undef FUSED_PAIRS
#undef FUSED_PAIR
// A whole block of two pairs: the stores of the words' stack come to nothing, and the
// operations are theirs, in their order.
#define FUSED_BLOCK(o1, o2, o3)                                                                         \
    HANDLER(block_##o1##_##o2##_##o3)                                                                   \
    {                                                                                                   \
        double *target = SLOT(1);                                                                       \
        rc->cur_target = target;                                                                        \
        rc->cur_element = 0;                                                                            \
        const double x = run_op<op_index_##o1>(*SLOT(2), *SLOT(3));                                           \
        *target = run_op<op_index_##o3>(x, run_op<op_index_##o2>(*SLOT(4), *SLOT(5)));                              \
        ip += 5;                                                                                        \
        goto next_block;                                                                                \
    }
#define FUSED_BLOCKS_FOR(o1, o2) \
    FUSED_BLOCK(o1, o2, add) FUSED_BLOCK(o1, o2, sub) FUSED_BLOCK(o1, o2, mul) FUSED_BLOCK(o1, o2, div)
#define FUSED_BLOCKS(o1) \
    FUSED_BLOCKS_FOR(o1, add) FUSED_BLOCKS_FOR(o1, sub) FUSED_BLOCKS_FOR(o1, mul) FUSED_BLOCKS_FOR(o1, div)
    FUSED_BLOCKS(add)
    FUSED_BLOCKS(sub)
    FUSED_BLOCKS(mul)
    FUSED_BLOCKS(div)
#undef FUSED_BLOCKS
#undef FUSED_BLOCKS_FOR
#undef FUSED_BLOCK

    // Cells of the derived form that stand for no word of their own.
    HANDLER(section_end) return stored;
    HANDLER(word)  // a word that reads its own opcode: the cells after this one hold its address
    {
        const auto *word = static_cast<const instruction_word *>(WIDE().ptr);
        *sp = top;
        sp = word_call(word, sp, counter);
        top = *sp;
        SKIP_WIDE();
        NEXT();
    }
    HANDLER(word_block)  // a block in word form: the cells after this one hold its address
    {
        const auto *block = static_cast<const instruction_word *>(WIDE().ptr);
        SKIP_WIDE();
        run_instructions(block);
        goto next_block;
    }
    HANDLER(block_run)  // runs the blocks, then rests on the run's last cell
        ip += block_run(rc, base, ip);
        goto next_block;
    HANDLER(pair_run)  // runs the rounds, then rests on the run's last cell
        ip += pair_run(rc, base, ip);
        goto next_block;
    HANDLER(implies_if_end)  // a false condition stores it and ends the block, as the zero word does
        d = WIDE().i64;
        SKIP_WIDE();
        if (implies_if(top)) {
            ip += d;
            goto h_end;
        }
        NEXT();

#if !INTERP_COMPUTED_GOTO
    default: unrecognized_word(); NEXT();
    }
#endif
    __builtin_unreachable();  // every handler ends in a dispatch or a return
#undef HANDLER
#undef DISPATCH
#undef NEXT
#undef WIDE
#undef SKIP_WIDE
#undef SLOT
}

// --- the derived form ---

// A sequence of words run as one handler: the words it covers from its first, and which
// of them (counted from the first) are the operands its cells keep, in order.
struct tag_fused {
    handler_index handler;
    uint8_t n_words;
    uint8_t n_operands;
    uint8_t operand[5];
};

// The fused sequence starting at word k of a block body of n words (the end word included);
// handler n_handlers when none starts there. Every word a sequence covers lies inside the
// body, so no look-ahead reads past the end word.
tag_fused fused_at(const instruction_word *body, size_t k, size_t n)
{
    auto op_at = [&](size_t i) { return i < n ? body[i].u32[0] : 0u; };
    auto end_at = [&](size_t i) { return i < n && body[i].u64 == 0; };
    auto binary = [](uint32_t op) {
        switch (op) {
        case OP_ADD: return 0;
        case OP_SUB: return 1;
        case OP_MUL: return 2;
        case OP_DIV: return 3;
        default: return -1;
        }
    };
    static constexpr handler_index target_values[4] = {hx_target_values_add, hx_target_values_sub,
                                                       hx_target_values_mul, hx_target_values_div};
    static constexpr handler_index target_values_end[4] = {hx_target_values_add_end, hx_target_values_sub_end,
                                                           hx_target_values_mul_end, hx_target_values_div_end};
    static constexpr handler_index values[4] = {hx_values_add, hx_values_sub, hx_values_mul, hx_values_div};
    static constexpr handler_index value[4] = {hx_value_add, hx_value_sub, hx_value_mul, hx_value_div};
    static constexpr handler_index value_end[4] = {hx_value_add_end, hx_value_sub_end, hx_value_mul_end,
                                                   hx_value_div_end};
    static constexpr handler_index number[4] = {hx_number_add, hx_number_sub, hx_number_mul, hx_number_div};
    static constexpr handler_index op_end[4] = {hx_add_end, hx_sub_end, hx_mul_end, hx_div_end};
    static constexpr handler_index values_end[4][4] = {
        {hx_values_add_add_end, hx_values_add_sub_end, hx_values_add_mul_end, hx_values_add_div_end},
        {hx_values_sub_add_end, hx_values_sub_sub_end, hx_values_sub_mul_end, hx_values_sub_div_end},
        {hx_values_mul_add_end, hx_values_mul_sub_end, hx_values_mul_mul_end, hx_values_mul_div_end},
        {hx_values_div_add_end, hx_values_div_sub_end, hx_values_div_mul_end, hx_values_div_div_end}};

    const uint32_t op = op_at(k);
    if (op == OP_SET_TARGET && op_at(k + 2) == OP_PUSH_VALUE) {
        if (op_at(k + 4) == OP_PUSH_VALUE && op_at(k + 7) == OP_PUSH_VALUE && op_at(k + 9) == OP_PUSH_VALUE) {
            int b1 = binary(op_at(k + 6)), b2 = binary(op_at(k + 11)), b3 = binary(op_at(k + 12));
            if (b1 >= 0 && b2 >= 0 && b3 >= 0 && end_at(k + 13))
                return {static_cast<handler_index>(hx_block_add_add_add + 16 * b1 + 4 * b2 + b3), 14, 5, {1, 3, 5, 8, 10}};
        }
        if (op_at(k + 4) == OP_PUSH_VALUE) {
            int b = binary(op_at(k + 6));
            if (b >= 0)
                return end_at(k + 7) ? tag_fused{target_values_end[b], 8, 3, {1, 3, 5}}
                                     : tag_fused{target_values[b], 7, 3, {1, 3, 5}};
        }
        return {hx_target_value, 4, 2, {1, 3}};
    }
    if (op == OP_PUSH_VALUE) {
        if (op_at(k + 2) == OP_PUSH_VALUE) {
            int b = binary(op_at(k + 4));
            int b3 = binary(op_at(k + 5));
            if (b >= 0 && b3 >= 0 && end_at(k + 6)) return {values_end[b][b3], 7, 2, {1, 3}};
            if (b >= 0) return {values[b], 5, 2, {1, 3}};
        }
        int b = binary(op_at(k + 2));
        if (b >= 0) return end_at(k + 3) ? tag_fused{value_end[b], 4, 1, {1}} : tag_fused{value[b], 3, 1, {1}};
    }
    if (op == OP_PUSH_NUMBER) {
        int b = binary(op_at(k + 2));
        if (b >= 0) return {number[b], 3, 1, {1}};
    }
    int b = binary(op);
    if (b >= 0 && end_at(k + 1)) return {op_end[b], 2, 0, {}};
    return {n_handlers, 0, 0, {}};
}

// Length in words of a block body up to and including its end word: the instructions are
// walked by their operand counts, so an operand that happens to be zero is not taken for
// the end. 0 when the words are not a well-formed body.
size_t body_length(const instruction_word *body)
{
    for (size_t k = 0;;) {
        if (body[k].u64 == 0) return k + 1;
        const tag_opcode_info *info = opcode_info(body[k].u32[0]);
        if (!info) return 0;
        k += 1 + info->n_operands;
    }
}

// Handlers that read their own opcode word (several opcodes share each) or several
// operands: in the stream they run through word_call, behind a WORD cell.
constexpr bool reads_own_opcode(handler_index h)
{
    return h == hx_stateful || h == hx_state_form || h == hx_pure_delay || h == hx_queue || h == hx_pqv ||
           h == hx_test_compare || h == hx_time_transition;
}

// What the derivation of one block needs per word; kept between blocks to spare allocations.
struct tag_derive_work {
    std::vector<uint8_t> starts;    // 1 where a cell begins in the word form: an instruction,
                                    // the end word, the zero word of IMPLIES_IF
    std::vector<uint8_t> targets;   // 1 where a jump lands
    std::vector<size_t> cell_at;    // the cell of each starting word
    std::vector<std::pair<size_t, size_t>> jumps;  // (distance cell, word jumped to)
    std::vector<size_t> block_ends;                // distance cells to the block's last cell
};

// The offset of a slot from the section's base, when a cell can hold it.
bool slot_offset(const void *slot, const double *base, int32_t *offset)
{
    const intptr_t bytes = reinterpret_cast<intptr_t>(slot) - reinterpret_cast<intptr_t>(base);
    if (!base || bytes % static_cast<intptr_t>(sizeof(double)) != 0) return false;
    const intptr_t doubles = bytes / static_cast<intptr_t>(sizeof(double));
    if (doubles < INT32_MIN || doubles > INT32_MAX) return false;
    *offset = static_cast<int32_t>(doubles);
    return true;
}

// The cells of one block, written from out unless out is null (counting only); 0 when the
// block cannot go into the stream (loops, a null target, OP_SOLVE, a malformed body, a slot
// too far from base).
size_t derive_block(const instruction_word *block, stream_cell *out, const double *base, tag_derive_work *work)
{
    if (block[0].u32[0] != 0) return 0;
    const instruction_word *body = block + 1;
    const size_t n = body_length(body);
    if (n == 0) return 0;
    work->starts.assign(n, 0);
    work->targets.assign(n, 0);
    work->cell_at.assign(n, 0);
    work->jumps.clear();
    work->block_ends.clear();

    for (size_t k = 0; k < n - 1;) {
        const uint32_t op = body[k].u32[0];
        const tag_opcode_info *info = opcode_info(op);
        if (op == OP_SOLVE) return 0;
        if ((op == OP_SET_TARGET || op == OP_SET_DATA_TARGET) && !body[k + 1].ptr) return 0;
        // past WORD, the stream keeps one operand per handler
        if (info->n_operands > 1 && !reads_own_opcode(word_handler(body + k))) return 0;
        work->starts[k] = 1;  // not the zero word of IMPLIES_IF: a jump there takes the word form
        for (int j = 0; j < info->n_operands; j++) {
            if (info->operands[j] != opnd_distance) continue;
            const size_t at = k + 1 + j;
            const int64_t to = static_cast<int64_t>(at) + body[at].i64 + 1;
            if (to < 0 || to >= static_cast<int64_t>(n)) return 0;
            work->targets[static_cast<size_t>(to)] = 1;
        }
        k += 1 + info->n_operands;
    }
    work->starts[n - 1] = 1;
    for (size_t k = 0; k < n; k++)
        if (work->targets[k] && !work->starts[k]) return 0;

    size_t cell = 0;
    auto put_handler = [&](handler_index h) {
        if (out) out[cell] = h;
        cell++;
    };
    auto put_wide = [&](const instruction_word &word) {
        if (out) std::memcpy(out + cell, &word, sizeof word);
        cell += wide_cells;
    };
    auto put_wide_address = [&](const void *address) {
        instruction_word w;
        w.ptr = const_cast<void *>(address);
        put_wide(w);
    };
    // The operand word at; false when it is a slot too far from the base.
    auto put_operand = [&](size_t at, int kind) {
        if (kind != opnd_slot) {
            if (kind == opnd_distance)
                work->jumps.emplace_back(cell, static_cast<size_t>(static_cast<int64_t>(at) + body[at].i64 + 1));
            put_wide(body[at]);
            return true;
        }
        int32_t offset;
        if (!slot_offset(body[at].ptr, base, &offset)) return false;
        if (out) out[cell] = static_cast<stream_cell>(offset);
        cell++;
        return true;
    };
    for (size_t k = 0; k < n;) {
        work->cell_at[k] = cell;
        if (body[k].u64 == 0) {
            put_handler(hx_end);
            break;
        }
        const tag_fused fused = fused_at(body, k, n);
        bool fuse = fused.handler != n_handlers;
        for (size_t i = k + 1; fuse && i < k + fused.n_words; i++) fuse = !work->targets[i];
        if (fuse) {
            put_handler(fused.handler);
            for (int j = 0; j < fused.n_operands; j++) {
                // each operand follows its own opcode: a number or a slot
                const size_t at = k + fused.operand[j];
                if (!put_operand(at, opcode_info(body[at - 1].u32[0])->operands[0])) return 0;
            }
            k += fused.n_words;
            continue;
        }
        const tag_opcode_info *info = opcode_info(body[k].u32[0]);
        const handler_index h = word_handler(body + k);
        if (h == hx_implies_if) {
            put_handler(hx_implies_if_end);
            work->block_ends.push_back(cell);
            cell += wide_cells;
            k += 1 + info->n_operands;
            continue;
        }
        if (reads_own_opcode(h)) {
            put_handler(hx_word);
            put_wide_address(body + k);
        } else {
            put_handler(h);
            for (int j = 0; j < info->n_operands; j++)
                if (!put_operand(k + 1 + j, info->operands[j])) return 0;
        }
        k += 1 + info->n_operands;
    }
    // A handler steps over a wide distance, then adds it: it lands at the distance's cells
    // + wide_cells + d, and NEXT takes one cell more, except at IMPLIES_IF_END, which goes
    // straight to the block's last cell.
    if (out) {
        for (const auto &[distance_cell, to] : work->jumps) {
            instruction_word w;
            w.i64 = static_cast<int64_t>(work->cell_at[to]) - static_cast<int64_t>(distance_cell + wide_cells);
            std::memcpy(out + distance_cell, &w, sizeof w);
        }
        for (size_t distance_cell : work->block_ends) {
            instruction_word w;
            w.i64 = static_cast<int64_t>(cell - 1) - static_cast<int64_t>(distance_cell + wide_cells - 1);
            std::memcpy(out + distance_cell, &w, sizeof w);
        }
    }
    return cell;
}

// The base of a section's slot offsets: the first slot any of its blocks names.
const double *section_base(void *const *section, int n_blocks)
{
    for (int i = 0; i < n_blocks; i++) {
        const auto *block = static_cast<const instruction_word *>(section[i]);
        if (block[0].u32[0] != 0) continue;
        const instruction_word *body = block + 1;
        if (body_length(body) == 0) continue;
        for (size_t k = 0; body[k].u64 != 0;) {
            const tag_opcode_info *info = opcode_info(body[k].u32[0]);
            for (int j = 0; j < info->n_operands; j++)
                if (info->operands[j] == opnd_slot && body[k + 1 + j].ptr)
                    return static_cast<const double *>(body[k + 1 + j].ptr);
            k += 1 + info->n_operands;
        }
    }
    return nullptr;
}

// The kind and slots of a whole short block (see tag_run_block): false when it has none or
// a slot is too far from the base.
bool run_shape(const instruction_word *block, const double *base, tag_run_block *out)
{
    if (block[0].u32[0] != 0) return false;
    const instruction_word *body = block + 1;
    const size_t n = body_length(body);
    auto op_index = [](const instruction_word &w) {
        switch (w.u32[0]) {
        case OP_ADD: return 0;
        case OP_SUB: return 1;
        case OP_MUL: return 2;
        case OP_DIV: return 3;
        default: return -1;
        }
    };
    auto is = [&](size_t k, uint32_t op) { return body[k].u32[0] == op; };
    if (n != 5 && n != 8 && n != 11 && n != 14) return false;
    if (!is(0, OP_SET_TARGET) || !body[1].ptr || !is(2, OP_PUSH_VALUE)) return false;
    size_t slot_words[max_run_slots] = {1, 3, 5, 0, 0};
    int ops[3] = {n == 5 ? 0 : op_index(body[6]), 0, 0};
    uint32_t shape = 1;
    if (n == 5) {
        shape = 4;
        slot_words[2] = 0;
    } else if (n == 8 && is(4, OP_PUSH_NUMBER)) {
        shape = 5;
        slot_words[2] = 0;
    } else if (!is(4, OP_PUSH_VALUE)) {
        return false;
    } else if (n == 11) {
        if (!is(7, OP_PUSH_VALUE)) return false;
        shape = 2;
        slot_words[3] = 8;
        ops[1] = op_index(body[9]);
    } else if (n == 14) {
        if (!is(7, OP_PUSH_VALUE) || !is(9, OP_PUSH_VALUE)) return false;
        shape = 3;
        slot_words[3] = 8;
        slot_words[4] = 10;
        ops[1] = op_index(body[11]);
        ops[2] = op_index(body[12]);
    }
    for (int op : ops)
        if (op < 0) return false;
    tag_run_block b{};
    b.kind = run_kind(shape, ops);
    for (int k = 0; k < max_run_slots; k++)
        if (slot_words[k] && !slot_offset(body[slot_words[k]].ptr, base, &b.offset[k])) return false;
    *out = b;
    return true;
}

// The number n of a block of shape 5, else 0.
double run_number(const instruction_word *block, int kind)
{
    return kind >= static_cast<int>(first_number_kind) ? block[1 + 5].f64 : 0.0;
}

// What the stream holds for the blocks from first: one block in its own cells (rounds 0),
// or a run of rounds blocks.
struct tag_stream_item {
    int first;
    uint32_t rounds;
    bool pairs;  // a pair run: rounds of two blocks
};

// The blocks of the run from block first (kinds is -1 for a block of no kind); 0 when fewer
// than min_run_rounds blocks in a row have its kind.
uint32_t run_length(void *const *section, int first, int n_blocks, const std::vector<int> &kinds)
{
    if (kinds[first] < 0) return 0;
    // the same number to the bit: a run's blocks share one
    auto number_bits = [&](int i) {
        return std::bit_cast<uint64_t>(run_number(static_cast<const instruction_word *>(section[i]), kinds[i]));
    };
    int end = first + 1;
    while (end < n_blocks && kinds[end] == kinds[first] && number_bits(end) == number_bits(first)) end++;
    const auto rounds = static_cast<uint32_t>(end - first);
    return rounds >= min_run_rounds ? rounds : 0;
}

// The rounds of the pair run from block first (see pair_run_first_kind); 0 when fewer than
// min_run_rounds pairs in a row have its kinds or a block of them writes a slot that one
// of their divisions reads.
uint32_t pair_length(int first, int n_blocks, const std::vector<int> &kinds, const std::vector<tag_run_block> &shapes)
{
    if (first + 1 >= n_blocks || kinds[first] != static_cast<int>(pair_run_first_kind) ||
        kinds[first + 1] < 0 || !pair_run_second_kind(static_cast<uint32_t>(kinds[first + 1])))
        return 0;
    int end = first + 2;
    while (end + 1 < n_blocks && kinds[end] == kinds[first] && kinds[end + 1] == kinds[first + 1]) end += 2;
    const auto rounds = static_cast<uint32_t>((end - first) / 2);
    if (rounds < min_run_rounds) return 0;
    std::vector<int32_t> targets;
    for (int i = first; i < end; i++) targets.push_back(shapes[i].offset[0]);
    std::sort(targets.begin(), targets.end());
    auto written = [&](int32_t offset) { return std::binary_search(targets.begin(), targets.end(), offset); };
    for (int i = first; i < end; i += 2) {
        const tag_run_block &one = shapes[i], &two = shapes[i + 1];
        if (written(one.offset[1]) || written(one.offset[2]) || written(two.offset[3]) || written(two.offset[4]))
            return 0;
    }
    return rounds;
}

// How the slots of a pair run's rounds move (see pair_four_wide); 0 when the run does not
// go four rounds at a time: too short, two of its blocks write one slot, or a second block
// reads a slot that a block of the run writes, but its own round's quotient in all rounds.
uint32_t pair_slot_moves(std::span<const tag_pair_round> rounds)
{
    if (rounds.size() < four_wide_pair_rounds) return 0;
    std::vector<int32_t> targets;
    for (const tag_pair_round &p : rounds) targets.push_back(p.first_t), targets.push_back(p.t);
    std::sort(targets.begin(), targets.end());
    if (std::adjacent_find(targets.begin(), targets.end()) != targets.end()) return 0;
    auto written = [&](int32_t slot) { return std::binary_search(targets.begin(), targets.end(), slot); };
    uint32_t moves = pair_four_wide;
    for (int k = 0; k < pair_round_slots; k++) {
        auto slot_at = [&](size_t r) { return static_cast<int64_t>(pair_slot(rounds[r], k)); };
        bool fixed = true, steps = true, own = k == 4 || k == 5;
        for (size_t r = 0; r < rounds.size(); r++) {
            fixed = fixed && slot_at(r) == slot_at(0);
            steps = steps && slot_at(r) == slot_at(0) + static_cast<int64_t>(r);
            own = own && slot_at(r) == rounds[r].first_t;
        }
        // the divisions' slots no block writes (pair_length); the second's a and b, unless its own
        if ((k == 4 || k == 5) && !own)
            for (const tag_pair_round &p : rounds)
                if (written(pair_slot(p, k))) return 0;
        const uint32_t move = own ? pair_slot_own : fixed ? pair_slot_fixed : steps ? pair_slot_steps : pair_slot_listed;
        moves |= move << (2 * k);
    }
    return moves;
}

constexpr uint32_t shape_of_kind(uint32_t kind)
{
    return kind < 4 ? 1 : kind < 20 ? 2 : kind < 84 ? 3 : kind == 84 ? 4 : 5;
}

// Whether no block of a run reads a slot that another block of it writes.
bool run_is_independent(const tag_stream_item &run, const std::vector<tag_run_block> &blocks)
{
    const int n_slots = run_slot_count(shape_of_kind(blocks[run.first].kind));
    std::vector<std::pair<int32_t, uint32_t>> targets;  // slot, round
    for (uint32_t r = 0; r < run.rounds; r++) targets.push_back({blocks[run.first + r].offset[0], r});
    std::sort(targets.begin(), targets.end());
    for (uint32_t r = 0; r < run.rounds; r++)
        for (int k = 1; k < n_slots; k++) {
            const int32_t slot = blocks[run.first + r].offset[k];
            auto at = std::lower_bound(targets.begin(), targets.end(), std::pair<int32_t, uint32_t>{slot, 0});
            for (; at != targets.end() && at->first == slot; ++at)
                if (at->second != r) return false;
        }
    return true;
}

// Fills in how each slot of a run moves from block to block (blocks[run.first] stands for
// the run): an even step where it has one, else a list; returns the list cells it needs.
size_t plan_run(const tag_stream_item &run, std::vector<tag_run_block> &blocks)
{
    size_t list_cells = 0;
    tag_run_block &b = blocks[run.first];
    b.listed = 0;
    for (int k = 0; k < max_run_slots; k++) {
        auto offset_at = [&](uint32_t r) { return static_cast<int64_t>(blocks[run.first + r].offset[k]); };
        const int64_t step = offset_at(1) - offset_at(0);
        bool even = step >= INT32_MIN && step <= INT32_MAX;
        for (uint32_t r = 2; r < run.rounds && even; r++) even = offset_at(r) - offset_at(0) == step * r;
        b.step[k] = even ? static_cast<int32_t>(step) : 0;
        if (!even) {
            b.listed |= 1u << k;
            list_cells += run.rounds;
        }
    }
    if (run_is_independent(run, blocks)) b.listed |= run_independent;
    return list_cells;
}

// The stream of one section list, in one block of run_ctx->run_pool (see the layout above).
stream_cell *derive_section(void *const *section)
{
    tag_derive_work work;
    const int n_blocks = section_length(section);
    const double *base = section_base(section, n_blocks);
    auto block_at = [&](int i) { return static_cast<const instruction_word *>(section[i]); };

    std::vector<tag_run_block> shapes(static_cast<size_t>(n_blocks));
    std::vector<int> kinds(static_cast<size_t>(n_blocks));
    for (int i = 0; i < n_blocks; i++)
        kinds[i] = run_shape(block_at(i), base, &shapes[i]) ? static_cast<int>(shapes[i].kind) : -1;
    std::vector<tag_stream_item> items;
    std::vector<size_t> item_cells;
    constexpr size_t block_in_word_form = 1 + wide_cells;
    size_t n_cells = stream_header_cells + 1;
    for (int i = 0; i < n_blocks;) {
        tag_stream_item item{i, run_length(section, i, n_blocks, kinds), false};
        if (!item.rounds) {
            item.rounds = pair_length(i, n_blocks, kinds, shapes);
            item.pairs = item.rounds != 0;
        }
        size_t cells;
        if (item.pairs) {
            cells = pair_header_cells + item.rounds * pair_round_cells;
            i += 2 * static_cast<int>(item.rounds);
        } else if (item.rounds) {
            cells = run_header_cells + run_block_cells + wide_cells + plan_run(item, shapes);
            i += static_cast<int>(item.rounds);
        } else {
            cells = derive_block(block_at(i), nullptr, base, &work);
            i++;
        }
        items.push_back(item);
        item_cells.push_back(cells);
        n_cells += cells ? cells : block_in_word_form;
    }
    auto *cells = static_cast<stream_cell *>(block_pool_alloc(run_ctx->run_pool, n_cells * sizeof(stream_cell), 0));
    if (!cells) return nullptr;
    instruction_word header;
    header.ptr = const_cast<double *>(base);
    std::memcpy(cells, &header, sizeof header);
    stream_cell *out = cells + stream_header_cells;
    for (size_t n = 0; n < items.size(); n++) {
        const tag_stream_item &item = items[n];
        if (item.pairs) {
            out[0] = hx_pair_run;
            out[1] = static_cast<stream_cell>(item_cells[n]);
            out[2] = item.rounds;
            out[3] = shapes[item.first + 1].kind;
            for (uint32_t r = 0; r < item.rounds; r++) {
                const int32_t *one = shapes[item.first + 2 * r].offset, *two = shapes[item.first + 2 * r + 1].offset;
                const tag_pair_round p{one[0], one[1], one[2], two[0], two[1], two[2], two[3], two[4]};
                std::memcpy(out + pair_header_cells + r * pair_round_cells, &p, sizeof p);
            }
            out[4] = pair_slot_moves({reinterpret_cast<const tag_pair_round *>(out + pair_header_cells), item.rounds});
            out += item_cells[n];
            continue;
        }
        if (item.rounds) {
            out[0] = hx_block_run;
            out[1] = static_cast<stream_cell>(item_cells[n]);
            out[2] = item.rounds;
            const tag_run_block &b = shapes[item.first];
            std::memcpy(out + run_header_cells, &b, sizeof b);
            instruction_word number;
            number.f64 = run_number(block_at(item.first), kinds[item.first]);
            std::memcpy(out + run_header_cells + run_block_cells, &number, sizeof number);
            stream_cell *list = out + run_header_cells + run_block_cells + wide_cells;
            for (int k = 0; k < max_run_slots; k++) {
                if (!(b.listed & (1u << k))) continue;
                for (uint32_t r = 0; r < item.rounds; r++)
                    *list++ = static_cast<stream_cell>(shapes[item.first + r].offset[k]);
            }
            out += item_cells[n];
            continue;
        }
        const instruction_word *block = block_at(item.first);
        size_t written = item_cells[n] ? derive_block(block, out, base, &work) : 0;
        if (written == 0) {
            out[0] = hx_word_block;
            instruction_word w;
            w.ptr = const_cast<instruction_word *>(block);
            std::memcpy(out + 1, &w, sizeof w);
            written = block_in_word_form;
        }
        out += written;
    }
    *out = hx_section_end;
    return cells;
}

}  // namespace

void run_instructions(const instruction_word *block)
{
    int32_t bound[interp_max_loops];
    int32_t counter[interp_max_loops] = {};
    const int32_t n_loops = static_cast<int32_t>(block[0].u32[0]);
    if (n_loops < 0 || n_loops > interp_max_loops) {
        report(0, msg_error, "%s", GetResourceString(msg_bad_loop_header));
        return;
    }
    for (int32_t i = 0; i < n_loops; i++) bound[i] = static_cast<int32_t>(block[1 + i].u32[0]);
    void *const one[2] = {const_cast<instruction_word *>(block), nullptr};

    for (;;) {
        if (!execute<false>(one, counter, nullptr)) return;
        int32_t i = n_loops - 1;
        for (; i >= 0; i--) {
            if (++counter[i] < bound[i]) break;
            counter[i] = 0;
        }
        if (i < 0) return;
    }
}

void run_instruction_list(void *const *blocks) { execute<false>(blocks, nullptr, nullptr); }

void interp_derive_sections()
{
    interp_forget_derived_sections();
    const void *const *labels = nullptr;
    execute<true>(nullptr, nullptr, &labels);
    if (!labels || !run_ctx->run_pool) return;  // no labels as values: the sections run in word form
    for (int s = 0; s < n_sections; s++) {
        if (!run_ctx->section_list[s]) continue;
        run_ctx->derived_sections[s] = derive_section(run_ctx->section_list[s]);
        if (run_ctx->derived_sections[s]) run_ctx->derived_from[s] = run_ctx->section_list[s];
    }
    run_ctx->derived_pool = run_ctx->run_pool;
}

void interp_forget_derived_sections()
{
    for (int s = 0; s < n_sections; s++) {
        run_ctx->derived_sections[s] = nullptr;
        run_ctx->derived_from[s] = nullptr;
    }
    run_ctx->derived_pool = nullptr;
}

void interp_run_section(int index)
{
    void *const *section = run_ctx->section_list[index];
    if (!section) return;
    // Sections built again, or a pool other than the one derived in: the words are the truth.
    if (run_ctx->derived_from[index] == section && run_ctx->derived_pool == run_ctx->run_pool)
        execute<true>(run_ctx->derived_sections[index], nullptr, nullptr);
    else
        run_instruction_list(section);
}

void solve_simultaneous(model_hnd model, void *const *blocks)
{
    for (int round = 0; round < max_solve_rounds; round++) {
        simul_converge(1);
        if (blocks) run_instruction_list(blocks);
        if (simul_converge(0)) return;
    }
    simul_converge(-1);
}

const char *interp_instruction_set()
{
#ifdef PELGOR_PAIR_AVX
    if (four_wide_division) return "AVX";
#endif
    return "SSE2";
}
