// Global memory blocks, clipboard text and recorded pictures.
#include "gui/winemu/clipboard.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/winemu/dc.h"
#include "gui/winemu/dib.h"
#include "gui/winemu/wx_text.h"
#include "gui/winemu/wxClipboardDC.h"

namespace winemu {

namespace {

// Emulates global memory blocks and carries text, bitmaps and recorded pictures between them and
// wxTheClipboard. A block is one allocation, an object header followed by the caller's bytes, and
// locking yields the address behind the header. Getting and setting data need PelgorOpenClipboard
// first, because clipboard_open gates them. A block handed out by a get is remembered in
// current_block and dies at the next get or at the close. Pictures are wxClipboardDC recordings
// behind a DC handle: create, draw, close, then play or put on the clipboard.
bool clipboard_open = false;
// The block last handed out by PelgorGetClipboardData. PelgorGlobalFree clears this when the
// caller frees that block itself, which prevents a second free later.
PelgorHandle current_block = nullptr;

void free_current_block()
{
    if (current_block) PelgorGlobalFree(current_block);
    current_block = nullptr;
}

PelgorObjectHeader *block_of(PelgorHandle handle) { return PelgorRecordAs<PelgorObjectHeader>(handle, kind_global_memory); }

wxClipboardDC *picture_of(PelgorHandle picture)
{
    PelgorDCRecord *r = PelgorDCOf(picture);
    // Both the record's picture flag and the dynamic type must match, so ordinary DCs give null.
    return r && r->picture ? dynamic_cast<wxClipboardDC *>(r->dc) : nullptr;
}

// The measure DC of pictures made without a reference: the screen, as the engine's
// reference DC would be.
wxDC *screen_measure()
{
    // Created at first use, which must come after the toolkit has started, and kept for the rest
    // of the run.
    static wxScreenDC *screen = new wxScreenDC;
    return screen;
}

// The clipboard carries bitmaps as PNG images, which the toolkit reads and writes only
// with its PNG handler.
void need_png_handler()
{
    // The toolkit takes ownership of the added handler. The lookup keeps repeated calls from
    // adding another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

// A device-independent bitmap of 24 bits a pixel of image, in a new global block.
PelgorHandle dib_of_image(const wxImage &image)
{
    if (!image.IsOk()) return nullptr;
    const uint32_t width = static_cast<uint32_t>(image.GetWidth()), height = static_cast<uint32_t>(image.GetHeight());
    // Computed in 64 bits so that large images are caught by the limit below instead of wrapping.
    // A 3 by 2 image has 9 bytes a row, padded to 12, so 40 + 24 = 64 bytes.
    const uint64_t row = dib_row_bytes(width, 24);
    const uint64_t bytes = dib_header_bytes + row * height;
    if (bytes > UINT32_MAX) return nullptr;
    PelgorHandle block = PelgorGlobalAlloc(0, static_cast<size_t>(bytes));
    auto *out = static_cast<uint8_t *>(PelgorGlobalLock(block));
    if (!out) return nullptr;
    // Clears the padding at the row ends too, which the pixel loop does not write.
    memset(out, 0, static_cast<size_t>(bytes));
    // The fourth word packs two 16-bit fields: 1 plane in the low half and 24 bits a pixel in the
    // high half. The positive height means rows run bottom first.
    const uint32_t header[10] = {dib_header_bytes, width, height, 1u | (24u << 16), 0, static_cast<uint32_t>(row * height),
                                 0, 0, 0, 0};
    memcpy(out, header, sizeof header);
    const unsigned char *rgb = image.GetData();
    for (uint32_t y = 0; y < height; y++) {
        // Flips the rows: with height 3, image row 0 lands in stored row 2.
        uint8_t *to = out + dib_header_bytes + row * (height - 1 - y);
        for (uint32_t x = 0; x < width; x++) {
            const unsigned char *p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            // wxImage holds red, green, blue; the bitmap format wants blue, green, red.
            to[3 * x] = p[2];
            to[3 * x + 1] = p[1];
            to[3 * x + 2] = p[0];
        }
    }
    return block;
}

// The image of a device-independent bitmap of size bytes; not ok when it is none.
wxImage image_of_dib(const uint8_t *data, size_t size)
{
    PelgorDibDescriptor d{};
    std::vector<uint8_t> rgb;
    if (!data || !PelgorReadDib(&d, data, size, false) || !dib_to_rgb(d, &rgb)) return wxImage();
    // The false skips clearing the pixels, as the copy below fills them. That relies on dib_to_rgb
    // giving exactly 3 bytes for each pixel.
    wxImage image(static_cast<int>(d.width), static_cast<int>(d.height), false);
    memcpy(image.GetData(), rgb.data(), rgb.size());
    return image;
}

}  // namespace

PelgorHandle PelgorGlobalAlloc(uint32_t, size_t size)
{
    // The limit keeps size plus header within the 32-bit size field of the header.
    if (size > UINT32_MAX - sizeof(PelgorObjectHeader)) return nullptr;
    return PelgorAllocHandle(size + sizeof(PelgorObjectHeader), kind_global_memory);
}

// Keeps no lock count. The address is good until the block is freed or resized, as
// PelgorGlobalReAlloc may move it.
void *PelgorGlobalLock(PelgorHandle block)
{
    PelgorObjectHeader *h = block_of(block);
    return h ? reinterpret_cast<uint8_t *>(h) + sizeof *h : nullptr;
}

int PelgorGlobalUnlock(PelgorHandle) { return 1; }

int PelgorGlobalFree(PelgorHandle block)
{
    if (block == current_block) current_block = nullptr;
    if (block_of(block)) PelgorFreeHandle(block);
    return 0;
}

PelgorHandle PelgorGlobalReAlloc(PelgorHandle block, size_t size, uint32_t)
{
    PelgorObjectHeader *h = block_of(block);
    if (!h || size > UINT32_MAX - sizeof *h) return nullptr;
    // When realloc fails the old memory stays valid and the handle still leads to it, so the block
    // survives unchanged.
    auto *moved = static_cast<PelgorObjectHeader *>(realloc(h, size + sizeof *h));
    if (!moved) return nullptr;
    moved->size = static_cast<uint32_t>(size + sizeof *moved);
    // Without this the handle would keep pointing at the old address after a move.
    PelgorRebindHandle(block, moved);
    return block;
}

size_t PelgorGlobalSize(PelgorHandle block)
{
    PelgorObjectHeader *h = block_of(block);
    // The header is taken off again, so the answer is the size asked for. An invalid handle gives
    // 0, just as an empty block does.
    return h ? h->size - sizeof *h : 0;
}

int PelgorOpenClipboard(PelgorHandle)
{
    // Opening twice does not nest: one PelgorCloseClipboard ends the session however often it was
    // opened.
    if (clipboard_open) return 1;
    clipboard_open = wxTheClipboard->Open();
    return clipboard_open ? 1 : 0;
}

int PelgorEmptyClipboard()
{
    if (!clipboard_open) return 0;
    wxTheClipboard->Clear();
    return 1;
}

int PelgorSetClipboardData(uint32_t format, PelgorHandle data)
{
    if (!clipboard_open || !data) return 0;
    if (format == clipboard_picture) {
        need_png_handler();  // for the bitmap beside the picture
        wxClipboardDC *picture = picture_of(data);
        // The recording must reach the clipboard before PelgorDeleteDC releases it on the next
        // line.
        bool done = picture && picture->AddToClipboard();
        PelgorDeleteDC(data);
        return done ? 1 : 0;
    }
    if (format == clipboard_bitmap) {
        need_png_handler();
        PelgorObjectHeader *h = block_of(data);
        wxImage image = h ? image_of_dib(static_cast<const uint8_t *>(PelgorGlobalLock(data)), h->size - sizeof *h)
                          : wxImage();
        // The image has its own copy of the pixels, so the block can go before the clipboard is
        // set.
        PelgorGlobalFree(data);
        // The clipboard takes ownership of the data object and must be the one to delete it.
        return image.IsOk() && wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image))) ? 1 : 0;
    }
    if (format != clipboard_text && format != clipboard_unicode_text) return 0;
    PelgorObjectHeader *h = block_of(data);
    if (!h) return 0;
    const char *text = static_cast<const char *>(PelgorGlobalLock(data));
    // Bounded by the block's size, so text without a terminator is not read past its end.
    size_t n = strnlen(text, h->size - sizeof *h);
    bool done = wxTheClipboard->SetData(new wxTextDataObject(text_from_utf8(text, static_cast<long>(n))));
    PelgorGlobalFree(data);
    return done ? 1 : 0;
}

PelgorHandle PelgorGetClipboardData(uint32_t format)
{
    // Freed before anything is checked: the previous block is gone even when this call returns
    // null.
    free_current_block();
    if (clipboard_open && format == clipboard_bitmap) {
        need_png_handler();
        if (!wxTheClipboard->IsSupported(wxDF_BITMAP)) return nullptr;
        wxBitmapDataObject data;
        if (!wxTheClipboard->GetData(data) || !data.GetBitmap().IsOk()) return nullptr;
        current_block = dib_of_image(data.GetBitmap().ConvertToImage());
        return current_block;
    }
    if (!clipboard_open || (format != clipboard_text && format != clipboard_unicode_text)) return nullptr;
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT)) return nullptr;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return nullptr;
    std::string text = text_to_utf8(data.GetText());
    // One byte more for the terminator, so "abc" makes a block of size 4.
    PelgorHandle block = PelgorGlobalAlloc(0, text.size() + 1);
    if (!block) return nullptr;
    memcpy(PelgorGlobalLock(block), text.c_str(), text.size() + 1);
    current_block = block;
    return block;
}

int PelgorIsClipboardFormatAvailable(uint32_t format)
{
    if (format != clipboard_text && format != clipboard_unicode_text && format != clipboard_bitmap) return 0;
    // asked of a closed clipboard as well: it is opened for the question
    const bool opened_here = !clipboard_open && wxTheClipboard->Open();
    if (!clipboard_open && !opened_here) return 0;
    const bool held = format == clipboard_bitmap
                          ? wxTheClipboard->IsSupported(wxDF_BITMAP)
                          : wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    if (opened_here) wxTheClipboard->Close();
    return held ? 1 : 0;
}

int PelgorCloseClipboard()
{
    // Comes before the open test, so a block still held is released even if the clipboard is
    // already closed.
    free_current_block();
    if (!clipboard_open) return 0;
    wxTheClipboard->Close();
    clipboard_open = false;
    return 1;
}

PelgorHandle PelgorCreateClipboardDC(PelgorHandle reference, const char *file_name, const PelgorRect *rect)
{
    // the rectangle is in hundredths of a millimetre
    int width = rect ? static_cast<int>(rect->right - rect->left) : 0;
    int height = rect ? static_cast<int>(rect->bottom - rect->top) : 0;
    PelgorDCRecord *measure = PelgorDCOf(reference);
    auto *picture = new wxClipboardDC(file_name, measure && measure->dc ? measure->dc : screen_measure(), width, height);
    PelgorHandle dc = PelgorAdoptDC(picture);
    // The mark by which picture_of knows the handle; without it closing and playing would refuse
    // the picture.
    if (dc) PelgorDCOf(dc)->picture = 1;
    return dc;
}

// The same handle serves as DC before this call and as finished picture after it, so it is to be
// deleted once.
PelgorHandle PelgorCloseClipboardDC(PelgorHandle picture)
{
    wxClipboardDC *recording = picture_of(picture);
    if (!recording) return nullptr;
    recording->CloseMetafile();
    return picture;
}

int PelgorPlayEnhMetaFile(PelgorHandle dc, PelgorHandle picture, const PelgorRect *rect)
{
    PelgorDCRecord *target = PelgorDCOf(dc);
    wxClipboardDC *recording = picture_of(picture);
    if (!target || !target->dc || !recording || !rect) return 0;
    // Corners become origin and size: 10, 20, 110, 70 gives 100 by 50 at 10, 20.
    wxRect destination(static_cast<int>(rect->left), static_cast<int>(rect->top),
                       static_cast<int>(rect->right - rect->left), static_cast<int>(rect->bottom - rect->top));
    return recording->PlayMetafile(*target->dc, destination) ? 1 : 0;
}

int PelgorDeleteEnhMetaFile(PelgorHandle picture)
{
    PelgorDeleteDC(picture);
    return 0;
}

}  // namespace winemu
