// Storing one variable element's reference-mode points into the model's current
// reference-mode set, finding the entries of a set that no longer fit the model, and
// carrying the entries' keys over to a rebuilt model by name.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/var_element.h"

// The index of the settings' current reference-mode set, or -1 when it holds none.
int32_t current_refmode_set_index(tag_model_settings *s);
void set_current_refmode_set_index(tag_model_settings *s, int32_t index);

// Stores n points (x values, then y values) as key's entry of the current set: the entry
// with this key, else the first entry without points (which takes the key), else a new one
// (the set then grows by room for ten entries). An entry keeps its value area when it is
// large enough. Marks the set edited. The entry's index, or -1 when there is no current
// set or memory ran out (the set then unchanged).
int32_t store_refmode_points(tag_model_settings *s, const tag_var_element *key, const float *x, const float *y,
                             int32_t n);

// Why an entry of a set does not fit the model: 0 it fits; 1 its key names no variable
// element of the model; 2 an earlier entry holds the same element.
struct tag_refmode_problem {
    int32_t entry;
    int32_t reason;
};
// The entries holding points that do not fit, in entry order.
std::vector<tag_refmode_problem> refmode_set_problems(model_hnd model, tag_refmode_set *set);

// Empties an entry: its value area is freed, its point count becomes 0; the key stays.
void empty_refmode_entry(tag_refmode_set *set, int32_t entry);

struct BlockPool;
// to_names 1: every entry of every set of the model's settings has its key replaced by the
// names of its variable and elements ("?" for a symbol of 0), copied into pool (made when
// null); the points stay. Returns the pool, or null (nothing changed) without settings or
// memory. to_names 0: the names are turned back into symbols of the model (0 for a name it
// lacks) and pool is freed; returns null. In between the keys are no keys: the settings
// are handed over from one model to another (reform and clean) and read by no one else.
BlockPool *convert_refmode_set_names(model_hnd model, BlockPool *pool, int to_names);
