// Storage of the simulation's run record GR (zero at program start, never freed).
#include "engine/sim/engine_state.h"

tag_run_globals GR;

// Stand-in until the section entry points are linked; theirs replaces it.
__attribute__((weak)) void note_current_variable()
{
    if (!GR.cur_target) return;
    double *base = GR.rate_dest ? GV.rates : GV.value_vector;
    if (base) GV.cur_slot = GR.cur_target - base;
}
