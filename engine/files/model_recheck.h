// Checking a model again after an edit made outside its equations (the model settings,
// the classic sketch): the full check that pelgor-cli check runs, then the file name and
// the time stamped into the model's settings.
#pragma once

#include "engine/model/model_block.h"

// Checks model fully, its messages kept quiet (the caller shows the check's state where it
// wants), and stamps file_name (null or empty: none) with the current time into its
// settings record. 1 when the check found a problem (no model, the check failed or counted
// errors), else 0. A model a run holds is left alone by the check and gives 1.
int recheck_model_after_edit(model_hnd model, const char *file_name);
