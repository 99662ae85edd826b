// The symbol of the model's Time (time_symbol.h).
#include "engine/session/time_symbol.h"

#include "engine/runtime/session_record.h"

uint32_t session_time_symbol() { return this_session().time_symbol; }
