// The one check of a model part loaded from a run data or binary model file before anything
// follows its references: every offset and count that the model store, the check, the
// writers and the simulator take from the file is tested against the block it points
// into, so that a damaged file is refused instead of being followed.
#pragma once

#include "engine/model/model_block.h"
#include "engine/runtime/hblk.h"

// Whether the model's references all land where they must: the ordered list on entry
// starts; each entry's name, subscript record, equations, stored texts, units records,
// comment, group and options; the chains of subscript, units and option records (whole
// records, no cycles); every equation's nodes (known kinds, sibling and child links that
// stay inside their record and form a tree, leaf symbols on entry starts, literal texts
// ending inside the record); the macro records; and the free lists of its heaps (see
// loaded_heap_sound). Reads only; reports nothing.
bool loaded_model_sound(model_hnd model);

// Whether Time's equation, in a sound model whose names can be looked up, is the model
// store's own: the integral of the number 1 from INITIAL TIME. A run bounds its steps by
// TIME STEP on that ground, and another rate stored there would have Time crawl or stand
// and the run go on for ever. Reads only; reports nothing.
bool loaded_time_sound(model_hnd model);

// Whether the free list of a heap block read from a file in the current layout is one the heap functions can
// walk: ascending links inside the block, each free chunk ending before the next, and
// the end sentinel last. True for a plain block. Reads only; reports nothing.
bool loaded_heap_sound(tag_hblk_head **block);
