// libFuzzer target of the save list reader: the input read as the save list of a small
// model; no flag past the model's value slots may change.
#include "fuzz/fuzz_support.h"

#include <vector>

#include "engine/analysis/save_list.h"
#include "engine/runtime/text_path.h"

namespace {
size_t n_slots;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    n_slots = fuzz::open_current_model_slots();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.lst");
    std::vector<uint8_t> flags(n_slots + 16, 0xee);
    tools_read_save_list(path.c_str(), flags.data());
    for (size_t i = n_slots; i < flags.size(); i++)
        if (flags[i] != 0xee) abort();
    while (text_path.input_kind != 0) pop_line_input();
    fuzz::restore_directory();
    return fuzz::input_done();
}
