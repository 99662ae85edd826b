// Layout of run data files and binary model files: the 320-byte header, the order of the
// sections, the value blocks, the saved-value chain the writer expands, and the small
// rules (mask size, count width, element width) that every reader and writer shares.
//
// All numbers are little-endian. Offsets are bytes from the start of the file.
//
// Header (tag_run_header, 320 bytes; the first 320 bytes of the model's settings record):
//   0    3   magic 7F F7 17
//   3    1   kind letter: 'R' run, 'S' sensitivity run, 'P' run with its own slot types,
//            'A' dataset, 'H' binary model; 'r' 's' 'p' the same with values in rows
//   4    76  header text (75 characters and a NUL)
//   84   i32 reader's copy only: index of the open file
//   88   u32 format code, always 101
//   92   u32 version: 300, 364, 400 or 464
//   100  u64 offset of the start-value table
//   108  u64 offset of the lookup section
//   116  u64 offset of the data block
//   124  u64 offset of the value area (slot_table, or column_map for row kinds)
//   132  u64 'P': run's slot-type table; 'S': sensitivity section; 'H': settings text
//   140  u64 run: stateful-object section; 'H': graphs-and-tools text
//   148  u32 at least the largest lookup point count
//   152  u32 number of data time points N
//   156  u32 number of saved times n
//   160  u32 max(N, n): the series size
//   188  f64 payoff
//   204  8   reader's copy only: handle of the model read (0 in a file)
//   212  u64 non-zero when the run info block follows the header (1 in our files)
//   224  u8  1: one-value slots are read from the start-value table (0 in our files)
//   225  u8  1 when value counts are 8 bytes wide (the extended layout)
//   232  u64 1 when the value blocks of every slot but slot 0 are compressed
//   other bytes belong to the settings record and are stored as they are.
//
// Run file (x layout), sections back to back:
//   header | run info block (when 212 != 0) | model block | ordered symbol list
//   (symbol_count x u32) | name pool | subscript block | units block | range block |
//   uses block (each block only when present) | slot-type table (S bytes, when present) |
//   start values (@100: S x f64) | lookup section (@108: lookup_count x 64-byte records,
//   then the lookup data block) | data block (@116) | 'P' only: run slot types (@132) |
//   slot_table (@124: S x u64) | value blocks in slot order, the data time base after
//   slot 0's | data-series blocks | stateful-object section (@140)
//   S = level slots + other value slots of the model header.
//
// Handle block in a file: its 20-byte head (flags, magic 0xBF4C37A1, size, used, growth)
// with size == used, then the words after the head: 4 x used bytes in all.
//
// No host address is stored. In the model block's header a handle or table the file
// carries after it (the pools and blocks, slot types, start values, lookups, data block,
// cached lists, protected block) is 1, any other pointer 0; the symbol entries' constraint
// flags and the range-flag pointers of the lookups' warning blocks are 0. Files of older
// writers hold addresses there: a reader takes a non-zero word as "present" and rebuilds
// every pointer.
//
// slot_table entry by slot type: INITIAL, CONSTANT, UNCHANGABLE CONSTANT: the value's bits;
// EXG, EXG_DYNAMIC, DATA_EQ: the value at the last save; any other: offset of the slot's
// value block, 0 when nothing was saved. In a 'P' run's slot types, 0 marks a slot its
// save list left out: its entry is 0.
//
// Value block (uncompressed):
//   count      2 bytes (signed) or 8 bytes (extended)   number of stored values c
//   mask       (n - 1) / 8 + 1 bytes                    bit i (byte i/8, bit i%8) set:
//                                                       a value is stored for saved time i
//   values     c x f64 (f32 for versions 300 and 400)
// A clear bit repeats the previous time's value; a clear bit at time 0 gives the missing
// value. Slot 0 (TIME) is always in this form.
//
// Value block (compressed, every slot but 0 when header 232 is 1):
//   count      2 or 8 bytes: n, the number of saved times
//   u64        n again
//   u64        compressed size z
//   z bytes    zlib stream of the n expanded values (one per saved time) as f64
// No mask: the block holds one value per saved time.
//
// Data time base (after slot 0's block): N (2 or 8 bytes); when N > 0 a mask of
// (N - 1) / 8 + 1 bytes of 0xFF, then the N times, then the N times again.
// Data-series block: count c, mask over the N data times, c x f64.
//
// Stateful-object section, one entry per stateful slot:
//   u64 n (0: no object) | when n > 0: 3 x f32 first values | 40 bytes of the object's
//   five fields as they are | n x (f32 x, f32 y) pairs
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "run data files are little-endian");

constexpr uint8_t run_magic[3] = {0x7F, 0xF7, 0x17};
constexpr uint32_t run_format_code = 101;
constexpr uint32_t run_version_classic_f32 = 300;
constexpr uint32_t run_version_x = 364;
constexpr uint32_t run_version_rows_f32 = 400;
constexpr uint32_t run_version_extended = 464;
constexpr uint32_t run_header_bytes = 320;
constexpr uint32_t classic_header_bytes = 164;
constexpr uint32_t lookup_record_size_x = 64;
constexpr uint32_t lookup_record_size_f32 = 52;
// The 52-byte lookup record of the f32 versions: bytes 0 to 35 as in tag_lookup_rec, then
// 36 i32 (the range-flag word, meaningless in a file), 40 u32 first slot, 44 u32 slot count
// and 48 u32 chain link of the warning blocks.
constexpr uint32_t narrow_lookup_first_slot_byte = 40;
constexpr uint32_t narrow_lookup_n_slots_byte = 44;
constexpr uint32_t narrow_lookup_next_byte = 48;
constexpr uint32_t sketch_view_record_bytes = 136;

// The largest count that a 2-byte (signed) count holds; runs with more saved times or data
// time points are written with 8-byte counts.
constexpr int64_t max_short_count = 32767;

#pragma pack(push, 4)
struct tag_run_header {
    uint8_t magic[3];
    char kind;
    char text[76];
    uint8_t bytes_80[4];
    int32_t file_index;
    uint32_t format;
    uint32_t version;
    uint32_t word_96;
    uint64_t start_values_off;
    uint64_t lookups_off;
    uint64_t data_block_off;
    uint64_t value_area_off;
    uint64_t extra_off;        // 'P' slot types, 'S' sensitivity section, 'H' settings text
    uint64_t state_off;        // stateful objects; 'H' graphs-and-tools text
    uint32_t max_lookup_points;
    uint32_t n_data_times;
    uint32_t n_saved;
    uint32_t series_size;
    uint8_t bytes_164[24];
    double payoff;
    uint8_t bytes_196[8];
    uint64_t model;            // reader's copy: the model handle read
    uint64_t run_info;         // writer: the run info block's handle; file: 1 when present
    uint8_t bytes_220[4];
    uint8_t one_values_from_start;
    uint8_t wide_counts;
    uint8_t bytes_226[6];
    uint64_t compressed;
    uint8_t bytes_240[80];
};

// The older 164-byte header of classic files; read_run_header expands it.
struct tag_classic_header {
    uint8_t magic_kind[4];
    char text[76];
    int16_t format;
    int16_t version;
    uint32_t word_84;
    int32_t offsets[6];        // become 100, 108, 116, 124, 132, 140
    uint32_t counts[4];        // become 148, 152, 156, 160
    uint32_t word_128;         // 164
    int32_t word_132;          // 172
    int32_t word_136;          // 180
    float payoff;              // 188
    uint32_t word_144;         // 196
    int32_t word_148;          // 204
    int32_t word_152;          // 212
    uint32_t word_156;         // 220
    uint8_t bytes_160[4];      // 224 to 227
};
#pragma pack(pop)

static_assert(sizeof(tag_run_header) == run_header_bytes);
static_assert(offsetof(tag_run_header, kind) == 3);
static_assert(offsetof(tag_run_header, file_index) == 84);
static_assert(offsetof(tag_run_header, format) == 88);
static_assert(offsetof(tag_run_header, version) == 92);
static_assert(offsetof(tag_run_header, start_values_off) == 100);
static_assert(offsetof(tag_run_header, lookups_off) == 108);
static_assert(offsetof(tag_run_header, data_block_off) == 116);
static_assert(offsetof(tag_run_header, value_area_off) == 124);
static_assert(offsetof(tag_run_header, extra_off) == 132);
static_assert(offsetof(tag_run_header, state_off) == 140);
static_assert(offsetof(tag_run_header, max_lookup_points) == 148);
static_assert(offsetof(tag_run_header, n_saved) == 156);
static_assert(offsetof(tag_run_header, series_size) == 160);
static_assert(offsetof(tag_run_header, payoff) == 188);
static_assert(offsetof(tag_run_header, model) == 204);
static_assert(offsetof(tag_run_header, run_info) == 212);
static_assert(offsetof(tag_run_header, one_values_from_start) == 224);
static_assert(offsetof(tag_run_header, wide_counts) == 225);
static_assert(offsetof(tag_run_header, compressed) == 232);
static_assert(sizeof(tag_classic_header) == classic_header_bytes);
static_assert(offsetof(tag_classic_header, offsets) == 88);
static_assert(offsetof(tag_classic_header, counts) == 112);
static_assert(offsetof(tag_classic_header, payoff) == 140);
static_assert(offsetof(tag_classic_header, bytes_160) == 160);

// Byte of the settings record (beyond the header) that switches compression of run
// values on (1), and the u64 that takes header offset 132 in a reader's copy.
constexpr uint32_t settings_compress_byte = 1474;
constexpr uint32_t settings_extra_copy_byte = 352;
// Byte of the settings record that holds the word offset of the simulate command text.
constexpr uint32_t settings_command_text_byte = 1440;

// One save of a run, chained in time order (made by the save step of the simulator).
// The record whose change_bit is 1 opens a group of up to eight records that share one
// change map: byte k of it has the record's bit set when saved slot k changed.
struct save_record {
    save_record *next;
    uint8_t *change_map;
    uint32_t change_bit;     // 1, 2, 4, ... 128
    uint64_t value_cursor;   // advanced by the writer
    double *values;          // the changed values, in slot order
};

// One data variable of the external-data cache that keeps its own data points.
struct tag_data_series_entry {
    int64_t slot;
    const uint8_t *map;      // presence bits over the N data time points
    const double *values;    // one per set bit
};

// Stateful object bytes that the file stores: three f64 values, then five 64-bit fields
// whose fourth is the number of point pairs, then the pairs from byte 64.
constexpr uint32_t state_obj_fixed_bytes = 40;
constexpr uint32_t state_obj_pair_count_byte = 48;
constexpr uint32_t state_obj_pairs_byte = 64;

// Mask bytes for n saved times: a run with no saved time still has a 1-byte mask.
inline int64_t run_mask_bytes(int64_t n) { return (n - 1) / 8 + 1; }

inline bool run_version_known(uint32_t v)
{
    return v == run_version_classic_f32 || v == run_version_x || v == run_version_rows_f32 ||
           v == run_version_extended;
}
// 8 for version 464; 2 for 400; for 300 and 364, 8 when header byte 225 is set.
inline int run_count_width(const tag_run_header *h)
{
    if (h->version == run_version_extended) return 8;
    if (h->version == run_version_rows_f32) return 2;
    return h->wide_counts ? 8 : 2;
}
// 8 (f64) for versions 364 and 464, 4 (f32) for 300 and 400.
inline int run_element_width(const tag_run_header *h)
{
    return h->version == run_version_x || h->version == run_version_extended ? 8 : 4;
}
inline uint32_t run_lookup_record_size(const tag_run_header *h)
{
    return run_element_width(h) == 8 ? lookup_record_size_x : lookup_record_size_f32;
}
// The header as a file stores it: the settings record's first 320 bytes without the
// handles the record holds in memory (the model's at 204, the run info block's at 212,
// which becomes 1 when the block follows), so that a file carries no address.
inline tag_run_header run_header_for_file(const tag_run_header *h)
{
    tag_run_header stored = *h;
    stored.model = 0;
    stored.run_info = h->run_info ? 1 : 0;
    return stored;
}

inline bool run_header_magic_ok(const tag_run_header *h)
{
    return h->magic[0] == run_magic[0] && h->magic[1] == run_magic[1] && h->magic[2] == run_magic[2];
}
