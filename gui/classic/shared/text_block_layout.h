// Text drawn inside a rectangle: wrapped where it does not fit the width (at blanks and
// underscores, else before inner capitals, else between characters), at most 32 lines,
// each line centred, the block centred in the height.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/classic/shared/draw_context.h"
#include "gui/winemu/geometry.h"

constexpr int text_block_max_lines = 32;

// Shapes laid out here: 0 one line, centred; 1, 3, 7, 8 and 12 and above a rectangle
// (2 % side margins once the text wraps), 12 with its lines from the top. The other shape
// codes (circles, triangles, the diamond, labels beside a point) are not laid out: nothing
// is drawn and 0 is returned.
bool text_block_shape_is_rectangular(int shape);

// The lines a rectangle of width by height pixels shows of the UTF-8 text, as shape 1
// lays them out (a text wider than the box loses 1/25 of the width to the margins and
// wraps), measured on the context's measuring device in the font selected there now.
// Empty for a null or empty text.
std::vector<std::wstring> text_block_lines(tag_draw_context *context, const char *text, int32_t width, int32_t height);

// Draws UTF-8 text in rect on the context's drawing device, in the font the caller has
// selected on the context's devices (its metrics are read from the measuring device);
// lines beyond 32 are not drawn. The y below the last line, or 0 for a null or empty text
// or a shape not laid out here. A vertical font (style bit 0x10, or 0x20 reading down)
// draws one line without margins, centred in rect (shape 0 and above), below it (-1),
// above it (-2), left of it (-3) or right of it (-4), and gives 0.
int32_t layout_text_block(tag_draw_context *context, const winemu::PelgorRect &rect, int shape, const char *text);
