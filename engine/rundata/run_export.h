// Exporting a model into the run data container: the header and model part of a run or
// dataset (mode 0), or a whole binary model file with its sketch views, equations and
// settings text (modes 1 to 5). One algorithm with two flavours chosen by the path's
// extension: the x writer (version 364, ".ymfx") and the classic writer (version 300,
// ".ymf") for the classic extensions.
//
// Modes (fourth argument of export_run_file):
//   0     header and model part of a run or dataset; the kind letter is the caller's; the
//         path is used as given; the file is returned open, positioned where the value
//         area begins (header offset 124)
//   1-3   binary model file, kind 'H'; the writer's model extension forced onto the path;
//         texts and final header written; file closed; result 0
//   4     as 1-3, but the model extension is only added when the path has no known one
//   5     binary model part of a foreign-order conversion: kind 'H', extension as mode 4,
//         no texts and no final header; the file is returned open for the caller
//
// Binary model file, after the items a run file shares (header, model block, ordered list,
// name pool, subscript, units, range and uses blocks, slot-type table):
//   sketch views: sketch_view_count x 136-byte records; then per view whose object table
//     is present: object_count x u32 table entries, the object pool whole, and when bit 0
//     of the view's byte 133 is set, one sized record for each object of kind 30 to 39
//   cached-list table (when present): 4036 bytes; the entries (u32 count at byte 4004,
//     20 bytes each, from the pointer at byte 4008); one block whole per non-zero handle
//     among the first 500
//   protected block (raw), equation heap, text pool, comment pool
//   start values @100, lookup records and data @108, data block @116, @124 = end (the
//     classic writer's version 300 keeps start values as f32 and lookup records in their
//     52-byte form, as every reader of that version expects)
//   graphs-and-tools text @140, settings text @132 (also the settings' u64 at byte 352)
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

constexpr uint32_t list_cache_table_bytes = 4036;
constexpr uint32_t list_cache_entry_count_byte = 4004;
constexpr uint32_t list_cache_entries_byte = 4008;
constexpr uint32_t list_cache_entry_bytes = 20;
constexpr uint32_t list_cache_handles = 500;

// Writes the model into the container (see the modes above). file -1 creates the file at
// path (as an in-memory file in mode 0 while live mode is on); an open file's index writes
// from its current position. The file index (modes 0 and 5), 0 (modes 1 to 4), or -1 after
// a reported failure (1619, kind 5, or the opener's message); a file this call opened is
// then closed. The settings record keeps the kind, version and offsets it was given.
int export_run_file(model_hnd model, int file, const char *path, int mode);

// The two writers that export_run_file chooses between; same contract.
int export_run_x(model_hnd model, int file, const char *path, int mode);
int export_run_classic(model_hnd model, int file, const char *path, int mode);

// A handle block whole without the magic test (the protected block keeps a hash there):
// 1 when written or absent, 0 on a short write.
int write_block_raw(tag_hblk_head **h, int file);

// A record whose first u32 is its own length in bytes: 1 when all of it was written.
int write_sized_record(const void *record, int file);

