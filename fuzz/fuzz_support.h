// Shared by the libFuzzer targets of the file readers: the engine started once as the
// command-line driver starts it (its service tables, settings, log and data in a private
// folder), and each input written to a file of the reader's extension in that folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/files_services.h"
#include "engine/files/import/import_layer.h"
#include "engine/files/model_file_open.h"
#include "engine/model/model_block.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/tools/tools_layer.h"
#include "formats/xmile/xmile_formats.h"

namespace fuzz {

// The private folder of this fuzzing process.
inline const std::string &folder()
{
    static const std::string path = [] {
        char name[] = "/tmp/pelgor_fuzz_XXXXXX";
        const char *made = mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    return path;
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
    files_services_install();
    import_layer_install();
    xmile_formats_install();
    tools_services_install();
    if (engine_start(0, 1, "-N", 0) <= 0) abort();
    set_quiet_messages(1);
    restore_directory();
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
    model_hnd model = open_model_file(1, 0, path.data(), nullptr);
    if (GV.current_model == model) GV.current_model = nullptr;
    if (model) free_model(model, 0);
    restore_directory();
}

}  // namespace fuzz
