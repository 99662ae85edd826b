// What the classic model settings dialog works on besides its controls: references
// resolved to symbols, the reference-mode datasets it edits as copies, their plain text
// file (a variable line, "name" or "name[e1,e2]", then one "time value" line per point),
// the block of constant lines, and the list of a model's data variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/var_element.h"
#include "engine/model/model_block.h"

struct tag_var_ref;

// One entry of a dataset: the element it is for and its points.
struct tag_refmode_points {
    tag_var_element key{};
    std::vector<float> times, values;
};
// A dataset as the dialog holds it: its name, the settings set it came from (-1 for one
// loaded from a file in this run of the dialog) and its entries with points.
struct tag_refmode_dataset {
    std::string name;
    int32_t set_index = -1;
    std::vector<tag_refmode_points> entries;
};

// Looks up the name and every subscript of parsed; out receives the symbols. 1 when all
// were found, else 0 (out then partly filled).
int resolve_var_ref(model_hnd model, const tag_var_ref *parsed, tag_var_element *out);

// Removes entry index of the datasets and closes the gap; an index outside the array is
// ignored. 1.
int remove_handle_at(int index, std::vector<tag_refmode_dataset> &array);

// Bytes of a list of groups of NUL-terminated texts, each group ended by an empty text
// and the list by an empty group (both terminators counted).
size_t nested_list_size(const char *list);

// The datasets of the model's settings, copied (the sets themselves stay).
std::vector<tag_refmode_dataset> copy_refmode_datasets(model_hnd model);
// Replaces the model's sets by the datasets: sets of the model the list no longer holds
// are removed, those loaded from files are added (keeping their order). 1, or 0 when the
// model has no settings record or a set could not be made (what was done stays).
int store_refmode_datasets(model_hnd model, const std::vector<tag_refmode_dataset> &datasets);

// Writes the dataset in the text form. 1, or 0 when the file cannot be created.
int write_refmode_text(model_hnd model, const tag_refmode_dataset &dataset, const char *path);
// Reads a dataset from the text form: a reference that does not resolve is reported
// (kind 5, with its name) and its points are dropped; the following references still
// load. 1, or 0 when the file cannot be opened (dataset unchanged).
int read_refmode_text(model_hnd model, const char *path, tag_refmode_dataset *dataset);

// Writes the names of the model's data variables one per line to a file the user
// chooses. 1 when written; 0 with no data variable (a message says so), when the user
// cancelled, or when the file cannot be opened (a message names it).
int save_data_variable_names(model_hnd model);
