// Loaders of archive members beyond SVG: raster pictures, icons and cursors as toolkit
// values, and the icon size the icon-size setting chooses. A missing or unreadable member
// gives the empty value (and a debug log line); nothing throws.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/icon.h>
#include <wx/image.h>

// A raster member of the given type; size -1 keeps its own size, any other size scales
// it to size by size pixels (nearest pixel, whatever its aspect).
wxBitmap LoadImageFromResourceFile(const wxString &name, wxBitmapType type, int size);
wxBitmap LoadPngBitmap(const wxString &name, int size);
wxBitmap LoadJpegBitmap(const wxString &name, int size);
wxBitmap LoadBmpBitmap(const wxString &name, int size);

// An icon member scaled (high quality) to size by size; -1 means sketch_icon_size().
wxIcon LoadIconFromResourceFile(const wxString &name, int size);
// Icons made from raster members; an empty name gives an empty icon.
wxIcon LoadIconFromBmpFile(const wxString &name);
wxIcon LoadIconFromPngFile(const wxString &name);
// An icon rasterised from an SVG member at size by size; an empty name gives an empty icon.
wxIcon LoadSvgIcon(const wxString &name, int size);

// A cursor member with the hot spot its file gives; size -1 keeps its own size, another
// size scales it (high quality).
wxCursor LoadCursorFromResourceFile(const wxString &name, int size);
// The same as the reader the window layer uses for its program cursors.
bool LoadProgramCursorFile(const char *file_name, wxCursor *cursor);

// Pixels of an icon-size setting index: 16, 24, 32, 40, 48, 56, 64 for 0 to 6, else 32.
int gui_icon_size(int index);
// The icon size of the "IconSize" setting (index 1, 24 pixels, without one).
int sketch_icon_size();
// The point size of the labels under toolbar icons at the "IconSize" setting: 7, 8, 9, 11,
// 13, 15 or 17 for the icon sizes 16 to 64.
int sketch_label_point_size();
// The "IconLabels_NG" setting: labels under the icons of the toolbars.
bool icon_labels_setting();
// The style bit an AUI tool bar made now takes for the "IconLabels_NG" preference in force
// (wxAUI_TB_TEXT or 0): every tool bar reads it as it is made, so a changed preference
// shows on the bars made after the change.
long toolbar_label_style();
