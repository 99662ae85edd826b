// The spread of a sensitivity run for the windows: the display run that is a sensitivity
// run, what each of its simulations gave a variable, and the graph of their bounds and
// median over time. The statistics table over them at one time is statistics_table.h's.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/colour.h>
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

// The confidence levels of the graph, widest first: each gives a band between its bounds,
// drawn in its colour (the narrower, the darker), under the median's line.
constexpr double sensitivity_graph_levels[] = {1.0, 0.95, 0.5};
inline const wxColour sensitivity_band_colours[] = {wxColour(204, 224, 245), wxColour(153, 194, 235),
                                                    wxColour(92, 150, 214)};
inline const wxColour sensitivity_median_colour(0, 51, 128);

// A graph window (not shown, not listed) of reference in the first sensitivity run: the
// median of the simulations' values at every saved time, a line (series 0), over one band
// per level (series 1, 2, 3 for 50, 95 and 100 %) between the bounds that hold that level
// of the values (confidence_bounds): a filled outline along the upper bound and back along
// the lower. The time axis is titled with the model's time base and its units. Null after
// a notice: no sensitivity run is shown, or it did not record reference.
wxPelgorGraphWindow *CreateSensitivityGraph(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench,
                                            model_hnd model, const wxString &reference);
