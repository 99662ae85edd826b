// Plausor test instructions: the compiled side of model tests. A test input on a variable
// becomes a forcing block appended to that variable as an extra equation record (the
// block replaces the variable's value, after its own equation, by the test value or by
// its current value moved to satisfy the test); comparisons against the wildcard name
// check every variable at once; the report window collects the test lines.
//
// Appended equation record (in the model's equation heap): the 20-byte head with the
// forcing block's address in its compiled-form field (bytes 12 to 19), then a copy of the
// n nodes of the test equation from its comparison node on: 20 + 12 x n bytes.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// Compiles the test input whose equation starts at node (the TEST_INPUT node or the
// comparison after it) and appends it to the tested variable's equations. No result:
// a variable that holds no value ("Invalid Plausor equation") or an unknown test operator
// ("Unknown node type in crt_test_instr") is reported as an internal error (kind 10); in
// the first case nothing is compiled or appended. index is the test list entry.
void crt_test_instr(model_hnd model, const tag_expr_node *node, int32_t index);

// Nodes of the tree from node on, following the raw links (comment and ignored nodes
// count): 1 + the child subtree (inner nodes) + the next subtree.
int32_t count_tree_nodes(const tag_expr_node *node);

// The wildcard comparison (wildcard OP value) over every data, auxiliary, level and time
// base element of the current model: one report line per element that violates it, with
// the element's name, the value compared with and TIME. 1 when none did; otherwise the
// kind-2 message count grows by one and the result is 0. top is the stack top (the value).
int wildcard_compare(double *top, int comparison_opcode);

// Opens the text window of the test reports (titled with message 742, default placement),
// keeps it as the report window of the test instructions and makes it the report context.
// The window; null when no text window can be opened.
void *open_plausor_report();
