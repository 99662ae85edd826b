// Continuation lines of the first box get one TAB, those of the second two, and text
// before the cursor is left alone.
#include <gtest/gtest.h>

#include "engine/edit/continuation_indent.h"

namespace {

TEST(ContinuationIndent, EachBoxIndentsOnlyItsOwnLines)
{
    // as the assembler builds "name = INTEG (first,\n second)"
    std::string text = "s = INTEG (";
    size_t cursor = text.size();
    text += "a\n+ b";
    int tabs = indent_continuation_lines(&text, &cursor, 1, 0);
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(cursor, text.size());
    text += ",\n";
    cursor = text.size();
    text += "c\n* d\n/ e";
    tabs = indent_continuation_lines(&text, &cursor, 2, tabs);
    EXPECT_EQ(tabs, 5);
    EXPECT_EQ(text, "s = INTEG (a\n\t+ b,\nc\n\t\t* d\n\t\t/ e");
}

TEST(ContinuationIndent, SingleLinesAndOddCursorsChangeNothing)
{
    std::string text = "x = 1";
    size_t cursor = 0;
    EXPECT_EQ(indent_continuation_lines(&text, &cursor, 1, 3), 3);
    EXPECT_EQ(text, "x = 1");
    cursor = 99;  // past the end
    EXPECT_EQ(indent_continuation_lines(&text, &cursor, 2, 0), 0);
    EXPECT_EQ(cursor, text.size());
}

}  // namespace
