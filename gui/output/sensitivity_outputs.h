// The spread of a sensitivity run for the windows: the display run that is a sensitivity
// run, what each of its simulations gave a variable, and the graph of their bounds and
// median over time. The statistics table over them at one time is statistics_table.h's.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

class SetWorkBenchVarCallbackClass;
class wxPelgorGraphWindow;
class wxWindow;

struct tag_sensitivity_run {
    int display = -1;  // index among the display runs; -1 none
    int run = -1;      // index of the loaded run
    int32_t simulations = 0;
    wxString name;     // as the display runs show it
};

// The first display run of model that is a sensitivity run with simulations recorded.
tag_sensitivity_run first_sensitivity_run(model_hnd model);

// The times of the run's saves and, for each simulation (1 .. simulations), the values of
// reference at them; the missing value where a simulation has none. Empty values when the
// run did not record reference.
struct tag_sensitivity_values {
    std::vector<double> times;
    std::vector<std::vector<double>> simulations;
};
tag_sensitivity_values read_sensitivity_values(model_hnd model, const tag_sensitivity_run &run,
                                               const wxString &reference);

// The confidence levels of the graph, widest first: each gives a lower and an upper line.
constexpr double sensitivity_graph_levels[] = {1.0, 0.95, 0.5};

// A graph window (not shown, not listed) of reference in the first sensitivity run: at
// every saved time the bounds that hold each level of the simulations' values
// (confidence_bounds), lowest line first, and their median. Null after a notice: no
// sensitivity run is shown, or it did not record reference.
wxPelgorGraphWindow *CreateSensitivityGraph(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                            model_hnd model, const wxString &reference);
