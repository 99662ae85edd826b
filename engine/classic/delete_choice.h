// The Delete question of a classic model window's selection.
#pragma once

#include "engine/classic/model_window_record.h"

// 0 cancelled, 1 from the sketch only, 2 with the variables of the primary words, 3 with
// the variables of every selected word.
int ask_delete_choice(classic_window_rec *record);
