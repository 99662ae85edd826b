// The Delete question of a classic model window (template 248): whether the selected
// objects go from the sketch alone or with the variables of their words.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

constexpr int32_t delete_choice_template = 248;

// Asks about the selection of the record's view. 0 cancelled (at once while the window's
// sketch is locked), 1 the objects only, 2 with the variables of the primary words, 3 with
// the variables of every word: the choices delete_selection takes.
int ask_delete_choice(classic_window_rec *record);

// The dialog's procedure over the kinds found in the selection (delete_choice_bits).
int64_t delete_choice_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
