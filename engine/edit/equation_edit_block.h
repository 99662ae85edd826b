// Filling an equation edit block (engine/model/edit_block.h) with one variable's
// equations, units, comment and uses as texts, and the starting text of a variable that
// has no equation yet. Headless: the editors and the XMILE export call the same loader.
// Nothing here enters a name into the model.
#pragma once

#include <cstdint>

#include "engine/edit/equation_tokens.h"
#include "engine/model/edit_block.h"
#include "engine/model/model_block.h"

// A new empty edit block: the block header, then a zeroed tag_seq_head. Null when out of
// memory.
tag_hblk_head **edit_block_create();

// The block a slot holds (a handle value, as edited_block() holds one); null for a null or
// empty slot.
tag_hblk_head **edit_block_of(const intptr_t *slot);

// Frees the block in *slot (a handle value, as edited_block() holds one) with the undo copies
// and history its header owns, and clears the slot.
void edit_block_free(intptr_t *slot);

// Fills the block in *slot (made by edit_block_create) for symbol: the uses list and its
// flags, the comment, one text per equation that is no A FUNCTION OF placeholder (a
// starting text when there is none), the equation array and the units. header is the
// caller's working copy of the block's header: it receives the offsets and counts and the
// caller copies it into the block afterwards. A symbol marked for redefinition or deleted
// is reported and loaded all the same. The output channel is left set for the units
// (indent 0).
void load_variable_into_edit_block(model_hnd model, uint32_t symbol, tag_seq_head *header, intptr_t *slot);

// The starting text of the header's variable (display name, then by its drawn kind an
// INTEG of its flows, " :", " ()" or " ="), ending in a line feed. New scratch text.
char *default_equation_text(model_hnd model, const tag_seq_head *header, const uint32_t *uses, const uint8_t *flags);

// For a variable drawn as a level whose text is "name = INTEG(terms, ...": the terms
// replaced by the flow list of its drawn rates (names after a minus become outflows, set
// in flags), and header->rewritten set to 1. The text unchanged in every other case. New
// scratch text or text itself.
const char *complete_level_flows(model_hnd model, tag_seq_head *header, const uint32_t *uses, uint8_t *flags,
                                 const char *text);

// Prints through the output channel the drawn rates among uses[1..count-1]: inflows
// joined by "+", then each outflow preceded by "-"; no blanks.
void print_level_flows(model_hnd model, const uint32_t *uses, const uint8_t *flags, uint32_t count);

// Reads the subscript list of sub from reader, just after its "[": each range in order,
// each followed by one separator, the last by "]". The token after the "]", or a token
// of code 0 on any mismatch.
tag_equation_token skip_subscript_list(model_hnd model, const tag_sub_rec *sub, equation_token_reader &reader);
