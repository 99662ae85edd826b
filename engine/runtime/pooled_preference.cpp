/*
 * Turns a preference's stored offset into text and back, through the engine's string heap. An
 * offset means nothing without its heap, so each function tests string_heap_ready before relying
 * on one.
 */
#include "engine/runtime/pooled_preference.h"

#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"

bool string_heap_ready() { return GV.engine_strings && *GV.engine_strings; }

const char *pooled_preference(pooled_preference_field field)
{
    uint32_t off = session_preferences().*field;
    if (off == 0 || !string_heap_ready()) return nullptr;
    const char *text = hblk_text(GV.engine_strings, off);
    return *text ? text : nullptr;
}

void set_pooled_preference(pooled_preference_field field, const char *text, uint32_t spare)
{
    uint32_t &off = session_preferences().*field;
    if (!string_heap_ready()) off = 0;  // a place in a heap that is gone names nothing
    off = hblk_heap_replace_string(engine_string_heap(), off, text, spare);
}

void clear_pooled_preference(pooled_preference_field field)
{
    uint32_t &off = session_preferences().*field;
    if (off && string_heap_ready()) hblk_heap_free(GV.engine_strings, off);
    // Zeroed even when the heap is gone and nothing can be freed, so no stale place remains.
    off = 0;
}
