// The temporary file a whole-file write goes through: beside the real file, with the
// permissions fopen would give, and nothing left behind when it cannot be made.
#include "engine/runtime/temp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/runtime/tests/test_support.h"

namespace {

TEST(TempFile, OpensBesideThePathWithTheUsualPermissions)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("model.mdl");
    char *temp_path = nullptr;
    mode_t mask = umask(022);
    FILE *file = temp_file_open(path.c_str(), &temp_path);
    umask(mask);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(temp_path, nullptr);
    EXPECT_EQ(std::string(temp_path).rfind(folder.file(".model.mdl.tmp-"), 0), 0u) << temp_path;
    ASSERT_GE(std::fputs("text\n", file), 0);
    ASSERT_EQ(std::fclose(file), 0);
    struct stat st {};
    ASSERT_EQ(stat(temp_path, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(test_support::read_file(temp_path), "text\n");
}

TEST(TempFile, MissingFolderFailsWithErrnoAndLeavesNothing)
{
    test_support::temp_folder folder("temp_file");
    std::string path = folder.file("no such folder/model.mdl");
    char *temp_path = nullptr;
    errno = 0;
    EXPECT_EQ(temp_file_open(path.c_str(), &temp_path), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
