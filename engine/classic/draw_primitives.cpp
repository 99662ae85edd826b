// Stand-in for the drawing primitives until their own version lands: plain lines and text.
#include "engine/classic/draw_primitives.h"

#include <cstring>

#include "winemu/dc.h"

using namespace winemu;

void draw_styled_line(tag_draw_context *context, int32_t, int, int x1, int y1, int x2, int y2)
{
    if (!context || !context->drawing_device) return;
    PelgorMoveToEx(context->drawing_device, x1, y1, nullptr);
    PelgorLineTo(context->drawing_device, x2, y2);
}

void draw_aligned_text(classic_window_rec *record, int x, int y, const char *horizontal, const char *,
                       const char *text, uint32_t, int)
{
    auto *context = record ? static_cast<tag_draw_context *>(record->draw_context) : nullptr;
    if (!context || !context->drawing_device || !text) return;
    int w = text_width(context, text);
    if (horizontal && (*horizontal == 'R' || *horizontal == 'r')) x -= w;
    if (horizontal && (*horizontal == 'C' || *horizontal == 'c')) x -= w / 2;
    PelgorTextOut(context->drawing_device, x, y - context->ascent, text, static_cast<int32_t>(strlen(text)));
}
