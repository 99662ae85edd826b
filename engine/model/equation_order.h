// Equation ordering: a depth-first search over variables that puts every variable after
// the variables its equations read, finds loops (reporting them, or turning a loop closed
// at an all-SIMULTANEOUS variable into one iterated block) and, while the evaluation
// sections are built, appends each ordered variable's compiled blocks to the section
// being built.
//
// The state lives in GV (one ordering at a time): order_pass (-1 data, 0 auxiliary,
// 1 initial, 2 reinitial), order_building, order_test_mode, order_snapshot, order_depth,
// simul_depth, simul_list / simul_count / simul_capacity and section_accum with its count
// and capacity. A chain of dependencies deeper than 10000 variables is refused (9341).
// Callers set order_pass (and order_building) before the calls of a pass and clear the
// done and visiting bits on every symbol before a pass that needs fresh bits.
//
// Compiled form of an equation record (bytes 12..19, written by instruction generation):
// a pointer to one instruction block, or for a pair equation (head LEVEL, or a right side
// ACTIVE INITIAL, SIMULTANEOUS, SAMPLE IF TRUE or a memory function) a pointer to two
// block pointers: entry 0 the dynamic block, entry 1 the initial block.
//
// An iterated block (a simultaneous loop) is four 8-byte words in the run pool:
//   0  0 (no loop bounds)   8  opcode_simultaneous   16  null-terminated block array   24  0
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// Symbol flag bits the ordering reads and writes.
constexpr uint16_t sym_flag_mixed_kinds = 0x0002;  // elements carry their kinds in the slot kind bytes
constexpr uint16_t ord_done_aux = 0x0004;          // ordered in the auxiliary pass
constexpr uint16_t ord_done_other = 0x0008;        // ordered in the data, initial or reinitial pass
constexpr uint16_t ord_visiting = 0x0010;          // the search is inside this variable
constexpr uint16_t sym_flag_priority = 0x8000;     // ordered first when model_flag_priority is set

// Model flag byte: some variables carry sym_flag_priority.
constexpr uint8_t model_flag_priority = 0x02;

// Values of check_state.order_pass.
constexpr int32_t order_pass_data = -1;
constexpr int32_t order_pass_aux = 0;
constexpr int32_t order_pass_initial = 1;
constexpr int32_t order_pass_reinitial = 2;

// Opcode of the iterated block that solves a simultaneous loop (keep in step with the
// opcode set of the interpreter).
constexpr uint64_t opcode_simultaneous = 89;

// The one entry: takes the error and kind-3 counts as the snapshot, closes any open
// simultaneous block state and visits sym. Loops are reported (kind 23, with a trace of
// kind-1 lines naming the variables on the loop); the error count then tells the caller.
void order_variable(model_hnd model, uint32_t sym);

// Visits one variable for the current pass (the search step).
void order_visit(model_hnd model, uint32_t sym);

// Visits the variables an expression reads; a reference to skip is no dependency.
void order_walk_expr(model_hnd model, const tag_expr_node *node, uint32_t skip);

// Appends sym's compiled blocks for the current pass to the section being built; with
// only_one set, only those of the equation whose top node is top.
void append_equation_blocks(model_hnd model, uint32_t sym, int only_one, const tag_expr_node *top);

// Closes the open simultaneous block into one iterated block of the section (only while
// building; needs run_ctx->run_pool).
void emit_simultaneous_block(model_hnd model);

// Appends one block pointer to the section being built; a null block is not appended.
void section_append(void *block);
// Forgets the accumulated pointers; with release the buffer is freed too.
void section_accum_clear(int release);

int simul_list_contains(uint32_t sym);
void simul_list_add(uint32_t sym);

// Reports text (a format with one %s, the variable's display name) at sym's first
// equation: as kind 1 when trace is set, else as kind 23 (counted as an error).
void report_order_message(model_hnd model, const char *text, uint32_t sym, int trace);

// The compiled form stored in an equation record, and storing one (instruction generation
// and tests).
void *equation_compiled_form(model_hnd model, uint32_t eq_off);
void set_equation_compiled_form(model_hnd model, uint32_t eq_off, void *form);

// True when an equation with this top node and right side has a compiled pair.
bool is_pair_equation(const tag_expr_node *top, const tag_expr_node *right);
