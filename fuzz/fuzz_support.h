// Shared by the libFuzzer targets of the file readers: the engine started once as the
// command-line driver starts it (its service tables, settings, log and data in a private
// folder), and each input written to a file of the reader's extension in that folder.
#pragma once

#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files/import/import_driver.h"
#include "engine/runtime/session_record.h"
#include "engine/files/import/import_layer.h"
#include "engine/files/model_file_open.h"
#include "engine/model/model_block.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/session/session.h"
#include "engine/analysis/tools_layer.h"
#include "formats/xmile/xmile_formats.h"

namespace fuzz {

// The private folder of this fuzzing process (under TMPDIR), removed when it ends. Kept
// apart from static destruction, which runs before the removal.
inline const std::string &folder()
{
    static const std::string *path = [] {
        const char *tmp = getenv("TMPDIR");
        auto *name = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/pelgor_fuzz_XXXXXX");
        if (!mkdtemp(name->data())) abort();
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return name;
    }();
    return *path;
}

// Opening a model makes its folder the working directory; libFuzzer names its corpus
// relative to the one it started in, which every input gets back.
inline std::string &start_directory()
{
    static std::string path;
    return path;
}
inline void restore_directory()
{
    if (!start_directory().empty() && chdir(start_directory().c_str()) != 0) abort();
}

// The engine as pelgor-cli starts it: headless, quiet (questions answered as quiet mode
// answers them), no start model.
inline void start_engine()
{
    char here[4096];
    if (getcwd(here, sizeof here)) start_directory() = here;
    setenv("PELGORHOME", folder().c_str(), 1);
    setenv("PELGORERROR", folder().c_str(), 1);
    setenv("HOME", folder().c_str(), 1);
    session_install();
    import_layer_install();
    xmile_formats_install();
    tools_services_install();
    if (engine_start(0, 1, "-N", 0) <= 0) abort();
    set_quiet_messages(1);
    restore_directory();
}

// The end of one input, as the program ends a user operation: its idle step empties
// scratch memory. Millions of inputs in one process would otherwise pile their scratch
// texts up until the fuzzer's memory limit stopped it. Returns libFuzzer's 0.
inline int input_done()
{
    scratch_free_all();
    return 0;
}

// Writes the input to folder/name and returns its path.
inline std::string write_input(const uint8_t *data, size_t size, const char *name)
{
    std::string path = folder() + "/" + name;
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) abort();
    if (size && fwrite(data, 1, size, file) != size) abort();
    fclose(file);
    return path;
}

// Opens the model file at path as the user opens it and frees what was opened.
inline void open_and_free_model(std::string path)
{
    model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
    session_forget_model(model);
    if (model) free_model(model, 0);
    restore_directory();
}

// The model that readers of run set-up files work on, opened from text and left current
// (a level, two auxiliaries, constants and a lookup) for the life of the process; null when
// it cannot be opened. It lives on past the leak check at exit, so it is made unseen by it.
inline model_hnd open_current_model()
{
    const char text[] =
        "{UTF-8}\nstock = INTEG(flow, 1) ~ Widget ~|\nflow = stock * k ~ Widget/Month ~|\n"
        "ratio = shape(flow / stock) ~ Dmnl ~|\nk = 0.5 ~ 1/Month ~|\nlimit = 20 ~ Widget ~|\n"
        "shape((0,0),(1,2)) ~ Dmnl ~|\nFINAL TIME = 4 ~ Month ~|\nINITIAL TIME = 0 ~ Month ~|\n"
        "SAVEPER = 1 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n";
    std::string path = write_input(reinterpret_cast<const uint8_t *>(text), sizeof text - 1, "base.mdl");
    __lsan::ScopedDisabler kept_to_the_end;
    model_hnd model = open_model_file(1, 0, path.data(), session_preferences());
    restore_directory();
    if (model) session_use_model(model);
    return model;
}

// The small model opened as the current one, for readers that work against a model; the
// number of its value slots (levels and auxiliaries). A model that fails to open aborts.
inline size_t open_current_model_slots()
{
    model_hnd model = open_current_model();
    if (!model) abort();
    return static_cast<size_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
}

// Imports a sheet into a dataset as "pelgor-cli import" does: mode 0 a delimited text
// sheet, 1 a WK1 file, 3 a workbook; format_file null for the default layout.
inline void import_sheet(const std::string &path, int mode, const char *format_file)
{
    if (mode == 0 && !push_line_input_file(path.c_str(), 0, 0, -1)) abort();
    std::string sheet;
    std::string run = folder() + "/imported";
    import_sheet_data(nullptr, mode, path.c_str(), &sheet, run.c_str(), format_file, 1, 0);
    while (text_path.input_kind != 0) pop_line_input();
    restore_directory();
}

}  // namespace fuzz
