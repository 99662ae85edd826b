// Macro definitions and their expansion: the record a definition is collected in while the
// scanner and the grammar read it, the library of built-in macros that some built-in
// function names stand for, and the pass that turns every macro call and WITH LOOKUP into
// ordinary model variables after parsing.
//
// Macro record (built in parse_state.buffers.macro_buffer while a definition is read,
// parse_state.macro_record pointing at it; then copied into the equation heap, where the
// macro symbol's units word holds its offset). Header, six u32 words:
//   0 inputs   4 outputs   8 locals   12 entries (in use)   16 capacity   20 name symbol
// then one 32-byte entry per name of the definition, in order of first appearance:
// entry 0 the macro's own name, 1..inputs the inputs, then the outputs, then every other
// name of the body (locals, and model variables written with a trailing "$"):
//   0 name (name pool)   4 comment (comment pool)   8 equation record (0 = none)
//   12 units nodes (a node record in the equation heap)   16 units text (text pool)
//   20 f32 minimum   24 f32 maximum (missing value when not given)
//   28 u8 defined   29 unused   30 u16 data modes (0x0400, 0x0800, 0x4000)
// Inside a definition the payload of a NAME node is an entry index, not a symbol.
//
// Model macro state (model header byte macro_state):
//   0 nothing to expand   1 calls or WITH LOOKUP present   2 library macros named whose
//   definitions are not loaded   3 expanded   4 library definitions being loaded
//
// Expansion names every variable it makes "#...#" after the calling variable (the call of
// SMOOTH in the equation of sales makes #sales>SMOOTH#, its locals #sales>SMOOTH>LV1#).
// Made symbols carry flag 0x2000 and receiving variables 0x1000, so the next parse drops
// them (purge_marked_symbols) and the next expansion builds them again. A pass that
// counts an error takes back everything it made, leaving the model as it was before.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/model/model_block.h"

struct tag_parse_node;
struct tag_expr_node;

#pragma pack(push, 4)
struct tag_macro_header {
    uint32_t inputs;
    uint32_t outputs;
    uint32_t locals;
    uint32_t entries;
    uint32_t capacity;
    uint32_t name;  // symbol of the macro
};
struct tag_macro_entry {
    uint32_t name;         // name pool
    uint32_t comment;      // comment pool
    uint32_t equation;     // equation heap, 0 = none
    uint32_t units_nodes;  // equation heap: a record whose nodes are the units expression
    uint32_t units_text;   // text pool
    float range_min;
    float range_max;
    uint8_t defined;
    uint8_t unused;
    uint16_t data_modes;
};
#pragma pack(pop)
static_assert(sizeof(tag_macro_header) == 24);
static_assert(sizeof(tag_macro_entry) == 32);

constexpr uint32_t macro_first_capacity = 11;
constexpr uint32_t macro_capacity_step = 10;
constexpr int n_library_macros = 15;

inline uint32_t macro_record_bytes(uint32_t entries) { return 24 + 32 * entries; }
inline tag_macro_entry *macro_record_entry(tag_macro_header *record, uint32_t index)
{
    return reinterpret_cast<tag_macro_entry *>(record + 1) + index;
}

// --- definitions: called by the scanner, the grammar and store_parsed_equation ---

// At ":MACRO:": sets the macro flag (parse_state.in_macro) and starts an empty record in the
// reusable buffer, which becomes parse_state.macro_record; notes the error count at that point.
void begin_macro_definition();
// Errors (kind 5) counted since the open definition began: errors of earlier items say
// nothing about this definition.
int macro_definition_errors();
// Index of the entry called name (case, and blank against underscore, do not matter),
// made when new; the first name of a definition also becomes the macro's symbol. -1 when
// no definition is open or the macro name is refused by the symbol table.
int add_macro_entry(char *name);
// Number (1-based) of the input argument called name; 0 when none (units of a definition).
int find_macro_input(const char *name);
// The entry at index of the current record; null outside a definition or past its end.
// Valid until the next add_macro_entry.
tag_macro_entry *macro_entry(uint32_t index);
// The macro symbol of the definition being read, 0 when none.
uint32_t macro_name_symbol();
// A body equation for the entry at index: message 947 for an input, 948 for an entry
// already defined (both kind 5, -1); otherwise marks it defined and returns 0.
int note_macro_entry_defined(int index);
// Marks as defined the output arguments of every macro call with outputs in tree.
void note_macro_call_outputs(const tag_parse_node *tree);
// At ":END OF MACRO:": clears the macro flag, copies the record into the equation heap
// (the macro symbol's units word takes its offset) and checks that the macro's name, its
// outputs and its locals have equations (messages 964, 965, 966, kind 5). 0, or -1 when
// a check failed or no definition was open.
int end_macro_definition();

// The library text of built-in macro number index: *lines receives its lines, the result
// is their count; 0 for a number outside 0 .. 14.
int macro_library_lines(int index, const char *const **lines);

// --- expansion ---

// One pass of expand_macros. Per entry of the macro being instantiated: bound symbol or
// argument node index, and how it binds (-1 an argument expression, 0 a plain symbol,
// n > 0 a local that takes the caller's n subscripts). Also what the pass changed, so that
// a failing pass can take it back.
struct tag_expansion_ctx {
    model_hnd model;
    tag_macro_header *macro;   // scratch copy of the record being instantiated
    uint32_t symbol;           // the calling variable; the instance while its names are made
    uint32_t eq_off;           // the equation record being walked
    int32_t except_pos;        // node index of the calling equation's exception list, 0 = none
    uint32_t *bound;
    int32_t *binding;
    uint32_t subscripts[8];    // of the calling variable's left side
    int32_t n_subscripts;
    uint8_t substitute;
    uint8_t new_record;        // the record walked was made by this pass

    // Book-keeping of the pass.
    struct change {
        uint8_t kind;
        uint32_t a, b, c;
    };
    std::vector<change> changes;
    std::unordered_set<uint32_t> made_records;              // equation records made by the pass
    std::vector<std::pair<uint32_t, uint32_t>> pending;     // (record, symbol) still to walk
    uint8_t link_overflow;     // a copied tree too large for a 16-bit sibling link
    // The record being filled.
    tag_expr_node *dest;
    int32_t dest_used;
    char *literal_cursor;
};

// Expands every macro call and WITH LOOKUP of model, loading library definitions first.
// 0, or -1 when a library definition fails to load (message 961). Errors found while
// expanding are reported and counted; the caller tests the error count. When the pass
// counts an error, every variable and equation it made is removed again and the calls are
// as they were parsed.
int expand_macros(model_hnd model);
// 1 when the tree from node holds a WITH_LOOKUP or MACROCALL node.
int tree_needs_expansion(model_hnd model, const tag_expr_node *node);

// The walkers of one pass (node indexes count from the first node of ctx->eq_off).
void expand_in_tree(tag_expansion_ctx *ctx, int32_t index);
int expand_macro_call(tag_expansion_ctx *ctx, int32_t call_index);
int expand_with_lookup(tag_expansion_ctx *ctx, int32_t definition_index);
// "#" + the context symbol's display name, then (with symbol or text) ">" + that name,
// numbered 001 .. 999 until no symbol has it, and "#"; a scratch text.
char *macro_local_name(tag_expansion_ctx *ctx, uint32_t symbol, const char *text);
void collect_call_subscripts(tag_expansion_ctx *ctx, int32_t left_index);
// Nodes that copy_expansion_nodes writes for the tree from node (siblings included), with
// the bytes of its literal texts added to *literal_bytes.
int32_t count_expansion_nodes(tag_expansion_ctx *ctx, const tag_expr_node *node, uint32_t *literal_bytes);
// Copies the tree from node at ctx->dest[ctx->dest_used]; with except_pos the equation's
// left side is wrapped in an EXCEPT node with a copy of the calling equation's exception
// list. Returns the index of the first node written.
int32_t copy_expansion_nodes(tag_expansion_ctx *ctx, const tag_expr_node *node, int32_t except_pos);
