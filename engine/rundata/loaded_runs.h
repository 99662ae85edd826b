// Loaded runs: one record per open run data file in the run table (this_session().run_table), each with
// the run's own model copy, its still-open file and the tables that locate every stored
// series in that file. Readers find a run by name, then reach its record only through
// get_run (which hands it out with the record's mutex held) and release_run.
//
// Record (tag_run_rec): the 320-byte run header as refreshed from the model copy's
// settings record, with these bytes taken over by the loaded run:
//   0    u16 serial: number of this load (program-wide counter, wraps)
//   2    u8  keep: 1 = spared by unload_all_runs(0)
//   3    char kind letter; 0 = free record
//   80   u32 word offset of the full path in this_session().run_name_pool; 0 after unloading
//   84   i32 file-table index of the open file; -1 the file is lost; -2 closed for now
//        (being rewritten) or its loss already reported
//   172  u64 handle of the run heap (series descriptors; 'P' type bytes at its start;
//        'S' sensitivity descriptor)
//   180  u64 table buffer: slot table (or column-map head and map), then the bitmap buffer
//   196  u64 word offset in the run heap of the newest series descriptor (0 = none)
//   204  u64 model copy handle      212  u64 run info block handle, or 0
// then the pointers refreshed by get_run, the record's recursive mutex and the in-use word.
//
// The table holds pointers to records that are allocated once and never moved or freed
// while the engine runs, so a mutex that a reader waits on stays where it is even while
// the table grows. A free record keeps its place and is reused by the next load.
//
// Column map head (row layout, lower-case kinds), 32 bytes: u64 position of the first row,
// u64 row length in values, u64 map entries, 8 bytes whose byte 30 (from the head start)
// is the direct flag. Direct: one u64 1-based column per value slot (0 = not saved);
// otherwise (u64 column, u64 slot) pairs sorted by slot.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/rundata/run_file_format.h"

struct tag_run_rec {
    tag_run_header header;
    uint64_t *slot_table;       // column layout, else null
    uint8_t *column_map;        // row layout: the 32-byte head, then the map; else null
    const uint8_t *type_bytes;  // one node_code per value slot, or null
    uint8_t *bitmap;            // room for one change bitmap over the series size
    pthread_mutex_t mutex;
    uint32_t in_use;            // 1 while the record holds a loaded run
    uint32_t mutex_ready;       // the mutex was initialised (once per record)
    uint32_t types_off;         // 'P', 'p': word offset of the run's type bytes in the run heap
};

// Series descriptor in the run heap (word offsets): the values of a time axis or of a
// variable used as an axis, with their first and last values (or minimum and maximum).
#pragma pack(push, 4)
struct tag_series_descriptor {
    uint64_t values_off;        // word offset of count f64 values
    double first;
    double last;
    uint64_t link;              // next older descriptor, 0 ends the chain
    uint32_t symbol;            // 0 for the time axes
    int64_t count;
};
#pragma pack(pop)
static_assert(sizeof(tag_series_descriptor) == 44);

constexpr int run_lock_ms = 1500;
constexpr int run_load_lock_ms = 2000;
constexpr uint32_t column_map_head_bytes = 32;
constexpr uint32_t column_map_direct_byte = 30;

// --- record fields kept in the header bytes ---
uint16_t run_serial_of(const tag_run_rec *r);
uint8_t run_keep_of(const tag_run_rec *r);
tag_hblk_head **run_heap_of(const tag_run_rec *r);
model_hnd run_model_of(const tag_run_rec *r);
uint64_t run_newest_descriptor(const tag_run_rec *r);
// The descriptor at word offset off of the run heap (valid until the heap next grows).
tag_series_descriptor *run_descriptor(const tag_run_rec *r, uint64_t off);
// The file path of the run (a pointer into the name pool; valid until the pool grows).
const char *run_path_of(const tag_run_rec *r);
// Column map fields (row layout).
uint64_t column_map_first_row(const tag_run_rec *r);
uint64_t column_map_row_length(const tag_run_rec *r);
// 1-based column of the slot in the row layout, 0 when the slot was not saved.
uint64_t column_of_slot(const tag_run_rec *r, int64_t slot);
// Index of the pair with that slot in (column, slot) pairs sorted by slot, or -1.
int64_t find_column_pair(const uint64_t *pairs, int64_t count, int64_t slot);
// Number of value slots of the run's model copy.
int64_t run_slot_count(const tag_run_rec *r);

// --- access ---
// The record with its mutex held, or null (bad index, free record, lock time-out). A run
// whose file was lost reports message 1839 (kind 8) once and gives null that time.
tag_run_rec *get_run(int index);
void release_run(tag_run_rec *r);

// --- loading and unloading ---
// Index of the loaded run whose file has that name (".ydfx" added when it has no known
// extension), or -1; never loads.
int find_loaded_run(const char *name);
// The index of the run of that name, loading its file when needed; -1 on failure.
int find_run(const char *name);
int load_run(const char *name, int flag);
// A file that exists under exactly that name is loaded whatever its extension (or none);
// otherwise as find_run. -1 on failure.
int load_run_as_given(const char *name);
// The name itself, then with ".ydfx", then with ".ydf"; reports when none loads.
int load_run_with_fallback(const char *name);
// 1 when the run was unloaded, 0 when there was none.
int unload_run(int index);
// Every loaded run (all 0: only those whose keep flag is clear).
void loaded_runs_unload_all(int all);
// Sets keep on every loaded record and clears it on free ones.
void keep_loaded_runs();

// --- small accessors (each takes and releases the record) ---
char run_kind(int index);
int64_t run_time_count(int index);       // series size (header byte 160), 0 when none
int64_t run_series_length(int index);    // the same count, for callers sizing buffers
int64_t run_max_lookup_points(int index);
// Names of the run model's TIME_BASE variables as scratch copies in a scratch array.
int run_time_base_names(int index, char ***out);
int default_run_file_type();
int run_table_count();
void set_run_table_count(int n);

// Installs the run data layer's entries of the engine's service table (the loaded runs, for
// the file table and the model store), and the model layer's before them. Call at start;
// the first run table installs the loaded runs too. Calling it again changes nothing.
void rundata_services_install();

// Engine end: unloads every loaded run, kept ones too, and frees the records with their
// mutexes, the table and the name pool. The next load makes a new table.
void release_run_table();
