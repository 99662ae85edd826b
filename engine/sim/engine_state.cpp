// Storage of the simulation's run record GR (zero at program start, never freed).
#include "engine/sim/engine_state.h"

tag_run_globals GR;
