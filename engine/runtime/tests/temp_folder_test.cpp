// The tests' temporary folder: removed when it goes, and shared with a death test's child,
// which cannot remove a folder of its own.
#include "engine/runtime/tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using test_support::temp_folder;

TEST(TempFolder, IsEmptyAndGoesWithTheObject)
{
    fs::path kept;
    {
        temp_folder folder{"folder"};
        kept = folder.path();
        EXPECT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(fs::is_empty(kept));
        test_support::write_file(folder.file("a.txt"), "a");
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempFolderDeathTest, TheChildWritesIntoTheParentsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    temp_folder folder{"death"};
    EXPECT_EXIT(
        {
            test_support::write_file(folder.file("child.txt"), "child");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // what the child wrote is here, and goes with the parent's folder
    EXPECT_EQ(test_support::read_file(folder.file("child.txt")), "child");
}

}  // namespace
