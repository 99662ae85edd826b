// The symbol of the model's Time as the last model check found it (cache_builtin_symbols), for
// the windows that name the time axis or the time column of a table, or leave Time out of a
// list of variables.
#pragma once

#include <cstdint>

// Time's symbol in the model last checked; 0 before any.
uint32_t session_time_symbol();
