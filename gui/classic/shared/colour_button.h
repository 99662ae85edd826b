// The colour button of the classic dialogs and the palette it opens: the button shows its
// colour as a swatch; pressing and releasing it opens a pop-up of 64 colours (no colour,
// fixed colours and the 16 custom colours of the settings) from which a click picks one.
//
// Button window data: bytes 0 to 3 the colour (0x00BBGGRR, -1 none), bytes 4 and 5 the
// style word (colour_button_pressed, colour_button_nearest, colour_button_allow_none).
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

constexpr uint32_t colour_button_set = 1280;  // wParam not 0: the new style word; lParam the colour
constexpr uint32_t colour_button_get = 1281;  // the colour
constexpr int colour_button_pressed = 0x1;
constexpr int colour_button_nearest = 0x2;      // drawn in the nearest colour the screen shows
constexpr int colour_button_allow_none = 0x4;   // cell 0 offers "no colour" ("-")

constexpr int colour_palette_cells = 64;
constexpr int colour_palette_width = 162, colour_palette_height = 114;
constexpr int32_t colour_none = -1;
constexpr int32_t colour_cancelled = -2;

int64_t colour_button_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
int64_t colour_palette_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);

// Opens the palette below the button's rectangle (x, y, height in screen pixels), or above
// it when above is set or it would pass the screen's bottom, and runs it modally. The cell
// of current starts selected. The picked colour, colour_none for "no colour" (style
// colour_button_allow_none), 0 for cell 0 otherwise, colour_cancelled when nothing was
// picked (released over no cell, Escape).
int32_t pick_colour(winemu::PelgorHandle owner, int32_t x, int32_t y, int32_t height, int above, int style,
                    int32_t current);

// The palette's colour of cell (0 to 63): cell 0 none, 48 up the custom colours.
int32_t palette_colour(int cell);
// The cell under a point of the palette's client area, -1 in a gap or outside.
int palette_cell_at(int32_t x, int32_t y);
// Where the palette opens for a button at (x, y, height) on a screen of that size.
void palette_origin(int32_t x, int32_t y, int32_t height, int above, int32_t screen_width, int32_t screen_height,
                    int32_t *left, int32_t *top);
