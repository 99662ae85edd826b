// Slot kinds and single definitions: after the constants and lookups are filled, every
// variable's value slot gets the kind of the equation that computes it (the slot kind
// bytes that the ordering, the run set-up and the save step read), and a variable without
// subscripts must have exactly one equation.
#pragma once

#include "engine/model/model_block.h"

// Writes the slot kind bytes of model; 492 (kind 5) for a variable with more than one
// equation. Allocates check_state.slot_scratch (scratch memory) for the largest element
// count.
void check_element_coverage(model_hnd model);
