// The walks of the model check over expression trees: the references and operand kinds of
// a right side, the subscript lists of a reference, the iteration ranges of an expression,
// the recording of which variable uses which symbol together with the checks of every
// built-in function call, and the elements a variable's reference to itself reaches.
// Every walk reports at the message position of the equation under test and goes on.
//
// Tree shape (expr_node.h): an operator (code below 130) has its left operand as first
// child and its right operand as its own next node; a name, function or number node
// carries its subscripts or arguments in its next chain, where ELIST nodes split a list
// into their first child and their next.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// A user record of a symbol's user list while the uses are walked (16 bytes, in scratch
// memory): the symbol's `uses` field holds the newest record, each record the one before.
struct tag_user_rec {
    uint32_t user;  // the using variable
    uint32_t unused;
    tag_user_rec *next;
};
static_assert(sizeof(tag_user_rec) == 16);

// The iteration ranges of the expression at node (SNLIST subscripts) into check_walk.ranges;
// the caller empties the table (n_ranges 0) first. 530 for a name that is no range, 531 for
// a ninth range (kind 16).
void collect_subscript_ranges(model_hnd model, const tag_expr_node *node);
void add_subscript_range(model_hnd model, const tag_expr_node *node);

// Checks the subscript lists at node against the dimensions of sub_off (a subscript
// record) of symbol sym; position counts the lists from the caller's value and the next
// position is returned. 2466 (kind 16) with 463 or 465 and 466 (kind 1) on a mismatch.
int check_subscript_lists(model_hnd model, uint32_t sym, uint32_t sub_off, tag_expr_node *node, int position);
int subscript_list_result(model_hnd model, const uint32_t *ranges, int count, int64_t slot);

// Walks a right side: names go through check_reference, operands through check_ref_kind.
// Returns the symbol that check_reference gives for a plain name operand (a lookup, string,
// test input, constraint or function-like symbol), else 0.
uint32_t check_expression_refs(model_hnd model, const tag_expr_node *node);
// 0 for the function codes a data equation may not call, else 1.
int data_equation_function_ok(int function_code);

// The uses walk of one equation of check_walk.current_var: records the variable on the
// user list of every symbol it references and checks every built-in function call.
void record_uses_expr(model_hnd model, const tag_expr_node *node);
void record_use(model_hnd model, const tag_expr_node *node);
void record_uses_except(model_hnd model, const tag_expr_node *node);

// Argument count (461, kind 21) and argument class checks (453 to 458, kind 20) of one
// call of the built-in function fsym at node.
void check_function_call(model_hnd model, uint32_t fsym, const tag_expr_node *node);
void check_argument_classes(model_hnd model, uint32_t fsym, const tag_expr_node *const *args, int strings,
                            int lookups, int names, int total, int offset);

// Checks that every element the current variable's reference to itself (node) reaches is
// defined by some equation (check_state.slot_scratch): 494 (kind 5) per undefined element,
// 495 after twelve, 5091 for a dimension without subscript.
void check_self_reference_elements(model_hnd model, const tag_expr_node *node);
