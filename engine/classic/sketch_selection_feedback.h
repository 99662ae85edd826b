// The selection's feedback on the sketch: ending a one-shot tool, ending the selection and
// showing one object highlighted.
#pragma once

#include "engine/classic/model_window_record.h"

// Ends a one-shot tool choice and goes back to the saved palette entry (repaint non-zero
// repaints the palette).
void restore_saved_tool(int mode, classic_window_rec *record, int repaint);
// Clears the selection of the window.
void end_sketch_selection(classic_window_rec *record);
// Shows object highlighted (0: no highlight).
void highlight_sketch_object(classic_window_rec *record, int object);
