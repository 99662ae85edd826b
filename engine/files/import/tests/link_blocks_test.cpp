// The blocks of live spreadsheet links: XlTable, WK1 and TAB text into ranges, the plain
// number parser, and mutated blocks.
#include <gtest/gtest.h>

#include "engine/files/import/link_blocks.h"
#include "engine/runtime/gv.h"

namespace {

// Builds spreadsheet link blocks byte by byte and checks the ranges that the block readers make of
// them. u16s and f64 supply the raw fields, from which the tests put together records of a type, a
// byte length and a body. Well-formed blocks are compared cell by cell, including the first cell
// that gives no number; damaged ones only have to be survived.
std::string u16s(std::initializer_list<uint16_t> values)
{
    std::string s;
    // Bytes are copied in the machine's own order. The WK1 opening bytes below are written out low
    // byte first, so the two agree on a little-endian machine.
    for (uint16_t v : values) s.append(reinterpret_cast<const char *>(&v), 2);
    return s;
}
std::string f64(double v) { return std::string(reinterpret_cast<const char *>(&v), 8); }

TEST(LinkBlocks, PlainNumbers)
{
    // EXPECT_EQ compares this value with itself, so it must be an ordinary number and not a NaN.
    const double m = missing_value;
    struct row {
        const char *text;
        double value;
    } const rows[] = {{" 12  ", 12}, {"12E2", 1200}, {"-3", -3}, {"1.5", 1.5}, {"12x", m}, {"", m}, {"E2", m}, {"12E", m}};
    for (const row &r : rows) EXPECT_EQ(parse_plain_number(r.text), r.value) << "'" << r.text << "'";
}

TEST(LinkBlocks, XlTableWk1AndText)
{
    // 2 x 2: a float, then a blank run of 3 cells
    std::string xl = u16s({16, 4, 2, 2}) + u16s({1, 8}) + f64(7) + u16s({5, 2, 3});
    auto r = read_xltable_block(xl, false, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numbers, (std::vector<double>{7, missing_value, missing_value, missing_value}));
    EXPECT_EQ(r->bad_row, 0);
    // Positions count from zero, and a blank cell counts as bad: the first one is in row 0, column
    // 1.
    EXPECT_EQ(r->bad_column, 1);
    // Each string follows its length byte: 2 and 12, then 1 and x. These five bytes and a zero
    // byte make the stated six. The literal is split after \x02 because the digits would otherwise
    // be read as part of the escape.
    std::string strings = u16s({16, 4, 1, 2}) + u16s({2, 6}) + std::string("\x02" "12\x01x", 5) + std::string(1, '\0');
    r = read_xltable_block(strings, false, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numbers[0], 12);
    EXPECT_EQ(r->bad_column, 1) << "a string that is no number";

    // WK1 cells from C5: the range starts there
    auto cell = [](uint16_t type, int16_t column, int16_t row, const std::string &value) {
        std::string body = std::string(1, '\xFF') + u16s({static_cast<uint16_t>(column), static_cast<uint16_t>(row)}) + value;
        // The length is taken from the finished body, 1 + 4 + 8 = 13 bytes for a float cell.
        return u16s({type, static_cast<uint16_t>(body.size())}) + body;
    };
    std::string wk1 = std::string("\x00\x00\x02\x00\x06\x04", 6) + cell(14, 2, 4, f64(1.5)) + cell(13, 3, 5, u16s({9})) +
                      cell(15, 2, 5, std::string("'ab", 3) + std::string(1, '\0')) + u16s({1, 0});
    r = read_wk1_block(wk1, false, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->outer, 2);
    EXPECT_EQ(r->inner, 2);
    // Row by row from C5 to D6: 1.5, no cell at D5, a label at C6, then 9.
    EXPECT_EQ(r->numbers, (std::vector<double>{1.5, missing_value, missing_value, 9}));
    r = read_wk1_block(wk1, true, true);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->texts[2], nullptr);
    // The label keeps its leading apostrophe and loses the closing zero byte.
    EXPECT_EQ(*r->texts[2], "'ab");

    r = read_tab_text_block("1\t2\n3\t4\n", true, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->outer, 2) << "no row after the last line feed";
    EXPECT_EQ(r->numbers, (std::vector<double>{1, 3, 2, 4})) << "transposed";
    EXPECT_EQ(read_tab_text_block("1\tx\n", false, false)->bad_column, 1);
    EXPECT_EQ(request_link_range(0, "1,1,2,2"), 0) << "no live link here";
}

TEST(LinkBlocks, MutatedBlocks)
{
    std::string xl = u16s({16, 4, 2, 3}) + u16s({1, 8}) + f64(7) + u16s({2, 4}) + std::string("\x03" "abc", 4) +
                     u16s({6, 2, 5}) + u16s({5, 2, 2});
    std::string text = "1\t2\r\n\r\nx\t4\n";
    // Zero and \xFF push counts and lengths to extremes, tab and line feed split text anew, and
    // \x10 is 16, the type that opens an XlTable block.
    for (const std::string *base : {&xl, &text})
        for (size_t at = 0; at < base->size(); at++)
            for (char v : {'\0', '\xFF', '\t', '\n', '\x10'}) {
                std::string b = *base;
                b[at] = v;
                // Results are ignored, and each reader also gets blocks written for another
                // format.
                read_xltable_block(b, false, false);
                read_xltable_block(b, true, true);
                read_wk1_block(b, false, true);
                read_tab_text_block(b, true, false);
            }
}

}  // namespace
