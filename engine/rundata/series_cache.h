// The variable series cache: the series of one value slot in one dataset, read once from
// the loaded run, aligned to the dataset's time row and served from memory afterwards. The
// entries of the live dataset are the live series buffers, which the save step fills while
// a run is in progress. The whole cache is guarded by the results lock (GV.run_values_mutex).
//
// Layout (this_session().series_cache):
//   model       the model whose slots and datasets the cache serves, named at its reset;
//               null once that model is freed, and the cache then serves nothing
//   root        one row pointer per value slot of that model; null = no row yet
//   row         one entry pointer per dataset place (dataset count + 1); row 0 is TIME:
//               its entry for a dataset is that dataset's time row
//   entry       i32 count (-1: no values in that dataset; 0 in a live buffer: live_save_count
//               applies), 4 spare bytes, f32 *times, then the values as f32; runs with
//               their own times hold count values and then count times inline
//   live_table  one live buffer per slot (the save step writes value number save_count);
//               a buffer holds live_capacity values. When the run outgrows them the save
//               step moves them into a new live pool; the old one stays allocated (a
//               reader may still hold its arrays) in grown_pools until the next reset.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct BlockPool;

struct tag_series_entry {
    int32_t count;
    int32_t spare;
    float *times;
};
static_assert(sizeof(tag_series_entry) == 16);

inline float *series_entry_values(tag_series_entry *e) { return reinterpret_cast<float *>(e + 1); }

struct tag_series_cache {
    model_hnd model;
    tag_series_entry ***root;
    int64_t n_slots;
    int32_t n_places;               // entries per row
    int32_t live_capacity;          // saves the live buffers hold
    tag_series_entry **live_table;  // by slot
    BlockPool *live_pool;
    BlockPool *entry_pool;
    BlockPool *retired[2];          // pools readers may still point into; freed by the next reset
    uint32_t live_flags;            // live_grew once the live buffers were moved to larger ones
    int32_t n_grown_pools;
    BlockPool **grown_pools;        // live pools replaced by growth during this cache's life
    int32_t n_grown_retired;
    BlockPool **grown_retired;      // those of the cache before; freed by the next reset
};

constexpr uint32_t live_grew = 32;

constexpr int series_cache_lock_ms = 500;

// Makes a new, empty cache for model's slots and datasets (the old pools are retired and
// freed one reset later). live_index -1 keeps the live dataset, mode 2 only clears the
// cache. 1, or 0 when the results lock was not had.
int series_cache_reset(model_hnd model, int live_index, int mode);
// Before model is freed: a cache made for it serves nothing until its next reset.
void series_cache_forget(model_hnd model);

// The series of value slot `slot` in dataset `dataset`. max -1: *times and *values point
// into the cache (valid until the cache is reset); max > 0: at most max points are copied
// into the arrays they point to; below 1 otherwise: only the count. An axis other than
// "Time" (max -1 only) replaces the times by that variable's values of equal length.
// 0 when nothing is cached or the lock is not had.
int32_t get_var_series(int64_t slot, float **times, float **values, int32_t max, int dataset, const char *axis);

// The times to use for a series of count points plotted against axis.
float *series_on_axis(model_hnd model, const char *axis, float *times, int32_t count, int dataset);

// The capacity in saves of the live series buffers; 0 when there are none (no cache, no
// live dataset, or no series of it asked for yet). Called under the results lock.
int32_t live_buffer_capacity();
// Moves every live series buffer into a new pool with room for capacity saves, keeping its
// first kept values; the old pool stays allocated until the next reset. Times of the new
// buffers point at slot 0's new values. Called under the results lock.
void grow_live_series(int32_t capacity, int32_t kept);
// Forgets the live series buffers (no live dataset): the save step stops filling them.
void drop_live_series();

// The session's cache, null before the first reset and after the engine's end.
tag_series_cache *series_cache();

// Engine end: frees the cache with all its pools, retired ones too; this_session().series_cache
// becomes null. Nothing may read the cache any more, so the results lock is not taken.
void series_cache_release();
