// Saving a model as an XMILE document: header, simulation specs, dimensions and the
// model's stocks and auxiliaries, with equations in the model's own equation language.
#pragma once

#include "engine/model/model_block.h"

// Writes model as an XMILE document at path, through a temporary file that replaces path
// only once it is written whole. 1, or 0 after reporting why. What the document cannot
// carry (data variables, macros, a SAVEPER other than TIME STEP) is named in one
// information message. The names-with-underscores setting and the equation writer's
// output settings are as they were on every path out.
int export_xmile_model(model_hnd model, const char *path);
