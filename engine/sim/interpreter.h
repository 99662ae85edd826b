// The instruction interpreter: runs one compiled block (engine/sim/instruction_words.h) on
// a stack of f64 values and stores the value left on top in the block's current target.
//
// Registers (in the run context, engine/runtime/run_ctx.h): cur_target, the f64 cell the block
// writes (set by SET_TARGET, SET_DATA_TARGET and BEGIN_CONSTRAINT, read by the opcodes that
// consult the current value and by note_current_variable); cur_element, always 0 here;
// cur_constraint, the constraint being tested. They keep the last block's values until the
// next target opcode. Everything else is local to a call, so calls nest (OP_SOLVE).
//
// No opcode checks for division by zero or domain errors: during a run the floating-point
// exceptions are unmasked and the run's trap names the variable being computed. The loop
// holds no object with a destructor, so the trap's long jump may leave it at any word.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/sim/instruction_words.h"

// Runs a block built for the current model and run (its addresses point into the run's
// vectors; the generator has checked its stack use). An unrecognized word asks the run to
// stop (request 3), reports the variable being computed as an error and goes on with the
// next word. A loop header the interpreter cannot hold is reported and the block skipped.
void run_instructions(const instruction_word *block);

// Runs every block of a null-terminated list in order, as run_instructions would one by
// one, but in one frame: the inner loop of every run.
void run_instruction_list(void *const *blocks);

// Derives, once per run after the sections are built, the form the interpreter runs them
// in: per section one stream, in one block of the run pool, of 4-byte cells: handlers each
// followed by the operands it reads, with common sequences fused into one handler and runs
// of blocks of one shape made one loop. The words stay what is stored and disassembled;
// every value is the same to the bit. Without labels as values in the compiler it derives
// nothing.
void interp_derive_sections();
// Drops the derived forms (before the run pool goes).
void interp_forget_derived_sections();
// Runs section index of run_ctx->section_list: through its derived form while that was made for
// the list now there in the current run pool, else word by word.
void interp_run_section(int index);

// The body of OP_SOLVE: runs the listed blocks (a null-terminated array) round after round
// until the values after the levels settle (simul_converge), at most 100 rounds; then the
// failure is reported (1018, with TIME).
void solve_simultaneous(model_hnd model, void *const *blocks);

// 0 when op has no interpreter entry or the code it calls is not part of this program
// (the model-test evaluators); the generator refuses such blocks.
int interp_opcode_available(uint32_t op);

// The widest instruction set the interpreter's own code runs on this processor ("AVX"
// when it divides four values at once, else "SSE2"), chosen once at start: what a
// reference loop compared with it should be built for.
const char *interp_instruction_set();
