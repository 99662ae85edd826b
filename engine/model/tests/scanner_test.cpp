#include "engine/model/scanner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/parse_state.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

struct token {
    int code;
    uint32_t value;  // symbol, or the bits of a number; 0 for other tokens
};

class Scanner : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 0, 0);
        engine_test::use_model(model);
        // the scanner state the tests set is program-wide: later parses must enter their
        // names again, and the allowed list may point into a finished test
        parse.emplace(model);
        take_delivered_messages();
        dir = temp.path();
    }
    void TearDown() override
    {
        while (pop_line_input()) {
        }
        close_file_table();
        parse.reset();
        engine_test::use_model(nullptr);
        free_model(model, 0);
    }

    // Makes text (lines separated by line feeds) the line input, in place of any other.
    void input(const std::string &text)
    {
        while (pop_line_input()) {
        }
        reset_scanner(0);
        lines.clear();
        size_t from = 0;
        for (;;) {
            size_t to = text.find('\n', from);
            lines.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
            if (to == std::string::npos) break;
            from = to + 1;
        }
        pointers.clear();
        for (std::string &line : lines) pointers.push_back(line.data());
        ASSERT_EQ(push_line_input_lines(pointers.data(), static_cast<int>(pointers.size()), 0), 1);
        start_reading();
    }
    // Makes a file of the test folder the line input.
    void input_file(const std::string &name)
    {
        ASSERT_EQ(push_line_input_file(path(name).c_str(), 1, 0, -1), 1);
        start_reading();
    }
    static void start_reading()
    {
        text_path.line_buffer[0] = 0;
        text_path.cursor = text_path.current_line = text_path.line_buffer;
    }
    std::string write_file(const std::string &name, const std::string &bytes)
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }

    // Every token up to the end of the input (at most limit).
    static std::vector<token> scan_all(int limit = 10000)
    {
        std::vector<token> tokens;
        for (int code; limit-- > 0 && (code = scan_token()) != 0;) {
            uint32_t value = 0;
            if (code == NUMBER) memcpy(&value, &parse_state.token_value.number, 4);
            else if ((code >= FUNCTION && code <= SUBDEF_FUNC) || code == ULFUNCTION) value = parse_state.token_value.symbol;
            tokens.push_back({code, value});
        }
        return tokens;
    }
    static std::vector<int> codes(const std::vector<token> &tokens)
    {
        std::vector<int> out;
        for (const token &t : tokens) out.push_back(t.code);
        return out;
    }
    std::vector<int> scan_codes(const std::string &text)
    {
        input(text);
        return codes(scan_all());
    }
    std::string name_of(uint32_t sym) const
    {
        const char *name = symbol_name_text(model, sym);
        return name ? name : "(none)";
    }
    uint32_t sym(const char *name) const
    {
        char text[256];
        strcpy(text, name);
        return find_symbol(model, text, 0);
    }
    static std::string token_log() { return std::string(parse_state.buffers.token_log, parse_state.token_log_length); }
    static float number_of(const token &t)
    {
        float f;
        memcpy(&f, &t.value, 4);
        return f;
    }
    // Whether a message of that kind whose text begins like message number was delivered.
    static bool delivered(const std::vector<tag_delivered_message> &messages, int kind, int number)
    {
        std::string start = std::string(GetResourceString(number)).substr(0, 12);
        for (const auto &m : messages)
            if (m.kind == kind && m.text.compare(0, start.size(), start) == 0) return true;
        return false;
    }

    model_hnd model = nullptr;
    std::optional<model_test::parse_scope> parse;
    test_support::temp_folder temp{"scan"};
    fs::path dir;
    std::vector<std::string> lines;
    std::vector<char *> pointers;
};

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

std::string with_value(int code, uint32_t value)
{
    std::string s(1, static_cast<char>(code));
    for (int i = 0; i < 4; i++) s.push_back(static_cast<char>(value >> (8 * i)));
    return s;
}

// ---------------------------------------------------------------------------------------

TEST_F(Scanner, OperatorsAndPunctuation)
{
    struct row {
        const char *text;
        std::vector<int> codes;
    } rows[] = {
        {"( ) + - * / ^", {LEFT_PAREN, RIGHT_PAREN, PLUS, MINUS, TIMES, DIVIDE, EXPON}},
        {"= == <> < <= > >=", {EQUALS, UEQUALS, NE, LT, LE, GT, GE}},
        {"-> ; , [ ] ? ! :=", {MAP, SEMICOLON, COMMA, LEFT_BRACKET, RIGHT_BRACKET, QUESTION_MARK, EXCLAIM, DATA_EQ}},
        {"<-1", {LT, MINUS, NUMBER}},  // "<-" without ">" is no equivalence
        {"a~b|", {NAME, EOEQ, NAME, PIPE}},
        {"***", {TIMES, TIMES, TIMES}},
        {"****", {GROUP}},
        {"******x", {GROUP, NAME}},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scan_codes(rows[i].text), rows[i].codes) << rows[i].text;
    }
}

TEST_F(Scanner, ColonKeywords)
{
    struct row {
        const char *text;
        std::vector<int> codes;
    } rows[] = {
        {":AND: :OR: :NOT:", {AND, OR, NOT}},
        {":AT LEAST ONCE: :crossing:", {ONCE, CROSSING}},
        {":END  OF_MACRO:", {END_OF_MACRO}},
        {":end__of macro:", {END_OF_MACRO}},
        {":IS: :TEST INPUT: :THE CONDITION: :IMPLIES:", {STRING_VARIABLE, TEST_INPUT, CONSTRAINT, IMPLIES}},
        {":EXCEPT: :IGNORE: :RAW: :INTERPOLATE:", {EXCEPT, VIGNORE, RAW, INTERPOLATE}},
        {":LOOK FORWARD: :HOLD BACKWARD:", {LOOK_FORWARD, HOLD_BACKWARD}},
        {":NA: :na:", {NUMBER, NUMBER}},
        {":NA", {COLON, NAME}},         // no closing colon: no keyword
        {":ANDY:", {COLON, NAME, COLON}},
        {":AND :", {COLON, NAME, COLON}},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scan_codes(rows[i].text), rows[i].codes) << rows[i].text;
    }
}

// The input ending in the middle of a keyword, marker or operator attempt.
TEST_F(Scanner, EndOfInputInsideAnAttempt)
{
    struct row {
        const char *text;
        std::vector<int> codes;
    } rows[] = {
        {":NA", {COLON, NAME}}, {":AND", {COLON, NAME}}, {":", {COLON}}, {"<-", {LT, MINUS}}, {"**", {TIMES, TIMES}},
        {"#INC", {BAD_TOKEN, NAME}}, {"2e", {NUMBER}}, {"/", {DIVIDE}}, {"\\\\", {BAD_TOKEN, BAD_TOKEN}},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(rows[i].text);
        while (pop_line_input()) {
        }
        reset_scanner(0);
        std::string text = rows[i].text;
        char *line = text.data();
        ASSERT_EQ(push_line_input_lines(&line, 1, 1), 1);  // no line end after the text
        start_reading();
        EXPECT_EQ(codes(scan_all()), rows[i].codes);
    }
}

TEST_F(Scanner, NotAvailableIsTheMissingValueWrittenAsTyped)
{
    input("x = :NA:");
    std::vector<token> t = scan_all();
    ASSERT_EQ(codes(t), (std::vector<int>{NAME, EQUALS, NUMBER}));
    EXPECT_EQ(number_of(t[2]), static_cast<float>(missing_value));
    std::string log = token_log();
    EXPECT_EQ(log.substr(log.size() - 7), bytes({LITERAL_TOKEN, ':', 'N', 'A', ':', 0, EOL_TOKEN}));
}

// A colon that begins no keyword is the colon token, with no message: subscript ranges,
// mappings and the outputs of a macro header need it.
TEST_F(Scanner, PlainColonEquivalenceAndTimeTransition)
{
    struct row {
        const char *text;
        std::vector<int> codes;
    } rows[] = {
        {"sub: a, b", {NAME, COLON, NAME, COMMA, NAME}},
        {"(sub: x1, x2)", {LEFT_PAREN, NAME, COLON, NAME, COMMA, NAME, RIGHT_PAREN}},
        {":", {COLON}},
        {"a <-> b", {NAME, EQUIVALENCE, NAME}},
        {"TIME TRANSITION", {TIME_TRANSITION}},
        {"time_transition", {TIME_TRANSITION}},
        {"\"TIME TRANSITION\"", {NAME}},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scan_codes(rows[i].text), rows[i].codes) << rows[i].text;
    }
    EXPECT_TRUE(take_delivered_messages().empty());
    EXPECT_EQ(parse_state.syntax_error_code, 0);

    parse->new_token_log();
    input("s:a<->b");
    scan_all();
    EXPECT_EQ(token_log(), with_value(NAME, sym("s")) + bytes({COLON}) + with_value(NAME, sym("a")) +
                               bytes({EQUIVALENCE}) + with_value(NAME, sym("b")) + bytes({EOL_TOKEN}));
}

TEST_F(Scanner, LibraryMacroHeaderWithOutputs)
{
    input("DELAYP(IN,DEL:PPL)");
    std::vector<token> t = scan_all();
    EXPECT_EQ(codes(t), (std::vector<int>{MACROCALL, LEFT_PAREN, NAME, COMMA, NAME, COLON, NAME, RIGHT_PAREN}));
    EXPECT_EQ(name_of(t[6].value), "PPL");
}

// A word keyword is a whole name; case, and underscores for blanks, do not matter.
TEST_F(Scanner, WordKeywords)
{
    struct row {
        const char *text;
        int code;
    } rows[] = {
        {"INTEG", INTEG}, {"inTeg", INTEG}, {"A FUNCTION OF", A_FUNCTION_OF}, {"a_function_of", A_FUNCTION_OF},
        {"\"TABBED ARRAY\"", NAME}, {"INTEGRAL", NAME}, {"INTEG rate", NAME}, {"ACTIVE INITIAL", ACTIVE_INIT},
        {"INITIAL", INITIAL}, {"REINITIAL", REINIT}, {"CUMULATE", CUMULATE}, {"CUMULATEF", CUMULATEF},
        {"ELMCOUNT", ELMCOUNT}, {"GAME", GAMEF}, {"SINTEG", SINTEG}, {"SAMPLE IF TRUE", SAMPLE_IF_TRUE},
        {"SIMULTANEOUS", SIMULTANEOUS}, {"TIME BASE", TIME_BASE}, {"TIME SHIFT", TIME_SHIFT},
        {"X IF MISSING", X_IF_MISSING}, {"TABBED ARRAY", TABBED_ARRAY}, {"WITH LOOKUP", WITH_LOOKUP},
        // longer than any keyword written with single blanks, but not in its keyword form
        {"Sample__If___True", SAMPLE_IF_TRUE}, {"x_if_missing__", X_IF_MISSING}, {"INTEG2", NAME},
        {"SAMPLE IF TRUE X", NAME},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scan_codes(rows[i].text), std::vector<int>{rows[i].code}) << rows[i].text;
    }
    input("INTEG(x)");
    EXPECT_EQ(codes(scan_all()), (std::vector<int>{INTEG, LEFT_PAREN, NAME, RIGHT_PAREN}));
    // Quoted, a keyword is classified as a name: INTEG is also a built-in function name.
    EXPECT_EQ(scan_codes("\"INTEG\""), std::vector<int>{FUNCTION});
}

TEST_F(Scanner, KeywordsThatChangeScannerState)
{
    input("WITH LOOKUP");
    EXPECT_EQ(scan_token(), WITH_LOOKUP);
    EXPECT_EQ(parse_state.syntax_error_code, 1049);
    EXPECT_EQ(model_head(model)->macro_state, 1);

    input("TABBED ARRAY");
    EXPECT_EQ(scan_token(), TABBED_ARRAY);
    EXPECT_EQ(parse_state.tab_state, 1);

    parse->set_macro_definition(true);
    parse->new_token_log();
    input("A FUNCTION OF");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_EQ(parse_state.token_log_length, 0u);
    EXPECT_TRUE(delivered(take_delivered_messages(), msg_error, msg_function_of_in_macro));

    input("****");
    EXPECT_EQ(scan_token(), BAD_TOKEN);  // no group line inside a macro
}

TEST_F(Scanner, Numbers)
{
    struct row {
        const char *text;
        float value;
    } rows[] = {
        {"0.5", 0.5f}, {".5", 0.5f}, {"5.", 5.0f}, {"12", 12.0f}, {"1.5e3", 1500.0f},
        {"2E-2", 0.02f}, {"3e+1", 30.0f}, {"1e-50", 0.0f},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        input(rows[i].text);
        std::vector<token> t = scan_all();
        ASSERT_EQ(codes(t), std::vector<int>{NUMBER}) << rows[i].text;
        EXPECT_FLOAT_EQ(number_of(t[0]), rows[i].value) << rows[i].text;
    }
}

// Plain decimals are read without strtof; the float must be the very one strtof gives,
// including texts whose value falls between two floats and the longest texts read so.
TEST_F(Scanner, PlainDecimalsReadBitForBitAsStrtof)
{
    const char *texts[] = {
        "0.1", "0.3", "16777215", "16777216", "16777217", "1677721.5", "0.0000000001", "0.00000000001",
        "1234567.8", "9.999999", "8388607.5", "3.4028234", "000123.4500", "0.1000000000", "33554431",
    };
    for (size_t i = 0; i < std::size(texts); i++) {
        SCOPED_TRACE(i);
        input(texts[i]);
        std::vector<token> t = scan_all();
        ASSERT_EQ(codes(t), std::vector<int>{NUMBER}) << texts[i];
        float expected = strtof(texts[i], nullptr), got = number_of(t[0]);
        EXPECT_EQ(memcmp(&got, &expected, 4), 0) << texts[i];
    }
}

TEST_F(Scanner, NumberErrors)
{
    // Beyond the 32-bit float range: a bad token, nothing logged, no message.
    input("1e39");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_EQ(parse_state.syntax_error_code, 1053);
    EXPECT_EQ(parse_state.token_log_length, 0u);
    EXPECT_TRUE(take_delivered_messages().empty());

    // Longer than the text buffer: a clear message, and the whole number is consumed.
    parse->clear_error_codes();
    input(std::string(1500, '7') + "+x");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_EQ(parse_state.syntax_error_code, 1053);
    EXPECT_EQ(parse_state.reported_error_code, 1053);
    EXPECT_TRUE(delivered(take_delivered_messages(), msg_error, msg_number_too_long));
    EXPECT_EQ(codes(scan_all()), (std::vector<int>{PLUS, NAME}));

    // A point that begins no number.
    parse->clear_error_codes();
    input(". x");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_EQ(parse_state.syntax_error_code, 1037);
}

TEST_F(Scanner, UnitsField)
{
    parse->set_units_field(true);
    input("1 / $ * Dmnl * 1.5 * 10");
    std::vector<token> t = scan_all();
    ASSERT_EQ(codes(t), (std::vector<int>{NAME, DIVIDE, NAME, TIMES, NAME, TIMES, NUMBER, TIMES, NUMBER}));
    EXPECT_EQ(name_of(t[0].value), "-1");
    EXPECT_EQ(name_of(t[2].value), "-$");
    EXPECT_EQ(name_of(t[4].value), "-Dmnl");
    EXPECT_FLOAT_EQ(number_of(t[6]), 1.5f);
    EXPECT_FLOAT_EQ(number_of(t[8]), 10.0f);
    for (int i : {0, 2, 4}) EXPECT_EQ(sym_entry(model, t[i].value)->type, UNITS) << i;
    EXPECT_EQ(sym("Dmnl"), 0u);  // units have a name space of their own
    EXPECT_EQ(static_cast<uint8_t>(parse_state.buffers.token_log[0]), UNITS);

    parse->set_units_field(false);
    input("$");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_EQ(parse_state.syntax_error_code, 1037);
}

TEST_F(Scanner, NamesAreNormalisedAndTrailingBlanksLogged)
{
    input("Birth  rate  +birth_rate");
    std::vector<token> t = scan_all();
    ASSERT_EQ(codes(t), (std::vector<int>{NAME, PLUS, NAME}));
    EXPECT_EQ(t[0].value, t[2].value);
    EXPECT_EQ(name_of(t[0].value), "Birth rate");
    EXPECT_EQ(token_log(), with_value(NAME, t[0].value) + bytes({MSPACE_TOKEN, 2, PLUS}) + with_value(NAME, t[0].value) +
                               bytes({EOL_TOKEN}));
}

// A name is read as a run straight from the line; where the line's text ends inside it (a
// line cut at its length limit, a continuation) it reads on as one name all the same, up to
// the name length limit, and white space inside it is one blank however it is written.
TEST_F(Scanner, NamesReadOnAcrossCutLinesUpToTheLimit)
{
    write_file("m.mdl", "x = " + std::string(1018, 'a') + "bc\nlong \\\n\t\tname\t + y\n" + std::string(1030, 'q') + "\n");
    input_file("m.mdl");
    std::vector<token> t = scan_all();
    ASSERT_EQ(codes(t), (std::vector<int>{NAME, EQUALS, NAME, NAME, PLUS, NAME, NAME, NAME}));
    EXPECT_EQ(name_of(t[2].value), std::string(1018, 'a') + "bc");  // the line is cut before "bc"
    EXPECT_EQ(name_of(t[3].value), "long name");
    EXPECT_EQ(name_of(t[5].value), "y");
    EXPECT_EQ(name_of(t[6].value), std::string(scan_name_max, 'q'));
    EXPECT_EQ(name_of(t[7].value), std::string(1030 - scan_name_max, 'q'));
}

// The scanner hashes a plain name as it reads it; the symbol table finds the symbol again
// by the hash of the name alone, however the name was written and whichever way it was
// read (a run from the line, character by character across a joined line, up to the
// length limit). Names that are not plain are hashed by the symbol table itself.
TEST_F(Scanner, NamesFindTheirSymbolHoweverWritten)
{
    const std::string longest(scan_name_max - 2, 'n');
    struct row {
        std::string first, second;  // two spellings of one name
        std::string stored;         // the symbol's name
    } rows[] = {
        {"Birth  rate", "birth rate", "Birth rate"},                  // 0
        {"Growth   RATE 2", "growth rate 2", "Growth RATE 2"},        // 1
        {"stock 12   ", "STOCK 12", "stock 12"},                      // 2
        {"long \\\n\t\tname", "long name", "long name"},             // 3: a joined line
        {"long\\\n name  two", "long name two", "long name two"},      // 4
        {"death_rate", "death rate", "death rate"},                   // 5: not plain
        {"débit  sortant", "débit sortant", "débit sortant"},         // 6: not plain
        {longest + " x", longest + "  X", longest + " x"},            // 7: at the limit
        {longest + "  ", longest, longest},                           // 8
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        write_file("n.mdl", rows[i].first + " + " + rows[i].second + "\n");
        input_file("n.mdl");
        std::vector<token> t = scan_all();
        ASSERT_EQ(codes(t), (std::vector<int>{NAME, PLUS, NAME}));
        EXPECT_EQ(t[0].value, t[2].value);
        EXPECT_EQ(name_of(t[0].value), rows[i].stored);
        std::string second = rows[i].second;
        EXPECT_EQ(find_symbol(model, second.data(), 0), t[0].value);
        while (pop_line_input()) {
        }
    }
    parse->set_units_field(true);
    input("$ month / $  Month");
    std::vector<token> t = scan_all();
    ASSERT_EQ(codes(t), (std::vector<int>{NAME, DIVIDE, NAME}));
    EXPECT_EQ(t[0].value, t[2].value);
    char unit[] = "-$ MONTH";
    EXPECT_EQ(find_symbol(model, unit, 0), t[0].value);
}

TEST_F(Scanner, QuotedAndUtf8Names)
{
    struct row {
        const char *text;
        const char *stored;  // the symbol's name
    } rows[] = {
        {"\"Birth rate\"", "Birth rate"},
        {"\"net-flow\"", "\"net-flow\""},
        {"\"a  b\"", "a b"},
        {"\"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
        {"\"1st\"", "\"1st\""},
        {"größe", "größe"},
        {"\"größe\"", "größe"},
        {"débit sortant", "débit sortant"},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        input(rows[i].text);
        std::vector<token> t = scan_all();
        ASSERT_EQ(codes(t), std::vector<int>{NAME}) << rows[i].text;
        EXPECT_EQ(name_of(t[0].value), rows[i].stored);
    }
}

TEST_F(Scanner, UnclosedQuoteAndLiteral)
{
    input("\"open name\nx");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_TRUE(delivered(take_delivered_messages(), msg_error, msg_quote_not_closed));

    parse->new_token_log();
    input("'it\\'s' + 'open");
    std::vector<token> t;
    ASSERT_EQ(scan_token(), LITERAL);
    EXPECT_STREQ(parse_state.token_value.text, "it's");
    EXPECT_EQ(token_log(), bytes({LITERAL, 'i', 't', '\'', 's', 0}));
    EXPECT_EQ(scan_token(), PLUS);
    ASSERT_EQ(scan_token(), LITERAL);  // the text read so far, with a message
    EXPECT_STREQ(parse_state.token_value.text, "open\n");
    EXPECT_TRUE(delivered(take_delivered_messages(), msg_error, msg_literal_not_closed));
}

TEST_F(Scanner, IllegalCharacter)
{
    input("a @ b");
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_EQ(parse_state.syntax_error_code, 1037);
    EXPECT_EQ(parse_state.reported_error_code, 1037);
    std::string log = token_log();
    EXPECT_EQ(log.substr(log.size() - 2), bytes({BAD_TOKEN, '@'}));
    auto messages = take_delivered_messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].text.find("'@'"), std::string::npos) << messages[0].text;
}

// The log of "x = a+b {note} * c ~" as the stored text reads it back.
TEST_F(Scanner, TokenLogOfAnEquation)
{
    input("x = a+b {note {inner}} * c ~ Dmnl");
    EXPECT_EQ(codes(scan_all(6)), (std::vector<int>{NAME, EQUALS, NAME, PLUS, NAME, TIMES}));
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(scan_token(), EOEQ);
    std::string expect = with_value(NAME, sym("x")) + bytes({SPACE_TOKEN, EQUALS, SPACE_TOKEN}) +
                         with_value(NAME, sym("a")) + bytes({PLUS}) + with_value(NAME, sym("b")) +
                         bytes({SPACE_TOKEN, COMMENT}) + "{note {inner}}" + bytes({SPACE_TOKEN, TIMES, SPACE_TOKEN}) +
                         with_value(NAME, sym("c")) + bytes({SPACE_TOKEN, 0});
    EXPECT_EQ(token_log(), expect);
    EXPECT_EQ(parse_state.token_log_units_start, expect.size());
    // The comment was put in front of the node made last.
    auto *root = static_cast<tag_parse_node *>(parse_state.buffers.parse_root_node);
    EXPECT_EQ(root->code, static_cast<uint32_t>(COMMENT));
}

TEST_F(Scanner, LongBlankRunsAreSplit)
{
    input("a" + std::string(300, ' ') + "+b");
    scan_all();
    uint32_t a = sym("a"), b = sym("b");
    EXPECT_EQ(token_log(), with_value(NAME, a) + bytes({MSPACE_TOKEN, 255, MSPACE_TOKEN, 45, PLUS}) + with_value(NAME, b) +
                               bytes({EOL_TOKEN}));
}

TEST_F(Scanner, CommentsByScanMode)
{
    input("a {x} b");
    EXPECT_EQ(codes(scan_all()), (std::vector<int>{NAME, NAME}));

    parse->set_scan_mode(1);
    input("{x}");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
    EXPECT_EQ(parse_state.reported_error_code, 1037);

    parse->set_scan_mode(5);
    input("{a comment {nested} that is long} x");
    EXPECT_EQ(scan_token(), COMMENT);
    EXPECT_STREQ(line_input_token(), "a comment ");
    input("{open");
    EXPECT_EQ(scan_token(), BAD_TOKEN);
}

TEST_F(Scanner, UnclosedCommentEndsTheInput)
{
    input("a\n{never\nclosed");
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(scan_token(), 0);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(delivered(messages, msg_error, msg_comment_not_closed));
    // The logged braces are balanced, so a reader of the stored text finds the end.
    std::string log = token_log();
    EXPECT_EQ(log.substr(log.size() - 3), "d\n}");
}

TEST_F(Scanner, VeryLongCommentIsSplit)
{
    input("{" + std::string(30005, 'c') + "} x");
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_TRUE(delivered(take_delivered_messages(), msg_warning, msg_comment_split));
    // Two comments: the first closed after 30000 characters, the rest opened anew.
    std::string log = token_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), static_cast<char>(COMMENT)), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), '{'), std::count(log.begin(), log.end(), '}'));
}

// Splits of deeply nested comments, worked out by hand. Each piece opens again the levels
// still open and counts them towards its 30000 characters; a split drops the character it
// falls on, a "{" too (row 4: its "}" then ends the comment and the last is stray). Row 2: the first piece reads 30000 "{" (30001 levels with its own),
// then every further piece starts at 30000 and drops one more "{": 9999 splits, and the
// comment closes 9999 "}" early. The split is said once for the comment, not once per
// piece (row 2 said it 9999 times). Each piece of the log reads back as one comment, and
// the log stays near the size of the text (re-reading the open levels at each split logged
// 600 MB for row 2).
TEST_F(Scanner, DeeplyNestedCommentsSplitAsTheirPiecesSay)
{
    const struct {
        int row;
        std::string text;
        int names, bad_tokens, splits;
        int comments;  // as the text holds them
        int said;      // the warnings of a split
    } rows[] = {
        {1, "{" + std::string(29999, 'c') + "{z}} x", 1, 0, 1, 1, 1},
        {2, std::string(40000, '{') + std::string(40000, '}') + " x", 1, 9999, 9999, 1, 1},
        {3, "{" + std::string(30000, '{') + std::string(30000, '}') + "} x", 1, 0, 0, 1, 0},
        {4, "{" + std::string(30000, 'c') + "{z}} x", 1, 1, 1, 1, 1},
        {5, "{" + std::string(30005, 'c') + "} {" + std::string(30005, 'c') + "} x", 1, 0, 2, 2, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        parse->new_token_log();
        input(r.text);
        std::vector<int> found = codes(scan_all(20000));
        EXPECT_EQ(std::count(found.begin(), found.end(), NAME), r.names);
        EXPECT_EQ(std::count(found.begin(), found.end(), BAD_TOKEN), r.bad_tokens);
        int said = 0;
        for (const tag_delivered_message &m : take_delivered_messages()) said += m.text.find("Comment longer than 30000") != std::string::npos;
        EXPECT_EQ(said, r.said) << "once for each comment that is split";
        const std::string log = token_log();
        EXPECT_LT(log.size(), 3 * r.text.size());
        int pieces = 0;
        for (size_t at = 0; at < log.size(); at++) {
            if (log[at] != static_cast<char>(COMMENT)) continue;
            ++pieces;
            ASSERT_EQ(log[at + 1], '{') << "piece " << pieces;
            int depth = 0;
            size_t end = at + 1;
            for (; end < log.size(); end++) {
                depth += log[end] == '{' ? 1 : log[end] == '}' ? -1 : 0;
                if (depth == 0 || log[end] == static_cast<char>(COMMENT)) break;
            }
            ASSERT_TRUE(end < log.size() && depth == 0) << "piece " << pieces << " does not close";
            at = end;
        }
        EXPECT_EQ(pieces, r.splits + r.comments);
    }
}

TEST_F(Scanner, TabsAndLineEnds)
{
    // In a tabbed array a tab after a number and a line end are tokens.
    input("TABBED ARRAY(\n1\t2\n3\t4)");
    EXPECT_EQ(codes(scan_all()), (std::vector<int>{TABBED_ARRAY, LEFT_PAREN, NUMBER, TAB_TOKEN, NUMBER, EOL_TOKEN,
                                                   NUMBER, TAB_TOKEN, NUMBER, RIGHT_PAREN, EOL_TOKEN}));
    // Elsewhere they are only logged.
    parse->set_tab_state(0);
    parse->new_token_log();
    input("a\tb\nc");
    EXPECT_EQ(codes(scan_all()), (std::vector<int>{NAME, NAME, NAME}));
    EXPECT_EQ(token_log(), with_value(NAME, sym("a")) + bytes({TAB_TOKEN}) + with_value(NAME, sym("b")) +
                               bytes({EOL_TOKEN}) + with_value(NAME, sym("c")) + bytes({EOL_TOKEN}));
    // Where lines matter the line end is returned and stays unread.
    parse->set_scan_mode(3);
    input("a\nb");
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(scan_token(), EOL_TOKEN);
    EXPECT_EQ(*text_path.cursor, '\n');
}

TEST_F(Scanner, ContinuationLinesJoin)
{
    write_file("m.mdl", "total = a + \\\n\t\tb\nc");
    input_file("m.mdl");
    std::vector<token> t = scan_all();
    EXPECT_EQ(codes(t), (std::vector<int>{NAME, EQUALS, NAME, PLUS, NAME, NAME}));
    EXPECT_EQ(name_of(t[4].value), "b");
}

TEST_F(Scanner, UngetTokenGivesTheSameTokenAgain)
{
    input("flow rate + {" + std::string(3000, 'z') + "}");
    EXPECT_EQ(scan_token(), NAME);
    uint32_t first = parse_state.token_value.symbol;
    EXPECT_STREQ(scan_token_chars(), "flow rate");
    unget_token();
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(parse_state.token_value.symbol, first);
    EXPECT_EQ(scan_token(), PLUS);

    // A token longer than the buffer grows it; the pushed-back characters keep their order.
    parse->set_scan_mode(5);
    EXPECT_EQ(scan_token(), COMMENT);
    unget_token();
    grow_token_buffer();
    EXPECT_EQ(scan_token(), COMMENT);
    EXPECT_STREQ(line_input_token(), "zzzzzzzzzz");
    EXPECT_EQ(scan_token(), 0);
}

TEST_F(Scanner, IncludeContinuesWithTheFileThenTheIncluder)
{
    write_file("inc.txt", "b = 2\n");
    write_file("main.mdl", "a = 1\n#include " + path("inc.txt") + "  \nc = 3\n");
    input_file("main.mdl");
    std::vector<token> t = scan_all();
    ASSERT_EQ(codes(t), (std::vector<int>{NAME, EQUALS, NUMBER, NAME, EQUALS, NUMBER, NAME, EQUALS, NUMBER}));
    EXPECT_EQ(name_of(t[3].value), "b");
    EXPECT_EQ(name_of(t[6].value), "c");
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(Scanner, IncludeOfAMissingFileIsReported)
{
    write_file("main.mdl", "a\n#INCLUDE " + path("missing.txt") + "\nc\n");
    input_file("main.mdl");
    EXPECT_EQ(codes(scan_all()), (std::vector<int>{NAME, NAME}));
    EXPECT_TRUE(delivered(take_delivered_messages(), msg_error, msg_include_not_opened));
}

TEST_F(Scanner, SketchAndSettingsMarkersEndTheEquations)
{
    const char *markers[] = {"\\\\\\---/// Sketch information", "///---\\\\\\", ":L\x7F<%^E!@"};
    for (const char *marker : markers) {
        SCOPED_TRACE(marker);
        write_file("m.mdl", std::string("a\n") + marker + "\nb\n");
        input_file("m.mdl");
        EXPECT_EQ(scan_token(), NAME);
        EXPECT_EQ(scan_token(), 0);
        while (pop_line_input()) {
        }
    }
    // Near misses are ordinary tokens.
    EXPECT_EQ(scan_codes("a // b"), (std::vector<int>{NAME, DIVIDE, DIVIDE, NAME}));
    EXPECT_EQ(scan_codes(":Lx"), (std::vector<int>{COLON, NAME}));
}

TEST_F(Scanner, NameLookupMode)
{
    char known_name[] = "known";
    uint32_t known = add_symbol(model, known_name, 0, 0);
    parse->set_name_lookup(1);
    parse->new_token_log();
    input("known+unknown");
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(parse_state.token_value.symbol, known);
    EXPECT_EQ(scan_token(), PLUS);
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(parse_state.token_value.symbol, 0u);
    EXPECT_EQ(sym("unknown"), 0u);  // not entered
    // Not in the allowed list: the name is logged as text.
    std::string log = token_log();
    EXPECT_EQ(log, bytes({LITERAL_TOKEN}) + "known" + bytes({0, PLUS, LITERAL_TOKEN}) + "unknown" + bytes({0}));

    // Listed as allowed, a known name is logged as its symbol; mode 2 logs nothing.
    uint32_t allowed[] = {known, 0};
    parse->set_name_lookup(1, allowed);
    parse->new_token_log();
    input("known");
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(token_log().substr(0, 5), with_value(NAME, known));
    parse->set_name_lookup(2, allowed);
    parse->new_token_log();
    input("known");
    EXPECT_EQ(scan_token(), NAME);
    EXPECT_EQ(parse_state.token_log_length, 0u);
}

TEST_F(Scanner, BuiltInFunctionsAndBrackets)
{
    input("MAX(a[sub], 1)");
    std::vector<token> t = scan_all();
    ASSERT_EQ(codes(t).size(), 9u);
    EXPECT_TRUE(t[0].code == FUNCTION || t[0].code == ULFUNCTION);
    EXPECT_EQ(name_of(t[0].value), "MAX");
    EXPECT_EQ(t[2].code, NAME);
    EXPECT_EQ(t[3].code, LEFT_BRACKET);
    // A name first met inside brackets becomes a subscript range placeholder.
    EXPECT_EQ(sym_entry(model, t[4].value)->type, 132);
    EXPECT_EQ(parse_state.bracket_state, 0);
}

// No input may crash or hang the scanner: random bytes and fragments of the language.
TEST_F(Scanner, RandomInputEndsCleanly)
{
    const std::string pieces[] = {"a", " ", "\t", "\n", ":", ":NA:", "{", "}", "\"", "'", "\\", "#INCLUDE x",
                                  "*", "1.5e", "<->", "$", "[", "]", "~", "|", "\x7f", "\xc3\xa9", ":MAC"};
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 300; trial++) {
        std::string text;
        int n = rng() % 40;
        for (int i = 0; i < n; i++) {
            if (rng() % 4 == 0) text.push_back(static_cast<char>(1 + rng() % 255));
            else text += pieces[rng() % std::size(pieces)];
        }
        model_test::parse_scope trial_parse(model);
        trial_parse.set_units_field(trial % 3 == 0);
        trial_parse.set_scan_mode(trial % 7 == 0 ? 5 : 0);
        input(text);
        scan_all(100000);
        while (pop_line_input()) {
        }
    }
    take_delivered_messages();
    SUCCEED();
}

}  // namespace
