// Helpers shared by the engine's tests: a private temporary folder per test, the private
// settings and log folders of a whole test program, whole-file reads and writes, and the
// output of a shell command.
#pragma once

#include <algorithm>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/runtime/log_file.h"

namespace test_support {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// True in the child process that a "threadsafe" death test starts: it runs the test again
// from its beginning and never returns from the death statement.
// What COMMAND, run by the shell, writes to its standard output; empty when it cannot start.
inline std::string command_output(const std::string &command)
{
    std::string out;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline bool in_death_test_child() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

// A fresh empty folder, unique to the process and the running test (or, made outside a
// test, to the test suite), removed again when the object goes. Tests that write files
// never share or leave them. A death test's child works in its parent's folder and leaves
// it to the parent, since it ends without running destructors.
class temp_folder {
public:
    explicit temp_folder(const std::string &tag)
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        owned_ = !in_death_test_child();
        std::string name = "pelgor_" + tag + "_" + std::to_string(owned_ ? getpid() : getppid());
        if (test) name += std::string("_") + test->name();
        // a parameterised test's name holds a slash: one folder, not a folder inside another
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = fs::temp_directory_path() / name;
        if (owned_) fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~temp_folder()
    {
        std::error_code ignored;
        if (owned_) fs::remove_all(path_, ignored);
    }
    temp_folder(const temp_folder &) = delete;
    temp_folder &operator=(const temp_folder &) = delete;

    const fs::path &path() const { return path_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    fs::path path_;
    bool owned_;
};

// The settings and log folders of a test program in place of the user's: a private folder,
// or the folders a wrapper gave the program (PELGORHOME, PELGORERROR set at its start). Set
// before the first test (private_folders.cpp), empty until then.
struct program_folders {
    std::string home;
    std::string log;
};
inline program_folders &private_folders()
{
    static program_folders folders;
    return folders;
}

// Points PELGORHOME, PELGORERROR and HOME at the program's folders again, for a test that
// moved them; without it the engine would write the user's settings or the shared log.
inline void restore_private_folders()
{
    const program_folders &folders = private_folders();
    if (folders.home.empty()) return;
    setenv("PELGORHOME", folders.home.c_str(), 1);
    setenv("PELGORERROR", folders.log.c_str(), 1);
    setenv("HOME", folders.home.c_str(), 1);
    log_file_reset_folder();
}

// seed with one to four random edits, for mutation tests of text readers: a byte replaced
// by one of specials, up to six bytes dropped, up to eight repeated, or (long_filler other
// than 0) a run of over 1 KiB of that byte inserted.
inline std::string mutated_text(std::string text, std::mt19937 &gen, const std::string &specials, char long_filler = 0)
{
    const unsigned kinds = long_filler ? 4 : 3;
    const int edits = 1 + static_cast<int>(gen() % 4);
    for (int e = 0; e < edits && !text.empty(); e++) {
        size_t at = gen() % text.size();
        switch (gen() % kinds) {
        case 0: text[at] = specials[gen() % specials.size()]; break;
        case 1: text.erase(at, 1 + gen() % 6); break;
        case 2: text.insert(at, text.substr(at, 1 + gen() % 8)); break;
        default: text.insert(at, std::string(1100 + gen() % 300, long_filler)); break;
        }
    }
    return text;
}

}  // namespace test_support
