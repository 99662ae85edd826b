// The style bar of a classic model window without its window: the current text style and
// colours it shows, kept in step with the view; copying an object's style into it; applying
// it to the selected objects. Applying a face gives a record its own font, which makes the
// record grow: the arrow record's resizer lives here (the word's is set_object_face_name).
#pragma once

#include <cstdint>

#include "engine/sketch/sketch_window.h"

// What apply_style_to_selection applies.
enum : uint32_t {
    style_bold = 1,
    style_italic = 2,
    style_underline = 4,
    style_strikeout = 8,
    style_face = 16,
    style_size = 32,
    style_font_colour = 64,
    style_line_colour = 128,
    style_arrow_colour = 256,
    style_shape = 512,
    style_line_kind = 1024,
    style_text_position = 2048,
    style_polarity = 4096,
};
constexpr uint32_t style_font_part = 63;   // bold to size
constexpr uint32_t style_style_bits = 15;  // bold to strikeout
constexpr int style_bar_max_size = 99;
constexpr int shape_follows_type_choice = 64;

// The override byte of words and arrows: which parts of the style are the object's own.
constexpr uint8_t own_line_colour = 0x01;  // an arrow's own arrow colour
constexpr uint8_t own_font_colour = 0x02;
constexpr uint8_t own_fill_colour = 0x04;
constexpr uint8_t own_size = 0x08;
constexpr uint8_t own_style = 0x10;
constexpr uint8_t own_face = 0x20;

// One per model window.
struct tag_style_bar {
    void *host = nullptr;  // the bar's window side
    void (*invalidate)(tag_style_bar *bar) = nullptr;  // called after every change; may be null

    char view_name[52] = {};
    char face[32] = {};
    char layer_text[12] = {};
    char size_text[4] = {};       // "%2d"
    char style_letters[8] = {};   // "B I U S": upper case while the style is on
    char position_text[50] = {};  // the selected object's top left "x,y"; empty without one
    char workbench_text[300] = {};
    int32_t font_colour = -1, line_colour = -1, arrow_colour = -1;
    int32_t size = 0;          // at most style_bar_max_size
    uint8_t style_bits = 0;    // font_bold ... font_strikeout
    uint8_t applied = 0;       // a style was applied since the window opened
};

// The choices every window's bar shares: the shape of new and restyled words
// (shape_follows_type_choice: the shape follows the variable's type), the text position,
// the arrow line kind and the polarity character.
struct tag_style_choices {
    int shape = shape_follows_type_choice;
    int text_position = 0;
    int line_kind = 0;
    int polarity = 0;
};
extern tag_style_choices style_choices;

// The bar takes the view's name and default font and colours, the window's layer and the
// workbench variable of the model; the position text is emptied.
void update_style_bar(tag_style_bar *bar, tag_sketch_window *window);

// The workbench text: "WB Var : " and name when both fit, else (and for a null name) empty.
void set_style_bar_workbench_text(tag_style_bar *bar, const char *name);
// The position text: the top left corner (centre less half size) of word, valve, comment or
// picture number as "x,y"; empty for 0 or any other object.
void set_style_bar_position(tag_style_bar *bar, tag_sketch_view *view, int number);

// Flips style bit (font_bold ... font_strikeout; 0 flips nothing) and renews the letters.
void toggle_style_bit(tag_style_bar *bar, uint8_t bit);

// Copies the style of word (or, when word is 0, of arrow) of the view into the bar: a word
// also gives the current shape and text position; then each part the object owns. 0 when
// the object owns no part of its style (or is none), else 1.
int pick_style_from_object(tag_style_bar *bar, tag_sketch_view *view, int word, int arrow);

// Applies the mask's parts of the bar's style: to the open in-place name editor (face and
// size) when there is one, else to every selected object that is no background object, as
// one undo step under the paint lock, the objects laid out again. 1 when something took the
// style; 0 without a selection, or when the lock was not had.
int apply_style_to_selection(tag_sketch_window *window, tag_style_bar *bar, uint32_t mask);

// One word, comment or picture (a valve takes the line colour only); a part equal to the
// view's default stops being the object's own. The record may move. 1, or 0 for no such
// object.
int apply_style_to_object(tag_sketch_window *window, const tag_style_bar *bar, int index, uint32_t mask);
// One arrow: polarity, arrow colour and line kind; the label's font when it has a polarity.
// Its geometry is worked out again. 1, or 0 for no arrow.
int apply_style_to_arrow(tag_sketch_window *window, const tag_style_bar *bar, int index, uint32_t mask);

// Gives arrow number its own font face (at most 31 bytes kept), or with a null or empty
// face takes it away; the record grows by the face (and the style block when it had none)
// and its label follows. The record, which may have moved; null for no arrow or when the
// pool cannot grow (the arrow is then unchanged).
tag_arrow_object *set_arrow_face_name(tag_sketch_view *view, int number, const char *face);
