// Framed items: the one routine that draws classic buttons, palette tools, status bar
// segments and the small controls of engine windows: an optional background, a raised,
// sunken or no three-dimensional frame, and text, a picture from a strip, a whole bitmap
// or a colour swatch.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

struct tag_draw_context;

enum framed_content : int8_t {
    framed_text_centred = 1,
    framed_text_left = 2,
    framed_text_right = 3,
    framed_strip_picture = 4,
    framed_bitmap = 5,
    framed_swatch = 6,
};
// Item kinds: where the item stands, which decides the transparent colour and whether the
// current pictures are tried first.
enum framed_item_kind : int {
    item_engine_control = 0,
    item_toolbar = 1,
    item_sketch_palette = 2,
    item_analysis_palette = 3,
    item_status_bar = 4,
};
// The content value that draws nothing at all.
constexpr int64_t framed_nothing = -2000;

struct tag_framed_item {
    // text pointer (1 to 3), picture code (4: strip x in the low 16 bits, y in the high),
    // bitmap handle (5) or colour reference (6)
    int64_t content;
    winemu::PelgorHandle font_or_strip;  // font for text, the strip bitmap for pictures
    winemu::PelgorHandle memory_dc;      // holds the strip; made here for background mode 3
    int8_t x_margin, y_margin;
    // 0 none; 1 the default colours; 2 also the default background; 3 also a memory
    // context of its own for the drawing
    int8_t background_mode;
    int8_t content_kind;
    const char *caption;
    void *owner;
    // drawn greyed, picture and caption: the palette or tool takes no clicks now
    bool disabled;
};

// state 1 or more sunken (pressed), 0 raised, negative flat (no frame).
void draw_framed_item(tag_draw_context *context, int32_t x, int32_t y, int32_t width, int32_t height, int state,
                      tag_framed_item *item, int item_kind);
// The current (non-classic) picture of a toolbar or palette item; 1 when it drew the item
// or decided to draw nothing, 0 when draw_framed_item must draw it.
int draw_item_picture(tag_draw_context *context, int32_t x, int32_t y, int32_t width, int32_t height, int state,
                      tag_framed_item *item, int item_kind);

// The transparent colour of status bar pictures (red, green, blue).
void set_status_picture_transparent_colour(uint8_t red, uint8_t green, uint8_t blue);
