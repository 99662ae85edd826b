// The classic equation editor, dialog 209: opening it on a variable, showing the current
// equation in its fields, and closing it.
#pragma once

#include <cstdint>

#include "engine/classic/model_window_record.h"
#include "winemu/handles.h"

// Opens 209 on symbol of the record's model; 1 when the edit was accepted.
int open_equation_edit(classic_window_rec *record, uint32_t symbol);
// Loads the current equation of the block in GV.seq_blk into the dialog's fields.
void show_current_equation(winemu::PelgorHandle dialog);
// Ends the classic edit with result: the block goes, the dialog ends.
void close_equation_editor(winemu::PelgorHandle dialog, int result);
