// Variable lists and trees built from a model: the element names of a subscripted
// variable, the variables a tool works on, causes and uses trees walked from expression
// nodes and use lists, and their sorting and filtering by variable kind. Records and
// texts come from scratch memory (tag_var_node, engine/runtime/var_list.h) and are never
// freed one at a time.
//
// Tree building keeps one process-wide collection list and current root (one tree is
// built at a time, on the thread that owns the model). Flag bits used on symbols:
//   0x0002 element selected for display     0x0004 marked for a tool; recursion guard
//   0x0010 already in the current tree       0x2000 passed through (replaced by its own
//                                            causes or uses) unless hidden ones are shown
// Callers clear 0x0010 and 0x0004 (clear_symbol_flags) before building a new tree.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

struct tag_var_node;
struct tag_var_ref;
struct tag_expr_node;

constexpr uint16_t sym_flag_element_selected = 0x0002;
constexpr uint16_t sym_flag_tool_mark = 0x0004;
constexpr uint16_t sym_flag_in_tree = 0x0010;
constexpr uint16_t sym_flag_pass_through = 0x2000;

constexpr int var_ref_max_selection = 8;

// The workbench variable and its subscript selection (a range symbol selects a whole
// range, an element symbol one element) as the model's settings record holds them.
struct tag_workbench_fields {
    uint32_t sym_off;
    uint32_t selection[var_ref_max_selection];
    int32_t n_selection;
};

// The workbench fields of the model's settings record; null when the model has none.
tag_workbench_fields *model_workbench(model_hnd model);

// One name per element combination of the variable ("v[a1,b1]"), the last dimension
// varying fastest, in a new scratch array stored in *names; returns the count. Each
// dimension uses the first unused selection entry of its range family, else its own
// range; a selected single element stands alone except in mode 2; mode 0 keeps only
// elements with flag 0x0002. 0 (names null) when a dimension has no element, unless the
// model passed its check and an element has a value slot in use: then that one name.
int32_t expand_subscript_elements(model_hnd model, uint32_t sym_off, char ***names, int mode);
// Every element combination of the variable in value-slot order, whatever the workbench
// selects (a slider array shows them all); as expand_subscript_elements otherwise.
int32_t expand_all_subscript_elements(model_hnd model, uint32_t sym_off, char ***names);

// The 0-based position of element among the elements of the subscript range (sub-ranges
// give their own elements, in definition order), also before the model check has typed
// the range; -1 when range is no subscript range or does not hold element.
int32_t range_element_position(model_hnd model, uint32_t range, uint32_t element);
// The element symbols of a subscript range in definition order, as its definition lists
// them (sub-ranges give their own elements, numbered runs each of theirs); an equivalent
// range gives those of the range it names. Empty for a symbol that is no range. Writers of
// other formats need them: the range table holds no elements here.
std::vector<uint32_t> range_definition_elements(model_hnd model, uint32_t range);

// Expands a typed reference ("v[a,r]") into element names. parsed may be null (the text
// is then split with scan_var_name on a copy). A reference that cannot be split or
// resolved gives a copy of the text alone (result 1). The workbench fields are put back
// as they were.
int32_t expand_variable_reference(model_hnd model, tag_var_ref *parsed, const char *text, char ***names,
                                  int mode);

// The variables a tool works on, in model: mode 3 every listed variable, 4 the selected
// ones of the current sketch view, 5 all of the view. *root becomes the
// first record (one per element name, symbol = the variable) and *title the list's
// title; the result is the number of records. When no variable qualifies, *root (made
// when null) gets the workbench variable's element names and the result is their count
// (0 when the view held nothing but the workbench variable). Clears flag 0x0004 first.
// kinds is the tool's kind filter (var_list.h).
int32_t list_tool_variables(model_hnd model, tag_var_node **root, int mode, const char **title,
                            const uint8_t *kinds);

// The model's variable named (its workbench variable for null) as a two-name list: *buffer two
// empty texts then the display name twice, *first its second byte, *list the two names.
// 1; 0 with message 2011 (kind 8) when the variable is unknown.
int variable_name_pair(model_hnd model, const char *name, char **buffer, char **first, char ***list);

// The list reordered by value slot: string variables, test inputs and constraints (in
// their order) then lookups go last; records sharing a slot become one; records whose
// slot is in exclude are dropped (lookups only when exclude ends with a lookup, the
// others when it ends with another resolved type). Unchanged when a record of list or
// exclude cannot be resolved, or the list has fewer than two records; null when all go.
tag_var_node *sort_var_list(model_hnd model, tag_var_node *list, tag_var_node *exclude);
// Sorts the children of root, and theirs, with sort_var_list.
void sort_var_tree(model_hnd model, tag_var_node *root);

// Removes, at every level below root (deepest first), records of model whose variable
// kind the filter kinds does not show: one with children is replaced by them (marked
// spliced), one without is dropped.
void flatten_var_tree(model_hnd model, tag_var_node *root, const uint8_t *kinds);

// Which arguments a causes walk follows besides the plain ones: the rate (first) argument
// of INTEG and the delays, and their initial arguments (and INITIAL's); and whether a macro
// call of an expanded model stands for its own outputs (macro_internals, the "show macro
// internals" preference) or is walked through to what they use. The calling tool chooses
// them for each walk.
struct tag_causes_walk {
    bool rates;
    bool initials;
    bool macro_internals;
};

// The preference the tools' lists follow for macro_internals.
bool macro_internals_shown();

// Fills node's children with the variables its variable's equations use (depth 1), or
// applies itself with depth - 1 to every child not marked repeated.
void build_causes_level(model_hnd model, tag_var_node *node, int depth, tag_causes_walk walk);
// The same with the variables that use node's variable (the use lists of a checked model);
// without macro_internals a macro's hidden variable gives way to its own users.
void build_uses_level(model_hnd model, tag_var_node *node, int depth, bool macro_internals);

// Appends a record for every variable the expression refers to to the collection list,
// leaving out the current root; a variable already in the tree gives a record marked
// repeated. Nothing without a model.
void mark_used_symbols(model_hnd model, const tag_expr_node *node, tag_causes_walk walk);

// Writes through docprintf one line per variable of model's equation, the left-hand variable
// first and then each distinct variable of the right side: "name  -->  units".
void list_equation_units(model_hnd model, const tag_expr_node *equation);
