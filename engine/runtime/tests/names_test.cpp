// Name comparison with its flags and limit, case folds and the text helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareNames, FlagsAndLimits)
{
    enum { lt = -1, eq = 0, gt = 1 };
    const struct {
        int row;
        const char *a, *b;
        int flags, limit, expected;
    } cases[] = {
        {1, "Birth_Rate", "birth rate", 3, 0, eq},
        {2, "Birth_Rate", "birth rate", 0, 0, gt},  // underscore sorts just after blank
        {3, "Birth_Rate", "birth rate", 1, 0, eq},
        {4, "\"Birth Rate\"", "birth rate", 2, 0, eq},
        {5, "birth rate", "\"Birth Rate\"", 2, 0, eq},
        {6, "\"Birth Rate\"", "birth rate", 0, 0, lt},
        {7, "'x'", "X", 2, 0, eq},
        {8, "\"a+b\"", "\"A+B\"", 2, 0, eq},
        {9, "\"ab\"", "\"ac\"", 2, 0, lt},
        {10, "\"ab", "ab", 2, 0, eq},            // opened but never closed: the text after it
        {11, "\"ab\"", "abc", 2, 0, lt},
        {12, "Time step", "TIME_STEP and more", 1, 9, eq},
        {13, "Time step", "TIME_STEP and more", 1, 0, lt},
        {14, "abcX", "ABCY", 0, 3, eq},
        {15, "abc", "abcd", 0, 0, lt},
        {16, "apple", "Banana", 0, 0, lt},
        {17, "b", "A", 0, 0, gt},
        {18, "a b", "a1", 0, 0, lt},              // blank before digits
        {19, "a9", "a:", 0, 0, lt},               // digits before ":"
        {20, "a:", "aA", 0, 0, lt},               // ":" before letters
        {21, "a_c", "a b", 1, 0, gt},             // underscore weighs as blank against others
        {22, "a b", "a_c", 1, 0, lt},
        {23, "caf\xC3\xA9", "CAF\xC3\xA9", 0, 0, eq},
        {24, "caf\xC3\xA9", "caf\xC3\xA8", 0, 0, gt},   // by code point weight
        {25, "caf\xC3\xA9", "cafe", 0, 0, gt},
        {26, "caf\xC3\xA9s", "caf\xC3\xA9", 0, 0, gt},
        {27, "\xCE\xA9", "\xCF\x89", 0, 0, lt},   // only ASCII letters fold
        {28, "", "", 0, 0, eq},
        {29, "", "a", 0, 0, lt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sign(compare_names(c.a, c.b, c.flags, c.limit)), c.expected) << "row " << c.row;

    EXPECT_EQ(compare_nocase("abc", "abcd"), -1);
    EXPECT_EQ(compare_nocase("abcd", "abc"), sort_weight_table['d'] - sort_weight_table[0]);
}

TEST(CompareNames, EntryPointsPassTheirFlags)
{
    EXPECT_EQ(compare_variable_names("\"Birth_Rate\"", "birth rate"), 0);
    EXPECT_NE(compare_nocase("Birth_Rate", "birth rate"), 0);
    EXPECT_EQ(compare_names_blanks("a_b", "A B"), 0);
    EXPECT_EQ(compare_nocase_n("a_b", "A B"), 0);
    EXPECT_EQ(compare_nocase_prefix("Time step", "TIME_STEP and more", 9), 0);
    EXPECT_EQ(compare_names_n("abcX", "ABCY", 3), 0);
    EXPECT_EQ(compare_names_sorted("\"abc\"", "ABC"), 0);
    EXPECT_NE(compare_names_sorted("a_b", "a b"), 0);
    EXPECT_EQ(compare_names_quoted_n("\"abcX", "abcY", 3), 0);
}

// Binary searches over tables sorted with one flag set and searched with another rely on
// an order that is consistent: antisymmetric, and the same with and without flag 1.
TEST(CompareNames, OrderIsConsistentAcrossFlags)
{
    std::vector<std::string> names = {"a", "A b", "a_b", "a_c", "ab", "a1", "a:", "a!",
                                      "a\xC3\xA9", "TIME STEP", "time_step", "Z", "_x", " x", "a~"};
    for (int flags : {0, 1, 3}) {
        for (const auto &a : names)
            for (const auto &b : names)
                EXPECT_EQ(sign(compare_names(a.c_str(), b.c_str(), flags, 0)),
                          -sign(compare_names(b.c_str(), a.c_str(), flags, 0)))
                    << a << " / " << b << " flags " << flags;
    }
    auto sorted = [&](int flags) {
        std::vector<std::string> v = names;
        std::sort(v.begin(), v.end(), [flags](const std::string &x, const std::string &y) {
            return compare_names(x.c_str(), y.c_str(), flags, 0) < 0;
        });
        return v;
    };
    // Every name a flag-1 search looks for is found where a flag-0 sort put its equals.
    std::vector<std::string> by_case = sorted(0);
    for (const auto &key : names) {
        auto it = std::lower_bound(by_case.begin(), by_case.end(), key, [](const std::string &x, const std::string &k) {
            return compare_names(x.c_str(), k.c_str(), 1, 0) < 0;
        });
        ASSERT_NE(it, by_case.end()) << key;
        EXPECT_EQ(compare_names(it->c_str(), key.c_str(), 1, 0), 0) << key;
    }
}

// The symbol table settles most name comparisons in one plain pass: whatever it decides,
// compare_names with every flag decides the same, and it leaves to compare_names exactly
// the pairs whose answer depends on the flags or on more than ASCII.
TEST(CompareNames, PlainMatchAgreesWithEveryFlag)
{
    std::vector<std::string> names = {"stock 10", "Stock 10", "STOCK 10", "stock 1", "stock", "stock 100", "", "a",
                                      "A", "b", "a b", "a_b", "A_B", "a c", "\"a b\"", "'a b'", "a\"", "caf\xC3\xA9",
                                      "CAF\xC3\xA9", "cafe", "-Widget", "-widget", "a~", "a:", "a1", "_x", " x"};
    int undecided = 0;
    for (const auto &a : names) {
        for (const auto &b : names) {
            int plain = plain_names_match(a.c_str(), b.c_str());
            if (plain < 0) {
                undecided++;
                continue;
            }
            for (int flags = 0; flags <= 3; flags++)
                EXPECT_EQ(compare_names(a.c_str(), b.c_str(), flags, 0) == 0, plain == 1)
                    << "'" << a << "' / '" << b << "' flags " << flags;
        }
    }
    EXPECT_EQ(plain_names_match("Stock 10", "stock 10"), 1);
    EXPECT_EQ(plain_names_match("stock 10", "stock 1"), 0);
    EXPECT_EQ(plain_names_match("stock 1", "stock 10"), 0);
    EXPECT_EQ(plain_names_match("a_b", "a b"), -1);         // equal with flag 1 only
    EXPECT_EQ(plain_names_match("\"a b\"", "a b"), -1);   // equal with flag 2 only
    EXPECT_EQ(plain_names_match("caf\xC3\xA9", "CAF\xC3\xA9"), 1);  // only ASCII letters differ
    EXPECT_EQ(plain_names_match("caf\xC3\xA9", "cafe"), -1);
    EXPECT_GT(undecided, 0);
}

// Large symbol lists are sorted through keys of mapped bytes: strcmp of two keys must
// order every pair of plain names as compare_variable_names does, equal names included.
TEST(CompareNames, OrderFoldsSortAsTheComparison)
{
    uint8_t folds[128];
    ASSERT_TRUE(name_order_folds(folds));
    for (int c : {0, int{'"'}, int{'\''}, int{'_'}}) EXPECT_EQ(folds[c], 0) << c;  // these take the full comparison
    std::vector<std::string> names = {"stock 10", "Stock 9", "stock 1", "STOCK 1", "stock", "stock  1", "flow 2",
                                      "effect table 12", "effect 12", "-Widget", "-widget/month", "a.b", "a-b", "a~"};
    for (int c = 1; c < 128; c++) {
        if (!folds[c]) continue;
        names.push_back(std::string(1, static_cast<char>(c)));
        names.push_back("x" + std::string(1, static_cast<char>(c)) + "y");
    }
    auto key = [&](const std::string &name) {
        std::string k;
        for (char ch : name) k += static_cast<char>(folds[static_cast<uint8_t>(ch)]);
        return k;
    };
    for (const auto &a : names)
        for (const auto &b : names)
            ASSERT_EQ(sign(std::strcmp(key(a).c_str(), key(b).c_str())),
                      sign(compare_variable_names(a.c_str(), b.c_str())))
                << "'" << a << "' / '" << b << "'";
}

TEST(CaseFolds, AsciiByTableOtherCharactersKept)
{
    char text[] = "aBc_1 caf\xC3\xA9 \xCE\xA9!";
    EXPECT_STREQ(fold_case(text), "ABC_1 CAF\xC3\xA9 \xCE\xA9!");
    EXPECT_STREQ(to_lower_case(text), "abc_1 caf\xC3\xA9 \xCE\xA9!");
    char broken[] = "x\xA9y\xC3";
    EXPECT_STREQ(fold_case(broken), "X\xA9Y\xC3");  // invalid bytes stay, nothing is overrun
}

TEST(CharacterHelpers, MatchAndClass)
{
    EXPECT_EQ(match_char_folded("A", 0, "a", 0), 1);
    EXPECT_EQ(match_char_folded("B", 0, "a", 0), 0);
    EXPECT_EQ(match_char_folded("\xC3\xA9", 0, "x\xC3\xA9", 1), 2);
    EXPECT_EQ(char_class_of('a') & char_letter, 0x02);
    EXPECT_EQ(char_class_of('7'), char_digit | char_name_continue);
    EXPECT_EQ(char_class_of(0x400) & char_name_begin, char_name_begin);
    EXPECT_EQ(char_class_of(5000), 0);
    EXPECT_EQ(char_class_of(-3), 0);
}

TEST(TextHelpers, InPlaceEdits)
{
    char spaces[] = "  a \t\t b  ";
    EXPECT_STREQ(collapse_spaces(spaces), "a b");
    char blank[] = " \t ";
    EXPECT_STREQ(collapse_spaces(blank), "");
    char under[] = "a b,c";
    EXPECT_STREQ(blanks_to_underscores(under), "a_b,c");
    EXPECT_STREQ(underscores_to_blanks(under), "a b,c");
    EXPECT_STREQ(blanks_commas_to_underscores(under), "a_b_c");
    char rev[] = "abc";
    EXPECT_STREQ(reverse_text(rev), "cba");

    EXPECT_EQ(find_char_from("a,b,c", ',', 2), 3);
    EXPECT_EQ(find_char_from("a,b,c", ';', 0), -1);
    EXPECT_EQ(find_char_from("ab", 'b', 9), -1);
    const char *hay = "x.y.z";
    EXPECT_EQ(find_last_substring(hay, "."), hay + 3);
    EXPECT_EQ(find_last_substring(hay, "q"), nullptr);
    EXPECT_EQ(line_length("abc\ndef"), 3);
    EXPECT_EQ(line_length("abc"), 3);
}

TEST(TextHelpers, BoundedCopies)
{
    char buf[6];
    EXPECT_STREQ(copy_text(buf, sizeof buf, "abcdefgh", 0), "abcde");
    EXPECT_STREQ(copy_text(buf, sizeof buf, "ab", 0), "ab");
    EXPECT_STREQ(append_text(buf, sizeof buf, "cdefg", 0), "abcde");
    EXPECT_STREQ(append_text(buf, sizeof buf, "z", 0), "abcde");

    char padded[6];
    memset(padded, 'x', sizeof padded);
    EXPECT_EQ(copy_text_n(padded, 5, "ab", 0), 2);
    EXPECT_EQ(0, memcmp(padded, "ab\0\0\0x", 6));
    EXPECT_EQ(copy_text_n(padded, 3, "abcdef", 0), 3);  // not terminated within n

    uint8_t byte = 0;
    set_bit(3, &byte);
    EXPECT_EQ(byte, 8);
    EXPECT_EQ(test_bit(3, byte), 8);
    EXPECT_EQ(test_bit(7, 0x80), int8_t(-128));
    clear_bit(3, &byte);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(to_int16(70000), int16_t(70000 - 65536));
}

TEST(TextHelpers, StripLineIndents)
{
    EXPECT_STREQ(strip_line_indents("\n\tline one\n\t\tline two\n", 1), "line one\n\tline two");
    EXPECT_STREQ(strip_line_indents("\r\n\t\tx\r\n\t\ty\n\n", 2), "x\r\ny");
    EXPECT_STREQ(strip_line_indents("\n\n", 0), "");
    EXPECT_EQ(strip_line_indents(nullptr, 1), nullptr);
}

TEST(TextHelpers, CleanCommentText)
{
    char text[] = "\r\na~b|\"x~y\"  ";
    char *cleaned = clean_comment_text(text, 0);
    EXPECT_STREQ(cleaned, "a b \"x y\"");
    EXPECT_STREQ(text + 2, "a~b|\"x~y\"");  // the input is cut after the closing quote

    char kept[] = "a~b|\"x~y\"";
    EXPECT_STREQ(clean_comment_text(kept, 1), "a b \"x~y\"");

    const struct {
        const char *in;
        const char *expected;
    } cases[] = {
        {"it's a~b", "it's a b"},            // an apostrophe inside a word opens nothing
        {"x = 'a~b' ok", "x = 'a~b' ok"},    // a single-quoted section keeps it
        {"say 'a~b'", "say 'a b'"},          // after a word a quote opens nothing
        {"'a\\'~' ~", "'a\\'~'  "},          // an escaped quote does not close
        {"\"a\\\"~\" ~", "\"a\\\"~\"  "},    // nor inside double quotes
        {"a\rb~", "ab "},
    };
    for (const auto &c : cases) {
        std::string in = c.in;
        EXPECT_STREQ(clean_comment_text(in.data(), 1), c.expected) << c.in;
    }
    char white[] = "\r\n  \t";
    EXPECT_EQ(clean_comment_text(white, 0), nullptr);
    EXPECT_EQ(clean_comment_text(nullptr, 0), nullptr);
}

}  // namespace
