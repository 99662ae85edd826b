// Resolving a variable reference written as text (a name with element names in brackets)
// to its symbol, type and value slot; the embedded lookup of a WITH LOOKUP variable;
// clearing flag bits on every symbol; and the model's comment texts as plain text.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_var_ref;

// The type code of the referenced variable, or 0 when the reference does not resolve
// (nothing is reported). The value position goes to *out_slot, which may have been
// written even when 0 is returned. parsed, when given, replaces text (its texts are
// normalised in place). allow_range lets a subscript position name a range, standing for
// its selected element. mode 1 reports data variables behind a constant (message 1833,
// kind 3) once the model is checked; mode 2 also replaces a WITH LOOKUP variable by its
// lookup.
int var_slot_from_name(model_hnd model, const char *text, tag_var_ref *parsed, int64_t *out_slot, int allow_range,
                       int mode);

// The lookup symbol that the variable's WITH LOOKUP equation carries, or 0.
uint32_t embedded_lookup_of(model_hnd model, uint32_t sym);

// Clears bits in the flags of every symbol of the ordered list.
void clear_symbol_flags(model_hnd model, uint16_t bits);

// The comment-pool text at offset, converted from a rich-text document to plain text
// unless the toolkit GUI asks for it as stored (plain 0). Never null.
const char *model_text_at(model_hnd model, uint32_t offset, int plain);
const char *display_name_text(model_hnd model, uint32_t offset, int plain);  // = model_text_at

// The symbol of a name with subscript elements, and the value slot of that element in
// *out_slot; 0 when the name or an element is unknown, an element belongs to another
// range, or the counts differ.
uint32_t symbol_slot_of_element(model_hnd model, tag_var_ref *parsed, int64_t *out_slot);
// The same for a reference given as text; 0 also when the text does not parse.
uint32_t find_run_element(model_hnd model, const char *text, int64_t *out_slot);
