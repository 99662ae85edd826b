// The embedded text of a model read from a binary model file: the lines of the model text
// that such a file may carry, from which the model can be read again as text. The model
// block has no room for it, so the lines are kept here per model until the model is freed.
#pragma once

#include <string>
#include <vector>

#include "engine/model/model_block.h"

// Longest line the store accepts, in bytes, without its line end.
constexpr size_t embedded_line_max = 1024;

struct tag_embedded_text {
    std::vector<std::string> lines;  // in file order, without line ends
};

// Replaces the model's embedded text by n_lines lines (n_lines 0 drops it). 1 on success;
// 0 for a null model, a null line or a line longer than embedded_line_max, the model's
// text then unchanged. Reports nothing: the reader that found the text knows the file.
int set_embedded_model_text(model_hnd model, const char *const *lines, int n_lines);

// The model's embedded text, or null when it carries none. The record stays valid until
// the model's text is set again or released.
const tag_embedded_text *embedded_model_text(model_hnd model);

// Drops the model's embedded text; nothing for a model without one. free_model calls it.
void release_embedded_model_text(model_hnd model);
