// libFuzzer target of the sensitivity control file reader: the input read as the control
// file of a small model.
#include "fuzz/fuzz_support.h"

#include <vector>

#include "engine/sim/engine_state.h"
#include "engine/analysis/sensitivity.h"
#include "engine/runtime/text_path.h"

namespace {
size_t n_slots;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    n_slots = fuzz::open_current_model_slots();
    run_ctx->n_slots = static_cast<int64_t>(n_slots);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.ysc");
    std::vector<uint8_t> flags(n_slots, 0);
    read_sensitivity_control(path.c_str(), flags.data());
    while (text_path.input_kind != 0) pop_line_input();
    free_sensitivity_state();
    fuzz::restore_directory();
    return fuzz::input_done();
}
