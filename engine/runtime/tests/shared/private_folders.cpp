// Linked into every test program: before the first test, the settings and log folders (and
// HOME) point at a private temporary folder, so no test reads or writes the user's settings
// or appends to the log that other programs share; the folder goes after the last test. A
// folder a wrapper already chose (PELGORHOME, PELGORERROR) is kept.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/runtime/tests/test_support.h"

namespace {

std::string given(const char *name)
{
    const char *value = getenv(name);
    return value && value[0] ? value : "";
}

class private_folders_environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder_ = std::make_unique<test_support::temp_folder>("home");
        test_support::program_folders &folders = test_support::private_folders();
        folders.home = given_home_.empty() ? folder_->path().string() : given_home_;
        folders.log = given_log_.empty() ? folder_->path().string() : given_log_;
        test_support::restore_private_folders();
    }
    void TearDown() override
    {
        test_support::private_folders() = {};
        folder_.reset();
    }

private:
    // read when the program starts, before any test changes them
    const std::string given_home_ = given("PELGORHOME");
    const std::string given_log_ = given("PELGORERROR");
    std::unique_ptr<test_support::temp_folder> folder_;
};

::testing::Environment *const registered = ::testing::AddGlobalTestEnvironment(new private_folders_environment);

}  // namespace
