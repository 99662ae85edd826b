// The object dialogs: without them built in, nothing opens.
#include "engine/classic/object_dialogs.h"

int open_object_dialog(winemu::PelgorHandle, int32_t, int32_t, uint8_t) { return 0; }
int object_options_dialog(classic_window_rec *, int32_t, int32_t, uint8_t) { return 0; }
void set_dialog_anchor(winemu::PelgorHandle, int32_t, int32_t) {}
