// Bringing the model window's pending edits into the model before a command uses it.
#pragma once

// strict 0 (lenient): the edits are finished where they can be; 1 unless there is no
// current model. strict non-zero: 0 when the model window's check refuses (its pending
// text does not make a valid model), else 1. 0 without a current model.
int commit_sketch_edits(int strict);

// The callback the current sketch window must pass before the workbench variable changes;
// null with the empty model (the session sets it as the current model changes).
extern int (*view_change_check)();
