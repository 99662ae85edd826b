// The key of a reference-mode entry: one variable element named by its symbol and the
// symbols of its subscript elements. Comparing keys, finding the element's value slot,
// its name as text, and a key from a typed name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/files/settings_record.h"

struct tag_var_element {
    uint32_t variable;     // symbol offset; 0 = none
    uint32_t elements[8];  // subscript element symbols, n_elements of them
    int32_t n_elements;
};
static_assert(sizeof(tag_var_element) == 40);
static_assert(offsetof(tag_refmode_slot, n_elements) == offsetof(tag_var_element, n_elements));

// A reference-mode slot begins with its key.
inline tag_var_element *refmode_slot_key(tag_refmode_slot *slot) { return reinterpret_cast<tag_var_element *>(slot); }

// 0 when the keys are equal, else the difference of the first differing field in the order
// variable, element count, elements.
int32_t compare_var_element(const tag_var_element *a, const tag_var_element *b);
// The value slot of the element the key names; 0 when the key does not fit the model (no
// variable with values, another number of subscripts, an element that is not one of its
// dimension's range).
int64_t var_element_slot(model_hnd model, const tag_var_element *key);
// "name" or "name[e1,e2]" in scratch memory; the empty text for no variable.
char *var_element_name(model_hnd model, const tag_var_element *key);
// 1 when text names a variable of the model and every subscript it writes names a symbol;
// key then holds them. 0 otherwise (key may be partly filled).
int32_t set_var_element_from_name(model_hnd model, const char *text, tag_var_element *key);
