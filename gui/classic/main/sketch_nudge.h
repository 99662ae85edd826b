// The arrow keys on a selection of the classic sketch: each key moves the selected objects
// one unit, or with Shift makes them one unit wider or taller (narrower, shorter).
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"

// key is the emulated key number (293 left, 294 up, 295 right, 296 down; any other key
// moves by one unit right and down). A run of keys is one undo step. Nothing while the
// tool is the select-only pointer (tool_kind 0) or without a view.
void nudge_sketch_selection(classic_window_rec *record, uint64_t key);
