// Checked decoding of bitmaps, icon groups and cursor groups.
#include "gui/winemu/dib.h"

#include <cstring>

namespace winemu {

namespace {

// Picture bytes are handled in two steps: PelgorReadDib verifies header, masks, colour table and
// rows and stores pointers into the caller's data, then dib_to_rgb and dib_icon_mask expand the
// rows behind those pointers. The data must therefore outlive a descriptor or group entry made
// from it. PelgorReadGroup finds the images inside an icon or cursor group, and
// PelgorReadCursorPlanes passes one such entry through PelgorReadDib. The helpers u16 and u32 join
// single bytes, so neither the alignment of a field nor the host's byte order matters to them.
uint16_t u16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The pixel value at column x of a stored row.
uint32_t pixel_at(const uint8_t *row, uint32_t x, uint32_t bits)
{
    switch (bits) {
    // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    // An even column is the high half of its byte, an odd one the low half.
    case 4: return (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF;
    case 8: return row[x];
    case 16: return u16(row + 2 * x);
    case 24: return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<uint32_t>(row[3 * x + 2]) << 16);
    default: return u32(row + 4 * x);
    }
}

// Scales the bits under the mask to 0..255, whatever their number and position. With mask 0x7C00
// and value 0x4000 the shift is 10, top is 31 and v is 16, which gives 16 * 255 / 31 = 131.
uint8_t masked(uint32_t value, uint32_t mask)
{
    // Without a set bit the loop below would never find its shift.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint32_t top = mask >> shift;
    uint32_t v = (value & mask) >> shift;
    return static_cast<uint8_t>(top ? v * 255 / top : 0);
}

}  // namespace

// Rounds the bits up to whole 32-bit units: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8 bytes.
// The product is 64-bit so that a large width cannot wrap.
uint64_t dib_row_bytes(uint32_t width, uint32_t bits_per_pixel)
{
    return (static_cast<uint64_t>(width) * bits_per_pixel + 31) / 32 * 4;
}

bool PelgorReadDib(PelgorDibDescriptor *d, const uint8_t *data, size_t size, bool icon_image)
{
    if (!d || !data || size < dib_header_bytes) return false;
    uint32_t header = u32(data);
    if (header < dib_header_bytes || header > size) return false;
    auto width = static_cast<int32_t>(u32(data + 4));
    auto height = static_cast<int32_t>(u32(data + 8));
    uint16_t bits = u16(data + 14);
    uint32_t compression = u32(data + 16);
    uint32_t used = u32(data + 32);
    // The height may be twice the side limit because an icon image counts its mask rows too. A
    // negative height, which marks rows stored top-down, is refused: the readers below count on
    // bottom-first rows.
    if (width <= 0 || height <= 0 || width > dib_max_side || height > 2 * dib_max_side) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return false;
    uint32_t rows = static_cast<uint32_t>(height);
    if (icon_image) {
        if (rows % 2) return false;
        rows /= 2;
    }
    uint32_t palette = used;
    // A count of 0 stands for the full table, 16 entries at 4 bits; at 16 bits and more it means
    // no table.
    if (palette == 0 && bits < 16) palette = 1u << bits;
    if (bits <= 8 ? palette > (1u << bits) : palette > 256) return false;
    // Starts at the header's own size, so a header longer than 40 bytes is stepped over whole.
    uint64_t at = header;
    const uint32_t *masks = nullptr;
    if (compression == 3) {
        if (at + 12 > size) return false;
        masks = reinterpret_cast<const uint32_t *>(data + at);
        at += 12;
    }
    uint64_t palette_at = at;
    at += 4ull * palette;
    // Must come before size - at is formed below, which would wrap if at lay past the end.
    if (at > size) return false;
    uint64_t needed = dib_row_bytes(static_cast<uint32_t>(width), bits) * rows;
    if (icon_image) needed += dib_row_bytes(static_cast<uint32_t>(width), 1) * rows;
    if (needed > size - at) return false;
    // The descriptor is written only once the checks have passed; on false it keeps its old
    // contents.
    d->width = static_cast<uint32_t>(width);
    d->height = rows;
    d->palette_entries = palette;
    // The stored depth decides how rows are read, whatever the size of the colour table.
    d->bits_per_pixel = bits;
    d->masks = masks;
    d->palette = data + palette_at;
    d->pixels = data + at;
    d->pixel_bytes = size - static_cast<size_t>(at);
    return true;
}

bool dib_to_rgb(const PelgorDibDescriptor &d, std::vector<uint8_t> *rgb)
{
    uint64_t stride = dib_row_bytes(d.width, d.bits_per_pixel);
    if (stride * d.height > d.pixel_bytes) return false;
    rgb->assign(static_cast<size_t>(d.width) * d.height * 3, 0);
    // Used when the bitmap brings no masks: five bits a colour at 16 bits, one byte a colour at
    // 32.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (d.bits_per_pixel == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    // Copied rather than read through the pointer, which need not be aligned: it lies wherever the
    // header ends.
    if (d.masks) memcpy(masks, d.masks, sizeof masks);
    for (uint32_t y = 0; y < d.height; ++y) {
        // Output row 0 comes from the last stored row, which turns the picture top-down.
        const uint8_t *row = d.pixels + stride * (d.height - 1 - y);
        uint8_t *out = rgb->data() + static_cast<size_t>(y) * d.width * 3;
        for (uint32_t x = 0; x < d.width; ++x, out += 3) {
            uint32_t v = pixel_at(row, x, d.bits_per_pixel);
            if (d.bits_per_pixel <= 8) {
                if (v >= d.palette_entries) continue;  // outside the table: black
                // Table entries hold blue, green, red, hence the reversed indices.
                const uint8_t *c = d.palette + 4 * v;
                out[0] = c[2];
                out[1] = c[1];
                out[2] = c[0];
            } else if (d.bits_per_pixel == 24) {
                out[0] = static_cast<uint8_t>(v >> 16);
                out[1] = static_cast<uint8_t>(v >> 8);
                out[2] = static_cast<uint8_t>(v);
            } else {
                out[0] = masked(v, masks[0]);
                out[1] = masked(v, masks[1]);
                out[2] = masked(v, masks[2]);
            }
        }
    }
    return true;
}

bool dib_icon_mask(const PelgorDibDescriptor &d, std::vector<uint8_t> *mask)
{
    uint64_t colour = dib_row_bytes(d.width, d.bits_per_pixel) * d.height;
    uint64_t stride = dib_row_bytes(d.width, 1);
    // The first test keeps the subtraction in the second from wrapping.
    if (colour > d.pixel_bytes || stride * d.height > d.pixel_bytes - colour) return false;
    const uint8_t *bits = d.pixels + colour;
    mask->assign(static_cast<size_t>(d.width) * d.height, 0);
    for (uint32_t y = 0; y < d.height; ++y) {
        const uint8_t *row = bits + stride * (d.height - 1 - y);
        for (uint32_t x = 0; x < d.width; ++x) (*mask)[static_cast<size_t>(y) * d.width + x] = static_cast<uint8_t>(pixel_at(row, x, 1));
    }
    return true;
}

// Entries point into data and copy no pixels. When a later entry fails, those before it stay in
// the vector, so the answer must be looked at before the entries.
bool PelgorReadGroup(const uint8_t *data, size_t size, uint16_t type, std::vector<PelgorGroupEntry> *entries)
{
    entries->clear();
    if (!data || size < 6 || u16(data) != 0 || u16(data + 2) != type) return false;
    uint16_t count = u16(data + 4);
    if (count == 0 || static_cast<uint64_t>(count) * 16 > size - 6) return false;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t *e = data + 6 + 16 * static_cast<size_t>(i);
        uint32_t bytes = u32(e + 8), offset = u32(e + 12);
        // Comparing bytes with the space left after offset avoids a sum that could overflow.
        if (offset > size || bytes > size - offset) return false;
        entries->push_back({e[0], e[1], u16(e + 4), u16(e + 6), data + offset, bytes});
    }
    return true;
}

bool PelgorReadCursorPlanes(const PelgorGroupEntry &entry, uint8_t mask[128], uint8_t image[128])
{
    PelgorDibDescriptor d{};
    if (!PelgorReadDib(&d, entry.image, entry.image_bytes, true)) return false;
    // The header of such an image says height 64; PelgorReadDib has already halved it to 32.
    if (d.width != 32 || d.height != 32 || d.bits_per_pixel != 1) return false;
    constexpr size_t plane = 32 * 4;
    if (d.pixel_bytes < 2 * plane) return false;
    // Stored bottom row first: turn both planes top-down.
    for (int r = 0; r < 32; ++r) {
        memcpy(image + 4 * r, d.pixels + 4 * (31 - r), 4);
        memcpy(mask + 4 * r, d.pixels + plane + 4 * (31 - r), 4);
    }
    return true;
}

}  // namespace winemu
