// The classic lookup dialog: the hooks reference-mode editing fills.
#include "engine/classic/lookup_dialog.h"

tag_lookup_refmode_hooks lookup_refmode_hooks{};

void refresh_point_table(winemu::PelgorHandle, int) {}
