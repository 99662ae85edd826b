// The small previews of line kinds and object shapes that the classic object dialogs show
// in their owner-drawn controls, drawn with the context's pen colour and brush.
#pragma once

#include "gui/classic/shared/draw_context.h"
#include "gui/winemu/geometry.h"

// Draws the preview of control id (-1 the filled bar of a colour choice; 1341 to 1375 the
// line kinds and shapes) centred in rect of dc's drawing device; an unknown id draws a
// solid line. Nothing for 1354.
void draw_sketch_shape_preview(int control, tag_draw_context *dc, const winemu::PelgorRect *rect);
