// Bitmaps and block transfers between drawing contexts.
#include "gui/winemu/bitmaps.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstring>

#include "gui/winemu/dc.h"
#include "gui/winemu/gdi_objects.h"

namespace winemu {

namespace {

// Moves pixels between drawing contexts: a source handle is resolved to the bitmap recorded in its
// DC, the wanted area is cut out as a wxBitmap, and that piece is drawn on the target's wxDC.
// PelgorBitBlt is a thin front for PelgorTransparentBlt, which handles memory targets apart from
// the rest. Other functions draw image files held in memory, plain wxBitmap pointers or bitmap
// handles. Bad handles or areas mean that nothing is drawn, and the result often does not show it.
// Pictures come from a loader kept in one shared pointer, which must be installed before
// PelgorLoadProgramPicture can succeed.
PelgorBitmapRecord *selected_bitmap(PelgorDCRecord *dc)
{
    return dc ? PelgorRecordAs<PelgorBitmapRecord>(dc->bitmap, kind_bitmap) : nullptr;
}

// The area of a bitmap, or an invalid bitmap when it lies outside or is empty.
wxBitmap area_of(const wxBitmap &bitmap, int x, int y, int width, int height)
{
    wxRect area(x, y, width, height);
    // The whole rectangle must fit: on a 100 by 50 bitmap, x 90 with width 20 is refused, not
    // trimmed to 10. The test comes first because GetSubBitmap requires an area inside the bitmap.
    if (width < 1 || height < 1 || !wxRect(bitmap.GetSize()).Contains(area)) return wxNullBitmap;
    return bitmap.GetSubBitmap(area);
}

}  // namespace

PelgorHandle PelgorCreateCompatibleBitmap(PelgorHandle, int32_t width, int32_t height)
{
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorBitmapRecord), kind_bitmap);
    if (!handle) return nullptr;
    // Sizes below 1 are raised to 1, since a wxBitmap without width or height is not valid. The
    // reference DC plays no part; the depth is that of the screen.
    PelgorRecordAs<PelgorBitmapRecord>(handle, kind_bitmap)->bitmap =
        new wxBitmap(width > 0 ? width : 1, height > 0 ? height : 1, wxBITMAP_SCREEN_DEPTH);
    return handle;
}

int PelgorGetObject(PelgorHandle handle, int32_t size, void *buffer)
{
    auto *r = PelgorRecordAs<PelgorBitmapRecord>(handle, kind_bitmap);
    if (!r || !buffer) return 0;
    // A negative size would turn into a huge count in the cast below, so it is replaced first. The
    // buffer must then have room for the whole description. Size 0 copies nothing and still
    // returns 1.
    if (size < 0 || size > static_cast<int32_t>(sizeof r->description)) size = sizeof r->description;
    memcpy(buffer, &r->description, static_cast<size_t>(size));
    return 1;
}

int PelgorBitBlt(PelgorHandle destination, int32_t x, int32_t y, int32_t width, int32_t height, PelgorHandle source,
                 int32_t source_x, int32_t source_y, uint32_t rop)
{
    // With transparent 0 the three colour bytes are not looked at. The callee ignores rop, so
    // every raster operation acts as a plain copy.
    return PelgorTransparentBlt(destination, x, y, width, height, source, source_x, source_y, rop, 0, 0, 0, 0);
}

// Returns 1 on every path, so a caller cannot tell from the result whether anything was drawn. The
// transparent colour counts only for targets that are not memory DCs.
int PelgorTransparentBlt(PelgorHandle destination, int32_t x, int32_t y, int32_t width, int32_t height,
                         PelgorHandle source, int32_t source_x, int32_t source_y, uint32_t, uint8_t colour1,
                         uint8_t colour2, uint8_t colour3, int transparent)
{
    PelgorDCRecord *to = PelgorDCOf(destination), *from = PelgorDCOf(source);
    if (!to || !to->dc) return 1;
    PelgorBitmapRecord *from_bitmap = selected_bitmap(from);
    if (to->memory) {
        PelgorBitmapRecord *to_bitmap = selected_bitmap(to);
        auto *memory = dynamic_cast<wxMemoryDC *>(to->dc);
        if (!memory || !to_bitmap || !to_bitmap->bitmap) return 1;
        // The target bitmap is selected just for this one transfer; drawing on a wxMemoryDC needs
        // a bitmap selected into it.
        memory->SelectObject(*to_bitmap->bitmap);
        // A recorded bitmap is preferred as source. The Blit from the live wxDC serves sources
        // that have none.
        if (from_bitmap && from_bitmap->bitmap) {
            wxBitmap part = area_of(*from_bitmap->bitmap, source_x, source_y, width, height);
            if (part.IsOk()) memory->DrawBitmap(part, x, y, false);
        } else if (from && from->dc) {
            memory->Blit(x, y, width, height, from->dc, source_x, source_y, wxCOPY, false);
        }
        // Deselecting ends the DC's hold on the bitmap. A wxBitmap can be selected into only one
        // DC at a time, and a later call may want to read it.
        memory->SelectObject(wxNullBitmap);
        return 1;
    }
    if (!from_bitmap || !from_bitmap->bitmap || !from_bitmap->bitmap->IsOk()) return 1;
    int recorded_w = from_bitmap->descriptor.width, recorded_h = from_bitmap->descriptor.height;
    // Requests larger than the recorded size are cut down: 100 by 100 from a bitmap recorded as 64
    // by 32 becomes 64 by 32, which then takes the whole-bitmap path below without cutting a
    // piece.
    if (width > recorded_w) width = recorded_w;
    if (height > recorded_h) height = recorded_h;
    wxBitmap part = (source_x == 0 && source_y == 0 && width == recorded_w && height == recorded_h)
                        ? *from_bitmap->bitmap
                        : area_of(*from_bitmap->bitmap, source_x, source_y, width, height);
    if (!part.IsOk()) return 1;
    if (transparent) {
        wxImage image = part.ConvertToImage();
        // Pixels that match these three components exactly become the mask, and the true passed to
        // DrawBitmap leaves them undrawn.
        image.SetMaskColour(colour1, colour2, colour3);
        image.SetMask(true);
        to->dc->DrawBitmap(wxBitmap(image), x, y, true);
    } else {
        to->dc->DrawBitmap(part, x, y, false);
    }
    return 1;
}

// Needs a bitmap in the source DC; there is no fallback to a live wxDC here. Target sizes below 1
// draw nothing, as Rescale needs positive sizes.
int PelgorStretchBlt(PelgorHandle destination, int32_t x, int32_t y, int32_t width, int32_t height, PelgorHandle source,
                     int32_t source_x, int32_t source_y, int32_t source_width, int32_t source_height, uint32_t)
{
    PelgorDCRecord *to = PelgorDCOf(destination);
    PelgorBitmapRecord *from_bitmap = selected_bitmap(PelgorDCOf(source));
    if (!to || !to->dc || !from_bitmap || !from_bitmap->bitmap || width < 1 || height < 1) return 1;
    wxBitmap part = area_of(*from_bitmap->bitmap, source_x, source_y, source_width, source_height);
    if (!part.IsOk()) return 1;
    wxImage image = part.ConvertToImage();
    image.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
    to->dc->DrawBitmap(wxBitmap(image), x, y, false);
    return 1;
}

// The unnamed size and source parameters have no effect: the picture is drawn whole, at its own
// size. The result is 0 whether it was drawn or not.
int PelgorDrawImageBlock(PelgorHandle dc, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         const uint8_t *block, uint32_t offset)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc || !block) return 0;
    uint32_t length;
    // Copied bytewise, so the block needs no particular alignment.
    memcpy(&length, block, sizeof length);
    // The file runs from offset to the end of the block.
    if (length < sizeof length || offset < sizeof length || offset >= length) return 0;
    // The stream reads the caller's memory in place. With length 100 and offset 4 it covers 96
    // bytes; the check above keeps the subtraction from wrapping.
    wxMemoryInputStream stream(block + offset, length - offset);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) return 0;
    r->dc->DrawBitmap(wxBitmap(image), x, y, true);
    return 0;
}

// Height comes before width in this parameter list, unlike in the other functions here.
int PelgorDrawScaledBitmap(PelgorHandle dc, int32_t x, int32_t y, int32_t height, int32_t width, const wxBitmap *bitmap)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc) return 0;
    if (!bitmap || !bitmap->IsOk() || width < 1 || height < 1) return 1;
    wxImage image = bitmap->ConvertToImage();
    image.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
    r->dc->DrawBitmap(wxBitmap(image), x, y, true);
    return 1;
}

int PelgorDrawBitmapHandle(PelgorHandle dc, int32_t x, int32_t y, PelgorHandle bitmap)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc) return 0;
    auto *b = PelgorRecordAs<PelgorBitmapRecord>(bitmap, kind_bitmap);
    if (b && b->bitmap && b->bitmap->IsOk()) r->dc->DrawBitmap(*b->bitmap, x, y, true);
    return 1;
}

int PelgorDrawDisabledBitmapHandle(PelgorHandle dc, int32_t x, int32_t y, PelgorHandle bitmap)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc) return 0;
    auto *b = PelgorRecordAs<PelgorBitmapRecord>(bitmap, kind_bitmap);
    // ConvertToDisabled returns a new bitmap, so the one in the record keeps its colours.
    if (b && b->bitmap && b->bitmap->IsOk()) r->dc->DrawBitmap(b->bitmap->ConvertToDisabled(), x, y, true);
    return 1;
}

namespace {
PelgorPictureFileLoader picture_file_loader = nullptr;
}

void PelgorSetPictureFileLoader(PelgorPictureFileLoader loader) { picture_file_loader = loader; }

PelgorHandle PelgorLoadProgramPicture(const char *file_name, int32_t width, int32_t height)
{
    if (!picture_file_loader || !file_name || width < 1 || height < 1) return nullptr;
    wxBitmap picture;
    // The loader runs before a handle is allocated, so a missing picture leaves nothing to
    // release.
    if (!picture_file_loader(file_name, width, height, &picture) || !picture.IsOk()) return nullptr;
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorBitmapRecord), kind_bitmap);
    if (!handle) return nullptr;
    auto *r = PelgorRecordAs<PelgorBitmapRecord>(handle, kind_bitmap);
    // The sizes are those of the picture delivered, not those asked for. PelgorTransparentBlt
    // limits its copies by the descriptor, so it must agree with the bitmap.
    r->descriptor.width = picture.GetWidth();
    r->descriptor.height = picture.GetHeight();
    r->description.width = picture.GetWidth();
    r->description.height = picture.GetHeight();
    // Widened before multiplying, at 4 bytes a pixel: a width of 100 gives 400.
    r->description.bytes_per_row = 4 * static_cast<int64_t>(picture.GetWidth());
    r->description.planes = 1;
    r->description.bits_per_pixel = 32;
    // The heap copy shares its pixels with the local by reference count and outlives it.
    r->bitmap = new wxBitmap(picture);
    return handle;
}

}  // namespace winemu
