// Writing a model file's settings section again when the model closes, without touching
// the rest of the file.
#pragma once

#include "engine/model/model_block.h"

// Replaces the settings section of the model text file path (from its marker line to the
// end) by the model's current settings. The new file is written beside the old one and
// renamed over it with the old file's permissions, so a failed write leaves the old file.
// A section whose text is unchanged leaves the file untouched (same file, same time).
// 1 when written or unchanged; 0 when the file has no settings section, is not a model text file
// (".mdl"), or a write failed (the file is then unchanged).
int rewrite_model_settings_section(model_hnd model, const char *path);
