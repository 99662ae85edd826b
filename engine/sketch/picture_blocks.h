// Picture data of sketch objects: packing a picture's bits into a data block and reading
// such a block back, the size a bitmap picture brings with it, copies of owned data, and
// the one safe way to erase an object that may own data.
//
// Packed picture block (kind 31 data; a ".met" side file holds the whole block):
//   0   u32 total length, these 4 bytes included
//   4   picture header, 32 bytes:
//         4  i32 kind (0 to 10)    8  i32 width    12 i32 height    16 i32 row bytes
//         20 u16 planes            22 u16 bits per pixel            24 12 bytes not kept
//   36  the pixel rows, row bytes times height
// Older blocks carry three 16-bit values after the length (4 kind, 6 height, 8 width) and
// their rows from byte 12, 8 bytes after the length.
//
// Bitmap picture data (kind 30):
//   0   u32 total length, these 4 bytes included
//   4   a bitmap file: 14-byte file header ("BM"), then the information header, whose
//       width and height are 32-bit at file bytes 18 and 22 (16-bit at 18 and 20 in the
//       12-byte core form); a negative height means rows stored top down.
#pragma once

#include <cstdint>

#include "engine/sketch/sketch_view.h"

constexpr uint32_t picture_header_bytes = 32;
constexpr uint32_t picture_block_data_start = 4 + picture_header_bytes;
constexpr uint32_t picture_old_data_start = 12;
constexpr int picture_max_side = 32000;
constexpr int picture_old_max_side = 31999;
constexpr int picture_max_kind = 10;

#pragma pack(push, 4)
struct tag_picture_header {
    int32_t kind;
    int32_t width, height;
    int32_t row_bytes;
    uint16_t planes, bits_per_pixel;
    uint8_t spare[12];
};
#pragma pack(pop)
static_assert(sizeof(tag_picture_header) == picture_header_bytes);

// What a picture block holds: the header values and where its rows start. data points
// into the block and is valid while the block lives. The older form knows no planes nor
// bits per pixel (0) and takes its row length from the data it carries.
struct tag_picture_bits {
    int kind = 0;
    int width = 0, height = 0;
    int row_bytes = 0;
    int planes = 0, bits_per_pixel = 0;
    const unsigned char *data = nullptr;
    uint32_t data_bytes = 0;
    int old_form = 0;
};

// A new sized block holding header and bytes of data (the rows): total length, header,
// data. Null when header is null, the header is out of range (kind, sides, row bytes),
// bytes is shorter than row bytes times height, or the block would pass the data limit.
void *picture_to_block(const tag_picture_header *header, const void *data, uint32_t bytes);

// Reads a picture block back into out. 1, or 0 when block is null, its length is shorter
// than its header needs, or neither header form is in range or its rows are missing (out
// is then cleared).
int block_to_picture(const void *block, tag_picture_bits *out);

// The width and height in pixels of a bitmap picture's data (kind 30 block). 1, or 0 when
// the data is no bitmap file or its sides are out of range (the sizes are then unchanged).
int bitmap_block_size(const void *block, int *width, int *height);

// A new bitmap picture block (kind 30 data) from a device-independent bitmap of bytes
// bytes as the clipboard hands it out (information header of at least 40 bytes, colour
// table, rows): total length, a 14-byte file header ("BM", file size, pixel offset 54 +
// 4 x colour entries), the 40-byte information header, the colour table and the rows, and
// four bytes 0 at the end. The colour entries are the header's used colours, else 2 to the
// bit count below 16 bits a pixel, and 3 more (the masks) for bit-field compression; the
// image bytes the header's image size, else the rows padded to 4 bytes. Null when the
// bitmap is shorter than its header says or its sides are out of range.
void *bitmap_block_from_dib(const void *dib, uint64_t bytes);

// A copy of the data block an object of kinds 30 to 39 owns, for a new object that is to
// own it; null for other kinds, no data or no memory.
void *copy_object_data(const tag_node_object *node);

// Erases object number of the view: its owned data is freed first (a bare kind 0 would
// leave the block behind), then its kind becomes 0. Arrows and words alike.
void erase_sketch_object(tag_sketch_view *view, int number);
