// Writing a model back to its file: model text, or the binary form for a file with a
// binary model's extension; and the recovery copy of a changed model beside its file.
// Every write replaces its file only once the new file is complete.
#pragma once

#include "engine/model/model_block.h"

// Saves model to path (room: size bytes, for the changed name). An old binary model name
// (".ymf") is turned into the model text name ".mdl" after a warning, and asks before an
// existing ".mdl" is replaced; *converted (when given) tells so and the new name is added
// to the recent models. ".ymfx" writes the binary form; the old file is kept as its backup.
// 1 when written; 0 when refused or failed (message 1568 for a failed write), the file as
// it was; also 0 for a path save_model_to_file cannot write (model_file_savable).
int save_model_to_file(model_hnd model, char *path, int size, int *converted);

// 1 when save_model_to_file can write a model under path's kind: model text, XMILE, the
// binary model, and the old binary name (written as model text). Packages and other kinds
// are never overwritten by a save: their model is saved under a new name.
int model_file_savable(const char *path);

// The recovery copy's name for the model file path: the extension replaced by "3ymfx".
char *recovery_copy_name(const char *path);
// Writes the model in binary form to the ".4ymfx" name beside path and renames it over the
// ".3ymfx" copy, so the old copy stays until the new one is complete. 1, or 0 after
// reporting message 1790 (the old copy then stays).
int write_recovery_copy(model_hnd model, const char *path);
