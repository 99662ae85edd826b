// The variable-use listing (which variables the equation that applies to a variable's
// elements uses) and the assignment of a value, lookup or text to a variable from one line
// of text.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// Index mode (initial_flag -1): the 0-based index, among the variable's equations in
// model, of the equation that applies to the elements named in text, or -1. Otherwise writes through
// docprintf one line per variable that equation uses (the dynamic part with
// dynamic_flag, the initial-value part with initial_flag) and returns 1; 0 when text names
// no variable, 0 after message 214 (kind 5) when no equation applies.
int32_t document_variable_uses(model_hnd model, const char *text, int32_t initial_flag, int32_t dynamic_flag);

// What the last equation_matches_element on this thread read: the left side's subscript
// symbols and, at each position whose subscript is a range, the position of the requested
// element in that range (-1 elsewhere). One per thread: tools run on workers.
struct tag_subscript_scratch {
    uint32_t subscripts[8];
    int32_t positions[8];
    int n;
};
tag_subscript_scratch *subscript_scratch();

// 1 when the left side's name node covers the requested element symbols (n of them).
int equation_matches_element(model_hnd model, const tag_expr_node *name_node, const uint32_t *elements, int n);
// A subscript on the left side covers a requested element when it is that element or a
// range that holds it; a text with fewer subscripts is tested only on those it has.
// 1 when a subscript list of the EXCEPT clause (a list, or an ELIST of lists) covers them.
int except_list_matches_element(model_hnd model, const tag_expr_node *list, const uint32_t *elements, int n);

// Writes the variables the expression from node uses, one per line.
void c_expout(model_hnd model, const tag_expr_node *node);

// Stores the value of one line "name = value", "name (x,y)(x,y)..." or "name :IS: text"
// in the model's run buffers. Advances *text past what it read. 1 when a value
// was stored, else 0 (nothing changed, no message). A value stored under the live mode
// (live_state, the caller's session's, not 0) asks it for a re-simulation.
int assign_from_text(model_hnd model, const char **text, int live_state);
