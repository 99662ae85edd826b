// Storage of the main run context and of each thread's pointer to its run context.
#include "engine/runtime/run_ctx.h"

#include "engine/runtime/main_ctx_run.h"

tag_run_ctx main_run_ctx;
thread_local constinit tag_run_ctx *run_ctx = &main_run_ctx;

owner_check main_ctx_runs{"a simulation on the main run context"};
