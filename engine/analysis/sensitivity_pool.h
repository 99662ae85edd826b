// The worker pool of sensitivity runs. The simulations of a sensitivity run are
// independent: the run's thread sets up each sample in the run's values and hands a copy
// of them out; workers, one per hardware thread or as many as asked, simulate them on run
// contexts of their own (engine/sim/worker_ctx.h) into their own record buffers, keeping
// their messages; a writer thread of the pool writes the records in run order, each as
// soon as its simulation and those before it have ended (another starts the records on
// their way to the disk); the run's thread takes the results back in run order, never more than 2 x
// workers ahead, and reports each one's messages. A record taken back is kept; the file is
// cut back to the records kept. So the file and every message are the same for any number
// of workers.
//
// A stop request ends the runs as on one thread: the simulations in flight are stopped,
// and the records written are those of the runs before the first one not finished.
#pragma once

#include <cstdint>
#include <functional>

// Workers the next sensitivity runs use: n > 0 that many, 0 one per hardware thread.
void set_sensitivity_threads(int n);
// The number the next run will use (0 resolved to the hardware threads, at least 1).
int sensitivity_threads();

// Where a simulation's values go while it runs: the run's shared buffers, or a worker's.
// A worker gathers its saves one behind the other in staging rows and moves them into the
// series sens_staged_saves at a time, as runs of neighbouring values: a save stored
// straight into its series touches one cache line in each series, and a record of
// thousands of series, larger than a core's cache, then went out to the memory and back at
// every save, which on many workers took the memory's bandwidth from the writer. Without
// staging rows (the shared buffers) each save goes straight into the series. The series
// hold the saves before save_index - n_staged; sens_simulate_unwritten moves in the rest.
struct tag_sens_recording {
    int32_t save_index;
    uint16_t first_save_pending;
    double *constants;         // n_constants values
    double **series;           // n_series rows of n_saves values
    double *staged = nullptr;  // sens_staged_saves rows of n_series values, or null
    int32_t n_staged = 0;      // the saves in the staging rows
};

// The saves a worker's staging rows hold: a run of 16 values fills at least one cache line
// of each series' row, and 16 saves of 3,000 series still stay in a core's cache.
constexpr int32_t sens_staged_saves = 16;

// What the run's thread does around the simulations, called on that thread only.
struct tag_sens_pool_calls {
    // Before sample k (from 0) is handed out: asks about a pending stop and sets the sample
    // into the run's values. False ends the runs (no sample left, or stopped).
    std::function<bool(int64_t k)> next;
    // Right after the pool copied the values of sample k: puts back what next changed
    // that the following samples must not see. May be empty.
    std::function<void(int64_t k)> taken;
    // A stop request met while waiting for results: true ends the runs (asking as next does).
    std::function<bool()> stop_wanted;
    // In run order, right before done, for a simulation that ran: a copy of the values its
    // worker ended with, valid until done returns. May be empty: the pool then keeps no
    // copies. (On the caller's own thread the run's values are the simulation's.)
    std::function<void(int64_t k, const double *values)> ended;
    // In run order, after sample k's record was written (made 1) or not (0 a write failed,
    // -1 stopped inside); faulted: a floating-point error ended it. False ends the runs.
    std::function<bool(int64_t k, int made, bool faulted)> done;
};

// Runs the simulations of the current sensitivity run (set up, recording to its file) on
// the worker pool. False, having done nothing, when the run cannot use workers: the caller
// then simulates on its own thread. That is so when the simulations record nothing (what
// they are run for is their effect on the run's own state); when warnings are kept (a
// range note is made when a value changes sides, and a simulation starts on the side the
// one before it left, so the notes need the run's order); or when worker_ctx_possible
// refuses the run. One worker is a pool too: its records are written while it simulates
// the next. The error line format is as sens_simulate_sample's.
bool sens_pool_run(const tag_sens_pool_calls &calls, const char *error_line_format);
