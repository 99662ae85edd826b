// The selection's feedback on the sketch: the simplest form until the mouse editing comes.
#include "engine/classic/sketch_selection_feedback.h"

void restore_saved_tool(int, classic_window_rec *, int) {}

void end_sketch_selection(classic_window_rec *record)
{
    if (tag_sketch_state *s = model_window_state(record)) s->selection_state = 0;
}

void highlight_sketch_object(classic_window_rec *record, int object)
{
    if (tag_sketch_state *s = model_window_state(record)) s->highlighted_object = static_cast<int16_t>(object);
}
