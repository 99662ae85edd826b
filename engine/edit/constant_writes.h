// Constants whose values were set outside their equations (the sliders of live mode), and
// writing such values into the constants' equations through the editors' save path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

struct tag_constant_change {
    uint32_t sym = 0;
    double before = 0;  // the value the run started from
    double after = 0;   // the value set since
};

// The model's constants without subscripts whose value in values differs from the one in
// base (both indexed by value slot, over every slot of the model), in the order of the
// model's sorted symbols. Slots holding no finite number on either side are left out.
std::vector<tag_constant_change> changed_constants(model_hnd model, const double *values, const double *base);

// "name 0.03 -> 0.06" for one change, the numbers as the tools show values ("%g" of the
// single-precision value).
std::string constant_change_text(model_hnd model, const tag_constant_change &change);

// Writes each change's value as its constant's equation ("name = value"; units, comment
// and range stay), as the equation editor saves an equation; the workbench variable is
// left as it was. The number of constants written; a value the parser refused leaves that
// constant as it was.
int write_constant_values(model_hnd model, const std::vector<tag_constant_change> &changes);
