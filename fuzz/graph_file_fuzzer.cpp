// libFuzzer target of the graph file reader (seeds: graph
// definitions as a model's graph section holds them, saved on their own).
#include "fuzz/fuzz_support.h"

#include "engine/files/graph_files.h"
#include "engine/files/graph_sets.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::write_input(data, size, "input.ygd");
    int index = read_graphs_and_tools(nullptr, path.c_str(), 0, 1, 0);
    if (index > 0) release_graph_set(index);
    fuzz::restore_directory();
    return fuzz::input_done();
}
