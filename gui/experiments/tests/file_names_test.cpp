// The file-name rules of the experiment pages without a display: the forced extension of a
// name field, and the data-file list as one comma-joined text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/experiments/data_file_list.h"
#include "gui/experiments/wxTextCtrl_ForceFileExtension.h"

TEST(ForcedExtension, AppendsTheExtensionUnlessTheLastComponentEndsInItExactly)
{
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"Current", "Current.ydfx"},
        {"Current.ydfx", "Current.ydfx"},
        {"Current.txt", "Current.txt.ydfx"},      // another extension stays in front
        {"Current.YDFX", "Current.YDFX.ydfx"},    // case counts
        {"runs.old/Current", "runs.old/Current.ydfx"},  // a dot in a folder is no extension
        {"runs.old/Current.ydfx", "runs.old/Current.ydfx"},
        {"", ""},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wxTextCtrl_ForceFileExtension::WithExtension(wxString::FromUTF8(cases[i].text), wxS("ydfx")),
                  wxString::FromUTF8(cases[i].expected));
    }
}

TEST(DataFileList, SplitsAtEveryCommaAndJoinsBack)
{
    using names = std::vector<std::string>;
    struct Case {
        const char *text;
        names split;
        const char *joined;  // what storing the split list gives
    } cases[] = {
        {"", {}, ""},
        {"a.csv", {"a.csv"}, "a.csv"},
        {"a.csv,b.csv", {"a.csv", "b.csv"}, "a.csv,b.csv"},
        {"a.csv,,b.csv", {"a.csv", "", "b.csv"}, "a.csv,,b.csv"},  // an empty entry keeps its place
        {",a.csv", {"", "a.csv"}, ",a.csv"},
        {"a.csv,", {"a.csv"}, "a.csv"},  // a comma at the very end adds nothing
        {"a.csv,,", {"a.csv", ""}, "a.csv,"},
        {"with blank.csv , x", {"with blank.csv ", " x"}, "with blank.csv , x"},  // nothing trimmed
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(split_data_files(cases[i].text), cases[i].split);
        EXPECT_EQ(join_data_files(cases[i].split), cases[i].joined);
    }
    EXPECT_FALSE(is_storable_data_file("a,b.csv")) << "it would come back as two names";
    EXPECT_TRUE(is_storable_data_file("a b.csv"));
}
