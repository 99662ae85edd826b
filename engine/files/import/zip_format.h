// Record layouts of the zip container that workbooks travel in, shared by the workbook
// reader and writer. All numbers are little-endian; offsets are from the record start.
//
// Local file header (before each member's data):
//   0   u32 signature 50 4B 03 04
//   4   u16 version needed        6  u16 flags (bit 3: sizes in a data descriptor)
//   8   u16 method (0 stored, 8 deflate)
//   10  u16 time                  12 u16 date
//   14  u32 CRC-32                18 u32 compressed size      22 u32 uncompressed size
//   26  u16 name length           28 u16 extra length
//   30  name, extra field, then the member's data
//
// Central-directory file header (one per member, back to back):
//   0   u32 signature 50 4B 01 02
//   4   u16 version made by       6  u16 version needed       8  u16 flags
//   10  u16 method                12 u16 time                 14 u16 date
//   16  u32 CRC-32                20 u32 compressed size      24 u32 uncompressed size
//   28  u16 name length           30 u16 extra length         32 u16 comment length
//   34  u16 disk number start     36 u16 internal attributes  38 u32 external attributes
//   42  u32 local header offset
//   46  name, extra field, comment
//
// End of central directory (last record; a comment of up to 65535 bytes may follow):
//   0   u32 signature 50 4B 05 06
//   4   u16 number of this disk   6  u16 disk where the central directory starts
//   8   u16 entries on this disk  10 u16 total entries
//   12  u32 central directory size
//   16  u32 central directory offset
//   20  u16 comment length
//   22  comment
//
// The sizes and CRC of the central directory are the ones a reader trusts: a member
// written with a data descriptor has zeros in its local header.
#pragma once

#include <cstdint>
#include <cstring>

constexpr uint32_t zip_local_signature = 0x04034B50;
constexpr uint32_t zip_central_signature = 0x02014B50;
constexpr uint32_t zip_end_signature = 0x06054B50;

constexpr uint32_t zip_local_header_bytes = 30;
constexpr uint32_t zip_central_header_bytes = 46;
constexpr uint32_t zip_end_record_bytes = 22;

constexpr uint16_t zip_method_stored = 0;
constexpr uint16_t zip_method_deflate = 8;

// Local file header fields.
constexpr uint32_t zip_local_name_length = 26;
constexpr uint32_t zip_local_extra_length = 28;

// Central-directory header fields.
constexpr uint32_t zip_central_flags = 8;
constexpr uint32_t zip_central_method = 10;
constexpr uint32_t zip_central_crc = 16;
constexpr uint32_t zip_central_compressed = 20;
constexpr uint32_t zip_central_uncompressed = 24;
constexpr uint32_t zip_central_name_length = 28;
constexpr uint32_t zip_central_extra_length = 30;
constexpr uint32_t zip_central_comment_length = 32;
constexpr uint32_t zip_central_local_offset = 42;

// End-of-central-directory fields.
constexpr uint32_t zip_end_this_disk = 4;
constexpr uint32_t zip_end_directory_disk = 6;
constexpr uint32_t zip_end_disk_entries = 8;
constexpr uint32_t zip_end_total_entries = 10;
constexpr uint32_t zip_end_directory_size = 12;
constexpr uint32_t zip_end_directory_offset = 16;
constexpr uint32_t zip_end_comment_length = 20;

// Deflate cannot expand data by more than this factor (plus a small constant); a member
// that claims more is not a deflate stream but a trap.
constexpr uint64_t zip_max_deflate_ratio = 1032;

inline uint16_t zip_u16(const uint8_t *p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t zip_u32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void zip_put16(uint8_t *p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void zip_put32(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }
