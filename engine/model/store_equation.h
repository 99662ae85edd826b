// Storing parsed equations: settles the variable an equation belongs to, with its type,
// group, data modes, units and range, puts the parse tree in source order and copies it
// into one equation record of the model (12-byte expression nodes, then the literal texts),
// together with the equation's stored text. Also the small tree and token-log helpers that
// the grammar calls while it parses.
//
// Equation record (model equation heap; see tag_eq_rec in model_block.h):
//   0   u32 next record of the same variable     4  u32 stored text (text pool)
//   8   u32 input line (file input only)         12 two u32 left 0
//   20  nodes, 12 bytes each                      then the NUL-terminated literal texts
// Size: (nodes + literal-list nodes - 1) x 12 + 32 bytes plus the texts.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_parse_node;

// A record of this many bytes or more is refused (message 2473).
constexpr uint32_t max_equation_record_bytes = 120000001;

// Stores one parsed equation in the model being parsed (parse_state.model). first is the first
// parse node of the item (the root, or the COMMENT chain in front of it), top the equation
// node, units the units expression or null, range the minimum, maximum and step (the
// missing value where not given). Returns 0 when stored, -1 when nothing was stored (the
// reason is reported; the model is unchanged except for a reported group conflict).
int store_parsed_equation(tag_parse_node *first, tag_parse_node *top, tag_parse_node *units,
                          const float range[3]);

// Copy a parse tree into consecutive expression nodes at parse_state.node_cursor, literal
// texts at parse_state.literal_cursor, moving both on. The with_literal_list form writes,
// behind each call of a literal-argument function (data, constant, lookup and subscript
// definitions), one LITERAL node per argument before the arguments. A null tree is an
// internal error. Return the first node written (null for a null tree).
tag_expr_node *copy_node(model_hnd model, const tag_parse_node *tree);
tag_expr_node *copy_node_with_literal_list(model_hnd model, const tag_parse_node *tree);

// A lookup written as all x values then all y values: rewrites the NUMBER values of the
// list in place into x, y pairs. 1029 for an odd count of numbers (nothing changed), else 0.
int pair_lookup_numbers(tag_parse_node *list);

// 1 when an SNLIST node (a subscript marked with "!") occurs anywhere in the tree.
int tree_has_dimension_marker(const tag_parse_node *tree);

// Rewrites the first EQUALS token of the token log as DATA_EQ, so that the stored text of a
// data equation shows ":=".
void set_data_equals_token();
