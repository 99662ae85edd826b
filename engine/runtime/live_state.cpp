// The session's state of live simulation.
#include "engine/runtime/live_state.h"

#include "engine/runtime/gv.h"

int8_t live_state() { return this_session().live_sim_state; }

int8_t set_live_state(int8_t state)
{
    int8_t before = this_session().live_sim_state;
    this_session().live_sim_state = state;
    return before;
}
