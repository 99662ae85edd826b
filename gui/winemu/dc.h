// Drawing contexts and drawing objects of the emulation: DC handles around toolkit DCs
// (client, paint, screen, memory, back buffer, borrowed), pens, brushes, regions, stock
// objects, drawing primitives, system colours and device capabilities. Colours are
// references 0x00BBGGRR. Main thread only.
#pragma once

#include <cstdint>

#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"

class wxDC;
class wxFont;

namespace winemu {

struct PelgorDCRecord {
    PelgorObjectHeader header;
    wxDC *dc;          // every drawing goes here
    wxDC *owned_extra;  // deleted on release (back-buffer memory DCs)
    PelgorHandle window;
    PelgorHandle font, pen, brush, bitmap;
    int32_t current_x, current_y;
    int32_t viewport_org_x, viewport_org_y;
    int32_t viewport_ext_x, viewport_ext_y;
    int32_t window_org_x, window_org_y;
    int32_t window_ext_x, window_ext_y;
    uint8_t borrowed;
    uint8_t memory;
    uint8_t picture;
    uint8_t printer;
};

struct PelgorPaintStruct {
    PelgorHandle dc;
    int32_t erase;
    PelgorRect paint;
    uint8_t reserved[40];
};

inline PelgorDCRecord *PelgorDCOf(PelgorHandle dc) { return PelgorRecordAs<PelgorDCRecord>(dc, kind_dc); }

// The one routine behind every DC: for a window (cached, counted), a paint DC, or around
// a toolkit DC the caller made (borrowed). 0 when no handle can be made.
PelgorHandle PelgorMakeDC(PelgorHandle window, bool paint, wxDC *made);
// A DC record that owns the toolkit DC it wraps (deleted with the record). 0, with the toolkit
// DC deleted, when no handle can be made.
PelgorHandle PelgorAdoptDC(wxDC *made);
// Release of a DC record made by PelgorMakeDC with a borrowed DC and no window.
int PelgorReleaseDCRecord(PelgorHandle window, PelgorHandle dc);
// Drops a window's cached DC when the window goes (its count no longer matters).
void PelgorReleaseWindowDC(PelgorHandle window);

PelgorHandle PelgorGetDC(PelgorHandle window);
PelgorHandle PelgorBeginPaint(PelgorHandle window, PelgorPaintStruct *paint);
void PelgorEndPaint(PelgorHandle window, PelgorHandle paint_dc);
int PelgorReleaseDC(PelgorHandle window, PelgorHandle dc);
int PelgorDeleteDC(PelgorHandle dc);
PelgorHandle PelgorCreateCompatibleDC(PelgorHandle dc);
PelgorHandle PelgorGetBackBufferDC(PelgorHandle window, int flag);
void PelgorDropBackBuffer(PelgorHandle window);
// The window's back buffer and those of all its descendants.
void PelgorDropBackBuffers(PelgorHandle window);

PelgorHandle PelgorCreatePen(int32_t style, int32_t width, uint32_t colour);
PelgorHandle PelgorCreateSolidBrush(uint32_t colour);
PelgorHandle PelgorCreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
int PelgorSelectClipRgn(PelgorHandle dc, PelgorHandle region);
// 0, 4, 5 brushes; 6, 7, 8 pens; 13, 14 the system font; others null.
PelgorHandle PelgorGetStockObject(int32_t index);
PelgorHandle PelgorSelectObject(PelgorHandle dc, PelgorHandle object);
// Frees the stock objects (at layer release; they are made again on use).
void PelgorReleaseStockObjects();

int PelgorSetROP2(PelgorHandle dc, int32_t mode);
int PelgorSetBkMode(PelgorHandle dc, int32_t mode);
int32_t PelgorSetBkColor(PelgorHandle dc, uint32_t colour);
int32_t PelgorSetTextColor(PelgorHandle dc, uint32_t colour);
uint32_t PelgorGetNearestColor(PelgorHandle dc, uint32_t colour);
uint32_t PelgorGetSysColor(int32_t index);
int PelgorSetMapMode(PelgorHandle dc, int32_t mode);
int PelgorSaveDC(PelgorHandle dc);
int PelgorRestoreDC(PelgorHandle dc, int32_t which);
int PelgorSetViewportOrgEx(PelgorHandle dc, int32_t x, int32_t y, PelgorPoint *old);
int PelgorSetViewportExtEx(PelgorHandle dc, int32_t x, int32_t y, PelgorSize *old);
int PelgorSetWindowOrgEx(PelgorHandle dc, int32_t x, int32_t y, PelgorPoint *old);
int PelgorSetWindowExtEx(PelgorHandle dc, int32_t x, int32_t y, PelgorSize *old);

int PelgorRectangle(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int PelgorRoundRect(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius);
int PelgorEllipse(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int PelgorArc(PelgorHandle dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1,
              int32_t x2, int32_t y2);
int PelgorPolygon(PelgorHandle dc, const PelgorPoint *points, int32_t count);
int PelgorPolyline(PelgorHandle dc, const PelgorPoint *points, int32_t count);
int PelgorMoveToEx(PelgorHandle dc, int32_t x, int32_t y, PelgorPoint *old);
int PelgorLineTo(PelgorHandle dc, int32_t x, int32_t y);
int PelgorTextOut(PelgorHandle dc, int32_t x, int32_t y, const char *text, int32_t length);
int PelgorDrawText(PelgorHandle dc, const char *text, int32_t length, int32_t x, int32_t y, int32_t width,
                   int32_t height, int centred, int wrap);
int PelgorPatBlt(PelgorHandle dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);
int PelgorFillTintedRect(PelgorHandle dc, const PelgorRect *rect, uint8_t red, uint8_t green, uint8_t blue);
int32_t PelgorGetDeviceCaps(PelgorHandle dc, int32_t index);
int32_t PelgorGetSystemMetrics(int32_t index);

// The screen's pixels per inch, recorded at the layer's start (96 before it).
int32_t PelgorScreenPpiX();
int32_t PelgorScreenPpiY();
void PelgorSetScreenPpi(int32_t x, int32_t y);

// --- fonts ---
#pragma pack(push, 4)
struct PelgorLogFont {
    int64_t height, width, escapement, orientation, weight;
    uint8_t italic, underline, strike_out;
    uint8_t char_set, out_precision, clip_precision, quality, pitch_and_family;
    char face_name[32];
};
struct PelgorTextMetrics {
    int64_t height, ascent, descent, internal_leading, external_leading_unused, average_char_width,
        max_char_width, weight, external_leading;
    int64_t overhang, digitized_x, digitized_y;
    uint32_t first_char, last_char, default_char, break_char;
    uint8_t italic, underlined, struck_out, pitch_and_family, char_set;
};
#pragma pack(pop)

// The toolkit font of a font handle; the toolkit's normal font for 0 or another kind.
const wxFont &PelgorToolkitFont(PelgorHandle font);
PelgorHandle PelgorCreateFontIndirect(const PelgorLogFont *log_font);
// The point size a logical height gives on a screen of ppi pixels per inch.
int PelgorFontPointSize(int64_t height, int32_t ppi);
int PelgorGetTextMetrics(PelgorHandle dc, PelgorTextMetrics *metrics);
int PelgorGetTextExtentPoint(PelgorHandle dc, const wchar_t *text, int32_t count, PelgorSize *size);
int PelgorGetTextExtent(PelgorHandle dc, const wchar_t *text, int32_t count, int32_t max_extent, int32_t *fit,
                        int32_t *partial, PelgorSize *size);
int PelgorTextOutW(PelgorHandle dc, int32_t x, int32_t y, const wchar_t *text, int32_t count);
int32_t PelgorGetDialogBaseUnits();
int32_t PelgorTabbedTextWidth(PelgorHandle dc, const char *text, int32_t length, int32_t tab_width);
// Bytes of the line before the character boundary nearest to x (tabs advance to the next
// stop); 0 when x or length is below 1.
int32_t PelgorTabbedTextHitTest(PelgorHandle dc, const char *text, int32_t length, int32_t x, int32_t tab_width);
using PelgorFontEnumProc = int (*)(const PelgorLogFont *font, const PelgorTextMetrics *metrics, uint32_t type,
                                   int64_t data);
int PelgorEnumFontFamilies(PelgorHandle dc, const char *family, PelgorFontEnumProc callback, int64_t data);

// The shared DC handle of owner-drawn items and the toolkit DC it draws on now.
PelgorHandle PelgorItemDrawDC();
void PelgorSetItemDrawTarget(wxDC *dc);

}  // namespace winemu
