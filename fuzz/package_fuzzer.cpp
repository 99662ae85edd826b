// libFuzzer target of the packaged-model reader (seeds: a package
// published from a small model): the package opened and its model read.
#include "fuzz/fuzz_support.h"
#include "engine/runtime/session_record.h"

#include "engine/files/model_file_open.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.ypm");
    model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
    session_forget_model(model);
    if (model) free_model(model, 0);
    close_model_package(0);
    fuzz::restore_directory();
    return fuzz::input_done();
}
