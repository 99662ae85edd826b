// The one road from a loaded run to a graph series, and the helpers that pick a run and
// name an entry of a model's display-run list.
#pragma once

#include <cfloat>

#include <wx/string.h>

#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"
#include "gui/output/GraphSeries.h"

// Variable name (one element, with subscripts) of run, or the stored points of a lookup,
// with x in the time base timeBase. constantLine spreads a variable stored as one value
// over the run's saved times. Points whose x lies outside [tmin, tmax] are dropped (lookup
// points never). Only x, y and isLookup are set; a run that is not loaded, a name the run
// does not hold or a time base it cannot express give a series without points.
GraphSeries GetVarData(int run, const wxString &name, bool isLookup, const wxString &timeBase, bool constantLine,
                       double tmin = -DBL_MAX, double tmax = DBL_MAX);

// Variable name of run against the variable xVariable of the same run: one point (x of
// xVariable, y of name) for every saved time both hold, in time order, so the points run
// back and forth along x as the two variables swing. Only x and y are set; a name either
// side lacks gives a series without points.
GraphSeries GetVarDataAgainst(int run, const wxString &name, const wxString &xVariable, const wxString &timeBase);

// A run choice as an index of the count loaded runs: index itself when in range, -2 the
// last run, -1 run number defaultRun (1-based) or else the last; -1 when none fits.
int ResolveRunIndex(int index, int count, int defaultRun);

// The name of entry of the display-run list, without an extended run data extension.
wxString GetDisplayRunName(tag_model_settings *settings, int entry);

// The model's settings record; null for a null model or one without a block.
tag_model_settings *GetModelSettingsRecord(model_hnd model);
