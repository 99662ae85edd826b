// The engine's drawing contexts: a fixed pool of records, each wrapping the device handles
// of the emulation layer that output goes to and that text is measured on, with what the
// engine caches between calls (brush, colour options, page words). Device units and the
// window side of painting (the paint lock of an output record) are here too.
#pragma once

#include <cstdint>

#include "gui/classic/outputs/output_record.h"
#include "engine/runtime/yfont.h"
#include "gui/winemu/dc.h"

struct tag_draw_context {
    double vertical_fit;
    double horizontal_fit;
    int64_t font_scale;
    winemu::PelgorHandle drawing_device;
    winemu::PelgorHandle measuring_device;
    winemu::PelgorPaintStruct paint;
    winemu::PelgorHandle window;
    winemu::PelgorHandle font;
    int32_t brush_colour;          // -1: the hollow stock brush
    winemu::PelgorHandle brush;    // made here; 0 for the hollow stock brush
    yfont current_font;
    int32_t char_height, ascent, descent, double_char_width, average_char_width, overhang;
    int32_t page_word_1, page_word_2, current_line, lines_per_page;
    int32_t fixed_width, fixed_height;
    uint8_t colour, pattern, option_a, option_b, option_c, option_d;
    int8_t obtained;               // 0 given, 1 got for the window, 2 begun paint, 3 picture over the window's device
    int8_t printer_kind;           // 0 screen, 1 printer resolution for a picture, 2 printer
    int8_t recording;              // 0 none, 1 picture, 2 chosen area of a sketch, -1 transfer file too
    uint8_t in_use;
};

constexpr int draw_context_pool_size = 30;

// A zeroed slot marked in use: the next never-used slot while there is one, then the first
// free one; with all 30 taken, internal error DCC43327 is reported and the result is null.
tag_draw_context *alloc_draw_context();
// Deletes the font and brush it made, gives the device back the way it was obtained and
// frees the slot; the topmost slot lowers the high-water count. Null is allowed.
void release_draw_context(tag_draw_context *context);
// Contexts in use besides the permanent screen context (for the exit check: 0 when every
// taker gave its context back).
int draw_contexts_in_use();
// Slots handed out since the pool was last empty at its top (for tests).
int draw_context_high_water();

// A context for window (0: the screen) on device, or on the window's own device when
// device is 0; text is measured on target when given.
tag_draw_context *get_window_context(winemu::PelgorHandle window, winemu::PelgorHandle device,
                                     winemu::PelgorHandle target);
// A context for the paint of window (its paint device).
tag_draw_context *get_paint_context(winemu::PelgorHandle window);

// Colour and pattern flags from the "GraphicsOptions" byte for the context's device kind.
void apply_colour_options(tag_draw_context *context);
// Centimetres as device pixels at the context's resolution, truncated toward zero.
int cm_to_device(const tag_draw_context *context, int horizontal, double centimetres);
// The context's resolution in dots per inch: the printer's for a printer kind, else the
// screen's (null: the screen).
int device_resolution(const tag_draw_context *context, int horizontal);
// Screen and printer resolutions in dots per inch (printer below 1 counts as 72).
void set_screen_resolution(int horizontal, int vertical);
void set_printer_resolution(int horizontal, int vertical);
// Selects a solid brush of colour (-1 the hollow stock brush) unless it is selected already.
void select_brush_colour(tag_draw_context *context, int32_t colour);

// Selects font (null: the context's current font) with the parts of override whose mask
// bits are set (0x02 colour, only when colour is -1 or -2; 0x08 size, 0x10 style, 0x20
// face), the text colour colour unless it is -1 or -2, and the scale (0 when drop_scale);
// nothing is made when all of it is already selected. Off the main thread the call runs
// there. 1 when a font was selected, 0 when nothing changed. A font that cannot be made
// leaves the device default font, and its metrics are cached.
int select_dc_font(tag_draw_context *context, const yfont *font, const yfont *override, uint32_t mask, int32_t colour,
                   int64_t scale, int drop_scale);
// The toolkit font for a font record on device (its vertical resolution turns points into
// pixels); 0 when none can be made. The caller deletes it.
winemu::PelgorHandle create_font_from_spec(const yfont *font, winemu::PelgorHandle device);

// Text measuring on the context's measuring device. Tab stops lie every tab unit times the
// average character width.
constexpr int draw_tab_unit = 5;
// Width of the whole text (low 16 bits, signed); 0 for null.
int text_width(tag_draw_context *context, const char *text);
// Byte index of the character at pixel x in the text's first line.
int char_index_at_x(tag_draw_context *context, const char *text, int x);
// x plus the width of length bytes of text, tabs expanded.
int text_extent_tabbed(tag_draw_context *context, int x, const char *text, int length);

// The permanent context of the screen, made at the first call (main thread; never
// released until the classic windows go, see release_screen_context).
tag_draw_context *screen_context();
void release_screen_context();

// The window side of painting, on an output record: outside WM_PAINT (1000 ms for the
// lock; the record's current context made once) and for WM_PAINT (skipped while printing
// or when the lock is not had within 5 ms; a held context is saved and restored).
int begin_window_paint(classic_window_rec *record, winemu::PelgorHandle window, winemu::PelgorHandle device,
                       winemu::PelgorHandle target);
int begin_paint_locked(classic_window_rec *record, winemu::PelgorHandle window);
void end_window_paint(classic_window_rec *record);
