// Helpers shared by the engine's tests: a private temporary folder per test and whole-file
// reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace test_support
