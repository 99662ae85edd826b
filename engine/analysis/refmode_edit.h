// Editing one variable element's reference mode in the lookup edit buffer: the time axis
// from the model's control variables, loading the current set's entry, storing the edited
// points back and checking the set, asking the user about entries that no longer fit, and
// snapping a time to TIME STEP.
#pragma once

#include <cstdint>

#include "engine/files/var_element.h"
#include "engine/model/model_block.h"

// INITIAL TIME, FINAL TIME and TIME STEP as numbers; 0, 100 and 0 where the model gives
// none (a missing variable, or one whose equation is not a number).
struct tag_refmode_time {
    double initial = 0, final = 100, step = 0;
};
tag_refmode_time refmode_time_axis(model_hnd model);

// A time on a whole number of steps from xmin, half a step rounding up; x itself without
// a step above 0 or beyond a hundred thousand steps.
double snap_to_time_step(double x, double xmin, double xstep);

// The reference mode being edited, while lookup_edit.refmode is 1.
struct tag_refmode_edit {
    model_hnd model = nullptr;
    tag_var_element key{};
};
extern tag_refmode_edit refmode_edit;

// Loads the buffer for key: time from INITIAL TIME to FINAL TIME by TIME STEP, values 0 to
// 100, then the points of key's entry in the current set (the value axis then fits them).
// Without an entry, or without a current set, the buffer holds no points.
void load_refmode_edit(model_hnd model, const tag_var_element *key);

// Stores the buffer's points as key's entry of the model's current set, marks the set
// edited and, once the model has been checked, asks about every entry that names no value
// of the model or the same one as an earlier entry (fix_refmode_entry). 1 stored; 0 when
// there is no current set or memory ran out (the set then unchanged).
int store_refmode_edit(model_hnd model, const tag_var_element *key);

// Asks whether the bad entry (reason: why it does not fit) is to be removed. Yes (also the
// answer in quiet mode) empties it; No asks for another variable, which replaces the key
// when it names one of the model (1: the entry is to be checked again); anything else
// empties it. 0 when the entry was emptied.
int fix_refmode_entry(model_hnd model, tag_refmode_set *set, int32_t entry, const char *reason);

// Edits key's reference mode in the lookup dialog: a current set is made first (its name
// asked for when the model has none). 1 stored, 0 cancelled (the set is marked edited),
// -1 when no set could be made (nothing is shown). toolkit_gui: the caller's program runs
// the toolkit windows, whose lookup panel makes the set itself.
int edit_reference_mode(model_hnd model, const tag_var_element *key, bool toolkit_gui);
