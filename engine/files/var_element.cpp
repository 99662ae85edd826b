// Reference-mode keys: comparison, value slot, name and parsing.
#include "engine/files/var_element.h"

#include <string>

#include "engine/model/node_codes.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"

int32_t compare_var_element(const tag_var_element *a, const tag_var_element *b)
{
    if (a->variable != b->variable) return static_cast<int32_t>(a->variable - b->variable);
    if (a->n_elements != b->n_elements) return a->n_elements - b->n_elements;
    // The counts are equal by now, and 8 is the size of the elements array. Entries past
    // n_elements are not compared, so whatever is left there cannot make two keys differ.
    for (int i = 0; i < a->n_elements && i < 8; i++)
        if (a->elements[i] != b->elements[i]) return static_cast<int32_t>(a->elements[i] - b->elements[i]);
    return 0;
}

int64_t var_element_slot(model_hnd model, const tag_var_element *key)
{
    const tag_sym_entry *e = sym_entry(model, key->variable);
    if (!e || !e->name || e->type == 0 || e->type > 25) return 0;
    const tag_sub_rec *sub = sub_record(model, e->subscripts);
    // The limit of 8 keeps the loop below inside elements. A key without subscripts needs a record
    // with n_dims 0; the loop is then skipped and the result is first_slot itself.
    if (!sub || sub->n_dims != key->n_elements || key->n_elements > 8) return 0;
    int64_t offset = 0;
    for (int i = 0; i < key->n_elements; i++) {
        const tag_sym_entry *element = sym_entry(model, key->elements[i]);
        if (!element || element->type != FCONST) return 0;
        const tag_range_rec *range = symbol_range_record(model, sub->ranges[i]);
        if (!range) return 0;
        // The position is the element's place within this dimension's range, found by a linear
        // search; -1 means not found yet and also ends the search once replaced.
        int64_t position = -1;
        for (uint32_t k = 0; k < range->n_elements && position < 0; k++)
            if (range->items[k] == key->elements[i]) position = k;
        if (position < 0) return 0;
        // With strides 3 and 1 and positions 1 and 2, the offset becomes 3 * 1 + 1 * 2 = 5, which
        // is added to first_slot.
        offset += sub->strides[i] * position;
    }
    return e->first_slot + offset;
}

char *var_element_name(model_hnd model, const tag_var_element *key)
{
    const char *name = symbol_name_text(model, key->variable);
    std::string text = name ? name : "";
    if (key->n_elements > 0) {
        text += '[';
        for (int i = 0; i < key->n_elements && i < 8; i++) {
            if (i) text += ',';
            const char *element = symbol_name_text(model, key->elements[i]);
            // An element without a name leaves an empty place but keeps its comma, as in "x[,b]",
            // so the later elements stay in position.
            text += element ? element : "";
        }
        text += ']';
    }
    return scratch_strdup(text.c_str());
}

int32_t set_var_element_from_name(model_hnd model, const char *text, tag_var_element *key)
{
    if (!text) return 0;
    // The scan takes a writable text, so it works on a copy and the caller's text is unchanged.
    std::string copy = text;
    tag_var_ref ref{};
    if (!scan_var_name(copy.data(), &ref, 0, 0) || !ref.name || !*ref.name || ref.error) return 0;
    std::string name = ref.name;
    key->variable = find_symbol(model, name.data(), 0);
    if (!key->variable) return 0;
    key->n_elements = ref.subscript_count;
    for (int i = 0; i < ref.subscript_count; i++) {
        std::string element = ref.subscripts[i] ? ref.subscripts[i] : "";
        key->elements[i] = find_symbol(model, element.data(), 0);
        if (!key->elements[i]) return 0;
    }
    for (int i = ref.subscript_count; i < 8; i++) key->elements[i] = 0;
    return 1;
}
