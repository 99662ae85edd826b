// Stand-in of the print set-up dialog: it is never shown and counts as cancelled.
#include "engine/classic/print_setup_dialog.h"

int print_setup_dialog(winemu::PelgorHandle) { return 0; }
