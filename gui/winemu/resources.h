// Resources of the language file: records found by number and type (each checked
// against the file), and bitmaps, icons, cursors and menus made from them.
//
// Resource record at its offset in the file: u32 type, u32 data size, u32 check word
// 0xBF4C37A1, then the data. Types: 1 icon group, 6 menu, 8 cursor group, 9 dialog
// template, 10 bitmap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/winemu/handles.h"

namespace winemu {

enum : uint32_t {
    resource_icon = 1,
    resource_menu = 6,
    resource_cursor = 8,
    resource_dialog = 9,
    resource_bitmap = 10,
};
constexpr uint32_t resource_check_word = 0xBF4C37A1u;
constexpr size_t resource_header_bytes = 12;
// No resource of the classic interface comes near this; a larger size is a broken file.
constexpr uint32_t resource_max_bytes = 16u << 20;

// Where records are read from: the loaded language file image (header and offset
// tables) and a reader of the file's bytes. The default is the engine's language file.
struct PelgorResourceSource {
    const unsigned char *image;  // header, string offsets, resource offsets
    size_t image_bytes;
    // Reads n bytes at offset of the file; false when they are not all there.
    bool (*read)(void *context, uint64_t offset, void *buffer, size_t n);
    void *context;
};
// Null returns to the engine's language file.
void PelgorSetResourceSource(const PelgorResourceSource *source);

// A malloc'ed block: the 12-byte record header, then the data; null when the number is
// out of range, has no record, the record's check word, type or size is wrong, or the
// file is short. The caller frees it. Any thread.
uint8_t *PelgorFindResource(int32_t number, uint32_t type);
// The data size of a block from PelgorFindResource.
uint32_t PelgorResourceSize(const uint8_t *block);

PelgorHandle PelgorLoadBitmap(int32_t id);
PelgorHandle PelgorLoadBitmapChecked(int32_t id);
// base id for 16-pixel sketch icons, + 1 for 24, + 2 for every other size.
PelgorHandle PelgorLoadSizedBitmap(int32_t base_id, int32_t icon_size);
PelgorHandle PelgorLoadIcon(int32_t id);
// Any thread. Negative ids give the stock arrow.
PelgorHandle PelgorSafeLoadCursor(int32_t id);
PelgorHandle PelgorStandardCursorResource(int32_t id);

// Handles from decoded pictures (main thread).
PelgorHandle PelgorBitmapFromData(const uint8_t *data, size_t size);
PelgorHandle PelgorIconFromGroup(const uint8_t *data, size_t size);
PelgorHandle PelgorCursorFromGroup(const uint8_t *data, size_t size);

}  // namespace winemu
