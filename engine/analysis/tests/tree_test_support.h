// Shared by the tree tests: a Tree Diagram built from the tool's settings, read back as
// text.
#pragma once

#include <string>

#include "engine/analysis/tests/tool_test_support.h"
#include "engine/analysis/tree_diagram.h"

class TreeModel : public ToolModel {
protected:
    void TearDown() override
    {
        free_tree_output(out);
        ToolModel::TearDown();
    }
    // The Tree Diagram tool's own settings, of type (causes, uses, both) to depth.
    tag_tree_settings settings(int type, int depth)
    {
        tag_tree_settings s = *static_cast<const tag_tree_settings *>(tool_settings(tool("Tree Diagram")));
        s.tree_type = static_cast<uint8_t>(type);
        s.depth = depth;
        return s;
    }
    // The tree as text: each node's label, "~" before a spliced one, its children in
    // brackets.
    std::string text(uint32_t off) const
    {
        std::string t;
        for (const tag_tree_node_rec *n = tree_node(out, off); n; n = tree_node(out, n->next)) {
            if (!t.empty()) t += " ";
            if (n->spliced) t += "~";
            t += tree_node_label(out, n);
            if (n->child) t += "[" + text(n->child) + "]";
        }
        return t;
    }
    // The tree of the workbench variable, built anew.
    std::string build(const tag_tree_settings &s)
    {
        free_tree_output(out);
        out = make_tree_output(session_model(), &s, "Tree");
        return out ? text(out->root) : "(none)";
    }
    tag_tree_output *out = nullptr;
};
