// The run driver: turns a run request into a finished run. It sets up the run's own
// copies of the model's run arrays and its compiled sections, binds the control
// variables, arms the floating-point trap, initialises and runs the time loop, hands the
// saved values to the run data file writer and releases everything.
//
// simulation_state: 4 set up -> 5 run body -> 6/7 time loop -> 4 after the loop -> 0 at
// end_run. A live run ends in 3 and stays set up until the live mode ends.
//
// Run request (inside the model's settings record at byte 1384); names are word offsets
// of texts in the settings record's heap block, 0 for none:
//   0   u32 run name              28  u32 save list name     36  u32 data-run list
//   48  u32 sensitivity control   52  u32 sensitivity save list
//   85  u8  reuse                 86  u8  sensitivity variant (set by the simulate command:
//                                          2 sensitivity to all on the main window's lists)
//   87  u8  optimization variant (set by the simulate command: 1 or 2 optimizes first)
//   88  u8  integration (1 Runge-Kutta, else Euler)
//   89  u8  sensitivity mode (1: take the control file and its save list)
//   90  u8  compress run values (1 = on)
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/model_block.h"

#pragma pack(push, 4)
struct tag_run_request {
    uint32_t run_name;
    uint32_t words_1[6];
    uint32_t save_list;
    uint32_t word_8;
    uint32_t data_runs;
    uint32_t words_10[2];
    uint32_t sens_control;
    uint32_t sens_save_list;
    uint8_t bytes_56[29];
    uint8_t reuse;
    uint8_t sensitivity_variant;
    uint8_t optimize_variant;
    uint8_t integration;
    uint8_t sensitivity_mode;
    uint8_t compress;
    uint8_t byte_91;
};
#pragma pack(pop)
static_assert(offsetof(tag_run_request, save_list) == 28);
static_assert(offsetof(tag_run_request, data_runs) == 36);
static_assert(offsetof(tag_run_request, sens_control) == 48);
static_assert(offsetof(tag_run_request, sens_save_list) == 52);
static_assert(offsetof(tag_run_request, reuse) == 85);
static_assert(offsetof(tag_run_request, sensitivity_variant) == 86);
static_assert(offsetof(tag_run_request, optimize_variant) == 87);
static_assert(offsetof(tag_run_request, integration) == 88);
static_assert(offsetof(tag_run_request, compress) == 90);

constexpr uint32_t settings_run_request_byte = 1384;

// Results of simulate.
constexpr int32_t simulate_done = 1;
constexpr int32_t simulate_refused = 7;
constexpr int32_t simulate_stopped = 50;

// The run request of a model's settings record; null without settings.
tag_run_request *model_run_request(model_hnd model);
// A name of the request as text (in the settings heap); null for offset 0.
const char *run_request_text(model_hnd model, uint32_t name_off);

// Runs model (checked) for the request. mode 0 ordinary; 1 to
// 3 model test runs; mode 3 makes no results file and initialises in mode 'O'. Returns
// simulate_done (also after a floating-point error: the values up to it are written),
// simulate_refused when the run failed or was refused before its body, simulate_stopped
// when the body ended with a negative result (stopped, failed, or its results could not
// all be saved or written). A game's run (run_ctx->run_state not 0) stays set up after its body,
// held at its first pause, until the game ends. memory_limit_mb bounds the saved values
// (run_memory.h): the caller's run_memory_limit_mb preference, 0 for half the physical memory.
int32_t simulate(model_hnd model, tag_run_request *request, int32_t mode, int64_t memory_limit_mb);

// The set-up of a run of model, which the run context then holds; skipped while live mode
// re-simulates (drevlin_state 2). Failures are reported and counted as errors
// (error_count(), message_tally.h).
void run_setup(model_hnd model, int32_t mode, const char *save_list, const char *sens_control, tag_run_request *request);

// Initialise, run the time loop and write the results. The loop's result: 0 or positive
// for a finished run (also one that ended in a floating-point error), negative for a
// stopped or failed one.
int32_t run_body(int32_t mode, const char *run_name, const char *sens_control);

// Writes the saved values to the run's results file: 0, or -1 when nothing could be
// written (reported). With flags and a sensitivity header the file is left open for the
// sensitivity simulations (*kept_file, else -1).
int write_results(const char *flags, int *kept_file = nullptr);

// One more simulation of the set-up run, as the sensitivity simulations make them: the
// initialisation and time loop in mode mode_letter ('S' records through the tools, 'O'
// records nothing) under the run's floating-point trap; the model's random streams are
// forgotten afterwards, the sampling streams kept. 0 for a finished simulation, 1 when a
// floating-point error ended it (reported; the values are as the error left them), the
// loop's negative result when it was stopped. On a sensitivity worker's context it is
// worker_simulate (engine/sim/worker_ctx.h).
int32_t simulate_once(int32_t mode_letter);

// The live-mode re-run on the set-up of the last run: level 0 without a results file; a
// positive level writes the results; a negative level also releases the run afterwards.
// A stop request already set stops it at its first check: the caller clears it first.
// Negative on failure: resimulate_faulted when a floating-point error stopped it (no
// results file is written then), -1 otherwise. memory_limit_mb as for simulate.
constexpr int32_t resimulate_faulted = -2;
int32_t resimulate(int32_t level, int64_t memory_limit_mb);

// The number of run data files the runs of this program have written so far (a
// sensitivity run's counts once its base run is written). A run wrote its own file when
// the count rose over it: the file of its name may since be another program's.
uint32_t run_results_written();

// Frees everything a run made and puts the model's own run arrays back (under the results
// lock, 1000 ms; nothing is released when the lock cannot be had).
void end_run();

// Gives the run's lookup records their range-flag arrays and caches each one's first
// segment.
void bind_lookup_records();

// Reports message 5080 with the seconds since start_ms, a reading of run_clock_ms.
void report_run_time(int32_t start_ms);
// A monotonic clock in milliseconds.
int32_t run_clock_ms();
