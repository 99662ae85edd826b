// The lookup edit buffer: reading the text forms of a lookup definition, writing it back
// so that every number reads back the same, growing the buffer, and the comment parts.
#include "engine/model/lookup_edit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"

namespace {

class LookupEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void TearDown() override { free_lookup_edit(); }

    void parse(const char *text)
    {
        std::string copy = text ? text : "";
        parse_lookup_text(text ? copy.data() : nullptr, nullptr, nullptr);
    }
    std::vector<float> xs() { return {lookup_edit.points, lookup_edit.points + lookup_edit.count}; }
    std::vector<float> ys()
    {
        const float *y = lookup_edit.points + lookup_edit.capacity;
        return {y, y + lookup_edit.count};
    }
    std::vector<float> range() { return {lookup_edit.xmin, lookup_edit.xmax, lookup_edit.ymin, lookup_edit.ymax}; }
};

using V = std::vector<float>;

TEST_F(LookupEdit, TextFormsLoadPointsAndRanges)
{
    struct Case {
        const char *text;
        V x, y, range;  // range: xmin, xmax, ymin, ymax
        int ref_count;
    };
    const Case cases[] = {
        // 0: a given range is kept, no autorange
        {"[(0,0)-(10,1)],(0,0),(5,0.8),(10,1) )", {0, 5, 10}, {0, 0.8f, 1}, {0, 10, 0, 1}, 0},
        // 1: the reference line lies inside the range part
        {"[(0,0)-(10,1),(0,0.5),(10,0.5)],(0,0),(10,1) )", {0, 10}, {0, 1}, {0, 10, 0, 1}, 2},
        // 2: no range part: the points set the ranges (y keeps zero on the axis)
        {"(0,0),(10,1) )", {0, 10}, {0, 1}, {0, 10, 0, 1}, 0},
        // 3: all x values, then all y values
        {"0,5,10,0,0.8,1)", {0, 5, 10}, {0, 0.8f, 1}, {0, 10, 0, 1}, 0},
        // 4: one pair that does not read discards every point; the empty default range
        {"(0,0),(5,x),(10,1) )", {}, {}, {0, 10, 0, 10}, 0},
        // 5: three range numbers are no range: the points decide
        {"[(0,0)-(20)],(0,0),(10,1) )", {0, 10}, {0, 1}, {0, 10, 0, 1}, 0},
        // 6: an odd last value of a flat list is dropped
        {"0,5,10,0,0.8)", {0, 5}, {10, 0}, {0, 5, 0, 10}, 0},
        // 7: a flat list without its closing parenthesis loads nothing
        {"0,5,10,0,0.8,1", {}, {}, {0, 10, 0, 10}, 0},
        // 8: blanks and line breaks between the parts
        {" \n[(1,2)-(3,4)],\t( 1 , 2 ),( 3 , 4 ) )", {1, 3}, {2, 4}, {1, 3, 2, 4}, 0},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        parse(cases[i].text);
        EXPECT_EQ(xs(), cases[i].x);
        EXPECT_EQ(ys(), cases[i].y);
        EXPECT_EQ(range(), cases[i].range);
        EXPECT_EQ(lookup_edit.ref_count, cases[i].ref_count);
        EXPECT_GE(lookup_edit.capacity, lookup_edit_min_capacity);
    }
    parse("[(0,0)-(10,1),(0,0.5),(10,0.25)],(0,0),(10,1) )");
    EXPECT_EQ(V(lookup_edit.refline, lookup_edit.refline + 2), (V{0, 10}));
    EXPECT_EQ(V(lookup_edit.refline + lookup_edit.capacity, lookup_edit.refline + lookup_edit.capacity + 2),
              (V{0.5f, 0.25f}));
}

TEST_F(LookupEdit, ACompiledLookupsPointsReplaceThoseOfTheText)
{
    // data: 5 header words, then x 1 2 3 and y 7 8 9
    std::vector<float> data = {0, 0, 0, 0, 0, 1, 2, 3, 7, 8, 9};
    tag_lookup_rec rec{};
    rec.x_offset = 5;
    rec.y_offset = 8;
    rec.count = -3;  // the sign is a flag, not part of the count
    std::string with_range = "[(0,0)-(4,10)],(0,0),(10,1) )";
    parse_lookup_text(with_range.data(), &rec, data.data());
    EXPECT_EQ(xs(), (V{1, 2, 3}));
    EXPECT_EQ(ys(), (V{7, 8, 9}));
    EXPECT_EQ(range(), (V{0, 4, 0, 10})) << "the text's range stays";

    std::string range_only = "[(0,0)-(4,10)],)";
    parse_lookup_text(range_only.data(), &rec, data.data());
    EXPECT_EQ(xs(), (V{1, 2, 3}));
    EXPECT_NE(range(), (V{0, 4, 0, 10})) << "without points from the text the compiled ones set the range";
    EXPECT_LE(lookup_edit.xmin, 1);
    EXPECT_GE(lookup_edit.xmax, 3);
    EXPECT_LE(lookup_edit.ymin, 7);
    EXPECT_GE(lookup_edit.ymax, 9);
}

TEST_F(LookupEdit, ManyPointsGrowTheBuffer)
{
    std::string pairs, flat_x, flat_y;
    for (int i = 0; i < 75; i++) {
        pairs += (i ? "," : "") + std::string("(") + std::to_string(i) + "," + std::to_string(2 * i) + ")";
        flat_x += std::to_string(i) + ",";
        flat_y += std::to_string(2 * i) + (i < 74 ? "," : ")");
    }
    for (std::string text : {pairs + " )", flat_x + flat_y}) {
        parse(text.c_str());
        ASSERT_EQ(lookup_edit.count, 75);
        EXPECT_GE(lookup_edit.capacity, 75);
        for (int i = 0; i < 75; i++) {
            ASSERT_EQ(xs()[i], float(i)) << i;
            ASSERT_EQ(ys()[i], float(2 * i)) << i;
        }
    }
}

TEST_F(LookupEdit, GrowingKeepsEveryBlock)
{
    parse("[(0,0)-(10,1),(1,0.5),(9,0.75)],(0,0.125),(5,0.8),(10,1) )");
    float *x = nullptr, *y = nullptr;
    ASSERT_EQ(lookup_edit_resize(64, &x, &y), 0);
    EXPECT_EQ(lookup_edit.capacity, 64);
    EXPECT_EQ(x, lookup_edit.points);
    EXPECT_EQ(y, lookup_edit.points + 64);
    EXPECT_EQ(xs(), (V{0, 5, 10}));
    EXPECT_EQ(ys(), (V{0.125f, 0.8f, 1}));
    EXPECT_EQ(lookup_edit.refline, lookup_edit.points + 128);
    EXPECT_EQ(V(lookup_edit.refline, lookup_edit.refline + 2), (V{1, 9}));
    EXPECT_EQ(V(lookup_edit.refline + 64, lookup_edit.refline + 66), (V{0.5f, 0.75f}));
    ASSERT_EQ(lookup_edit_resize(40, nullptr, nullptr), 0);
    EXPECT_EQ(lookup_edit.capacity, 64) << "never shrinks";
}

TEST_F(LookupEdit, WrittenTextReadsBackTheSameFloats)
{
    parse("[(0,0)-(10,1)],(0,0),(5,0.8),(10,1) )");
    EXPECT_STREQ(lookup_edit_text("effect"), "effect ([(0,0)-(10,1)],(0,0),(5,0.8),(10,1) )");
    EXPECT_STREQ(lookup_edit_text(nullptr), "    ([(0,0)-(10,1)],(0,0),(5,0.8),(10,1) )");

    // without points the ranges fall back to 0 to 10; the reference line stays
    parse("[(0,0)-(10,1),(0,0.5)],)");
    EXPECT_STREQ(lookup_edit_text("flat"), "flat ([(0,0)-(10,10),(0,0.5)], )");

    // values that six significant digits would change
    const float hard[] = {1e-7f, 0.1f, 1.0f / 3, 123456.789f, -2.5e-30f, 3.4e38f, 16777217.0f, 0.30000001f};
    std::string text = "[(0,0)-(1,1)],";
    for (size_t i = 0; i < std::size(hard); i++) {
        char number[32];
        lookup_number_text(hard[i], number);
        text += std::string(i ? "," : "") + "(" + std::to_string(i) + "," + number + ")";
    }
    parse((text + " )").c_str());
    ASSERT_EQ(lookup_edit.count, int(std::size(hard)));
    std::string written = lookup_edit_text("t");
    std::string again = written.substr(written.find('(') + 1);
    parse(again.c_str());
    ASSERT_EQ(lookup_edit.count, int(std::size(hard)));
    for (size_t i = 0; i < std::size(hard); i++) EXPECT_EQ(ys()[i], hard[i]) << i;
    for (float v : hard) {
        char number[32];
        lookup_number_text(v, number);
        EXPECT_EQ(std::strtof(number, nullptr), v) << number;
    }
}

// A point the pointer places is written with the digits a pixel can tell, not with every
// digit of the float the pixel's place happens to give.
TEST_F(LookupEdit, APointerValueKeepsTheDigitsAPixelTells)
{
    const struct {
        int row;
        float value, low, high;
        int32_t pixels;
        const char *written;
    } rows[] = {
        {1, 2.0270271f, 0, 10, 400, "2.03"},     // 0.025 a pixel
        {2, 0.51234f, 0, 1, 200, "0.512"},       // 0.005 a pixel
        {3, 1234.567f, 0, 10000, 500, "1230"},   // 20 a pixel
        {4, -3.14159f, 10, -10, 100, "-3.1"},    // a falling axis: 0.2 a pixel
        {5, 2.0270271f, 0, 10, 10, "2"},         // a pixel of one unit
        {6, 2.0270271f, 5, 5, 400, "2.0270271"},  // no span: as it was
        {7, 2.0270271f, 0, 10, 0, "2.0270271"},   // no pixels: as it was
    };
    for (const auto &r : rows) {
        char text[32];
        lookup_number_text(lookup_pointer_value(r.value, r.low, r.high, r.pixels), text);
        EXPECT_STREQ(text, r.written) << "row " << r.row;
    }
}

TEST_F(LookupEdit, CommentPartsSplitAndJoin)
{
    tag_lookup_edit_rec *rec = lookup_edit_own_record();
    lookup_edit.record = rec;
    split_comment_parts("  effect of   price \\!price\\!fraction \\!ignored", rec, 1);
    EXPECT_STREQ(rec->labels[0], "effect of price ");
    EXPECT_STREQ(rec->labels[1], "price");
    EXPECT_STREQ(rec->labels[2], "fraction ");

    set_lookup_edit_label(nullptr, 1);
    split_comment_parts("only", rec, 0);
    EXPECT_STREQ(rec->labels[0], "only");
    EXPECT_EQ(rec->labels[1], nullptr) << "a part that does not occur keeps its old text";
    EXPECT_STREQ(rec->labels[2], "fraction ") << "a part that does not occur keeps its old text";

    struct Case {
        const char *p1, *p2, *p3, *units, *joined;
    };
    const Case cases[] = {
        {"c", "", "", "m", "c"},
        {"c", "", "kg", "m", "c\\!\\!kg"},
        {"c", "in", "m", "m", "c\\!in"},
        {"", "", "m", "m", ""},
        {"", "x", "", "", "\\!x"},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        set_lookup_edit_label(cases[i].p1, 0);
        set_lookup_edit_label(cases[i].p2, 1);
        set_lookup_edit_label(cases[i].p3, 2);
        set_lookup_edit_label(cases[i].units, 3);
        EXPECT_STREQ(join_comment_parts(rec), cases[i].joined) << "case " << i;
    }
}

}  // namespace
