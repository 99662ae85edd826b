// Checked decoders of the picture resources of the language file: device-independent
// bitmaps, icon groups and cursor groups. Every size, count and offset is checked against
// the bytes at hand with overflow-safe arithmetic; a decoder that finds anything out of
// bounds answers false and reads nothing past the data.
//
// Device-independent bitmap (little-endian):
//   offset 0   u32 header size (at least 40)    4  i32 width     8  i32 height
//   12  u16 planes   14  u16 bits per pixel     16  u32 compression (0, or 3: bit fields)
//   20  u32 image size   24,28 resolution       32  u32 colours used   36 u32 important
//   then 3 x u32 masks when compression is 3, the colour table (4 bytes an entry, blue
//   green red reserved), and the rows, bottom first, each padded to 4 bytes.
// Icon or cursor group: u16 reserved 0, u16 type (1 icon, 2 cursor), u16 count, then
//   16-byte entries: u8 width, u8 height, u8 colours, u8 reserved, u16 planes or hot-spot
//   x, u16 bits or hot-spot y, u32 image size, u32 image offset from the data start;
//   each image a bitmap whose height counts the colour rows and the 1-bit mask rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace winemu {

constexpr uint32_t dib_header_bytes = 40;
constexpr int32_t dib_max_side = 16384;

struct PelgorDibDescriptor {
    uint32_t width;
    uint32_t height;           // rows of the colour image
    uint32_t palette_entries;
    uint32_t bits_per_pixel;
    const uint32_t *masks;     // three masks for compression 3, else null
    const uint8_t *palette;
    const uint8_t *pixels;     // first stored row (the bottom one)
    size_t pixel_bytes;        // bytes available from pixels on
};

// Bytes of one stored row of width pixels at bits per pixel (padded to 4 bytes).
uint64_t dib_row_bytes(uint32_t width, uint32_t bits_per_pixel);

// Fills the descriptor from a bitmap at data (size bytes). rows: how many rows the
// pixels must hold (the header's height for a bitmap, twice the image's rows for an
// icon image whose mask follows). False when anything is out of bounds or unsupported.
bool PelgorReadDib(PelgorDibDescriptor *d, const uint8_t *data, size_t size, bool icon_image);

// Top-down RGB, width x height x 3 bytes, from the colour rows of the descriptor.
bool dib_to_rgb(const PelgorDibDescriptor &d, std::vector<uint8_t> *rgb);
// The 1-bit mask that follows the colour rows of an icon image, top-down, one byte per
// pixel (1 transparent, 0 opaque).
bool dib_icon_mask(const PelgorDibDescriptor &d, std::vector<uint8_t> *mask);

struct PelgorGroupEntry {
    uint8_t width, height;
    uint16_t hot_x, hot_y;  // planes and bits for icons
    const uint8_t *image;
    size_t image_bytes;
};
// The entries of an icon (type 1) or cursor (type 2) group; false when the directory or
// any entry lies outside the data.
bool PelgorReadGroup(const uint8_t *data, size_t size, uint16_t type, std::vector<PelgorGroupEntry> *entries);

// A cursor image of 32 x 32 pixels as two top-down 1-bit planes (128 bytes each).
bool PelgorReadCursorPlanes(const PelgorGroupEntry &entry, uint8_t mask[128], uint8_t image[128]);

}  // namespace winemu
