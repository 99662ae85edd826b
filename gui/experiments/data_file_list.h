// The model's list of data files as the settings keep it: one text of names joined by ",".
#pragma once

#include <string>
#include <vector>

// The names in order: a piece between two commas, or before a leading comma, is an empty
// name; a comma at the very end adds nothing; an empty text is an empty list.
std::vector<std::string> split_data_files(const std::string &text);
// The names joined by "," with nothing around them; empty for an empty list.
std::string join_data_files(const std::vector<std::string> &names);
// A name the list can hold: one with a comma would come back as two names.
bool is_storable_data_file(const std::string &name);
