// The parsing driver: parse error codes and their messages, the item loop over model files
// and in-memory texts, comment sections with options, group headings and macros.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/report.h"
#include "engine/model/tests/model_test_support.h"

namespace {

class ParseDriver : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::optional<model_test::text_lines> input;  // the text parsed last

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override { model = new_model(nullptr, 1, 0); }
    void TearDown() override
    {
        while (GV.input_kind != 0) pop_line_input();
        free_model(model, 0);
    }

    // Parses the lines as an in-memory text.
    int parse_lines(std::vector<std::string> text) { return input.emplace(std::move(text)).parse(model); }
    tag_sym_entry *entry(const char *name)
    {
        std::string writable = name;
        uint32_t sym = find_symbol(model, writable.data(), 0);
        return sym ? sym_entry(model, sym) : nullptr;
    }
    std::string comment_of(const char *name)
    {
        tag_sym_entry *e = entry(name);
        return e && e->comment ? pool_text(model_head(model)->comment_pool, e->comment) : "";
    }
    static std::string fixture(const char *name) { return std::string(PELGOR_TESTDATA_DIR) + "/models/" + name; }
};

TEST_F(ParseDriver, EveryParseErrorCodeHasItsNumberedMessage)
{
    for (int code = 1000; code <= 1059; code++) {
        int expected = code <= 1054 ? code - 999 : 0;
        switch (code) {
        case 1055: expected = 2448; break;
        case 1056: expected = 2449; break;
        case 1057: expected = 2464; break;
        case 1058: expected = 2465; break;
        case 1059: expected = 2486; break;
        }
        EXPECT_STREQ(code_text_1000(code), GetResourceString(expected)) << code;
        EXPECT_STRNE(code_text_1000(code), "") << code;
    }
    for (int code : {0, 1, 999, 1060, -1000}) EXPECT_STREQ(code_text_1000(code), "") << code;
}

TEST_F(ParseDriver, ModelFilesParse)
{
    for (const char *name : {"population.mdl", "lookups.mdl", "subscripts.mdl", "names_units_comments.mdl",
                             "model_macros.mdl", "include_main.mdl"}) {
        EXPECT_EQ(check_model_file(fixture(name).c_str()), 0) << name;
        EXPECT_EQ(GV.message_counts[msg_error], 0) << name;
    }
    EXPECT_EQ(check_model_file(fixture("no such model.mdl").c_str()), -1);
}

TEST_F(ParseDriver, FileErrorIsReportedAtItsLineAndParsingGoesOn)
{
    testing::internal::CaptureStderr();
    int result = check_model_file(fixture("parse_error.mdl").c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1000);
    EXPECT_EQ(GV.message_counts[msg_error], 1) << "one error, the item after it parses";
    EXPECT_NE(err.find("Found in line"), std::string::npos) << err;
    EXPECT_NE(err.find("parse_error.mdl"), std::string::npos) << err;
}

TEST_F(ParseDriver, InMemoryTextStopsAtTheFirstError)
{
    int result = parse_lines({"a = (1 + ~~|", "b = ) ~~|"});
    EXPECT_GE(result, 1000);
    EXPECT_LE(result, 1059);
    EXPECT_EQ(entry("b"), nullptr) << "the second item is not read";
}

TEST_F(ParseDriver, CommentSectionsAndOptions)
{
    ASSERT_EQ(parse_lines({"s = 1", "\t~\tDmnl", "\t~\tfirst part \\", "\t\tsecond part", "\t~\t:SUPPLEMENTARY", "\t|",
                           "g = 2", "\t~\t", "\t~\t", "\t~\t:GROUP Sales", "\t|",
                           "s = 3", "\t~\t", "\t~\tanother comment", "\t|"}),
              0);
    EXPECT_EQ(comment_of("s"), "first part second part") << "continued comment, second one ignored";
    EXPECT_TRUE(entry("s")->flags & 0x0200);
    std::string sales = ".Sales";
    EXPECT_EQ(entry("g")->group, find_symbol(model, sales.data(), 0));
}

TEST_F(ParseDriver, GroupHeadingSetsTheCurrentGroup)
{
    ASSERT_EQ(parse_lines({"********", "\t.Sales", "********~", "\tThe sales sector.", "\t|", "v = 1 ~~|"}), 0);
    std::string sales = ".Sales";
    uint32_t group = find_symbol(model, sales.data(), 0);
    ASSERT_NE(group, 0u);
    EXPECT_EQ(entry("v")->group, group);
    EXPECT_EQ(comment_of(".Sales"), "\nThe sales sector.") << "the comment begins on the heading's next line";
}

TEST_F(ParseDriver, TextEndingInsideAMacroGives1027)
{
    EXPECT_EQ(parse_lines({":MACRO: F(a, b)", "F = a + b ~~|"}), 1027);
    EXPECT_EQ(GV.in_macro, 0);
}

}  // namespace

namespace {

TEST_F(ParseDriver, InMemoryTextAfterAnEndedInputIsRead)
{
    // The first text is read to its end, which leaves the end mark in the line buffer;
    // the next text pushed in the same process must still be read from its first line.
    ASSERT_EQ(parse_lines({"a = 1 ~~|"}), 0);
    ASSERT_EQ(GV.line_buffer[0], line_input_end_mark);
    while (GV.input_kind != 0) pop_line_input();
    ASSERT_EQ(parse_lines({"b = 2 ~~|", "c = b ~~|"}), 0);
    EXPECT_NE(entry("b"), nullptr);
    EXPECT_NE(entry("c"), nullptr);
}

}  // namespace
