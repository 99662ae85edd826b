// The arrow dialog: without it built in, nothing opens.
#include "engine/classic/arrow_dialog.h"

int arrow_options_dialog(classic_window_rec *) { return 0; }
