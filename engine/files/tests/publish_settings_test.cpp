// The PublishSettings file: what a write gives back on reading, the files it refuses, and
// the names taken from a model's comma-separated settings text.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/publish_settings.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/scratch.h"
#include "files_test_support.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Checks the text form of a publication record by writing it, comparing the exact bytes and
// reading it back, then by reading hand-written files that are valid, cut short or refused. A last
// test works in memory, merging a comma-separated list from a string heap into a record's files.
// The fixture supplies the temporary folder that the file tests share.
class PublishSettings : public ::testing::Test {
protected:
    temp_folder folder{"pubset"};
};

TEST_F(PublishSettings, RoundTripKeepsEveryFieldButThePassword)
{
    tag_publish_settings *r = new_publish_settings();
    r->include_settings = 1;
    r->check_2 = 0;
    r->check_3 = 1;
    r->check_4 = 1;
    r->kind = publish_kind_archive;
    r->option_1 = 1, r->option_2 = 0, r->option_3 = 1, r->option_4 = 0, r->option_5 = 1, r->option_6 = 1;
    r->restrict_a = 1;
    r->restrict_b = 0;
    r->carried = 0xFE;  // written as the signed number -2
    r->use_password = 1;
    r->password = scratch_strdup("secret");
    // Each line-end character becomes one space, so "\r\n" leaves two and "\n" one. The
    // description has a single line in the file, and reading does not restore the breaks.
    r->description = scratch_strdup("first line\r\nsecond\nthird");
    publish_settings_add_file(r, "plant.ypm");
    publish_settings_add_file(r, "plant.mdl");
    publish_settings_add_file(r, ">data/input.csv");

    std::string path = folder.file("ps.txt");
    ASSERT_EQ(write_publish_settings(r, path.c_str()), 1);
    // The sixth line puts restrict_b before restrict_a, so 0,1,-2,1 means restrict_b 0, restrict_a
    // 1, carried -2 and use_password 1. The empty line after it holds the password's place,
    // keeping the description on line eight.
    EXPECT_EQ(read_file(path), "PublishSettings\n561\n1,0,1,1\n1\n1,0,1,0,1,1\n0,1,-2,1\n\n"
                               "first line  second third\nplant.ypm\nplant.mdl\n>data/input.csv\n");

    tag_publish_settings *back = read_publish_settings(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->include_settings, 1);
    EXPECT_EQ(back->check_3, 1);
    EXPECT_EQ(back->kind, publish_kind_archive);
    EXPECT_EQ(back->option_5, 1);
    EXPECT_EQ(back->option_4, 0);
    EXPECT_EQ(back->restrict_a, 1);
    EXPECT_EQ(back->restrict_b, 0);
    // The -2 in the file comes back as 254, that is 256 - 2.
    EXPECT_EQ(back->carried, 0xFE);
    EXPECT_EQ(back->use_password, 1);
    EXPECT_EQ(back->password, nullptr);  // never kept in the plain-text file
    EXPECT_STREQ(back->description, "first line  second third");
    ASSERT_EQ(publish_settings_file_count(back), 3);
    EXPECT_STREQ(publish_settings_file(back, 2), ">data/input.csv");
}

TEST_F(PublishSettings, ReadsOlderFilesAndRefusesOthers)
{
    struct {
        const char *text;
        bool readable;
    } cases[] = {
        {"PublishSettings\n560\n1,1,1,1\n", false},             // 1: other version
        {"PublishOptions\n561\n", false},                        // 2: other word
        {"", false},                                             // 3: empty
        {"publishsettings\n561\n1,0,0,0\n2\n1,1,1,1,1,1\n", true},  // 4: ends after line 5
        {"PublishSettings\n561\n0,0,0,0\n0\n1,0,0,0,0,0\n3,2,1,0\npw\ntext\na.ypm\n\n  \nb.mdl  \t\n", true},  // 5
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i + 1);
        std::string path = folder.file("case.txt");
        write_file(path, cases[i].text);
        tag_publish_settings *r = read_publish_settings(path.c_str());
        ASSERT_EQ(r != nullptr, cases[i].readable);
        // The index counts from zero, so this is the case labelled 4. Its heading is in lower case
        // and still accepted, and the fields of the absent lines read as zero, null or empty.
        if (i == 3) {
            EXPECT_EQ(r->include_settings, 1);
            EXPECT_EQ(r->kind, 2);
            EXPECT_EQ(r->option_6, 1);
            EXPECT_EQ(r->restrict_a + r->restrict_b + r->carried + r->use_password, 0);
            EXPECT_EQ(r->password, nullptr);
            EXPECT_STREQ(r->description, "");
            EXPECT_EQ(r->files, nullptr);
        }
        if (i == 4) {
            // Values above 1 are kept as they stand, not reduced to a flag.
            EXPECT_EQ(r->restrict_b, 3);
            EXPECT_EQ(r->restrict_a, 2);
            EXPECT_EQ(r->carried, 1);
            // The password line is read even though use_password is 0 here.
            EXPECT_STREQ(r->password, "pw");
            EXPECT_STREQ(r->description, "text");
            // Empty and blank-only lines add no file, and blanks after a name are cut off.
            ASSERT_EQ(publish_settings_file_count(r), 2);
            EXPECT_STREQ(publish_settings_file(r, 1), "b.mdl");
        }
    }
    EXPECT_EQ(read_publish_settings(folder.file("missing.txt").c_str()), nullptr);
}

TEST_F(PublishSettings, AddsListedRunsOnce)
{
    tag_publish_settings *r = new_publish_settings();
    publish_settings_add_file(r, "run2.ydfx");
    tag_hblk_head **store = hblk_heap_create(0, 0, 0);
    uint32_t off = hblk_heap_add_string(store, "run1, run2,RUN1", 0);
    // The call takes the first list node, not the record, so the list already needs an entry. From
    // "run1, run2,RUN1" only run1.ydfx is added: run2 matches the existing entry and RUN1 matches
    // run1.ydfx without regard to case.
    add_listed_files(r->files, store, off, 39);
    ASSERT_EQ(publish_settings_file_count(r), 2);
    EXPECT_STREQ(publish_settings_file(r, 1), "run1.ydfx");
    // Offset 0 stands for no text, so the list stays unchanged.
    add_listed_files(r->files, store, 0, 39);
    EXPECT_EQ(publish_settings_file_count(r), 2);
    hblk_free(store);
}

}  // namespace
