// The statistics table: count, extremes, mean, median, spread and percentiles of each
// listed variable over the saved times of every display run (or of a variable's elements
// at one time), in a table window that the same request fills again. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

class SetWorkBenchVarCallbackClass;
class wxPelgorTableWindow;
class wxWindow;

// percentiles: per mille, 0 entries unused. mode: 0 over time, 1 over the simulations of
// the first sensitivity run shown, 2 over subscripts; modes 1 and 2 work at one time: the
// caller's time (timeChoice 3), INITIAL TIME (1), FINAL TIME (2) or the time axis's
// current time. A new window (shown, not yet listed); null when the window of the same
// request was refilled, or after a notice (no display run, nothing listed, a first run
// without saved times, no sensitivity run shown for mode 1).
wxPelgorTableWindow *create_statistics_table(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, model_hnd model,
                                             const std::vector<wxString> &references, const wxString &listTitle,
                                             const int32_t percentiles[8], int mode = 0, int timeChoice = 0,
                                             double callerTime = 0.0);
