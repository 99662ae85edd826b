// The pictures of the classic tool bars and palettes in their current look (the icon
// options choose it over the classic strips): one table for the model window toolbar,
// indexed by the toolbar items' picture numbers, and one for each palette, indexed by the
// strip cell of its tools' picture codes; made from the resource archive's pictures at the
// icon size the first time one is drawn, and released with the other classic resources.
#pragma once

#include "gui/winemu/handles.h"

constexpr int toolbar_picture_count = 34;
constexpr int sketch_tool_picture_count = 42;     // one row of columns
constexpr int analysis_tool_picture_count = 40;   // 4 rows of 10

// The icon options as the tool bars use them: fixed when first asked (the working toolbar
// table is laid out once), so that a change in the options shows at the next start.
struct tag_icon_options {
    int pixels;    // 16 to 64, the picture's side; 16 by 15 with the classic pictures
    int labels;    // picture labels (never with the classic pictures)
    int classic;   // the classic pictures
    int size;      // the icon-size index (0 to 6, any other value as 2)
};
const tag_icon_options &icon_options();
// Tests only: the options are worked out again at the next call, and the pictures loaded
// again at their size.
void forget_icon_options_for_test();

// The box a picture and its label take on a tool button of the current look: the
// picture's side, with labels 6 wider and 1.7 times as high. A button is tool_button_frame
// larger in each direction.
constexpr int tool_button_frame = 7;
struct tag_picture_box {
    int width, height;
};
tag_picture_box tool_picture_box();

// 1 when the toolbar shows captions: never with the classic pictures; always with picture
// labels; otherwise for the icon sizes 3 to 6.
int toolbar_captions_shown();
// The caption size of the icon size: 10, 15, 20, 22, 24, 28 or 32 for the sizes 0 to 6, 20
// otherwise.
int toolbar_caption_size();

// The font of captions and picture labels: the program's sans face at 80 % of the caption
// size, in pixels; made on first use and kept until the classic resources are released.
winemu::PelgorHandle toolbar_caption_font();

// Loads the table when it is not loaded yet (main thread).
void load_tool_pictures();
// Picture n of the toolbar table; null outside it, for a number without a picture or when
// the archive has none.
winemu::PelgorHandle toolbar_picture(int n);
// The picture of a sketch palette tool's picture code (strip x in the low 16 bits: column
// x / 16) and of an analysis palette tool's (strip y in the high 16 bits too: row y / 15,
// picture row times 10 plus column; analysis_palette_code's code for a tool without one:
// the sensitivity-to-all picture); loaded when they are not yet; null outside the table,
// for a negative code, a cell without a picture or when the archive has none.
winemu::PelgorHandle sketch_tool_picture(int64_t code);
winemu::PelgorHandle analysis_tool_picture(int64_t code);
// The picture code an analysis tool of this icon is drawn with on the palette: the icon,
// or for tool_no_icon (sensitivity to all) the code of the picture the toolkit road's
// analysis tool bars show for it.
int64_t analysis_palette_code(int64_t icon);

// At the end of the classic windows: the windows, classes, menus and shared drawing
// objects taken down (destroy_classic_windows), then the picture tables and the caption
// font released.
void release_classic_resources();
