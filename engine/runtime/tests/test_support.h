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

// A fresh empty folder, unique to the process and the running test, removed again when the
// object goes. Tests that write files never share or leave them.
class temp_folder {
public:
    explicit temp_folder(const std::string &tag)
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "pelgor_" + tag + "_" + std::to_string(getpid());
        if (test) name += std::string("_") + test->name();
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~temp_folder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    temp_folder(const temp_folder &) = delete;
    temp_folder &operator=(const temp_folder &) = delete;

    const fs::path &path() const { return path_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

}  // namespace test_support
