// Stands in for the Delete question until its dialog is built: every question is cancelled.
#include "engine/classic/delete_choice.h"

int ask_delete_choice(classic_window_rec *) { return 0; }
