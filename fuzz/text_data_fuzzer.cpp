// libFuzzer target of the readers of time series in text: each input imported as block
#include "engine/runtime/text_path.h"
// data, as one value per line and as columns under a "time" header.
#include "engine/runtime/text_path.h"
#include "fuzz/fuzz_support.h"
#include "engine/runtime/text_path.h"

#include "engine/runtime/text_path.h"
extern "C" int LLVMFuzzerInitialize(int *, char ***)
#include "engine/runtime/text_path.h"
{
#include "engine/runtime/text_path.h"
    fuzz::start_engine();
#include "engine/runtime/text_path.h"
    return 0;
#include "engine/runtime/text_path.h"
}
#include "engine/runtime/text_path.h"

#include "engine/runtime/text_path.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
#include "engine/runtime/text_path.h"
{
#include "engine/runtime/text_path.h"
    std::string path = fuzz::write_input(data, size, "input.dat");
#include "engine/runtime/text_path.h"
    std::string run = fuzz::folder() + "/imported";
#include "engine/runtime/text_path.h"
    for (int kind : {import_kind_block, import_kind_value_lines, import_kind_time_columns}) {
#include "engine/runtime/text_path.h"
        if (!push_line_input_file(path.c_str(), 0, 0, -1)) abort();
#include "engine/runtime/text_path.h"
        import_data_file(nullptr, path.c_str(), run.c_str(), nullptr, 1, kind);
#include "engine/runtime/text_path.h"
        while (text_path.input_kind != 0) pop_line_input();
#include "engine/runtime/text_path.h"
        fuzz::restore_directory();
#include "engine/runtime/text_path.h"
    }
#include "engine/runtime/text_path.h"
    return fuzz::input_done();
#include "engine/runtime/text_path.h"
}
#include "engine/runtime/text_path.h"
