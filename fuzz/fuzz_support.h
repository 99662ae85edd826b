// Shared by the libFuzzer targets of the file readers: the engine started once as the
// command-line driver starts it (settings, log and data in a private folder), and each
// input written to a file of the reader's extension in that folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/files_hooks.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/sim/sim_hooks.h"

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

inline void start_engine()
{
    char here[4096];
    if (getcwd(here, sizeof here)) start_directory() = here;
    setenv("PELGORHOME", folder().c_str(), 1);
    setenv("PELGORERROR", folder().c_str(), 1);
    model_layer_register();
    sim_install_hooks();
    files_install_hooks();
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

}  // namespace fuzz
