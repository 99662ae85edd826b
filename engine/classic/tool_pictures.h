// The pictures of the classic tool bars in their current look (the icon options choose it
// over the classic strips): one table for the model window toolbar, indexed by the
// toolbar items' picture numbers, made from the resource archive's pictures at the icon
// size the first time one is drawn, and released with the other classic resources.
#pragma once

#include "winemu/handles.h"

constexpr int toolbar_picture_count = 34;

// The icon options as the tool bars use them: fixed when first asked (the working toolbar
// table is laid out once), so that a change in the options shows at the next start.
struct tag_icon_options {
    int pixels;    // 16 to 64, the picture's side; 16 by 15 with the classic pictures
    int labels;    // picture labels (never with the classic pictures)
    int classic;   // the classic pictures
    int size;      // the icon-size index (0 to 6, any other value as 2)
};
const tag_icon_options &icon_options();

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

// At the end of the classic windows: the windows, classes, menus and shared drawing
// objects taken down (destroy_classic_windows), then the picture tables and the caption
// font released.
void release_classic_resources();
