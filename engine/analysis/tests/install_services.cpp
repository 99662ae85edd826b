// The test program installs the simulation layer's services at start, as a program does;
// the tools' own table is installed by each test that needs it, under a scope guard.
#include "engine/sim/sim_services.h"

namespace {

[[maybe_unused]] const bool installed = (sim_services_install(), true);

}  // namespace
