// Causes of a variable as its equations use them, and the rewrite of an equation when the
// sketch adds or removes a cause: an equation that no longer fits its causes becomes an A
// FUNCTION OF equation listing them, and the old equations are kept as text after it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

struct tag_sketch_edit;

// Cause flag bits.
constexpr uint8_t cause_negated = 0x01;       // first met with odd negation; "-name" in A FUNCTION OF
constexpr uint8_t cause_initial_only = 0x02;  // first met inside an initial value

// A variable (position 0) and its causes (positions 1 on), with one flag byte each.
struct tag_cause_list {
    std::vector<uint32_t> symbols;
    std::vector<uint8_t> flags;
    bool has_number = false;   // an A FUNCTION OF equation carried a number argument
    uint32_t number_bits = 0;  // its 32-bit float
    int size() const { return static_cast<int>(symbols.size()); }
    int find(uint32_t sym) const;  // position, or -1
};

// Lists the causes of sym, sorted by name from position 1; with drop_initial_only, causes
// met only in initial values are left out; with skip_ignored, :IGNORE: parts are not
// walked. Returns the list size (1 + causes); 0 for a symbol that does not exist.
int list_variable_causes(model_hnd model, uint32_t sym, tag_cause_list *list, int skip_ignored,
                         int drop_initial_only);
// The same walk in equation order, :IGNORE: parts included, nothing dropped.
int list_variable_causes_unsorted(model_hnd model, uint32_t sym, tag_cause_list *list);

// Change codes of build_a_function_of_eq.
constexpr int change_rebuild = 0;
constexpr int change_add = 1;
constexpr int change_remove = -1;
constexpr int change_add_keep = 2;      // first try to keep the equation as written
constexpr int change_remove_keep = -2;
constexpr int change_add_unless_restored = 3;

// Adds (change > 0) or removes (change < 0) other as a cause of sym, or rebuilds sym's
// equation from its causes (change 0). The equation stays as written when the keep codes
// ask for it and it still uses exactly the expected causes; otherwise it becomes A
// FUNCTION OF the expected causes and its old equations follow as text. flag gives the
// new cause's flag (cause_negated writes it with a minus sign); number, when given,
// replaces the number argument. 1 when handled; 0 when refused (zero symbol, a change
// without other, a deleted or nameless variable, a cause already there while an edit
// record is given, a variable removed from its own causes), the model unchanged.
int build_a_function_of_eq(tag_sketch_edit *edit, uint32_t sym, int change, uint32_t other, int flag,
                           const float *number);

// Makes sym's first equation "sym = A FUNCTION OF(...)" over list positions 1 on (with
// the number first when given). The caller has freed sym's equations. The list size, or 0
// when out of memory.
int make_function_of_equation(model_hnd model, uint32_t sym, const tag_cause_list &list, const uint32_t *number_bits);

// Adds a new variable to the edit's model with an A FUNCTION OF equation without
// arguments. The new symbol, or 0 when the name is refused or taken by another variable.
uint32_t add_sketch_variable(tag_sketch_edit *edit, const char *name);

// True when sym's equation is an A FUNCTION OF list of its causes followed by the equation
// it replaced, kept as text: its causes changed on the sketch (a new arrow or flow into
// it, a cause deleted) and the user has yet to keep that equation or change it.
bool equation_to_review(model_hnd model, uint32_t sym);
// The variables of model with an equation to review, in name order.
std::vector<uint32_t> variables_to_review(model_hnd model);

// Frees every equation of sym (records and stored texts) and empties its chain.
void free_symbol_equations(model_hnd model, uint32_t sym);
