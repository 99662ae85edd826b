// The input/output object dialog of a classic model window (template 261).
#pragma once

#include "engine/classic/model_window_record.h"

// The dialog of input/output object object of the record's view: 1 OK, 0 cancelled or no
// dialog.
int run_io_object_dialog(classic_window_rec *record, int object);
