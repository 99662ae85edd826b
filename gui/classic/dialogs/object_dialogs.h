// Opening the options dialog of a classic sketch object: the object under a double click
// (or a new comment on empty sketch) gets the dialog of its kind, placed over it.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// Opens the dialog of the current object of window's model window (the frame, the palette
// or the sketch window), or, without one, of a new comment at sketch point (x, y) with the
// object flags given; the comment goes again when the dialog is cancelled. The dialog's
// result: 0 cancelled or no dialog, 1 OK, 2 OK and edit the variable's equation next.
int open_object_dialog(winemu::PelgorHandle window, int32_t x, int32_t y, uint8_t flags);

// The same for a model window record; link_bits are the new comment's flags.
int object_options_dialog(classic_window_rec *record, int32_t x, int32_t y, uint8_t link_bits);

// The next dialog opens over this client point of window (a coordinate of 0 counts as 1).
void set_dialog_anchor(winemu::PelgorHandle window, int32_t x, int32_t y);
