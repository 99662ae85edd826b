// Loading a run file as a display run of a model, or unloading it when it is one: the one
// step behind the datasets page's load, unload and delete.
#pragma once

#include <wx/string.h>

#include "engine/model/model_block.h"

// The index of the model's display run named name (the entry's text, or its file name,
// with or without the run file extension, compared without case); -1 when none.
int find_display_run(model_hnd model, const wxString &name);

enum display_run_toggled { toggle_failed = 0, toggle_loaded = 1, toggle_unloaded = 2 };
// Unloads the named display run, or loads the run file (relative names in the working
// folder) at the place the engine's new-run rule gives. The caller makes sure no run holds
// the model. A file that cannot be loaded is reported by the engine.
display_run_toggled toggle_display_run(model_hnd model, const wxString &name);
