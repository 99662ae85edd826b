// Cursors and mouse capture: the shared standard cursors, cursors built from two
// monochrome bit planes, the mouse capture, the pointer position and window carets.
#pragma once

#include <cstdint>

#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

class wxCursor;

namespace winemu {

enum : int32_t {
    cursor_arrow = 32512,
    cursor_wait = 32514,
    cursor_cross = 32515,
};

// Shared handle for 32512, 32514 and 32515; 0 for every other id.
PelgorHandle PelgorLoadStockCursor(void *instance, int32_t id);
// Planes: rows of width / 8 bytes, most significant bit first; a 16-pixel-wide cursor
// has 2 fill bytes after each row. Pixel by (mask, image) bits: (0,0) black,
// (0,1) and (1,1) white, (1,0) transparent. 0 when memory runs out.
PelgorHandle PelgorCreateCursor(void *instance, int32_t hot_x, int32_t hot_y, int32_t width, int32_t height,
                                const uint8_t *mask, const uint8_t *image);
PelgorHandle PelgorSetCapture(PelgorHandle window);
int PelgorReleaseCapture();
PelgorHandle PelgorGetCapture();
int PelgorGetCursorPos(PelgorPoint *point);
int PelgorSetCursorPos(int32_t x, int32_t y);
int PelgorCreateCaret(PelgorHandle window, PelgorHandle bitmap, int32_t width, int32_t height);
int PelgorSetCaretPos(PelgorHandle window, int32_t x, int32_t y);
int PelgorShowCaret(PelgorHandle window);
int PelgorHideCaret(PelgorHandle window);
int PelgorDestroyCaret(PelgorHandle window);
// Program cursor ids 5002 to 5053 name cursor files of the resource archive: the file
// name of an id, null for ids without a file.
const char *PelgorProgramCursorFile(int32_t id);
// The archive's reader of a cursor file (it fills the cursor, hot spot included; false
// when the file is missing or unreadable). Installed by the application; null: none.
using PelgorCursorFileLoader = bool (*)(const char *file_name, wxCursor *cursor);
void PelgorSetCursorFileLoader(PelgorCursorFileLoader loader);
// A new cursor handle for a program cursor id (every call a new one), or the stock
// cursor of the id when its file is missing (0 for program ids).
PelgorHandle wxLoadCursor(void *instance, int32_t id);

// Frees the standard cursors (at layer release).
void PelgorReleaseCursors();

}  // namespace winemu
