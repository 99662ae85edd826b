// The engine's dialog requests turned into toolkit terms, without a display: message-box
// styles and answers, filter order and the filter index handed back, the prompt's filter
// list, name completion and relative names.
#include "gui/mainwindow/engine_dialogs.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "engine/files/model_file_open.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/model/tests/model_test_support.h"

namespace {

class EngineDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        model_test::start_model_layer();
        set_quiet_messages(1);
    }
};

std::string pairs(std::initializer_list<const char *> texts)
{
    std::string filter;
    for (const char *t : texts) {
        filter += t;
        filter += '\0';
    }
    filter += '\0';
    return filter;
}

TEST_F(EngineDialogs, MessageBoxStylesAndAnswers)
{
    struct row {
        int n;
        int engine;
        long toolkit;
    } rows[] = {
        {1, 0x34, wxICON_WARNING | wxYES | wxNO},
        {2, 0x02, wxICON_INFORMATION | wxYES | wxNO},  // abort, retry, ignore
        {3, 0x10, wxICON_ERROR | wxOK},
        {4, 0x21, wxICON_QUESTION | wxOK | wxCANCEL},
        {5, 0x03, wxICON_INFORMATION | wxYES | wxNO | wxCANCEL},
        {6, 0x45, wxICON_INFORMATION | wxYES | wxNO | wxCANCEL},  // retry, cancel
        {7, 0x06, wxICON_INFORMATION},                             // no buttons: a caller's fault
        {8, 0x50, wxICON_INFORMATION | wxOK},
    };
    for (const row &r : rows) EXPECT_EQ(ConvertMessageBoxStyleToWX(r.engine), r.toolkit) << "row " << r.n;

    struct answer {
        int n;
        int toolkit;
        int engine;
    } answers[] = {{1, wxYES, 6}, {2, wxOK, 1}, {3, wxNO, 7}, {4, wxCANCEL, 2}, {5, wxHELP, -1}, {6, 0, -1}};
    for (const answer &a : answers) EXPECT_EQ(ConvertMessageBoxResultFromWX(a.toolkit), a.engine) << "answer " << a.n;
}

TEST_F(EngineDialogs, SelectedFilterComesFirstAndMapsBack)
{
    std::string filter = pairs({"A", "*.a", "B", "*.b", "C", "*.c"});
    struct row {
        int n;
        int selected;
        const char *wildcard;
        int back[3];  // engine index for offered positions 0, 1, 2
    } rows[] = {
        {1, 2, "B|*.b|A|*.a|C|*.c", {2, 1, 3}},
        {2, 1, "A|*.a|B|*.b|C|*.c", {1, 2, 3}},
        {3, 3, "C|*.c|A|*.a|B|*.b", {3, 1, 2}},
        {4, 0, "A|*.a|B|*.b|C|*.c", {1, 2, 3}},  // none chosen
        {5, 7, "A|*.a|B|*.b|C|*.c", {1, 2, 3}},  // an index past the pairs
    };
    for (const row &r : rows) {
        EXPECT_EQ(ConvertFilterToWildcard(filter, r.selected), r.wildcard) << "row " << r.n;
        for (int offered = 0; offered < 3; offered++)
            EXPECT_EQ(EngineFilterIndex(filter, r.selected, offered), r.back[offered]) << "row " << r.n << " " << offered;
    }
    EXPECT_EQ(EngineFilterIndex(filter, 2, 3), 0) << "no such offered filter";
    EXPECT_EQ(ConvertFilterToWildcard(pairs({}), 1), "");
}

TEST_F(EngineDialogs, PromptFiltersFollowTheBitsInOrder)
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

TEST_F(EngineDialogs, NamesAreCompleted)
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

TEST_F(EngineDialogs, ResultsAreRelativeToTheModelFolderAndVersionsRenamed)
{
    test_support::temp_folder folder{"prompt"};
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    uint32_t model_folder = engine_preferences.model_folder;
    ASSERT_EQ(set_model_directory((folder.path().string() + "/").c_str(), 0), 1);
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
    engine_preferences.model_folder = model_folder;
    ASSERT_EQ(chdir(saved), 0);
}

TEST_F(EngineDialogs, SeveralFilesAreJoinedUnlessANameHoldsAComma)
{
    std::string joined;
    EXPECT_TRUE(join_chosen_files({"/a/x.dat", "/a/y.dat", "/a/z.dat"}, &joined));
    EXPECT_EQ(joined, "/a/x.dat,/a/y.dat,/a/z.dat");
    EXPECT_FALSE(join_chosen_files({"/a/x.dat", "/a/y,2.dat"}, &joined));
}

}  // namespace
