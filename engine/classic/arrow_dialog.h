// The arrow options dialog of a classic model window (template 214), for the window's
// current arrow.
#pragma once

#include "engine/classic/model_window_record.h"

// 1 OK, 0 cancelled or no dialog.
int arrow_options_dialog(classic_window_rec *record);
