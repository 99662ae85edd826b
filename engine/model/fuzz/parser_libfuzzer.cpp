// Coverage-guided fuzzing of the equation language (scanner, parser and store) with
// libFuzzer: each input is a model's equation text, parsed as in-memory lines into a new
// model. Built only with -DPELGOR_LIBFUZZER=ON and clang; never run by CI. Run it with
// -close_fd_mask=2 to keep the engine's messages out of the way, and the fixtures of
// testdata/models as the seed corpus.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/fuzz/wide_element_range.h"
#include "engine/model/model_block.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    create_engine_sync_objects();
    LoadResourceStrings(0, nullptr);
    engine_string_heap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzz_input::names_wide_element_range(data, size)) return -1;
    std::vector<std::string> text(1);
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n')
            text.emplace_back();
        else
            text.back().push_back(static_cast<char>(data[i]));
    }
    std::vector<char *> lines;
    for (std::string &line : text) lines.push_back(line.data());
    lines.push_back(nullptr);

    model_hnd model = new_model(nullptr, 1, 0);
    if (push_line_input_lines(lines.data(), static_cast<int>(text.size()), 0)) {
        parse_model_equations(model, 1);
        while (text_path.input_kind != 0) pop_line_input();
    }
    free_model(model, 0);
    // as the program empties it between user operations: millions of inputs would pile
    // their scratch texts up until the fuzzer's memory limit stopped it
    scratch_free_all();
    return 0;
}
