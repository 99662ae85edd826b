// Framed items drawn with pattern fills, the way the classic buttons always looked.
#include "gui/classic/shared/framed_item.h"

#include <cstring>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/main/sketch_resources.h"
#include "gui/classic/main/tool_pictures.h"
#include "engine/runtime/run_ctx.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/request_slots.h"

namespace {
// Paints a small control in layers: background, three-dimensional frame, then text, picture or
// colour swatch. draw_framed_item is the entry point; for toolbar and palette items it first tries
// draw_item_picture, and a return of 1 there ends the drawing before the classic path touches the
// device. Otherwise background_mode decides how much is set up, draw_frame draws the edges, and
// content_kind selects the routine that fills the inside. The sign of state is read alike
// throughout: 1 or more pressed, 0 raised, negative flat. The status bar's transparent colour is
// shared by the whole program and is read at each drawing.
constexpr uint32_t rop_pattern_copy = 0x00F00021, rop_white = 0x00FF0062, rop_black = 0x00000042;
constexpr uint32_t rop_source_copy = 0x00CC0020;
constexpr int sys_button_face = 15, sys_button_shadow = 16, sys_grey_text = 17, sys_button_text = 18;
uint8_t status_transparent[3] = {192, 192, 192};
// Counted from 0 in the toolbar strip: with pictures 24 pixels wide it is the one whose strip x is
// 768.
constexpr int game_column = 32;

// Empty and negative extents are dropped here, so draw_frame can pass values such as h - 4 for a
// very low item without checking them itself.
void fill(winemu::PelgorHandle dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop)
{
    if (w > 0 && h > 0) winemu::PelgorPatBlt(dc, x, y, w, h, rop);
}

// Pattern fills with a brush of colour; the previous brush comes back.
void fill_colour(winemu::PelgorHandle dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    // The brush must leave the device before it is deleted, because GDI does not delete an object
    // that is still selected.
    winemu::PelgorHandle brush = winemu::PelgorCreateSolidBrush(colour);
    winemu::PelgorHandle old = winemu::PelgorSelectObject(dc, brush);
    fill(dc, x, y, w, h, rop_pattern_copy);
    winemu::PelgorSelectObject(dc, old);
    winemu::PelgorDeleteObject(brush);
}

// The frame is two pixels deep on the shadow side and one on the other. Pressed puts black and
// shadow at the top and left with white at the bottom and right; raised puts white at the top and
// left with shadow and black at the bottom and right. The top line is w - 1 long, so the top right
// corner keeps the colour of the right edge.
void draw_frame(winemu::PelgorHandle dc, int32_t x, int32_t y, int32_t w, int32_t h, int state)
{
    if (state < 0) return;
    uint32_t shadow = winemu::PelgorGetSysColor(sys_button_shadow);
    if (state >= 1) {
        fill(dc, x, y + h - 1, w, 1, rop_white);
        fill(dc, x + w - 1, y, 1, h, rop_white);
        fill_colour(dc, x + 1, y + 1, w - 3, 1, shadow);
        fill_colour(dc, x + 1, y + 2, 1, h - 4, shadow);
        fill(dc, x, y, w - 1, 1, rop_black);
        fill(dc, x, y + 1, 1, h - 2, rop_black);
    } else {
        fill(dc, x, y + h - 1, w, 1, rop_black);
        fill(dc, x + w - 1, y, 1, h, rop_black);
        fill_colour(dc, x + 1, y + h - 2, w - 2, 1, shadow);
        fill_colour(dc, x + w - 2, y + 1, 1, h - 2, shadow);
        fill(dc, x, y, w - 1, 1, rop_white);
        fill(dc, x, y + 1, 1, h - 2, rop_white);
    }
}

void draw_text_content(tag_draw_context *context, winemu::PelgorHandle dc, int32_t x, int32_t y, int32_t w,
                       int32_t h, int state, const tag_framed_item *item)
{
    const char *text = reinterpret_cast<const char *>(item->content);
    if (!text) return;
    winemu::PelgorHandle old_font = nullptr;
    if (item->font_or_strip) old_font = winemu::PelgorSelectObject(dc, item->font_or_strip);
    // Widths come from the measuring device when the context has one, so the cut and the position
    // follow its metrics even though the text goes to dc. With background mode 0 the font is not
    // selected there, and the measurement uses whatever font that device already holds.
    winemu::PelgorHandle measure = context->measuring_device ? context->measuring_device : dc;
    if (item->background_mode && item->font_or_strip && measure != dc) winemu::PelgorSelectObject(measure, item->font_or_strip);
    // the text is cut at its end until it fits, never wrapped
    int32_t length = static_cast<int32_t>(strlen(text));
    winemu::PelgorSize size{};
    while (length > 0) {
        winemu::PelgorSafeGetTextExtentPoint(measure, text, length, &size);
        // The comparison is strict: in an item 60 wide the text may measure at most 57.
        if (size.width < w - 2) break;
        length--;
    }
    if (length == 0) winemu::PelgorSafeGetTextExtentPoint(measure, "W", 1, &size);
    int32_t tx = x + static_cast<int32_t>(w - size.width - 1) / 2;
    if (item->content_kind == framed_text_left) tx = 2;
    else if (item->content_kind == framed_text_right) tx = w - static_cast<int32_t>(size.width) - 2;
    int32_t ty = y + static_cast<int32_t>(h - size.height - 1) / 2;
    // Pressed text moves one pixel right and down. With h 20 and a text height of 13, the raised
    // offset is (7 - 1) / 2 = 3 and the pressed one (7 + 1) / 2 = 4.
    if (state >= 1) {
        tx += 1;
        ty = y + static_cast<int32_t>(h - size.height + 1) / 2;
    }
    if (length > 0) winemu::PelgorTextOut(dc, tx, ty, text, length);
    if (old_font) winemu::PelgorSelectObject(dc, old_font);
}

void draw_picture_content(winemu::PelgorHandle dc, winemu::PelgorHandle memory, int32_t x, int32_t y, int32_t w,
                          int32_t h, int state, const tag_framed_item *item, int32_t source_x, int32_t source_y,
                          const uint8_t *transparent)
{
    if (!memory) return;
    int32_t px = x + 1 + item->x_margin, py = y + 1 + item->y_margin;
    if (state >= 1) {
        // one to the right, and at y plus the x margin
        px = x + 2 + item->x_margin;
        py = y + item->x_margin;
    }
    // The picture is copied without scaling, so the item's size decides how much of the source
    // shows: width 24 with an x margin of 2 copies 24 - 3 - 4 = 17 columns.
    int32_t pw = w - 3 - 2 * item->x_margin, ph = h - 3 - 2 * item->y_margin;
    if (transparent)
        winemu::PelgorTransparentBlt(dc, px, py, pw, ph, memory, source_x, source_y, rop_source_copy, transparent[0],
                                     transparent[1], transparent[2], 1);
    else
        winemu::PelgorBitBlt(dc, px, py, pw, ph, memory, source_x, source_y, rop_source_copy);
}
}  // namespace

// Nothing is redrawn here; the new colour counts from the next status bar picture drawn.
void set_status_picture_transparent_colour(uint8_t red, uint8_t green, uint8_t blue)
{
    status_transparent[0] = red;
    status_transparent[1] = green;
    status_transparent[2] = blue;
}

// Every return of 0 comes before anything is painted, so the caller can still draw the classic
// form over an untouched device. No background is filled here either: a flat item leaves what was
// behind it visible around the picture.
int draw_item_picture(tag_draw_context *context, int32_t x, int32_t y, int32_t width, int32_t height, int state,
                      tag_framed_item *item, int item_kind)
{
    const tag_icon_options &icons = icon_options();
    if (icons.classic) return 0;
    load_tool_pictures();
    winemu::PelgorHandle dc = context->drawing_device;
    if (!dc) return 0;
    if (item->content_kind != framed_strip_picture) return 0;
    const char *caption = item->caption;
    winemu::PelgorHandle picture = nullptr;
    if (item_kind == item_toolbar) {
        const int32_t picture_width = toolbar_picture_width();
        // The low 16 bits are the strip x, and dividing gives the column: x 45 with pictures 20
        // wide is column 2, whose caption is then looked up at 40. A width of 0 is replaced by 1
        // to avoid dividing by zero.
        const int column = static_cast<int>((item->content & 0xFFFF) / (picture_width > 0 ? picture_width : 1));
        caption = toolbar_picture_caption(static_cast<uint16_t>(column * picture_width));
        // The check below returns 1 rather than 0, because 0 would make draw_framed_item paint the
        // classic button instead of leaving the place empty.
        picture = toolbar_picture(column);
        // the game button shows only while a game runs
        if (column == game_column && !(run_ctx && run_ctx->run_state)) return 1;
    } else if (item_kind == item_sketch_palette) {
        picture = sketch_tool_picture(item->content);
    } else if (item_kind == item_analysis_palette) {
        picture = analysis_tool_picture(item->content);
    }
    // Also reached by item kinds without a picture set of their own, and by pictures that could
    // not be found.
    if (!picture) return 0;

    const tag_sketch_button_colours &colours = sketch_button_colours();
    if (state >= 0) {
        const uint32_t outline = state >= 1 ? colours.checked_border : colours.highlighted_border;
        // This local colour hides the fill function inside the block.
        const uint32_t fill = state >= 1 ? colours.checked_fill : colours.highlighted_fill;
        winemu::PelgorHandle pen = winemu::PelgorCreatePen(0, 1, outline);
        winemu::PelgorHandle brush = winemu::PelgorCreateSolidBrush(fill);
        winemu::PelgorHandle old_pen = winemu::PelgorSelectObject(dc, pen);
        winemu::PelgorHandle old_brush = winemu::PelgorSelectObject(dc, brush);
        winemu::PelgorRoundRect(dc, x, y, x + width, y + height, 3);
        winemu::PelgorSelectObject(dc, old_pen);
        winemu::PelgorSelectObject(dc, old_brush);
        winemu::PelgorDeleteObject(pen);
        winemu::PelgorDeleteObject(brush);
    }
    // The bitmap's own size centres it: 24 wide in a button of 40 starts at x + 8. The description
    // starts zeroed, so a failed query gives size 0 and not random values.
    winemu::PelgorBitmapDescription d{};
    winemu::PelgorGetObject(picture, sizeof d, &d);
    const int32_t picture_height = static_cast<int32_t>(d.height);
    const int32_t picture_x = x + (width - static_cast<int32_t>(d.width)) / 2;
    if (item->disabled) winemu::PelgorDrawDisabledBitmapHandle(dc, picture_x, y + 2, picture);
    else winemu::PelgorDrawBitmapHandle(dc, picture_x, y + 2, picture);
    if (icons.labels && caption && *caption) {
        // The font has to be selected before the loop below, which measures on this same device.
        winemu::PelgorHandle old_font = winemu::PelgorSelectObject(dc, toolbar_caption_font());
        winemu::PelgorSetBkMode(dc, 1);
        winemu::PelgorSetTextColor(dc, winemu::PelgorGetSysColor(item->disabled ? sys_grey_text : sys_button_text));
        // one line, cut at its end like a framed text: a wrapped caption would run over
        // the picture in a box this low. It takes the button's whole width but the frame:
        // the palette's names are as wide as their buttons allow
        int32_t length = static_cast<int32_t>(strlen(caption));
        winemu::PelgorSize size{};
        while (length > 0 && winemu::PelgorSafeGetTextExtentPoint(dc, caption, length, &size) &&
               size.width > width - 2)
            length--;
        // The caption box starts at y + picture_height, while the picture starts at y + 2, so the
        // two overlap by two pixels.
        winemu::PelgorDrawText(dc, caption, length, x + 1, y + picture_height, width - 2, height - picture_height, 1, 0);
        winemu::PelgorSelectObject(dc, old_font);
    }
    return 1;
}

// Background modes build on each other: 1 sets the text colour, 2 also fills the face, 3 also
// makes a memory context. The fill must precede the frame, and the frame the content, since each
// paints over the last.
void draw_framed_item(tag_draw_context *context, int32_t x, int32_t y, int32_t width, int32_t height, int state,
                      tag_framed_item *item, int item_kind)
{
    if (!context || !item || item->content == framed_nothing) return;
    // Relies on the toolbar and both palettes having consecutive values in framed_item_kind; a
    // kind added between them would be tried here too.
    if (item_kind >= item_toolbar && item_kind <= item_analysis_palette &&
        draw_item_picture(context, x, y, width, height, state, item, item_kind))
        return;
    winemu::PelgorHandle dc = context->drawing_device;
    if (!dc) return;
    bool own_memory = item->background_mode >= 3;
    // Mode 3 overwrites memory_dc and clears it again at the end, so a caller using this mode must
    // not keep a context of its own in that field.
    if (own_memory) item->memory_dc = winemu::PelgorCreateCompatibleDC(dc);
    if (item->background_mode >= 2)
        fill_colour(dc, x, y, width, height, winemu::PelgorGetSysColor(sys_button_face));
    int32_t old_text = 0;
    if (item->background_mode >= 1) old_text = winemu::PelgorSetTextColor(dc, winemu::PelgorGetSysColor(sys_button_text));
    winemu::PelgorSetBkColor(dc, winemu::PelgorGetSysColor(sys_button_face));
    winemu::PelgorSetBkMode(dc, 1);
    draw_frame(dc, x, y, width, height, state);

    static const uint8_t light_grey[3] = {192, 192, 192};
    // the toolbar's classic strip is drawn on the light grey too, which would stand out on
    // a face of another colour
    const uint8_t *transparent = item_kind == item_engine_control || item_kind == item_toolbar ? light_grey
                                 : item_kind == item_status_bar  ? status_transparent
                                                                 : nullptr;
    // A content kind not listed still gets its background and frame, with nothing inside.
    switch (item->content_kind) {
    case framed_text_centred:
    case framed_text_left:
    case framed_text_right:
        draw_text_content(context, dc, x, y, width, height, state, item);
        break;
    case framed_strip_picture: {
        winemu::PelgorHandle old = nullptr;
        // In mode 0 the strip is not selected, so the caller must already have it in memory_dc.
        if (item->background_mode && item->font_or_strip && item->memory_dc)
            old = winemu::PelgorSelectObject(item->memory_dc, item->font_or_strip);
        // A code of 0x00100030 gives strip x 48 and y 16. The mask after the shift keeps a y of
        // 0x8000 or more from turning negative.
        int32_t code = static_cast<int32_t>(item->content);
        draw_picture_content(dc, item->memory_dc, x, y, width, height, state, item, code & 0xFFFF, (code >> 16) & 0xFFFF,
                             transparent);
        // Taking the strip out again matters in mode 3, where the context is deleted below, and
        // lets the same strip be selected elsewhere afterwards.
        if (old) winemu::PelgorSelectObject(item->memory_dc, old);
        break;
    }
    case framed_bitmap: {
        // A bitmap item works in any mode: without a memory context it borrows a temporary one,
        // deleted below once the bitmap is out of it.
        winemu::PelgorHandle memory = item->memory_dc ? item->memory_dc : winemu::PelgorCreateCompatibleDC(dc);
        winemu::PelgorHandle old = winemu::PelgorSelectObject(memory, reinterpret_cast<winemu::PelgorHandle>(item->content));
        draw_picture_content(dc, memory, x, y, width, height, state, item, 0, 0, transparent);
        winemu::PelgorSelectObject(memory, old);
        if (memory != item->memory_dc) winemu::PelgorDeleteDC(memory);
        break;
    }
    case framed_swatch: {
        // The swatch fits inside the frame. At width 20 a raised one covers x + 1 to x + 17, up to
        // the shadow at x + 18; a pressed one covers x + 2 to x + 18, between the shadow at x + 1
        // and the white edge at x + 19.
        int32_t at = state >= 1 ? 2 : 1;
        fill_colour(dc, x + at, y + at, width - 3, height - 3, static_cast<uint32_t>(item->content));
        break;
    }
    default:
        break;
    }
    // Uses the same condition as the saving above; in mode 0 old_text is just its initial 0 and
    // must not be set.
    if (item->background_mode >= 1) winemu::PelgorSetTextColor(dc, static_cast<uint32_t>(old_text));
    if (own_memory) {
        winemu::PelgorDeleteDC(item->memory_dc);
        item->memory_dc = nullptr;
    }
}
