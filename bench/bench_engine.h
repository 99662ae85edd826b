// How every benchmark starts the engine: no model and no start-up file ("-N"), messages
// quiet, so what is timed is the work and not the reporting.
#pragma once

#include <cstdio>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/run_flags.h"

// True when the engine runs; false, with a line on standard error, when it did not start.
// The caller installs its layers' services first and calls engine_end(0) when done.
inline bool bench_start_engine()
{
    int started = engine_start(0, 1, "-N", 0);
    if (started <= 0) {
        if (started == 0) engine_end(0);
        std::fprintf(stderr, "the engine did not start\n");
        return false;
    }
    set_quiet_messages(1);
    return true;
}
