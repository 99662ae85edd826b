// The placement rows of the remembered classic windows and their settings text.
#include "gui/classic/main/window_placements.h"

#include <cstdio>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/dialogs/control_panel.h"
#include "engine/session/window_order.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/settings_file.h"
#include "gui/winemu/geometry.h"

using namespace winemu;

namespace {

struct tag_placement_row {
    const char *key;
    // makes the window at the place read: (visible flag, x, y, width, height)
    void (*restore)(int visible, int x, int y, int width, int height);
    PelgorHandle (*window)();  // null while the window does not exist
};

// The control panel is a window of its own, so its place is kept on the screen: the main
// window is still being placed by the window manager while the start reads it. The
// panel's own placement counts from the container's corner, kept inside it.
void restore_control_panel(int visible, int x, int y, int width, int height)
{
    PelgorRect container{};
    PelgorGetWindowRect(classic_container_window(), &container);
    show_control_panel(visible ? 1 : 0, x - static_cast<int>(container.left), y - static_cast<int>(container.top),
                       width, height);
}

const tag_placement_row rows[] = {
    {"Control Dlg", restore_control_panel, control_panel_window},
};

}  // namespace

void read_window_placements()
{
    for (const tag_placement_row &row : rows) {
        int32_t visible = 0, x = 0, y = 0, w = 0, h = 0;
        if (get_profile_string(row.key, "") && parse_window_placement(text_path.line_buffer, &visible, &x, &y, &w, &h))
            row.restore(visible, x, y, w, h);
    }
}

void write_window_placements()
{
    for (const tag_placement_row &row : rows) {
        PelgorHandle window = row.window();
        PelgorRect at{};
        if (!window || !PelgorGetWindowRect(window, &at)) continue;
        char text[1024];
        snprintf(text, sizeof text, "%d-x=%d,y=%d,w=%d,h=%d", PelgorIsWindowVisible(window) ? 1 : 0,
                 static_cast<int>(at.left), static_cast<int>(at.top), static_cast<int>(at.right - at.left),
                 static_cast<int>(at.bottom - at.top));
        write_profile_string(row.key, text);
    }
}
