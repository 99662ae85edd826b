// libFuzzer target of the model file reader: a model text file with its sketch, graph
// and settings sections, opened as the user opens it (seeds: small models, and the inputs
// that once crashed it).
#include "engine/model/fuzz/wide_element_range.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzz_input::names_wide_element_range(data, size)) return -1;
    fuzz::open_and_free_model(fuzz::write_input(data, size, "input.mdl"));
    return fuzz::input_done();
}
