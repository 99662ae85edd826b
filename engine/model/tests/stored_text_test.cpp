// Stored equation text: cutting parts of the token log into the text pool and printing
// them back exactly, with current names.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/scanner.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace {

std::string captured;

int capture(const char *format, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    captured += buffer;
    return n;
}

class StoredText : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::optional<model_test::parse_scope> parse;
    engine_test::printed_output printed{capture};

    void SetUp() override
    {
        model = new_model(nullptr, 0, 0);
        parse.emplace(model);  // the current model and an empty token log
        captured.clear();
    }
    void TearDown() override
    {
        parse.reset();
        free_model(model, 0);
    }

    uint32_t sym(const char *name)
    {
        std::string writable = name;
        return add_symbol(model, writable.data(), 0, 0);
    }
    void name(const char *text) { token_log_append_value(NAME, sym(text)); }
    void code(int c) { token_log_append_code(c); }
    void comment(const char *text)
    {
        code(COMMENT);
        for (const char *p = text; *p; p++) code(static_cast<unsigned char>(*p));
    }
    void number(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        token_log_append_value(NUMBER, bits);
    }
    std::string print(uint32_t text)
    {
        captured.clear();
        write_equation_text(model, text);
        return captured;
    }
};

TEST_F(StoredText, PrintsBackAsTypedAndFollowsRenames)
{
    name("x");
    code(SPACE_TOKEN);
    code(EQUALS);
    code(SPACE_TOKEN);
    name("a");
    code(PLUS);
    name("b");
    code(SPACE_TOKEN);
    comment("{note}");
    code(SPACE_TOKEN);
    code(TIMES);
    code(SPACE_TOKEN);
    name("c");
    code(0);
    uint32_t text = store_equation_text(model, 0, 0);
    ASSERT_NE(text, 0u);
    EXPECT_EQ(print(text), "x = a+b {note} * c");

    std::string alpha = "alpha";
    rename_symbol(model, sym("a"), alpha.data());
    EXPECT_EQ(print(text), "x = alpha+b {note} * c");
}

TEST_F(StoredText, EdgeBlanksAreNotStored)
{
    code(EOL_TOKEN);
    code(SPACE_TOKEN);
    name("y");
    code(EQUALS);
    number(2.5f);
    code(TAB_TOKEN);
    code(EOL_TOKEN);
    code(0);
    uint32_t text = store_equation_text(model, 0, 0);
    EXPECT_EQ(print(text), "y=2.5");

    parse->new_token_log();
    code(SPACE_TOKEN);
    code(EOL_TOKEN);
    code(0);
    EXPECT_EQ(store_equation_text(model, 0, 0), 0u) << "only blanks";
    EXPECT_EQ(store_equation_text(model, 500, 0), 0u) << "beyond the log";
}

// A number prints as the shortest text that reads back as the same float: as "%g" prints
// it where that is exact, with more digits where "%g" would change it; the second time too
// (printing remembers answers).
TEST_F(StoredText, NumbersPrintAsTheShortestTextThatReadsBack)
{
    const struct {
        float value;
        const char *text;
    } rows[] = {
        {0.0f, "0"},           {-0.0f, "-0"},          {7.0f, "7"},          {-42.0f, "-42"},
        {999999.0f, "999999"}, {1000000.0f, "1e+06"},  {0.2f, "0.2"},        {1e-5f, "1e-05"},
        {3.4e38f, "3.4e+38"},  {1.5f, "1.5"},          {123456.5f, "123456.5"}, {1234567.0f, "1234567"},
        {0.123456789f, "0.12345679"}, {16777217.0f, "16777216"}, {-1.17549435e-38f, "-1.1754944e-38"},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        parse->new_token_log();
        number(rows[i].value);
        code(0);
        uint32_t text = store_equation_text(model, 0, 0);
        EXPECT_EQ(print(text), rows[i].text);
        EXPECT_EQ(print(text), rows[i].text);
        EXPECT_EQ(strtof(rows[i].text, nullptr), rows[i].value);
    }
}

TEST_F(StoredText, UnitsTextStopsAtTheRange)
{
    // y = 1 ~ Dmnl [0,1] ~
    name("y");
    code(EQUALS);
    number(1);
    code(0);
    uint32_t units_start = parse_state.token_log_length;
    code(SPACE_TOKEN);
    token_log_append_value(UNITS, sym("-Dmnl"));
    code(SPACE_TOKEN);
    code(LEFT_BRACKET);
    number(0);
    code(COMMA);
    number(1);
    code(RIGHT_BRACKET);
    code(0);
    std::string dmnl = "-Dmnl";
    sym_entry(model, find_symbol(model, dmnl.data(), 0))->type = UNITS;
    EXPECT_EQ(print(store_equation_text(model, units_start, 1)), "Dmnl");
    EXPECT_EQ(print(store_equation_text(model, 0, 0)), "y=1") << "the equation part ends at the 0";
}

TEST_F(StoredText, CommentsLiteralsAndOtherTokens)
{
    // A comment followed by blanks and the end of its line: one line feed, no blanks.
    name("z");
    code(EQUALS);
    comment("{two\nlines}");
    code(SPACE_TOKEN);
    code(MSPACE_TOKEN);
    code(3);
    code(EOL_TOKEN);
    code(LITERAL);
    token_log_append_text("it's");
    code(BAD_TOKEN);
    code('$');
    code(COLON);
    code(EQUIVALENCE);
    code(0);
    EXPECT_EQ(print(store_equation_text(model, 0, 0)), "z={two\nlines}\n'it\\'s'$:<->");
}

// Each kind of token by its bytes: a symbol or number carries four bytes, a comment runs
// through its closing brace, a literal through its NUL, a count or bad byte is one more,
// and the end of a text (a 0 or a "|") takes none.
TEST(StoredTokenLength, EachKindOfToken)
{
    struct Row {
        std::string bytes;
        int length;
    };
    const Row rows[] = {
        {std::string(1, char(NAME)) + "\1\2\3\4", 5},
        {std::string(1, char(NUMBER)) + "\1\2\3\4", 5},
        {std::string(1, char(UNITS)) + "\1\2\3\4", 5},
        {std::string(1, char(COMMENT)) + "{a{b}c}d", 8},
        {std::string(1, char(COMMENT)) + "{open", 6},
        {std::string(1, char(LITERAL)) + "it's", 6},
        {std::string(1, char(LITERAL_TOKEN)) + "", 2},
        {std::string(1, char(MSPACE_TOKEN)) + "\3", 2},
        {std::string(1, char(MSPACE_TOKEN)), 1},
        {std::string(1, char(BAD_TOKEN)) + "$", 2},
        {std::string(1, char(SPACE_TOKEN)), 1},
        {std::string(1, char(EQUALS)), 1},
        {std::string(1, char(PIPE)), 0},
        {std::string(1, '\0'), 0},
    };
    for (const Row &r : rows) {
        std::string bytes = r.bytes + std::string(8, '\0');
        EXPECT_EQ(stored_token_length(reinterpret_cast<const unsigned char *>(bytes.data())), r.length)
            << "token " << int(static_cast<unsigned char>(r.bytes[0]));
    }
}

}  // namespace
