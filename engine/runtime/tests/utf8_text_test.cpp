// UTF-8 decoding and encoding, table lookup by code point, the variable-reference
// scanner and the number lists of the data importer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/language_file.h"
#include "engine/runtime/utf8_text.h"

namespace {

// The subscripts are pointers into the scanned text, so copy them while that text is alive. Only
// the first subscript_count entries are read.
std::vector<std::string> subscripts_of(const tag_var_ref &r)
{
    return std::vector<std::string>(r.subscripts, r.subscripts + r.subscript_count);
}

TEST(ScanVarName, CutsNameAndSubscripts)
{
    // A writable array, not a literal: with the third argument 0 the scanner cuts the text by
    // writing NULs into it.
    char text[] = "Sales[a, b]";
    tag_var_ref r;
    ASSERT_EQ(scan_var_name(text, &r, 0, 0), &r);
    EXPECT_STREQ(r.name, "Sales");
    EXPECT_EQ(subscripts_of(r), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.terminator, ']');
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.more_text, 0);
    // The NULs replace the "[", the comma and the "]" at 5, 7 and 10; the blank at 8 is skipped,
    // so the second subscript starts at 9.
    EXPECT_EQ(text[5], 0);
    EXPECT_EQ(text[7], 0);
    EXPECT_EQ(text[10], 0);
}

// A scan can fail in two ways: it returns null when no name can start at the text (rows 20 to 24),
// or it returns the reference with error set and whatever was cut so far. Row 6 shows the limit of
// eight subscripts: the ninth is left out and error is set.
TEST(ScanVarName, StopsErrorsAndFlags)
{
    const struct {
        int row;
        const char *text;
        // Mode 0 expects a name first. Mode 1 reads the text as a subscript list without a name,
        // so "a,b" gives two subscripts, and mode 2 does so from an opening bracket.
        int mode;
        bool found;
        // Quotes are dropped around a name like "birth rate", together with blanks at its end, but
        // stay when the content has an operator, as in "a+b".
        const char *name;
        std::vector<std::string> subscripts;
        int error, more_text;
        // The character that stopped the scan, or 0 at the end of the text. It is stored because
        // the character itself may have been overwritten by a NUL. After "x[" or "x[1]" it stays
        // "[", as no subscript was read.
        char terminator;
    } cases[] = {
        {1, "x[a] = 5", 0, true, "x", {"a"}, 0, 1, ']'},
        {2, "x[a] y", 0, true, "x", {"a"}, 1, 1, ']'},
        {3, "x[a", 0, true, "x", {"a"}, 1, 0, 0},
        {4, "x[", 0, true, "x", {}, 0, 0, '['},
        {5, "x[1]", 0, true, "x", {}, 0, 1, '['},
        {6, "x[a,b,c,d,e,f,g,h,i]", 0, true, "x", {"a", "b", "c", "d", "e", "f", "g", "h"}, 1, 0, ','},
        {7, "a,b", 0, true, "a", {}, 0, 0, ','},
        {8, "a,b", 1, true, "", {"a", "b"}, 1, 0, 0},
        {9, "[a,b]", 2, true, "", {"a", "b"}, 0, 0, ']'},
        {10, "#a b# + 1", 0, true, "#a b#", {}, 0, 1, '+'},
        {11, "\"birth rate\"", 0, true, "birth rate", {}, 0, 0, 0},
        {12, "\"birth rate  \"[a]", 0, true, "birth rate", {"a"}, 0, 0, ']'},
        {13, "\"a+b\"", 0, true, "\"a+b\"", {}, 0, 0, 0},
        {14, "\"unclosed", 0, true, "unclosed", {}, 0, 0, 0},
        {15, "  total cost   ", 0, true, "total cost", {}, 0, 0, 0},
        {16, "x]", 0, true, "x", {}, 1, 0, ']'},
        {17, "x[a][b]", 0, true, "x", {"a"}, 0, 1, ']'},   // no item starts at '['
        {18, "x[a]]", 0, true, "x", {"a"}, 0, 1, ']'},
        {19, "x[\"a+b\", c]", 0, true, "x", {"\"a+b\"", "c"}, 0, 0, ']'},
        {20, "7up", 0, false, nullptr, {}, 0, 0, 0},
        {21, "   ", 0, false, nullptr, {}, 0, 0, 0},
        {22, "", 0, false, nullptr, {}, 0, 0, 0},
        {23, "=x", 0, false, nullptr, {}, 0, 0, 0},
        {24, "[a]", 0, false, nullptr, {}, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // Each row needs its own writable copy, since the scan cuts the text.
        std::string text = c.text;
        tag_var_ref r;
        tag_var_ref *result = scan_var_name(text.data(), &r, 0, c.mode);
        if (!c.found) {
            EXPECT_EQ(result, nullptr) << "row " << c.row;
            // Without a result the fields of r are not checked; r is not initialised here.
            continue;
        }
        ASSERT_EQ(result, &r) << "row " << c.row;
        EXPECT_STREQ(r.name, c.name) << "row " << c.row;
        EXPECT_EQ(subscripts_of(r), c.subscripts) << "row " << c.row;
        EXPECT_EQ(r.error, c.error) << "row " << c.row;
        EXPECT_EQ(r.more_text, c.more_text) << "row " << c.row;
        EXPECT_EQ(r.terminator, c.terminator) << "row " << c.row;
    }
}

TEST(ScanVarName, CursorPositions)
{
    char eq[] = "x[a] = 5";
    tag_var_ref r;
    scan_var_name(eq, &r, 0, 0);
    // The "]" is at 3 and the blank at 4 is skipped, so the cursor stands on the "=" at 5.
    EXPECT_EQ(r.cursor, eq + 5);
    EXPECT_EQ(*r.cursor, '=');

    char comma[] = "a,b";
    scan_var_name(comma, &r, 0, 0);
    // The cursor stays at the place of the comma, index 1, and not behind it; a caller reading a
    // list has to step over it.
    EXPECT_EQ(r.cursor, comma + 1);
}

TEST(ScanVarName, KeepLeavesTheTextUnchanged)
{
    const char original[] = "\"Birth Rate\"[region, product] + 1";
    char text[sizeof original];
    memcpy(text, original, sizeof original);
    tag_var_ref r;
    // With the third argument 1 no NULs are written, so the name and subscripts are not
    // terminated. The checks below therefore compare addresses instead of strings.
    ASSERT_EQ(scan_var_name(text, &r, 1, 0), &r);
    EXPECT_EQ(0, memcmp(text, original, sizeof original));
    // One past the opening quote; the subscripts start at 13, behind the "[", and at 21, behind
    // the comma and blank.
    EXPECT_EQ(r.name, text + 1);
    ASSERT_EQ(r.subscript_count, 2);
    EXPECT_EQ(r.subscripts[0], text + 13);
    EXPECT_EQ(r.subscripts[1], text + 21);
    EXPECT_EQ(r.more_text, 1);
    EXPECT_EQ(*r.cursor, '+');
}

TEST(Utf8, EncodeDecodeRoundTrip)
{
    // Includes the last code points that fit two and three bytes, 0x7FF and 0xFFFF, where an error
    // of one in a limit would show.
    const struct {
        int32_t cp;
        const char *bytes;
    } cases[] = {
        {0x41, "\x41"}, {0xE9, "\xC3\xA9"}, {0x7FF, "\xDF\xBF"}, {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"}, {0x1F600, "\xF0\x9F\x98\x80"},
    };
    for (const auto &c : cases) {
        // Four bytes hold the longest form. The encoder's result gives the length, so no closing
        // NUL is relied on.
        char out[4];
        int n = _unicode_to_utf8(c.cp, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.bytes) << std::hex << c.cp;
        EXPECT_EQ(code_point_to_utf8(c.cp, out), n);
        // Starts at -1 so that a decoder which leaves the length unset is noticed.
        int length = -1;
        EXPECT_EQ(utf8_decode_at(c.bytes, 0, &length), c.cp) << std::hex << c.cp;
        EXPECT_EQ(length, n);
    }
}

TEST(Utf8, InvalidBytesDecodeToThemselves)
{
    int length = -1;
    EXPECT_EQ(utf8_decode_at("\xA9", 0, &length), 0xA9);
    // Length 0 marks an invalid byte and tells it from a valid single-byte character, whose length
    // is 1.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(utf8_decode_at("\xC3", 0, &length), 0xC3);  // the text ends inside it
    EXPECT_EQ(length, 0);
    EXPECT_EQ(utf8_decode_at("\xE2\x82", 1, &length), 0x82);
    EXPECT_EQ(length, 0);
    // The length may be null when the caller wants the code point alone.
    EXPECT_EQ(utf8_decode_at("ab", 1, nullptr), 'b');
    // From the last byte of a character: its code point, one byte left to step over.
    EXPECT_EQ(utf8_decode_at("x\xE2\x82\xAC", 3, &length), 0x20AC);
    EXPECT_EQ(length, 1);
}

TEST(Utf8, CharacterStart)
{
    const char *text = "abc\xC3\xA9z";
    // The two-byte character fills 3 and 4, so its second byte leads back to 3, while a lead byte
    // or plain letter gives its own position.
    EXPECT_EQ(get_utfchar_start(text, 4), 3);
    EXPECT_EQ(get_utfchar_start(text, 3), 3);
    EXPECT_EQ(get_utfchar_start(text, 5), 5);
    EXPECT_EQ(get_utfchar_start("\xC3\xA9", 1), 1);  // position 0 is never looked at
    EXPECT_EQ(get_utfchar_start("a\xA9\xA9", 2), 2);  // no lead byte before
    EXPECT_EQ(get_utfchar_start("a\xC3\xA9\xA9", 3), 3);  // lead announces fewer bytes
    // Steps back over three continuation bytes to the lead byte at 1.
    EXPECT_EQ(get_utfchar_start("a\xF0\x9F\x98\x80", 4), 1);
}

TEST(Utf8, TableLookupAndCaseOfOneCharacter)
{
    int32_t upper = 0, lower = 0, cls = 0;
    EXPECT_EQ(char_table_lookup('a', &upper, &lower, &cls), sort_weight_table['a']);
    EXPECT_EQ(upper, 'A');
    EXPECT_EQ(lower, 'a');
    EXPECT_EQ(cls, char_class_table['a']);
    // A code point outside the tables is its own sort weight and its own upper case, and has class
    // 0.
    EXPECT_EQ(char_table_lookup(0x5D0, &upper, &lower, &cls), 0x5D0);
    EXPECT_EQ(upper, 0x5D0);
    EXPECT_EQ(cls, 0);
    // Upper and lower case share one sort weight, and each of the output pointers may be null.
    EXPECT_EQ(char_table_lookup('Z', nullptr, nullptr, nullptr), sort_weight_table['z']);

    char out[4];
    EXPECT_EQ(upper_case_utf8_char("q", out), 1);
    EXPECT_EQ(out[0], 'Q');
    EXPECT_EQ(lower_case_utf8_char("Q", out), 1);
    EXPECT_EQ(out[0], 'q');
    // A character without case is copied whole, and the result is its length in bytes.
    EXPECT_EQ(upper_case_utf8_char("\xE2\x82\xAC", out), 3);
    EXPECT_EQ(0, memcmp(out, "\xE2\x82\xAC", 3));
    // An invalid byte is copied as it is and counts as one, so a caller stepping through a text
    // still moves on.
    EXPECT_EQ(upper_case_utf8_char("\xA9x", out), 1);
    EXPECT_EQ(out[0], '\xA9');
}

TEST(Lists, SplitByDelimiter)
{
    // Results are appended, so an entry already there stays. An empty item between delimiters is
    // kept, but the one after a trailing delimiter is not.
    std::vector<std::string> out = {"kept"};
    split_by_delimiter("a,,b,", ',', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "", "b"}));
    std::vector<std::string> none;
    split_by_delimiter("", ',', none);
    EXPECT_TRUE(none.empty());
}

TEST(Lists, NumberList)
{
    // The list is sorted, keeps duplicates and ends with -1: "5,1-3,3" gives 1, 2, 3, 3, 5. A
    // falling range such as "4-2" adds nothing, a missing start counts as 0, and text that is no
    // number reads as 0.
    const struct {
        const char *text;
        std::vector<int32_t> expected;
    } cases[] = {
        {"5,1-3,3", {1, 2, 3, 3, 5, -1}},
        {"4-2", {-1}},
        {"3-", {3, -1}},
        {"-2", {0, 1, 2, -1}},
        {"1-2-3", {1, -1}},
        {"x,7", {0, 7, -1}},
        {"", {-1}},
    };
    for (const auto &c : cases) {
        int32_t *list = parse_number_list(c.text);
        ASSERT_NE(list, nullptr) << c.text;
        std::vector<int32_t> got;
        for (int k = 0;; k++) {
            got.push_back(list[k]);
            if (list[k] == -1 && k + 1 >= static_cast<int>(c.expected.size()))
                break;
        }
        // The list belongs to the caller and is released with free.
        free(list);
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // Null gives null, unlike the empty text, which gives a list holding just the -1.
    EXPECT_EQ(parse_number_list(nullptr), nullptr);
}

}  // namespace
