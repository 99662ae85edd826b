// libFuzzer target of the run data file reader (seeds: run data files written
// by "pelgor-cli run"), loaded in each of its modes, then loaded as a run and written as a
// table, as "pelgor-cli table" does with it.
#include "fuzz/fuzz_support.h"

#include "engine/model/model_block.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/hblk.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_table.h"

namespace {

// The table goes nowhere: what counts is that reading and writing it end.
FILE *table_sink()
{
    static FILE *sink = fopen("/dev/null", "w");
    if (!sink) abort();
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    table_sink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.ydfx");
    for (int mode : {0, 1, 2}) {
        model_hnd model = load_run_file(path.c_str(), mode, file_kind_run_data_x, 0, 0);
        if (!model) continue;
        auto *h = reinterpret_cast<tag_run_header *>(model_head(model)->settings);
        if (h->file_index >= 0) file_close_handle(h->file_index);
        hblk_release(reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(h->run_info)));
        h->run_info = 0;
        free_model(model, 0);
    }
    int run = load_run_as_given(path.c_str());
    if (run >= 0) {
        write_run_table(run, table_sink());
        unload_run(run);
    }
    fuzz::restore_directory();
    return fuzz::input_done();
}
