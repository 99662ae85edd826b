// Services of the model-file reader that the equation scanner calls.
#pragma once

#include "engine/model/model_block.h"

// Called by the scanner at the sketch, end or settings marker, after which the scanner
// reports the end of input. Nothing is read here: the model-file reader reads the sections
// itself from the marker line's file offset once the equations are parsed, because the
// scanner's line buffer may hold the end-marker line (which ends in a backslash) joined
// with the line after it. The input is left to the caller, which closes it.
void read_sketch_sections(model_hnd model);
