// Section entry points: the run driver asks for whole evaluation sections of
// run_ctx->section_list, never for single equations; each entry runs the blocks of one section in
// list order through the interpreter (interp_run_section), noting the section in
// run_ctx->cur_section meanwhile. note_current_variable turns the interpreter's current target
// back into the value slot that error messages name.
//
// The rate-destination flag run_ctx->rate_dest is 1 while the rate or stateful-level section runs
// (their blocks write into run_ctx->rates, parallel to the first level-count slots of the values);
// the run's initialisation clears it, so a run that left a rate section through the
// floating-point trap does not hand it on.
//
// Slider holds (live mode, run_ctx->slider_mode not 0), applied after the rate section so that a
// held level keeps its value through the integration step:
//   bit value 2 set   every level slot i whose byte run_ctx->held_levels[i] is not 0 (one byte
//                     per value slot) gets rate 0.0
//   otherwise         every entry of run_ctx->slider_table from the last down to the second
//                     whose kind word is not 0 and whose slot is a level gets rate 0.0
// Slider table: entries of 64 bytes; the entry count (entry 0 included, which is never
// used) is the i32 at byte 16 of entry 0; an entry's value slot is the i64 at its byte 32
// and its kind the i32 at its byte 40.
#pragma once

void eval_rate_section();
void eval_stateful_level_section();  // does nothing for a model without stateful levels
void eval_time_step_section();
void eval_aux_section();
void eval_initial_section();
// Then, in live mode, the slider inputs in their initial form.
void eval_initial_time_section();
void eval_initial_time_step_section();

// run_ctx->cur_slot = the slot of run_ctx->cur_target: counted from run_ctx->rates while run_ctx->rate_dest is set,
// else from run_ctx->value_vector. Leaves cur_slot alone while there is no target.
void note_current_variable();
