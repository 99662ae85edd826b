// The overrides of the live mode as the user set them: one entry per value slot, kept apart
// from the test-input table the runs read. The main thread edits this list at any time; the
// live worker copies it into the test-input table at the start of a run, so the table never
// moves or changes while a run evaluates it.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "engine/sim/test_inputs.h"

// A copy of the override of slot, or false (out untouched) when the slot has none. An entry
// with function 0 exists but drives nothing.
bool live_override_get(int64_t slot, tag_test_input_entry *out);
// Stores entry as the override of entry.slot (made when missing) and marks the list changed.
void live_override_set(const tag_test_input_entry &entry);
// The number of entries whose function is not 0.
int live_overrides_in_force();
// Forgets every override; the next run's table is emptied.
void live_overrides_clear();

// The function of the override of the first value slot of variable sym of model (the
// element a sketch word of the variable shows); 0 when it has none.
uint32_t live_override_function_of(model_hnd model, uint32_t sym);
// Whether an override of function shows its variable's behaviour in place of a slider:
// every test input of time does; the slider kind and 0 (no override) keep the slider.
bool override_shows_behaviour(uint32_t function);

// On the run's thread before a live run: when the list changed since the last call, the
// test-input table becomes the list's active entries and the per-slot marks are rebuilt for
// n_slots slots of types. 1, or 0 when memory ran out (the run then has no test inputs).
int live_overrides_sync(int64_t n_slots, const uint8_t *types);
