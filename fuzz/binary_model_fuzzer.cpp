// libFuzzer target of the binary model reader (seeds: binary models written by
// "pelgor-cli save MODEL OUT.ymfx").
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::open_and_free_model(fuzz::write_input(data, size, "input.ymfx"));
    return 0;
}
