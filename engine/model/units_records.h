// Units records: the interned lists of unit symbols that variables' units point to, the
// text of a record, records made from unit names and parsed units expressions, and the
// eight time-unit words of the language file.
//
// Units block (plain handle block units_block of the model; offsets are words):
//   word 5      head of the record list: the record added last, 0 when none
//               (the first word of a 12-byte record reserved by new_model, otherwise unused)
//   record      appended behind; never freed before the model:
//     +0  u32   next       the record added before it, 0 at the end
//     +4  i16   numerator_count    n
//     +6  i16   denominator_count  d
//     +8  n x u32 numerator unit symbols, then d x u32 denominator unit symbols
// Records made from expressions hold each side sorted by symbol offset, with symbols that
// occur on both sides cancelled; n = d = 0 is dimensionless. Identical units share one
// record. Unit names live in a name space of their own: the unit Month is the symbol
// "-Month" of type UNITS (135), whose units_text word holds its one-unit record and whose
// units word the representative of its equivalence class (itself when made here).
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_parse_node;

#pragma pack(push, 4)
struct tag_units_rec {
    uint32_t next;
    int16_t numerator_count;
    int16_t denominator_count;
    // followed by the symbol offsets
};
#pragma pack(pop)
static_assert(sizeof(tag_units_rec) == 8);

// The record at word offset off of the model's units block; null for 0. Valid until the
// block next grows.
tag_units_rec *units_record(model_hnd model, uint32_t off);
// Its numerator symbols, followed directly by its denominator symbols.
inline uint32_t *units_record_symbols(tag_units_rec *rec) { return reinterpret_cast<uint32_t *>(rec + 1); }
// The head of the model's record list, 0 when it is empty or the model has no block.
uint32_t units_list_first(model_hnd model);

// The time-unit words (index 0 year ... 7 second), messages 1824 to 1831, each kept in a
// 400-byte buffer (a longer text is cut to 399 bytes) from engine start to engine end.
void load_time_unit_words();
void free_time_unit_words();
// The word of index 0 to 7; null for any other index or before loading.
const char *time_unit_word(int index);
// "-" followed by the word, in scratch memory; null where time_unit_word is null.
char *time_unit_name(int index);

// Gives the model a unit symbol and a one-unit record for every time-unit word that has
// no record yet. A refused name skips that word.
void add_time_unit_symbols(model_hnd model, int report_unknown);

// The record as text (in scratch memory, at most 1023 characters): the numerator's
// display names joined by "*" ("1" when none), then "/" and the denominator's, in
// parentheses when there are two or more. The empty text for record 0.
char *units_text(model_hnd model, uint32_t units_record_off);

// The record of the single unit name (given without the leading "-"), made with its
// unit symbol when needed. 0 only when the symbol table refuses the name.
uint32_t unit_symbol_record(model_hnd model, const char *name);

// The shared record of a parsed units expression; 0 for a null tree or one holding a
// node that is no units node (reported as an internal error).
uint32_t units_from_expression(model_hnd model, const tag_parse_node *tree);
