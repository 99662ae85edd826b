// The units check's modes, taken from the model being checked: each thread's own record.
// Every way into a units check (check_units, check_equation_units, product_units_text, a
// macro expansion) sets them first through units_of_all_equations on the thread that checks,
// so a check never reads what a check on another thread left. Constant-initialised, so
// reaching it costs no call.
#pragma once

#include <cstdint>

struct tag_units_state {
    uint8_t units_strict;         // no number matches any units
    uint32_t dimensionless_unit;  // unit symbol dropped by normalising, 0 when none
    uint32_t time_unit;           // first numerator unit of TIME STEP, 0 when none
};
extern thread_local constinit tag_units_state units_state;
