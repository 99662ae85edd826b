// The scratch folder a benchmark writes its generated models and runs into: one per
// process under the temporary folder, so that two benches can run side by side.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// The new folder "NAME-PID" under the temporary folder, or an empty path (with a line on
// standard error) when it cannot be made. The caller removes it when done.
inline std::filesystem::path bench_scratch_folder(const char *name)
{
    std::error_code error;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / (std::string(name) + "-" + std::to_string(getpid()));
    if (error || !std::filesystem::create_directories(folder, error)) {
        std::fprintf(stderr, "no temporary folder\n");
        return {};
    }
    return folder;
}
