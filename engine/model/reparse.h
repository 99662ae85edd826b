// Parsing one variable's equations again from texts: the save path of the equation
// editors (with the A FUNCTION OF fallback and the error position written back into the
// editor's block), the sketch's A FUNCTION OF rebuild, and the rebuild of a variable's
// equations from their stored text after a rename. Every entry starts from a cleared
// parser state and reads its text as in-memory lines of the line input.
//
// Edit block (a plain handle block made by an equation editor; GV.seq_blk holds it while
// the editor is open). The record starts at word 5, behind the block header; texts and
// lists lie in the same block, at word offsets from its start:
//   0   u32 sym_off          variable being edited
//   4   i32 n_inputs         A FUNCTION OF inputs
//   8   u32 inputs_off       u32 symbol array, n_inputs long (0 entries are skipped)
//   12  i32 n_texts          equation texts
//   16  u32 texts_off        u32 array of n_texts text offsets
//   20  u32 units_off        units text, 0 when none
//   24  i32 not_parsed       1 after an error, or when stored as an A FUNCTION OF form
//   28  i32 error_index      equation of the error; -1 for the units part
//   32  i32 error_column     characters from the start of that text
//   36  u8  function_of      set when there is no equation text
//   37  u8  spare
//   38  u8  later_error      the error lies in an equation after the first
//   39  u8  spare
//   40  the editors' own fields
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/model_block.h"

struct tag_seq_record {
    uint32_t sym_off;
    int32_t n_inputs;
    uint32_t inputs_off;
    int32_t n_texts;
    uint32_t texts_off;
    uint32_t units_off;
    int32_t not_parsed;
    int32_t error_index;
    int32_t error_column;
    uint8_t function_of;
    uint8_t spare_37;
    uint8_t later_error;
    uint8_t spare_39;
};
static_assert(sizeof(tag_seq_record) == 40);
static_assert(offsetof(tag_seq_record, function_of) == 36);
static_assert(offsetof(tag_seq_record, later_error) == 38);

constexpr uint32_t seq_record_off = 5;  // word of the block where the record starts

// Parse error codes with a fixed meaning here.
constexpr int parse_error_wrong_name = 1030;  // a text does not begin with the variable
constexpr int parse_error_in_equation = 1020; // always placed in the equation text

// The record of an edit block; null for a null block.
tag_seq_record *seq_record(tag_hblk_head **block);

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
