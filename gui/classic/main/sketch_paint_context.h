// What one paint of a sketch view works with: the window's state and view, the drawing
// context, and the mapping from sketch units to device pixels (zoom and scroll on the
// screen, the printer's resolution when printing). The arrow and object painters and the
// view painter share it.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window_record.h"
#include "engine/sketch/sketch_view.h"

struct tag_sketch_paint {
    classic_window_rec *record = nullptr;
    tag_sketch_state *state = nullptr;
    tag_draw_context *dc = nullptr;
    winemu::PelgorHandle device = nullptr;
    tag_sketch_view *view = nullptr;
    model_hnd model = nullptr;
    int64_t zoom = 100;
    int64_t scroll_x = 0, scroll_y = 0;
    int printing = 0;                      // printer kind not 0: resolution ratio, no zoom
    int64_t ratio_x_num = 1, ratio_x_den = 1, ratio_y_num = 1, ratio_y_den = 1;
};

// Fills paint for the record's current drawing context. 0 (nothing to draw) when the
// record is no model window, has no context, its drawing is suspended or off, or it shows
// no view.
int sketch_paint_begin(classic_window_rec *record, tag_sketch_paint *paint);

// The view a model window shows: its working copy, else the model's view at view_index.
tag_sketch_view *sketch_state_view(tag_sketch_state *state);

// Sketch units to device pixels; 64-bit products, divisions truncating toward zero.
int32_t paint_x(const tag_sketch_paint *p, int64_t v);
int32_t paint_y(const tag_sketch_paint *p, int64_t v);
int32_t paint_length_x(const tag_sketch_paint *p, int64_t length);
int32_t paint_length_y(const tag_sketch_paint *p, int64_t length);
// The screen mapping, also when printing.
inline int32_t screen_x(const tag_sketch_paint *p, int64_t v) { return static_cast<int32_t>(v * p->zoom / 100 - p->scroll_x); }
inline int32_t screen_y(const tag_sketch_paint *p, int64_t v) { return static_cast<int32_t>(v * p->zoom / 100 - p->scroll_y); }
inline int32_t screen_length(const tag_sketch_paint *p, int64_t length) { return static_cast<int32_t>(length * p->zoom / 100); }

// View colours with the view's defaults where a word is unset (-1 or -2): the background
// resolved to the shared window colour (or, without a model, the button face).
int32_t view_background_colour(const tag_sketch_paint *p, tag_sketch_view *view);
int32_t view_line_colour(tag_sketch_view *view);
int32_t view_arrow_colour(tag_sketch_view *view);
int32_t view_initial_link_colour(tag_sketch_view *view);
int32_t view_fill_colour(tag_sketch_view *view);
// The view's default text colour (black when unset).
int32_t view_text_colour(tag_sketch_view *view);

// The font a word's text is drawn in at zoom 100: font with the parts of own whose style
// bits (0x08 size, 0x10 style, 0x20 face) say so, the default size where it names none.
yfont merged_sketch_font(const yfont *font, const yfont *own, uint32_t mask);
// Selects font, with the parts of own whose style bits (0x08 size, 0x10 style, 0x20 face)
// say so, in colour, scaled by the zoom unless the window keeps font sizes.
void select_sketch_font(tag_sketch_paint *p, const yfont *font, const yfont *own, uint32_t mask, int32_t colour);

// Text placed as a label beside a point or inside a box, in the selected font and text
// colour: code -1 below (x1, y1), -2 above, -3 left of, -4 right of it; any other code
// wraps the text at word boundaries to the box (x1, y1)-(x2, y2) and centres the lines.
// Device coordinates; line feeds always break.
void place_sketch_text(tag_sketch_paint *p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int code,
                       const char *text);

// The height of text as place_sketch_text lays it out inside a box width pixels wide, at
// zoom 100 in font: its lines times the line height. Any thread; 0 for an empty text or
// when the main thread could not measure it.
int32_t measure_sketch_block(const yfont *font, const char *text, int32_t width);

// The width and line height of text as the sketch draws it at zoom 100 in font (a font
// without a size draws at the painter's default size): the sizes a word's box is fitted
// to. Any thread; 0 when the main thread could not measure it (shut-down), 1 otherwise.
int measure_sketch_words(const yfont *font, const char *text, int *width, int *line_height);
