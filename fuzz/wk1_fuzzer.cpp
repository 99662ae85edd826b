// libFuzzer target of the WK1 sheet reader: the file imported by the default layout.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::import_sheet(fuzz::write_input(data, size, "input.wk1"), 1, nullptr);
    return fuzz::input_done();
}
