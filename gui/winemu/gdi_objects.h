// Records of the emulated drawing objects that the handle table releases: icons, fonts,
// cursors, bitmaps, brushes, pens and rectangle regions. Each begins with the common
// object header; the toolkit object it points to is owned by the record unless the
// record's stock flag is set.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

class wxIcon;
class wxFont;
class wxCursor;
class wxBitmap;
class wxBrush;
class wxPen;

namespace winemu {

#pragma pack(push, 4)
struct PelgorIconRecord {
    PelgorObjectHeader header;
    wxIcon *icon;
};

struct PelgorFontRecord {
    PelgorObjectHeader header;
    int32_t escapement;  // tenths of a degree, counter-clockwise
    wxFont *font;
};

struct PelgorCursorRecord {
    PelgorObjectHeader header;
    wxCursor *cursor;
    uint32_t stock;
};

// The descriptor the resource loader fills: width and height come first.
struct PelgorBitmapDescriptor {
    int32_t width;
    int32_t height;
    uint8_t rest[32];
};
static_assert(sizeof(PelgorBitmapDescriptor) == 40);

// A Win32 bitmap description with 64-bit integers.
struct PelgorBitmapDescription {
    int64_t type;
    int64_t width;
    int64_t height;
    int64_t bytes_per_row;
    uint16_t planes;
    uint16_t bits_per_pixel;
    void *bits;
};
static_assert(sizeof(PelgorBitmapDescription) == 44);

struct PelgorBitmapRecord {
    PelgorObjectHeader header;
    PelgorBitmapDescriptor descriptor;
    PelgorBitmapDescription description;
    wxBitmap *bitmap;
};

struct PelgorBrushRecord {
    PelgorObjectHeader header;
    wxBrush *brush;
    uint32_t stock;
};

struct PelgorPenRecord {
    PelgorObjectHeader header;
    wxPen *pen;
    uint32_t stock;
};

struct PelgorRegionRecord {
    PelgorObjectHeader header;
    int32_t x, y, width, height;
};
#pragma pack(pop)

}  // namespace winemu
