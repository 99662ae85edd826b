// The ten most recent models, newest first, kept for the File menu and stored in the
// settings file under "ModelsOld0" to "ModelsOld9". Paths are absolute.
#pragma once

#include <string>
#include <vector>

constexpr int recent_model_count = 10;

// The list rules on a plain list (at most ten entries, "" for an empty place): a model the
// user opened or saved moves to the top (the same path in any case is one entry); when
// loading, each path fills the next empty place. A path of unknown file kind is not
// recorded. 1 when the list changed.
int add_recent_model_to(std::vector<std::string> &list, const std::string &path, bool loading);

// The program's list; any thread.
std::vector<std::string> recent_model_entries();
// Puts an opened or saved model first; nothing while a command script runs. Any thread.
void add_recent_model(const char *path);
// Loads the list from the settings table (read first). Storing marks it for the next
// write of the settings file, which merges it with the list the file holds then: the
// models put first here since the load go on top of the others' (parallel programs
// each keep what they added).
void load_recent_models();
void store_recent_models();
// The engine's service entry: mode 1 adds path, 2 loads, -2 stores; other modes nothing.
void recent_models_service(const char *path, int mode);
