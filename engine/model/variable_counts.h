// How many variables of each kind a model holds, counted as its modeller counts them: by
// the kind its last check gave each, neither Time nor the four time settings (INITIAL TIME,
// FINAL TIME, TIME STEP, SAVEPER) that every model carries, and no lookup a WITH LOOKUP
// keeps for itself.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_variable_counts {
    int32_t n_levels;
    int32_t n_auxiliaries;  // flows and games among them: what is computed at every step
    int32_t n_data;
    int32_t n_initials;
    int32_t n_constants;
    int32_t n_lookups;
};

// The counts of model; all 0 for a null model. Meaningful once the model passed its check
// (before it, a variable's kind may still be unknown and it is then counted nowhere).
tag_variable_counts count_model_variables(model_hnd model);
