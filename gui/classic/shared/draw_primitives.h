// The drawing primitives every classic graph, tree and strip graph is drawn with: pattern
// lines with markers, data series as polylines, bands or symbols, symbol rows, frames,
// filled rectangles and aligned text. They follow the context's colour and pattern flags,
// scale widths on a printer, and while the context records -1 also write the matching
// records of the graphics transfer file.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/outputs/output_record.h"

// A data series: count points on a scale of 0 to 10000 across the plot rectangle (x from
// the left, y from the top). Values outside 0..10000 are legal: curves draw them outside
// the rectangle, point symbols skip them.
struct tag_curve_series {
    const int16_t *x;
    const int16_t *y;
    int32_t count;
};

// The default palette is the preferences' twelve curve colours (0x00BBGGRR), taken by
// colour index modulo 12, and the marker characters are their curve markers (a blank:
// none). The rectangle primitives index it directly: 12 is the plot background, 13 the
// axis colour.

// Palette colour of index (palette null: the default palette, index modulo 12), black out
// of colour.
uint32_t primitive_line_colour(const tag_draw_context *context, const uint32_t *palette, int index);

// One pattern line from (x1, y1) to (x2, y2), width copies stacked vertically, with the
// colour index's marker character every marker_step character cells (0: none).
void draw_pattern_line(tag_draw_context *context, const uint32_t *palette, int index, int width, int x1, int y1,
                       int x2, int y2, int marker_step);
// One line; colour -1 takes the context font's colour; a negative width is a pen style
// drawn 0 wide; a positive width is scaled on a printer.
void draw_styled_line(tag_draw_context *context, int32_t colour, int width, int x1, int y1, int x2, int y2);
// A series on the record's current context inside (left, top)-(right, bottom). gap > 0
// breaks the polyline where x rises by more than gap; gap -2 fills down to the bottom edge;
// gap -1 fills the band down to previous (the series drawn before it). clip: clip to the
// rectangle. Nothing when the series is empty or the record holds no context.
void draw_graph_curve(classic_window_rec *record, const uint32_t *palette, int index, int width, int left, int top,
                      int right, int bottom, const tag_curve_series &series, int gap, const tag_curve_series *previous,
                      int clip, int marker_step);
// Point symbols of kind 0 to 9 (0, 1, 2 square, 3, 4 circle, 5 cross, 6 diamond, 7 and 8
// triangles down and up, 9 plus; 0, 2, 4 filled) for every point inside 0..10000.
void draw_graph_points(classic_window_rec *record, const uint32_t *palette, int index, int size, int kind, int left,
                       int top, int right, int bottom, const tag_curve_series &series);
// A horizontal row of symbols from x_start to x_end on y (y_end must equal y: any other
// call reports internal error "dotted_line" and draws nothing).
void draw_dotted_line(tag_draw_context *context, const uint32_t *palette, int index, int size, int kind, int x_start,
                      int y, int x_end, int y_end);
// Outline in the default palette colour of index (black out of colour), width wide.
void draw_rectangle_frame(tag_draw_context *context, int index, int width, int x1, int y1, int x2, int y2);
// Filled rectangle in the default palette colour of index (white out of colour).
void draw_colour_rectangle(tag_draw_context *context, int index, int x1, int y1, int x2, int y2);
// Text anchored at (x, y) on the record's current context in the font selected there:
// horizontal "C"/"c" centre, "R"/"r" right, else left; vertical "C"/"c" centre, "T"/"t"
// top, "B"/"b" bottom, else baseline. A non-zero spot id registers a clickable text spot
// (only until the graphics window is first painted after a resize) with font_index.
void draw_aligned_text(classic_window_rec *record, int x, int y, const char *horizontal, const char *vertical,
                       const char *text, uint32_t spot_id, int font_index);
// Diagonal lines 5 pixels apart over the client area with the context's pen.
void hatch_window_background(winemu::PelgorHandle window, tag_draw_context *context);


// The marker font is made on the first measuring device that needs it and kept; a printer
// that opens or closes drops it (it was measured on another device).
void release_marker_font();
