// The statistics table: count, extremes, mean, median, spread and percentiles of each
// listed variable over the saved times of every display run, in a table window that the
// same request fills again. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/model/model_block.h"

class SetWorkBenchVarCallbackClass;
class wxPelgorTableWindow;
class wxWindow;

// percentiles: per mille, 0 entries unused. A new window (shown, not yet listed); null
// when the window of the same request was refilled, or after a notice (no display run,
// nothing listed, a first run without saved times).
wxPelgorTableWindow *create_statistics_table(wxWindow *parent, SetWorkBenchVarCallbackClass *workbench, model_hnd model,
                                             const std::vector<wxString> &references, const wxString &listTitle,
                                             const int32_t percentiles[8]);
