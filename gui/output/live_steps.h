// The steps of a live run on their way to the graphs while the run computes: the run's
// worker collects every saved step into the live-data records of the model it runs, and
// the main thread moves the collected steps into the plotted series, splicing them over
// the points of the same times that the run before left there. No worker touches a window.
#pragma once

#include <functional>
#include <set>

#include "engine/model/model_block.h"
#include "gui/output/GraphSeries.h"
#include "gui/output/live_registry.h"

// Worker thread, once per saved step of a live run of model; values is the run's value
// vector. At the initial time it first waits (a short while at most) for a redraw still
// pending, then starts the records afresh: steps of an earlier run that were never applied
// are dropped, they are superseded. True when the main thread is to be asked to apply the
// steps: something was collected and no request is pending yet (then one is).
bool CollectLiveStep(model_hnd model, const double *values, bool atInitial, bool atFinal, double time,
                     double halfStep);

// Whether a request to apply is outstanding (the last collected steps are not applied).
bool LiveStepsPending();

// Splices var's collected steps into series: in the step window from the first collected
// time less tolerance to the last plus tolerance, the old points are overwritten and only
// the difference in count inserted (as missing values) or erased. A widget series takes
// the values in baseY (y kept in step), a flash-graph series in y (baseY kept in step).
// With finalStep the points past the window go: an earlier, longer run's tail. The value
// at the series' cursor time follows when the cursor lies in the window. A var without
// collected steps leaves the series as it is. True when the series' times, values or
// cursor value changed.
bool ApplyStepsToSeries(GraphSeries &series, const SimDataVar &var, bool forWidget, bool finalStep, double tolerance);

// Main thread. Moves owner's collected steps into the series registered for them: widget
// series are spliced and the widgets told which times changed; flash-graph series are
// those flash returns for (object index, series index), null to skip. Ends the pending
// request and wakes a worker that waits for it. Returns the object indices of the flash
// graphs whose series changed (steps that repeat the values shown leave a graph out);
// *finalStep tells whether the run reached FINAL TIME with these steps.
std::set<int> ApplyLiveSteps(const void *owner, const std::function<GraphSeries *(int index, int series)> &flash,
                             bool *finalStep);
// Main thread. ApplyLiveSteps for every output window that follows the live run
// (PrepareLiveWindow).
void ApplyWindowLiveSteps();
