// Converting a double to a 32-bit integer for display and storage, held at the integer
// range with a warning that names what was being converted.
#pragma once

#include <cstdint>

// What a conversion is for: the warning of a value held at a limit names it.
enum int_clamp_context : int {
    clamp_saving = 0,   // a value written with a run
    clamp_display = 1,  // a value the simulation control shows
    clamp_time = 2,     // a time
};

// value truncated toward zero; above 2147483647 it is 2147483647 and below -2147483647 it
// is -2147483647 (never the smallest 32-bit integer), and then a warning is reported for
// contexts 0 to 2 (none for others), in a message window of its own when no report owner
// is set.
int32_t clamp_double_to_int(int context, double value);
