// libFuzzer target of the delimited text sheet reader: the sheet imported by the default
// layout (names in the first column, times in the row named Time).
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::import_sheet(fuzz::write_input(data, size, "input.csv"), 0, nullptr);
    return fuzz::input_done();
}
