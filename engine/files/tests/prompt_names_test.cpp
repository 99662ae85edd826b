// The file-name prompt's rules without a dialog: the filter list from the bit masks, the
// completion of typed names and the name handed back.
#include "engine/files/prompt_names.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/files/model_file_open.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

TEST(PromptNames, PromptFiltersFollowTheBitsInOrder)
{
    // bit 2 and bit 33 (bit 1 of the high mask): two filters, the one of bit 2 first
    tag_prompt_filters f = build_prompt_filters(1 << 2, 1 << 1, 0, 2, nullptr);
    ASSERT_EQ(f.patterns.size(), 2u);
    EXPECT_EQ(f.bits[0], 2);
    EXPECT_EQ(f.bits[1], 33);
    EXPECT_EQ(f.selected, 2);

    // the model save: model text preselected, the binary model last
    f = build_prompt_filters(0x28000007, 32, 2, 0, nullptr);
    ASSERT_EQ(f.patterns.size(), 6u);
    EXPECT_EQ(f.patterns[1], "*.mdl");
    EXPECT_EQ(f.patterns[5], "*.ymfx");
    EXPECT_EQ(f.selected, 2);
    EXPECT_EQ(f.bits[3], 27);

    // a custom pattern list comes first and is the chosen one; high bits above 7 count for nothing
    f = build_prompt_filters(0, 0x100 | 0x20, 0, 0, "*.abc");
    ASSERT_EQ(f.patterns.size(), 2u);
    EXPECT_EQ(f.patterns[0], "*.abc");
    EXPECT_EQ(f.bits[0], -1);
    EXPECT_EQ(f.selected, 1);
}

TEST(PromptNames, NamesAreCompleted)
{
    struct row {
        int n;
        const char *name;
        const char *pattern;
        const char *ext;
        const char *result;
    } rows[] = {
        {1, "run1", "", "ydf", "run1.ydf"},
        {2, "run1.ydf", "", "ydf", "run1.ydf"},
        {3, "m", "*.mdl;*.ymfx", "ymfx", "m.mdl"},   // the chosen filter wins
        {4, "m", "*", "mdl", "m"},                  // all files: nothing added
        {5, "/d.x/m", "", "mdl", "/d.x/m.mdl"},      // a dot in a folder is no extension
        {6, "run.longext", "", "longext", "run.longext"},
        {7, "run.verylong", "", "mdl", "run.verylong.mdl"},
        {8, "m", "", nullptr, "m"},
    };
    for (const row &r : rows) EXPECT_EQ(complete_file_name(r.name, r.pattern, r.ext), r.result) << "row " << r.n;
}

TEST(PromptNames, ResultsAreRelativeToTheModelFolderAndVersionsRenamed)
{
    test_support::temp_folder folder{"prompt"};
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    uint32_t model_folder = session_preferences().model_folder;
    ASSERT_EQ(set_model_directory((folder.path().string() + "/").c_str(), 0, session_preferences()), 1);
    std::string inside = folder.file("run1.ydfx");
    struct row {
        int n;
        std::string path;
        int mode;
        int bit;
        std::string result;
    } rows[] = {
        {1, inside, prompt_save_plain, 3, "run1.ydfx"},
        {2, "/elsewhere/run1.ydfx", prompt_save_plain, 3, "/elsewhere/run1.ydfx"},
        {3, inside, prompt_open_full, 3, inside},
        {4, folder.file("old.mdl"), prompt_save_versions, 27, "old.160"},
        {5, folder.file("old.mdl"), prompt_save_versions, 29, "old.400"},
        {6, folder.file("old.mdl"), prompt_save_confirm, 27, "old.mdl"},
    };
    for (const row &r : rows) EXPECT_EQ(final_prompt_name(r.path, r.mode, r.bit), r.result) << "row " << r.n;
    set_preference(&tag_engine_preferences::model_folder, model_folder);
    ASSERT_EQ(chdir(saved), 0);
}

TEST(PromptNames, SeveralFilesAreJoinedUnlessANameHoldsAComma)
{
    std::string joined;
    EXPECT_TRUE(join_chosen_files({"/a/x.dat", "/a/y.dat", "/a/z.dat"}, &joined));
    EXPECT_EQ(joined, "/a/x.dat,/a/y.dat,/a/z.dat");
    EXPECT_FALSE(join_chosen_files({"/a/x.dat", "/a/y,2.dat"}, &joined));
}

}  // namespace
