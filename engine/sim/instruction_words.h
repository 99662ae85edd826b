// The compiled form of equations: the 8-byte instruction word, the block layout, and the
// complete opcode set with the operand words and stack effect of every opcode. It is the
// contract between the instruction generator, the interpreter and the disassembler.
//
// Instruction word (8 bytes), one of:
//   opcode          u32 in the low 4 bytes; the high 4 bytes are never read
//   integer operand u32 in the low half (counters, flags, kind words, symbol offsets, node
//                   codes, loop bounds) or i64 (jump distances, lookup and string numbers)
//   f64 literal
//   64-bit address  of a value slot, a text, a record or a null-terminated block list
// The end word is 64 zero bits. The interpreter tests the whole word where it expects an
// opcode, so no opcode is 0.
//
// Block, in words:
//   0        loop count n (u32, low half); the generator always writes 0
//   1 .. n   loop bound of loop 1 .. n
//   n+1 ..   instructions: an opcode word, then its operand words, in postfix order
//   last     end word: the value on top of the stack goes to the current target
// A block starts with a target opcode (SET_TARGET, SET_DATA_TARGET, BEGIN_CONSTRAINT); the
// iterated block of a simultaneous loop is {0, OP_SOLVE, block list, 0}.
//
// Operands: a value slot is the absolute address of the variable's first slot in `vals`
// (or `rates` for the rate block of a level); a lookup is its record number in the run's
// lookup records (64 bytes each); a string variable its string number n (word 7 + n of the
// string-table words is the text's word offset in that block). A jump distance d counts
// from the distance word itself: execution goes on at (distance word) + d + 1.
//
// The stack holds f64 values; texts, lookup records and queue variables travel on it as
// raw 64-bit addresses. An opcode that pops k values sees them as a1 .. ak in push order
// (ak is the top). Comparisons give exactly 1.0 or 0.0; a condition is true when it is not
// 0.0 (NaN is true).
//
// Stateful calls carry three operand words: object counter c, initial-pass flag f (1 in an
// initial block) and base address b (the variable's first slot). The object of the element
// computed is c + (current target - b) / 8. They pop pops_initial values when f is 1 and
// pops values when f is 0, and push one result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

union instruction_word {
    uint64_t u64;
    int64_t i64;
    double f64;
    void *ptr;
    uint32_t u32[2];  // u32[0] is the low half (the engine runs little-endian only)
};
static_assert(sizeof(instruction_word) == 8);

// The interpreter's evaluation stack: slot 0 is never written by a push, so a block may
// hold at most this many values at once. The generator refuses a block that needs more.
constexpr int interp_stack_slots = 100;
constexpr int interp_max_depth = interp_stack_slots - 1;
// Loop bounds a block header may carry.
constexpr int interp_max_loops = 8;

// Every opcode of the interpreter; keep in step with opcode_table below.
enum opcode : uint32_t {
    OP_TEST_TIME_TRANSITION = 2,
    OP_PUSH_NUMBER = 3,
    OP_BEGIN_CONSTRAINT = 4,
    OP_TIME_TRANSITION = 6,
    OP_ABS = 7,
    OP_PURE_DELAY_CALL = 8,
    OP_AND_JUMP = 10,
    OP_ARCTAN = 11,
    OP_IMPLIES_IF = 12,
    OP_COS = 13,
    OP_COSH = 14,
    OP_DIV = 17,
    OP_EQ = 18,
    OP_EXP = 19,
    OP_POW = 20,
    OP_JUMP_IF_FALSE = 23,  // also the function code of IF THEN ELSE
    OP_GE = 24,
    OP_GT = 25,
    OP_STATE_CALL = 26,
    OP_IMPLIES_THEN = 27,
    OP_INTEGER = 28,
    OP_JUMP = 30,
    OP_LE = 31,
    OP_LN = 32,
    OP_LOG = 33,
    OP_LOOKUP_AREA = 34,
    OP_LOOKUP_BACKWARD = 35,
    OP_LOOKUP_EXTRAPOLATE = 36,
    OP_LOOKUP_FORWARD = 37,
    OP_LT = 38,
    OP_MAX = 40,
    OP_MESSAGE = 41,
    OP_MIN = 42,
    OP_SUB = 43,
    OP_MODULO = 44,
    OP_NE = 45,
    OP_NOT = 46,
    OP_OR_JUMP = 47,
    OP_ADD = 48,
    OP_POWER = 49,
    OP_PULSE = 50,
    OP_QUANTUM = 51,
    OP_RAMP = 52,
    OP_RANDOM_0_1 = 53,
    OP_RANDOM_BETA = 54,
    OP_RANDOM_BINOMIAL = 55,
    OP_RANDOM_EXPONENTIAL = 56,
    OP_RANDOM_GAMMA = 57,
    OP_RANDOM_NORMAL = 58,
    OP_RANDOM_POISSON = 59,
    OP_RANDOM_TRIANGULAR = 60,
    OP_RANDOM_UNIFORM = 61,
    OP_RANDOM_WEIBULL = 62,
    OP_SIN = 64,
    OP_SINH = 65,
    OP_SINTEG_CALL = 66,
    OP_SQRT = 67,
    OP_STEP = 68,
    OP_RDIV = 69,
    OP_APPLY_LOOKUP = 70,
    OP_TAN = 71,
    OP_TANH = 72,
    OP_TEST_GE = 73,
    OP_TEST_GT = 74,
    OP_MUL = 75,
    OP_TIME_BASE = 76,
    OP_TEST_LE = 78,
    OP_TEST_LT = 79,
    OP_NEG = 80,
    OP_HOLD_IF_FALSE = 81,
    OP_XIDZ_TEST = 82,  // also the function code of XIDZ
    OP_ZIDZ_TEST = 84,  // also the function code of ZIDZ
    OP_PUSH_TEXT = 86,
    OP_PUSH_LOOKUP = 87,
    OP_SOLVE = 89,
    OP_PUSH_STRING = 90,
    OP_KEEP_IF_HELD = 93,
    OP_KEEP_GAME_VALUE = 94,  // compiled only for games, after each GAME equation
    OP_SET_DATA_TARGET = 98,
    OP_PUSH_VALUE = 99,
    OP_SET_TARGET = 100,
    OP_WILDCARD_COMPARE = 103,
    OP_RANDOM_NEGATIVE_BINOMIAL = 104,
    OP_TEST_COMPARE = 105,
    OP_PQV_COMPARE = 107,
    OP_PQV_COMPARE_CHECK = 108,
    OP_PQV_DECAY = 109,
    OP_PQV_DECAY_CHECK = 110,
    OP_PQV_GROW = 111,
    OP_PQV_GROW_CHECK = 112,
    OP_PQV_RAMP = 113,
    OP_PQV_RAMP_CHECK = 114,
    OP_PQV_STEP = 115,
    OP_PQV_STEP_CHECK = 116,
    OP_AND = 117,
    OP_OR = 118,
    OP_RANDOM_LOOKUP = 120,
    OP_ARCCOS = 123,
    OP_ARCSIN = 124,
    OP_DELAY_MATERIAL = 130,
    OP_DELAY_INFORMATION = 131,
    OP_DELAY_FIXED = 132,
    OP_QUEUE_FIFO = 133,
    OP_QUEUE_FIFO_ATTRIB = 134,
    OP_DELAY_N = 135,
    OP_DELAY_PROFILE = 136,
    OP_QUEUE_AGE_OLDEST = 137,
    OP_QUEUE_AGE_IN_RANGE = 138,
    OP_QUEUE_AGE_AVERAGE = 139,
    OP_QUEUE_ATTRIB_MIN = 140,
    OP_QUEUE_ATTRIB_MAX = 141,
    OP_QUEUE_ATTRIB_AVERAGE = 142,
    OP_QUEUE_ATTRIB_IN_RANGE = 143,
    OP_QUEUE_ATTRIB_QUANTITY = 144,
    OP_SMOOTH_N = 145,
    OP_PULSE_TRAIN = 147,
    OP_GAMMA_LN = 148,
    OP_LOOKUP_INVERT = 153,
    OP_DELAY_CONVEYOR = 154,
    OP_DELAY_BATCH = 157,
    OP_LOOKUP_SLOPE = 158,
    OP_DEPRECIATE_BY_SCHEDULE = 160,
    OP_DEPRECIATE_STRAIGHTLINE = 161,
    OP_NET_PRESENT_VALUE = 162,
    OP_EXCELDATESERIAL_YEAR = 190,
    OP_EXCELDATESERIAL_MONTH_OF_YEAR = 191,
    OP_EXCELDATESERIAL = 196,
    OP_EXCELDATESERIAL_DAY_OF_YEAR = 197,
    OP_EXCELDATESERIAL_WEEK_OF_YEAR = 199,
};

// Words the generator writes that the interpreter has no entry for; a block holding one
// cannot run, so the generator refuses every equation that needs one.
enum non_opcode_word : uint32_t {
    WORD_DATA_END = 1,       // end of a data-equation body
    WORD_SHIFT_IF_TRUE = 63, // function code of SHIFT IF TRUE
    WORD_SOLVE_ALT = 95,
    WORD_DATA_READ = 97,     // value read inside a data equation
    WORD_DATA_READ_ALT = 101,
};

// Opcodes lie in 2 .. 199; every other number, and every number of that range without a
// table row, is an unrecognized command.
constexpr uint32_t first_opcode = 2;
constexpr uint32_t last_opcode = 199;

// How an opcode moves the instruction position and the stack beyond its plain effect.
enum opcode_form : uint8_t {
    form_plain,           // pops, then pushes
    form_jump,            // unconditional jump
    form_jump_if_false,   // pops the condition; jumps when it was 0
    form_keep_or_jump,    // AND_JUMP / OR_JUMP: jumps keeping the top, else pops it
    form_pop_and_jump,    // XIDZ_TEST: jumps after popping, else goes on unchanged
    form_set_and_jump,    // ZIDZ_TEST: jumps after setting the top, else goes on
    form_implies_if,      // its zero operand ends the block when the top is 0
    form_solve,           // leaves the block at once, storing nothing
    form_stateful,        // pops pops_initial (flag word 1) or pops (flag word 0)
};

// What an operand word holds (for the disassembler and the block check).
enum operand_kind : uint8_t {
    opnd_none,
    opnd_f64,
    opnd_slot,      // address of a value slot
    opnd_text,      // address of a NUL-terminated text
    opnd_lookup,    // lookup record number (i64)
    opnd_string,    // string number (i64)
    opnd_distance,  // jump distance (i64)
    opnd_u32,       // counter, flag or kind word
    opnd_symbol,    // symbol offset (u32)
    opnd_opcode,    // a comparison opcode (u32)
    opnd_node_code, // a node code (u32)
    opnd_record,    // address of an opaque record
    opnd_blocks,    // address of a null-terminated array of block addresses
    opnd_zero,      // one zero word
};

struct tag_opcode_info {
    uint16_t op;
    uint8_t form;
    uint8_t pops;
    uint8_t pushes;
    uint8_t pops_initial;  // form_stateful only
    uint8_t n_operands;
    uint8_t operands[3];
    const char *name;
};

// One row per opcode, in ascending opcode order.
inline constexpr tag_opcode_info opcode_table[] = {
    {OP_TEST_TIME_TRANSITION, form_plain, 1, 1, 0, 1, {opnd_record}, "TEST_TIME_TRANSITION"},
    {OP_PUSH_NUMBER, form_plain, 0, 1, 0, 1, {opnd_f64}, "PUSH_NUMBER"},
    {OP_BEGIN_CONSTRAINT, form_plain, 0, 0, 0, 1, {opnd_symbol}, "BEGIN_CONSTRAINT"},
    {OP_TIME_TRANSITION, form_plain, 1, 1, 0, 1, {opnd_record}, "TIME_TRANSITION"},
    {OP_ABS, form_plain, 1, 1, 0, 0, {}, "ABS"},
    {OP_PURE_DELAY_CALL, form_plain, 2, 1, 0, 2, {opnd_u32, opnd_slot}, "PURE_DELAY_CALL"},
    {OP_AND_JUMP, form_keep_or_jump, 1, 0, 0, 1, {opnd_distance}, "AND_JUMP"},
    {OP_ARCTAN, form_plain, 1, 1, 0, 0, {}, "ARCTAN"},
    {OP_IMPLIES_IF, form_implies_if, 0, 0, 0, 1, {opnd_zero}, "IMPLIES_IF"},
    {OP_COS, form_plain, 1, 1, 0, 0, {}, "COS"},
    {OP_COSH, form_plain, 1, 1, 0, 0, {}, "COSH"},
    {OP_DIV, form_plain, 2, 1, 0, 0, {}, "DIV"},
    {OP_EQ, form_plain, 2, 1, 0, 0, {}, "EQ"},
    {OP_EXP, form_plain, 1, 1, 0, 0, {}, "EXP"},
    {OP_POW, form_plain, 2, 1, 0, 0, {}, "POW"},
    {OP_JUMP_IF_FALSE, form_jump_if_false, 1, 0, 0, 1, {opnd_distance}, "JUMP_IF_FALSE"},
    {OP_GE, form_plain, 2, 1, 0, 0, {}, "GE"},
    {OP_GT, form_plain, 2, 1, 0, 0, {}, "GT"},
    {OP_STATE_CALL, form_plain, 3, 1, 0, 3, {opnd_u32, opnd_u32, opnd_slot}, "STATE_CALL"},
    {OP_IMPLIES_THEN, form_plain, 1, 0, 0, 0, {}, "IMPLIES_THEN"},
    {OP_INTEGER, form_plain, 1, 1, 0, 0, {}, "INTEGER"},
    {OP_JUMP, form_jump, 0, 0, 0, 1, {opnd_distance}, "JUMP"},
    {OP_LE, form_plain, 2, 1, 0, 0, {}, "LE"},
    {OP_LN, form_plain, 1, 1, 0, 0, {}, "LN"},
    {OP_LOG, form_plain, 2, 1, 0, 0, {}, "LOG"},
    {OP_LOOKUP_AREA, form_plain, 3, 1, 0, 0, {}, "LOOKUP AREA"},
    {OP_LOOKUP_BACKWARD, form_plain, 2, 1, 0, 0, {}, "LOOKUP BACKWARD"},
    {OP_LOOKUP_EXTRAPOLATE, form_plain, 2, 1, 0, 0, {}, "LOOKUP EXTRAPOLATE"},
    {OP_LOOKUP_FORWARD, form_plain, 2, 1, 0, 0, {}, "LOOKUP FORWARD"},
    {OP_LT, form_plain, 2, 1, 0, 0, {}, "LT"},
    {OP_MAX, form_plain, 2, 1, 0, 0, {}, "MAX"},
    {OP_MESSAGE, form_plain, 2, 1, 0, 0, {}, "MESSAGE"},
    {OP_MIN, form_plain, 2, 1, 0, 0, {}, "MIN"},
    {OP_SUB, form_plain, 2, 1, 0, 0, {}, "SUB"},
    {OP_MODULO, form_plain, 2, 1, 0, 0, {}, "MODULO"},
    {OP_NE, form_plain, 2, 1, 0, 0, {}, "NE"},
    {OP_NOT, form_plain, 1, 1, 0, 0, {}, "NOT"},
    {OP_OR_JUMP, form_keep_or_jump, 1, 0, 0, 1, {opnd_distance}, "OR_JUMP"},
    {OP_ADD, form_plain, 2, 1, 0, 0, {}, "ADD"},
    {OP_POWER, form_plain, 2, 1, 0, 0, {}, "POWER"},
    {OP_PULSE, form_plain, 2, 1, 0, 0, {}, "PULSE"},
    {OP_QUANTUM, form_plain, 2, 1, 0, 0, {}, "QUANTUM"},
    {OP_RAMP, form_plain, 3, 1, 0, 0, {}, "RAMP"},
    {OP_RANDOM_0_1, form_plain, 0, 1, 0, 0, {}, "RANDOM 0 1"},
    {OP_RANDOM_BETA, form_plain, 7, 1, 0, 0, {}, "RANDOM BETA"},
    {OP_RANDOM_BINOMIAL, form_plain, 7, 1, 0, 0, {}, "RANDOM BINOMIAL"},
    {OP_RANDOM_EXPONENTIAL, form_plain, 5, 1, 0, 0, {}, "RANDOM EXPONENTIAL"},
    {OP_RANDOM_GAMMA, form_plain, 6, 1, 0, 0, {}, "RANDOM GAMMA"},
    {OP_RANDOM_NORMAL, form_plain, 5, 1, 0, 0, {}, "RANDOM NORMAL"},
    {OP_RANDOM_POISSON, form_plain, 6, 1, 0, 0, {}, "RANDOM POISSON"},
    {OP_RANDOM_TRIANGULAR, form_plain, 6, 1, 0, 0, {}, "RANDOM TRIANGULAR"},
    {OP_RANDOM_UNIFORM, form_plain, 3, 1, 0, 0, {}, "RANDOM UNIFORM"},
    {OP_RANDOM_WEIBULL, form_plain, 6, 1, 0, 0, {}, "RANDOM WEIBULL"},
    {OP_SIN, form_plain, 1, 1, 0, 0, {}, "SIN"},
    {OP_SINH, form_plain, 1, 1, 0, 0, {}, "SINH"},
    {OP_SINTEG_CALL, form_plain, 6, 1, 0, 3, {opnd_u32, opnd_u32, opnd_slot}, "SINTEG_CALL"},
    {OP_SQRT, form_plain, 1, 1, 0, 0, {}, "SQRT"},
    {OP_STEP, form_plain, 2, 1, 0, 0, {}, "STEP"},
    {OP_RDIV, form_plain, 2, 1, 0, 0, {}, "RDIV"},
    {OP_APPLY_LOOKUP, form_plain, 1, 1, 0, 1, {opnd_lookup}, "APPLY_LOOKUP"},
    {OP_TAN, form_plain, 1, 1, 0, 0, {}, "TAN"},
    {OP_TANH, form_plain, 1, 1, 0, 0, {}, "TANH"},
    {OP_TEST_GE, form_plain, 1, 1, 0, 0, {}, "TEST_GE"},
    {OP_TEST_GT, form_plain, 1, 1, 0, 0, {}, "TEST_GT"},
    {OP_MUL, form_plain, 2, 1, 0, 0, {}, "MUL"},
    {OP_TIME_BASE, form_plain, 2, 1, 0, 0, {}, "TIME BASE"},
    {OP_TEST_LE, form_plain, 1, 1, 0, 0, {}, "TEST_LE"},
    {OP_TEST_LT, form_plain, 1, 1, 0, 0, {}, "TEST_LT"},
    {OP_NEG, form_plain, 1, 1, 0, 0, {}, "NEG"},
    {OP_HOLD_IF_FALSE, form_plain, 2, 1, 0, 0, {}, "HOLD_IF_FALSE"},
    {OP_XIDZ_TEST, form_pop_and_jump, 1, 1, 0, 1, {opnd_distance}, "XIDZ_TEST"},
    {OP_ZIDZ_TEST, form_set_and_jump, 1, 1, 0, 1, {opnd_distance}, "ZIDZ_TEST"},
    {OP_PUSH_TEXT, form_plain, 0, 1, 0, 1, {opnd_text}, "PUSH_TEXT"},
    {OP_PUSH_LOOKUP, form_plain, 0, 1, 0, 1, {opnd_lookup}, "PUSH_LOOKUP"},
    {OP_SOLVE, form_solve, 0, 0, 0, 1, {opnd_blocks}, "SOLVE"},
    {OP_PUSH_STRING, form_plain, 0, 1, 0, 1, {opnd_string}, "PUSH_STRING"},
    {OP_KEEP_IF_HELD, form_plain, 1, 1, 0, 0, {}, "KEEP_IF_HELD"},
    {OP_KEEP_GAME_VALUE, form_plain, 1, 1, 0, 0, {}, "KEEP_GAME_VALUE"},
    {OP_SET_DATA_TARGET, form_plain, 0, 0, 0, 1, {opnd_slot}, "SET_DATA_TARGET"},
    {OP_PUSH_VALUE, form_plain, 0, 1, 0, 1, {opnd_slot}, "PUSH_VALUE"},
    {OP_SET_TARGET, form_plain, 0, 0, 0, 1, {opnd_slot}, "SET_TARGET"},
    {OP_WILDCARD_COMPARE, form_plain, 1, 1, 0, 1, {opnd_opcode}, "WILDCARD_COMPARE"},
    {OP_RANDOM_NEGATIVE_BINOMIAL, form_plain, 7, 1, 0, 0, {}, "RANDOM NEGATIVE BINOMIAL"},
    {OP_TEST_COMPARE, form_plain, 2, 1, 0, 2, {opnd_node_code, opnd_record}, "TEST_COMPARE"},
    {OP_PQV_COMPARE, form_plain, 5, 1, 0, 1, {opnd_record}, "PQV COMPARE"},
    {OP_PQV_COMPARE_CHECK, form_plain, 6, 1, 0, 1, {opnd_record}, "PQV COMPARE CHECK"},
    {OP_PQV_DECAY, form_plain, 4, 1, 0, 1, {opnd_record}, "PQV DECAY"},
    {OP_PQV_DECAY_CHECK, form_plain, 5, 1, 0, 1, {opnd_record}, "PQV DECAY CHECK"},
    {OP_PQV_GROW, form_plain, 4, 1, 0, 1, {opnd_record}, "PQV GROW"},
    {OP_PQV_GROW_CHECK, form_plain, 5, 1, 0, 1, {opnd_record}, "PQV GROW CHECK"},
    {OP_PQV_RAMP, form_plain, 5, 1, 0, 1, {opnd_record}, "PQV RAMP"},
    {OP_PQV_RAMP_CHECK, form_plain, 6, 1, 0, 1, {opnd_record}, "PQV RAMP CHECK"},
    {OP_PQV_STEP, form_plain, 4, 1, 0, 1, {opnd_record}, "PQV STEP"},
    {OP_PQV_STEP_CHECK, form_plain, 5, 1, 0, 1, {opnd_record}, "PQV STEP CHECK"},
    {OP_AND, form_plain, 2, 1, 0, 0, {}, "AND"},
    {OP_OR, form_plain, 2, 1, 0, 0, {}, "OR"},
    {OP_RANDOM_LOOKUP, form_plain, 6, 1, 0, 0, {}, "RANDOM LOOKUP"},
    {OP_ARCCOS, form_plain, 1, 1, 0, 0, {}, "ARCCOS"},
    {OP_ARCSIN, form_plain, 1, 1, 0, 0, {}, "ARCSIN"},
    {OP_DELAY_MATERIAL, form_stateful, 2, 1, 2, 3, {opnd_u32, opnd_u32, opnd_slot}, "DELAY MATERIAL"},
    {OP_DELAY_INFORMATION, form_stateful, 2, 1, 1, 3, {opnd_u32, opnd_u32, opnd_slot}, "DELAY INFORMATION"},
    {OP_DELAY_FIXED, form_stateful, 1, 1, 2, 3, {opnd_u32, opnd_u32, opnd_slot}, "DELAY FIXED"},
    {OP_QUEUE_FIFO, form_stateful, 2, 1, 3, 3, {opnd_u32, opnd_u32, opnd_slot}, "QUEUE FIFO"},
    {OP_QUEUE_FIFO_ATTRIB, form_stateful, 4, 1, 5, 3, {opnd_u32, opnd_u32, opnd_slot}, "QUEUE FIFO ATTRIB"},
    {OP_DELAY_N, form_stateful, 2, 1, 2, 3, {opnd_u32, opnd_u32, opnd_slot}, "DELAY N"},
    {OP_DELAY_PROFILE, form_stateful, 3, 1, 2, 3, {opnd_u32, opnd_u32, opnd_slot}, "DELAY PROFILE"},
    {OP_QUEUE_AGE_OLDEST, form_plain, 1, 1, 0, 0, {}, "QUEUE AGE OLDEST"},
    {OP_QUEUE_AGE_IN_RANGE, form_plain, 3, 1, 0, 0, {}, "QUEUE AGE IN RANGE"},
    {OP_QUEUE_AGE_AVERAGE, form_plain, 2, 1, 0, 0, {}, "QUEUE AGE AVERAGE"},
    {OP_QUEUE_ATTRIB_MIN, form_plain, 1, 1, 0, 0, {}, "QUEUE ATTRIB MIN"},
    {OP_QUEUE_ATTRIB_MAX, form_plain, 1, 1, 0, 0, {}, "QUEUE ATTRIB MAX"},
    {OP_QUEUE_ATTRIB_AVERAGE, form_plain, 2, 1, 0, 0, {}, "QUEUE ATTRIB AVERAGE"},
    {OP_QUEUE_ATTRIB_IN_RANGE, form_plain, 3, 1, 0, 0, {}, "QUEUE ATTRIB IN RANGE"},
    {OP_QUEUE_ATTRIB_QUANTITY, form_plain, 2, 1, 0, 0, {}, "QUEUE ATTRIB QUANTITY"},
    {OP_SMOOTH_N, form_stateful, 2, 1, 2, 3, {opnd_u32, opnd_u32, opnd_slot}, "SMOOTH N"},
    {OP_PULSE_TRAIN, form_plain, 4, 1, 0, 0, {}, "PULSE TRAIN"},
    {OP_GAMMA_LN, form_plain, 1, 1, 0, 0, {}, "GAMMA LN"},
    {OP_LOOKUP_INVERT, form_plain, 2, 1, 0, 0, {}, "LOOKUP INVERT"},
    {OP_DELAY_CONVEYOR, form_stateful, 3, 1, 3, 3, {opnd_u32, opnd_u32, opnd_slot}, "DELAY CONVEYOR"},
    {OP_DELAY_BATCH, form_stateful, 3, 1, 3, 3, {opnd_u32, opnd_u32, opnd_slot}, "DELAY BATCH"},
    {OP_LOOKUP_SLOPE, form_plain, 3, 1, 0, 0, {}, "LOOKUP SLOPE"},
    {OP_DEPRECIATE_BY_SCHEDULE, form_stateful, 1, 1, 4, 3, {opnd_u32, opnd_u32, opnd_slot}, "DEPRECIATE BY SCHEDULE"},
    {OP_DEPRECIATE_STRAIGHTLINE, form_stateful, 1, 1, 3, 3, {opnd_u32, opnd_u32, opnd_slot}, "DEPRECIATE STRAIGHTLINE"},
    {OP_NET_PRESENT_VALUE, form_stateful, 2, 1, 3, 3, {opnd_u32, opnd_u32, opnd_slot}, "NET PRESENT VALUE"},
    {OP_EXCELDATESERIAL_YEAR, form_plain, 1, 1, 0, 0, {}, "EXCELDATESERIAL_YEAR"},
    {OP_EXCELDATESERIAL_MONTH_OF_YEAR, form_plain, 1, 1, 0, 0, {}, "EXCELDATESERIAL_MONTH_OF_YEAR"},
    {OP_EXCELDATESERIAL, form_plain, 3, 1, 0, 0, {}, "EXCELDATESERIAL"},
    {OP_EXCELDATESERIAL_DAY_OF_YEAR, form_plain, 1, 1, 0, 0, {}, "EXCELDATESERIAL_DAY_OF_YEAR"},
    {OP_EXCELDATESERIAL_WEEK_OF_YEAR, form_plain, 1, 1, 0, 0, {}, "EXCELDATESERIAL_WEEK_OF_YEAR"},
};
constexpr int n_opcodes = 129;
static_assert(std::size(opcode_table) == n_opcodes);

namespace opcode_detail {
constexpr bool table_in_order()
{
    for (size_t i = 0; i < std::size(opcode_table); i++) {
        const tag_opcode_info &row = opcode_table[i];
        if (row.op < first_opcode || row.op > last_opcode) return false;
        if (i > 0 && row.op <= opcode_table[i - 1].op) return false;
        if (row.n_operands > 3 || !row.name) return false;
        for (int k = row.n_operands; k < 3; k++)
            if (row.operands[k] != opnd_none) return false;
    }
    return true;
}

struct opcode_index {
    int16_t row_of[last_opcode + 1];  // more than 127 rows
};
constexpr opcode_index make_index()
{
    opcode_index index{};
    for (auto &r : index.row_of) r = -1;
    for (size_t i = 0; i < std::size(opcode_table); i++) index.row_of[opcode_table[i].op] = static_cast<int16_t>(i);
    return index;
}
inline constexpr opcode_index index = make_index();
}  // namespace opcode_detail

static_assert(opcode_detail::table_in_order(), "opcode_table must list each opcode once, in ascending order");

// The row of an opcode; null for a word the interpreter has no entry for.
constexpr const tag_opcode_info *opcode_info(uint32_t op)
{
    if (op > last_opcode) return nullptr;
    int row = opcode_detail::index.row_of[op];
    return row < 0 ? nullptr : &opcode_table[row];
}

static_assert(opcode_info(OP_PUSH_NUMBER)->n_operands == 1);
static_assert(!opcode_info(WORD_DATA_READ) && !opcode_info(WORD_SHIFT_IF_TRUE) && !opcode_info(WORD_DATA_END));
static_assert(opcode_info(OP_EXCELDATESERIAL_WEEK_OF_YEAR)->op == last_opcode);
