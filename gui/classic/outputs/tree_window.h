// The causes and uses tree of the Tree Diagram tool in a classic graphics window: the
// tree is fitted to the window or page by trying its five fonts from large to small and
// drawn growing to the left (causes), to the right (uses) or both around the variable.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/classic/outputs/output_record.h"
#include "engine/analysis/tree_diagram.h"

// A graphics output record holding tree (owned by the record from then on).
classic_window_rec *new_tree_record(tag_tree_output *tree);
// Fits the tree on the record's context (the screen when it has none) and opens its
// graphics output; 1 opened, 0 when the user declined a tree shrunk below half size
// (the caller frees the record).
int open_tree_output(classic_window_rec *record);
// The record's draw routine: fits again on the current context and draws the tree.
void paint_tree_diagram(classic_window_rec *record);
// The tree tool's output in a window: makes the record, opens it; 0 when declined or no
// window could be made (the tree is freed then).
int show_tree_window(tag_tree_output *tree);

// The layout apart from any device, for the window and for tests.
// Metrics of one font: average character width, line height, ascent and text widths.
struct tag_tree_font {
    int32_t char_width, line_height, ascent;
    std::function<int32_t(const char *)> width;
};
// What drawing a tree gives, in device pixels: lines (colour -1 the font's, width as the
// node's width code) and texts anchored "R"/"L"/"C" horizontally and "C" vertically.
struct tag_tree_pen {
    std::function<void(int32_t colour, int width, int x1, int y1, int x2, int y2)> line;
    std::function<void(int x, int y, const char *horizontal, const char *text)> text;
    int32_t tick;  // half the height of the tick on a spliced line
};
// The fit of a tree in width x height: the font chosen (0 to 4: the first whose scales
// are both at least 0.9, else 4), its scales and the size it needs at scale 1.
struct tag_tree_fit {
    int font;
    double horizontal, vertical;
    int32_t needed_width, needed_height;
};
// The room a drawing of the needed size gets (width, height out), as the drawing area
// of a context answers it.
using tag_tree_area = std::function<void(int32_t needed_width, int32_t needed_height, int32_t *width, int32_t *height)>;
// Measures the tree with each font (font_of(i) gives font i) until one fits the room area
// gives for the size that font needs.
tag_tree_fit fit_tree(tag_tree_output *tree, const tag_tree_area &area, const std::function<tag_tree_font(int)> &font_of);
// Draws the tree as fitted, with the chosen font's metrics.
void draw_tree(tag_tree_output *tree, const tag_tree_font &font, const tag_tree_fit &fit, const tag_tree_pen &pen);
