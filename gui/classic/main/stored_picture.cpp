// Packed picture blocks back to bitmaps: the rows become a device-independent bitmap that
// the emulation layer decodes with its checked reader.
#include "gui/classic/main/stored_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/sketch/picture_blocks.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/resources.h"

namespace {

// Unpacks a stored picture block into 24-bit bitmap bytes held in memory, and from those makes
// either a bitmap handle or a recorded picture. All checks on depth, row length and data size sit
// in stored_picture_dib, and the other two functions go through it. A refused block therefore
// travels up as an empty vector and then as a null handle.
constexpr uint32_t source_copy = 0x00CC0020;

// Writes the low byte first whatever the host's byte order: 40 at offset 0 becomes 28 00 00 00 in
// hex. The caller must have sized the vector to at least at + 4 bytes.
void put_u32(std::vector<uint8_t> &out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> stored_picture_dib(const void *block)
{
    tag_picture_bits bits;
    if (!block_to_picture(block, &bits) || bits.width < 1 || bits.height < 1) return {};
    int depth = bits.bits_per_pixel;
    // the older form keeps no depth: the row length tells it
    if (depth == 0 && bits.row_bytes >= bits.width * 4) depth = 32;
    else if (depth == 0 && bits.row_bytes >= bits.width * 3) depth = 24;
    if (depth != 24 && depth != 32) return {};
    const uint64_t in_row = static_cast<uint64_t>(bits.row_bytes);
    const uint64_t bytes_per_pixel = static_cast<uint64_t>(depth / 8);
    // The copy loop below has no bounds test of its own and relies on these two: a row must hold
    // its full width of pixels, and all rows must lie within data_bytes. The products are 64-bit
    // so that large dimensions do not wrap round in 32.
    if (in_row < bytes_per_pixel * static_cast<uint64_t>(bits.width) ||
        in_row * static_cast<uint64_t>(bits.height) > bits.data_bytes)
        return {};
    // Bitmap rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes, and (120 + 31)
    // / 32 * 4 gives 16.
    const uint32_t out_row = ((static_cast<uint32_t>(bits.width) * 24 + 31) / 32) * 4;
    // The zero fill supplies the row padding and every header field not set below, among them the
    // compression field, where 0 means plain pixels.
    std::vector<uint8_t> dib(40 + static_cast<size_t>(out_row) * static_cast<size_t>(bits.height), 0);
    put_u32(dib, 0, 40);
    put_u32(dib, 4, static_cast<uint32_t>(bits.width));
    put_u32(dib, 8, static_cast<uint32_t>(bits.height));
    dib[12] = 1;   // planes
    dib[14] = 24;  // bits per pixel
    for (int y = 0; y < bits.height; y++) {
        const uint8_t *from = bits.data + in_row * static_cast<uint64_t>(y);
        // stored top down, written bottom first
        uint8_t *to = dib.data() + 40 + static_cast<size_t>(out_row) * static_cast<size_t>(bits.height - 1 - y);
        // Three bytes are copied for each pixel at either depth, so the fourth byte of a 32-bit
        // pixel is dropped and the colour order stays as stored.
        for (int x = 0; x < bits.width; x++) memcpy(to + 3 * x, from + bytes_per_pixel * x, 3);
    }
    return dib;
}

winemu::PelgorHandle stored_picture_to_handle(const void *block)
{
    const std::vector<uint8_t> dib = stored_picture_dib(block);
    return dib.empty() ? nullptr : winemu::PelgorBitmapFromData(dib.data(), dib.size());
}

winemu::PelgorHandle stored_enhanced_picture(const void *block)
{
    using namespace winemu;
    tag_picture_bits bits;
    // The block is decoded here as well because the handle does not carry the size needed for the
    // frame. A bitmap that exists also proves width and height to be at least 1.
    PelgorHandle bitmap = block_to_picture(block, &bits) ? stored_picture_to_handle(block) : nullptr;
    if (!bitmap) return nullptr;
    // The lower limit of 1 keeps the divisions below from dividing by zero. A picture 192 pixels
    // wide at 96 pixels an inch gets a frame of 192 * 2540 / 96 = 5080, or 50.8 mm.
    const int32_t ppi_x = std::max(1, PelgorScreenPpiX()), ppi_y = std::max(1, PelgorScreenPpiY());
    // the frame in hundredths of a millimetre, the pixels as logical units
    PelgorRect frame{0, 0, bits.width * 2540 / ppi_x, bits.height * 2540 / ppi_y};
    PelgorHandle picture = PelgorCreateClipboardDC(nullptr, nullptr, &frame);
    PelgorHandle memory = picture ? PelgorCreateCompatibleDC(nullptr) : nullptr;
    if (memory) {
        PelgorSetWindowExtEx(picture, bits.width, bits.height, nullptr);
        PelgorHandle old = PelgorSelectObject(memory, bitmap);
        PelgorStretchBlt(picture, 0, 0, bits.width, bits.height, memory, 0, 0, bits.width, bits.height, source_copy);
        // The bitmap has to leave the memory DC before it is deleted further down, since a bitmap
        // still selected into a DC is not free to be deleted.
        if (old) PelgorSelectObject(memory, old);
        PelgorDeleteDC(memory);
    }
    PelgorDeleteObject(bitmap);
    PelgorHandle closed = picture ? PelgorCloseClipboardDC(picture) : nullptr;
    // Closing normally ends the recording DC and yields the picture; when it yields nothing, the
    // DC is still ours to delete.
    if (!closed && picture) PelgorDeleteDC(picture);
    return closed;
}
