// Checking a model again after an edit made outside its equations (the model settings,
// the classic sketch): the full check that pelgor-cli check runs, then the file name and
// the time stamped into the model's settings.
#pragma once

#include "engine/model/model_block.h"

struct tag_sketch_window;

// Checks model fully, its messages kept quiet (the caller shows the check's state where it
// wants), and stamps file_name (null or empty: none) with the current time into its
// settings record. 1 when the check found a problem (no model, the check failed or counted
// errors), else 0. A model a run holds is left alone by the check and gives 1.
int recheck_model_after_edit(model_hnd model, const char *file_name);

// The classic model window's re-check after an edit of its sketch. Modes below 10 are the
// quick form: the view shown is committed first, the progress line shows message 1275
// meanwhile, and a problem is an invalid model or a
// counted error (mode 0 also a counted warning). Mode 10 and above find no problem and
// show no message (the check still runs, for what it builds). Then the model is stamped with the window's file, and a view the model asks
// to be reloaded (a name changed elsewhere) is loaded again with its scroll position and
// selection. 1 when a problem was found or the window has no model, else 0.
int recheck_model_after_edit(tag_sketch_window *window, int mode);
