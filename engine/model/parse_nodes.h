// Parse nodes: the 24-byte nodes the equation grammar builds one item's tree from, the pool
// they come from, and the builder functions that the grammar's actions call (one builder
// per action), so that the grammar file holds grammar only.
//
// Parse node (24 bytes):
//   0   u32      code    a node_code
//   4   u32      (padding, 0)
//   8   pointer  next    the next sibling in a list; for a node with an operand pair, the
//                        second operand
//   16  8 bytes  child   codes below 130: the first child (the first operand);
//                        codes 130 and up: the payload, a u32 symbol or an f32 number in the
//                        low 4 bytes, for LITERAL a pointer to the text
// The tree is binary: a binary operator holds its left operand in child and its right one
// in next; a list node (ELIST, SELIST, SEMICOLON) holds the list so far in child and the
// new element in next; lists of names and numbers chain through next, last written first.
//
// Nodes live in the parse pool (parse_state.buffers.parse_pool, a block pool) until it is
// recreated for the next item. Fresh pool memory is zero, so every field a builder does not
// set stays 0.
//
// Comments. The scanner meets a comment after some node was made and puts a COMMENT node
// in front of that node (insert_comment_node): the old node becomes the COMMENT and its
// copy the real node. A pointer the grammar holds may therefore reach a chain of COMMENT
// nodes first; builders that look at or change a node they were given go past them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"

struct tag_parse_node {
    uint32_t code;
    uint32_t reserved;
    tag_parse_node *next;
    union {
        tag_parse_node *child;  // codes below 130
        uint32_t symbol;        // NAME, FUNCTION ... : a symbol offset (or macro entry index)
        float number;           // NUMBER
        const char *text;       // LITERAL
        uint64_t payload_bits;
    };
};
static_assert(sizeof(tag_parse_node) == 24);
static_assert(offsetof(tag_parse_node, next) == 8);
static_assert(offsetof(tag_parse_node, child) == 16);

// One 8-byte value of the parser's value stack: what each grammar symbol stands for.
union tag_parse_value {
    tag_parse_node *node;
    uint32_t symbol;
    float number;
    int32_t code;
    const char *text;
    uint64_t bits;
};
static_assert(sizeof(tag_parse_value) == 8);

// What one call of the parser works with besides the parse record it shares with the scanner
// (parse_state.h).
// The token source and the item store are the scanner and store_parsed_equation for model
// text (yyparse()); tests put their own in.
struct tag_parser_call {
    // The next token code (0 or below: end of input) with its value.
    int (*next_token)(tag_parse_value *value);
    // Takes a finished item: the root (or the COMMENT chain in front of it), the item node,
    // the units tree or null, and the range minimum, maximum and increment.
    int (*store_item)(tag_parse_node *first, tag_parse_node *top, tag_parse_node *units, const float range[3]);
    float range[3];  // missing value where not given
    int32_t result;  // the code an action returns with; 0 until one does
};

// Parser stack: starts with room for this many entries and doubles up to the maximum;
// beyond it the parser returns 2.
constexpr int parse_stack_initial = 200;
constexpr int parse_stack_max = 10000;

// Parses one item of model text from the scanner and stores it (store_parsed_equation).
// Before the call: the line input and the scanner prepared, the parse pool made
// (reset_parse_pool), parse_state.tab_state 0. Returns 0 at the end of input with no item,
// 1 an item stored whose last field ended with "~", 171 one that ended with "|", 137 a
// macro header, 138 a group line, 183 the end of a macro, 2 when the parser stack would
// pass its maximum, else a parse error code 1000 .. 1062 (nothing is stored then).
int yyparse();
// The same over the token source and item store of ps.
int yyparse(tag_parser_call *ps);

// Recreates the parse pool with one empty root node (parse_state.buffers.parse_root_node),
// which becomes parse_state.buffers.last_parse_node. Called before every item.
void reset_parse_pool();
// Frees the parse pool; the next reset_parse_pool or new node makes a new one.
void free_parse_pool();

// A zeroed node with that code from the parse pool; it becomes
// parse_state.buffers.last_parse_node. Running out of memory is fatal (the pool reports
// it). Every node of every equation is made here, so taking the next node of the piece at
// hand is inline; new_parse_node_in_new_piece takes a piece first (and the pool, when there
// is none yet).
tag_parse_node *new_parse_node_in_new_piece(int code);
inline tag_parse_node *new_parse_node(int code)
{
    tag_parse_buffers &b = parse_state.buffers;
    if (!b.parse_pool || b.node_piece == b.node_piece_end) return new_parse_node_in_new_piece(code);
    auto *node = reinterpret_cast<tag_parse_node *>(b.node_piece);
    b.node_piece += sizeof(tag_parse_node);
    b.nodes_made++;
    node->code = static_cast<uint32_t>(code);
    b.last_parse_node = node;
    return node;
}

// Sets child = first and next = second on node. For a CROSSING or ONCE node the pair goes
// to the node that follows it through next (past comments) and that node is returned.
tag_parse_node *set_operands(tag_parse_node *node, tag_parse_node *first, tag_parse_node *second);

// Called by the scanner for a comment whose "{" stands at token log offset comment_at:
// moves parse_state.buffers.last_parse_node's contents into a new node (which becomes the
// last node) and turns the old one into a COMMENT whose payload is the comment's offset in
// the stored text and whose next is the moved node. The stored text starts at the first
// token after the units start that is no blank, tab or line feed, so the offset counts from
// there.
void insert_comment_node(uint32_t comment_at);

// The first node of the chain from n that is not a COMMENT (n itself when it is none); null
// for null.
tag_parse_node *real_parse_node(tag_parse_node *n);

// --- builders: each makes what one grammar action needs ---
// The three commonest are inline, as new_parse_node is.

// An inner node CODE(child; next).
inline tag_parse_node *node_new(int code, tag_parse_node *child, tag_parse_node *next)
{
    tag_parse_node *node = new_parse_node(code);
    node->child = child;
    node->next = next;
    return node;
}
// A leaf with a symbol payload, CODE(symbol; next).
inline tag_parse_node *node_leaf(int code, uint32_t symbol, tag_parse_node *next)
{
    tag_parse_node *node = new_parse_node(code);
    node->symbol = symbol;
    node->next = next;
    return node;
}
// A NUMBER leaf.
inline tag_parse_node *node_number(float value, tag_parse_node *next)
{
    tag_parse_node *node = new_parse_node(NUMBER);
    node->number = value;
    node->next = next;
    return node;
}
// A LITERAL leaf with the text.
tag_parse_node *node_literal(const char *text, tag_parse_node *next);
// item with next = list (past comments); returns item. Chains built last-first.
tag_parse_node *node_prepend(tag_parse_node *item, tag_parse_node *list);

// The left side of a definition: EXCEPT(variable; exceptions) when there are exceptions,
// else the variable.
tag_parse_node *node_left_side(tag_parse_node *variable, tag_parse_node *exceptions);
// CODE(left side; right side), the left side as node_left_side makes it.
tag_parse_node *node_definition(int code, tag_parse_node *variable, tag_parse_node *exceptions,
                                tag_parse_node *rhs);
// variable = expression: a CONSTANT when the expression is a number, else an AUXILIARY.
tag_parse_node *node_assignment(tag_parse_node *variable, tag_parse_node *exceptions, tag_parse_node *rhs);
// Unary minus: a number is negated in place (the sign bit flips) and returned; anything
// else gets an UMINUS node.
tag_parse_node *node_negate(tag_parse_node *operand);
// The chain of five NUMBER nodes of SINTEG's trailing arguments, the last written first.
tag_parse_node *node_number_chain(const float *values, int n);

// Subscript range mapping: the element list of the range definition (an FVAR node) is put
// under a MAP node with the mapping as second operand. Returns the range definition.
tag_parse_node *node_add_mapping(tag_parse_node *range_definition, tag_parse_node *mapping);
// An element range "(first - last)": NAMERANGE(NAME(first) -> NAME(last); list), after the
// names in between are added to the model. Null when the two names form no numbered run
// or the model has no room for its names.
tag_parse_node *node_element_range(uint32_t first, uint32_t last, tag_parse_node *list);
// The parse error code of the element range node_element_range refused last: inside a
// macro, too many names for the model, or names that form no numbered run.
int element_range_failure();
// The head node of a subscript list gets the code SNLIST (a subscript marked with "!").
tag_parse_node *node_mark_dimension(tag_parse_node *subscripts);
// A vector-select call: VSFUNCTION(function; arguments) with the vector variable and the
// vector expression put in front of the written arguments.
tag_parse_node *node_vector_select(uint32_t function, tag_parse_node *vector_variable,
                                   tag_parse_node *vector_expression, tag_parse_node *arguments);
// The wildcard "*" of a check: a NAME node of the model's "*" symbol, typed WILDCARD.
tag_parse_node *node_wildcard();
// check_relation forms: CROSSING or ONCE in front of a new relation node.
tag_parse_node *node_crossing_relation(tag_parse_node *crossing, int relation, int once);
// One more ":CROSSING:" raises the count of the CROSSING node.
tag_parse_node *node_count_crossing(tag_parse_node *crossing);
// The macro header node MACRO(macro name; arguments), and the input and output counts of
// the current macro record: with outputs, the inputs were counted at the colon.
tag_parse_node *node_macro_header(tag_parse_node *inputs, tag_parse_node *outputs);
// At the colon of a macro header: every entry after the macro's own name so far is an input.
void macro_header_count_inputs();

// --- small actions that are not nodes ---

// The start of each call: error codes, scanner states, token log and range values reset,
// the root made the last node. Returns the root.
tag_parse_node *parse_item_start(tag_parser_call *ps);
// The range field's values, first to third as given (count 1 to 3).
void set_range_values(tag_parser_call *ps, int count, float min, float max, float step);
// A numeric bound of a range field; a signed missing value ("-inf") is no bound either.
float range_bound(float value);
// The parse error code whose message says what is expected next. "=", "==" and "(" use
// expect_operand_start, which leaves a bad-number code standing. Inline: the grammar's
// actions set it at nearly every reduction.
inline void expect(int code) { parse_state.syntax_error_code = code; }
void expect_right_side();
