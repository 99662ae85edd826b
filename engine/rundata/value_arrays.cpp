// Value arrays of run data files: compression, value counts and expanding value blocks.
#include "engine/rundata/value_arrays.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "engine/model/node_codes.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/system_reason.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_file_writer.h"

namespace {

// Only compress_type_f32 selects 4 bytes; any other code, known or not, is sized as 8-byte
// elements.
int type_width(int type) { return type == compress_type_f32 ? 4 : 8; }

// A value block that could not be read whole: the system's reason when a read or seek of
// the file failed, else the block is damaged. 0.
int damaged(int file, int64_t slot)
{
    // The file's error state is looked at first, so a failed read is not reported as damaged data.
    // Callers pass slot -1 when the slot table itself is at fault.
    if (int error = file_error(file)) report(0, msg_error, GetResourceString(msg_run_read_failed), system_reason(error));
    else report(0, msg_error, GetResourceString(msg_value_block_damaged), static_cast<long long>(slot));
    return 0;
}

}  // namespace

// A failed call leaves a caller's *size alone, but a buffer allocated here stays in *buffer even
// then, with *size at its full capacity.
int compress_typed(uint8_t **buffer, uint64_t *size, const void *values, int64_t count, int type, int level)
{
    uLong n = static_cast<uLong>(count) * static_cast<uLong>(type_width(type));
    uLong bound = compressBound(n);
    if (!*buffer) {
        *buffer = static_cast<uint8_t *>(sized_alloc(bound));
        *size = bound;
    }
    // zlib is told the real room in the buffer, so one shorter than the bound gives Z_BUF_ERROR
    // when the output does not fit, not a write past its end.
    uLongf length = *size < bound ? static_cast<uLongf>(*size) : bound;
    int result = compress2(*buffer, &length, static_cast<const Bytef *>(values), n, level);
    if (result == Z_OK) *size = length;
    return result;
}

int compress_values(uint8_t **buffer, uint64_t *size, const double *values, int64_t count, int level)
{
    return compress_typed(buffer, size, values, count, compress_type_f64, level);
}

// The decision rests on the capacity argument; *size is only written, and only when a block is
// allocated. Old contents are dropped on replacement, not copied. With a null *buffer the capacity
// argument is ignored.
uint64_t ensure_compress_buffer(uint8_t **buffer, uint64_t *size, uint64_t bytes, uint64_t capacity)
{
    uint64_t need = compressBound(static_cast<uLong>(bytes));
    if (capacity < need && *buffer) {
        sized_free(*buffer);
        *buffer = nullptr;
    }
    if (!*buffer) {
        *buffer = static_cast<uint8_t *>(sized_alloc(need));
        *size = need;
        return need;
    }
    return capacity;
}

int uncompress_typed(const uint8_t *source, uint64_t *length, void **destination, int64_t count, int type)
{
    uLongf expected = static_cast<uLongf>(count) * static_cast<uLongf>(type_width(type));
    uLongf out = expected;
    int result = uncompress(static_cast<Bytef *>(*destination), &out, source, static_cast<uLong>(*length));
    // zlib also returns Z_OK for a stream that ends early: 3 doubles expect 24 bytes, and a stream
    // giving 16 would leave the last element unset, so it becomes Z_DATA_ERROR.
    if (result == Z_OK && out != expected) return Z_DATA_ERROR;
    return result;
}

int64_t write_compressed_frame(int file, const double *values, int64_t count, uint8_t **buffer, uint64_t *capacity)
{
    uint64_t bytes = static_cast<uint64_t>(count) * 8;
    *capacity = ensure_compress_buffer(buffer, capacity, bytes, *capacity);
    // compress_values overwrites the size with the compressed length. Working on a copy keeps
    // *capacity at the true buffer size, so the next call can reuse the buffer.
    uint64_t size = *capacity;
    if (compress_values(buffer, &size, values, count, 1) != Z_OK) {
        report(0, msg_box_internal, "compress_values failed");
        return -1;
    }
    uint64_t frame[2] = {static_cast<uint64_t>(count), size};
    if (!buffered_write(file, frame, sizeof frame)) return -1;
    // The returned length leaves out the 16 frame bytes already written.
    return buffered_write(file, *buffer, static_cast<int64_t>(size)) == static_cast<int64_t>(size)
               ? static_cast<int64_t>(size)
               : -1;
}

// The 2-byte form is sign-extended, so stored bytes FF FF arrive as -1; callers have to reject
// negative counts themselves.
int read_value_count(int file, const tag_run_header *h, int64_t *count)
{
    if (run_count_width(h) == 8) return rundata_read_exact(file, count, 8);
    int16_t c16 = 0;
    if (!rundata_read_exact(file, &c16, 2)) return 0;
    *count = c16;
    return 1;
}

// The block starts with its value count. A compressed one continues with the two-word frame and
// zlib bytes, a plain one with the mask and then count packed elements. On failure out may already
// be partly overwritten.
int read_slot_values(int file, const tag_run_header *h, int64_t file_length, uint64_t off, int64_t slot,
                     double *out)
{
    int64_t n = h->n_saved;
    if (off < run_header_bytes || off >= static_cast<uint64_t>(file_length)) return damaged(file, slot);
    if (file_seek(file, static_cast<int64_t>(off), 0) < 0) return damaged(file, slot);
    int64_t count = 0;
    if (!read_value_count(file, h, &count) || count < 0 || count > n) return damaged(file, slot);
    // Seeking by 0 from the current position yields the offset just after the count, whose width
    // varies, so this is what the file still holds for the block.
    int64_t remaining = file_length - file_seek(file, 0, 1);

    if (slot > 0 && h->compressed == 1) {
        // A compressed block holds the n expanded values and no mask.
        uint64_t frame[2];
        if (!rundata_read_exact(file, frame, sizeof frame)) return damaged(file, slot);
        remaining -= 16;
        // The length is checked against the bytes left after the frame before it sizes an
        // allocation or a read.
        if (count != n || frame[0] != static_cast<uint64_t>(n) || frame[1] > static_cast<uint64_t>(remaining))
            return damaged(file, slot);
        sized_ptr<uint8_t> packed(static_cast<uint8_t *>(sized_alloc(frame[1] ? frame[1] : 1)));
        if (!rundata_read_exact(file, packed.get(), static_cast<int64_t>(frame[1]))) return damaged(file, slot);
        uint64_t length = frame[1];
        void *destination = out;
        if (n > 0 && uncompress_typed(packed.get(), &length, &destination, n, compress_type_f64) != Z_OK)
            return damaged(file, slot);
        return 1;
    }

    int width = run_element_width(h);
    int64_t mask_bytes = run_mask_bytes(n);
    if (mask_bytes + count * width > remaining) return damaged(file, slot);
    sized_ptr<uint8_t> mask(static_cast<uint8_t *>(sized_alloc(static_cast<size_t>(mask_bytes))));
    // The extra byte keeps the request above zero when the block stores no values.
    sized_ptr<uint8_t> stored(static_cast<uint8_t *>(sized_alloc(static_cast<size_t>(count * width + 1))));
    if (!rundata_read_exact(file, mask.get(), mask_bytes) || !rundata_read_exact(file, stored.get(), count * width))
        return damaged(file, slot);

    // A set bit takes the next stored value and a clear bit repeats the last one. With n = 4, bits
    // 0 and 2 set and 5, 7 stored, out becomes 5, 5, 7, 7. Times before the first set bit get
    // missing_value.
    int64_t taken = 0;
    double previous = missing_value;
    for (int64_t i = 0; i < n; i++) {
        if (mask[i / 8] & (1u << (i % 8))) {
            if (taken >= count) return damaged(file, slot);
            if (width == 8) {
                memcpy(&previous, stored.get() + taken * 8, 8);
            } else {
                float f;
                memcpy(&f, stored.get() + taken * 4, 4);
                previous = f;
            }
            taken++;
        }
        out[i] = previous;
    }
    // Leftover stored values mean that mask and count disagree, just as running out of them does
    // in the loop.
    return taken == count ? 1 : damaged(file, slot);
}

int read_all_slot_values(int file, const tag_run_header *h, int64_t file_length, uint64_t n_slots,
                         const uint8_t *slot_types, double *out)
{
    int64_t n = h->n_saved;
    uint64_t table_off = h->value_area_off;
    // Dividing the file length first bounds n_slots, so that n_slots * 8 cannot wrap; testing
    // table_off next keeps the subtraction from going below zero.
    if (n_slots > static_cast<uint64_t>(file_length) / 8 || table_off > static_cast<uint64_t>(file_length) ||
        static_cast<uint64_t>(file_length) - table_off < n_slots * 8)
        return damaged(file, -1);
    sized_ptr<uint64_t> table(static_cast<uint64_t *>(sized_alloc(n_slots * 8 + 8)));
    if (file_seek(file, static_cast<int64_t>(table_off), 0) < 0 ||
        !rundata_read_exact(file, table.get(), static_cast<int64_t>(n_slots * 8)))
        return damaged(file, -1);
    for (uint64_t s = 0; s < n_slots; s++) {
        // Rows are n apart: with n = 5, slot 2 starts at out[10].
        double *row = out + s * static_cast<uint64_t>(n);
        int type = slot_types ? slot_types[s] : int{AUXILIARY};
        uint64_t entry = table[s];
        bool one_value = type == INITIAL || type == CONSTANT || type == UNCHANGABLE_CONSTANT || type == EXG ||
                         type == EXG_DYNAMIC || type == DATA_EQ;
        // A table entry has two meanings. For one-value types its 8 bytes are the double itself,
        // so 0 there is the value 0.0; for other types it is a file offset, and 0 means the slot
        // has no block.
        if (one_value || entry == 0) {
            double v = missing_value;
            if (one_value) memcpy(&v, &entry, 8);
            for (int64_t i = 0; i < n; i++) row[i] = v;
            continue;
        }
        // The failure has already been reported in the call, so it is only passed on; rows of
        // earlier slots stay filled.
        if (!read_slot_values(file, h, file_length, entry, static_cast<int64_t>(s), row)) return 0;
    }
    return 1;
}

int read_data_time_base(int file, const tag_run_header *h, int64_t file_length, double *out)
{
    uint64_t table_entry = 0;
    if (file_seek(file, static_cast<int64_t>(h->value_area_off), 0) < 0 || !rundata_read_exact(file, &table_entry, 8))
        return damaged(file, 0);
    // Slot 0's block ends where its count, mask and values end.
    int64_t n = h->n_saved, count = 0;
    // Nothing points at the time base directly, so slot 0 must have a block here: its offset and
    // count are needed to find where the block ends.
    if (table_entry == 0 || file_seek(file, static_cast<int64_t>(table_entry), 0) < 0 ||
        !read_value_count(file, h, &count) || count < 0 || count > n)
        return damaged(file, 0);
    int64_t after = file_seek(file, 0, 1) + run_mask_bytes(n) + count * run_element_width(h);
    if (after > file_length || file_seek(file, after, 0) < 0) return damaged(file, 0);
    int64_t big_n = 0;
    // out is sized from the header's count, so a differing count in the file is refused before
    // anything is read into it.
    if (!read_value_count(file, h, &big_n) || big_n != static_cast<int64_t>(h->n_data_times)) return damaged(file, 0);
    if (big_n == 0) return 1;
    int64_t mask_bytes = run_mask_bytes(big_n);
    if (mask_bytes + big_n * 8 > file_length - file_seek(file, 0, 1)) return damaged(file, 0);
    // The mask is skipped unread, because all N values are stored, 8 bytes each whatever the
    // header's element width.
    if (file_seek(file, mask_bytes, 1) < 0 || !rundata_read_exact(file, out, big_n * 8)) return damaged(file, 0);
    return 1;
}
