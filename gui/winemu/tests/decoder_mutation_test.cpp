// Mutation test of the picture decoders: valid resources with bytes changed at random
// (fixed seed) and cut at every length must decode or be refused, never read outside
// their bytes. Built with the address and undefined-behaviour sanitizers, so an
// out-of-bounds read fails the test.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "picture_fixtures.h"
#include "gui/winemu/dib.h"

using namespace winemu;
using namespace winemu_test;

namespace {

// Runs every decoder that applies; the data lives in a block of exactly its size.
void decode_everything(const std::vector<uint8_t> &bytes)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty()) memcpy(exact.get(), bytes.data(), bytes.size());
    const uint8_t *data = exact.get();
    for (bool icon : {false, true}) {
        PelgorDibDescriptor d{};
        if (PelgorReadDib(&d, data, bytes.size(), icon)) {
            std::vector<uint8_t> rgb, mask;
            dib_to_rgb(d, &rgb);
            if (icon) dib_icon_mask(d, &mask);
        }
    }
    for (uint16_t type : {1, 2}) {
        std::vector<PelgorGroupEntry> entries;
        if (!PelgorReadGroup(data, bytes.size(), type, &entries)) continue;
        for (const PelgorGroupEntry &e : entries) {
            PelgorDibDescriptor d{};
            if (PelgorReadDib(&d, e.image, e.image_bytes, true)) {
                std::vector<uint8_t> rgb, mask;
                dib_to_rgb(d, &rgb);
                dib_icon_mask(d, &mask);
            }
            uint8_t m[128], i[128];
            PelgorReadCursorPlanes(e, m, i);
        }
    }
}

std::vector<std::vector<uint8_t>> fixtures()
{
    return {bitmap_24(), bitmap_1(), group(1, {{16, 16, 1, 4, group_picture(16, 4, 0x11, 0x80)},
                                               {32, 32, 1, 8, group_picture(32, 8, 0x01, 0x00)}}),
            group(2, {{16, 16, 1, 2, group_picture(16, 1, 0, 0xFF)}, {32, 32, 5, 6, group_picture(32, 1, 0xF0, 0x0F)}})};
}

TEST(DecoderMutation, EveryCutOfAValidResourceIsDecodedOrRefused)
{
    for (const auto &f : fixtures()) {
        for (size_t n = 0; n <= f.size(); ++n) decode_everything(std::vector<uint8_t>(f.begin(), f.begin() + static_cast<long>(n)));
    }
}

TEST(DecoderMutation, ChangedBytesAreDecodedOrRefused)
{
    std::mt19937 random(20261217);
    const uint8_t telling[] = {0x00, 0x01, 0x02, 0x03, 0x07, 0x08, 0x10, 0x18, 0x20, 0x28, 0x40, 0x7F, 0x80, 0xFE, 0xFF};
    for (const auto &f : fixtures()) {
        for (int trial = 0; trial < 20000; ++trial) {
            std::vector<uint8_t> v = f;
            int changes = 1 + static_cast<int>(random() % 4);
            for (int c = 0; c < changes; ++c) {
                size_t at = random() % v.size();
                v[at] = (random() % 2) ? telling[random() % sizeof telling] : static_cast<uint8_t>(random());
            }
            if (random() % 8 == 0) v.resize(random() % (v.size() + 1));
            decode_everything(v);
        }
    }
}

}  // namespace
