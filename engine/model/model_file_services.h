// Services of the model-file reader that the equation scanner calls, with headless bodies
// until the model-file layer is built.
#pragma once

#include "engine/model/model_block.h"

// Reads the sketch and settings sections of a model file, from the line in the shared
// line buffer on, into model. Called by the scanner at the sketch or settings marker,
// after which the scanner reports the end of input. Headless: nothing is read; the rest of
// the input is left to the caller, which closes it.
void read_sketch_sections(model_hnd model);
