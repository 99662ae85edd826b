// Scratch memory: one program-wide bump allocator for short-lived texts and buffers,
// emptied all at once between user operations. Chunks are laid out like block-pool chunks
// (memory.h) with 150000 bytes of data; larger requests get a chunk of their own size.
//
// The scratch lock (GV.scratch_mutex) guards the chain. The hold count (GV.hold_count,
// changed under the engine lock GV.counters_mutex) says who may still use it:
//   > 0  that many worker jobs are running: free-all frees nothing
//   = 0  free-all may free the chain
//   < 0  (-10000 plus the jobs running) freed and untouched since: free-all does nothing
//        until scratch_alloc raises the count by 10000 again.
// Lock order: scratch lock, then engine lock.
#pragma once

#include <cstddef>

constexpr size_t scratch_chunk_bytes = 150000;
constexpr int scratch_hold_freed = 10000;

// Zero-filled memory valid until the next scratch_free_all that frees. n is rounded up to
// a multiple of 4 (0 gives 4). A scratch lock not had within 100 ms is fatal.
void *scratch_alloc(size_t n);
// A copy of text (null = "") in scratch memory.
char *scratch_strdup(const char *text);
// Frees every chunk unless the lock is busy or a worker job holds the memory.
void scratch_free_all();
// Raises (by > 0) or lowers the hold count under the engine lock: scratch texts handed to
// code that waits for the user or for another thread stay valid while it is held.
void change_scratch_hold(int by);
// Sets the hold count under the engine lock and returns the count before, for a test that
// needs a state no job has (none holding, or nothing freed yet).
int set_scratch_hold_count(int count);
// Raises (by > 0) or lowers the engine job count under the engine lock: while it is not zero
// the engine counts as busy (commands wait, slider clicks are ignored).
void change_job_count(int by);
// A dialog box that starts (by 1) or ends (by -1) running: it counts as an engine job (so
// others see the engine is waiting), holds scratch texts alive and counts as an open dialog.
void change_dialog_counts(int by);
// Holds scratch memory for the life of the scope (a dialog's own event loop runs the idle
// step that frees it).
class scratch_held {
public:
    scratch_held() { change_scratch_hold(1); }
    ~scratch_held() { change_scratch_hold(-1); }
    scratch_held(const scratch_held &) = delete;
    scratch_held &operator=(const scratch_held &) = delete;
};
// Chunks in the chain now (for diagnostics and tests).
int scratch_chunk_count();
