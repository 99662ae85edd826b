// Parsing one variable's equations again from texts: the save path of the equation
// editors (with the A FUNCTION OF fallback and the error position written back into the
// editor's block), the sketch's A FUNCTION OF rebuild, and the rebuild of a variable's
// equations from their stored text after a rename. Every entry starts from a cleared
// parser state and reads its text as in-memory lines of the line input.
// The editors' edit block has the layout of edit_block.h; the save path reads its
// variable, uses list, equation texts and units text and records where a parse failed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/edit_block.h"
#include "engine/model/model_block.h"

// Parse error codes with a fixed meaning here.
constexpr int parse_error_wrong_name = 1030;  // a text does not begin with the variable
constexpr int parse_error_in_equation = 1020; // always placed in the equation text

// Parses the equations of the block's variable. keep 0 replaces the variable's
// equations, units text and units; keep 1 leaves the old equation records to the caller
// (the editor frees or restores them). Returns 0, a parse error code (1000 or more) or
// 1030 (a text that does not begin with the variable). On failure the variable keeps the
// equations, units and type it had and the block records the error position. A variable
// without equation text is stored as "name=A FUNCTION OF(inputs)" with the block's
// not-parsed flag set.
int parse_edit_block(model_hnd model, tag_hblk_head **block, int keep);

// Parses every equation of text, each of which must begin with the name of sym; new
// names are refused meanwhile. The code of the last item (0 at the end), a parse error
// code, or 1030 for an item that does not begin with sym's name. The symbol's type is
// cleared first.
int parse_symbol_equations_text(model_hnd model, const char *text, uint32_t sym);

// Rebuilds sym's equations from their stored texts, so that renamed variables are
// referred to by their new names. 1 on success; 0 when an equation no longer parses, and
// then the old equations, units text and range stay exactly as they were.
int reparse_symbol_equations(model_hnd model, uint32_t sym);

// Puts a saved type byte and first equation back into a symbol entry.
void restore_symbol_definition(tag_sym_entry *entry, uint8_t type, uint32_t first_equation);
