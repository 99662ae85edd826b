// The print set-up dialog (stand-in until its own branch lands: always cancelled).
#pragma once

#include "winemu/handles.h"

// Runs the print set-up for window (may be null); 1 accepted, 0 cancelled.
int print_setup_dialog(winemu::PelgorHandle window);
