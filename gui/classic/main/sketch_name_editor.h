// What a click on a variable word of the classic sketch starts: the in-place edit box for
// a new name, a new name for a word or a constant's value; the clicked variable made the
// workbench variable; the equation editor on it; and the Existing Variable tool's word of
// a variable the model already has.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// Opens the edit box centred on the sketch point (x, y): over word (an object index; 0 for
// a new name, which goes to (x, y)) showing its variable's name, or, with value, under the
// word showing the number, selected. slot is the value slot of the word's variable that
// the number goes into when committed (in the run's values as they are then), or -1 when
// it goes back into *value itself. A word that is no variable word opens nothing; so does
// the name of Time (message shown). The box fits into the sketch's client area. Closing
// it is finish_name_entry's.
void open_name_editor(classic_window_rec *record, int32_t x, int32_t y, int word, double *value, int slot);

// The current word's variable becomes the workbench variable (status bar text included);
// in a library window its comment is shown instead. Nothing for an object that is no
// variable word or one shown from the background.
void sketch_variable_click(classic_window_rec *record);

// A click on the current word to edit its variable: 0 nothing or the equation editor
// (editing), 1 the lookup dialog (a lookup in set-up or live mode) or a value or workbench
// action during a run, 2 the value editor was opened, -1 a workbench click in the live mode.
int edit_variable_at_click(winemu::PelgorHandle window, classic_window_rec *record);

// The equation editor on word's variable (a boxed word without a type yet is taken as a
// level). Opens nothing while no equation editor is installed.
void open_equation_editor_for_object(winemu::PelgorHandle window, classic_window_rec *record, int word);

// The Existing Variable tool at sketch point (x, y): the user picks a variable, which gets
// a shadow word there, or with Shift its own word with its causes brought in below it. One
// undo step. Refusals (no variable, Time or a variable already placed with Shift) are
// shown and change nothing.
void place_existing_variable(classic_window_rec *record, int32_t x, int32_t y);
