// The options dialog of the current arrow of a classic sketch.
#pragma once

#include "engine/classic/model_window_record.h"

// 1 when changed, 0 cancelled or not opened.
int arrow_options_dialog(classic_window_rec *record);
