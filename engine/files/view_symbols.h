// The variables shown on the model's current sketch view, marked for the analysis tools
// that work on a view's variables.
#pragma once

#include "engine/model/model_block.h"

// Sets symbol flag 0x0004 on the variable of every variable word of the current view (the
// view the model's settings name, else the first), with selected_only only on the words
// selected on it. The number of words marked; 0 when none of them shows a variable other
// than the workbench variable (or the model has no view). Flags already set stay.
int mark_current_view_symbols(model_hnd model, int selected_only);
