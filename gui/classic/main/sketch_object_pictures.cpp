// Icons, pictures and input/output objects of the classic sketch painter.
#include "gui/classic/main/sketch_object_pictures.h"

#include <cstring>
#include <string>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/io_object_controls.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_resources.h"
#include "gui/classic/main/sketch_word_painter.h"
#include "gui/classic/main/stored_picture.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/resources.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Draws or clears the sketch objects that show a picture or a control. draw_object_picture picks
// the drawer by node kind, while draw_io_object leaves the work to the object's control window
// where it can and otherwise falls back to the slider or the rising line. Drawing maps sketch
// units to the device through paint_x, paint_y and their length forms; clearing goes through the
// screen_ functions instead. Bitmaps and metafiles obtained for one paint are deleted after it,
// but an icon from sketch_picture is only borrowed and stays alive.
constexpr uint32_t pat_copy = 0x00F00021;
// Combines the current brush with the pixels already there by exclusive or, so the picture has to
// be drawn first.
constexpr uint32_t pat_invert = 0x005A0049;
constexpr uint32_t source_copy = 0x00CC0020;
constexpr uint8_t flag_name_label = 0x40;
constexpr uint32_t bitmap_file_header_bytes = 14;

// Copies the whole bitmap stretched over (x, y, width, height) of the device.
void stretch_bitmap(tag_sketch_paint *p, PelgorHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Three 64-bit words are read, and the second and third serve as the source width and height.
    int64_t description[3] = {};
    // A null bitmap ends here quietly; draw_bitmap_picture relies on that and passes its handle on
    // unchecked.
    if (!bitmap || !PelgorGetObject(bitmap, sizeof description, description)) return;
    PelgorHandle memory = PelgorCreateCompatibleDC(p->dc->drawing_device);
    if (!memory) return;
    PelgorHandle old = PelgorSelectObject(memory, bitmap);
    PelgorStretchBlt(p->device, x, y, width, height, memory, 0, 0, static_cast<int32_t>(description[1]),
                     static_cast<int32_t>(description[2]), source_copy);
    // The bitmap must be out of the memory device before this returns, because callers delete it
    // next and a bitmap still selected into a device cannot be deleted.
    if (old) PelgorSelectObject(memory, old);
    PelgorDeleteDC(memory);
}

// The size comes from the icon's own bitmap, not from the node's width and height. Halving is
// integer division: an icon 33 wide at x 100 starts at 84.
void draw_icon(tag_sketch_paint *p, const tag_node_object *n, int32_t fill, int mode)
{
    PelgorHandle icon = sketch_picture(static_cast<int>(n->reference));
    int64_t description[3] = {};
    if (!icon || !PelgorGetObject(icon, sizeof description, description)) return;
    const int64_t width = description[1], height = description[2];
    if (mode == word_erase) {
        PelgorPatBlt(p->device, screen_x(p, n->x - width / 2), screen_y(p, n->y - height / 2), screen_length(p, width),
                     screen_length(p, height), pat_copy);
        return;
    }
    const int32_t x = paint_x(p, n->x - width / 2), y = paint_y(p, n->y - height / 2);
    const int32_t w = paint_length_x(p, width), h = paint_length_y(p, height);
    stretch_bitmap(p, icon, x, y, w, h);
    // the pictures are in colour, so the fill of a selected icon cannot show through its
    // background: the icon is shown inverted instead
    if (mode == word_selected && fill != -1) PelgorPatBlt(p->device, x, y, w, h, pat_invert);
}

// A node's width and height are half sizes measured from its centre: x 100 with width 40 clears
// from 60 over a length of 80. The caller must have selected the background brush, since the fill
// takes whichever one is current.
void box_clear(tag_sketch_paint *p, const tag_node_object *n)
{
    PelgorPatBlt(p->device, screen_x(p, n->x - n->width), screen_y(p, n->y - n->height), screen_length(p, 2 * n->width),
                 screen_length(p, 2 * n->height), pat_copy);
}

void draw_bitmap_picture(tag_sketch_paint *p, const tag_node_object *n)
{
    const auto *block = static_cast<const uint8_t *>(node_picture_data(n));
    int width = 0, height = 0;
    if (!block || !bitmap_block_size(block, &width, &height)) return;
    // Copied bytewise because the block need not be aligned for a 32-bit read.
    uint32_t length = 0;
    memcpy(&length, block, sizeof length);
    // The block opens with its 4-byte length and the 14-byte bitmap file header; the bitmap data
    // proper follows at offset 18. A length of 1000 thus hands over 982 bytes.
    const uint32_t skip = 4 + bitmap_file_header_bytes;
    // Without this test a short length would wrap in the unsigned subtraction below and become a
    // huge size.
    if (length <= skip) return;
    PelgorHandle bitmap = PelgorBitmapFromData(block + skip, length - skip);
    stretch_bitmap(p, bitmap, paint_x(p, n->x - n->width), paint_y(p, n->y - n->height), paint_length_x(p, 2 * n->width),
                   paint_length_y(p, 2 * n->height));
    if (bitmap) PelgorDeleteObject(bitmap);
}

void draw_packed_picture(tag_sketch_paint *p, const tag_node_object *n)
{
    // The handle is made for this paint and belongs to this function, which deletes it after the
    // copy.
    PelgorHandle bitmap = stored_picture_to_handle(node_picture_data(n));
    if (!bitmap) return;
    stretch_bitmap(p, bitmap, paint_x(p, n->x - n->width), paint_y(p, n->y - n->height), paint_length_x(p, 2 * n->width),
                   paint_length_y(p, 2 * n->height));
    PelgorDeleteObject(bitmap);
}

// An enhanced-metafile picture played into its box. A printer or a recorded picture gets
// it drawn off-screen at the object's size first, over the view's background, and copied.
void draw_enhanced_picture(tag_sketch_paint *p, const tag_node_object *n)
{
    PelgorHandle picture = stored_enhanced_picture(node_picture_data(n));
    if (!picture) return;
    const int32_t x = paint_x(p, n->x - n->width), y = paint_y(p, n->y - n->height);
    const int32_t width = paint_length_x(p, 2 * n->width), height = paint_length_y(p, 2 * n->height);
    if (p->printing || p->dc->recording != 0) {
        // The off-screen bitmap has the object's size in sketch units; the stretch below brings it
        // to the device size, so a printer's larger scale enlarges the copied pixels.
        const int32_t w = 2 * n->width, h = 2 * n->height;
        PelgorHandle memory = PelgorCreateCompatibleDC(p->dc->measuring_device);
        PelgorHandle bitmap = memory ? PelgorCreateCompatibleBitmap(p->dc->measuring_device, w, h) : nullptr;
        if (bitmap) {
            PelgorHandle old = PelgorSelectObject(memory, bitmap);
            // A metafile paints only what it recorded, so the background goes in first; otherwise
            // the new bitmap's own contents would show between the strokes.
            PelgorHandle brush = PelgorCreateSolidBrush(static_cast<uint32_t>(view_background_colour(p, p->view)));
            PelgorHandle old_brush = PelgorSelectObject(memory, brush);
            PelgorPatBlt(memory, 0, 0, w, h, pat_copy);
            // The brush has to be deselected before it can be deleted.
            PelgorSelectObject(memory, old_brush);
            PelgorDeleteObject(brush);
            const PelgorRect into{0, 0, w, h};
            PelgorPlayEnhMetaFile(memory, picture, &into);
            PelgorStretchBlt(p->device, x, y, width, height, memory, 0, 0, w, h, source_copy);
            if (old) PelgorSelectObject(memory, old);
            PelgorDeleteObject(bitmap);
        }
        if (memory) PelgorDeleteDC(memory);
    } else {
        const PelgorRect into{x, y, x + width, y + height};
        PelgorPlayEnhMetaFile(p->device, picture, &into);
    }
    PelgorDeleteEnhMetaFile(picture);
}

// r and b lie just outside the frame, as in a Windows rectangle. A line leaves out its end pixel,
// so with l 0 and r 10 the light top edge covers 0 to 8 and the dark right edge begins at 9.
void frame_rect(PelgorHandle device, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t top_left, uint32_t bottom_right)
{
    PelgorHandle light = PelgorCreatePen(0, 1, top_left), dark = PelgorCreatePen(0, 1, bottom_right);
    PelgorHandle old = PelgorSelectObject(device, light);
    PelgorMoveToEx(device, l, b - 1, nullptr);
    PelgorLineTo(device, l, t);
    PelgorLineTo(device, r - 1, t);
    // Changing the pen keeps the current position, so the dark lines go on from the top right
    // corner.
    PelgorSelectObject(device, dark);
    PelgorLineTo(device, r - 1, b - 1);
    PelgorLineTo(device, l, b - 1);
    if (old) PelgorSelectObject(device, old);
    PelgorDeleteObject(light);
    PelgorDeleteObject(dark);
}

}  // namespace

void draw_object_picture(tag_sketch_paint *p, int index, int32_t, int32_t fill, int mode)
{
    const tag_node_object *n = sketch_node(p->view, index);
    if (!n) return;
    // The reference is an icon number only while node_flag_reference is clear; a comment with the
    // flag set draws nothing here.
    if (n->kind == sketch_kind_comment && n->reference != 0 && !(n->flags & node_flag_reference)) {
        draw_icon(p, n, fill, mode);
    } else if (n->kind == sketch_kind_bitmap || n->kind == sketch_kind_metafile) {
        if (mode == word_erase) box_clear(p, n);
        else if (n->kind == sketch_kind_bitmap) draw_bitmap_picture(p, n);
        else draw_packed_picture(p, n);
    } else if (n->kind == sketch_kind_metafile + 1) {
        // The kind just after sketch_kind_metafile holds an enhanced metafile.
        if (mode == word_erase) box_clear(p, n);
        else draw_enhanced_picture(p, n);
    }
}

void draw_centred_text(tag_sketch_paint *p, const tag_node_object *n, const char *text)
{
    if (!text || !*text) return;
    // Measured with the context's current font, so the caller selects the font first. The halves
    // are taken off after the centre is converted, since text sizes are already in device units.
    const int32_t width = text_width(p->dc, text), height = p->dc->char_height;
    PelgorTextOut(p->device, paint_x(p, n->x) - width / 2, paint_y(p, n->y) - height / 2, text,
                  static_cast<int32_t>(strlen(text)));
}

void draw_output_object(tag_sketch_paint *p, const tag_node_object *n, const char *text)
{
    const int32_t l = paint_x(p, n->x - n->width), t = paint_y(p, n->y - n->height);
    const int32_t r = paint_x(p, n->x + n->width), b = paint_y(p, n->y + n->height);
    // Corners are fractions of what is left of the box. With l 0, t 0, r 100, b 100 the line runs
    // from (0, 100) to (20, 50), along to (46, 50), up to (73, 34) and ends at (100, 0).
    const int32_t x1 = l + (r - l) / 5, y1 = b + (t - b) / 2;
    const int32_t x2 = x1 + (r - x1) / 3;
    const int32_t x3 = x2 + (r - x2) / 2, y3 = y1 + (t - y1) / 3;
    PelgorMoveToEx(p->device, l, b, nullptr);
    PelgorLineTo(p->device, x1, y1);
    PelgorLineTo(p->device, x2, y1);
    PelgorLineTo(p->device, x3, y3);
    PelgorLineTo(p->device, r, t);
    // The stored text needs the model to be decoded; without one only the line appears.
    if (p->model && text) draw_centred_text(p, n, decode_comment_reference(p->model, text));
}

void draw_input_slider(tag_sketch_paint *p, const tag_node_object *n)
{
    // track across the middle, a knob at its left end, the value box near the bottom edge
    const int32_t l = paint_x(p, n->x - n->width), t = paint_y(p, n->y - n->height);
    const int32_t r = paint_x(p, n->x + n->width), b = paint_y(p, n->y + n->height);
    const int32_t line = p->dc->char_height > 0 ? p->dc->char_height : 12;
    // The track is centred in the room above the value line: t 0, b 60 and a text height of 12
    // give mid 24, a track from 22 to 27 and a value box from 46 to 58.
    const int32_t mid = t + (b - t - line) / 2;
    const int32_t track_t = mid - 2, track_b = mid + 3;
    // brushes go through the context's cache, which must keep knowing what is selected
    select_brush_colour(p->dc, static_cast<int32_t>(classic_colours().button_face));
    PelgorRectangle(p->device, l, track_t, r, track_b);
    // A twelfth of the width but at least 6: a slider 120 wide gets a knob of 10, one 60 wide gets
    // 6 rather than 5.
    const int32_t knob_w = std::max<int32_t>(6, (r - l) / 12);
    PelgorRectangle(p->device, l, track_t - 4, l + knob_w, track_b + 4);
    frame_rect(p->device, l, track_t - 4, l + knob_w, track_b + 4, 0xFFFFFF, 0x000000);
    // Drops the button colour through the same cache before the value box is drawn.
    select_brush_colour(p->dc, -1);
    // Room for twelve average characters, but no wider than the object: at 8 per character that is
    // 96, cut to 80 in an object 80 wide.
    const int32_t box_w = std::min<int32_t>(r - l, 12 * (p->dc->average_char_width > 0 ? p->dc->average_char_width : 6));
    const int32_t box_l = l + (r - l - box_w) / 2;
    PelgorRectangle(p->device, box_l, b - line - 2, box_l + box_w, b - 2);
}

void draw_io_object(tag_sketch_paint *p, int index, int32_t text_colour, int mode)
{
    const tag_node_object *n = sketch_node(p->view, index);
    if (!n) return;
    // For these objects label_position holds the control type: 0 and 3 are drawn as a slider, 1
    // and 2 as the rising line.
    const int type = n->label_position;
    const char *stored = node_object_text(n);
    tag_sketch_view *view = p->view;
    // The name goes below the box before the control is looked at, because the returns further
    // down would otherwise skip it whenever the control shows itself.
    if (type == 0 && (n->flags & flag_name_label) && stored && p->model) {
        const char *label = decode_comment_reference(p->model, stored);
        if (label && *label) {
            select_sketch_font(p, &view_record(view)->font, nullptr, 0, text_colour);
            PelgorSetTextColor(p->device, static_cast<uint32_t>(text_colour));
            place_sketch_text(p, paint_x(p, n->x), paint_y(p, n->y + n->height), 0, 0, -1, label);
        }
    }
    PelgorHandle control = io_object_control(p->record, index);
    const int tool = p->state->action_code;
    if ((tool == 0 || tool == -1) && control) {
        // a print or a picture gets the control drawn into it; on the screen the control
        // window draws itself
        if (p->printing || p->dc->recording != 0) {
            // When the control could not be printed, control falls through to the drawn form, so
            // the object still appears on the page.
            if (print_io_object(p->record, index)) return;
        } else {
            PelgorUpdateWindow(control);
            return;
        }
    }
    if ((type == 0 || type == 3) && mode != word_erase) {
        draw_input_slider(p, n);
    } else if (type == 1 || type == 2) {
        select_sketch_font(p, &view_record(view)->font, nullptr, 0, text_colour);
        PelgorSetTextColor(p->device, static_cast<uint32_t>(text_colour));
        // A missing text becomes an empty one, for which no words are drawn over the line.
        std::string text = stored ? stored : "";
        // the outline's pen is the null pen for most shapes: the line is drawn in the text
        // colour so that it shows whatever the object's shape
        PelgorHandle pen = PelgorCreatePen(0, 1, static_cast<uint32_t>(text_colour));
        PelgorHandle old = pen ? PelgorSelectObject(p->device, pen) : nullptr;
        draw_output_object(p, n, text.c_str());
        // The old pen goes back first, as a selected pen cannot be deleted.
        if (old) PelgorSelectObject(p->device, old);
        if (pen) PelgorDeleteObject(pen);
    }
}
