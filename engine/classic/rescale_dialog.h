// The rescale dialog of a classic model window (template 270) and the window's rescale:
// the two percentages, what they scale, and whether the view shown or every view.
#pragma once

#include <cstdint>

#include "engine/classic/model_window_record.h"
#include "engine/sketch/sketch_rescale.h"
#include "winemu/handles.h"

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
