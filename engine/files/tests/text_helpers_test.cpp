// Trimming and quote-aware splitting of delimited text lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/text_helpers.h"
#include "files_test_support.h"

namespace {

TEST(TextHelpers, TrimCutsBlanksOnBothSides)
{
    struct row {
        const char *text;
        const char *trimmed;
    } rows[] = {
        {"  \t ", ""},
        {"x", "x"},
        {"  ab c \t", "ab c"},
        {"\xc2\xa0name\xc2\xa0", "\xc2\xa0name\xc2\xa0"},  // UTF-8 no-break spaces are text
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        // trim_blanks writes a NUL into the text it is given, so each row is first copied into a
        // writable string; the literals must stay unchanged.
        std::string buffer = rows[i].text;
        char *result = trim_blanks(buffer.data());
        EXPECT_STREQ(result, rows[i].trimmed) << "row " << i;
        // EXPECT_STREQ would accept an empty text from anywhere. The first row has four blanks, so
        // the result must be buffer.data() + 4, the end of the same buffer.
        if (!*rows[i].trimmed) {
            EXPECT_EQ(result, buffer.data() + buffer.size()) << "row " << i << " points at the NUL";
        }
    }
}

TEST(TextHelpers, SplitKeepsQuotedSeparators)
{
    struct row {
        const char *text;
        char separator;
        std::vector<std::string> pieces;
    } rows[] = {
        {"a,\"b,c\",d", ',', {"a", "\"b,c\"", "d"}},
        {"a,b,", ',', {"a", "b", ""}},
        {"a,\"b,c,d", ',', {"a", "\"b,c,d"}},  // an open quote keeps the rest together
        {"", ',', {""}},
        {"x\ty", '\t', {"x", "y"}},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        std::string buffer = rows[i].text;
        int count = 0;
        char **pieces = split_outside_quotes(buffer.data(), rows[i].separator, &count);
        // Both checks are ASSERTs because the loop below reads pieces[0] to pieces[count - 1]; a
        // null array or a wrong count has to stop the test first.
        ASSERT_NE(pieces, nullptr) << "row " << i;
        ASSERT_EQ(count, static_cast<int>(rows[i].pieces.size())) << "row " << i;
        for (int k = 0; k < count; k++) EXPECT_EQ(pieces[k], rows[i].pieces[k]) << "row " << i << " piece " << k;
    }
}

TEST(TextHelpers, SplitRefusesNoTextAndNulSeparator)
{
    int count = 5;
    EXPECT_EQ(split_outside_quotes(nullptr, ',', &count), nullptr);
    EXPECT_EQ(count, -1);
    std::string text = "a,b";
    // The first call left -1 here, so without a new start value the second check would pass even
    // if count were never written.
    count = 5;
    EXPECT_EQ(split_outside_quotes(text.data(), '\0', &count), nullptr);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(text, "a,b");
}

}  // namespace
