// Saving values during a run: the save step that appends the changed values of the saved
// slots to the saved-value chain (save_record, engine/rundata/run_file_format.h), the
// stop requests a run answers, the SIMULATION PAUSE pacing, and freeing the chain.
//
// Chain: run_ctx->save_head .. run_ctx->save_tail, one record per save, from run_ctx->save_pool. Saved slots
// are those whose run_ctx->save_types byte is none of 0 (left out by a save list), EXG,
// EXG_DYNAMIC, DATA_EQ, INITIAL, CONSTANT and UNCHANGABLE CONSTANT; they are numbered
// k = 0, 1, ... in slot order (run_ctx->n_saved of them). Up to eight consecutive records share one change map of n_saved
// bytes; each record owns one bit of it (1, 2, ..., 128) and stores, in slot order, the
// values of the saved slots whose bit is set. run_ctx->last_saved holds every slot's value at the
// last save (before the first: the values before initialisation).
#pragma once

#include <cstdint>

// Whether a slot of this save type is saved at every save (see above).
bool is_saved_type(uint8_t type);

// Appends one save. final is 1 for the last save after a floating-point error: values are
// clamped into the float range first. Returns 0 to go on, -1 when the run must end now
// (stopped, or out of memory after message 1027), or a positive answer when it must end
// after this save. When the results lock cannot be had the save is skipped: reported, and
// run_ctx->save_lost keeps the run from reporting success. In live mode the values also go into
// the live series buffers of the live dataset (engine/rundata/series_cache.h), which
// graphs read while the run goes on, and every saved step goes to the toolkit GUI's
// newgui_live_run_step once the results lock is let go.
int save_step(int final);

// A stop request seen on a pass of the time loop that made no save. Stop-at-once (3) ends
// the run now (-1); "end after the next save" (2) ends it after this step (1) only when no
// save will come (SAVEPER 0), else it stays pending for the next save; other requests ask
// the user as the save step does. 0 to go on.
int poll_stop_request(int saves_later);

// The SIMULATION PAUSE delay after a save: SIMULATION PAUSE seconds of wall-clock time per
// saved interval, computing time included; the unpaid rest carries over, at most three
// seconds are slept at once.
void pace_run();

// Makes room in the live series buffers for the rest of the run: the saves still to come
// from TIME to FINAL TIME and a few more. Without a live dataset the buffers are dropped.
// Called by the save step under the results lock when the buffers are full.
void grow_live_buffers();

// Frees the chain and reports message 1027 (kind 8).
void saved_values_exhausted();

// Frees the chain under the results lock (1000 ms); nothing happens when the lock cannot
// be had.
void release_saved_values();
