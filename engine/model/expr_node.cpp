// Accessors of stored expression nodes: stepping over comment and ignored nodes, leaf
// payloads, and the test for an equation given only by its inputs.
#include "engine/model/expr_node.h"

#include "engine/model/model_block.h"

#include <cstring>

float expr_node_number(const tag_expr_node *n)
{
    float value;
    std::memcpy(&value, &n->payload, sizeof value);
    return value;
}

void expr_node_set_number(tag_expr_node *n, float value)
{
    std::memcpy(&n->payload, &value, sizeof value);
    n->payload_high = 0;
}

int64_t expr_node_literal_offset(const tag_expr_node *n)
{
    int64_t offset;
    std::memcpy(&offset, reinterpret_cast<const char *>(n) + 4, sizeof offset);
    return offset;
}

void expr_node_set_literal_offset(tag_expr_node *n, int64_t offset)
{
    std::memcpy(reinterpret_cast<char *>(n) + 4, &offset, sizeof offset);
}

const char *expr_node_literal_text(const tag_expr_node *n)
{
    return reinterpret_cast<const char *>(n) + expr_node_literal_offset(n);
}

static bool skipped_by(const tag_expr_node *n, bool skip_ignore)
{
    int code = expr_node_code(n);
    return code == COMMENT || (skip_ignore && code == VIGNORE);
}

static tag_expr_node *skip_nodes(tag_expr_node *n, bool skip_ignore)
{
    while (n && skipped_by(n, skip_ignore)) {
        if (n->next == 0) return nullptr;
        n += n->next;
    }
    return n;
}

tag_expr_node *skip_ignored_nodes(tag_expr_node *n) { return skip_nodes(n, true); }

tag_expr_node *first_non_comment(tag_expr_node *n) { return skip_nodes(n, false); }

tag_expr_node *node_child(tag_expr_node *n)
{
    n = skip_ignored_nodes(n);
    if (!n || n->child == 0) return nullptr;
    return skip_ignored_nodes(n + n->child);
}

tag_expr_node *node_next(tag_expr_node *n)
{
    n = skip_ignored_nodes(n);
    if (!n || n->next == 0) return nullptr;
    return skip_ignored_nodes(n + n->next);
}

int is_function_of_equation(tag_hblk_head **model, uint32_t sym_off)
{
    const tag_sym_entry *e = sym_entry(model, sym_off);
    if (!e || e->first_equation == 0) return 1;
    const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, e->first_equation));
    return !top || expr_node_code(top) == A_FUNCTION_OF;
}
