// Installs the simulation layer's services into the engine's service table.
#include "engine/sim/sim_services.h"

#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/engine_services.h"
#include "engine/sim/instruction_gen.h"
#include "engine/sim/test_instructions.h"

namespace {

// Gives crt_instr the form the service table calls; the answer is 1 whenever crt_instr returns.
int generate_instructions(model_hnd model, uint32_t sym)
{
    crt_instr(model, sym);
    return 1;
}

}  // namespace

void sim_services_install()
{
    rundata_services_install();
    // Copied after the lower layers have installed theirs, so their entries survive when the whole
    // table is put back.
    tag_engine_services table = engine_services;
    table.generate_instructions = generate_instructions;
    table.generate_test_input = crt_test_instr;
    services_install(table);
}
