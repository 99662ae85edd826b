// Parse nodes, the parse pool and the builders that the equation grammar's actions call.
#include "engine/model/parse_nodes.h"


#include "engine/model/macros.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/report.h"

namespace {

// Parse nodes of one item: a small chunk keeps an ordinary item in one allocation.
constexpr size_t parse_pool_chunk = 24 * 1024;
// Nodes are taken from the pool this many at a time: a call of the pool per node cost more
// than the node itself. The pool's memory is zeroed, so nodes not handed out stay as new.
constexpr size_t nodes_per_piece = 16;

constexpr float missing_float = static_cast<float>(missing_value);

// The macro record being defined, whose header counts the grammar sets.
tag_macro_header *current_macro() { return static_cast<tag_macro_header *>(parse_state.macro_record); }

tag_parse_node *as_node(void *p) { return static_cast<tag_parse_node *>(p); }

}  // namespace

void reset_parse_pool()
{
    // Every item starts from an empty pool; reusing it spares a fresh chunk per item.
    if (parse_state.buffers.parse_pool)
        block_pool_reset(parse_state.buffers.parse_pool);
    else {
        hold_parse_buffers();
        parse_state.buffers.parse_pool = create_block_pool(parse_pool_chunk);
    }
    parse_state.buffers.node_piece = parse_state.buffers.node_piece_end = nullptr;
    parse_state.buffers.parse_root_node = block_pool_alloc(parse_state.buffers.parse_pool, sizeof(tag_parse_node), 0);
    parse_state.buffers.last_parse_node = parse_state.buffers.parse_root_node;
    parse_state.buffers.nodes_made = 1;
}

void free_parse_pool()
{
    if (parse_state.buffers.parse_pool) free_block_pool(parse_state.buffers.parse_pool);
    parse_state.buffers.parse_pool = nullptr;
    parse_state.buffers.node_piece = parse_state.buffers.node_piece_end = nullptr;
    parse_state.buffers.parse_root_node = nullptr;
    parse_state.buffers.last_parse_node = nullptr;
    parse_state.buffers.nodes_made = 0;
}

tag_parse_node *new_parse_node_in_new_piece(int code)
{
    if (!parse_state.buffers.parse_pool) reset_parse_pool();
    tag_parse_buffers &b = parse_state.buffers;
    if (b.node_piece == b.node_piece_end) {
        b.node_piece = static_cast<char *>(block_pool_alloc(b.parse_pool, nodes_per_piece * sizeof(tag_parse_node), 0));
        b.node_piece_end = b.node_piece + nodes_per_piece * sizeof(tag_parse_node);
    }
    return new_parse_node(code);
}

tag_parse_node *real_parse_node(tag_parse_node *n)
{
    while (n && n->code == COMMENT) n = n->next;
    return n;
}

tag_parse_node *set_operands(tag_parse_node *node, tag_parse_node *first, tag_parse_node *second)
{
    node = real_parse_node(node);
    if (!node) return nullptr;
    if (node->code == CROSSING || node->code == ONCE) {
        tag_parse_node *relation = real_parse_node(node->next);
        if (!relation) return nullptr;
        node = relation;
    }
    node->child = first;
    node->next = second;
    return node;
}

void insert_comment_node(uint32_t comment_at)
{
    tag_parse_node *old = as_node(parse_state.buffers.last_parse_node);
    if (!old) return;
    tag_parse_node *moved = new_parse_node(0);
    *moved = *old;  // new_parse_node made it the last node
    old->code = COMMENT;
    old->next = moved;
    // The comment is no blank token, so the text starts at or before it.
    uint32_t text_start = token_log_text_start(parse_state.token_log_units_start);
    old->payload_bits = comment_at >= text_start ? comment_at - text_start : 0;
}

// --- builders ---

tag_parse_node *node_literal(const char *text, tag_parse_node *next)
{
    tag_parse_node *node = new_parse_node(LITERAL);
    node->text = text;
    node->next = next;
    return node;
}

tag_parse_node *node_prepend(tag_parse_node *item, tag_parse_node *list)
{
    if (tag_parse_node *real = real_parse_node(item)) real->next = list;
    return item;
}

tag_parse_node *node_left_side(tag_parse_node *variable, tag_parse_node *exceptions)
{
    return exceptions ? node_new(EXCEPT, variable, exceptions) : variable;
}

tag_parse_node *node_definition(int code, tag_parse_node *variable, tag_parse_node *exceptions,
                                tag_parse_node *rhs)
{
    return node_new(code, node_left_side(variable, exceptions), rhs);
}

tag_parse_node *node_assignment(tag_parse_node *variable, tag_parse_node *exceptions, tag_parse_node *rhs)
{
    tag_parse_node *value = real_parse_node(rhs);
    int code = value && value->code == NUMBER ? CONSTANT : AUXILIARY;
    return node_definition(code, variable, exceptions, rhs);
}

tag_parse_node *node_negate(tag_parse_node *operand)
{
    tag_parse_node *value = real_parse_node(operand);
    if (value && value->code == NUMBER) {
        value->number = -value->number;
        return operand;
    }
    return node_new(UMINUS, operand, nullptr);
}

tag_parse_node *node_number_chain(const float *values, int n)
{
    tag_parse_node *chain = nullptr;
    for (int i = 0; i < n; i++) chain = node_number(values[i], chain);
    return chain;
}

tag_parse_node *node_add_mapping(tag_parse_node *range_definition, tag_parse_node *mapping)
{
    tag_parse_node *fvar = real_parse_node(range_definition);
    if (fvar) fvar->next = node_new(MAP, fvar->next, mapping);
    return range_definition;
}

tag_parse_node *node_element_range(uint32_t first, uint32_t last, tag_parse_node *list)
{
    // Inside a macro a name token carries the index of a macro entry, not a symbol: there is
    // no symbol to number from (and subscripts have no place in a macro anyway).
    if (parse_state.in_macro) return nullptr;
    const int count = add_numbered_names(parse_state.model, first, last, nullptr);
    parse_state.element_range_too_large = count < 0;
    if (count <= 0) return nullptr;
    tag_parse_node *names = node_leaf(NAME, first, node_leaf(NAME, last, nullptr));
    return node_new(NAMERANGE, names, list);
}

int element_range_failure()
{
    if (parse_state.in_macro) return 1041;
    return parse_state.element_range_too_large ? parse_code_range_too_large : 1026;
}

tag_parse_node *node_mark_dimension(tag_parse_node *subscripts)
{
    if (tag_parse_node *head = real_parse_node(subscripts)) head->code = SNLIST;
    return subscripts;
}

tag_parse_node *node_vector_select(uint32_t function, tag_parse_node *vector_variable,
                                   tag_parse_node *vector_expression, tag_parse_node *arguments)
{
    // The first written argument sits deepest down the child links of the ELIST nodes;
    // its place takes the vector operands, so the list reads as the call is laid out.
    tag_parse_node *first = real_parse_node(arguments);
    while (first && first->code == ELIST) {
        tag_parse_node *inner = real_parse_node(first->child);
        if (!inner) break;
        first = inner;
    }
    if (first) {
        tag_parse_node *moved = new_parse_node(0);
        *moved = *first;
        first->code = ELIST;
        first->child = node_new(ELIST, vector_variable, vector_expression);
        first->next = moved;
    }
    return node_leaf(VSFUNCTION, function, arguments);
}

tag_parse_node *node_wildcard()
{
    char name[] = "*";
    parse_state.units_mode = 1;
    uint32_t sym = add_symbol(parse_state.model, name, 0, 1);
    parse_state.units_mode = 0;
    if (sym) sym_entry(parse_state.model, sym)->type = WILDCARD;
    return node_leaf(NAME, sym, nullptr);
}

tag_parse_node *node_crossing_relation(tag_parse_node *crossing, int relation, int once)
{
    tag_parse_node *head = crossing ? crossing : node_leaf(ONCE, 0, nullptr);
    tag_parse_node *real = real_parse_node(head);
    real->next = new_parse_node(relation);
    if (once) real->code = ONCE;
    return head;
}

tag_parse_node *node_count_crossing(tag_parse_node *crossing)
{
    if (tag_parse_node *real = real_parse_node(crossing)) real->symbol++;
    return crossing;
}

void macro_header_count_inputs()
{
    if (tag_macro_header *rec = current_macro()) rec->inputs = rec->entries ? rec->entries - 1 : 0;
}

tag_parse_node *node_macro_header(tag_parse_node *inputs, tag_parse_node *outputs)
{
    tag_macro_header *rec = current_macro();
    uint32_t name = rec ? rec->name : 0;
    if (rec) {
        if (outputs) {
            rec->outputs = rec->entries - rec->inputs - 1;
        } else {
            rec->outputs = 0;
            rec->inputs = rec->entries ? rec->entries - 1 : 0;
        }
    }
    return node_leaf(MACRO, name, outputs ? node_new(COLON, inputs, outputs) : inputs);
}

// --- small actions ---

tag_parse_node *parse_item_start(tag_parser_call *ps)
{
    parse_state.reported_error_code = 0;
    parse_state.syntax_error_code = 1008;
    tag_parse_node *root = as_node(parse_state.buffers.parse_root_node);
    if (!root) {
        reset_parse_pool();
        root = as_node(parse_state.buffers.parse_root_node);
    }
    root->code = 0;
    parse_state.buffers.last_parse_node = root;
    parse_state.units_mode = 0;
    parse_state.bracket_state = 0;
    parse_state.lookup_body_next = 0;
    token_log_clear();
    ps->range[0] = ps->range[1] = ps->range[2] = missing_float;
    ps->result = 0;
    return root;
}

float range_bound(float value) { return value == -missing_float ? missing_float : value; }

void set_range_values(tag_parser_call *ps, int count, float min, float max, float step)
{
    ps->range[0] = min;
    if (count > 1) ps->range[1] = max;
    if (count > 2) ps->range[2] = step;
}

void expect_right_side()
{
    // A bad number says more about the error than "expected a right side" would.
    if (parse_state.syntax_error_code != 1053) parse_state.syntax_error_code = 1020;
}

