// The Tree Diagram tool: the tree of causes or uses, filtered and styled, turned into node
// records for the drawing.
#include "engine/analysis/tree_diagram.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/var_list.h"
#include "engine/sketch/sketch_links.h"
#include "engine/analysis/tool_operations.h"

namespace {

// Grows a tree of variable nodes from the workbench variable, filters and sorts it, and copies it
// into records in one block, linked by offsets. make_tree_output leads the work: grow builds a
// side, the style functions fill a map keyed by node address, and build_node turns nodes and
// styles into records. The level builders share marks in the model's symbol table, so these are
// cleared before each side and after the last. tree_diagram_tool keeps the finished output with
// the tool and frees the one from the run before.
constexpr uint16_t flag_tool_mark = 0x0004;
constexpr uint16_t flag_in_tree = 0x0010;

void reset_styles(const tag_var_node *n, tree_line_styles *styles)
{
    for (; n; n = n->next) {
        (*styles)[n] = tag_tree_line{-1, 1, 0};
        reset_styles(n->children, styles);
    }
}

void copy_arrow_style(model_hnd model, uint32_t from, uint32_t to, const tag_tree_settings *s, tag_tree_line *line)
{
    int style = 0, polarity = 0;
    int32_t colour = -1;
    // No arrow in the sketch for this pair: the line keeps the default that the reset gave it.
    if (!find_sketch_link_style(model, from, to, &style, &colour, &polarity)) return;
    if (s->colour_from_arrow) line->colour = colour;
    if (s->polarity_from_arrow) line->polarity = static_cast<uint8_t>(polarity);
    if (s->thickness_from_arrow) line->width = arrow_width_code(style);
}

void apply_styles(model_hnd model, const tag_var_node *parent, int direction, const tag_tree_settings *s,
                  tree_line_styles *styles)
{
    for (const tag_var_node *c = parent->children; c; c = c->next) {
        // A spliced line stands for a chain through hidden variables, so no single arrow matches
        // it; an unnamed node has no arrow either. The walk still goes on below both.
        if (!c->spliced && parent->sym_off && c->sym_off) {
            if (direction == 0)
                copy_arrow_style(model, c->sym_off, parent->sym_off, s, &(*styles)[c]);
            else
                copy_arrow_style(model, parent->sym_off, c->sym_off, s, &(*styles)[c]);
        }
        apply_styles(model, c, direction, s, styles);
    }
}

uint32_t add_text(tag_hblk_head **block, const char *text)
{
    size_t n = strlen(text) + 1;
    uint32_t off = hblk_append(block, static_cast<uint32_t>(n), 0);
    if (off) memcpy(hblk_bytes(block, off), text, n);
    return off;
}

// The record of n and its subtree; its offset, 0 when out of memory.
uint32_t build_node(tag_tree_output *out, model_hnd model, const tag_var_node *n, const tree_line_styles *styles)
{
    uint32_t name = 0;
    if (n->sym_off) {
        const char *display = symbol_display_name(model, n->sym_off, 1);
        // A repeated variable is labelled in parentheses, for example (Stock).
        if (n->repeated) {
            std::string label = std::string("(") + display + ")";
            name = add_text(out->block, label.c_str());
        } else {
            name = add_text(out->block, display);
        }
        if (!name) return 0;
    }
    uint32_t off = hblk_append(out->block, sizeof(tag_tree_node_rec), 0);
    if (!off) return 0;
    tag_tree_line line{-1, 1, 0};
    if (styles) {
        // A node that is missing from the map gets the default line.
        auto it = styles->find(n);
        if (it != styles->end()) line = it->second;
    }
    {
        auto *rec = reinterpret_cast<tag_tree_node_rec *>(hblk_ptr(out->block, off));
        *rec = tag_tree_node_rec{};
        rec->name = name;
        rec->colour = line.colour;
        rec->line_width = line.width;
        rec->polarity = line.polarity;
        rec->spliced = n->spliced;
    }
    uint32_t previous = 0;
    for (const tag_var_node *c = n->children; c; c = c->next) {
        uint32_t child = build_node(out, model, c, styles);
        if (!child) return 0;
        // The record is looked up again from its offset on each turn, as build_node has just
        // appended to the block. With children A and B, the parent's child becomes A and A's next
        // becomes B.
        auto *rec = reinterpret_cast<tag_tree_node_rec *>(hblk_ptr(out->block, previous ? previous : off));
        if (previous)
            rec->next = child;
        else
            rec->child = child;
        previous = child;
    }
    return off;
}

// The tree of one side: the root expanded level by level, then filtered by the settings'
// kinds and sorted.
void grow(model_hnd model, tag_var_node *root, int depth, bool uses, const tag_tree_settings *s)
{
    for (int level = 1; level <= depth; level++) {
        if (uses)
            build_uses_level(model, root, level, macro_internals_shown());
        else
            build_causes_level(model, root, level, tag_causes_walk{s->follow_dynamic != 0, s->follow_initial != 0, macro_internals_shown()});
    }
    // Filtering comes after the growth, so a variable that the filter takes out has still used up
    // one level of the depth.
    flatten_var_tree(model, root, s->filters);
    sort_var_tree(model, root);
}

}  // namespace

int8_t arrow_width_code(int c)
{
    // Code 25 gives width 6, 15 gives 5 and 3 gives dashed style -3. The cap keeps large codes
    // within int8_t: 200 would give 181 and becomes 127.
    if (c >= 20) return static_cast<int8_t>(c - 19 > 127 ? 127 : c - 19);
    if (c >= 11) return static_cast<int8_t>(c - 10);
    if (c >= 1) return static_cast<int8_t>(-c);
    return 1;
}

void reset_tree_line_styles(const tag_var_node *root, tree_line_styles *styles)
{
    // The root is set by itself because reset_styles also follows siblings. In a two-sided tree
    // the causes and uses roots are siblings, and each is styled by a call of its own.
    if (!root || !styles) return;
    (*styles)[root] = tag_tree_line{-1, 1, 0};
    reset_styles(root->children, styles);
}

void apply_arrow_styles(model_hnd model, const tag_var_node *root, int direction, const tag_tree_settings *s,
                        tree_line_styles *styles)
{
    reset_tree_line_styles(root, styles);
    if (root) apply_styles(model, root, direction, s, styles);
}

uint32_t build_tree_records(tag_tree_output *out, model_hnd model, const tag_var_node *root,
                            const tree_line_styles *styles)
{
    if (!out || !root) return 0;
    if (!out->block) out->block = hblk_create(0, 0, 0);
    if (!out->block) return 0;
    return build_node(out, model, root, styles);
}

const tag_tree_node_rec *tree_node(const tag_tree_output *out, uint32_t off)
{
    return out && out->block && off ? reinterpret_cast<const tag_tree_node_rec *>(hblk_ptr(out->block, off)) : nullptr;
}

const char *tree_node_label(const tag_tree_output *out, const tag_tree_node_rec *node)
{
    return node && node->name ? hblk_text(out->block, node->name) : "";
}

tag_tree_output *make_tree_output(model_hnd model, const tag_tree_settings *s, const char *tool_name)
{
    tag_workbench_fields *wb = model_workbench(model);
    if (!model_head(model) || !s || !wb || !sym_entry(model, wb->sym_off)) return nullptr;
    uint32_t target = wb->sym_off;

    clear_symbol_flags(model, flag_tool_mark | flag_in_tree);
    // The root's node is made here and not by a level builder, so its mark is set by hand.
    sym_entry(model, target)->flags |= flag_in_tree;
    tree_line_styles styles;
    bool arrows = s->colour_from_arrow || s->thickness_from_arrow || s->polarity_from_arrow;
    tag_var_node *root;
    uint16_t kind;
    if (s->tree_type == 2) {
        kind = tree_kind_both;
        // The two-sided tree hangs under an unnamed root (symbol 0), with the target as root of
        // both sides.
        root = var_node_new(0, nullptr);
        tag_var_node *causes = var_node_new(target, nullptr);
        grow(model, causes, s->depth, false, s);
        // Fresh marks for the second side, so that variables met among the causes do not count as
        // already in the uses tree.
        clear_symbol_flags(model, flag_tool_mark | flag_in_tree);
        sym_entry(model, target)->flags |= flag_in_tree;
        tag_var_node *uses = var_node_new(target, nullptr);
        grow(model, uses, s->uses_depth, true, s);
        // Joined only now, so that each side was expanded, filtered and sorted on its own.
        root->children = causes;
        causes->next = uses;
        // Covers the unnamed root and both sides, which is all the styling there is when no arrow
        // attribute is chosen.
        reset_tree_line_styles(root, &styles);
        if (arrows) {
            apply_arrow_styles(model, causes, 0, s, &styles);
            apply_arrow_styles(model, uses, 1, s, &styles);
        }
    } else {
        // Any tree type other than 1 and 2 gives the causes tree.
        kind = s->tree_type == 1 ? tree_kind_uses : tree_kind_causes;
        root = var_node_new(target, nullptr);
        grow(model, root, s->depth, kind == tree_kind_uses, s);
        if (arrows)
            apply_arrow_styles(model, root, kind == tree_kind_uses ? 1 : 0, s, &styles);
        else
            reset_tree_line_styles(root, &styles);
    }
    clear_symbol_flags(model, flag_tool_mark | flag_in_tree);

    auto *out = new tag_tree_output{};
    out->kind = kind;
    out->block = hblk_create(0, 0, 0);
    if (out->block) {
        out->fonts = hblk_append(out->block, sizeof s->fonts, 0);
        if (out->fonts) memcpy(hblk_bytes(out->block, out->fonts), s->fonts, sizeof s->fonts);
        char title[1100];
        snprintf(title, sizeof title, "%s: %s", symbol_display_name(model, target, 1), tool_name ? tool_name : "");
        out->title = add_text(out->block, title);
        out->root = build_tree_records(out, model, root, &styles);
    }
    // Only a missing block or root record makes the call fail; the fonts and title offsets may be
    // 0 in an output that is returned.
    if (!out->block || !out->root) {
        free_tree_output(out);
        return nullptr;
    }
    out->ready = 1;
    return out;
}

void free_tree_output(tag_tree_output *out)
{
    if (!out) return;
    if (out->block) hblk_free(out->block);
    delete out;
}

void tree_diagram_tool(model_hnd model, tool_hnd tool, const tag_tool_session &)
{
    tag_tool_rec *t = tool_record(tool);
    const auto *s = static_cast<const tag_tree_settings *>(tool_settings(tool));
    if (!t || !s) return;
    tag_tree_output *out = make_tree_output(model, s, tool_name(tool));
    // When no tree can be made, the output of the previous run stays with the tool.
    if (!out) return;
    // Without a window the records stay with the tool until its next run.
    free_tree_output(static_cast<tag_tree_output *>(t->output));
    tool_record(tool)->output = out;
}
