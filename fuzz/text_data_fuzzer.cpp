// libFuzzer target of the readers of time series in text: each input imported as block
// data, as one value per line and as columns under a "time" header.
#include "engine/runtime/text_path.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.dat");
    std::string run = fuzz::folder() + "/imported";
    for (int kind : {import_kind_block, import_kind_value_lines, import_kind_time_columns}) {
        if (!push_line_input_file(path.c_str(), 0, 0, -1)) abort();
        import_data_file(nullptr, path.c_str(), run.c_str(), nullptr, 1, kind);
        while (text_path.input_kind != 0) pop_line_input();
        fuzz::restore_directory();
    }
    return fuzz::input_done();
}
