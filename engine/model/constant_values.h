// The parts of a model's run arrays that a model check fills without simulating: the values
// of constants, the points and records of lookups with their range-warning chains, and the
// string table of string variables.
//
// Lookup data block (model block byte 168, a plain handle block): from word 5 on, for each
// lookup element with n points its n x values (ascending) and then its n y values, as
// 32-bit floats; record offsets are word offsets from the block start.
//
// Lookup record, 64 bytes, one per lookup element (model block byte 160), stored byte for
// byte in run data files:
//   0  f32 y0    4  f32 dx    8  f32 dy    12 f32 x0    16 f32 x1   (cached segment)
//   20 u32 x offset           24 u32 y offset           28 i32 segment
//   32 i32 point count; its sign is a flag that setting a new count keeps
//   36 28 bytes  the first range-warning block
// Range-warning block, 28 bytes: u64 range-flag pointer (run only), i64 first value slot
// covered (0 = free block), i64 slots covered, u32 word offset in the uses table of the
// next block (0 ends the chain). Further blocks lie in the model's uses table.
//
// String-table block (model block byte 176, a heap block): its first chunk (byte 28) is the
// offset table, one u32 per string slot: the word offset of the heap string holding that
// string variable's text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/model_block.h"

#pragma pack(push, 4)
struct tag_lookup_warn_block {
    uint64_t flags;        // pointer to one range-flag byte per covered slot, during a run
    int64_t first_slot;
    int64_t n_slots;
    uint32_t next;
};
struct tag_lookup_rec {
    float y0;
    float dx;
    float dy;
    float x0;
    float x1;
    uint32_t x_offset;
    uint32_t y_offset;
    int32_t segment;
    int32_t count;
    tag_lookup_warn_block warn;
};
#pragma pack(pop)
static_assert(sizeof(tag_lookup_warn_block) == 28);
static_assert(sizeof(tag_lookup_rec) == 64);
static_assert(offsetof(tag_lookup_rec, x_offset) == 20);
static_assert(offsetof(tag_lookup_rec, count) == 32);
static_assert(offsetof(tag_lookup_rec, warn) == 36);

constexpr uint32_t lookup_data_first_word = 5;

inline int32_t lookup_point_count(const tag_lookup_rec *rec) { return rec->count < 0 ? -rec->count : rec->count; }
inline void set_lookup_point_count(tag_lookup_rec *rec, int32_t n) { rec->count = rec->count < 0 ? -n : n; }

// The lookup record with index i of the model's run arrays; null outside them.
tag_lookup_rec *model_lookup_record(model_hnd model, int64_t i);

// Clears the range-flag pointer of every warning block that the chains of the n records
// lead to in uses_words (the n_words used words of a uses block, or a copy of them): a
// file stores 0 there, and each run sets its own. The records' first blocks are the
// caller's. A link outside the words ends its chain, and the walk stops after as many
// links as the words could hold, so a damaged chain is harmless.
void clear_chained_range_flags(const tag_lookup_rec *recs, uint64_t n, uint32_t *uses_words, uint32_t n_words);

// Writes the constants' numbers. Mode 1 (the model check) writes into run_ctx->value_vector and
// ignores values; mode 0 writes into values and handles only constants read from data files,
// reporting a re-read's errors once (510, kind 0) without counting them. flags is not read.
void set_constant_values(model_hnd model, double *values, int mode, int flags);

// Lays out and fills the lookup data block, sets every lookup record's point count and
// offsets, sorts each lookup's points by x and builds the range-warning chains of its users.
// flags are the caller's flags of the model check. Point lists of fewer than 4 numbers (512)
// or of an odd count (513) are errors; nothing is filled once an error has been counted.
void build_lookup_tables(model_hnd model, int flags);

// Makes the string table from the string variables' literals (nothing when the model has no
// string slots).
void build_string_table(model_hnd model);

// Sorts n points by x (a shell sort, gaps n/2 halved down to 1), moving the y values along;
// points already in order are left untouched.
void sort_lookup_points(float *x, float *y, int n);
