// Drawing contexts, pens, brushes, regions, stock objects and drawing primitives.
#include "gui/winemu/dc.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/dcps.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <cmath>
#include <vector>

#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wxClipboardDC.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

// Pixels per inch of the screen, used as the unit of printer drawing and as a stand-by when a DC
// reports no resolution.
int32_t screen_ppi_x = 96, screen_ppi_y = 96;
// Made on demand by PelgorGetStockObject, indexed by the stock object number; slot 14 stays empty
// because 14 is answered with 13.
PelgorHandle stock_handles[15] = {};

// A colour word holds red in its lowest byte, then green, then blue: 0x0080FF is red 255, green
// 128, blue 0. The top byte is ignored and the result is opaque.
wxColour colour_of(uint32_t ref)
{
    return wxColour(static_cast<unsigned char>(ref & 0xFF), static_cast<unsigned char>((ref >> 8) & 0xFF),
                    static_cast<unsigned char>((ref >> 16) & 0xFF), wxALPHA_OPAQUE);
}

uint32_t ref_of(const wxColour &c) { return c.Red() | (c.Green() << 8) | (c.Blue() << 16); }

wxDC *toolkit_dc(PelgorHandle dc)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    return r ? r->dc : nullptr;
}

}  // namespace

int32_t PelgorScreenPpiX() { return screen_ppi_x; }
int32_t PelgorScreenPpiY() { return screen_ppi_y; }
void PelgorSetScreenPpi(int32_t x, int32_t y)
{
    // Zero or negative values fall back to 96, which keeps the divisions by these values in the
    // printer mapping valid.
    screen_ppi_x = x > 0 ? x : 96;
    screen_ppi_y = y > 0 ? y : 96;
}

// A window has at most one cached DC, and a further request while it lives only raises the use
// count, whatever paint and made say. A made DC is marked borrowed, so releasing the handle leaves
// it alone unless the caller changes that.
PelgorHandle PelgorMakeDC(PelgorHandle window, bool paint, wxDC *made)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (w && w->cached_dc && PelgorDCOf(w->cached_dc)) {
        ++w->dc_use_count;
        // Each return from here needs its own PelgorReleaseDC, because the DC is freed only when
        // the count falls to 0.
        return w->cached_dc;
    }
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorDCRecord), kind_dc);
    if (!handle) return nullptr;
    PelgorDCRecord *r = PelgorDCOf(handle);
    w = PelgorWindowOf(window);
    if (w) {
        w->cached_dc = handle;
        w->dc_use_count = 1;
        r->window = window;
    }
    if (made) {
        r->dc = made;
        r->borrowed = 1;
    } else if (!paint) {
        // Without a window, or without a toolkit window behind it, the DC draws on the whole
        // screen.
        if (!w || !w->toolkit_window) r->dc = new wxScreenDC();
        else r->dc = new wxClientDC(w->toolkit_window);
        r->dc->SetDeviceOrigin(0, 0);
    } else {
        // There is no screen fallback here: the caller must have checked that the toolkit window
        // exists, as PelgorBeginPaint does.
        r->dc = new wxPaintDC(w->toolkit_window);
        // Long lists draw two pixels in from their frame.
        int origin = (w->style & 0x08000000) ? 2 : 0;
        r->dc->SetDeviceOrigin(origin, origin);
    }
    return handle;
}

// Three cases meet here: a DC with an owned extra object drops that object, a window's cached DC
// counts down, and any other DC is freed at once. After two PelgorGetDC calls on one window, the
// first release leaves the count at 1 and keeps the DC; the second frees it.
int PelgorReleaseDC(PelgorHandle window, PelgorHandle dc)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r) return 0;
    if (r->owned_extra) {
        delete r->owned_extra;
        r->owned_extra = nullptr;
        // For a back buffer DC, dc and owned_extra are the same object, so the pointer is cleared
        // to avoid using or deleting it again.
        if (r->dc == nullptr || r->borrowed) r->dc = nullptr;
    } else if (PelgorWindowRecord *w = PelgorWindowOf(window)) {
        if (w->cached_dc == dc) {
            if (w->dc_use_count > 0) --w->dc_use_count;
            if (w->dc_use_count > 0) return 1;
            // The window must forget the handle before it is freed, or the next PelgorMakeDC would
            // look up a dead DC.
            w->cached_dc = nullptr;
        }
    }
    if (!r->borrowed) delete r->dc;
    PelgorFreeHandle(dc);
    return 1;
}

int PelgorReleaseDCRecord(PelgorHandle window, PelgorHandle dc) { return PelgorReleaseDC(window, dc); }
// DCs from PelgorCreateCompatibleDC, PelgorAdoptDC and PelgorGetBackBufferDC are made without a
// window, so they are released without one.
int PelgorDeleteDC(PelgorHandle dc) { return PelgorReleaseDC(nullptr, dc); }

// Ends the cached DC whatever its use count is. Handles still held by callers are dead afterwards,
// and the toolkit DC is gone before the window it draws on.
void PelgorReleaseWindowDC(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return;
    PelgorHandle dc = w->cached_dc;
    w->cached_dc = nullptr;
    w->dc_use_count = 0;
    if (PelgorDCRecord *r = PelgorDCOf(dc)) {
        if (!r->borrowed) delete r->dc;
        delete r->owned_extra;
        PelgorFreeHandle(dc);
    }
}

PelgorHandle PelgorGetDC(PelgorHandle window) { return PelgorMakeDC(window, false, nullptr); }

// Must be paired with PelgorEndPaint inside the same paint event, since the toolkit allows a
// wxPaintDC only there.
PelgorHandle PelgorBeginPaint(PelgorHandle window, PelgorPaintStruct *paint)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return nullptr;
    PelgorHandle dc = PelgorMakeDC(window, true, nullptr);
    w = PelgorWindowOf(window);
    w->paint_dc = dc;
    if (paint) {
        paint->dc = dc;  // what the caller hands back to PelgorEndPaint
        // The rectangle to paint is given as the whole client area, not just the part that became
        // invalid.
        paint->paint.left = 0;
        paint->paint.top = 0;
        paint->paint.right = w->client_width;
        paint->paint.bottom = w->client_height;
    }
    return dc;
}

void PelgorEndPaint(PelgorHandle window, PelgorHandle paint_dc)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    PelgorDCRecord *r = PelgorDCOf(paint_dc);
    // What was drawn into the back buffer reaches the screen here, so this must come before the
    // release. The bitmap is drawn without a mask at the DC's origin and covers what the paint DC
    // drew there.
    if (w && r && r->dc && w->back_buffer && w->back_buffer->IsOk()) r->dc->DrawBitmap(*w->back_buffer, 0, 0, false);
    if (w && w->paint_dc == paint_dc) w->paint_dc = nullptr;
    PelgorReleaseDC(window, paint_dc);
}

// Takes ownership of the toolkit DC in every case: it is deleted at once if no handle can be had,
// otherwise when the handle is released.
PelgorHandle PelgorAdoptDC(wxDC *made)
{
    PelgorHandle dc = PelgorMakeDC(nullptr, false, made);
    if (!dc) {
        delete made;
        return nullptr;
    }
    // PelgorMakeDC marked the DC as borrowed; clearing the mark makes PelgorReleaseDC delete it.
    PelgorDCOf(dc)->borrowed = 0;
    return dc;
}

PelgorHandle PelgorCreateCompatibleDC(PelgorHandle)
{
    PelgorHandle dc = PelgorAdoptDC(new wxMemoryDC());
    // The mark tells PelgorPatBlt to select the DC's bitmap around its drawing.
    if (dc) PelgorDCOf(dc)->memory = 1;
    return dc;
}

// The bitmap is made on the first call and reused without comparing sizes, so a changed client
// size takes effect only after PelgorDropBackBuffer. The caller releases the returned DC, while
// the bitmap stays with the window.
PelgorHandle PelgorGetBackBufferDC(PelgorHandle window, int)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return nullptr;
    wxSize size = w->toolkit_window->GetClientSize();
    // A window with an empty client area still gets a 1 by 1 bitmap, as a bitmap without pixels
    // would not be valid.
    if (size.x < 1) size.x = 1;
    if (size.y < 1) size.y = 1;
    if (!w->back_buffer) {
        auto *bitmap = new wxBitmap();
        // The size is in window units and the scale adds pixels: 300 by 200 at a scale of 2 gives
        // 600 by 400 pixels, while drawing still uses 300 by 200.
        bitmap->CreateWithDIPSize(wxSize(size.x, size.y), w->toolkit_window->GetContentScaleFactor(), 32);
        bitmap->UseAlpha();
        {
            // The buffer starts fully transparent. The inner block ends both DCs before the bitmap
            // is selected again below, because a bitmap may be selected into only one memory DC at
            // a time.
            wxMemoryDC memory(*bitmap);
            wxGCDC clear(memory);
            clear.SetBackground(*wxTRANSPARENT_BRUSH);
            clear.Clear();
        }
        w->back_buffer = bitmap;
    }
    auto *memory = new wxMemoryDC(*w->back_buffer);
    PelgorHandle dc = PelgorMakeDC(nullptr, false, memory);
    if (!dc) {
        delete memory;
        return nullptr;
    }
    // The DC is borrowed, so the release would not delete it; listing it as the owned extra makes
    // PelgorReleaseDC do so.
    PelgorDCOf(dc)->owned_extra = memory;
    return dc;
}

// Release DCs from PelgorGetBackBufferDC first, since they have this bitmap selected. The refresh
// then brings a paint in which a new buffer can be built at the current size.
void PelgorDropBackBuffer(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return;
    if (w->back_buffer) {
        delete w->back_buffer;
        w->back_buffer = nullptr;
    }
    if (w->toolkit_window) w->toolkit_window->Refresh(true);
}

void PelgorDropBackBuffers(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w) return;
    PelgorDropBackBuffer(window);
    // The next sibling is looked up from the handle after the child's subtree is done, and the
    // walk ends if that handle no longer names a window.
    for (PelgorHandle c = w->first_child; c; c = PelgorWindowOf(c) ? PelgorWindowOf(c)->next_sibling : nullptr)
        PelgorDropBackBuffers(c);
}

PelgorHandle PelgorCreatePen(int32_t style, int32_t width, uint32_t colour)
{
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorPenRecord), kind_pen);
    if (!handle) return nullptr;
    wxPenStyle pen_style = wxPENSTYLE_SOLID;
    switch (style) {
    case 1: pen_style = wxPENSTYLE_LONG_DASH; break;
    case 2: pen_style = wxPENSTYLE_DOT; break;
    case 3: pen_style = wxPENSTYLE_DOT_DASH; break;
    case 4: pen_style = wxPENSTYLE_SHORT_DASH; break;
    case 5: pen_style = wxPENSTYLE_TRANSPARENT; break;
    default: break;
    }
    // A width of 0 becomes 1 pixel, and a style outside 1 to 5 gives a solid line.
    PelgorRecordAs<PelgorPenRecord>(handle, kind_pen)->pen = new wxPen(colour_of(colour), width ? width : 1, pen_style);
    return handle;
}

PelgorHandle PelgorCreateSolidBrush(uint32_t colour)
{
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorBrushRecord), kind_brush);
    if (!handle) return nullptr;
    PelgorRecordAs<PelgorBrushRecord>(handle, kind_brush)->brush = new wxBrush(colour_of(colour), wxBRUSHSTYLE_SOLID);
    return handle;
}

PelgorHandle PelgorCreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorRegionRecord), kind_region);
    if (!handle) return nullptr;
    auto *r = PelgorRecordAs<PelgorRegionRecord>(handle, kind_region);
    r->x = left;
    r->y = top;
    // The record stores position and size instead of edges: (10, 20, 110, 70) becomes 100 by 50 at
    // (10, 20). No toolkit region is made.
    r->width = right - left;
    r->height = bottom - top;
    return handle;
}

int PelgorSelectClipRgn(PelgorHandle dc, PelgorHandle region)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    if (auto *r = PelgorRecordAs<PelgorRegionRecord>(region, kind_region)) {
        // The toolkit intersects a new clipping region with the one in force, so the old one must
        // go first or the area could only shrink. A handle that is no region just removes the
        // clipping.
        d->DestroyClippingRegion();
        d->SetClippingRegion(r->x, r->y, r->width, r->height);
    } else {
        d->DestroyClippingRegion();
    }
    return 1;
}

// Every caller shares one handle per index. Indexes without an object, such as 1 to 3 and 9 to 12,
// give null and leave the cache untouched.
PelgorHandle PelgorGetStockObject(int32_t index)
{
    if (index == 14) index = 13;
    if (index < 0 || index > 13) return nullptr;
    // A handle that was freed in the meantime no longer has a record, and the object is then made
    // anew.
    if (stock_handles[index] && PelgorRecordOf(stock_handles[index])) return stock_handles[index];
    PelgorHandle handle = nullptr;
    auto make_brush = [&](const wxBrush &brush) {
        handle = PelgorAllocHandle(sizeof(PelgorBrushRecord), kind_brush);
        if (!handle) return;
        auto *r = PelgorRecordAs<PelgorBrushRecord>(handle, kind_brush);
        r->brush = new wxBrush(brush);
        r->stock = 1;
    };
    auto make_pen = [&](const wxPen &pen) {
        handle = PelgorAllocHandle(sizeof(PelgorPenRecord), kind_pen);
        if (!handle) return;
        auto *r = PelgorRecordAs<PelgorPenRecord>(handle, kind_pen);
        r->pen = new wxPen(pen);
        r->stock = 1;
    };
    switch (index) {
    case 0: make_brush(*wxWHITE_BRUSH); break;
    case 4: make_brush(*wxBLACK_BRUSH); break;
    case 5: make_brush(*wxTRANSPARENT_BRUSH); break;
    case 6: make_pen(*wxWHITE_PEN); break;
    case 7: make_pen(*wxBLACK_PEN); break;
    case 8: make_pen(*wxTRANSPARENT_PEN); break;
    case 13:
        handle = PelgorAllocHandle(sizeof(PelgorFontRecord), kind_font);
        if (handle) PelgorRecordAs<PelgorFontRecord>(handle, kind_font)->font = new wxFont(*wxNORMAL_FONT);
        break;
    default:
        return nullptr;
    }
    // If the allocation failed, null is stored, so the next request tries again.
    stock_handles[index] = handle;
    return handle;
}

void PelgorReleaseStockObjects()
{
    for (PelgorHandle &h : stock_handles) {
        PelgorObjectHeader *r = PelgorRecordOf(h);
        if (r) {
            // The array mixes brushes, pens and a font, so the kind in the header decides which
            // toolkit object is deleted before its record is freed.
            switch (r->kind) {
            case kind_brush: delete reinterpret_cast<PelgorBrushRecord *>(r)->brush; break;
            case kind_pen: delete reinterpret_cast<PelgorPenRecord *>(r)->pen; break;
            case kind_font: delete reinterpret_cast<PelgorFontRecord *>(r)->font; break;
            default: break;
            }
            PelgorFreeHandle(h);
        }
        h = nullptr;
    }
}

// Records the object in the DC and hands it to the toolkit DC, then returns the one it replaced so
// that the caller can put it back. For a font, brush or pen with no live predecessor the matching
// stock object is returned, so null means failure; for a bitmap null may just mean that there was
// none before.
PelgorHandle PelgorSelectObject(PelgorHandle dc, PelgorHandle object)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    PelgorObjectHeader *o = PelgorRecordOf(object);
    if (!dc || !object || !r || !o) return nullptr;
    try {
        PelgorHandle previous = nullptr;
        int32_t stock = -1;
        switch (o->kind) {
        case kind_font:
            previous = r->font;
            r->font = object;
            if (r->dc) r->dc->SetFont(PelgorToolkitFont(object));
            stock = 13;
            break;
        case kind_bitmap:
            // A bitmap is only noted here; PelgorPatBlt selects it into the memory DC for the
            // length of its drawing.
            previous = r->bitmap;
            r->bitmap = object;
            return previous;
        case kind_brush:
            previous = r->brush;
            r->brush = object;
            if (r->dc) r->dc->SetBrush(*reinterpret_cast<PelgorBrushRecord *>(o)->brush);
            stock = 4;
            break;
        case kind_pen:
            previous = r->pen;
            r->pen = object;
            if (r->dc) r->dc->SetPen(*reinterpret_cast<PelgorPenRecord *>(o)->pen);
            stock = 7;
            break;
        default:
            return nullptr;
        }
        if (previous && PelgorRecordOf(previous)) return previous;
        return PelgorGetStockObject(stock);
    } catch (...) {
        return nullptr;
    }
}

int PelgorSetROP2(PelgorHandle dc, int32_t mode)
{
    // Mode 10 combines source and destination, mode 11 draws nothing, and every other mode plainly
    // overwrites.
    if (wxDC *d = toolkit_dc(dc)) d->SetLogicalFunction(mode == 10 ? wxEQUIV : mode == 11 ? wxNO_OP : wxCOPY);
    return 1;
}

int PelgorSetBkMode(PelgorHandle dc, int32_t mode)
{
    if (wxDC *d = toolkit_dc(dc)) d->SetBackgroundMode(mode == 2 ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    return 1;
}

int32_t PelgorSetBkColor(PelgorHandle dc, uint32_t colour)
{
    // Sets the colour behind text, which shows only while PelgorSetBkMode has the solid mode on.
    // The former colour is not returned.
    if (wxDC *d = toolkit_dc(dc)) d->SetTextBackground(colour_of(colour));
    return -1;
}

int32_t PelgorSetTextColor(PelgorHandle dc, uint32_t colour)
{
    if (wxDC *d = toolkit_dc(dc)) d->SetTextForeground(colour_of(colour));
    return 0;
}

uint32_t PelgorGetNearestColor(PelgorHandle, uint32_t colour) { return colour; }

uint32_t PelgorGetSysColor(int32_t index)
{
    switch (index) {
    case 2: case 3: case 5: case 8: case 9: case 12: case 13: case 14: case 16: case 17: case 18: case 19: case 20: case 22:
    case 23:
        // The listed indexes have the same numbers in the toolkit's enumeration, so a cast is
        // enough; indexes outside the cases give 0, which is also black.
        return ref_of(wxSystemSettings::GetColour(static_cast<wxSystemColour>(index)));
    case 15: {
        uint32_t c = ref_of(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        // A black button face is taken as no answer and replaced by light grey.
        return c ? c : 0xF0F0F0u;
    }
    case 21:
        return ref_of(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    default:
        return 0;
    }
}

// A printer DC draws in screen pixels: its base scale turns them into the printer's.
// The viewport origin is in those pixels; window and viewport extents, both given, scale
// the drawing by their ratio around the window origin (the print of a picture that does
// not fit its page at 1:1). Other DCs keep the toolkit's own mapping.
static void apply_printer_mapping(PelgorDCRecord *r)
{
    if (!r->printer || !r->dc) return;
    wxSize ppi = r->dc->GetPPI();
    // At 600 pixels per inch on the printer and 96 on the screen the base scale is 6.25, so a line
    // of 96 units comes out one inch long.
    const double base_x = ppi.x > 0 ? static_cast<double>(ppi.x) / screen_ppi_x : 1.0;
    const double base_y = ppi.y > 0 ? static_cast<double>(ppi.y) / screen_ppi_y : 1.0;
    double scale_x = base_x, scale_y = base_y;
    // The extents count only once all four are positive, so a half-set pair has no effect. A
    // window extent of 2000 on a viewport extent of 1000 halves the scale, from 6.25 to 3.125.
    if (r->window_ext_x > 0 && r->window_ext_y > 0 && r->viewport_ext_x > 0 && r->viewport_ext_y > 0) {
        scale_x *= static_cast<double>(r->viewport_ext_x) / r->window_ext_x;
        scale_y *= static_cast<double>(r->viewport_ext_y) / r->window_ext_y;
    }
    r->dc->SetUserScale(scale_x, scale_y);
    // A landscape page is the portrait sheet turned a quarter: the PostScript DC turns its
    // axes but leaves the drawing off the sheet by the page's height.
    wxCoord turned = 0;
    if (auto *ps = dynamic_cast<wxPostScriptDCImpl *>(r->dc->GetImpl());
        ps && ps->GetPrintData().GetOrientation() == wxLANDSCAPE)
        turned = r->dc->GetSize().y;
    // Device origins are in printer pixels and do not follow the user scale, so they are
    // multiplied by the base scale alone: an origin of 10 at 6.25 becomes 63 after rounding.
    r->dc->SetDeviceOrigin(static_cast<wxCoord>(r->viewport_org_x * base_x + 0.5),
                           static_cast<wxCoord>(r->viewport_org_y * base_y + 0.5) + turned);
    r->dc->SetLogicalOrigin(r->window_org_x, r->window_org_y);
}

// Map modes and saved states are not kept: these three calls change nothing and return 0. Mapping
// follows only from the origins and extents below.
int PelgorSetMapMode(PelgorHandle, int32_t) { return 0; }
int PelgorSaveDC(PelgorHandle) { return 0; }
int PelgorRestoreDC(PelgorHandle, int32_t) { return 0; }

// Like the three setters after it, this stores the value and recomputes the whole mapping, so they
// may be called in any order. On a DC that is no printer the value is only stored, and the former
// origin is not handed back.
int PelgorSetViewportOrgEx(PelgorHandle dc, int32_t x, int32_t y, PelgorPoint *)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r) return 0;
    r->viewport_org_x = x;
    r->viewport_org_y = y;
    apply_printer_mapping(r);
    return 1;
}

int PelgorSetViewportExtEx(PelgorHandle dc, int32_t x, int32_t y, PelgorSize *)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r) return 0;
    r->viewport_ext_x = x;
    r->viewport_ext_y = y;
    apply_printer_mapping(r);
    return 1;
}

int PelgorSetWindowOrgEx(PelgorHandle dc, int32_t x, int32_t y, PelgorPoint *)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r) return 0;
    r->window_org_x = x;
    r->window_org_y = y;
    apply_printer_mapping(r);
    return 1;
}

int PelgorSetWindowExtEx(PelgorHandle dc, int32_t x, int32_t y, PelgorSize *)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r) return 0;
    r->window_ext_x = x;
    r->window_ext_y = y;
    // a picture maps the logical extent onto its whole page
    if (r->picture)
        if (auto *picture = dynamic_cast<wxClipboardDC *>(r->dc)) picture->SetWindowExt(x, y);
    apply_printer_mapping(r);
    return 1;
}

int PelgorRectangle(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    // The edges become a size, so (10, 10, 30, 20) draws 20 by 10. The inside is filled with the
    // current brush.
    d->DrawRectangle(left, top, right - left, bottom - top);
    return 1;
}

int PelgorRoundRect(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    // The toolkit reads a negative radius as a proportion of the shorter side, so pass a radius in
    // pixels that is not negative.
    d->DrawRoundedRectangle(left, top, right - left, bottom - top, static_cast<double>(radius));
    return 1;
}

int PelgorEllipse(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    d->DrawEllipse(left, top, right - left, bottom - top);
    return 1;
}

int PelgorArc(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1,
              int32_t x2, int32_t y2)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    wxBrush kept = d->GetBrush();
    // The toolkit fills an arc with the current brush as a pie slice; a transparent brush leaves
    // just the curve, and the caller's brush is put back afterwards.
    d->SetBrush(*wxTRANSPARENT_BRUSH);
    // The box gives only the centre: 0, 0, 100, 60 puts it at (50, 30). The curve runs
    // counter-clockwise from the first point to the second.
    d->DrawArc(x1, y1, x2, y2, (left + right) / 2, (top + bottom) / 2);
    d->SetBrush(kept);
    return 1;
}

int PelgorPolygon(PelgorHandle dc, const PelgorPoint *points, int32_t count)
{
    wxDC *d = toolkit_dc(dc);
    // An empty polygon on a valid DC counts as success with nothing drawn, unlike PelgorPolyline,
    // which returns 0 for fewer than two points.
    if (!d || !points || count < 1) return d ? 1 : 0;
    std::vector<wxPoint> p(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) p[static_cast<size_t>(i)] = wxPoint(static_cast<int>(points[i].x), static_cast<int>(points[i].y));
    d->DrawPolygon(count, p.data(), 0, 0, wxODDEVEN_RULE);
    return 1;
}

int PelgorPolyline(PelgorHandle dc, const PelgorPoint *points, int32_t count)
{
    wxDC *d = toolkit_dc(dc);
    if (!d || !points || count < 2) return 0;
    std::vector<wxPoint> p(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) p[static_cast<size_t>(i)] = wxPoint(static_cast<int>(points[i].x), static_cast<int>(points[i].y));
    d->DrawLines(count, p.data());
    return 1;
}

int PelgorMoveToEx(PelgorHandle dc, int32_t x, int32_t y, PelgorPoint *)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r) return 0;
    // The toolkit has no current position, so the record keeps it for PelgorLineTo.
    r->current_x = x;
    r->current_y = y;
    return 1;
}

int PelgorLineTo(PelgorHandle dc, int32_t x, int32_t y)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc) return 0;
    r->dc->DrawLine(r->current_x, r->current_y, x, y);
    // The end becomes the next start, so a run of calls draws connected lines after a single
    // PelgorMoveToEx.
    r->current_x = x;
    r->current_y = y;
    return 1;
}

int PelgorTextOut(PelgorHandle dc, int32_t x, int32_t y, const char *text, int32_t length)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    d->DrawText(text_from_utf8(text, length), x, y);
    return 1;
}

int PelgorDrawText(PelgorHandle dc, const char *text, int32_t length, int32_t x, int32_t y, int32_t width,
                   int32_t height, int centred, int wrap)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    wxString label = text_from_utf8(text, length);
    // Wrapping breaks at every space and does not look at the width: "one two three" becomes three
    // lines.
    if (wrap) label.Replace(wxString::FromUTF8(" "), wxString::FromUTF8("\n"));
    d->DrawLabel(label, wxRect(x, y, width, height),
                 centred ? wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL : wxALIGN_LEFT | wxALIGN_TOP);
    return 1;
}

// Fills a rectangle in the way chosen by rop, then restores pen and brush. An unlisted rop draws
// with the current pen and brush.
int PelgorPatBlt(PelgorHandle dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc) return 0;
    wxDC *d = r->dc;
    wxPen kept_pen = d->GetPen();
    wxBrush kept_brush = d->GetBrush();
    auto *memory = r->memory ? dynamic_cast<wxMemoryDC *>(d) : nullptr;
    auto *bitmap = PelgorRecordAs<PelgorBitmapRecord>(r->bitmap, kind_bitmap);
    bool selected = memory && bitmap && bitmap->bitmap && bitmap->bitmap->IsOk();
    // A memory DC has no surface of its own, so the recorded bitmap is selected for this drawing
    // and let go at the end, which leaves it free for other DCs.
    if (selected) memory->SelectObject(*bitmap->bitmap);
    bool invert = false;
    switch (rop) {
    case 0x000042:
        d->SetPen(*wxBLACK_PEN);
        d->SetBrush(*wxBLACK_BRUSH);
        break;
    case 0x5A0049:
        invert = true;
        break;
    case 0xF00021:
        // If a brush was selected through PelgorSelectObject the toolkit DC already has it;
        // otherwise the system's window colour fills the area.
        if (!r->brush) d->SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), wxBRUSHSTYLE_SOLID));
        d->SetPen(*wxTRANSPARENT_PEN);
        break;
    case 0xFF0062:
        d->SetPen(*wxWHITE_PEN);
        d->SetBrush(*wxWHITE_BRUSH);
        break;
    default:
        break;
    }
    if (invert) d->SetLogicalFunction(wxINVERT);
    d->DrawRectangle(x, y, width, height);
    // The drawing function always ends as plain copy, so a mode set earlier with PelgorSetROP2 has
    // to be set again after an inverting fill.
    if (invert) d->SetLogicalFunction(wxCOPY);
    d->SetPen(kept_pen);
    d->SetBrush(kept_brush);
    if (selected) memory->SelectObject(wxNullBitmap);
    return 1;
}

// Works only on DCs that belong to a window; others return 0.
int PelgorFillTintedRect(PelgorHandle dc, const PelgorRect *rect, uint8_t red, uint8_t green, uint8_t blue)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc || !r->window || !rect) return 0;
    // An alpha of 128 out of 255 lets about half of what lies beneath show through.
    wxColour tint(red, green, blue, 128);
    r->dc->SetBrush(wxBrush(tint, wxBRUSHSTYLE_SOLID));
    r->dc->SetPen(wxPen(tint, 1));
    r->dc->DrawRectangle(static_cast<int>(rect->left), static_cast<int>(rect->top),
                         static_cast<int>(rect->right - rect->left), static_cast<int>(rect->bottom - rect->top));
    // Pen and brush end transparent instead of restored, so the caller must select its own again
    // before drawing further shapes.
    r->dc->SetBrush(*wxTRANSPARENT_BRUSH);
    r->dc->SetPen(*wxTRANSPARENT_PEN);
    return 1;
}

int32_t PelgorGetDeviceCaps(PelgorHandle dc, int32_t index)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc) return 0;
    wxSize size = r->dc->GetSize();
    wxSize ppi = r->dc->GetPPI();
    // A DC that reports no resolution is measured with the screen's, which also avoids a division
    // by zero.
    if (ppi.x <= 0) ppi.x = screen_ppi_x;
    if (ppi.y <= 0) ppi.y = screen_ppi_y;
    switch (index) {
    // The size in millimetres, computed in tenths first to stay in integers: 960 pixels at 96 per
    // inch give 960 * 254 / 96 / 10 = 254.
    case 4: return size.x * 254 / ppi.x / 10;
    case 6: return size.y * 254 / ppi.y / 10;
    // A printer page is reported in screen pixels, the unit its DC draws in: 5100 pixels at 600
    // per inch become 816 at 96. This and the resolutions under 88 and 90 must agree with
    // apply_printer_mapping.
    case 8: return r->printer ? static_cast<int32_t>(static_cast<double>(size.x * screen_ppi_x) / ppi.x) : size.x;
    case 10: return r->printer ? static_cast<int32_t>(static_cast<double>(size.y * screen_ppi_y) / ppi.y) : size.y;
    case 12: return 32;
    case 14: return 1;
    case 24: return 256;
    case 88: return r->printer ? screen_ppi_x : ppi.x;
    case 90: return r->printer ? screen_ppi_y : ppi.y;
    default: return 0;
    }
}

int32_t PelgorGetSystemMetrics(int32_t index)
{
    struct metric {
        int32_t index;
        wxSystemMetric toolkit;
        int32_t fallback;
    };
    static const metric table[] = {
        {2, wxSYS_VSCROLL_X, 12},   {3, wxSYS_HSCROLL_Y, 12},   {4, wxSYS_CAPTION_Y, 20},
        {5, wxSYS_BORDER_X, 1},     {6, wxSYS_BORDER_Y, 1},     {15, wxSYS_MENU_Y, 20},
        {16, wxSYS_SCREEN_X, 640},  {17, wxSYS_SCREEN_Y, 480},  {28, wxSYS_WINDOWMIN_X, 100},
        {32, wxSYS_FRAMESIZE_X, 1}, {33, wxSYS_FRAMESIZE_Y, 1},
    };
    if (index == 46) return 1;
    for (const metric &m : table) {
        if (m.index != index) continue;
        int value = wxSystemSettings::GetMetric(m.toolkit);
        // The toolkit returns a negative value for a metric that the platform does not have, and
        // the table's number then stands in. An index without an entry gives 0.
        return value >= 0 ? value : m.fallback;
    }
    return 0;
}

}  // namespace winemu
