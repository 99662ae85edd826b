// libFuzzer target of the XMILE reader: the document converted into a model text beside it,
// as opening it converts it (the converted text is then an ordinary model text, which the
// model file target covers).
#include "fuzz/fuzz_support.h"

#include "formats/xmile/xmile_import.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.xmile");
    if (const char *converted = import_xmile_model(path.c_str())) remove(converted);
    fuzz::restore_directory();
    return fuzz::input_done();
}
