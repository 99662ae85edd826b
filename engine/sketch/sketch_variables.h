// Deleting, merging and renaming model variables from the sketch: the variables that used
// a deleted one are rewritten without it (or, in a merge, to use the replacement), and
// the words that show it go (or become shadow words of the replacement).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

struct tag_sketch_edit;
struct tag_sketch_view;

// Deletes the variables, or merges them into replacement when it is not 0. Without an edit
// record the engine's current model is used and the user confirms first. Time and the
// four time control variables are reported (message 1271) and refuse the whole call, or
// with skip_protected are left out. 1 when done; 0 when refused or not confirmed, and
// then nothing changed.
int delete_model_variables(tag_sketch_edit *edit, const uint32_t *symbols, int count, uint32_t replacement,
                           int skip_protected);

// In one view, every word of the symbols goes (with the valve whose flow it names), or
// with a replacement shows the replacement as a shadow word.
void drop_symbol_words(tag_sketch_view *view, const uint32_t *symbols, int count, uint32_t replacement);
// drop_symbol_words on every view of the model except index (all_but) or only on it.
void drop_symbol_words_in_views(model_hnd model, const uint32_t *symbols, int count, uint32_t replacement,
                                int index, int all_but);

// The variables whose equations refer to sym, in symbol order.
std::vector<uint32_t> list_variable_users(model_hnd model, uint32_t sym);
// In every equation of variable, references to old_sym (names, subscripted names, stored
// equation text) become new_sym.
void replace_symbol_in_equations(model_hnd model, uint32_t variable, uint32_t old_sym, uint32_t new_sym);

// Renames the variable; the equations that use it are read again with the new name. 1, or
// 0 when the name is empty or belongs to another symbol (a change of case alone is a
// rename of the same symbol).
int rename_variable_from_sketch(tag_sketch_edit *edit, uint32_t sym, const char *new_name);
