// The units services the equation language calls: collecting the unit symbols of a units
// expression into numerator and denominator lists, normalising and interning those lists
// as a units record, the units of Time, preparing a model for units work, and the units
// record of a macro entry at one call. The units check proper builds on these.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_parse_node;
struct tag_expr_node;
struct tag_expansion_ctx;

// Two lists of unit symbols; both sides always have room for `capacity` entries.
struct tag_units_lists {
    uint32_t *numerator;
    uint32_t *denominator;
    int32_t n_numerator;
    int32_t n_denominator;
    int32_t capacity;
};

// Empty lists with room for 12 symbols each (sized memory), and freeing them.
void units_lists_init(tag_units_lists *lists);
void units_lists_free(tag_units_lists *lists);
// Appends sym to side 0 (numerator) or 1 (denominator), growing both sides by 10 beyond
// the longer one when that side is full.
void units_lists_add(tag_units_lists *lists, int side, uint32_t sym);

// Walks a units expression of parse nodes from node (comment and ignored nodes stepped
// over): NAME adds its symbol to the current side; TIMES and MINUS walk their child and
// their next on the same side; DIVIDE its child on the same side and its next on the other;
// LEFT_PAREN its child. Any other node reports "\nBad units node" (kind 10) and gives -1;
// 0 when the walk went through.
int collect_units_symbols(tag_units_lists *lists, const tag_parse_node *node, int side);

// With drop_dimensionless removes units_state.dimensionless_unit from both sides; sorts
// each side by symbol offset; then cancels symbols present on both sides, one occurrence
// from each per match. Returns lists.
tag_units_lists *normalise_units_lists(tag_units_lists *lists, int drop_dimensionless);
// The same over two bare lists, whose counts are updated in place.
void normalise_unit_symbols(uint32_t *numerator, int32_t *n_numerator, uint32_t *denominator,
                            int32_t *n_denominator, int drop_dimensionless);

// The record of the model's list with the same counts and the same symbols in the same
// order, or a new one (8 + 4 x (n + d) bytes) made the head of the list; its offset. 0
// only for a model without units block.
uint32_t units_record_intern(model_hnd model, const tag_units_lists *lists);

// Gives Time the units record of TIME STEP when that record is a single unit (or
// dimensionless); other units of TIME STEP give message 444 (kind 5). Nothing when TIME
// STEP has no units record.
void set_time_units(model_hnd model);

// Prepares a units check of a model: the strict flag (on only when allow_strict is
// non-zero and the model asks for strict units); every unit symbol its own representative,
// then the model's equivalence lines applied in order, a line naming "Dimensionless"
// making its representative the dimensionless unit; without one, the built-in class
// DIMENSIONLESS, DIM, DMNL, 1, FRACTION is applied and its representative (when the model
// uses any of them) is the dimensionless unit; the time unit is the representative of the
// first numerator unit of TIME STEP (0 when TIME STEP has no units).
void units_of_all_equations(model_hnd model, int allow_strict);

// The representative of a unit symbol's equivalence class (kept in the units word of a
// UNITS symbol); the symbol itself when it has none or sym is no unit.
uint32_t unit_representative(model_hnd model, uint32_t unit_sym);

// The units record of a macro entry's units expression (nodes) at one call of the macro
// that ctx instantiates: unit names as they stand, a MACROUNIT entry replaced by the
// units of what the call binds it to (a symbol's declared units, or the units of an
// argument expression), a NAME ending in "$" by the units of the model variable of that
// name. Messages are silenced meanwhile (quiet level 20). 0 when the units cannot be
// determined (an argument whose units are not known from names alone, a bad node) or an
// error was counted.
uint32_t units_record_for_expansion(const tag_expansion_ctx *ctx, const tag_expr_node *units_nodes);
