// Bitmaps, block transfers and images: empty bitmaps, copies between DCs (with a
// transparent colour or scaled), picture files kept in engine memory blocks.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

class wxBitmap;

namespace winemu {

PelgorHandle PelgorCreateCompatibleBitmap(PelgorHandle dc, int32_t width, int32_t height);
// Copies the first size bytes (below 0 or above 44: 44) of the bitmap description.
int PelgorGetObject(PelgorHandle handle, int32_t size, void *buffer);
int PelgorBitBlt(PelgorHandle destination, int32_t x, int32_t y, int32_t width, int32_t height, PelgorHandle source,
                 int32_t source_x, int32_t source_y, uint32_t rop);
int PelgorTransparentBlt(PelgorHandle destination, int32_t x, int32_t y, int32_t width, int32_t height,
                         PelgorHandle source, int32_t source_x, int32_t source_y, uint32_t rop, uint8_t colour1,
                         uint8_t colour2, uint8_t colour3, int transparent);
int PelgorStretchBlt(PelgorHandle destination, int32_t x, int32_t y, int32_t width, int32_t height, PelgorHandle source,
                     int32_t source_x, int32_t source_y, int32_t source_width, int32_t source_height, uint32_t rop);
// block: a 32-bit length counting the whole block, then image files; offset: where the
// file starts. The file's length is checked against the block. 0.
int PelgorDrawImageBlock(PelgorHandle dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t source_x,
                         int32_t source_y, int32_t source_width, int32_t source_height, const uint8_t *block,
                         uint32_t offset);
int PelgorDrawScaledBitmap(PelgorHandle dc, int32_t x, int32_t y, int32_t height, int32_t width, const wxBitmap *bitmap);
// Draws the bitmap of handle at its own size, its transparent parts (alpha or mask) left
// as they were. 0 without a drawing context, 1 otherwise (nothing for a missing bitmap).
int PelgorDrawBitmapHandle(PelgorHandle dc, int32_t x, int32_t y, PelgorHandle bitmap);
// The same in the toolkit's greyed form, as a control that takes no clicks shows it.
int PelgorDrawDisabledBitmapHandle(PelgorHandle dc, int32_t x, int32_t y, PelgorHandle bitmap);

// Pictures of the program's resource archive (its SVG members), rasterised by a reader
// the application installs; null: none, and every picture is missing.
using PelgorPictureFileLoader = bool (*)(const char *file_name, int width, int height, wxBitmap *bitmap);
void PelgorSetPictureFileLoader(PelgorPictureFileLoader loader);
// A new bitmap handle of the archive's picture at width by height pixels; null when no
// reader is installed or the member is missing. Main thread; the caller deletes it.
PelgorHandle PelgorLoadProgramPicture(const char *file_name, int32_t width, int32_t height);

}  // namespace winemu
