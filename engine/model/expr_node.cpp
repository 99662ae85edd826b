// Accessors of stored expression nodes: leaf payloads and the test for an equation given
// only by its inputs (stepping over comment and ignored nodes is inline in the header).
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

int is_function_of_equation(tag_hblk_head **model, uint32_t sym_off)
{
    const tag_sym_entry *e = sym_entry(model, sym_off);
    if (!e || e->first_equation == 0) return 1;
    const tag_expr_node *top = skip_ignored_nodes(equation_nodes(model, e->first_equation));
    return !top || expr_node_code(top) == A_FUNCTION_OF;
}
