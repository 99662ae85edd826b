// Variable range checks during a run: a variable that declares a minimum or a maximum is
// reported once when a value leaves that range and once when it comes back, not once per
// step.
//
// Per-slot state (*run_ctx->range_state, one byte per value slot from run_ctx->run_pool): 0 inside (or
// never seen outside), 1 last reported above the maximum, 2 last reported below the
// minimum.
#pragma once

// pass 0, at initialisation: allocates the state and tests every variable with a range up
// to the constants (types 1 to 25); pass 1, after each integration step: the dynamic
// variables only (types 1 to 21). TIME_BASE variables are never tested, nor a range whose
// maximum is not above its minimum. Messages 1031, 1032 (leaving) and 4921 to 4923 (coming
// back) are warnings of category 204.
void range_check(int pass);
