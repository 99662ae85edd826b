// The struxel library's files, the comments that name a struxel's model file, and the
// bookmarks the settings file keeps (read, written, and written again after a removal).
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/dialogs/struxel_library.h"

namespace {

TEST(StruxelLibrary, FolderWithOrWithoutSeparatorGivesTheSamePaths)
{
    for (const char *folder : {"/data/Struxels", "/data/Struxels/"}) {
        EXPECT_EQ(struxel_folder_file(folder, struxel_index_file), "/data/Struxels/Struxel.mdl");
        EXPECT_EQ(struxel_folder_file(folder, "growth\\loops\\one.mdl"), "/data/Struxels/growth/loops/one.mdl");
        EXPECT_EQ(struxel_folder_file(folder, struxel_guide_file), "/data/Struxels/struxel.pdf");
    }
}

TEST(StruxelLibrary, OnlyATwoSignCommentNamesAFile)
{
    struct row {
        const char *comment;
        bool names_file;
        const char *file;
    };
    const row rows[] = {
        {"#goal_seeking.mdl# A stock adjusted toward a goal", true, "goal_seeking.mdl"},
        {"  #sub\\one.mdl#", true, "sub\\one.mdl"},
        {"#supply_line.mdl", false, ""},
        {"A description with # inside #", false, ""},
        {"   ", false, ""},
        {"", false, ""},
    };
    for (const row &r : rows) {
        std::string file;
        EXPECT_EQ(struxel_comment_file(r.comment, &file), r.names_file) << r.comment;
        if (r.names_file) { EXPECT_EQ(file, r.file) << r.comment; }
    }
}

std::string settings_text()
{
    char path[1100];
    return test_support::read_file(engine_ini_path(path, 0));
}

void write_settings(const std::string &text)
{
    char path[1100];
    test_support::write_file(engine_ini_path(path, 0), text);
}

TEST(StruxelBookmarks, ReadingStopsAtTheFirstMissingOrEmptyPair)
{
    write_settings("[Pelgor]\nStruxelBookMark_Name0=Growth\nStruxelBookMark_File0=exponential_growth.mdl\n"
                   "StruxelBookMark_Name1=Delay\nStruxelBookMark_File1=supply_line.mdl\n"
                   "StruxelBookMark_Name3=Lost\nStruxelBookMark_File3=lost.mdl\n");
    EXPECT_EQ(read_struxel_bookmarks(),
              (struxel_bookmarks{{"Delay", "supply_line.mdl"}, {"Growth", "exponential_growth.mdl"}}));

    write_settings("StruxelBookMark_Name0=Growth\nStruxelBookMark_File0=\n"
                   "StruxelBookMark_Name1=Delay\nStruxelBookMark_File1=supply_line.mdl\n");
    EXPECT_TRUE(read_struxel_bookmarks().empty());
}

TEST(StruxelBookmarks, ARemovedBookmarkDoesNotComeBack)
{
    write_settings("KeepMe=1\n");
    struxel_bookmarks bookmarks{{"Alpha", "a.mdl"}, {"Beta", "b.mdl"}, {"Gamma", "c\\d.mdl"}};
    ASSERT_TRUE(write_struxel_bookmarks(bookmarks));
    EXPECT_EQ(read_struxel_bookmarks(), bookmarks);

    bookmarks.erase("Alpha");
    ASSERT_TRUE(write_struxel_bookmarks(bookmarks));
    EXPECT_EQ(read_struxel_bookmarks(), bookmarks);
    // the list is one shorter: the third pair of the longer list is gone from the file
    std::string text = settings_text();
    EXPECT_EQ(text.find("StruxelBookMark_Name2"), std::string::npos) << text;
    EXPECT_NE(text.find("KeepMe=1"), std::string::npos) << text;

    bookmarks.clear();
    ASSERT_TRUE(write_struxel_bookmarks(bookmarks));
    EXPECT_TRUE(read_struxel_bookmarks().empty());
}

}  // namespace
