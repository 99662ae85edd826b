// Bringing the model window's pending edits into the model before a command uses it.
#pragma once

#include "engine/model/model_block.h"

// strict 0 (lenient): the edits of model's window are finished where they can be; 1 unless
// model is null. strict non-zero: 0 when the model window's check refuses (its pending
// text does not make a valid model), else 1. 0 without a model.
int commit_sketch_edits(model_hnd model, int strict);

// The callback the current sketch window must pass before the workbench variable changes;
// null with the empty model (the session sets it as the current model changes).
extern int (*view_change_check)();
