// libFuzzer target of the decoders of the language file's picture resources (bitmaps, icon
// and cursor groups); each input is given to every decoder in a block of exactly its size.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gui/winemu/dib.h"

using namespace winemu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
    if (size) memcpy(exact.get(), bytes, size);
    const uint8_t *data = exact.get();
    for (bool icon : {false, true}) {
        PelgorDibDescriptor d{};
        if (PelgorReadDib(&d, data, size, icon)) {
            std::vector<uint8_t> rgb, mask;
            dib_to_rgb(d, &rgb);
            if (icon) dib_icon_mask(d, &mask);
        }
    }
    for (uint16_t type : {uint16_t{1}, uint16_t{2}}) {
        std::vector<PelgorGroupEntry> entries;
        if (!PelgorReadGroup(data, size, type, &entries)) continue;
        for (const PelgorGroupEntry &entry : entries) {
            PelgorDibDescriptor d{};
            if (PelgorReadDib(&d, entry.image, entry.image_bytes, true)) {
                std::vector<uint8_t> rgb, mask;
                dib_to_rgb(d, &rgb);
                dib_icon_mask(d, &mask);
            }
            uint8_t plane_mask[128], plane_image[128];
            if (type == 2) PelgorReadCursorPlanes(entry, plane_mask, plane_image);
        }
    }
    return 0;
}
