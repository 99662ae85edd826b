// A model's reference-mode sets written as runs of kind 'A' beside the model, and the
// reader that enters a set's points into an import model.
#pragma once

#include "engine/files/import/import_model.h"
#include "engine/model/model_block.h"

struct tag_refmode_set;

// Writes the model's sets (all, or only those flagged for writing again) as runs in the
// folder of source_name, the model file the titles name. A set name that would leave that
// folder is refused, a file that is no run of reference modes is kept, and a set whose
// import fails stays in the model; each with a message. 1.
int import_refmode_sets(model_hnd model, const char *source_name, int all);

// Enters the points of the set's slots into the import model (the variables and elements
// named as in the owning model); slots naming functions or time bases are passed over.
void read_refmode_set_data(tag_import_model *im, model_hnd owner, tag_refmode_set *set);
