// The live-data registry: for each sketch that shows output while a live run goes on, and
// for each analysis tool's window opened while the live mode is on, the variables whose
// series follow the live run, each with the graph widgets and flash graphs that show it,
// and the steps of the live run collected for it since they were last applied
// (gui/output/live_steps.h). Filled on the main thread when the sketch builds its output;
// a newly built output reads the whole live run once from the live dataset. One
// program-wide recursive mutex guards it.
#pragma once

#include <cfloat>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <wx/string.h>
#include <wx/thread.h>

#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"

class wxPelgorOutputWidget;

struct SimDataVar {
    int64_t slot = 0;
    std::vector<double> x, y;  // steps collected since the last apply, in time order
    double lastX = missing_value, lastY = missing_value;  // the last step applied
    std::vector<wxPelgorOutputWidget *> widgets;
    std::vector<int> widgetSeries;  // series index inside each widget, parallel to widgets
    std::vector<int> flashIndices;  // object index of each flash graph that shows the variable
    std::vector<int> flashSeries;   // series index inside each, parallel to flashIndices
};

// The display run that shows the live run while the live mode is on: always the first.
constexpr int live_display_run = 0;

struct SimData {
    model_hnd model = nullptr;  // the model whose runs the record follows
    bool window = false;        // the owner is an output window, not a sketch (PrepareLiveWindow)
    std::map<wxString, SimDataVar> vars;
    int displayRuns = 0;
    double minX = DBL_MAX, maxX = -DBL_MAX;  // of the current run's steps
    double halfStep = 0;
    bool finalStep = false;  // a collected step reached FINAL TIME
};

// Recursive: a display-value reset reached while a step holds it takes it again.
wxMutex &drevlin_sim_data_mutex();

// Empties owner's registrations (owner: the sketch panel that shows the output) and notes
// model's display-run count. Any widget registered before must not be used after it.
void PrepareLiveData(const void *owner, model_hnd model);
// Drops owner's record (the panel goes).
void ForgetLiveData(const void *owner);
// PrepareLiveData for an output window (owner) of model that an analysis tool fills while
// the live mode is on, unless it has a record for model already (a window filled again
// keeps what it registered): ApplyWindowLiveSteps moves the live run's steps into it. The
// window drops its record when it goes.
void PrepareLiveWindow(const void *owner, model_hnd model);
// Drops the records of every output window (the live mode ends: they keep what they show).
void ForgetLiveWindows();
// The output windows that have a record.
std::vector<const void *> LiveWindows();

// Registers series seriesIndex of widget as a live view of reference: false, registering
// nothing, when the reference has no value slot in model.
bool RegisterLiveSeries(const void *owner, model_hnd model, const wxString &reference, wxPelgorOutputWidget *widget,
                        int seriesIndex);
// The same for series seriesIndex of the flash graph at object index, with its slot known.
void RegisterFlashSeries(const void *owner, const wxString &reference, int64_t slot, int index, int seriesIndex);

// A copy of owner's record (empty when it has none).
SimData LiveDataOf(const void *owner);
// Calls visit with every record under the mutex (which visit may take again).
void ForEachLiveRecord(const std::function<void(const void *owner, SimData &data)> &visit);
// Calls visit with owner's record under the mutex; false, calling nothing, when it has none.
bool WithLiveRecord(const void *owner, const std::function<void(SimData &data)> &visit);

// Rewrites every series registered for owner whole from dataset's live series (for output
// built while the live mode is on; the runs after it reach it step by step): widget series get
// the new values and the widget recomputes its ranges; each flash graph series is handed to
// flash (object index, series index, times, values). Reads the series under the results
// lock and gives up, changing nothing, when the lock is not had within a short wait.
// Returns the number of series rewritten.
int ApplyLiveSeries(const void *owner, int dataset,
                    const std::function<void(int, int, const std::vector<double> &, const std::vector<double> &)> &flash);
