// The font every equation text control draws its text in: one program-wide record that
// the editor's font command changes; each control takes it up in DefineStyles.
#pragma once

#include "engine/runtime/yfont.h"

// Starts as "Pelgor Sans Mono", 12 points, black, no style bits. Main thread only.
yfont &equation_font();
