// The Tree Diagram tool without its drawing: the causes or uses tree of the workbench
// variable (or both around it), filtered by variable kind, its lines styled after the
// sketch arrows, and the node records that the drawing lays out and paints.
//
// Node record (tag_tree_node_rec, in the output's block; links are word offsets, 0 none):
//   next sibling, first child, name (label text; 0 for the unnamed root of a two-sided
//   tree), line colour (-1 default), extent, label width, width (set by the layout),
//   spliced (the line stands for a chain through hidden variables), line width code
//   (positive: solid of that width; negative: dashed style), polarity character (0 none).
//   A node's line attributes describe the line from its parent to it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/model/model_block.h"
#include "engine/runtime/yfont.h"
#include "engine/analysis/tool_registry.h"

struct tag_var_node;

#pragma pack(push, 4)
struct tag_tree_node_rec {
    uint32_t next;
    uint32_t child;
    uint32_t name;
    int32_t colour;
    int16_t extent;
    int16_t label_width;
    int16_t width;
    uint8_t spliced;
    int8_t line_width;
    uint8_t polarity;
};
#pragma pack(pop)

constexpr uint16_t tree_kind_causes = 0;
constexpr uint16_t tree_kind_uses = 1;
constexpr uint16_t tree_kind_both = 2;

// The tree part of an output record.
struct tag_tree_output {
    tag_hblk_head **block;  // node records, labels, fonts and title
    uint16_t kind;
    uint32_t root;
    uint32_t fonts;       // five yfont records, a copy of the settings' fonts
    int32_t font_index;   // chosen by the fit, 0 to 4
    uint32_t title;
    uint8_t ready;
};

// The line of a tree node from its parent.
struct tag_tree_line {
    int32_t colour;
    int8_t width;
    uint8_t polarity;
};
typedef std::unordered_map<const tag_var_node *, tag_tree_line> tree_line_styles;

// Every node below root (root included) gets colour -1 and width code 1.
void reset_tree_line_styles(const tag_var_node *root, tree_line_styles *styles);

// Resets, then copies for every link whose child is not spliced the chosen attributes of
// the sketch arrow: direction 0 the arrow from the child to the parent (causes), 1 from
// the parent to the child (uses). A missing arrow leaves the default line.
void apply_arrow_styles(model_hnd model, const tag_var_node *root, int direction, const tag_tree_settings *s,
                        tree_line_styles *styles);

// The width code of an arrow's thickness code c: 20 and more c - 19; 11 to 19 c - 10;
// 1 to 10 the dashed style c (-c); 0 width 1.
int8_t arrow_width_code(int c);

// Appends the node records of the tree to the output's block; a node's label is the
// display name, "(" name ")" for one that occurs elsewhere. The root's offset; 0 when out
// of memory.
uint32_t build_tree_records(tag_tree_output *out, model_hnd model, const tag_var_node *root,
                            const tree_line_styles *styles);

// The record at offset off of the output's block (null for 0), and the label of a record.
const tag_tree_node_rec *tree_node(const tag_tree_output *out, uint32_t off);
const char *tree_node_label(const tag_tree_output *out, const tag_tree_node_rec *node);

// Builds the tree of model's workbench variable with the settings; null with no model or
// workbench variable. tool_name names the title. Free with free_tree_output.
tag_tree_output *make_tree_output(model_hnd model, const tag_tree_settings *settings, const char *tool_name);
void free_tree_output(tag_tree_output *out);
