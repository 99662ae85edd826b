// The display runs of a model: at most 16 loaded runs that graphs, tables and sketch values
// show and compare, kept in the model's settings record with their combined time range,
// and the model-state fields of the record that go with them (display_run_fields.h).
#pragma once

#include "engine/files/display_run_fields.h"
#include "engine/model/model_block.h"

// Adds the run data file run_name (".ydfx" added without a known extension; relative to the
// model's folder) to the model's list. position: 1 or more first; 0 by the rules (a new
// entry at the 1-based place session_preferences().new_run_position, or last when it is 0); -1
// only when no entry of that name exists; -2 always last. quiet suppresses every
// message. 1 added; 0 not (full list 1921, run not found 1922, no saved points 1923, a kind
// that cannot be shown 1924, each kind 8; lock time-out without a message). A same-name
// entry is replaced at its place; when the new run is refused it stays removed.
int add_display_run(model_hnd model, int position, const char *run_name, int quiet, int keep_caches);

// mode 0 recomputes the range; 1 moves the named entries (exact names) to the front as the
// selected block; 2 toggles each in or out of the selected block; above 2 as 1 but gives 0
// at the first name not found; negative removes them (names compared without case) and
// unloads their runs, -1 to -4 reporting "Lost the run %s", -5 and below silent (-5 gives
// 1 without recomputing). 1, or 0 when nothing was done (null model, count 0 for mode 0).
int set_display_runs(model_hnd model, int mode, const char *const *names, int count);

// Re-attaches entries to loaded runs (loading files again); drops those that cannot be found.
void relink_display_runs(tag_model_settings *settings);
// Rewrites the names relative to the current model folder (after a save elsewhere).
void rebase_display_run_names(tag_model_settings *settings);
// Fills names (scratch texts, relative to the model folder) and kinds (the loaded runs'
// kind letters), each with room for 16, for model. The entry count; 0 with message 1927
// (kind 7, unless quiet) when the list is empty.
int collect_display_run_names(model_hnd model, int quiet, const char **names, char *kinds);
