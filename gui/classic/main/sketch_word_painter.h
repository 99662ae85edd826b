// Drawing one word, valve, comment, input/output object or picture of a sketch view on
// the window's current drawing context: skip rules, colours and highlights, the outline
// for its shape or the valve figure, the resize handle and the text. Icons, pictures and
// input/output objects are drawn by sketch_object_pictures.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "engine/model/model_block.h"

struct tag_sketch_paint;
struct tag_sym_entry;

// Modes: 0 erase (every colour the background), 1 draw, 2 draw selected.
enum : int { word_erase = 0, word_draw = 1, word_selected = 2 };

// XOR masks of the highlight codes (1 selected or still needing an equation, 2 a
// constant during an on-screen run, 4 a gaming variable live, 5 a lookup).
constexpr int32_t highlight_mask_selected = 0xFFFFFF;
constexpr int32_t highlight_mask_constant = 0x002060;
constexpr int32_t highlight_mask_gaming = 0x004000;
constexpr int32_t highlight_mask_lookup = 0x000060;

// Draws object number index (kind 10 and up) of the window's view. whole 0 leaves out the
// valve rectangle, the outline, the input/output object and the handle. handle non-zero
// draws the resize handle (the handles pointer draws it on every object). Nothing is drawn
// without a context, while drawing is off or suspended, for a hidden object (layer byte
// bits 6 or 7), or outside a chosen area being recorded.
void draw_sketch_word(classic_window_rec *record, int index, int whole, int mode, int handle);
void draw_sketch_word_in(tag_sketch_paint *paint, int index, int whole, int mode, int handle);

// Redraws one object in place: erased, then drawn normally or selected. Arrows likewise;
// other kinds are not drawn. After a selected object the brush is hollow again.
void paint_sketch_object(classic_window_rec *record, int index, int selected);

// 1 when the symbol's type is code, or (below CONSTANT's special rule and up to type 25)
// the type of its first value slot, or of any of its elements' slots, is code.
int variable_has_type(model_hnd model, const tag_sym_entry *symbol, int code);
