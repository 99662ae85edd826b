// The equations of a model text that did not parse, kept with the model as written: how
// they are found and named to the user. The open's question and its message name the
// first, the model check lists each, and the equation editor opens them at the error.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/model_block.h"

struct tag_kept_syntax_error {
    uint32_t sym = 0;   // the variable whose equation it is
    uint32_t eq = 0;    // the equation record kept as written
    int32_t line = 0;   // line of the equation in the model text, from 1
};

// The equations kept as written, in the order of the text.
std::vector<tag_kept_syntax_error> kept_syntax_errors(model_hnd model);

// The equation of sym kept as written, or false when it has none.
bool kept_syntax_error_of(model_hnd model, uint32_t sym, tag_kept_syntax_error *out);

// "VARIABLE (line N)", the way a kept equation is named to the user; scratch memory.
const char *kept_syntax_error_description(model_hnd model, const tag_kept_syntax_error &error);
