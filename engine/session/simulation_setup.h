// The main window's side of starting a run: the pre-run preparation of the current model,
// the run-name fields and the engine's idle step.
#pragma once

#include "engine/model/model_block.h"

// Prepares the current model for a run started from the main window (on the classic road:
// refused without its toolbar, and a checking mode reads the run-name fields first): releases the old
// run buffers, checks the model (its errors reported as the check reports them) and
// makes the run buffers (keep: keep the kept values). mode 0 or less checks; a positive
// mode only makes buffers that are missing. quiet asks nothing on the way. 1 when the run
// may start; 0 without a model, for the engine's stand-in empty model, or when the check
// or the buffers failed (the buffers are released again).
int begin_setup_keep(int mode, int keep, int quiet);
inline int prepare_simulation(int mode, int quiet) { return begin_setup_keep(mode, 1, quiet); }

// Copies the run name and comment between the classic run fields and the model
// (classic_sync_run_name_fields); the toolkit GUI keeps them in its own run-name box, so
// there is nothing to copy: 1.
int sync_run_name_fields(model_hnd model, int direction);

// 1 while an engine job (a worker, or the engine waiting on the user) is under way. When none
// is, on the main thread it also takes what the jobs it handed gave back (collect_handed_text,
// sync.h).
int engine_job_running();
