// The sketch value caches of the current model: per value slot and display run the series
// that sketches draw, and the live run's series, held in block pools that are replaced as
// a whole and retired (freed later on the main thread) because other threads may still
// be reading them. Every change of the pointers below is made under value_cache_lock().
#pragma once

#include <pthread.h>

#include <cstdint>

struct BlockPool;

// A series as the readers store it: count < 0 means not available.
struct tag_value_series {
    int32_t count;
    float *times;   // slot 0 (Time) holds its own, the others point to slot 0's
    float *values;
};

// A node of the retired list; it lies inside the pool it names.
struct tag_retired_pool {
    BlockPool *pool;
    tag_retired_pool *next;
};

struct tag_sketch_value_cache {
    double window_start;
    double window_end;
    int32_t current_display_run;  // negative: none
    int32_t current_loaded_run;   // -1 when the display run lies outside the list
    int32_t live_count;
    int32_t live_capacity;
    tag_value_series ***cache_table;  // per slot: display runs + 1 series pointers
    tag_value_series **live_table;    // per slot: the live run's series
    BlockPool *live_pool;
    BlockPool *cache_pool;
    tag_retired_pool *retired;
    uint32_t deferred_work;  // bits for the main frame's handler of message 1026
};

constexpr uint32_t deferred_values_changed = 0x02;
constexpr uint32_t deferred_state_refresh = 0x04;  // refresh_model_state on the main thread
constexpr uint32_t deferred_free_pools = 0x20;
constexpr int value_cache_lock_ms = 500;

// Modes of reset_display_values.
constexpr int values_live = 0;
constexpr int values_stored = 1;
constexpr int values_drop = 2;

extern tag_sketch_value_cache sketch_values;

// The recursive lock of the caches and the display-run list (made on first use).
pthread_mutex_t *value_cache_lock();

// Re-creates the caches for the display run index: mode 0 prepares live collection, 1
// stored runs only, 2 drops everything. quiet suppresses the redraw request. 1 when the
// caches were re-created; 0 when nothing was done, the lock timed out or mode was 2.
int reset_display_values(int display_run, int mode, int quiet);
// Frees every retired pool (main thread).
void free_retired_value_pools();
// Brings the current model's caches up to date after its display runs changed.
void refresh_sketch_values();
