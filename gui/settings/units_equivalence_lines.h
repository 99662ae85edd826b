// Units equivalence lines ("Person, People") as the units page edits them: the model's
// packed list turned into lines and back, and the default lines of the settings file under
// the keys "Units1" to "Units100". No window is involved.
#pragma once

#include <string>
#include <vector>

#include "engine/files/settings_record.h"

// The lines of the model's packed list, names joined by bare commas; none when it has none.
std::vector<std::string> model_equivalence_lines(tag_model_settings *s);
// Replaces the model's list by lines (blank lines, and lines without a name, left out); no
// line left stores none. true when the stored list differs from the one before.
bool store_model_equivalence_lines(tag_model_settings *s, const std::vector<std::string> &lines);

// The default lines of the settings file, missing and empty keys skipped. false when the
// settings file cannot be read (lines is left empty).
bool read_default_equivalence_lines(std::vector<std::string> *lines);
// Writes lines under "Units1" onwards and removes the keys after them up to "Units100", so
// no older line comes back; the settings file is written. false when it could not be read
// or written.
bool write_default_equivalence_lines(const std::vector<std::string> &lines);
