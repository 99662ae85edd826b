// The input/output object dialog: not offered yet, so nothing opens.
#include "engine/classic/io_object_dialog.h"

int run_io_object_dialog(classic_window_rec *, int) { return 0; }
