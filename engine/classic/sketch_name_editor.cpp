// Names typed on the sketch: without the editor built in, nothing opens.
#include "engine/classic/sketch_name_editor.h"

void open_name_editor(classic_window_rec *, int32_t, int32_t, int, double *, int) {}
void sketch_variable_click(classic_window_rec *) {}
int edit_variable_at_click(winemu::PelgorHandle, classic_window_rec *) { return 0; }
void place_existing_variable(classic_window_rec *, int32_t, int32_t) {}
