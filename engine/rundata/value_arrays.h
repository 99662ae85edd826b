// Value arrays of run data files: zlib compression of value arrays, the version-dependent
// value count, and reading one slot's value block back as one value per saved time.
#pragma once

#include <cstdint>

#include "engine/rundata/run_file_format.h"

// Compression type codes: 0 and 2 compress 8-byte elements, 1 compresses 4-byte elements.
constexpr int compress_type_f64 = 0;
constexpr int compress_type_f32 = 1;

// Compresses count elements of the type into *buffer (a sized block, allocated with
// compressBound bytes when null; the caller frees it). zlib's result code; on Z_OK *size
// holds the compressed length. *size is the buffer's capacity on entry when it is given.
int compress_typed(uint8_t **buffer, uint64_t *size, const void *values, int64_t count, int type, int level);
int compress_values(uint8_t **buffer, uint64_t *size, const double *values, int64_t count, int level);
// Makes *buffer (capacity *size) hold at least compressBound(bytes): a smaller buffer is
// freed and replaced. The capacity after the call.
uint64_t ensure_compress_buffer(uint8_t **buffer, uint64_t *size, uint64_t bytes, uint64_t capacity);
// Uncompresses into *destination, which must hold count elements of the type. zlib's code;
// Z_OK only when exactly count elements came out. *length is the source length.
int uncompress_typed(const uint8_t *source, uint64_t *length, void **destination, int64_t count, int type);

// Writes a compressed block's frame and bytes (u64 count, u64 length, the bytes) through
// the run writer's buffer; the compressed length, or -1 after a failed write.
int64_t write_compressed_frame(int file, const double *values, int64_t count, uint8_t **buffer, uint64_t *capacity);

// Reads a value count at the file's position, 2 bytes (signed) or 8 bytes by the header's
// version and byte 225. 1 with *count set; 0 when the file ends first.
int read_value_count(int file, const tag_run_header *h, int64_t *count);

// Reads the value block at file offset off into out as n values, one per saved time
// (n = the header's saved-time count), expanding the presence mask; slot 0 is never
// compressed. 1 on success; 0 (after message 9422, kind 5) when the block does not fit
// its count, its mask or the file. out must hold n values. file_length bounds every read.
int read_slot_values(int file, const tag_run_header *h, int64_t file_length, uint64_t off, int64_t slot,
                     double *out);

// The values of every value slot at every saved time, read through the slot_table:
// one-value slots repeat their value; slots without values are missing. out holds
// n_slots x n values, slot-major. 1 on success, 0 after a reported failure.
int read_all_slot_values(int file, const tag_run_header *h, int64_t file_length, uint64_t n_slots,
                         const uint8_t *slot_types, double *out);

// The data time base that follows slot 0's block: N times into out (which holds the
// header's N values). 1 on success, 0 after a reported failure.
int read_data_time_base(int file, const tag_run_header *h, int64_t file_length, double *out);
