// Names typed on the classic sketch as the model keeps them: trimmed, underscores read as
// blanks unless the model keeps them, and names that cannot stand bare quoted with escapes.
#include "gui/classic/main/sketch_name_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/files/tests/files_test_support.h"

namespace {

struct name_case {
    int row;
    const char *typed;
    int keep;
    const char *expected;  // null: no name
    bool in_place;         // the typed text itself comes back
};

const name_case cases[] = {
    {1, "my_var", 0, "my var", true},
    {2, "  stock  ", 0, "stock", true},
    {3, "__rate of change__", 0, "rate of change", true},
    {4, "Gr\xC3\xB6\xC3\x9F" "e", 0, "Gr\xC3\xB6\xC3\x9F" "e", true},
    {5, "1st rate", 0, "\"1st rate\"", false},
    {6, "a\"b", 0, "\"a\\\"b\"", false},
    {7, "cost+tax", 0, "\"cost+tax\"", false},
    {8, "ends in \\", 0, "\"ends in \\\\\"", false},
    {9, "a\\b", 0, "\"a\\b\"", false},
    {10, "a\\\\b", 0, "\"a\\\\\\b\"", false},
    {11, "\"quoted\"", 0, "\"\\\"quoted\\\"\"", false},
    {12, "my_var", 1, "\"my\\_var\"", false},
    {13, "my var_", 1, "\"my var\\_\"", false},
    {14, "1_a", 0, "\"1 a\"", false},
    {15, "   ", 0, nullptr, false},
    {16, "___", 0, nullptr, false},
    {17, "", 0, nullptr, false},
    {18, " _ _ ", 0, nullptr, false},
};

TEST(NormaliseVariableName, TypedNamesBecomeModelNames)
{
    files_test::start_engine_parts();
    for (const name_case &c : cases) {
        std::string text = c.typed;
        char *result = normalise_variable_name(text.data(), c.keep);
        if (!c.expected) {
            EXPECT_EQ(result, nullptr) << "row " << c.row;
            continue;
        }
        ASSERT_NE(result, nullptr) << "row " << c.row;
        EXPECT_STREQ(result, c.expected) << "row " << c.row;
        EXPECT_EQ(result == text.data(), c.in_place) << "row " << c.row;
    }
}

}  // namespace
