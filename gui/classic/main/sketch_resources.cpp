// Cursors, button colours, built-in pictures and icon-size table of the classic sketch.
#include "gui/classic/main/sketch_resources.h"

#include "engine/session/tool_button_metrics.h"
#include "engine/runtime/gv.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/resources.h"

using namespace winemu;

namespace {

// System colour index handed to PelgorGetSysColor, not a colour value itself.
constexpr int32_t colour_button_face = 15;
constexpr int32_t shared_cursor = 1149;  // also used outside the sketch: never destroyed here

// Handles owned by this file. Slot i belongs to sketch_cursor_resources[i] and picture n sits in
// slot n - 1; a null slot means nothing is loaded there.
PelgorHandle cursors[sketch_cursor_count];
PelgorHandle pictures[sketch_picture_count];
tag_sketch_button_colours buttons;
double arrowhead_ratio = 8.0 / 14.0 / 2.0;
bool resources_loaded = false;
bool pictures_loaded = false;

// Packs red into the lowest byte, as a COLORREF does: rgb(76, 94, 121) gives 0x00795E4C.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// by icon-size setting; the icon's own pixels come from sketch_icon_size
struct icon_size_row {
    int button, label, large;
};
constexpr icon_size_row icon_sizes[] = {{10, 7, 0},  {15, 8, 0},  {20, 9, 0}, {22, 11, 1},
                                        {24, 13, 1}, {28, 15, 1}, {32, 17, 1}};
const icon_size_row &icon_row()
{
    // The range check keeps the table index valid: setting 3 gives the row {22, 11, 1}, while 7 or
    // -1 falls back to row 2, {20, 9, 0}.
    const int setting = session_preferences().icon_size;
    return icon_sizes[setting >= 0 && setting <= 6 ? setting : 2];
}
int label_size_kept = 0;

}  // namespace

const int32_t sketch_cursor_resources[sketch_cursor_count] = {-1,  123, 107, 105, 102, 115, 113, 1149, 109,
                                                              136, 141, 142, 0,   -1,  -1,  138, 139,  140,
                                                              137, 143, 0,   0,   146, 147, 148};

void load_sketch_resources()
{
    // A second pass would overwrite handles that still need destroying, so the flag stays set
    // until free_sketch_resources clears it.
    if (resources_loaded) return;
    for (int i = 0; i < sketch_cursor_count; i++)
        cursors[i] = sketch_cursor_resources[i] ? PelgorSafeLoadCursor(sketch_cursor_resources[i]) : nullptr;
    buttons.face = PelgorGetSysColor(colour_button_face);
    buttons.checked_border = rgb(76, 94, 121);
    buttons.checked_fill = rgb(216, 228, 242);
    buttons.highlighted_border = rgb(138, 101, 18);
    buttons.highlighted_fill = rgb(250, 225, 137);
    resources_loaded = true;
}

void load_sketch_pictures()
{
    if (pictures_loaded) return;
    // n = 1 loads resource 28 and n = 50 loads resource 77.
    for (int n = 1; n <= sketch_picture_count; n++) pictures[n - 1] = PelgorLoadBitmap(sketch_picture_first_resource - 1 + n);
    // Zero or negative preferences fall back to 8 and 14, which also keeps the division below away
    // from zero; the defaults give 8 / 14 / 2, about 0.286. A later preference change takes effect
    // only after a free and a new load.
    const int32_t width = session_preferences().arrowhead_width > 0 ? session_preferences().arrowhead_width : 8;
    const int32_t length = session_preferences().arrowhead_length > 0 ? session_preferences().arrowhead_length : 14;
    arrowhead_ratio = static_cast<double>(width) / length / 2;
    pictures_loaded = true;
}

void free_sketch_resources()
{
    for (int i = 0; i < sketch_cursor_count; i++) {
        // The > 0 test leaves out the standard arrow (-1) and the empty slots (0). The shared
        // cursor is skipped here, but its slot is still nulled below.
        if (cursors[i] && i != 0 && sketch_cursor_resources[i] != shared_cursor && sketch_cursor_resources[i] > 0)
            PelgorDestroyCursor(cursors[i]);
        cursors[i] = nullptr;
    }
    for (PelgorHandle &picture : pictures) {
        if (picture) PelgorDeleteObject(picture);
        picture = nullptr;
    }
    resources_loaded = pictures_loaded = false;
}

void free_all_sketch_resources()
{
    // Must run before free_sketch_resources, which nulls the shared slot and would leave no handle
    // to destroy. Nulling it here keeps the second pass from meeting a dead handle.
    for (int i = 0; i < sketch_cursor_count; i++)
        if (sketch_cursor_resources[i] == shared_cursor && cursors[i]) {
            PelgorDestroyCursor(cursors[i]);
            cursors[i] = nullptr;
        }
    free_sketch_resources();
}

PelgorHandle sketch_cursor(int index) { return index >= 0 && index < sketch_cursor_count ? cursors[index] : nullptr; }
PelgorHandle sketch_picture(int n) { return n >= 1 && n <= sketch_picture_count ? pictures[n - 1] : nullptr; }
double sketch_arrowhead_ratio() { return arrowhead_ratio; }
const tag_sketch_button_colours &sketch_button_colours() { return buttons; }

int classic_icon_size() { return sketch_icon_size(session_preferences().icon_size); }
int toolbar_button_size() { return icon_row().button; }
int icon_label_font_size() { return label_size_kept = icon_row().label; }
int large_icons() { return icon_row().large; }
