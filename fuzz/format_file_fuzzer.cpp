// libFuzzer target of the sheet import's format file reader (".frm"): a fixed small text
// sheet imported by the layout the input describes.
#include "fuzz/fuzz_support.h"

namespace {
std::string sheet_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    const char sheet[] = "Time,,1990,1991,1992\npop,north,1,2,3\npop,south,4,,6\ngdp,north,7,8,n/a\n";
    sheet_path = fuzz::write_input(reinterpret_cast<const uint8_t *>(sheet), sizeof sheet - 1, "sheet.csv");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string format = fuzz::write_input(data, size, "input.frm");
    fuzz::import_sheet(sheet_path, 0, format.c_str());
    return fuzz::input_done();
}
