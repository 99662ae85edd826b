// The run context: everything one simulation reads and writes while it runs (its value
// vector, rates, lookups, times, compiled sections, stateful objects, saves, interpreter
// registers). Each simulating thread reaches its context through the one thread-local
// pointer `run_ctx`; every thread starts on the program's main context, so code that never
// asks for another sees one program-wide record. Process-wide things (locks, settings,
// the model's tables, message counters) stay in `GV`.
//
// A function that reads many fields loads the pointer once (`tag_run_ctx *rc = run_ctx;`),
// since a call between two uses may not be assumed to leave it alone. engine/sim/
// engine_state.h explains the simulation fields by group.
#pragma once

#include <cstddef>
#include <cstdint>

struct BlockPool;
struct save_record;
struct tag_hblk_head;
struct tag_random_stream;
struct tag_state_obj;
typedef tag_hblk_head **model_hnd;

// The model's own run arrays, kept aside while a run works on its copies.
struct tag_model_arrays_keep {
    double *values;
    void *lookup_recs;
    tag_hblk_head **lookup_block;
    tag_hblk_head **text_block;
};

struct tag_run_ctx {
    // --- the run's arrays (the model check fills the main context's lookup records) ---
    // The model whose arrays these are: bound by the check that makes them and by a run's
    // set-up, forgotten when that model is freed. What a run reads of its model (names,
    // slot kinds, settings) it reads from here, so that it never mixes one model's values
    // with another's tables; a worker's context copies it.
    model_hnd model;
    uint8_t simulation_state;
    double *value_vector;
    void *lookup_records;          // the model's lookup records after a check (64 bytes each)
    tag_hblk_head **lookup_block;  // the lookup data block the check filled (f32 points)
    BlockPool *run_pool;           // the run's pool: section arrays and simultaneous blocks
    void **section_list[9];        // null-terminated arrays of compiled blocks (eval_sections.h)

    // --- simulation ---
    int64_t cur_slot;              // slot of the equation being computed
    double *rates;                 // n_levels entries; entry 0 stays 1.0 (TIME)
    float *lookup_data;            // the run's lookup points
    uint32_t *data_words;          // the run's string-table words; null when none
    double time, time_step, time_plus, time_minus;
    double final_time, initial_time, next_save, saveper;
    uint8_t run_state;             // game state; 0 when no game runs
    uint8_t integration;           // 1 Runge-Kutta with step control, else Euler
    uint8_t sim_command_kind;      // 1 ordinary; 3, 4, 5 the other simulate commands
    int32_t slider_mode;           // bits 1 and 2: how held levels zero their rates
    uint8_t *held_levels;          // slider code: one byte per level, non-zero = held
    void *slider_table;
    BlockPool *slider_pool;
    void *slider_aux;
    void *data_cache;              // current external-data cache record
    BlockPool *data_cache_pool;
    uint8_t recompute_data;
    int32_t init_count;            // initialisations made so far
    int32_t payoff_count;
    double payoff_total;           // reset at the start of simulate
    char *run_name;                // base name of the run being made (run_pool)
    double live_start_time;
    double live_fail_time;
    int32_t live_save_count;
    int32_t save_count;            // saves made in this run
    uint8_t save_lost;             // a save was skipped: the run does not report success
    int32_t live_index;            // dataset of the live series buffers; -1 none
    tag_state_obj **state_objs;    // one per stateful slot
    BlockPool *state_pool;
    double *work_vec[6];           // owned: 0-4 Runge-Kutta, 5 simultaneous previous values
    double *work_ptr[6];           // views the step code reads the work vectors through
    int64_t report_target;         // where run messages go
    uint8_t *slot_message_mask;    // one byte per slot: 0x20/0x40 silence lookup range notes
    void *lookup_note_index;       // where range notes find their block and lookup (lookups.cpp);
                                   // in run_pool, null until needed and whenever flags are bound
    double *last_saved;            // every slot's value at the last save
    tag_hblk_head **run_lookup_block;  // the run's copies of the model's lookup and
    tag_hblk_head **run_text_block;    // string-table blocks
    BlockPool *matrix_pool; // matrices that outlive a run
    BlockPool *random_pool; // random streams of equations and saved states
    uint8_t *save_types;           // per-slot type deciding saving
    uint8_t *save_types_own;       // owned copy when a save list applies
    double next_pause, pause_interval;
    double pl_start_time;
    uint32_t plausor_current_test;  // the constraint a test run of mode 2 or more compiles
    uint8_t plausor_output;         // 1 while the test runner simulates: violations go to
                                    // the text output channel, its report
    uint8_t drevlin_sens;          // 0 none; 1, 2 live mode with a sensitivity file
    uint8_t first_init_done;       // set by the first initialisation outside live mode
    uint8_t silent_run;            // 1 while the run shows no progress (live re-runs)
    uint8_t live_run_on_disk;      // 1 while a live run writes its run data file to disk (a run
                                   // under a chosen name); other live runs write into memory
    double *sess_vals;             // run-buffer images every run starts from
    void *sess_lookup_recs;
    tag_hblk_head **sess_lookup_block;
    tag_hblk_head **sess_text_block;
    char *sess_header_text;
    uint32_t sess_arrays;          // arrays_serial of the model arrays the run buffers were made from
    double *drevlism_start_level_hndl;  // live-mode start images, freed at the end of a run
    void *drevlism_start_tab_hndl;
    tag_hblk_head **drevlin_start_lookup_block;
    tag_hblk_head **drevlin_start_text_block;

    // instruction generation and interpreter (engine/sim/instruction_gen.h, interpreter.h)
    int32_t data_equation_flags[2];  // [0] 1 while a data equation is compiled; cleared by
                                     // OP_SET_DATA_TARGET with the word after it
    double constraint_cell;          // result cell of every constraint block

    // --- run record: control variables, saves, interpreter registers, random streams ---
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
    // The run's limit for its saved values in megabytes, 0 for half the physical memory:
    // the caller's "RunMemoryLimit" preference, which simulate and resimulate are given.
    int64_t memory_limit_mb;
    uint8_t lacked_memory;    // the run was refused or stopped for lack of memory
    // The last plain simulate command: 1 when its run went to its end and reported no
    // error (run_simulation_command), and the TIME it ended at.
    uint8_t run_finished;
    double run_end_time;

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
    // 1 + the run_ctx->section_list index of the section being run, 0 between sections. A
    // floating-point trap leaves it standing, so the run's failure knows which pass the
    // faulting equation belonged to.
    int32_t cur_section;
    // 1 while initialise_run computes the auxiliaries of the initial time after the initial
    // sections, 0 otherwise: a fault in that pass keeps what those sections computed.
    int32_t initial_pass;

    // The interpreter's derived form of each section of run_ctx->section_list (opaque, in the run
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

    // --- a sensitivity worker's context (both null on the main context) ---
    // Set non-zero (atomically) by the pool to end the worker's simulation at its next
    // stop test, which then never asks the user.
    const int32_t *worker_stop;
    void *sens_recording;     // the worker's own record buffers (the sensitivity tools')
};

// The context of the program's main thread and of every thread that has not switched.
// Rule: one simulation at a time runs on main_run_ctx. A thread that runs a simulation
// while another may run one makes a context of its own and switches run_ctx to it (the
// sensitivity workers do). A job handed over by run_in_thread runs on main_run_ctx while
// the main thread waits for it; the live worker runs on it too, so no other simulation may
// start on the main context while live mode is on. Debug builds check it (main_ctx_run.h).
extern tag_run_ctx main_run_ctx;
// The calling thread's context; never null. constinit: no per-use initialisation check.
extern thread_local constinit tag_run_ctx *run_ctx;

// True on a sensitivity worker: its simulation reads no data series and asks no questions.
inline bool on_worker_ctx() { return run_ctx != &main_run_ctx; }
