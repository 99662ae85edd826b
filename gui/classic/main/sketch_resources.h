// The drawing resources of the classic sketch window and its palette, loaded once: the
// cursor table by tool action and mouse state, the button colours, the 50 built-in sketch
// pictures and the arrowhead ratio, and the sizes that follow the icon-size preference.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr int sketch_cursor_count = 25;
constexpr int sketch_picture_count = 50;
constexpr int sketch_picture_first_resource = 28;  // picture n is bitmap resource 27 + n
constexpr int sketch_cloud_picture = 48;

// Cursor resource numbers of the table (-1 the standard arrow, 0 no cursor).
extern const int32_t sketch_cursor_resources[sketch_cursor_count];

// Loads the cursors and button colours once, then sets the loaded flag.
void load_sketch_resources();
// Loads the 50 built-in pictures and the arrowhead ratio once (at every model window's
// creation; later calls do nothing).
void load_sketch_pictures();
// Destroys the cursors (not the standard arrow and cursor 1149, which are shared) and the
// pictures; the next load starts again.
void free_sketch_resources();
// At the classic windows' end: the same, and the shared cursor too, as nothing is left that
// uses it.
void free_all_sketch_resources();

// The cursor of a table index, 0 for none or an index outside the table.
winemu::PelgorHandle sketch_cursor(int index);
// Built-in picture n (1 to 50), 0 when it is outside the table or has no bitmap.
winemu::PelgorHandle sketch_picture(int n);
// Arrowhead width / length / 2 of the drawing preferences.
double sketch_arrowhead_ratio();

struct tag_sketch_button_colours {
    uint32_t face;
    uint32_t checked_border, checked_fill;
    uint32_t highlighted_border, highlighted_fill;
};
const tag_sketch_button_colours &sketch_button_colours();

// Sizes by the "IconSize" preference (0 to 6; any other value as 2).
int classic_icon_size();
int toolbar_button_size();
int icon_label_font_size();
int large_icons();
