// The preferences that are texts (folders, tools, the model folder) keep them in the
// engine's string heap and hold only their place in it, 0 for none. These read and set
// them, so that no caller handles the heap's places itself.
#pragma once

#include <cstdint>

#include "engine/runtime/session_record.h"

using pooled_preference_field = uint32_t tag_engine_preferences::*;

// Whether the engine's string heap is there to hold the texts.
bool string_heap_ready();

// The session's text of field; null when none is set, it is empty, or the heap is gone.
const char *pooled_preference(pooled_preference_field field);

// Sets field to text in place of the text before; an empty or null text clears it. spare
// bytes are kept after the text, so that a slightly longer one later fits in its place.
void set_pooled_preference(pooled_preference_field field, const char *text, uint32_t spare = 0);

// Clears field and frees its text.
void clear_pooled_preference(pooled_preference_field field);
