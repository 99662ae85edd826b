// Which of a model's views the views page lists (by part of the name and by a variable
// the view must show) and which variables its variable choice offers, without a window.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

// The names of the model's views, in view order, whose names contain filterText (any
// case; empty matches all) and, when symbol is not 0, that show symbol in a variable word.
std::vector<wxString> filter_view_names(model_hnd model, const wxString &filterText, uint32_t symbol);

// The variables a view may be asked to show, in symbol-list order: levels, auxiliaries,
// constants, data, initials, lookups, time bases, test inputs and constraints, without
// the names starting with "#".
std::vector<wxString> view_choice_names(model_hnd model);
