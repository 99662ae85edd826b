// Which variables a graph or table output of an analysis tool shows: a variable with its
// causes or its uses, the variable alone, every variable, or those of the sketch view,
// as element references with the output window's title; and the count of display runs
// those outputs read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

// List modes.
constexpr int tool_list_causes = 0;
constexpr int tool_list_uses = 1;
constexpr int tool_list_variable = 2;
constexpr int tool_list_all = 3;
constexpr int tool_list_selected = 4;
constexpr int tool_list_view = 5;

// The references for mode (any other mode: as tool_list_variable) of the variable named by
// reference ("name" or "name[a,b]", as typed). Causes and uses follow the element
// references of the variable itself, one level deep, and keep their order and repeats;
// subscript elements and ranges and the kinds the tool listings leave out are dropped.
// title is written on the paths that name one and left as it was otherwise; with no
// model, no settings record or an empty reference the list is empty and title unchanged.
// kind_filter, one byte per variable kind in the order of the tools' kind filters (levels,
// auxiliaries, data, initials, constants, lookups, test inputs, constraints), chooses the
// kinds listed; null lists every kind. Works on model as the current model for the call.
std::vector<std::string> tool_variable_list(model_hnd model, const std::string &reference, int mode,
                                            std::string *title, bool initial, bool dynamic,
                                            const uint8_t *kind_filter = nullptr);

// The number of the model's display runs, after re-attaching their entries to the loaded
// runs; 0 without a settings record or without display runs.
int count_marked_runs(model_hnd model);

// true when the name part of reference a orders before that of b, letter case ignored
// (subscripts are ignored).
bool compare_var_names_no_case(const std::string &a, const std::string &b);
