// The snapshot cache of data values: while switched on, the values the data elements take
// at each TIME are recorded, and a later initialisation of the same run (live
// re-simulation) replays them instead of walking the data again. The switch starts off and
// nothing in the program turns it on; tests do.
//
// Head of the cache (run_ctx->data_cache points at it; the run's initialisation turns state 1
// into 2 through the word at byte 40):
//    0  i64  values per snapshot (the data element count)
//    8  i64  replay cursor (snapshot index)
//   16  i64  recording cursor (snapshot index)
//   24  i64  snapshots made
//   32  ptr  value slot of each element, in list order
//   40  u32  state
// States: 0 empty -> 1 recording (data_cache_record) -> 2 recorded (initialisation)
//   -> 3 replaying (data_cache_replay finds TIME); data_cache_rewind: any -> 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/files/import/data_series.h"

struct tag_data_cache_head {
    int64_t n_values;
    int64_t replay;
    int64_t recording;
    int64_t n_snapshots;
    const int64_t *slots;
    uint32_t state;
};
static_assert(offsetof(tag_data_cache_head, state) == 40);

enum data_cache_state : uint32_t { data_cache_empty = 0, data_cache_recording = 1, data_cache_recorded = 2,
                                   data_cache_replaying = 3 };

// The switch (off at start).
void set_data_cache_switch(bool on);
bool data_cache_switch();

// At the end of a value update: records TIME and every element's value, once at least two
// initialisations have been made. The first recording creates the cache; a cache too large
// for the run ("Too much data; unable to cache for speed.", kind 3) or no elements turn the
// switch off.
void data_cache_record(const tag_data_series_set *set, const double *values, double time);
// At the start of a value update: true when the cache held TIME and its values were
// written into values (the update is skipped). A recorded cache without TIME reports
// "Time axis changing; unable to cache data for speed." (kind 3) and turns the switch off.
bool data_cache_replay(double *values, double time);
// A non-zero RECOMPUTE DATA at initialisation: every snapshot is forgotten.
void data_cache_rewind();
// Frees the cache (run end); the switch stays as it is.
void free_data_cache();
