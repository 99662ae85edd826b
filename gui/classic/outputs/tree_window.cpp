// The tree diagram's layout (measure, fit by font, place) and its graphics window.
#include "gui/classic/outputs/tree_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gui/classic/shared/draw_primitives.h"
#include "gui/classic/outputs/graphics_window.h"
#include "gui/classic/outputs/print_job.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"

namespace {

// fit_tree asks for fonts 0 to 4, so a tree that has a font table needs five entries in it.
constexpr int font_count = 5;
// The first is the share of the needed size at which a font is accepted, the second the share
// below which the user is asked before a window opens.
constexpr double fits_at = 0.9, readable_at = 0.5;

// Nodes are reached by offset within the tree's block, and offset 0 means no node. The const is
// cast away because measuring writes its results into the nodes.
tag_tree_node_rec *node_at(tag_tree_output *tree, uint32_t off)
{
    return const_cast<tag_tree_node_rec *>(tree_node(tree, off));
}

// The nodes hold their sizes in 16 bits: a sum of 40000 becomes 32767 instead of wrapping to a
// negative size.
int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Label width, extent and width of the subtree at off (and of every node below it).
void measure_node(tag_tree_output *tree, uint32_t off, const tag_tree_font &f)
{
    const int32_t w = f.char_width, h = f.line_height;
    int32_t extent = 0, widest = 0;
    bool children = false;
    for (uint32_t c = node_at(tree, off)->child; c; c = node_at(tree, c)->next) {
        measure_node(tree, c, f);
        extent += node_at(tree, c)->extent;
        widest = std::max<int32_t>(widest, node_at(tree, c)->width);
        children = true;
    }
    tag_tree_node_rec *n = node_at(tree, off);
    n->label_width = clamp16(f.width(tree_node_label(tree, n)) + w / 2);
    if (children) {
        n->extent = clamp16(extent);
        n->width = clamp16(n->label_width + widest + 3 * w);
    } else {
        n->width = n->label_width;
        // A leaf takes one and two thirds line heights, which keeps neighbouring labels apart: h =
        // 15 gives 15 + 10 = 25.
        n->extent = clamp16(h + (2 * h) / 3);
    }
}

// The root of a two-sided tree measures as its causes side joined to its uses side.
void measure_tree(tag_tree_output *tree, const tag_tree_font &f)
{
    tag_tree_node_rec *root = node_at(tree, tree->root);
    if (tree->kind != tree_kind_both || !root->child) {
        measure_node(tree, tree->root, f);
        return;
    }
    const int32_t w = f.char_width;
    // The first child of such a root heads the causes side and the next one the uses side, which
    // may be absent.
    uint32_t causes = root->child;
    measure_node(tree, causes, f);
    uint32_t uses = node_at(tree, causes)->next;
    if (uses) measure_node(tree, uses, f);
    const tag_tree_node_rec *c = node_at(tree, causes);
    int32_t width = c->width + 3 * w, extent = c->extent;
    if (uses) {
        const tag_tree_node_rec *u = node_at(tree, uses);
        // Both sides share one label, so the uses side adds only what lies beyond its own, and the
        // gap added above is taken back. A causes width of 138 and a uses width of 120 with a
        // label of 54 give 204. The extent is the larger of the two because both sides are centred
        // on the same line.
        width += u->width - u->label_width - 3 * w;
        extent = std::max<int32_t>(extent, u->extent);
    }
    root = node_at(tree, tree->root);
    root->label_width = c->label_width;
    root->width = clamp16(width);
    root->extent = clamp16(extent);
}

// Works in unscaled layout units and applies the fit only in dx and dy, when something goes to the
// pen. It holds references to the font, fit and pen, so it must not outlive them.
struct placer {
    tag_tree_output *tree;
    const tag_tree_font &f;
    const tag_tree_fit &fit;
    const tag_tree_pen &pen;
    int dx(double x) const { return static_cast<int>(std::lround(x * fit.horizontal)); }
    int dy(double y) const { return static_cast<int>(std::lround(y * fit.vertical)); }

    // The line from the parent to a child, its tick and its polarity sign.
    void link(const tag_tree_node_rec *child, double x1, double y1, double x2, double y2) const
    {
        int a = dx(x1), b = dy(y1), c = dx(x2), d = dy(y2);
        pen.line(child->colour, child->line_width, a, b, c, d);
        int mx = (a + c) / 2, my = (b + d) / 2;
        // The tick and the polarity sign both sit at the middle of the line, computed from the
        // scaled ends so that they stay on it whatever the two scales are.
        if (child->spliced) pen.line(child->colour, child->line_width, mx, my - pen.tick, mx, my + pen.tick);
        if (child->polarity) {
            // The polarity is stored as the character to print; the zero after it makes the string
            // the pen expects.
            char sign[2] = {static_cast<char>(child->polarity), 0};
            pen.text(mx, my, "C", sign);
        }
    }

    // Children of n (whose label spans out from x) at column cx; lines from sx.
    void children(const tag_tree_node_rec *n, double sx, double cx, double y, bool left) const
    {
        // The cursor starts at the top of the parent's band and each child is centred in its own
        // share. For two children of 25 around y = 100 it starts at 75, draws at 87, moves to 100,
        // draws at 112 and ends at 125. The two halves, 12 and 13, add up to the full extent, so
        // odd sizes lose nothing.
        double cursor = y - n->extent / 2;
        for (uint32_t c = n->child; c; c = node_at(tree, c)->next) {
            const tag_tree_node_rec *child = node_at(tree, c);
            cursor += child->extent / 2;
            link(child, sx, y, cx, cursor);
            draw(c, cx, cursor, left);
            cursor += (child->extent + 1) / 2;
        }
    }

    // x is the label's inner edge: its right end when the tree grows left, its left end when it
    // grows right. Without the label its width is still skipped, so the lines start where the
    // label ends; the nodes below keep their labels.
    void draw(uint32_t off, double x, double y, bool left, bool with_label = true) const
    {
        const tag_tree_node_rec *n = node_at(tree, off);
        const int32_t w = f.char_width;
        if (with_label)
            pen.text(dx(left ? x - w / 4 : x + w / 4), dy(y), left ? "R" : "L", tree_node_label(tree, n));
        if (left)
            children(n, x - n->label_width, x - n->label_width - 3 * w, y, true);
        else
            children(n, x + n->label_width, x + n->label_width + 3 * w, y, false);
    }
};

int32_t font_text_width(tag_draw_context *context, const char *text) { return text_width(context, text); }

// Selecting the font is a lasting effect on the context, and the returned width function keeps the
// context, not the font. A result should therefore be used before the next font is selected. With
// no font table the current font serves for every index. The minimum of 1 keeps the sizes from
// being zero.
tag_tree_font context_font(tag_draw_context *context, tag_tree_output *tree, int index)
{
    const auto *fonts = reinterpret_cast<const yfont *>(hblk_bytes(tree->block, tree->fonts));
    if (tree->fonts) select_dc_font(context, &fonts[index], nullptr, 0, -1, 100, 0);
    tag_tree_font f{};
    f.char_width = std::max(1, context->average_char_width);
    f.line_height = std::max(1, context->char_height);
    f.ascent = context->ascent;
    f.width = [context](const char *text) { return font_text_width(context, text); };
    return f;
}

// The room of context for a drawing: a printer's page by the print size rule, the main
// container on screen, the requested size when recording.
tag_tree_area drawing_area_of(const tag_draw_context *context)
{
    return [context](int32_t w, int32_t h, int32_t *width, int32_t *height) {
        get_drawing_area_size(context, w, h, width, height);
    };
}

// Ignores the needed size it is given, so the fit scales the drawing to exactly this room.
tag_tree_area fixed_area(int32_t w, int32_t h)
{
    return [w, h](int32_t, int32_t, int32_t *width, int32_t *height) { *width = w, *height = h; };
}

// The data pointer is untyped, so this holds only for records whose data is a tree, as
// new_tree_record makes them.
tag_tree_output *tree_of(classic_window_rec *record)
{
    tag_graphics_part *part = graphics_part(record);
    return part ? static_cast<tag_tree_output *>(part->data) : nullptr;
}

void free_tree_data(void *data) { free_tree_output(static_cast<tag_tree_output *>(data)); }

}  // namespace

// Tries the fonts in order and stops at the first whose width and height both reach 0.9 of the
// need: 500 by 300 in a room of 460 by 280 gives 0.92 and 0.93 and is accepted. If none does, the
// last font stays with whatever scale it has. A larger room gives scales above 1, which spread the
// layout out.
tag_tree_fit fit_tree(tag_tree_output *tree, const tag_tree_area &area, const std::function<tag_tree_font(int)> &font_of)
{
    tag_tree_fit fit{font_count - 1, 1, 1, 1, 1};
    for (int i = 0; i < font_count; i++) {
        tag_tree_font f = font_of(i);
        measure_tree(tree, f);
        const tag_tree_node_rec *root = node_at(tree, tree->root);
        // The three characters added are the margins, one and a half on each side, that draw_tree
        // leaves. The minimum of 1 protects the divisions below.
        tag_tree_fit at{i, 1, 1, std::max(1, root->width + 3 * f.char_width),
                        std::max(1, root->extent + f.line_height)};
        int32_t width = 0, height = 0;
        area(at.needed_width, at.needed_height, &width, &height);
        at.vertical = static_cast<double>(height) / at.needed_height;
        at.horizontal = static_cast<double>(width) / at.needed_width;
        fit = at;
        if (at.vertical >= fits_at && at.horizontal >= fits_at) break;
    }
    return fit;
}

void draw_tree(tag_tree_output *tree, const tag_tree_font &font, const tag_tree_fit &fit, const tag_tree_pen &pen)
{
    if (!tree || !tree->root) return;
    // The sizes live in the nodes and may come from another font, so they are taken again. The
    // font has to be the one the fit was computed with, or the positions won't match needed_width
    // and needed_height.
    measure_tree(tree, font);
    placer p{tree, font, fit, pen};
    const tag_tree_node_rec *root = node_at(tree, tree->root);
    const double w = font.char_width, mid = fit.needed_height / 2.0;
    // a label stands centred on its line: its baseline half the ascent below
    switch (tree->kind) {
    case tree_kind_uses: p.draw(tree->root, 3 * w / 2, mid, false); break;
    case tree_kind_both: {
        uint32_t causes = root->child;
        if (!causes) break;
        const tag_tree_node_rec *c = node_at(tree, causes);
        // m is the right edge of the shared label, which the causes side draws while growing left.
        // The uses side starts one label width before m and draws no label, so its lines leave
        // from m itself: with c->width = 138 and w = 8, m is 150 and the uses column begins at
        // 174.
        double m = c->width + 3 * w / 2;
        p.draw(causes, m, mid, true);
        if (uint32_t uses = c->next) p.draw(uses, m - node_at(tree, uses)->label_width, mid, false, false);
        break;
    }
    default: p.draw(tree->root, fit.needed_width - 3 * w / 2, mid, true); break;
    }
}

classic_window_rec *new_tree_record(tag_tree_output *tree)
{
    const char *title = tree && tree->title ? hblk_text(tree->block, tree->title) : "";
    classic_window_rec *record = new_graphics_record(title, paint_tree_diagram, tree);
    // From here the record owns the tree, and freeing the record frees it through this hook.
    if (tag_graphics_part *part = graphics_part(record)) part->free_data = free_tree_data;
    return record;
}

int open_tree_output(classic_window_rec *record)
{
    tag_tree_output *tree = tree_of(record);
    if (!tree) return 0;
    auto *context = static_cast<tag_draw_context *>(record->draw_context);
    // A record without a context of its own is measured on the screen's, but open_graphics_output
    // still gets the original null.
    tag_draw_context *used = context ? context : screen_context();
    if (!used) return 0;
    tag_tree_fit fit = fit_tree(tree, drawing_area_of(used), [&](int i) { return context_font(used, tree, i); });
    tree->font_index = fit.font;
    const bool on_screen = used->printer_kind == 0 && used->recording == 0;
    // The question is asked only for a drawing on screen; prints and recordings go ahead at any
    // scale. A room of 450 for a need of 1000 gives 0.45 and asks, and an answer of 0 cancels the
    // opening.
    if (on_screen && (fit.horizontal < readable_at || fit.vertical < readable_at) &&
        !message_box_printf("%s", GetResourceString(msg_classic_tree_small)))
        return 0;
    return open_graphics_output(record, context, -1, -1, fit.needed_width, fit.needed_height);
}

void paint_tree_diagram(classic_window_rec *record)
{
    tag_tree_output *tree = tree_of(record);
    tag_graphics_part *part = graphics_part(record);
    auto *context = static_cast<tag_draw_context *>(record ? record->draw_context : nullptr);
    if (!tree || !part || !context) return;
    // the room is the size being drawn: the window's client, a print's or a copy's size
    tag_tree_fit fit = fit_tree(tree, fixed_area(part->width, part->height),
                                [&](int i) { return context_font(context, tree, i); });
    tree->font_index = fit.font;
    // fit_tree returns only the font's index, so its metrics are fetched again here, which also
    // leaves that font selected for the text drawn below.
    tag_tree_font font = context_font(context, tree, fit.font);
    tag_tree_pen pen;
    // Taken from centimetres through the context, so the tick follows the device's resolution.
    // link draws it this far both above and below the line.
    pen.tick = cm_to_device(context, 0, 0.15);
    pen.line = [context](int32_t colour, int width, int x1, int y1, int x2, int y2) {
        draw_styled_line(context, colour, width, x1, y1, x2, y2);
    };
    const int half_ascent = font.ascent / 2;
    pen.text = [record, half_ascent](int x, int y, const char *horizontal, const char *text) {
        // Only the polarity signs from link come with "C"; the labels come with "L" or "R" and get
        // the shift of half an ascent.
        if (*horizontal == 'C')
            draw_aligned_text(record, x, y, "C", "C", text, 0, 0);
        else
            draw_aligned_text(record, x, y + half_ascent, horizontal, "L", text, 0, 0);
    };
    draw_tree(tree, font, fit, pen);
}

// Takes over the tree in every case: it is freed here when no record could be made, through the
// record when the opening fails or is declined, and otherwise belongs to the open window's record.
// The caller must not free it afterwards.
int show_tree_window(tag_tree_output *tree)
{
    if (!tree) return 0;
    classic_window_rec *record = new_tree_record(tree);
    if (!record) {
        free_tree_output(tree);
        return 0;
    }
    if (!open_tree_output(record)) {
        free_graphics_record(record);
        return 0;
    }
    return 1;
}
