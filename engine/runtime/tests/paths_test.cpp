/*
 * Checks how file names are completed, normalised, split and shortened for display. A relative
 * name is resolved against the folder argument, else the model folder preference, else the working
 * directory, and the tests take these sources in turn. The environment, the working directory and
 * the model folder belong to the whole process, so a test that changes one restores or clears it
 * before it ends; otherwise later tests would resolve names elsewhere.
 */
#include "engine/runtime/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

class Paths : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one, so a preference set in
    // one test is still set in the next.
    static void SetUpTestSuite() { engine_test::start_engine_basics(); }
};

// Building a std::string from a null pointer is undefined, so null becomes a visible word and a
// missing result shows up as an ordinary mismatch.
std::string text(const char *s) { return s ? s : "(null)"; }

TEST_F(Paths, ExpandPathNormalises)
{
    // Row 8 shows the root as a floor: from /m/ the first ".." removes m, the second finds nothing
    // left to remove, and /up remains. A leading "//" is kept (row 2) while a double slash further
    // in becomes one (row 1).
    struct Row {
        int no;
        const char *folder, *name, *expected;
    } rows[] = {
        {1, "/m/", "a\\b//c", "/m/a/b/c"},
        {2, "/m/", "//srv/x", "//srv/x"},
        {3, "/m/", "/a/./b/../c", "/a/c"},
        {4, "/m/", "/../x", "/x"},
        {5, "/m/", "x/..\\y", "/m/y"},
        {6, "/m", "x", "/m/x"},
        {7, "/m/", "a/b/", "/m/a/b/"},
        {8, "/m/", "../../up", "/up"},
        {9, "/m/", "a..b/./c", "/m/a..b/c"},
    };
    for (const Row &r : rows) EXPECT_EQ(text(expand_path(r.folder, r.name)), r.expected) << "row " << r.no;
    // A null name gives null even when a folder is there to complete it.
    EXPECT_EQ(expand_path("/m/", nullptr), nullptr);
}

TEST_F(Paths, ExpandPathTakesEnvironmentPrefix)
{
    setenv("PELGOR_PATHS_TEST", "/Users/a", 1);
    // The variable's value starts with "/", so the result is a full path and needs no folder;
    // x/../ is then removed from the expanded text.
    EXPECT_EQ(text(expand_path(nullptr, "%PELGOR_PATHS_TEST%/x/../y.txt")), "/Users/a/y.txt");
    setenv("PELGOR_PATHS_TEST", "", 1);
    EXPECT_EQ(text(expand_path("/m/", "%PELGOR_PATHS_TEST%/x/../y.txt")), "/m/%PELGOR_PATHS_TEST%/y.txt");
    unsetenv("PELGOR_PATHS_TEST");
    // With the variable unset, the percent text is treated as an ordinary folder name below /m/.
    EXPECT_EQ(text(expand_path("/m/", "%PELGOR_PATHS_TEST%/y")), "/m/%PELGOR_PATHS_TEST%/y");
    // Not directly followed by "/": no variable.
    setenv("PELGOR_PATHS_TEST", "/v", 1);
    EXPECT_EQ(text(expand_path("/m/", "%PELGOR_PATHS_TEST%x/y")), "/m/%PELGOR_PATHS_TEST%x/y");
    unsetenv("PELGOR_PATHS_TEST");
}

TEST_F(Paths, RelativeNamesResolveAgainstWorkingDirectory)
{
    // current_directory ends in "/", which current_path leaves off, so the slash is added before
    // comparing.
    std::string cwd = std::filesystem::current_path().string() + "/";
    EXPECT_EQ(text(current_directory()), cwd);
    EXPECT_EQ(text(expand_path(nullptr, "f.mdl")), cwd + "f.mdl");

    // Kept so that the working directory can be put back at the end of the test.
    std::string old = std::filesystem::current_path().string();
    ASSERT_EQ(change_directory("/tmp"), 0);
    EXPECT_EQ(text(current_directory()), "/tmp/");
    EXPECT_EQ(change_directory("/no/such/folder/here"), -1);
    ASSERT_EQ(change_directory(old.c_str()), 0);
}

TEST_F(Paths, ModelFolderComesBeforeWorkingDirectory)
{
    // The preference holds the number that hblk_heap_add_string gives for the pooled text, and 0
    // means that no model folder is set.
    set_preference(&tag_engine_preferences::model_folder, hblk_heap_add_string(GV.engine_strings, "/models/", 0));
    EXPECT_EQ(text(model_directory()), "/models/");
    EXPECT_EQ(text(expand_path(nullptr, "a/../m.mdl")), "/models/m.mdl");
    // A folder passed by the caller wins over the model folder.
    EXPECT_EQ(text(expand_path("/given/", "m.mdl")), "/given/m.mdl");
    EXPECT_EQ(text(join_path(nullptr, "/models/m.mdl", nullptr, nullptr, nullptr)), "m.mdl");
    EXPECT_EQ(text(path_is_below(nullptr, "/models/sub/m.mdl")), "sub/m.mdl");
    EXPECT_EQ(text(abbreviate_path("m.mdl", 0)), "/models/m.mdl");
    set_preference(&tag_engine_preferences::model_folder, 0);
    EXPECT_EQ(model_directory(), nullptr);
}

// The model folder is set, replaced by a longer one, held for a scope and forgotten through
// its owner; a scope's own folder goes with it and the one before comes back.
TEST_F(Paths, ModelFolderIsSetHeldAndForgotten)
{
    ASSERT_TRUE(remember_model_directory("/a/"));
    EXPECT_EQ(text(model_directory()), "/a/");
    ASSERT_TRUE(remember_model_directory("/a/much/longer/folder/than/before/"));
    EXPECT_EQ(text(model_directory()), "/a/much/longer/folder/than/before/");
    {
        model_directory_scope held("/elsewhere/");
        EXPECT_EQ(text(model_directory()), "/elsewhere/");
        remember_model_directory("/moved/while/held/");  // an open under the scope moves it again
        EXPECT_EQ(text(expand_path(nullptr, "m.mdl")), "/moved/while/held/m.mdl");
    }
    // The scope restores the folder that was set when it began, not the one remembered while it
    // was held.
    EXPECT_EQ(text(model_directory()), "/a/much/longer/folder/than/before/");
    forget_model_directory();
    EXPECT_EQ(model_directory(), nullptr);
    EXPECT_EQ(session_preferences().model_folder, 0u);
    // an empty text is no folder
    set_pooled_preference(&tag_engine_preferences::model_folder, "");
    EXPECT_EQ(model_directory(), nullptr);
}

TEST_F(Paths, SplitAndRelate)
{
    EXPECT_EQ(text(path_basename("/a/b/c.mdl")), "c.mdl");
    EXPECT_EQ(text(path_basename("c.mdl")), "c.mdl");
    EXPECT_EQ(text(path_is_below("/a/b", "/a/b/c/d.mdl")), "c/d.mdl");
    // This comparison minds case, unlike the one in join_path, and a path that is not below the
    // folder comes back whole.
    EXPECT_EQ(text(path_is_below("/a/B", "/a/b/c/d.mdl")), "/a/b/c/d.mdl");
    EXPECT_EQ(text(path_is_below("", "/a/b")), "/a/b");
    EXPECT_EQ(text(to_forward_slashes("a\\b\\c")), "a/b/c");
    EXPECT_EQ(text(path_copy("x/y", 1)), "x/y");
}

TEST_F(Paths, JoinPathGivesShortestForm)
{
    char *dir = nullptr, *name = nullptr, *full = nullptr;
    // Blanks and tabs around the name are trimmed before it is joined and before it is returned.
    EXPECT_EQ(text(join_path("/m/", "  x.mdl\t", &dir, &name, &full)), "x.mdl");
    EXPECT_EQ(text(full), "/m/x.mdl");
    EXPECT_EQ(text(dir), "/m/");
    EXPECT_EQ(text(name), "x.mdl");

    // A full path outside the folder is returned whole, and dir receives the path's own folder
    // instead of the one passed in.
    EXPECT_EQ(text(join_path("/m/", "/other/x.mdl", &dir, &name, &full)), "/other/x.mdl");
    EXPECT_EQ(text(dir), "/other/");
    EXPECT_EQ(text(name), "x.mdl");

    // A full path inside dir comes back bare only when dir ends in "/" (compared without case).
    EXPECT_EQ(text(join_path("/M/", "/m/x.mdl", nullptr, nullptr, nullptr)), "x.mdl");
    EXPECT_EQ(text(join_path("/m", "/m/x.mdl", nullptr, nullptr, nullptr)), "/m/x.mdl");
    // The bare name comes back although the folder has no final "/"; the slash is supplied in the
    // full path.
    EXPECT_EQ(text(join_path("/m", "x.mdl", nullptr, nullptr, &full)), "x.mdl");
    EXPECT_EQ(text(full), "/m/x.mdl");
    EXPECT_EQ(join_path("/m/", nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Paths, AbbreviateKeepsFinalPart)
{
    std::string head = "/" + std::string(49, 'd');  // 50 characters
    std::string path = head + "/model.mdl";          // 60 characters
    // The dots take 3 characters and the final part 10, so a limit of 30 leaves 17 for the start.
    EXPECT_EQ(text(abbreviate_path(path.c_str(), 30)), path.substr(0, 17) + "..." + "/model.mdl");
    EXPECT_EQ(text(abbreviate_path(path.c_str(), 60)), path);
    // A limit of 0 means no shortening.
    EXPECT_EQ(text(abbreviate_path(path.c_str(), 0)), path);

    std::string long_tail = "/abcdefghij/" + std::string(40, 'n') + ".mdl";
    std::string shortened = text(abbreviate_path(long_tail.c_str(), 20));
    // The final part, 45 characters with its slash, is over the limit by itself. It is still kept
    // whole behind the first 5 characters and the dots, so the result has 53 characters against a
    // limit of 20.
    EXPECT_EQ(shortened, long_tail.substr(0, 5) + "..." + long_tail.substr(long_tail.rfind('/')));

    // Not shortened when nothing before the final part can go.
    EXPECT_EQ(text(abbreviate_path("/ab/cdefghijklmnopqrstuvwxyz", 10)), "/ab/cdefghijklmnopqrstuvwxyz");
    // A bare name is completed with the working directory.
    EXPECT_EQ(text(abbreviate_path("m.mdl", 0)), text(current_directory()) + "m.mdl");
}

}  // namespace
