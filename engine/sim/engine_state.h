// The simulation's process-wide state: the run record `GR` here, and the simulation block
// of `GV` (engine/runtime/gv.h). Both are zero when the program starts and never freed;
// one engine job runs at a time, so the fields are read and written without locks except
// where a field says otherwise.
//
// Slot conventions: a value slot indexes the value vector GV.value_vector (the run's
// `vals`); slot 0 is TIME, slots 1 .. n_levels-1 the levels, the other variables follow.
// Every value of a run is an f64 and missing_value marks "no value".
//
// The simulation fields of GV, by group:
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
//   models         current_model (`cur_model`), parse_model
//   bookkeeping    data_cache, data_cache_pool, recompute_data, init_count, payoff_count,
//                  payoff_total, run_name, live_start_time, live_fail_time,
//                  live_save_count, save_count, live_index
//   stateful       state_objs (one per stateful slot), state_pool, state_counter,
//                  work_vec (owned: 0-4 Runge-Kutta vectors of n_levels, 5 the previous
//                  values of the simultaneous-loop test, n_slots), work_ptr (views: 0 start
//                  values, 1 full step, 2 start rates, 3 rate sums, 4 half step,
//                  5 previous simultaneous values)
//   messages       report_target, err_line, err_symbol, slot_message_mask (bit 0x20
//                  silences "above range" notes of lookups, 0x40 "below range")
//   sections       section_list[9]: 0 data, 1 rate, 2 stateful level, 3 TIME STEP,
//                  4 auxiliary, 5 initial, 6 reinitial, 7 INITIAL TIME, 8 initial TIME STEP
//   run memory     last_saved, run_lookup_block, run_text_block, run_pool, matrix_pool,
//                  random_pool, save_types, save_types_own, next_pause, pause_interval,
//                  pl_start_time; the results lock is GV.run_values_mutex (500 ms for a
//                  save, 1000 ms at the end of a run, 2000 ms in the results writer)
//   live mode      live_sim_state (`drevlin_state`: 0 off, 1 live, 2 re-simulation on the
//                  last set-up), drevlin_sens, first_init_done, the run-buffer images
//                  sess_* and the live start images drevlism_* / drevlin_start_*
#pragma once

#include <cstdint>

#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gv.h"

struct BlockPool;
struct save_record;
struct tag_random_stream;

struct tag_run_globals {
    int32_t fp_in_save;       // 1 while saving copies values: a trap then names the save
    int64_t n_slots;          // value slots: level count + the model's other slots
    int64_t n_saved;          // slots whose type marks them as saved (first save)

    // The control variables' values inside the value vector; null when the model lacks
    // one (pause_ptr: SIMULATION PAUSE is optional). Valid from set-up to the run's end.
    double *time_ptr;
    double *time_step_ptr;
    double *final_time_ptr;
    double *initial_time_ptr;
    double *saveper_ptr;
    double *pause_ptr;

    int32_t rk_substeps;      // Runge-Kutta substeps per TIME STEP, 1 to 256
    double abs_tol;           // Runge-Kutta error test, set by the first step of a run
    double rel_tol;
    double *init_snapshot;    // values before the re-initialisation check

    BlockPool *save_pool;     // the saved-value chain
    save_record *save_head;
    save_record *save_tail;
    // Run data files the runs of this program have written; never reset, so a caller tells
    // by the count before and after a run whether that run wrote its own file.
    uint32_t results_written;
    uint64_t saved_bytes;     // memory the saved-value chain has taken (run_memory.h)
    uint8_t lacked_memory;    // the run was refused or stopped for lack of memory

    tag_model_arrays_keep model_arrays_keep;

    double *trace_vals;       // level linearisation trace
    double *trace_rates;
    int64_t *trace_targets;

    int32_t pace_start_ms;    // tick count of the last pacing sleep; 0 before the first save
    double pace_owed;         // seconds of pacing owed

    uint8_t **range_state;    // range warnings per slot: 0 none, 1 above, 2 below

    // Interpreter registers. cur_target is the f64 cell the running block writes: in
    // `rates` while rate_dest is 1 (rate and stateful-level sections), else in `vals`.
    double *cur_target;
    int64_t cur_element;
    uint32_t cur_constraint;
    int32_t rate_dest;
    // 1 + the GV.section_list index of the section being run, 0 between sections. A
    // floating-point trap leaves it standing, so the run's failure knows which pass the
    // faulting equation belonged to.
    int32_t cur_section;

    // The interpreter's derived form of each section of GV.section_list (opaque, in the run
    // pool), the list each was derived from and that pool; used only while both still match.
    void *derived_sections[9];
    void *const *derived_from[9];
    BlockPool *derived_pool;

    // Instruction build buffer (8-byte instruction words): first word, cursor, end.
    void *build_first;
    void *build_cursor;
    void *build_end;
    // The piece of the run pool that finished blocks are stored in: its pool, the pools'
    // release count when it was taken (block_pool_release_count), next free byte, bytes left.
    BlockPool *store_pool;
    uint64_t store_pool_releases;
    unsigned char *store_next;
    size_t store_left;

    void *test_report_window; // window of the test-instruction reports; null when none

    // Random streams: [0] the equation list (kinds 0 and 1), [1] the sampling list.
    tag_random_stream *random_streams[2];
    BlockPool *sampling_pool; // the sampling streams; lives until that list is discarded
};

extern tag_run_globals GR;

// GV.cur_slot from the interpreter's current target: its distance from `rates` while
// rate_dest is set, else from `vals`. Called before every report that names the variable
// being computed. Belongs to the section entry points (section_entry.h).
void note_current_variable();
