// The font panel of the classic object dialogs.
#include "gui/classic/dialogs/font_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/colour_button.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/messages.h"

using namespace winemu;

// Edits one font record, which a dialog names through the shared target below, with a set of
// controls. The initialising message copies the record into the controls and the OK command copies
// them back, then tells the dialog through the same target whether the text extent may have
// changed. The target must therefore be set before the dialog starts and stay valid until OK has
// been handled. The installed faces are enumerated the first time the controls are filled and kept
// for later dialogs.
tag_font_panel_target current_font_target;

namespace {

const int panel_sizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};
static_assert(std::size(panel_sizes) == 17);

// The faces are listed once: the enumeration calls back without a data word.
std::vector<std::string> *collecting = nullptr;
int collect_face(const PelgorLogFont *font, const PelgorTextMetrics *, uint32_t, int64_t)
{
    // Names with a leading @ are the variants for vertical writing and are left out. Without a
    // list to collect into, the callback adds nothing.
    if (collecting && font && font->face_name[0] && font->face_name[0] != '@') collecting->push_back(font->face_name);
    return 1;
}
const std::vector<std::string> &face_names()
{
    static std::vector<std::string> faces;
    static bool listed = false;
    if (!listed) {
        listed = true;
        // The callback finds its list through this pointer, so it is set just for the length of
        // the enumeration.
        collecting = &faces;
        PelgorEnumFontFamilies(nullptr, nullptr, collect_face, 0);
        collecting = nullptr;
        // std::unique removes only neighbouring duplicates, so the sort has to come first.
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    }
    return faces;
}

void show_font(PelgorHandle dialog, const yfont &font)
{
    PelgorHandle faces = PelgorGetDlgItem(dialog, font_panel_face);
    SendMessageEmulation(faces, cb_reset_content, 0, 0);
    for (const std::string &face : face_names())
        SendMessageEmulation(faces, cb_add_string, 0, reinterpret_cast<int64_t>(face.c_str()));
    // The text is set after the refill because a reset also clears a combo box's edit field.
    PelgorSetDlgItemText(dialog, font_panel_face, font.face);
    PelgorHandle sizes = PelgorGetDlgItem(dialog, font_panel_size);
    SendMessageEmulation(sizes, cb_reset_content, 0, 0);
    for (int size : panel_sizes) {
        const std::string text = std::to_string(size);
        SendMessageEmulation(sizes, cb_add_string, 0, reinterpret_cast<int64_t>(text.c_str()));
    }
    PelgorSetDlgItemText(dialog, font_panel_size, std::to_string(font.size).c_str());
    SendMessageEmulation(PelgorGetDlgItem(dialog, font_panel_colour), colour_button_set,
                         static_cast<uint64_t>(current_font_target.colour_mode), font.colour);
    PelgorCheckDlgButton(dialog, font_panel_bold, (font.style & font_bold) != 0);
    PelgorCheckDlgButton(dialog, font_panel_italic, (font.style & font_italic) != 0);
    PelgorCheckDlgButton(dialog, font_panel_underline, (font.style & font_underline) != 0);
    PelgorCheckDlgButton(dialog, font_panel_strikeout, (font.style & font_strikeout) != 0);
}

// The controls into font; a size that is not a number from 1 to 127 keeps the old one.
void store_font(PelgorHandle dialog, yfont &font)
{
    char text[64] = {};
    PelgorGetDlgItemText(dialog, font_panel_face, text, sizeof text);
    snprintf(font.face, sizeof font.face, "%s", text);
    // The buffer still holds the face name; clearing it keeps a failed read from parsing that as a
    // size.
    text[0] = 0;
    PelgorGetDlgItemText(dialog, font_panel_size, text, sizeof text);
    char *end = nullptr;
    long size = strtol(text, &end, 10);
    // The upper limit is what the signed 8-bit field can hold. Leading digits are enough: "12pt"
    // gives 12, while "pt", "0" and "200" leave the size alone.
    if (end != text && size >= 1 && size <= 127) font.size = static_cast<int8_t>(size);
    font.colour = static_cast<int32_t>(SendMessageEmulation(PelgorGetDlgItem(dialog, font_panel_colour),
                                                            colour_button_get, 0, 0));
    // Style bits without a check box here pass through unchanged; the four that have one are
    // cleared first, so that an unchecked box removes its style.
    uint8_t style = font.style & static_cast<uint8_t>(~(font_bold | font_italic | font_underline | font_strikeout));
    if (PelgorIsDlgButtonChecked(dialog, font_panel_bold)) style |= font_bold;
    if (PelgorIsDlgButtonChecked(dialog, font_panel_italic)) style |= font_italic;
    if (PelgorIsDlgButtonChecked(dialog, font_panel_underline)) style |= font_underline;
    if (PelgorIsDlgButtonChecked(dialog, font_panel_strikeout)) style |= font_strikeout;
    font.style = style;
}

}  // namespace

int64_t font_panel_procedure(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    yfont *font = current_font_target.font;
    if (!font) return 0;
    if (message == wm_init_dialog) {
        current_font_target.extent_changed = 0;
        show_font(dialog, *font);
        return 1;
    }
    if (message == wm_command && (wparam & 0xFFFF) == 1) {
        // store_font writes into the target record itself, so the comparison needs a copy taken
        // beforehand.
        const yfont before = *font;
        store_font(dialog, *font);
        // A new colour alone leaves this 0, since it does not alter how much room the text takes.
        current_font_target.extent_changed = before.size != font->size || before.style != font->style ||
                                             strncmp(before.face, font->face, sizeof font->face) != 0;
        return 1;
    }
    return 0;
}
