// Live-mode requests: one request record, served one at a time by the live worker thread
// that re-simulates the model, and the flag word that tells the main thread how the last
// request ended. A request that arrives while a run is under way never queues: it asks the
// running one to stop (stop request 3) and leaves a flag, and the main thread's handler
// (handle_live_results) asks again once the run has ended, so only the newest runs.
//
// Request codes: 0 or more re-simulate (0 in place without a results file; 1 or more also
// writes the results), -1 start the live mode, -2 stop it, -3 stop and end the worker.
//
// Live state (live_state.h): 0 off -> 1 starting (request -1, worker started) -> 2 on
// after the first live run (snapshot taken); back to 0 when the first run fails (the worker
// then ends) or on a stop (-2 served on the caller's thread, -3 by the worker).
#pragma once

#include <atomic>
#include <cstdint>

// Bits of the live flag word.
constexpr uint32_t live_run_failed = 1;
constexpr uint32_t live_run_done = 2;
constexpr uint32_t live_slider_moved = 4;    // the watched slider changed: run again
constexpr uint32_t live_start_failed = 8;
constexpr uint32_t live_request_waiting = 16;  // a request came in during a run
constexpr uint32_t live_free_pools = 32;
constexpr uint32_t live_stopped = 64;          // the word is exactly this after a stop
constexpr uint32_t live_skip_once = 128;
constexpr uint32_t live_stop_waiting = 256;    // a stop came in during a run

constexpr int32_t live_code_start = -1;
constexpr int32_t live_code_stop = -2;
constexpr int32_t live_code_end_worker = -3;

// A slider that a request watches: its value slot, the value it shows now (written by the
// main thread) and the value last simulated.
struct tag_live_slider {
    int64_t slot;
    std::atomic<double> value;
    double last_simulated;
};

uint32_t live_flags();
// Takes the whole word and leaves `rest` in its place (one atomic exchange).
uint32_t take_live_flags(uint32_t rest);
void add_live_flags(uint32_t bits);

// True while a request is being served.
bool live_run_in_progress();
// True while the last live re-simulation was stopped by a floating-point error; false again
// after one that was not, and when the live mode starts or stops.
bool live_graph_error();

// The engine-side entry: stores the request and hands it to the worker (starting it for
// -1); a stop is served on the calling thread. A caller that is not the main thread waits
// until its request has run; the main thread never waits. With a run name, the classic
// run-name field and the model's run name are set to it once the run is over: a run made
// under another name gives the old one back.
void request_simulation(int32_t code, const char *run_name, tag_live_slider *slider, int32_t previous_state);
// The GUI main window's entry: code 3 becomes 2 with the run name "signal". Never waits.
int post_drevlin_request(int32_t code, const char *run_name);
// The worker thread body (argument unused); 1 when it ended.
int drevlin_worker(void *argument);
// Serves one request on the calling thread.
void run_drevlin_request(int32_t code, const char *run_name, tag_live_slider *slider, int32_t previous_state);

// Waits until no live worker is left (ms, 0 without limit): 1 when none is. For the GUI's
// wait window at stop and for tests. Once none is left, on the main thread, it calls
// flush_live_run_files.
int wait_live_worker_ended(int ms);
// Writes the live runs a stop left in memory to their run data files on disk (a loaded run
// of one is reopened on the new file), once no worker is left and the live mode is off;
// nothing otherwise. For the main thread, whose windows read those runs: the toolkit ends
// the live mode there, the classic road hands the call over from its engine job.
void flush_live_run_files();
// True from the start of a live worker until it has ended.
bool live_worker_running();
// Ends the live worker when one is left, as a stop of the live mode does (a run under way is
// stopped at once, then the last run is made), and waits up to ms for it to be gone (0
// without limit): 1 when none is left. The engine's state it uses may be freed only then.
int end_live_worker(int ms);

// The run a request makes: code as the live run command takes it (1 first run, 0 or more
// re-simulate at that level, -1 end the live run). 1 or more on success, -1 on failure.
// Tests swap it for a stand-in under a scope guard.
typedef int32_t (*live_run_fn)(int32_t code);
extern live_run_fn live_run_command;
int32_t run_live_command(int32_t code);

// Live counters and the live base run. The start and end times of the first live run are
// run_ctx->live_start_time and run_ctx->live_fail_time (the missing value after a failed run).
struct tag_live_times {
    int32_t counters[2];
    int32_t base_slots[2];  // the live base run, -1 none
};
const tag_live_times &live_times();

// The main thread's handler of the flag word (at idle time and on message 1026): frees the
// retired value pools when asked, and asks again for the run that a request arriving
// during a run, or a slider that moved on, still needs (a stop that came in during a run
// is served now). When the results lock is busy the flags are put back and the handler
// runs again after message 1026. Returns the flags it found.
uint32_t handle_live_results();
// What the classic model window does with a live result (null, the default: nothing), on
// the main thread under the results lock while the live mode is on: ended when the run
// failed to start or the live mode stopped (ask_save: stopped, the user is then asked
// about saving), full when a whole run's results came in (else a partial one).
void set_classic_live_display(void (*show)(int ended, int ask_save, int full));
