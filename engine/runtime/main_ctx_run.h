// The debug check of the main run context's rule (run_ctx.h): one simulation at a time runs
// on main_run_ctx, and none starts there while the live worker runs on it. The live worker
// holds main_ctx_runs for its whole life and every run that starts on the main context
// enters it for the run's life, so a run started from another thread meanwhile stops a
// debug build. Runs on a context of their own (the sensitivity workers) are not checked.
#pragma once

#include "engine/runtime/owner_check.h"
#include "engine/runtime/run_ctx.h"

extern owner_check main_ctx_runs;

// Enters main_ctx_runs for the scope's life when the calling thread runs on the main context.
class main_ctx_run_scope {
public:
    main_ctx_run_scope() : m_on_main(!on_worker_ctx())
    {
        if (m_on_main) main_ctx_runs.enter();
    }
    ~main_ctx_run_scope()
    {
        if (m_on_main) main_ctx_runs.leave();
    }
    main_ctx_run_scope(const main_ctx_run_scope &) = delete;
    main_ctx_run_scope &operator=(const main_ctx_run_scope &) = delete;

private:
    bool m_on_main;
};
