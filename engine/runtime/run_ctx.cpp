// Storage of the main run context and of each thread's pointer to its run context.
#include "engine/runtime/run_ctx.h"

tag_run_ctx main_run_ctx;
thread_local constinit tag_run_ctx *run_ctx = &main_run_ctx;
