// The simulation's state: the run context `tag_run_ctx` (engine/runtime/run_ctx.h), reached
// through the thread-local pointer `run_ctx`. The main context is zero when the program
// starts and never freed; one engine job runs on it at a time, so its fields are read and
// written without locks except where a field says otherwise. A sensitivity worker runs
// its simulations on a context of its own.
//
// Slot conventions: a value slot indexes the value vector run_ctx->value_vector (the run's
// `vals`); slot 0 is TIME, slots 1 .. n_levels-1 the levels, the other variables follow.
// Every value of a run is an f64 and missing_value marks "no value".
//
// The simulation fields of the run context, by group:
//   computation    cur_slot: slot of the equation being computed (0 while the integration
//                  step runs, 1 after it and around Runge-Kutta evaluations), brought up to
//                  date from the interpreter's current target before it is reported;
//                  value_vector (`vals`), rates (entry 0 stays 1.0 so TIME integrates like a
//                  level), lookup_records (`lookup_recs`, 64 bytes a record), lookup_data
//                  (f32 points), data_words (string-table words, null when none)
//   time           time, time_step, time_plus = time + time_step/2, time_minus = time -
//                  time_step/2, final_time, initial_time, next_save, saveper; every time
//                  test compares with time_plus or time_minus, never with time itself
//   state bytes    simulation_state: 0 idle, 1 simulate command preparing, 2 finished live
//                  run on screen, 3 after a live run or re-simulation, 4 set up / after the
//                  time loop, 5 initialising, 6 time loop outside a step, 7 inside an
//                  integration step; run_state (game state), integration (1 Runge-Kutta
//                  with step control, else Euler), sim_command_kind, slider_mode and the
//                  slider tables (held_levels, slider_table, slider_pool, slider_aux),
//                  cleared by the run driver at the end of a run
//   model          model: the model whose arrays the context holds (bound by the check
//                  and by a run's set-up)
//   bookkeeping    data_cache, data_cache_pool, recompute_data, init_count, payoff_count,
//                  payoff_total, run_name, live_start_time, live_fail_time,
//                  live_save_count, save_count, live_index
//   stateful       state_objs (one per stateful slot), state_pool, state_counter,
//                  work_vec (owned: 0-4 Runge-Kutta vectors of n_levels, 5 the previous
//                  values of the simultaneous-loop test, n_slots), work_ptr (views: 0 start
//                  values, 1 full step, 2 start rates, 3 rate sums, 4 half step,
//                  5 previous simultaneous values)
//   messages       report_target, err_line, err_symbol, slot_message_mask (bit 0x20
//                  silences "above range" notes of lookups, 0x40 "below range"),
//                  lookup_note_index (lookups.cpp: the users' warning blocks, owners and
//                  names the notes find by search)
//   sections       section_list[9]: 0 data, 1 rate, 2 stateful level, 3 TIME STEP,
//                  4 auxiliary, 5 initial, 6 reinitial, 7 INITIAL TIME, 8 initial TIME STEP
//   run memory     last_saved, run_lookup_block, run_text_block, run_pool, matrix_pool,
//                  random_pool, save_types, save_types_own, next_pause, pause_interval,
//                  pl_start_time; the results lock is GV.run_values_mutex (500 ms for a
//                  save, 1000 ms at the end of a run, 2000 ms in the results writer)
//   live mode      live_state() (`drevlin_state`: 0 off, 1 live, 2 re-simulation on the
//                  last set-up), drevlin_sens, first_init_done, the run-buffer images
//                  sess_* and the live start images drevlism_* / drevlin_start_*
#pragma once

#include <cstdint>

#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_ctx.h"

// run_ctx->cur_slot from the interpreter's current target: its distance from `rates` while
// rate_dest is set, else from `vals`. Called before every report that names the variable
// being computed. Belongs to the section entry points (section_entry.h).
void note_current_variable();
