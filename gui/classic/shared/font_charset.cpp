// The character set of a font face, from the installed-face list or the device.
#include "gui/classic/shared/font_charset.h"

#include <cstring>
#include <string>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

// The enumeration stores what the device reports for the face; 0 stays when it reports
// nothing.
int note_charset(const PelgorLogFont *font, const PelgorTextMetrics *, uint32_t, int64_t data)
{
    *reinterpret_cast<uint8_t *>(data) = font ? font->char_set : 0;
    return 0;  // the first report is enough
}

}  // namespace

uint8_t find_font_charset(PelgorHandle device, const char *face)
{
    if (!face) return 0;
    const std::vector<tag_font_face> &list = font_face_list();
    // the list is sorted byte by byte, so the names are compared the same way
    size_t low = 0, high = list.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const int order = strcmp(list[middle].face.c_str(), face);
        if (order == 0) return list[middle].char_set;
        if (order < 0) low = middle + 1;
        else high = middle;
    }
    PelgorHandle window = nullptr, taken = nullptr;
    if (!device) {
        window = classic_main_window();
        device = taken = PelgorGetDC(window);
    }
    uint8_t charset = 0;
    if (device) PelgorEnumFontFamilies(device, face, note_charset, reinterpret_cast<int64_t>(&charset));
    if (taken) PelgorReleaseDC(window, taken);
    return charset;
}

uint8_t font_charset_of_name(PelgorHandle device, const char *face)
{
    const std::string copy = face ? face : "";
    return find_font_charset(device, copy.c_str());
}
