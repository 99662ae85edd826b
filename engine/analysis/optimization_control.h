// The optimization control file (".yoc"): which constants an optimization varies, and
// between which bounds.
//
// File format, one item per line; blank lines and lines starting with "!" or ":" are
// comments:
//   LOW <= NAME <= HIGH     a constant of the model and its bounds, LOW below HIGH
// NAME is a variable name as the model writes it (quoted when the model quotes it); LOW
// and HIGH are numbers, a point for the decimals. Each constant may be named once; the
// control variables (INITIAL TIME, FINAL TIME, TIME STEP, SAVEPER, SIMULATION PAUSE) are
// not varied, since they would change the times the payoff is taken at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

struct tag_optim_parameter {
    std::string name;  // as written in the file
    int64_t slot;      // its value slot
    double low;
    double high;
};

// The parameters of the control file at path (a name relative to the model folder) for
// model, in file order. Empty, after a message (kind 5) for each problem, when the file
// cannot be read, a line is not of the form above, a name is no constant that may vary,
// bounds make no range, a constant is named twice, or no line names one: an optimization
// that would vary less than was asked for is not run.
std::vector<tag_optim_parameter> read_optimization_control(model_hnd model, const char *path);
