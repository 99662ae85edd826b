// The selected value slot of a variable and its type for the live sliders.
#include "engine/files/selected_slot.h"

#include "engine/model/node_codes.h"
#include "engine/model/subscript_ranges.h"
#include "engine/sim/test_inputs.h"

namespace {
// Finds the one value slot a subscripted variable stands for: its first slot plus, for each range,
// the chosen element's place times that dimension's stride. The slider query starts from that slot
// and type, then lets the test input marks and table override the type while test inputs are in
// force.
constexpr uint16_t element_chosen = 0x0002;
constexpr int last_value_type = 25;
constexpr int not_adjustable = 8;
}  // namespace

int selected_value_slot(model_hnd model, uint32_t symbol, int64_t *slot, tag_selected_elements *chosen)
{
    tag_sym_entry *e = sym_entry(model, symbol);
    if (!e) return -1;
    int64_t offset = 0;
    int32_t n_dims = 0;
    tag_sub_rec *sub = symbol_sub_record(model, symbol);
    if (sub && sub->n_dims > 0) {
        n_dims = sub->n_dims > 8 ? 8 : sub->n_dims;
        for (int32_t d = 0; d < n_dims; d++) {
            if (chosen) chosen->elements[d] = 0;
            tag_range_rec *range = symbol_range_record(model, sub->ranges[d]);
            for (uint32_t k = 0; range && k < range->n_elements; k++) {
                uint32_t element = range->items[k];
                tag_sym_entry *el = sym_entry(model, element);
                if (!el || !(el->flags & element_chosen)) continue;
                if (chosen) chosen->elements[d] = element;
                // With stride 4, a chosen element at place 2 adds 8. If no element carries the
                // flag, the dimension adds 0, which is its first element.
                offset += static_cast<int64_t>(k) * sub->strides[d];
                break;
            }
        }
    }
    *slot = e->first_slot + offset;
    if (chosen) {
        chosen->symbol = symbol;
        chosen->n_dims = n_dims;
    }
    int type = e->type;
    tag_model_block *head = model_head(model);
    int64_t n_slots = head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
    // The slot is checked against levels plus auxiliaries before it indexes the per-slot types. A
    // symbol type above 25 is returned as it is.
    if (type <= last_value_type && head && head->slot_types && *slot >= 0 && *slot < n_slots) type = head->slot_types[*slot];
    return type;
}

int slider_value_type(model_hnd model, uint32_t symbol, int64_t *slot)
{
    int type = selected_value_slot(model, symbol, slot, nullptr);
    const tag_test_input_marks &marks = test_input_marks();
    if (!(marks.flags & test_inputs_in_force) || type > last_value_type || *slot < 0 || *slot >= marks.n_slots ||
        marks.shown[*slot] == 0)
        return type;
    tag_test_input_head *table = test_input_table();
    // Searches downwards, so the highest-numbered entry for a slot decides. Entry 0 is not looked
    // at.
    for (int32_t i = table ? table->count - 1 : 0; i >= 1; i--) {
        const tag_test_input_entry *entry = test_input_entry(i);
        if (entry->slot == *slot) return entry->function == test_input_slider ? CONSTANT : not_adjustable;
    }
    return not_adjustable;
}
