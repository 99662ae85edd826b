// The rescale dialog of a classic model window (template 270) and the window's rescale:
// the two percentages, what they scale, and whether the view shown or every view.
#pragma once

#include <cstdint>

#include "gui/classic/main/model_window_record.h"
#include "engine/sketch/sketch_rescale.h"
#include "gui/winemu/handles.h"

constexpr int32_t rescale_dialog_template = 270;

// Asks with the dialog, starting from 100 % and positions only, then rescales: the view
// shown (one undo step holding a copy of it) or every view of the model (one undo step
// holding a copy of the model). The window loads its view again and is drawn anew. 1 when
// rescaled; 0 when cancelled, without a view, or when the rescale was refused (nothing
// changed then).
int rescale_window_sketch(classic_window_rec *record);

// The dialog's procedure over the options given to rescale_dialog_options; ends with 1
// (OK, the options stored) or 0. A percentage outside 20 to 500 is refused with a message
// and the dialog stays open.
int64_t rescale_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
// The options the next dialog shows and fills; range 2 (a rescale for another screen)
// keeps the view choice fixed.
void rescale_dialog_options(tag_rescale_options *options, int range);

// At a model window's opening: when the model's views were laid out on a screen of
// another resolution than this one (the model records it), they are rescaled by the ratio
// of the two, positions and sizes, every view; with ask the user is asked first (message
// 1302) and may change the rescale in the dialog (for record's window). The model then
// records this screen's resolution. Nothing in quiet mode, for a model that records none,
// or when the user declines or cancels. 1 when rescaled, else 0.
int rescale_views_for_screen(model_hnd model, classic_window_rec *record, int ask);
