// Drawing the word objects of a sketch view: colours and highlights, outlines and valve
// figures, the resize handle and the text.
#include "gui/classic/main/sketch_word_painter.h"

#include <cstring>
#include <string>

#include "gui/classic/main/behaviour_graphs.h"
#include "gui/classic/main/sketch_arrow_painter.h"
#include "gui/classic/main/sketch_object_pictures.h"
#include "gui/classic/main/sketch_paint_context.h"
#include "gui/classic/main/sketch_shapes.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

constexpr int32_t stock_black_pen = 7;
constexpr int32_t stock_null_pen = 8;
constexpr uint8_t hidden_layer_bits = 0xC0;
constexpr uint8_t state_background = 0x02;
constexpr uint8_t flag_primary = 0x01;
constexpr uint8_t flag_text = 0x04;
constexpr uint8_t flag_io_object = 0x08;
constexpr uint8_t extras_line = 0x01, extras_text = 0x02, extras_fill = 0x04;
// Both option11 and option12 must hold the marker value; one alone leaves the stored text to be
// shown whole.
constexpr uint8_t stored_form_marker = 254;  // the text holds a stored form before a marker
constexpr uint8_t bar_form_marker = 253;     // the text holds a head before the first "|"
constexpr uint32_t pat_copy = 0x00F00021;
constexpr int equations_tool = 7;
constexpr int handles_pointer = 9;

// A fill of -1 means no fill, and code that passes it to SetBkColor tests for it first. The
// highlight is an index into the mask table in choose_colours, with 0 for none.
struct word_colours {
    int32_t background, fill, line, text;
    int highlight;
};

// The shown part of a comment's stored text: what follows the marker the comment editor
// writes after its stored form, or the first bar; null when that is missing.
const char *shown_text(const tag_node_object *n, const char *stored)
{
    if (!stored) return nullptr;
    if (n->option11 == stored_form_marker && n->option12 == stored_form_marker) {
        // Two spellings of the marker are accepted. Both are four bytes long, which is why the
        // result is at + 4 in either case.
        const char *at = strstr(stored, "\x7C\xA3\xAC\x24");
        if (!at) at = strstr(stored, "\x7C\xE3\xEC\x24");
        return at ? at + 4 : nullptr;
    }
    if (n->option11 == bar_form_marker && n->option12 == bar_form_marker) {
        // Only the first bar splits the text: "head|one|two" shows "one|two".
        const char *at = strchr(stored, '|');
        return at ? at + 1 : nullptr;
    }
    return stored;
}

// A variable still needs an equation when it has none or only "A FUNCTION OF".
bool needs_equation(model_hnd model, uint32_t sym)
{
    // A reference that yields no symbol entry counts as not needing an equation, so it gets no
    // highlight.
    const tag_sym_entry *e = sym_entry(model, sym);
    return e && (!e->first_equation || is_function_of_equation(model, sym));
}

// Works in three stages: erasing returns early with everything in the background colour, then the
// highlight code is settled, then colours are picked and inverted. On a device without colour the
// object's own colours are ignored and only black and white are used.
word_colours choose_colours(tag_sketch_paint *p, tag_sketch_view *view, const tag_node_object *n, int mode)
{
    word_colours c{};
    c.background = view_background_colour(p, view);
    if (mode == word_erase) {
        c.fill = c.line = c.text = c.background;
        return c;
    }
    // This highlight does not depend on mode, so with the equations tool active an unfinished
    // variable shows inverted even in a normal draw.
    if (p->state->action_code == equations_tool && n->kind == sketch_kind_variable && needs_equation(p->model, static_cast<uint32_t>(n->reference)))
        c.highlight = 1;
    if (mode == word_selected) c.highlight = 1;
    const bool io = (n->flags & flag_io_object) != 0;
    if (p->dc->colour) {
        // An object's own colour counts only when its extras bit is set; a line colour of -1, or a
        // text colour of -1 or -2, still falls back to the view's.
        c.line = (n->extras & extras_line) && n->colour_a != -1 ? n->colour_a : view_line_colour(view);
        c.fill = (n->extras & extras_fill) ? n->colour_b : view_fill_colour(view);
        // A comment with a non-zero reference is unfilled whatever its extras bits say, and this
        // has to come after the normal choice of fill to override it.
        if (n->kind == sketch_kind_comment && n->reference != 0) c.fill = -1;
        c.text = (n->extras & extras_text) && n->font.colour != -1 && n->font.colour != -2 ? n->font.colour
                                                                                           : view_text_colour(view);
        // Indexed by highlight code. The code set in this function is 1, whose mask inverts all 24
        // bits: a line of 0x0000FF becomes 0xFFFF00.
        const int32_t masks[6] = {0, highlight_mask_selected, highlight_mask_constant, 0, highlight_mask_gaming,
                                  highlight_mask_lookup};
        if (c.highlight) {
            const int32_t m = masks[c.highlight];
            // An unfilled object needs a fill here, or its inverted text would have nothing to
            // stand out against. On a background of 0xFFFFFF the fill becomes 0 and black text
            // becomes white. An input/output object with a reference stays unfilled.
            if (c.fill == -1) {
                if (!(io && n->reference != 0)) c.fill = c.background ^ m;
            } else {
                c.fill ^= m;
            }
            // The background is inverted last, because the fill above is derived from its original
            // value.
            c.line ^= m, c.text ^= m, c.background ^= m;
        }
    } else if (c.highlight) {
        c.fill = c.background = 0;
        c.line = c.text = 0xFFFFFF;
    } else {
        c.fill = c.background = 0xFFFFFF;
        c.line = c.text = 0;
    }
    return c;
}

bool skipped(const tag_sketch_paint *p, const tag_node_object *n)
{
    if (n->option7 & hidden_layer_bits) return true;
    // Objects are tested against the visible area only while recording is 2; in other states they
    // are passed on without that test.
    if (p->dc->recording != 2) return false;
    const tag_sketch_state *s = p->state;
    return n->x + n->width < s->scroll_x || n->x - n->width > s->scroll_x + s->client_width ||
           n->y + n->height < s->scroll_y || n->y - n->height > s->scroll_y + s->client_height;
}

// Device edges of an object. In the node, x and y are the centre, and width and height are half
// extents, so x 100 with width 40 covers 60 to 140 before mapping.
struct mapped_box {
    int32_t l, t, r, b;
};
mapped_box map_box(const tag_sketch_paint *p, const tag_node_object *n)
{
    return {paint_x(p, n->x - n->width), paint_y(p, n->y - n->height), paint_x(p, n->x + n->width),
            paint_y(p, n->y + n->height)};
}

void line(const tag_sketch_paint *p, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    PelgorMoveToEx(p->device, paint_x(p, x1), paint_y(p, y1), nullptr);
    PelgorLineTo(p->device, paint_x(p, x2), paint_y(p, y2));
}

// Joins the points in order with the selected pen and does not close the figure. A closed outline
// must repeat its first point at the end, as the valve figures do.
void polyline_through(const tag_sketch_paint *p, std::initializer_list<std::pair<int64_t, int64_t>> points)
{
    bool first = true;
    for (const auto &q : points) {
        if (first) PelgorMoveToEx(p->device, paint_x(p, q.first), paint_y(p, q.second), nullptr);
        else PelgorLineTo(p->device, paint_x(p, q.first), paint_y(p, q.second));
        first = false;
    }
}

void draw_valve_figure(tag_sketch_paint *p, const tag_node_object *n)
{
    const int64_t x = n->x, y = n->y, w = n->width, h = n->height;
    // The low five bits select the figure. With y growing downwards, 1 is an hourglass closed at
    // top and bottom, 2 a bow tie closed at left and right, 3 an upright I, 4 an H, and 5 a
    // crossed ellipse. Other values draw nothing.
    switch (n->shape & 0x1F) {
    case 1: polyline_through(p, {{x - w, y - h}, {x + w, y + h}, {x - w, y + h}, {x + w, y - h}, {x - w, y - h}}); break;
    case 2: polyline_through(p, {{x - w, y - h}, {x + w, y + h}, {x + w, y - h}, {x - w, y + h}, {x - w, y - h}}); break;
    case 3:
        line(p, x - w, y - h, x + w, y - h);
        line(p, x, y - h, x, y + h);
        line(p, x - w, y + h, x + w, y + h);
        break;
    case 4:
        line(p, x - w, y - h, x - w, y + h);
        line(p, x - w, y, x + w, y);
        line(p, x + w, y - h, x + w, y + h);
        break;
    case 5: {
        mapped_box b = map_box(p, n);
        PelgorEllipse(p->device, b.l, b.t, b.r, b.b);
        // 7/10 approximates the cosine of 45 degrees, so the cross ends on the ellipse: a half
        // width of 20 gives 14, against an exact 14.14.
        const int64_t d = w * 7 / 10, e = h * 7 / 10;
        line(p, x - d, y - e, x + d, y + e);
        line(p, x + d, y - e, x - d, y + e);
        break;
    }
    default: break;
    }
}

// The loop symbol: a circular arrow with one quarter open at the top, its head pointing up
// where the arc meets the centre line.
void draw_loop_symbol(tag_sketch_paint *p, const tag_node_object *n, int shape, int32_t line_colour)
{
    const int64_t x = n->x, y = n->y, w = n->width, h = n->height;
    mapped_box b = map_box(p, n);
    // The null pen makes this ellipse a pure fill with the brush the caller selected. It has to
    // come before the brush changes to the line colour, which is meant for the arrowhead.
    PelgorHandle kept = PelgorSelectObject(p->device, PelgorGetStockObject(stock_null_pen));
    PelgorEllipse(p->device, b.l, b.t, b.r, b.b);
    if (kept) PelgorSelectObject(p->device, kept);
    PelgorHandle pen = PelgorCreatePen(n->values[0], static_cast<int8_t>(n->size_byte), static_cast<uint32_t>(line_colour));
    PelgorHandle old_pen = pen ? PelgorSelectObject(p->device, pen) : nullptr;
    select_brush_colour(p->dc, line_colour);
    // A preference of zero or less means unset and gives way to the built-in size.
    const int32_t head_l = session_preferences().arrowhead_length > 0 ? session_preferences().arrowhead_length : arrowhead_length;
    const int32_t head_w = session_preferences().arrowhead_width > 0 ? session_preferences().arrowhead_width : arrowhead_width;
    // The head grows with the symbol but never falls below the configured length: with h 60 and
    // head_l 12 it is 20 long, with h 30 it stays at 12.
    const int64_t d = std::max<int64_t>(h / 3, head_l);
    // GDI arcs run counter-clockwise from the first radial point to the second by default. Shape 4
    // thus starts at the left and ends at the top, leaving the upper left quarter open; shape 5
    // starts at the top and ends at the right, leaving the upper right quarter open.
    if (shape == 4) PelgorArc(p->device, b.l, b.t, b.r, b.b, paint_x(p, x - w), paint_y(p, y), paint_x(p, x), paint_y(p, y - h));
    else PelgorArc(p->device, b.l, b.t, b.r, b.b, paint_x(p, x), paint_y(p, y - h), paint_x(p, x + w), paint_y(p, y));
    // Half the head's width per unit of length, so a lengthened head keeps its proportions. A
    // width of 8 and length of 12 give 1/3, and a d of 20 then yields an s of 6 after truncation.
    const double ratio = static_cast<double>(head_w) / head_l / 2;
    const int64_t s = static_cast<int64_t>(ratio * static_cast<double>(static_cast<float>(d)));
    const int64_t e = shape == 4 ? x - w : x + w;
    // The tip lies d above the centre line, and the base sits on that line, centred on the open
    // end of the arc.
    PelgorPoint tri[3] = {{paint_x(p, e), paint_y(p, y - d)},
                          {paint_x(p, e) - paint_length_x(p, s), paint_y(p, y)},
                          {paint_x(p, e) + paint_length_x(p, s), paint_y(p, y)}};
    PelgorPolygon(p->device, tri, 3);
    // The pen must leave the device context before it is deleted, since GDI does not delete a
    // selected object properly.
    if (old_pen) PelgorSelectObject(p->device, old_pen);
    if (pen) PelgorDeleteObject(pen);
}

}  // namespace

// Compares the symbol's own type first and looks at the slot types only if that fails. The scan
// stops at the first matching element.
int variable_has_type(model_hnd model, const tag_sym_entry *e, int code)
{
    if (!e) return 0;
    if (e->type == code) return 1;
    // For CONSTANT the element slots count only when this flag is set on the symbol; otherwise its
    // own type alone decides.
    if (code == CONSTANT && !(e->flags & sym_flag_placeholder_eq)) return 0;
    if (e->type > 25) return 0;
    const tag_model_block *head = model_head(model);
    if (!head || !head->slot_types || e->first_slot < 0) return 0;
    // The total slot count bounds the scan below. With first_slot 10, three elements and 12 slots,
    // only slots 10 and 11 are read.
    const uint64_t slots = head->level_slot_count + head->aux_slot_count;
    const tag_sub_rec *sub = sub_record(model, e->subscripts);
    // A symbol without a subscript record, or with the scalar one, occupies a single slot.
    const uint64_t count = sub && e->subscripts != scalar_sub_rec ? sub->element_count : 1;
    for (uint64_t i = 0; i < count && static_cast<uint64_t>(e->first_slot) + i < slots; i++)
        if (head->slot_types[e->first_slot + i] == code) return 1;
    return 0;
}

void draw_sketch_word(classic_window_rec *record, int index, int whole, int mode, int handle)
{
    tag_sketch_paint paint;
    if (!sketch_paint_begin(record, &paint)) return;
    draw_sketch_word_in(&paint, index, whole, mode, handle);
}

// Draws in layers, each over the last: outline or valve figure, input/output object, resize
// handle, text, picture and finally the live graph. The colours are chosen once at the start, so
// an erase pass walks the same steps in the background colour.
void draw_sketch_word_in(tag_sketch_paint *p, int index, int whole, int mode, int handle)
{
    tag_sketch_view *view = p->view;
    const tag_node_object *n = sketch_node(view, index);
    if (!n || skipped(p, n)) return;
    const word_colours c = choose_colours(p, view, n, mode);
    const int shape = n->shape & 0x1F;
    const bool valve = n->kind == sketch_kind_valve;
    const bool io = n->kind == sketch_kind_comment && (n->flags & flag_io_object);
    int thickness = static_cast<int8_t>(n->size_byte);
    if (thickness <= 0) thickness = 1;
    // Scales line thickness to the printer: a thickness of 2 at a ratio of 3 to 1 becomes 6.
    if (p->printing) thickness = static_cast<int>(thickness * p->ratio_x_num / p->ratio_x_den);
    // These shapes go to the draw_thick helpers, which receive the thickness as an argument, so
    // the pen itself stays one unit wide.
    const int pen_width = (shape == 2 || shape == 3 || shape == 6 || shape == 9 || shape == 10 || shape == 11)
                              ? 1
                              : static_cast<int8_t>(n->size_byte);
    if (whole && mode != word_erase) clear_live_graph_box(p, index);
    select_brush_colour(p->dc, c.fill);
    PelgorHandle pen = nullptr;
    // These shapes have no pen outline here; the loop symbols make their own pen later. Valves are
    // excluded because their shape number selects a figure instead, and valve shapes 4 and 5 do
    // need a pen.
    if (!valve && (shape == 0 || shape == 4 || shape == 5 || shape == 8)) {
        PelgorSelectObject(p->device, PelgorGetStockObject(stock_null_pen));
    } else {
        pen = PelgorCreatePen(n->values[0], pen_width, static_cast<uint32_t>(c.line));
        if (pen) PelgorSelectObject(p->device, pen);
    }
    if (c.fill != -1) PelgorSetBkColor(p->device, static_cast<uint32_t>(c.fill));

    const int64_t x = n->x, y = n->y, w = n->width, h = n->height;
    bool anchored = false;
    int64_t ax = 0, ay = 0;
    // Records where the resize handle goes: the lower right corner for boxes and the upright
    // triangle, the bottom middle for rounded shapes, the diamond and the hexagon. Valves and
    // shape 0 never call it and so get no handle.
    auto anchor = [&](int64_t at_x, int64_t at_y) { anchored = true, ax = at_x, ay = at_y; };
    if (whole) {
        mapped_box b = map_box(p, n);
        if (valve) {
            // A valve figure is mostly open lines, so erasing and selecting also need a filled
            // rectangle over its whole extent. A normal draw leaves the area between the lines
            // alone.
            if (mode == word_erase || mode == word_selected)
                PelgorRectangle(p->device, screen_x(p, x - w), screen_y(p, y - h), screen_x(p, x + w), screen_y(p, y + h));
            draw_valve_figure(p, n);
        } else {
            switch (shape) {
            case 0:
                // A word without an outline paints its box only to erase or to highlight;
                // otherwise just the text appears.
                if (mode == word_erase || c.highlight) PelgorRectangle(p->device, b.l, b.t, b.r, b.b);
                break;
            case 2: draw_thick_ellipse(p->device, b.l, b.t, b.r, b.b, thickness, 0), anchor(x, y + h); break;
            case 3: draw_thick_box(p->device, b.l, b.t, b.r, b.b, thickness, n->values[1]), anchor(x + w, y + h); break;
            case 4: case 5: draw_loop_symbol(p, n, shape, c.line), anchor(x, y + h); break;
            case 6: draw_thick_hexagon(p->device, b.l, b.t, b.r, b.b, thickness, 0), anchor(x, y + h); break;
            case 8:
                // An unfilled shape 8 draws nothing here but still sets its anchor, so it can be
                // resized.
                if (c.fill != -1) draw_thick_box(p->device, b.l, b.t, b.r, b.b, thickness, n->values[1]);
                anchor(x + w, y + h);
                break;
            case 9: {
                PelgorPoint t[3] = {{paint_x(p, x), paint_y(p, y - h)}, {b.r, b.b}, {b.l, b.b}};
                draw_thick_triangle_up(p->device, t, 3, thickness);
                anchor(x + w, y + h);
                break;
            }
            case 10: {
                PelgorPoint t[3] = {{paint_x(p, x), paint_y(p, y + h)}, {b.r, b.t}, {b.l, b.t}};
                draw_thick_triangle_down(p->device, t, 3, thickness);
                // The downward triangle has no corner at the bottom right, so its handle sits at
                // the top right.
                anchor(x + w, y - h);
                break;
            }
            case 11: {
                PelgorPoint d[4] = {{paint_x(p, x), b.t}, {b.r, paint_y(p, y)}, {paint_x(p, x), b.b}, {b.l, paint_y(p, y)}};
                draw_thick_diamond(p->device, d, 4, thickness);
                anchor(x, y + h);
                break;
            }
            default: break;
            }
        }
        if (io) draw_io_object(p, index, c.text, mode);
    }
    // The created pen is replaced by a stock pen before deletion, as GDI requires; this also ends
    // the use of the null pen.
    PelgorSelectObject(p->device, PelgorGetStockObject(stock_black_pen));
    if (pen) PelgorDeleteObject(pen);
    // The handle is a screen aid: it is left out of printing and recording. It appears when the
    // caller asks for it or when the handles pointer is active.
    if (whole && anchored && !(n->spare_3 & state_background) && !p->printing && p->dc->recording == 0 &&
        (handle || p->state->action_code == handles_pointer)) {
        select_brush_colour(p->dc, view_background_colour(p, view));
        PelgorHandle ring = PelgorCreatePen(n->values[0], 1, static_cast<uint32_t>(c.line));
        if (ring) PelgorSelectObject(p->device, ring);
        const int32_t px = screen_x(p, ax), py = screen_y(p, ay);
        // The ring is measured in device pixels, so it stays 6 across at any zoom.
        PelgorEllipse(p->device, px - 3, py - 3, px + 3, py + 3);
        PelgorSelectObject(p->device, PelgorGetStockObject(stock_black_pen));
        if (ring) PelgorDeleteObject(ring);
    }

    // text: valves have none (their names are words of their own); an input/output object
    // ends with its control
    if (!valve && !io && (n->kind == sketch_kind_variable || (n->flags & flag_text))) {
        std::string text;
        if (n->kind == sketch_kind_variable) {
            const uint32_t sym = static_cast<uint32_t>(n->reference);
            // A variable without a symbol entry keeps an empty text, and drawing carries on with
            // the steps that follow.
            if (sym_entry(p->model, sym))
                text = symbol_display_name_ex(p->model, sym, (n->flags & flag_primary) ? 0 : 1, 1);
        } else if (const char *shown = shown_text(n, node_object_text(n))) {
            text = shown;
        }
        select_sketch_font(p, &view_record(view)->font, &n->font, n->extras, c.text);
        PelgorSetTextColor(p->device, static_cast<uint32_t>(c.text));
        // A label stands outside the outline. Shape 0 has no outline, so its text goes into the
        // box whatever the label position says.
        const bool label = shape != 0 && n->label_position >= 1 && n->label_position <= 4;
        // a label covers what lies under it; a name that reaches beyond its box (a word
        // wider than the box, a second line) is drawn on the inverted fill all the same,
        // or its outer part would be inverted text on the plain sketch and vanish
        const bool opaque = mode == word_erase || (label && c.highlight) || c.highlight == 1;
        if (opaque) {
            if (c.fill != -1) PelgorSetBkColor(p->device, static_cast<uint32_t>(c.fill));
            // Background mode 2 is opaque, so the text cells are filled with the colour just set.
            // Mode 1, transparent, is put back after the text.
            PelgorSetBkMode(p->device, 2);
        }
        mapped_box b = map_box(p, n);
        if (label) {
            // Positions 1 to 4 mean below, left, above and right. The negative code passed on
            // names the side, and it is not simply the negated position: 2 goes with -3 and 3 with
            // -2.
            switch (n->label_position) {
            case 1: place_sketch_text(p, paint_x(p, x), b.b, 0, 0, -1, text.c_str()); break;
            case 2: place_sketch_text(p, b.l, paint_y(p, y), 0, 0, -3, text.c_str()); break;
            case 3: place_sketch_text(p, paint_x(p, x), b.t, 0, 0, -2, text.c_str()); break;
            default: place_sketch_text(p, b.r, paint_y(p, y), 0, 0, -4, text.c_str()); break;
            }
        } else {
            place_sketch_text(p, b.l, b.t, b.r, b.b, shape, text.c_str());
        }
        if (opaque || mode == word_erase || c.highlight) PelgorSetBkMode(p->device, 1);
    }
    if (n->kind >= sketch_kind_comment) {
        // The text step may have left the object's fill as background colour, so the view's own is
        // set again before the picture is drawn.
        PelgorSetBkColor(p->device, static_cast<uint32_t>(view_background_colour(p, view)));
        draw_object_picture(p, index, c.text, c.fill, mode);
    }
    // the behaviour graph comes last, over the name, so that its curves show whole in the box
    if (whole && mode != word_erase) draw_live_graph(p, index);
}

// Both passes share one paint context. The erase pass must come first, because it also covers the
// object's own area with the background.
void paint_sketch_object(classic_window_rec *record, int index, int selected)
{
    tag_sketch_paint paint;
    if (!sketch_paint_begin(record, &paint)) return;
    const int kind = view_object_kind(paint.view, index);
    // Kinds from variable upwards are all drawn as words, so arrows are tested separately and any
    // other kind leaves before the brush is touched.
    if (kind >= sketch_kind_variable) {
        draw_sketch_word_in(&paint, index, 1, word_erase, 0);
        draw_sketch_word_in(&paint, index, 1, selected ? word_selected : word_draw, 0);
    } else if (kind == sketch_kind_arrow) {
        draw_sketch_arrow_in(&paint, index, arrow_erase);
        draw_sketch_arrow_in(&paint, index, selected ? arrow_selected : arrow_draw);
    } else {
        return;
    }
    if (selected) select_brush_colour(paint.dc, -1);
}
