// Saving a model as an XMILE document: header, simulation specs with the save step,
// dimensions, the model's stocks and auxiliaries and its macros, with equations in XMILE's
// spelling, so that the document reads back to a model that runs to the same values.
#pragma once

#include "engine/model/model_block.h"

// Writes model as an XMILE document at path, through a temporary file that replaces path
// only once it is written whole. 1, or 0 after reporting why. Information messages name
// what the document cannot carry: the data variables it leaves out; the variables whose
// equations XMILE has no equivalent for, which are kept as written; the variables whose
// texts held characters XML cannot, which are replaced by U+FFFD. The
// names-with-underscores setting and the equation writer's output settings are as they
// were on every path out.
int export_xmile_model(model_hnd model, const char *path);
