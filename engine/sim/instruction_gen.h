// Instruction generation: compiles the equations of a variable into instruction blocks
// (engine/sim/instruction_words.h) and hangs them on its equation records, resolving every
// name to an absolute address of the run's vectors, a lookup number or a literal.
//
// Blocks are assembled in one build buffer (run_ctx->build_first / build_cursor / build_end,
// created with 200 words and only ever grown) and copied into run_ctx->run_pool when finished.
// A finished block is checked before it is stored: it must run on the interpreter's stack
// (at most 99 pending values, never popping an empty stack, one value at its end on every
// path) and hold only words the interpreter knows. A block that fails is refused with an
// error, so the run never starts; nothing is ever left to go wrong at run time.
//
// Compile state: the compiling thread's own check_state.order_pass (1 while an initial block
// is compiled) and check_state.state_counter (next stateful object), which build_sections
// sets on that thread (engine/model/check_state.h); the run's run_ctx->data_equation_flags[0]
// (1 while a data equation is compiled); and instr_gen below, process-wide (one compilation
// at a time).
// Needs run_ctx->value_vector and run_ctx->rates of the run, and run_ctx->run_pool.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/sim/instruction_words.h"

struct tag_expr_node;

// Argument modes of emit_variable_ref.
enum arg_mode : int32_t {
    arg_mode_value = 0,
    arg_mode_reference = 1,
    arg_mode_lookup = 3,
};

struct tag_instr_gen_state {
    int32_t test_context;  // 1 from the condition of an IMPLIES to the end of the equation
    int32_t arg_mode;      // arg_mode_...; value outside function arguments
    int32_t wildcard;      // set by a wildcard name, cleared by the next comparison
    uint32_t variable;     // symbol whose equation is compiled (its slots receive the values)
    double *target;        // the cell the block being compiled writes (its variable's first
                           // slot in `vals` or `rates`, or the constraint cell)
};
extern tag_instr_gen_state instr_gen;

// Compiles every equation of variable sym. No result: errors are reported and counted
// (kind 5), and the caller starts no run while the error count is not 0. An equation that
// raised the count is written to the log with its tree.
void crt_instr(model_hnd model, uint32_t sym);

// Appends the instructions of one expression; a null node appends nothing.
void i_expout(model_hnd model, const tag_expr_node *node);

// Appends the loop count word: 0 when the left side under top (comments and ignored nodes
// skipped) is a plain name or absent; otherwise reports 446 and writes -1.
void emit_loop_header(model_hnd model, const tag_expr_node *top);

// Appends the fetch of one named quantity by the symbol's kind and instr_gen.arg_mode.
void emit_variable_ref(model_hnd model, const tag_expr_node *name);

// The function-call forms: IF THEN ELSE, XIDZ and ZIDZ as jumps, every other function as
// its arguments followed by its opcode (and, for stateful calls, the counter and flag
// words; the caller adds the base address).
void emit_function_call(model_hnd model, const tag_expr_node *function);
void emit_call_arguments(model_hnd model, uint32_t function_sym, const tag_expr_node *function);
void emit_logical(model_hnd model, const tag_expr_node *node);
void emit_elmcount(model_hnd model, uint32_t sym);

// Grows the build buffer by 200 words, keeping the cursor at the same word index.
void grow_instr_buffer();

// Starting a block: the cursor goes to the first word of the build buffer (created when it
// does not exist yet).
void instr_begin_block();
// Appends one word.
void instr_emit_word(instruction_word word);
void instr_emit_u32(uint32_t value);
void instr_emit_i64(int64_t value);
void instr_emit_f64(double value);
void instr_emit_ptr(const void *address);
// Words written since instr_begin_block.
int64_t instr_block_length();

// Finishes the block in the build buffer (its end word already written): checks it as
// described above and copies it into the run pool. Returns the copy, or null when it was
// refused. A block too deep for the stack is always reported; any other refusal is reported
// as an error naming sym unless the error count already grew since errors_before (the
// equation's own message then says what is wrong).
instruction_word *instr_store_block(model_hnd model, uint32_t sym, int32_t errors_before);

// Results of instr_check_block.
enum block_check_result {
    block_ok = 0,
    block_too_deep = 1,   // needs more than interp_max_depth stack values
    block_malformed = 2,  // unknown word, empty-stack pop, bad jump or not one value at the end
    block_unavailable = 3,  // calls code this program does not have (interp_opcode_available)
};
// Checks a block of n_words words (end word included). max_depth receives the deepest
// stack it needs and unavailable_op the opcode behind block_unavailable (both may be null).
int instr_check_block(const instruction_word *block, int64_t n_words, int *max_depth, uint32_t *unavailable_op);
