// The chart description of model variables over the model's display runs: one set per
// element of each variable and per display run, in that order, coloured by the graph
// palette in the order made; the titles from the variables, their units and the model's
// time base. The chart graph draws it.
#pragma once

#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"
#include "gui/output/wxPelgorChart.h"

struct tag_chart_variables {
    // References as typed ("name" or "name[a,b]"); each stands for all its elements.
    std::vector<wxString> names;
    // Unset: the model's workbench variable replaces the names.
    bool fixedList = false;
    // Points only, no lines between them.
    bool scatter = false;
};

// The chart of variables in model. A set is named "element:run" and holds the run's saved
// times and values (none when the run does not hold the element: it keeps its colour
// place and is left out of the legend). The title is the one element of a lone variable
// (unquoted), else that variable's name; with no or several variables a fixed text. The
// value axis' title stacks the variables' units, one line each, repeats kept; the time
// axis' title is the time base with its units. A null model gives a chart without sets.
wxPelgorChart BuildModelChart(model_hnd model, tag_chart_variables variables);
