// The classic equation editor (template 209): the engine's own modal dialog that edits one
// variable's equations, units, range, group and comment on the edit block in session_equation_edit_slot(),
// and how the classic windows reach it. One editor is open at a time, on the main thread.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int32_t equation_editor_template = 209;

// Opens the editor on symbol of the record's model (0: without a variable). While the
// editor is open it takes the new variable instead and the result is 0. A variable no
// editor may change is reported and refused (0). 1 when the editor was accepted.
int open_equation_edit(classic_window_rec *record, uint32_t symbol);

// The gui_services entry edit_variable_equation of the classic road: the editor over the
// model's window (the active one when no window shows the model). 0 shown, 16 refused.
int classic_edit_variable_equation(model_hnd model, uint32_t symbol);

// Shows the block's current equation in the dialog's fields and its title.
void show_current_equation(winemu::PelgorHandle dialog);

// Ends the edit: the block, its undo copies and history are freed, its slot cleared,
// the dialog's rectangle kept for the next opening, and the dialog ended with result.
void close_equation_editor(winemu::PelgorHandle dialog, int result);

int64_t equation_editor_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
