// Small, valid picture resources built byte by byte: a bitmap, an icon group and a cursor
// group, as the language file holds them.
#pragma once

#include <cstdint>
#include <vector>

namespace winemu_test {

inline void put16(std::vector<uint8_t> &v, uint16_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void put32(std::vector<uint8_t> &v, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

inline void put_dib_header(std::vector<uint8_t> &v, int32_t width, int32_t height, uint16_t bits, uint32_t used)
{
    put32(v, 40);
    put32(v, static_cast<uint32_t>(width));
    put32(v, static_cast<uint32_t>(height));
    put16(v, 1);
    put16(v, bits);
    for (int i = 0; i < 4; ++i) put32(v, 0);  // compression, image size, resolution
    put32(v, used);
    put32(v, 0);
}

// 2 x 2, 24 bits: bottom row blue, white; top row red, green.
inline std::vector<uint8_t> bitmap_24()
{
    std::vector<uint8_t> v;
    put_dib_header(v, 2, 2, 24, 0);
    const uint8_t rows[] = {255, 0, 0, 255, 255, 255, 0, 0, /* bottom, padded */ 0, 0, 255, 0, 255, 0, 0, 0};
    v.insert(v.end(), rows, rows + sizeof rows);
    return v;
}

// 8 x 2, 1 bit, palette black and cyan: top row 10000000, bottom row 00000001.
inline std::vector<uint8_t> bitmap_1()
{
    std::vector<uint8_t> v;
    put_dib_header(v, 8, 2, 1, 2);
    put32(v, 0x00000000);
    put32(v, 0x0000FFFF);  // blue 255, green 255, red 0: cyan
    put32(v, 0x00000001);  // bottom row, padded to 4 bytes
    put32(v, 0x00000080);  // top row
    return v;
}

// A group directory with the given images (entries w x h, hot spot or planes/bits).
struct group_image {
    uint8_t width, height;
    uint16_t a, b;
    std::vector<uint8_t> image;
};
inline std::vector<uint8_t> group(uint16_t type, const std::vector<group_image> &images)
{
    std::vector<uint8_t> v;
    put16(v, 0);
    put16(v, type);
    put16(v, static_cast<uint16_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const auto &i : images) {
        v.push_back(i.width);
        v.push_back(i.height);
        v.push_back(0);
        v.push_back(0);
        put16(v, i.a);
        put16(v, i.b);
        put32(v, static_cast<uint32_t>(i.image.size()));
        put32(v, offset);
        offset += static_cast<uint32_t>(i.image.size());
    }
    for (const auto &i : images) v.insert(v.end(), i.image.begin(), i.image.end());
    return v;
}

// An icon or cursor image: colour rows then 1-bit mask rows (height counts both).
inline std::vector<uint8_t> group_picture(int32_t side, uint16_t bits, uint8_t colour_byte, uint8_t mask_byte)
{
    std::vector<uint8_t> v;
    uint32_t palette = bits <= 8 ? 1u << bits : 0;
    put_dib_header(v, side, side * 2, bits, 0);
    for (uint32_t i = 0; i < palette; ++i) put32(v, i == 1 ? 0x00FFFFFF : 0);
    uint32_t colour_row = (static_cast<uint32_t>(side) * bits + 31) / 32 * 4;
    uint32_t mask_row = (static_cast<uint32_t>(side) + 31) / 32 * 4;
    v.insert(v.end(), colour_row * static_cast<uint32_t>(side), colour_byte);
    v.insert(v.end(), mask_row * static_cast<uint32_t>(side), mask_byte);
    return v;
}

}  // namespace winemu_test
