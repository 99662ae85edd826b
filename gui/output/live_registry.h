// The live-data registry: for each sketch that shows output while a live run goes on, the
// variables whose series follow the live run, each with the graph widgets and flash graphs
// that show it. Filled on the main thread when the sketch builds its output; after each
// live re-simulation the main thread rewrites the registered series from the live
// dataset. One program-wide mutex guards it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <wx/string.h>
#include <wx/thread.h>

#include "engine/model/model_block.h"

class wxPelgorOutputWidget;

struct SimDataVar {
    int64_t slot = 0;
    std::vector<wxPelgorOutputWidget *> widgets;
    std::vector<int> widgetSeries;  // series index inside each widget, parallel to widgets
    std::vector<int> flashIndices;  // object index of each flash graph that shows the variable
    std::vector<int> flashSeries;   // series index inside each, parallel to flashIndices
};

struct SimData {
    bool pending = false;
    std::map<wxString, SimDataVar> vars;
    int displayRuns = 0;
};

wxMutex &drevlin_sim_data_mutex();

// Empties owner's registrations (owner: the sketch panel that shows the output) and notes
// model's display-run count. Any widget registered before must not be used after it.
void PrepareLiveData(const void *owner, model_hnd model);
// Drops owner's record (the panel goes).
void ForgetLiveData(const void *owner);

// Registers series seriesIndex of widget as a live view of reference: false, registering
// nothing, when the reference has no value slot in model.
bool RegisterLiveSeries(const void *owner, model_hnd model, const wxString &reference, wxPelgorOutputWidget *widget,
                        int seriesIndex);
// The same for series seriesIndex of the flash graph at object index, with its slot known.
void RegisterFlashSeries(const void *owner, const wxString &reference, int64_t slot, int index, int seriesIndex);

// A copy of owner's record (empty when it has none).
SimData LiveDataOf(const void *owner);

// Rewrites every series registered for owner from dataset's live series: widget series get
// the new values and the widget recomputes its ranges; each flash graph series is handed to
// flash (object index, series index, times, values). Reads the series under the results
// lock and gives up, changing nothing, when the lock is not had within a short wait.
// Returns the number of series rewritten.
int ApplyLiveSeries(const void *owner, int dataset,
                    const std::function<void(int, int, const std::vector<double> &, const std::vector<double> &)> &flash);
