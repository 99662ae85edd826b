// The instruction interpreter: one loop over the words of a block with one case per
// opcode; slow and rare paths (stateful objects, queues, model tests, errors) are calls out
// of the loop.
#include "engine/sim/interpreter.h"

#include <bit>
#include <climits>
#include <cmath>

#include "engine/model/writer.h"
#include "engine/runtime/calendar.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tools_services.h"
#include "engine/sim/builtin_functions.h"
#include "engine/sim/engine_state.h"
#include "engine/sim/lookups.h"
#include "engine/sim/queues.h"
#include "engine/sim/random_numbers.h"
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
    return static_cast<tag_lookup_rec *>(GV.lookup_records) + number;
}

const char *string_text(int64_t number)
{
    if (!GV.data_words) return nullptr;
    return reinterpret_cast<const char *>(GV.data_words + GV.data_words[7 + number]);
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
           slot_display_name(GV.current_model, GV.cur_slot));
}

// A call whose code is not in this program: the run stops rather than go on with a value
// that was never computed.
double unavailable(uint32_t op)
{
    set_stop_request(stop_at_once);
    note_current_variable();
    const tag_opcode_info *info = opcode_info(op);
    report(0, msg_error, GetResourceString(msg_opcode_unavailable), info ? info->name : "?",
           slot_display_name(GV.current_model, GV.cur_slot));
    return missing_value;
}

void set_target_null()
{
    GR.cur_target = nullptr;
    report(0, msg_box_internal, "-");
}

// Slider holds of live mode: a held slot keeps the value it has.
double keep_if_held(double top)
{
    double *target = GR.cur_target;
    if (GV.slider_mode == 0 || !GV.held_levels || !target) return top;
    int64_t slot = target - GV.value_vector;
    if (slot < 0 || slot >= GR.n_slots || !GV.held_levels[slot]) return top;
    return *target;
}

// Forcing a test input toward its test value t, from the value now at the target.
double test_below(double t, bool strict)
{
    double current = *GR.cur_target;
    if (!strict) return t >= current ? current : t;
    if (current < t) return current;
    if (t > 0.001) return t * 0.99;
    if (t < -0.001) return t * 1.01;
    return t - 0.001;
}

double test_above(double t, bool strict)
{
    double current = *GR.cur_target;
    if (!strict) return current >= t ? current : t;
    if (current > t) return current;
    if (t > 0.001) return t * 1.01;
    if (t < -0.001) return t * 0.99;
    return t + 0.001;
}

uint8_t *constraint_flags()
{
    const tag_sym_entry *e = sym_entry(GV.current_model, GR.cur_constraint);
    if (!e || !e->constraint_bytes) return nullptr;
    return reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(e->constraint_bytes)) + GR.cur_element;
}

void constraint_line(int message, bool with_time)
{
    const char *name = element_display_name(GV.current_model, GR.cur_constraint, GR.cur_element);
    if (with_time)
        report(0, msg_info, GetResourceString(message), name, static_cast<double>(static_cast<float>(GV.time)));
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
        constraint_line(msg_consequence_failed, true);
        GV.message_counts[warning_count_kind]++;
        *flags |= flag_consequence_failing | flag_failed_once;
    } else if (*flags & flag_consequence_failing) {
        constraint_line(msg_consequence_holds, true);
        GV.message_counts[warning_count_kind]++;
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
    const int64_t object = operands[0].u32[0] + (GR.cur_target - base);
    const int64_t slot = GR.cur_target - GV.value_vector;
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
    const int64_t object = counter[0].u32[0] + (GR.cur_target - base);
    const int64_t slot = GR.cur_target - GV.value_vector;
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
        *a1 = tools_services.eval_pl_check(static_cast<int>(op), record, a1, GR.cur_element);
    else
        *a1 = tools_services.eval_pl_function(static_cast<int>(op), record, a1, GR.cur_target, GR.cur_element);
    return a1;
}

double *test_compare(const instruction_word *operands, double *sp)
{
    --sp;  // a2 stays in the cell above a1
    if (tools_services.opcode_supported(OP_TEST_COMPARE))
        tools_services.record_comparison(operands[1].ptr, GR.cur_constraint, GR.cur_element, sp,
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
        tools_services.eval_time_transition(record, top, GR.cur_target, counters);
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

// One pass over a block body from its first instruction to the end word. Returns false when
// the block left without a store (a null target, or OP_SOLVE, whose member blocks store their
// own results); else true with the top of the stack in *result, which the caller stores at
// the current target. Inlined into both callers so that a section runs in one frame with the
// dispatch in registers.
//
// The top of the stack lives in the local top, not in memory: sp points at the cell the top
// would occupy, the values below it are at sp[-1], sp[-2], ... and a push first stores the
// old top at *sp. So the memory below sp always holds the stack as a plain array would, and
// the calls that take the stack through sp flush the top (*sp = top) before and read it back
// after. An empty stack has the missing value on top, as cell 0 of a plain array would.
[[gnu::always_inline]] inline bool run_body(const instruction_word *ip, double *stack, const int32_t *counter,
                                            double *result)
{
    double *sp = stack;
    double top = missing_value;
    for (--ip;;) {
        const uint32_t op = (++ip)->u32[0];
        double a1;
        switch (op) {
        case 0:
            if (__builtin_expect(ip->u64 == 0, 1)) {  // the end word: all 64 bits zero
                *result = top;
                return true;
            }
            unrecognized_word();
            break;

        // data movement and targets
        case OP_PUSH_NUMBER: *sp++ = top; top = (++ip)->f64; break;
        case OP_PUSH_VALUE: *sp++ = top; top = *static_cast<const double *>((++ip)->ptr); break;
        case OP_PUSH_TEXT: *sp++ = top; top = from_address((++ip)->ptr); break;
        case OP_PUSH_LOOKUP: *sp++ = top; top = from_address(lookup_record((++ip)->i64)); break;
        case OP_PUSH_STRING: *sp++ = top; top = from_address(string_text((++ip)->i64)); break;
        case OP_SET_DATA_TARGET:
            GV.data_equation_flags[0] = 0;
            GV.data_equation_flags[1] = 0;
            [[fallthrough]];
        case OP_SET_TARGET:
            GR.cur_target = static_cast<double *>((++ip)->ptr);
            GR.cur_element = 0;
            if (__builtin_expect(!GR.cur_target, 0)) {
                set_target_null();
                return false;
            }
            break;
        case OP_APPLY_LOOKUP: top = lookup_interpolate(lookup_record((++ip)->i64), top); break;

        // arithmetic, comparison and logic: a1 comes from memory, a2 is the top
        case OP_ADD: top = *--sp + top; break;
        case OP_SUB: top = *--sp - top; break;
        case OP_MUL: top = *--sp * top; break;
        case OP_DIV: top = *--sp / top; break;
        case OP_RDIV: top = top / *--sp; break;
        case OP_POW:
        case OP_POWER: a1 = *--sp; top = builtin_power(a1, top); break;
        case OP_NEG: top = -top; break;
        case OP_NOT: top = top == 0.0 ? 1.0 : 0.0; break;
        case OP_EQ: top = *--sp == top ? 1.0 : 0.0; break;
        case OP_NE: top = *--sp == top ? 0.0 : 1.0; break;
        case OP_LT: top = *--sp < top ? 1.0 : 0.0; break;
        case OP_LE: top = *--sp <= top ? 1.0 : 0.0; break;
        case OP_GT: top = *--sp > top ? 1.0 : 0.0; break;
        case OP_GE: top = *--sp >= top ? 1.0 : 0.0; break;
        case OP_AND: a1 = *--sp; top = top == 0.0 || a1 == 0.0 ? 0.0 : a1; break;
        case OP_OR: a1 = *--sp; top = a1 != 0.0 || top != 0.0 ? 1.0 : a1; break;

        // control
        case OP_JUMP: ++ip; ip += ip->i64; break;
        case OP_JUMP_IF_FALSE: ++ip; a1 = top; top = *--sp; if (a1 == 0.0) ip += ip->i64; break;
        case OP_AND_JUMP: ++ip; if (top == 0.0) ip += ip->i64; else top = *--sp; break;
        case OP_OR_JUMP: ++ip; if (top == 0.0) top = *--sp; else ip += ip->i64; break;
        case OP_XIDZ_TEST: ++ip; if (top >= -1e-6 && top <= 1e-6) { top = *--sp; ip += ip->i64; } break;
        case OP_ZIDZ_TEST: ++ip; if (top >= -1e-6 && top <= 1e-6) { top = 0.0; ip += ip->i64; } break;
        case OP_HOLD_IF_FALSE: a1 = *--sp; top = a1 == 0.0 ? *GR.cur_target : top; break;
        case OP_KEEP_IF_HELD: top = keep_if_held(top); break;
        case OP_SOLVE: solve_simultaneous(GV.current_model, static_cast<void *const *>((++ip)->ptr)); return false;

        // one-argument functions
        case OP_ABS: if (0.0 > top) top = -top; break;
        case OP_ARCTAN: top = std::atan(top); break;
        case OP_COS: top = std::cos(top); break;
        case OP_COSH: top = std::cosh(top); break;
        case OP_EXP: top = std::exp(top); break;
        case OP_LN: top = std::log(top); break;
        case OP_SIN: top = std::sin(top); break;
        case OP_SINH: top = std::sinh(top); break;
        case OP_SQRT: top = std::sqrt(top); break;
        case OP_TAN: top = std::tan(top); break;
        case OP_TANH: top = std::tanh(top); break;
        case OP_ARCCOS: top = std::acos(top); break;
        case OP_ARCSIN: top = std::asin(top); break;
        case OP_INTEGER: top = top > 2e9 || top < -2e9 ? missing_value : std::trunc(top); break;
        case OP_GAMMA_LN: top = log_gamma(top); break;
        case OP_EXCELDATESERIAL_YEAR: top = date_part(date_part_year, top); break;
        case OP_EXCELDATESERIAL_MONTH_OF_YEAR: top = date_part(date_part_month, top); break;
        case OP_EXCELDATESERIAL_WEEK_OF_YEAR: top = date_part(date_part_week, top); break;
        case OP_EXCELDATESERIAL_DAY_OF_YEAR: top = date_part(date_part_day_of_year, top); break;

        // functions of several arguments: sp[0] .. are the arguments before the top
        case OP_LOG: a1 = *--sp; top = std::log(a1) / std::log(top); break;
        case OP_MAX: a1 = *--sp; top = top > a1 ? top : a1; break;
        case OP_MIN: a1 = *--sp; top = a1 > top ? top : a1; break;
        case OP_MODULO: a1 = *--sp; top = builtin_modulo(a1, top); break;
        case OP_PULSE: a1 = *--sp; top = builtin_pulse(a1, top); break;
        case OP_QUANTUM: a1 = *--sp; top = builtin_quantum(a1, top); break;
        case OP_STEP: a1 = *--sp; top = builtin_step(a1, top); break;
        case OP_TIME_BASE: a1 = *--sp; top = builtin_time_base(a1, top); break;
        case OP_MESSAGE: a1 = *--sp; top = builtin_message(to_address<const char>(a1), top); break;
        case OP_RAMP: sp -= 2; top = builtin_ramp(sp[0], sp[1], top); break;
        case OP_PULSE_TRAIN: sp -= 3; top = builtin_pulse_train(sp[0], sp[1], sp[2], top); break;
        case OP_EXCELDATESERIAL: sp -= 2; top = date_serial(sp[0], sp[1], top); break;
        case OP_LOOKUP_AREA: sp -= 2; top = lookup_area(to_address<tag_lookup_rec>(sp[0]), sp[1], top); break;
        case OP_LOOKUP_BACKWARD: a1 = *--sp; top = lookup_backward(to_address<tag_lookup_rec>(a1), top); break;
        case OP_LOOKUP_EXTRAPOLATE:
            a1 = *--sp;
            top = lookup_extrapolate(to_address<tag_lookup_rec>(a1), top);
            break;
        case OP_LOOKUP_FORWARD: a1 = *--sp; top = lookup_forward(to_address<tag_lookup_rec>(a1), top); break;
        case OP_LOOKUP_INVERT: a1 = *--sp; top = lookup_invert(to_address<tag_lookup_rec>(a1), top); break;
        case OP_LOOKUP_SLOPE: sp -= 2; top = lookup_slope(to_address<tag_lookup_rec>(sp[0]), sp[1], top); break;
        case OP_RANDOM_0_1: *sp++ = top; top = random_uniform(0, 0.0, 1.0, 0.0); break;
        case OP_RANDOM_UNIFORM: sp -= 2; top = random_uniform(0, sp[0], sp[1], top); break;
        case OP_RANDOM_NORMAL: sp -= 4; top = random_normal(0, sp[0], sp[1], sp[2], sp[3], top); break;
        case OP_RANDOM_EXPONENTIAL: sp -= 4; top = random_exponential(0, sp[0], sp[1], sp[2], sp[3], top); break;
        case OP_RANDOM_GAMMA: sp -= 5; top = random_gamma(0, sp[0], sp[1], sp[2], sp[3], sp[4], top); break;
        case OP_RANDOM_POISSON: sp -= 5; top = random_poisson(0, sp[0], sp[1], sp[2], sp[3], sp[4], top); break;
        case OP_RANDOM_TRIANGULAR:
            sp -= 5;
            top = random_triangular(0, sp[0], sp[1], sp[2], sp[3], sp[4], top);
            break;
        case OP_RANDOM_WEIBULL: sp -= 5; top = random_weibull(0, sp[0], sp[1], sp[2], sp[3], sp[4], top); break;
        case OP_RANDOM_BETA: sp -= 6; top = random_beta(0, sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], top); break;
        case OP_RANDOM_BINOMIAL:
            sp -= 6;
            top = random_binomial(0, sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], top);
            break;
        case OP_RANDOM_NEGATIVE_BINOMIAL:
            sp -= 6;
            top = random_negative_binomial(0, sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], top);
            break;
        case OP_RANDOM_LOOKUP:
            sp -= 5;
            top = random_lookup(0, to_address<tag_lookup_rec>(sp[0]), sp[1], sp[2], sp[3], sp[4], top);
            break;

        // stateful objects and queues: they take the stack through sp, so the top is flushed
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
        case OP_NET_PRESENT_VALUE:
            *sp = top;
            sp = stateful_call(op, ip + 1, sp);
            top = *sp;
            ip += 3;
            break;
        case OP_STATE_CALL:
        case OP_SINTEG_CALL:
            *sp = top;
            sp = state_form_call(op, ip + 1, sp);
            top = *sp;
            ip += 3;
            break;
        case OP_PURE_DELAY_CALL:
            *sp = top;
            sp = state_form_call(op, ip + 1, sp);
            top = *sp;
            ip += 2;
            break;
        case OP_QUEUE_AGE_OLDEST:
        case OP_QUEUE_AGE_IN_RANGE:
        case OP_QUEUE_AGE_AVERAGE:
        case OP_QUEUE_ATTRIB_MIN:
        case OP_QUEUE_ATTRIB_MAX:
        case OP_QUEUE_ATTRIB_AVERAGE:
        case OP_QUEUE_ATTRIB_IN_RANGE:
        case OP_QUEUE_ATTRIB_QUANTITY:
            *sp = top;
            sp = queue_call(op, sp);
            top = *sp;
            break;

        // model tests
        case OP_PQV_COMPARE:
        case OP_PQV_COMPARE_CHECK:
        case OP_PQV_DECAY:
        case OP_PQV_DECAY_CHECK:
        case OP_PQV_GROW:
        case OP_PQV_GROW_CHECK:
        case OP_PQV_RAMP:
        case OP_PQV_RAMP_CHECK:
        case OP_PQV_STEP:
        case OP_PQV_STEP_CHECK:
            *sp = top;
            sp = pqv_call(op, (++ip)->ptr, sp);
            top = *sp;
            break;
        case OP_BEGIN_CONSTRAINT:
            GR.cur_constraint = (++ip)->u32[0];
            GR.cur_element = 0;
            GR.cur_target = &GV.constraint_cell;
            break;
        case OP_IMPLIES_IF:
            if (!implies_if(top)) ++ip;  // a false condition ends the block at the zero word
            break;
        case OP_IMPLIES_THEN: implies_then(top); top = *--sp; break;
        case OP_WILDCARD_COMPARE:
            *sp = top;
            top = wildcard_compare(sp, static_cast<int>((++ip)->u32[0]));
            break;
        case OP_TEST_COMPARE:
            *sp = top;
            sp = test_compare(ip + 1, sp);
            top = *sp;
            ip += 2;
            break;
        case OP_TEST_TIME_TRANSITION:
        case OP_TIME_TRANSITION:
            *sp = top;
            time_transition(op, (++ip)->ptr, sp, counter);
            top = *sp;
            break;
        case OP_TEST_LT: top = test_below(top, true); break;
        case OP_TEST_LE: top = test_below(top, false); break;
        case OP_TEST_GT: top = test_above(top, true); break;
        case OP_TEST_GE: top = test_above(top, false); break;

        default: unrecognized_word(); break;
        }
    }
}

}  // namespace

void run_instructions(const instruction_word *block)
{
    double stack[interp_stack_slots];
    int32_t bound[interp_max_loops];
    int32_t counter[interp_max_loops] = {};
    const int32_t n_loops = static_cast<int32_t>(block[0].u32[0]);
    if (n_loops < 0 || n_loops > interp_max_loops) {
        report(0, msg_error, "%s", GetResourceString(msg_bad_loop_header));
        return;
    }
    for (int32_t i = 0; i < n_loops; i++) bound[i] = static_cast<int32_t>(block[1 + i].u32[0]);
    const instruction_word *body = block + 1 + n_loops;

    for (;;) {
        double top;
        if (!run_body(body, stack, counter, &top)) return;
        if (GR.cur_target) *GR.cur_target = top;

        int32_t i = n_loops - 1;
        for (; i >= 0; i--) {
            if (++counter[i] < bound[i]) break;
            counter[i] = 0;
        }
        if (i < 0) return;
    }
}

void run_instruction_list(void *const *blocks)
{
    double stack[interp_stack_slots];
    for (; *blocks; ++blocks) {
        const auto *block = static_cast<const instruction_word *>(*blocks);
        if (__builtin_expect(block[0].u32[0] != 0, 0)) {  // a block with loops (none is compiled) takes the full path
            run_instructions(block);
            continue;
        }
        double top;
        if (run_body(block + 1, stack, no_loop_counters, &top) && GR.cur_target) *GR.cur_target = top;
    }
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
