// The in-place name entry: without an editor built in, no box is ever open.
#include "engine/classic/sketch_name_entry.h"

int finish_name_entry(classic_window_rec *, int, int) { return 1; }
