// Uses tables and value slots of a model check: which variables use each symbol (read by
// the causes and uses tools and the ordering), the warnings about used supplementary and
// unused variables, the removal of unused generated ranges and bare data symbols, and the
// numbering of the value slots by which every run array is laid out.
//
// Uses table: a plain handle block (model block byte 112), made anew by every check. For
// each symbol with users one counted array:
//   word 0          number of users c
//   words 1 .. c    the user symbols, in the order in which they were recorded
// The symbol's uses word then holds the array's word offset (0 = no users). While the
// equations are walked the same word holds the chain of user records that the reference
// walk builds (newest first).
//
// Value slots: slot 0 is TIME; the level elements follow from slot 1; then the auxiliary
// block (auxiliaries, initials, data, constants and time bases). Lookups, string
// variables and ranges are numbered apart: the value-slot word holds the lookup number,
// the string number or the range index.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// The users of sym: the count, and in *users the address of the first user symbol (valid
// until the uses table next grows); 0 when it has none or no table exists.
uint32_t symbol_users(model_hnd model, uint32_t sym, const uint32_t **users);

// Builds the uses table, warns about used supplementary variables (490) and unused
// variables (491) unless an error has been counted, and deletes unused generated ranges and
// data symbols without an equation (purging the model's symbol list). A name without an
// equation that only subscript range definitions list becomes an element (FCONST) and
// stays, so that the definitions keep their element names.
void build_uses_tables(model_hnd model);

// Numbers the value slots of all variables and stores the model's slot counts: levels
// (slot 0 included), auxiliaries, lookups, stateful slots and string slots.
void assign_value_slots(model_hnd model);

// Numbers the string variables alone and stores the string slot count.
void assign_string_slots(model_hnd model);
