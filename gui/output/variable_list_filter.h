// Which of a model's variables (or of the selection history's entries) the variables page
// lists: the name, type, group and unplaced filters, without any window, and the item the
// page selects for a typed filter text.
#pragma once

#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

// The type boxes, in the order the filter takes them; keep in step with box_types.
enum variable_box {
    box_constants,
    box_unchangeable,
    box_levels,
    box_auxiliaries,
    box_lookups,
    box_exogenous,  // EXG and DATA_EQ
    box_data,
    box_initials,
    box_constraints,
    box_test_inputs,
    box_time_bases,
    box_fvars,
    box_unplaced,
    box_gaming,
    n_variable_boxes
};

struct tag_variable_filter {
    bool on[n_variable_boxes] = {true, true, true, true, true, true, true, true, true, true, true, false, false, false};
    wxString text;   // part of the name, any case; empty matches every name
    wxString group;  // group name, any case; empty for all groups
};

// kind 0: the model's symbols in symbol-list order; kind 2: the history entries in order
// (an entry's subscripts dropped; entries naming no symbol skipped). Names starting with
// "#" and symbols of types without a box are never listed. A variable in no group passes
// every group filter. With the unplaced box on, the common variable types that no loaded
// view shows are governed by that box instead of their own.
std::vector<wxString> filter_variable_names(model_hnd model, int kind, const tag_variable_filter &filter,
                                            const std::vector<wxString> &history);

// The item to select for the filter text: the one equal to it ignoring case, else the
// first that starts with it ignoring case; -1 for none.
int variable_list_pick(const std::vector<wxString> &items, const wxString &filterText);

// The names of the model's groups in symbol-list order.
std::vector<wxString> model_group_names(model_hnd model);
