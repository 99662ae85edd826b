// Global memory blocks and the system clipboard: text goes to and comes from the
// clipboard as UTF-8 (formats 1 and 13 alike); a picture DC records drawings as a one-page
// PDF that goes to the clipboard as format 14 (with a bitmap of it beside); a bitmap goes
// to and comes from it as a device-independent bitmap (format 8: the 40-byte information
// header, then rows of 24 bits a pixel, bottom first, each padded to 4 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

namespace winemu {

enum : uint32_t {
    clipboard_text = 1,
    clipboard_bitmap = 8,
    clipboard_unicode_text = 13,
    clipboard_picture = 14,
};

// A block of size bytes after a 12-byte header; 0 when memory runs out.
PelgorHandle PelgorGlobalAlloc(uint32_t flags, size_t size);
void *PelgorGlobalLock(PelgorHandle block);
int PelgorGlobalUnlock(PelgorHandle block);
int PelgorGlobalFree(PelgorHandle block);
// The same handle with room for size bytes (the record may move; the handle stays);
// null when memory runs out, the block unchanged.
PelgorHandle PelgorGlobalReAlloc(PelgorHandle block, size_t size, uint32_t flags);
size_t PelgorGlobalSize(PelgorHandle block);

int PelgorOpenClipboard(PelgorHandle window);
int PelgorEmptyClipboard();
// Text and bitmap blocks are taken over (freed) in every case; a picture DC is released.
// A bitmap block that holds no readable bitmap sets nothing (0).
int PelgorSetClipboardData(uint32_t format, PelgorHandle data);
// A block of NUL-terminated UTF-8 text (formats 1, 13) or of a bitmap (format 8) owned by
// the clipboard layer until the next get or the close; 0 when the clipboard holds none.
PelgorHandle PelgorGetClipboardData(uint32_t format);
// 1 when the clipboard holds text (formats 1, 13) or a bitmap (format 8); 0 for every
// other format (metafiles, format 3, never come from it).
int PelgorIsClipboardFormatAvailable(uint32_t format);
int PelgorCloseClipboard();

// A picture DC (a wxClipboardDC) of rect, in hundredths of a millimetre; reference null:
// the screen measures. A rect without width or height records nothing.
PelgorHandle PelgorCreateClipboardDC(PelgorHandle reference, const char *file_name, const PelgorRect *rect);
// Ends the recording; the picture itself, or null when it is no picture DC.
PelgorHandle PelgorCloseClipboardDC(PelgorHandle picture);
// Draws a closed picture into rect of dc (its pixels), aspect ratio kept; 0 when nothing
// was drawn.
int PelgorPlayEnhMetaFile(PelgorHandle dc, PelgorHandle picture, const PelgorRect *rect);
int PelgorDeleteEnhMetaFile(PelgorHandle picture);

}  // namespace winemu
