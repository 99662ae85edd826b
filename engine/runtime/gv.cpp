// Storage of the engine's global state records.
#include "engine/runtime/gv.h"

tag_global_vars GV;
tag_engine_preferences engine_preferences;
