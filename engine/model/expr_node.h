// The 12-byte expression node in which parsed equations are stored, and the accessors
// that every tree walker uses; they step over comment and ignored nodes.
//
// Layout (little-endian, 12 bytes):
//   offset 0  u16  code      a node_code, compared as a signed 16-bit value
//   offset 2  i16  next      next sibling, in nodes (12-byte units) from this node; 0 = last
//   offset 4  8 bytes value:
//             code < 130: i32 child (first child, in nodes from this node; 0 = none),
//                         the 4 bytes at 8 are 0;
//             code >= 130 (a leaf): u32 payload at 4 (a symbol offset, or the bits of a
//                         32-bit float for NUMBER); for LITERAL the whole 8 bytes are a
//                         signed 64-bit byte offset from the node's first byte to its
//                         NUL-terminated text, which lies behind the nodes in the same
//                         equation record.
// Links are relative so a run of nodes can be copied, saved and reloaded as bytes. A
// node address points into the equation heap and is valid only until that heap grows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/node_codes.h"

struct tag_hblk_head;

struct tag_expr_node {
    uint16_t code;
    int16_t next;
    union {
        int32_t child;     // inner nodes
        uint32_t payload;  // leaves: symbol offset or float bits
    };
    uint32_t payload_high;  // 0, except the high word of a LITERAL's text offset
};
static_assert(sizeof(tag_expr_node) == 12);
static_assert(offsetof(tag_expr_node, code) == 0);
static_assert(offsetof(tag_expr_node, next) == 2);
static_assert(offsetof(tag_expr_node, child) == 4);
static_assert(offsetof(tag_expr_node, payload) == 4);
static_assert(offsetof(tag_expr_node, payload_high) == 8);

// An equation record's nodes start behind its 20-byte header.
constexpr int equation_record_header_bytes = 20;

// The code as the signed 16-bit value every comparison uses.
inline int expr_node_code(const tag_expr_node *n) { return static_cast<int16_t>(n->code); }

// True for leaves (payload instead of a child link).
inline bool expr_node_is_leaf(const tag_expr_node *n) { return expr_node_code(n) >= first_leaf_code; }

// NUMBER payload as a float, and its inverse.
float expr_node_number(const tag_expr_node *n);
void expr_node_set_number(tag_expr_node *n, float value);

// LITERAL: the byte offset from the node to its text, and the text itself.
int64_t expr_node_literal_offset(const tag_expr_node *n);
void expr_node_set_literal_offset(tag_expr_node *n, int64_t offset);
const char *expr_node_literal_text(const tag_expr_node *n);

// The first node of the chain from n (n included) that is not COMMENT, nor VIGNORE when
// skip_ignore; null when the chain ends first or n is null. Inline because every tree walk
// of the check steps through it at each node.
inline tag_expr_node *skip_nodes(tag_expr_node *n, bool skip_ignore)
{
    while (n) {
        int code = expr_node_code(n);
        if (code != COMMENT && !(skip_ignore && code == VIGNORE)) return n;
        if (n->next == 0) return nullptr;
        n += n->next;
    }
    return nullptr;
}

// The first node of the chain from n (n included) that is neither COMMENT nor VIGNORE;
// null when the chain ends first or n is null.
inline tag_expr_node *skip_ignored_nodes(tag_expr_node *n) { return skip_nodes(n, true); }
// The first child of n after comments and ignored nodes, or null. Meaningful only for
// codes below 130: callers test the code first, since a leaf has no child link.
inline tag_expr_node *node_child(tag_expr_node *n)
{
    n = skip_ignored_nodes(n);
    if (!n || n->child == 0) return nullptr;
    return skip_ignored_nodes(n + n->child);
}
// The next sibling of n after comments and ignored nodes, or null.
inline tag_expr_node *node_next(tag_expr_node *n)
{
    n = skip_ignored_nodes(n);
    if (!n || n->next == 0) return nullptr;
    return skip_ignored_nodes(n + n->next);
}
// The first node of the chain from n that is not COMMENT (VIGNORE is returned); null when none.
inline tag_expr_node *first_non_comment(tag_expr_node *n) { return skip_nodes(n, false); }

inline const tag_expr_node *skip_ignored_nodes(const tag_expr_node *n)
{
    return skip_ignored_nodes(const_cast<tag_expr_node *>(n));
}
inline const tag_expr_node *node_child(const tag_expr_node *n) { return node_child(const_cast<tag_expr_node *>(n)); }
inline const tag_expr_node *node_next(const tag_expr_node *n) { return node_next(const_cast<tag_expr_node *>(n)); }
inline const tag_expr_node *first_non_comment(const tag_expr_node *n)
{
    return first_non_comment(const_cast<tag_expr_node *>(n));
}

// 1 when the symbol is 0, has no equation, or its first equation has no real node or
// starts (after comments and ignored nodes) with A_FUNCTION_OF; else 0.
int is_function_of_equation(tag_hblk_head **model, uint32_t sym_off);
