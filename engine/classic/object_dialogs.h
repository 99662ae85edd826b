// The option dialogs of classic sketch objects: the one a double click opens, the options
// of the current word, and where the next dialog is placed.
#pragma once

#include <cstdint>

#include "engine/classic/model_window_record.h"
#include "winemu/handles.h"

// The dialog of the object under the sketch point (x, y), or a new comment there with
// flags; the dialog's result, 0 when cancelled or none opened.
int open_object_dialog(winemu::PelgorHandle window, int32_t x, int32_t y, uint8_t flags);
// The options dialog of the current word, or of a comment made at (x, y) with link_bits
// when no word is current (it goes again on cancel): 0 cancelled, 1 OK, 2 OK and open the
// equation editor.
int object_options_dialog(classic_window_rec *record, int32_t x, int32_t y, uint8_t link_bits);
// The next dialog opens at this client point of window.
void set_dialog_anchor(winemu::PelgorHandle window, int32_t x, int32_t y);
