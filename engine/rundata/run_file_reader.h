// Opening run data files and binary model files: creating, probing and opening with the
// header check, reading handle blocks and sized records, and loading the model part into a
// new model handle. Everything read is checked before use; a bad file is a reported error.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/rundata/run_file_format.h"

// Reads exactly n bytes at the file's position: 1, or 0 when the file ends first.
int rundata_read_exact(int file, void *buffer, int64_t n);
// Bytes from the file's position to its end (the position is kept); -1 on error.
int64_t rundata_remaining(int file);
// Reports a part of the file that could not be read whole: the system's reason when a read
// or seek of the file failed (file_error), else the message (a numbered text without
// arguments: the file is cut short or damaged). True when a read failed.
bool rundata_report_short(int file, int message);

// 1 for the extensions of the classic layout (".ydf", ".ymf", ".mdl", ".ygf", ".ypm", ".ypa").
int is_classic_run_kind(int file_kind);

// mode 1: create a real file, write the header (magic set first), return it positioned
// after the header; mode 2 or more: the same as an in-memory file; mode 0: open for reading
// and check the header, converting a file of the other byte order unless file is -2;
// mode -1: probe: the file positioned at 0 when it starts with the magic, else -2.
// With a null path the open file `file` is used. File index, -1 on failure (reported,
// except a missing file in mode -1), -2 when the file is not a run data file.
int open_run_file(const char *path, tag_run_header *h, int mode, int file, int file_kind);

// The header at the file's position into h: 320 bytes, or for the classic kinds the
// 164-byte header expanded (unless the file holds the 320-byte header all the same). Bytes
// read, -1 when the file ends first.
int64_t read_run_header(int file, tag_run_header *h, int file_kind);
// 1 when the first 164 bytes of a file are the start of the 320-byte header (magic,
// format code 101 and a known version, in either byte order), as this system writes under
// every extension.
int run_header_is_x_layout(const void *bytes);
void convert_old_run_header(const tag_classic_header *old, tag_run_header *h);

// Loads the model part of the file. mode 0: a run that stays loaded (the file stays open;
// its index is at byte 84 of the model's settings record, the run info block's handle at
// byte 212); mode 1: a run's model with its lookups, start values and data block, file
// closed; mode 2 or more: a binary model file (kind 'H') with its sketch views, cached-list
// table, protected block, equations and comments. The kind is file_kind (selector 0) or
// second_kind (selector 1 or 2); a classic kind goes to the classic reader unless the file
// holds the x layout, which this system's classic writer writes. Null after a reported
// failure, with nothing left allocated.
model_hnd load_run_file(const char *path, int mode, int file_kind, int selector, int second_kind);
model_hnd load_run_model_x(const char *path, int mode, int file_kind);


// One handle block at the file's position; null after message 1624, 1625 or 1627 (kind 5).
// Tag 1004 registers the block as an open model; other tags only label the call.
tag_hblk_head **read_run_header_block(int file, int tag, uint32_t version);
// A record whose first u32 is its own length (5 to 16777216 bytes); null after message
// 1628 (length out of range) or 1625 (cut short), kind 5. The caller frees it with sized_free.
void *read_sized_record(int file);
// The protected block of a binary model file, its hash checked (or the model's password
// asked); null after message 9427 on a mismatch or 1624/1625 on a short read (kind 5).
tag_hblk_head **read_protected_block(int file);
// The hash that the protected block keeps in its magic word.
uint32_t protected_block_hash(const void *bytes, uint64_t n);
