// Raster, icon and cursor members of the resource archive as toolkit values.
#include "gui/app_support/resource_loaders.h"

#include <cstdlib>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"
#include "gui/app_support/resource_archive.h"

namespace {
constexpr int default_icon_size_index = 1;

// The member decoded as type; an invalid image when it is missing or undecodable.
wxImage member_image(const wxString &name, wxBitmapType type, const char *caller)
{
    std::vector<char> bytes = ReadArchiveMember(name);
    if (bytes.empty()) {
        wxLogDebug(wxS("%s: no archive member %s"), wxString::FromUTF8(caller), name);
        return wxImage();
    }
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    wxLogNull quiet;  // an undecodable member gives an empty result, not a dialog
    image.LoadFile(in, type);
    return image;
}

void ensure_handlers()
{
    static bool added = false;
    if (added) return;
    added = true;
    wxInitAllImageHandlers();
}
}  // namespace

wxBitmap LoadImageFromResourceFile(const wxString &name, wxBitmapType type, int size)
{
    ensure_handlers();
    wxImage image = member_image(name, type, "LoadImageFromResourceFile");
    if (!image.IsOk()) return wxBitmap();
    if (size != -1 && size > 0) image.Rescale(size, size, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

wxBitmap LoadPngBitmap(const wxString &name, int size) { return LoadImageFromResourceFile(name, wxBITMAP_TYPE_PNG, size); }
wxBitmap LoadJpegBitmap(const wxString &name, int size) { return LoadImageFromResourceFile(name, wxBITMAP_TYPE_JPEG, size); }
wxBitmap LoadBmpBitmap(const wxString &name, int size) { return LoadImageFromResourceFile(name, wxBITMAP_TYPE_BMP, size); }

wxIcon LoadIconFromResourceFile(const wxString &name, int size)
{
    ensure_handlers();
    if (size == -1) size = sketch_icon_size();
    wxImage image = member_image(name, wxBITMAP_TYPE_ICO, "LoadIconFromResourceFile");
    wxIcon icon;
    if (!image.IsOk() || size <= 0) return icon;
    image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

wxIcon LoadIconFromBmpFile(const wxString &name)
{
    wxIcon icon;
    if (name.empty()) return icon;
    wxBitmap bitmap = LoadBmpBitmap(name, -1);
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

wxIcon LoadIconFromPngFile(const wxString &name)
{
    wxIcon icon;
    if (name.empty()) return icon;
    wxBitmap bitmap = LoadPngBitmap(name, sketch_icon_size());
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

wxIcon LoadSvgIcon(const wxString &name, int size)
{
    wxIcon icon;
    if (name.empty()) return icon;
    wxBitmap bitmap = LoadToolBitmap(name, size, size);
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

wxCursor LoadCursorFromResourceFile(const wxString &name, int size)
{
    ensure_handlers();
    wxImage image = member_image(name, wxBITMAP_TYPE_CUR, "LoadCursorFromResourceFile");
    if (!image.IsOk()) return wxCursor();
    if (size != -1 && size > 0 && (image.GetWidth() != size || image.GetHeight() != size)) {
        // the toolkit scales the hot spot (an image option) with the picture
        image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    }
    return wxCursor(image);
}

bool LoadProgramCursorFile(const char *file_name, wxCursor *cursor)
{
    if (!file_name || !cursor) return false;
    *cursor = LoadCursorFromResourceFile(wxString::FromUTF8(file_name), -1);
    return cursor->IsOk();
}

int gui_icon_size(int index)
{
    static const int sizes[] = {16, 24, 32, 40, 48, 56, 64};
    if (index < 0 || index >= static_cast<int>(sizeof sizes / sizeof sizes[0])) return 32;
    return sizes[index];
}

namespace {

// A whole-number setting, or fallback without one. The settings are read at start and let
// go: they are read again for the value.
int integer_setting(const char *key, int fallback)
{
    int value = fallback;
    bool loaded_here = !ini_table_loaded() && read_ini_file(nullptr, nullptr, -1) == 1;
    if (get_profile_string(key, "")) {
        char *end = nullptr;
        long read = strtol(text_path.line_buffer, &end, 10);
        if (end != text_path.line_buffer) value = static_cast<int>(read);
    }
    if (loaded_here) write_ini_file(0);
    return value;
}

}  // namespace

int sketch_icon_size() { return gui_icon_size(integer_setting("IconSize", default_icon_size_index)); }

int sketch_label_point_size()
{
    static const int sizes[] = {7, 8, 9, 11, 13, 15, 17};
    int index = integer_setting("IconSize", default_icon_size_index);
    // an index outside the table gives the 32-pixel icons, and their labels
    if (index < 0 || index >= static_cast<int>(sizeof sizes / sizeof sizes[0])) index = 2;
    return sizes[index];
}

// the preference rows write the value as the first of its fields ("1,,,,")
bool icon_labels_setting() { return integer_setting("IconLabels_NG", 0) == 1; }

long toolbar_label_style() { return session_preferences().icon_labels_ng != 0 ? wxAUI_TB_TEXT : 0; }
