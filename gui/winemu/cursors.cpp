// Standard and bit-plane cursors, mouse capture, pointer position and carets.
#include "gui/winemu/cursors.h"

#include <wx/window.h>
#include <wx/caret.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <iterator>
#include <cstring>

#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/window_record.h"

namespace winemu {

namespace {

// Slots 0, 1 and 2 hold the arrow, wait and cross cursors, each filled on first request by
// PelgorLoadStockCursor and emptied by PelgorReleaseCursors.
PelgorHandle stock_cursors[3] = {};
PelgorCursorFileLoader cursor_file_loader = nullptr;

constexpr int32_t first_program_cursor = 5002;
// Program cursor files by id from 5002 on; null: no file.
const char *const program_cursor_files[] = {
    "arrow.cur",                   // 5002
    "macosspinningwaitcursor32.ani",
    "delete.cur",
    "arrow.cur",
    "arrow_polyline.cur",
    "arrow_perpline.cur",
    "rate.cur",
    "valve.cur",                   // 5009
    "outlined_box_cursor.cur",
    "outlined_circle_cursor.cur",
    "delete.cur",
    "var_clear.cur",
    "wand2.cur",
    "wand1.cur",
    "boxvar_clear_shadow.cur",     // 5016
    "merge.cur",
    "comment.cur",
    "merge.cur",
    nullptr,                       // 5020
    nullptr,
    "hexagon_cursor.cur",
    "triangle_solidedge.cur",
    "triangledown_solidedge.cur",
    "diamond_solidedge.cur",
    "clear_box_cursor.cur",        // 5026
    nullptr,
    "slider.cur",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 5029 to 5037
    "var_clear.cur",               // 5038
    "flash 8 hand point.cur",
    "flash 8 hand.cur",
    "flash 8 hand point.cur",
    "arrow_move.cur",
    "arrow_move.cur",
    "io_object.cur",
    "emblem_library.cur",          // 5045
    "delete.cur",
    "wand2.cur",
    "wand1.cur",
    "cloudsink.cur",
    "flash 8 hand.cur",
    "magnifying_glass_alt.cur",
    "formula_2.cur",
    "IBEAM.CUR",                   // 5053
};
// Ties the table to its id range: 5053 - 5002 + 1 = 52 entries. An entry added or dropped in the
// middle would shift every later id onto the wrong file.
static_assert(std::size(program_cursor_files) == 5053 - first_program_cursor + 1);

}  // namespace

const char *PelgorProgramCursorFile(int32_t id)
{
    // An id outside 5002 to 5053 is turned away before it becomes an index; inside the range, 5009
    // reads entry 7, "valve.cur", and 5020 reads a null entry.
    if (id < first_program_cursor || id >= first_program_cursor + static_cast<int32_t>(std::size(program_cursor_files)))
        return nullptr;
    return program_cursor_files[id - first_program_cursor];
}

void PelgorSetCursorFileLoader(PelgorCursorFileLoader loader) { cursor_file_loader = loader; }

// The new wxCursor belongs to this function until it is stored in a record, so each failing path
// before that deletes it.
PelgorHandle wxLoadCursor(void *instance, int32_t id)
{
    const char *file = PelgorProgramCursorFile(id);
    if (!file || !cursor_file_loader) return PelgorLoadStockCursor(instance, id);
    auto *cursor = new wxCursor();
    // Both tests are needed: the loader may report success and still leave a cursor that the
    // toolkit cannot use.
    if (!cursor_file_loader(file, cursor) || !cursor->IsOk()) {
        delete cursor;
        return PelgorLoadStockCursor(instance, id);
    }
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorCursorRecord), kind_cursor);
    if (!handle) {
        delete cursor;
        return nullptr;
    }
    PelgorRecordAs<PelgorCursorRecord>(handle, kind_cursor)->cursor = cursor;
    return handle;
}

PelgorHandle PelgorLoadStockCursor(void *, int32_t id)
{
    int index;
    wxStockCursor stock;
    switch (id) {
    case cursor_arrow: index = 0; stock = wxCURSOR_ARROW; break;
    case cursor_wait: index = 1; stock = wxCURSOR_WAIT; break;
    case cursor_cross: index = 2; stock = wxCURSOR_CROSS; break;
    default: return nullptr;
    }
    // The cached handle counts only while its record still exists; if the handle was freed
    // elsewhere, a new cursor is made and takes over the slot.
    if (stock_cursors[index] && PelgorRecordOf(stock_cursors[index])) return stock_cursors[index];
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorCursorRecord), kind_cursor);
    if (!handle) return nullptr;
    auto *r = PelgorRecordAs<PelgorCursorRecord>(handle, kind_cursor);
    r->cursor = new wxCursor(stock);
    r->stock = 1;
    stock_cursors[index] = handle;
    return handle;
}

void PelgorReleaseCursors()
{
    for (PelgorHandle &h : stock_cursors) {
        if (auto *r = PelgorRecordAs<PelgorCursorRecord>(h, kind_cursor)) {
            delete r->cursor;
            PelgorFreeHandle(h);
        }
        // An emptied slot lets a later PelgorLoadStockCursor build the cursor again instead of
        // returning a freed handle.
        h = nullptr;
    }
}

PelgorHandle PelgorCreateCursor(void *, int32_t hot_x, int32_t hot_y, int32_t width, int32_t height,
                                const uint8_t *mask, const uint8_t *image)
{
    // Rows are read as whole bytes, so the width must be a multiple of 8; both sides are limited
    // to 1 to 256 pixels.
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || (width % 8) != 0 || !mask || !image) return nullptr;
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorCursorRecord), kind_cursor);
    if (!handle) return nullptr;
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The buffer must come from malloc, because the wxImage that takes it over releases it with
    // free.
    auto *rgb = static_cast<unsigned char *>(malloc(pixels * 3));
    if (!rgb) {
        PelgorFreeHandle(handle);
        return nullptr;
    }
    // Every pixel starts as this grey, which later becomes the mask colour. The planes write only
    // 0 and 255, so no drawn pixel can be mistaken for a transparent one.
    constexpr unsigned char see_through = 64;
    memset(rgb, see_through, pixels * 3);
    int row_bytes = width / 8;
    int fill = width == 16 ? 2 : 0;
    auto walk = [&](const uint8_t *plane, bool is_mask) {
        const uint8_t *p = plane;
        for (int y = 0; y < height; ++y) {
            for (int b = 0; b < row_bytes; ++b, ++p) {
                uint8_t byte = *p;
                // A mask byte of 255 blackens nothing and an image byte of 0 whitens nothing, so
                // all eight pixels keep what they have.
                if (is_mask ? byte == 255 : byte == 0) continue;
                for (int bit = 0; bit < 8; ++bit) {
                    bool set = (byte >> (7 - bit)) & 1;
                    // With width 16, y = 2, b = 1 and bit = 3 this is pixel 2 * 16 + 11 = 43, at
                    // byte 129 of the buffer.
                    unsigned char *px = rgb + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(b * 8 + bit)) * 3;
                    if (is_mask && !set) memset(px, 0, 3);
                    if (!is_mask && set) memset(px, 255, 3);
                }
            }
            p += fill;
        }
    };
    // The mask goes first and paints black where its bit is 0; the image then paints white over
    // it. In the other order a pixel with bits (0,1) would end black.
    walk(mask, true);
    walk(image, false);
    wxImage picture(width, height, rgb);  // takes the buffer
    picture.SetMaskColour(see_through, see_through, see_through);
    // The hot spot has to be set on the image before the wxCursor is built, since the cursor reads
    // it from these options.
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hot_x);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hot_y);
    PelgorRecordAs<PelgorCursorRecord>(handle, kind_cursor)->cursor = new wxCursor(picture);
    return handle;
}

// Returns the window's own handle only if it already held the mouse. A newly taken capture gives
// null, the same as a refusal, so the result does not tell the two apart.
PelgorHandle PelgorSetCapture(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return nullptr;
    // A window off the screen cannot take the mouse, but the toolkit would still note it as
    // the holder, with no release to clear the note: once the window went, the next modal
    // dialog would tell it that it lost the capture.
    if (!w->toolkit_window->IsShownOnScreen()) return nullptr;
    wxWindow *holder = wxWindow::GetCapture();
    if (holder == w->toolkit_window) return window;
    // The toolkit stacks captures, so the former holder lets go before the new window takes the
    // mouse.
    if (holder) holder->ReleaseMouse();
    w->toolkit_window->CaptureMouse();
    return nullptr;
}

int PelgorReleaseCapture()
{
    // Releases whichever toolkit window holds the mouse, also one that did not get it through
    // PelgorSetCapture; without a holder nothing happens.
    if (wxWindow *holder = wxWindow::GetCapture()) holder->ReleaseMouse();
    return 0;
}

PelgorHandle PelgorGetCapture() { return nullptr; }

int PelgorGetCursorPos(PelgorPoint *point)
{
    if (!point) return 0;
    // The position is in screen coordinates, not relative to a window.
    wxPoint p = wxGetMousePosition();
    point->x = p.x;
    point->y = p.y;
    return 1;
}

int PelgorSetCursorPos(int32_t, int32_t) { return 0; }

// The bitmap handle is ignored and the caret is a plain block of the given size. The toolkit
// creates it hidden, so PelgorShowCaret must follow.
int PelgorCreateCaret(PelgorHandle window, PelgorHandle, int32_t width, int32_t height)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    auto *caret = new wxCaret(w->toolkit_window, width, height);
    w->toolkit_window->SetCaret(caret);  // the window owns and deletes it
    // The record keeps a second, non-owning pointer for the calls below; it must change together
    // with the window's caret.
    w->caret = caret;
    return 1;
}

int PelgorSetCaretPos(PelgorHandle window, int32_t x, int32_t y)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (w && w->caret) w->caret->Move(x, y);
    return 0;
}

int PelgorShowCaret(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->caret) return 0;
    w->caret->Show();
    return 1;
}

int PelgorHideCaret(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->caret) return 0;
    // The toolkit counts hides: a caret hidden twice needs two calls of PelgorShowCaret before it
    // is seen again.
    w->caret->Hide();
    return 1;
}

int PelgorDestroyCaret(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->caret) return 0;
    // Setting a null caret makes the window delete the old one. Only when the toolkit window is
    // gone does the caret have to be deleted directly.
    if (w->toolkit_window) w->toolkit_window->SetCaret(nullptr);
    else delete w->caret;
    w->caret = nullptr;
    return 1;
}

}  // namespace winemu
