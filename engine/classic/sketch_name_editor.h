// Names typed on the classic sketch: the in-place editor over a word, the click on a
// variable word, the equation editor from the sketch, and placing an existing variable.
#pragma once

#include <cstdint>

#include "engine/classic/model_window_record.h"
#include "winemu/handles.h"

// Opens the name editor at the sketch point (x, y) on word (its object index), or with word
// 0 for a new name (of the current object when that is a valve). value and slot are for a
// value editor (null and 0 for a name).
void open_name_editor(classic_window_rec *record, int32_t x, int32_t y, int word, double *value, int slot);
// A click that selected the current variable word.
void sketch_variable_click(classic_window_rec *record);
// Opens the equation editor for the current object: its result (2 when the run should start
// again), 0 when nothing opened.
int edit_variable_at_click(winemu::PelgorHandle window, classic_window_rec *record);
// The Existing Variable tool's placement at (x, y).
void place_existing_variable(classic_window_rec *record, int32_t x, int32_t y);
