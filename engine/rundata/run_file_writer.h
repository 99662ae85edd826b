// Writing a run data file: the header and the model part of a run (through the run export),
// then the slot_table, the value blocks expanded from the saved-value chain, the data time base,
// the data-series blocks and the stateful-object section, and the header again.
#pragma once

#include <pthread.h>
#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/rundata/run_file_format.h"

// What the writer reads of the run that is ending. The simulator fills it from its state;
// the writer touches nothing else of the engine's run state.
struct tag_run_output {
    model_hnd model;                     // the model that was run (its settings record is the header)
    const double *vals;                  // value vector at the end of the run
    const uint8_t *save_types;           // slot-type table of the run
    const uint8_t *save_types_own;       // the run's own copy of that table, null when none
    double *last_saved;                  // one entry per slot; overwritten: it becomes the slot_table
    void *const *state_objs;             // one per stateful slot, each null or an object; may be null
    pthread_mutex_t *results_mutex;      // the results lock; null when the caller holds no lock
    const tag_data_series_entry *data_series;  // external data kept with their own points
    int32_t n_data_series;
    int64_t n_data_times;                // N
    const double *data_times;            // N data time points
    uint8_t *sensitivity_record;         // non-null while a sensitivity series runs
};

// Writes the run whose saves start at first. The path carries its extension. With flags
// non-null while a sensitivity series runs, the file is kind 'S' and stays open (the
// caller finishes it with file_commit). The file index, or -1 after a reported failure.
// The new file replaces the one at path only once written whole: after a failure the
// previous file is as it was. The settings record keeps the kind, version, counts and
// offsets of the file written.
int write_run_file(const tag_run_output *run, const char *path, save_record *first, const void *flags);

// Sets the kind letter, exports the header and model part and returns the open file
// positioned after it; -1 after message 1194 (kind 8).
int write_run_header_part(const tag_run_output *run, const char *path, const void *flags);

// The run info block: a heap block whose chunk at word 7 is {u32 first text, u32 second
// text, 16 zero bytes}, then the texts. Without text the first text is the model's simulate
// command text and the second is empty; with text the first offset is 0 and the second is
// the text. The caller frees the block.
tag_hblk_head **build_run_info_block(model_hnd model, const char *text);

// A handle block whole: 1 when written or absent, 0 on a short write. A block whose magic
// is wrong is repaired first (repair_block_head).
int write_block_whole(tag_hblk_head **h, int file);
// Gives a block head with a wrong magic word the magic and a used count within its size
// (message 2423, kind 10); a sound head stays as it is.
void repair_block_head(tag_hblk_head *head);

// Buffered writing of the value blocks; one buffer per process, used under the results lock.
void run_write_buffer_open(int64_t size);
int64_t buffered_write(int file, const void *bytes, int64_t n);
void run_write_buffer_close(int file);
// n, or 0 after a short write (message 1192, kind 8, which jumps to an armed abort point),
// which names the file of the run_file_name_scope, the write and the system's reason.
int64_t check_write(int file, const void *bytes, int64_t n);
// Moves to offset from the file's start: 1, or 0 after a failed seek, said as check_write
// says a failed write (kind 8).
int run_file_seek(int file, int64_t offset);
// Names the run data file this thread's writes go to while it lives, for the messages of
// check_write and run_file_seek (which name none outside one).
class run_file_name_scope {
public:
    explicit run_file_name_scope(const char *path);
    ~run_file_name_scope();
    run_file_name_scope(const run_file_name_scope &) = delete;
    run_file_name_scope &operator=(const run_file_name_scope &) = delete;

private:
    const char *previous_;
};
// 8 bytes in the extended layout, else the low 16 bits. Bytes written.
int64_t write_value_count(int64_t count, int file, int extended);
// The fixed part and the pairs of one stateful object; 1, or 0 after a failed write.
int write_state_object(int file, const void *object, model_hnd model);

// Test hook: when non-zero, the run writer stops writing after this many more bytes, as a
// full disk would (ENOSPC). 0 = never.
void run_writer_fail_after(int64_t bytes);
