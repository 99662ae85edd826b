// Installs the simulation layer's services into the model layer.
#include "engine/sim/sim_hooks.h"

#include "engine/model/eval_sections.h"
#include "engine/sim/instruction_gen.h"

void sim_install_hooks() { set_instruction_services(crt_instr); }

namespace {

// Installed at load, so that every program that links the simulation layer compiles models
// from its first run on.
[[maybe_unused]] const bool hooks_installed = (sim_install_hooks(), true);

}  // namespace
