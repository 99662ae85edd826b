// The in-place name entry of the classic sketch: committing or rejecting the name typed in
// the edit box over a word.
#pragma once

#include "engine/classic/model_window_record.h"

// Closes the open name box, taking its name (mode as the caller's commit mode; restore_tool
// puts back a one-shot tool). 1 closed, 0 the name was rejected and the box stays open;
// with no box open: 1.
int finish_name_entry(classic_window_rec *record, int mode, int restore_tool);
