// Which value slot a sketch shows for a variable: the slot of the subscript elements chosen
// for each of its ranges, and the type under which the live sliders see it while test
// inputs drive slots.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

// The symbol and the chosen element of each dimension.
struct tag_selected_elements {
    uint32_t symbol;
    int32_t n_dims;
    uint32_t elements[8];  // 0 where no element of the range is chosen (the first counts)
};

// The variable's type (its per-slot type when it is 25 or below) and, in *slot, its first
// slot plus, for each dimension, the chosen element's place times the dimension's stride.
// An element is chosen when bit value 2 of its symbol flags is set. -1 for no variable.
int selected_value_slot(model_hnd model, uint32_t symbol, int64_t *slot, tag_selected_elements *chosen);

// The type as the live sliders see it: while test inputs are in force, a slot that is not
// shown on the view or is driven is 23 (a slider holds it: function 648) or 8 (a level:
// not adjustable); otherwise the type of selected_value_slot.
int slider_value_type(model_hnd model, uint32_t symbol, int64_t *slot);
