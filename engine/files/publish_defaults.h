// The publication a model starts from: the package beside the model file, the model file,
// its display runs and the setting files its simulation set-up names.
#pragma once

#include "engine/files/publish_settings.h"
#include "engine/model/model_block.h"

// A new record in scratch memory: every option on, the settings file included, and the
// file list: model_file with the package extension, model_file, each display run's name
// as a run data file, then the sensitivity control files (".ysc"), the save lists
// (".lst") and the data files of the set-up, each once (letter case ignored). Without a
// model file (null or "") the first two names are empty texts. description may be null.
tag_publish_settings *default_publish_settings(model_hnd model, const char *model_file, const char *description);

// 1 when the model was opened from a package, which cannot be published again.
int model_opened_from_package(model_hnd model);
