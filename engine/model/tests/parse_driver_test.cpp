// The parsing driver: parse error codes and their messages, the item loop over model files
// and in-memory texts, comment sections with options, group headings and macros.
#include <gtest/gtest.h>
#include <unistd.h>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/parse_state.h"
#include "engine/model/stored_text.h"
#include "engine/model/writer.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/text_output.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

class ParseDriver : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::optional<model_test::text_lines> input;  // the text parsed last

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override { model = new_model(nullptr, 1, 0); }
    void TearDown() override
    {
        while (text_path.input_kind != 0) pop_line_input();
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
    // The units text of name as it prints; empty when it has none.
    std::string units_of(const char *name)
    {
        tag_sym_entry *e = entry(name);
        if (!e || !e->units_text) return "";
        set_output_destination(1024, 1024, 0, output_to_memory, nullptr, nullptr);
        write_equation_text(model, e->units_text);
        docprintf("\n");
        std::string units = join_lines(0);
        if (!units.empty() && units.back() == '\n') units.pop_back();
        return units;
    }
    std::string comment_of(const char *name)
    {
        tag_sym_entry *e = entry(name);
        return e && e->comment ? pool_text(model_head(model)->comment_pool, e->comment) : "";
    }
    static std::string fixture(const char *name) { return std::string(PELGOR_TESTDATA_DIR) + "/models/" + name; }
    // Parses the lines as a model file into model; the result of parse_model_equations.
    int parse_file(const std::vector<std::string> &lines)
    {
        std::string path = testing::TempDir() + "pelgor_parse_kept_" + std::to_string(getpid()) + ".mdl";
        {
            std::ofstream out(path);
            for (const std::string &line : lines) out << line << "\n";
        }
        testing::internal::CaptureStderr();
        int result = push_line_input_file(path.c_str(), 0, 0, -1) ? parse_model_equations(model, 1) : -1;
        testing::internal::GetCapturedStderr();
        while (text_path.input_kind != 0) pop_line_input();
        std::remove(path.c_str());
        return result;
    }
    // Parses the lines as a model file (whose errors are reported, with their caret line);
    // the messages printed, and the result in *result (the first parse error code for any
    // error).
    static std::string file_errors(const std::vector<std::string> &lines, int *result)
    {
        std::string path = testing::TempDir() + "pelgor_parse_errors_" + std::to_string(getpid()) + ".mdl";
        {
            std::ofstream out(path);
            for (const std::string &line : lines) out << line << "\n";
        }
        testing::internal::CaptureStderr();
        *result = check_model_file(path.c_str());
        std::string err = testing::internal::GetCapturedStderr();
        std::remove(path.c_str());
        return err;
    }
};

TEST_F(ParseDriver, EveryParseErrorCodeHasItsNumberedMessage)
{
    for (int code = 1000; code <= 1062; code++) {
        int expected = code <= 1054 ? code - 999 : 0;
        switch (code) {
        case 1055: expected = 2448; break;
        case 1056: expected = 2449; break;
        case 1057: expected = 2464; break;
        case 1058: expected = 2465; break;
        case 1059: expected = 2486; break;
        case 1060: expected = 9240; break;
        case 1061: expected = 9241; break;
        case 1062: expected = msg_exclaim_outside_vector; break;
        }
        EXPECT_STREQ(code_text_1000(code), GetResourceString(expected)) << code;
        EXPECT_STRNE(code_text_1000(code), "") << code;
    }
    EXPECT_STREQ(code_text_1000(parse_code_range_too_large), GetResourceString(msg_element_range_too_large));
    for (int code : {0, 1, 999, 1065, -1000}) EXPECT_STREQ(code_text_1000(code), "") << code;
    // the refused name's code names the name
    snprintf(parse_state.refused_name, sizeof parse_state.refused_name, "%s", "life span");
    EXPECT_STREQ(code_text_1000(parse_code_unknown_name), "The name life span is not a variable of this model");
}

TEST_F(ParseDriver, ModelFilesParse)
{
    for (const char *name : {"population.mdl", "lookups.mdl", "subscripts.mdl", "names_units_comments.mdl",
                             "model_macros.mdl", "include_main.mdl"}) {
        EXPECT_EQ(check_model_file(fixture(name).c_str()), 0) << name;
        EXPECT_EQ(message_count(msg_error), 0) << name;
    }
    EXPECT_EQ(check_model_file(fixture("no such model.mdl").c_str()), -1);
}

TEST_F(ParseDriver, FileErrorIsReportedAtItsLineAndParsingGoesOn)
{
    testing::internal::CaptureStderr();
    int result = check_model_file(fixture("parse_error.mdl").c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1000);
    EXPECT_EQ(message_count(msg_error), 1) << "one error, the item after it parses";
    EXPECT_NE(err.find("Found in line"), std::string::npos) << err;
    EXPECT_NE(err.find("parse_error.mdl"), std::string::npos) << err;
}

// The scanner's errors of one equation are listed up to a bound and the rest counted in
// one line: a units field of stray "}" said each one with its line and caret (4 lines per
// character, 1.35 million lines for a file of them). The bound is the equation's own: the
// next equation's errors are all listed again.
TEST_F(ParseDriver, ErrorsOfOneEquationAreListedUpToABound)
{
    auto count = [](const std::string &text, const std::string &what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    };
    const struct {
        int row;
        int first, second;    // stray characters in the units of the two equations
        size_t listed;        // errors of stray characters listed in all
        const char *notice;   // the line of the errors left out, or none
    } rows[] = {
        {1, 1000, 3, 13, "990 further errors of this equation are not listed"},
        {2, 10, 11, 20, "1 further errors of this equation are not listed"},
        {3, 10, 0, 10, nullptr},
    };
    for (const auto &r : rows) {
        int result = 0;
        std::string err = file_errors({"{UTF-8}", "a = 1", "~ " + std::string(r.first, '}'), "~ |", "b = 2",
                                       "~ " + std::string(r.second, '}'), "~ |"},
                                      &result);
        EXPECT_NE(result, 0) << "row " << r.row;
        EXPECT_EQ(count(err, "cannot begin a name"), r.listed) << "row " << r.row << ":\n" << err;
        EXPECT_EQ(count(err, "further errors of this equation are not listed"), r.notice ? 1u : 0u) << "row " << r.row;
        if (r.notice) EXPECT_NE(err.find(r.notice), std::string::npos) << "row " << r.row << ":\n" << err;
    }
}

// The scanner lets a model file go at its end: an item that the end cuts short is said at
// the last line it stands on, with the file's name, as an error inside the file is.
TEST_F(ParseDriver, AnItemTheFileEndCutsShortIsReportedAtItsLastLine)
{
    const struct {
        const char *text;
        const char *listed;
        int line;
    } rows[] = {{"a = 1 ~~|\nz = a +\n", "z = a +", 2},
                {"a = 1 ~~|\nz = a +", "z = a +", 2},  // no line end at the end
                {"a = 1 ~~|\n\n{a comment}\nz = a +\n\n  \n", "z = a +", 4},
                {"a = 1 ~~| z = a +\n", "a = 1 ~~| z = a +", 1},
                {"a = 1 ~~|\nz = (a +\n\t1\n", "\t1", 3}};
    const std::string path = testing::TempDir() + "pelgor_cut_by_end_" + std::to_string(getpid()) + ".mdl";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        {
            std::ofstream out(path, std::ios::binary);
            out << r.text;
        }
        set_message_count(msg_error, 0);
        testing::internal::CaptureStderr();
        const int result = check_model_file(path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(result, 0);
        EXPECT_EQ(message_count(msg_error), 1);
        EXPECT_NE(err.find(std::string(r.listed) + ".    \n"), std::string::npos) << err;
        const std::string caret = std::string(std::strlen(r.listed), '-') + "^";
        EXPECT_NE(err.find(caret), std::string::npos) << err;
        const std::string at = "Found in line " + std::to_string(r.line) + " of " + path;
        EXPECT_NE(err.find(at), std::string::npos) << err;
    }
    std::remove(path.c_str());
}

// An item of a model file that does not parse keeps its equation and units as they stand
// in the file, the comment section read as usual; the items around it parse. An item with
// no variable to hold it is left out and counted.
TEST_F(ParseDriver, AnItemThatDoesNotParseIsKeptAsWritten)
{
    int result = parse_file({"a = 1 ~~|",
                             "b = a + FOO(1,  2)",      // 2: a call the language has no function for
                             "\t~\tDmnl [0,1]",
                             "\t~\tA comment",
                             "\t~\t:SUPPLEMENTARY",
                             "\t|",
                             "",
                             "c = (a + 'x|~' {y|~} +\\",  // 8: a bar and a tilde inside, a continuation
                             "\t\ta ~~|",
                             "d = 1 ~ m * ~ |",           // 10: the units do not parse
                             "123 = 4 ~~|",               // 11: no variable
                             "e = 2 ~~|"});
    EXPECT_EQ(result, first_parse_error);
    EXPECT_EQ(parse_dropped_items(), 1);
    const struct {
        const char *name, *equation, *units;
        int line;
    } rows[] = {{"b", "b = a + FOO(1,  2)", "Dmnl [0,1]", 2},
                // the continuation is kept: the text printed to memory is joined at it
                {"c", "c = (a + 'x|~' {y|~} +\t\ta", "", 8},
                {"d", "d = 1", "m *", 10}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        tag_sym_entry *e = entry(r.name);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->first_equation, 0u);
        EXPECT_TRUE(equation_kept_as_written(model, e->first_equation));
        EXPECT_EQ(equation_record_text(model, e->first_equation), r.equation);
        EXPECT_EQ(static_cast<int>(equation_record(model, e->first_equation)->line) + 1, r.line);
        EXPECT_EQ(units_of(r.name), r.units);
    }
    EXPECT_EQ(comment_of("b"), "A comment");
    EXPECT_TRUE(entry("b")->flags & sym_flag_supplementary);
    for (const char *parsed : {"a", "e"}) {
        ASSERT_NE(entry(parsed), nullptr) << parsed;
        EXPECT_FALSE(equation_kept_as_written(model, entry(parsed)->first_equation)) << parsed;
    }
}

// The stored text of an equation ends at its last token before the "~" (or "|"), and its
// units text at the last token before the range or the next "~": blanks, tabs and line
// ends before either end are dropped, whatever stands after them is not taken in.
TEST_F(ParseDriver, EquationAndUnitsTextsEndAtTheirLastTokens)
{
    const struct {
        std::vector<std::string> lines;
        const char *name, *equation, *units;
    } rows[] = {
        {{"a = 1 ~~|"}, "a", "a = 1", ""},                                                     // 0
        {{"b = 2  \t", "\t~\tWidget \t[0,10]\t~|"}, "b", "b = 2", "Widget"},                    // 1
        {{"c = 3 {note} ~ m ~|"}, "c", "c = 3 {note}", "m"},                                   // 2
        {{"d = 1 + {a comment}  ", "\t\t2", "\t~\tm/s", "\t~|"}, "d", "d = 1 + {a comment}\n\t\t2", "m/s"},  // 3
        {{"e = 1 ~ people per year ~ people a year ~|"}, "e", "e = 1", "people per year"},     // 4
        {{"f = 1 ~ [0,1] ~|"}, "f", "f = 1", ""},                                              // 5
        {{"g = 1 ~ $/Widget [0,?,1] ~|"}, "g", "g = 1", "$/Widget"},                           // 6
        {{"s: one, two ~~|", "h[s] = 1, 2 ~ Dmnl ~|"}, "h", "h[s] = 1, 2", "Dmnl"},            // 7
        {{"tbl( [(0,0)-(1,1)], (0,0), (1,1) ) ~ Dmnl ~|"}, "tbl", "tbl( [(0,0)-(1,1)], (0,0), (1,1) )", "Dmnl"},  // 8
        {{":MACRO: twice(x)", "twice = 2 * x ~ Widget ~|", ":END OF MACRO:", "k = twice(1) ~ Widget ~|"},
         "k", "k = twice(1)", "Widget"},                                                       // 9
        {{"m = a +\\", "\tb ~ m ~|", "a = 1 ~~|", "b = 2 ~~|"}, "m", "m = a +\tb", "m"},  // 10: joined
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i);
        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        EXPECT_EQ(parse_lines(rows[i].lines), 0);
        tag_sym_entry *e = entry(rows[i].name);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->first_equation, 0u);
        EXPECT_EQ(equation_record_text(model, e->first_equation), rows[i].equation);
        EXPECT_EQ(units_of(rows[i].name), rows[i].units);
    }
}

// A unit the scanner enters is the one every later lookup of its name finds, in any case,
// and the hash table made again finds it too.
TEST_F(ParseDriver, UnitsTheScannerEntersAreFoundByTheirNames)
{
    ASSERT_EQ(parse_lines({"a = 1 ~ Widget ~|", "b = 2 ~ widget/Month ~|", "c = 3 ~ Widget per Month ~|"}), 0);
    const int32_t count = model_head(model)->symbol_count;
    for (const char *unit : {"-Widget", "-WIDGET", "-month", "-widget per month"}) {
        SCOPED_TRACE(unit);
        std::string name = unit;
        uint32_t found = find_symbol(model, name.data(), 0);
        ASSERT_NE(found, 0u);
        EXPECT_EQ(sym_entry(model, found)->type, UNITS);
        name = unit;
        EXPECT_EQ(add_symbol(model, name.data(), 1, 1), found) << "no second entry";
        rebuild_symbol_hash(model);
        name = unit;
        EXPECT_EQ(find_symbol(model, name.data(), 0), found);
    }
    EXPECT_EQ(model_head(model)->symbol_count, count);
}

TEST_F(ParseDriver, AParseEntersItsNamesIntoItsOwnModelAndLeavesTheCurrentOneAlone)
{
    model_hnd shown = new_model(nullptr, 1, 0);
    const model_hnd before = engine_test::use_model(shown);
    EXPECT_EQ(parse_lines({"growth = 0.1 * stock ~~|"}), 0);
    EXPECT_EQ(current_model(), shown) << "parsing does not make the model current";
    EXPECT_NE(entry("growth"), nullptr);
    std::string name = "growth";
    EXPECT_EQ(find_symbol(shown, name.data(), 0), 0u) << "no name goes into the current model";
    engine_test::use_model(before);
    free_model(shown, 0);
}

TEST_F(ParseDriver, InMemoryTextStopsAtTheFirstError)
{
    int result = parse_lines({"a = (1 + ~~|", "b = ) ~~|"});
    EXPECT_GE(result, 1000);
    EXPECT_LE(result, last_parse_error);
    EXPECT_EQ(entry("b"), nullptr) << "the second item is not read";
}

TEST_F(ParseDriver, RangeBoundsInfAndNanMeanNoBoundAndABadBoundIsShownWhereItStands)
{
    constexpr float na = static_cast<float>(missing_value);
    const struct {
        int row;
        const char *units;
        int result;
        float min, max, step;
        const char *bad;  // the bound the caret must follow, for a refused field
    } rows[] = {
        {1, "widget [0, inf]", 0, 0, na, na, nullptr},
        {2, "widget [-inf, INF]", 0, na, na, na, nullptr},
        {3, "widget [NaN, 5, nan]", 0, na, 5, na, nullptr},
        {4, "widget [-Inf, ?, 0.5]", 0, na, na, 0.5f, nullptr},
        {5, "widget [0, lots]", 1061, 0, 0, 0, "lots"},
        {6, "widget [0, 1 2]", 1061, 0, 0, 0, "1 2"},
        {7, "[-3, infinity]", 1061, 0, 0, 0, "infinity"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        TearDown();
        SetUp();
        std::string line = std::string("x = 3 ~ ") + r.units + " ~|";
        if (r.result == 0) {
            ASSERT_EQ(parse_lines({line}), 0);
            EXPECT_EQ(entry("inf"), nullptr) << "a bound enters no symbol";
            ASSERT_NE(entry("x"), nullptr);
            EXPECT_EQ(entry("x")->range_min, r.min);
            EXPECT_EQ(entry("x")->range_max, r.max);
            EXPECT_EQ(entry("x")->range_step, r.step);
            continue;
        }
        int result = 0;
        std::string err = file_errors({line}, &result);
        EXPECT_EQ(result, first_parse_error) << err;
        EXPECT_NE(err.find(code_text_1000(r.result)), std::string::npos) << err;
        // The caret line: as many dashes as the text before the caret.
        size_t caret = err.find('^');
        ASSERT_NE(caret, std::string::npos) << err;
        size_t dashes = err.rfind(' ', caret) + 1;
        EXPECT_EQ(caret - dashes, line.find(r.bad) + strlen(r.bad)) << err;
    }
}

TEST_F(ParseDriver, ACallOfANameThatIsNoFunctionSaysSo)
{
    const struct {
        int row;
        std::vector<std::string> lines;
        int result;
    } rows[] = {
        {1, {"x = 3 ~~|", "y = UNHEARD OF(x, 2) ~~|"}, 1060},
        {2, {"x = 3 ~~|", "y = mystery(x ; 2) ~~|"}, 1060},
        // a lookup takes one input, which the message says too
        {3, {"table((0,0),(1,1)) ~~|", "x = 3 ~~|", "y = table(x, 2) ~~|"}, 1060},
        {4, {"x = 3 ~~|", "y = MAX(x, 2) + z(x) ~~|"}, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        int result = -1;
        std::string err = file_errors(r.lines, &result);
        EXPECT_EQ(result, r.result ? first_parse_error : 0) << err;
        if (r.result != 0) { EXPECT_NE(err.find(code_text_1000(r.result)), std::string::npos) << err; }
    }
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
    EXPECT_EQ(parse_state.in_macro, 0);
}

TEST_F(ParseDriver, MacrosOfTheSectionAreKnownBeforeTheirDefinitions)
{
    // Calls before the definition, with several arguments, parse as macro calls.
    ASSERT_EQ(parse_lines({"y = ADDED(x, 2) ~~|", "z = ADDED(y, x) + 1 ~~|", "x = 4 ~~|", ":MACRO: ADDED(a, b)",
                           "ADDED = a + b ~~|", ":END OF MACRO:"}),
              0);
    ASSERT_NE(entry("ADDED"), nullptr);
    EXPECT_EQ(entry("ADDED")->type, MACRO);

    const struct {
        int row;
        std::vector<std::string> lines;
        std::vector<std::string> said;      // each said exactly once
        std::vector<std::string> not_said;
    } rows[] = {
        // an earlier error says nothing about a sound definition after it
        {1, {"y = x + ~~|", "x = 4 ~~|", ":MACRO: TRIPLE(a)", "TRIPLE = a * 3 ~~|", ":END OF MACRO:", "z = TRIPLE(x) ~~|"},
         {code_text_1000(1021)}, {code_text_1000(1027)}},
        // a header that cannot be read leaves a declared macro without definition
        {2, {"y = BROKEN(x, 2) ~~|", "x = 4 ~~|", ":MACRO: BROKEN(a, +)", "BROKEN = a ~~|", ":END OF MACRO:"},
         {model_test::numbered(9242, "BROKEN")}, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        int result = 0;
        std::string err = file_errors(r.lines, &result);
        EXPECT_EQ(result, first_parse_error) << err;
        for (const std::string &text : r.said) {
            size_t at = err.find(text);
            EXPECT_NE(at, std::string::npos) << text << "\n" << err;
            if (at != std::string::npos) { EXPECT_EQ(err.find(text, at + 1), std::string::npos) << text << "\n" << err; }
        }
        for (const std::string &text : r.not_said) EXPECT_EQ(err.find(text), std::string::npos) << text << "\n" << err;
    }
}

}  // namespace

namespace {

TEST_F(ParseDriver, InMemoryTextAfterAnEndedInputIsRead)
{
    // The first text is read to its end, which leaves the end mark in the line buffer;
    // the next text pushed in the same process must still be read from its first line.
    ASSERT_EQ(parse_lines({"a = 1 ~~|"}), 0);
    ASSERT_EQ(text_path.line_buffer[0], line_input_end_mark);
    while (text_path.input_kind != 0) pop_line_input();
    ASSERT_EQ(parse_lines({"b = 2 ~~|", "c = b ~~|"}), 0);
    EXPECT_NE(entry("b"), nullptr);
    EXPECT_NE(entry("c"), nullptr);
}

}  // namespace

namespace {

// A line held in pages of its own, so reading it after it is given back faults at once.
struct mapped_line {
    char *text = nullptr;
    size_t bytes = 0;
    explicit mapped_line(const std::string &line)
    {
        bytes = (line.size() + 1 + 4095) / 4096 * 4096;
        void *at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        text = at == MAP_FAILED ? nullptr : static_cast<char *>(at);
        if (text) memcpy(text, line.c_str(), line.size() + 1);
    }
    void release()
    {
        if (text) munmap(text, bytes);
        text = nullptr;
    }
    ~mapped_line() { release(); }
};

TEST_F(ParseDriver, NextInMemoryTextDoesNotReadTheLinesOfTheLastOne)
{
    // A long line is read where it lies, not copied; an error in it stops the parse there.
    mapped_line line("a = " + std::string(1200, '1') + " ) ~~|");
    ASSERT_NE(line.text, nullptr);
    char *lines[] = {line.text, nullptr};
    ASSERT_TRUE(push_line_input_lines(lines, 1, 0));
    EXPECT_GE(parse_model_equations(model, 1), 1000);
    while (text_path.input_kind != 0) pop_line_input();
    line.release();

    ASSERT_EQ(parse_lines({"b = 2 ~~|"}), 0);
    EXPECT_NE(entry("b"), nullptr);
}

// Runs the parse of text on a thread with a small stack, as deep recursion would overflow it.
int parse_on_small_stack(model_hnd model, const std::string &text)
{
    struct job {
        model_hnd model;
        const std::string *text;
        int result;
    } work{model, &text, -2};
    auto run = [](void *arg) -> void * {
        auto *w = static_cast<job *>(arg);
        w->result = model_test::parse_lines(w->model, {*w->text});
        return nullptr;
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attr, run, &work) != 0) return -3;
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return work.result;
}

TEST_F(ParseDriver, AParseOnAnotherThreadLeavesThisThreadsParseAlone)
{
    ASSERT_EQ(parse_lines({"a = 1 ~~|", "b = a ~~|"}), 0);
    const tag_parse_state before = parse_state;
    testing::internal::CaptureStderr();
    const int code = parse_on_small_stack(model, "c = (a ~~|");
    testing::internal::GetCapturedStderr();
    EXPECT_GE(code, 1000);
    EXPECT_EQ(parse_state.syntax_error_code, before.syntax_error_code);
    EXPECT_EQ(parse_state.reported_error_code, before.reported_error_code);
    EXPECT_EQ(parse_state.token_log_length, before.token_log_length);
    EXPECT_EQ(parse_state.token_value.bits, before.token_value.bits);
    EXPECT_EQ(parse_state.equation_line, before.equation_line);
    EXPECT_EQ(parse_state.buffers.token_log, before.buffers.token_log);
    EXPECT_EQ(parse_state.buffers.parse_pool, before.buffers.parse_pool);
    EXPECT_EQ(parse_state.buffers.parse_root_node, before.buffers.parse_root_node);
}

TEST_F(ParseDriver, EquationNestedTooDeeplyIsTooLargeToStore)
{
    std::string sum = "a = 1";
    for (int i = 1; i < 60000; i++) sum += "+1";
    sum += " ~~|";
    testing::internal::CaptureStderr();
    parse_on_small_stack(model, sum);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("too large to be stored"), std::string::npos) << err.substr(0, 300);
    EXPECT_EQ(entry("a") ? entry("a")->first_equation : 0u, 0u);
}

}  // namespace

namespace {

TEST_F(ParseDriver, IncludeOfAnythingButARegularFileIsRefused)
{
    char folder[] = "/tmp/pelgor_include_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string fifo = std::string(folder) + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // a folder used to read as an empty file, a FIFO blocked the open, /dev/zero never ended
    const std::string targets[] = {folder, fifo, "/dev/zero"};
    for (size_t row = 0; row < std::size(targets); row++) {
        set_message_count(msg_error, 0);
        testing::internal::CaptureStderr();
        parse_lines({"#INCLUDE " + targets[row], "after = 1 ~~|"});
        std::string err = testing::internal::GetCapturedStderr();
        while (text_path.input_kind != 0) pop_line_input();
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << row << ": " << err;
        EXPECT_GE(message_count(msg_error), 1) << row;
    }
    unlink(fifo.c_str());
    rmdir(folder);
}

// An #INCLUDE line that names no file, or one that cannot be read, is said at its line,
// and that is the model's only error: the item after the line parses and is stored. The
// line itself is text the model does not keep.
TEST_F(ParseDriver, AnIncludeThatFailsIsSaidAloneAndTheItemAfterItParses)
{
    const struct {
        std::string line;
        const char *said;
        int errors;
    } rows[] = {{"#INCLUDE", "#INCLUDE names no file", 1},
                {"#INCLUDE   \t", "#INCLUDE names no file", 1},
                {"#INCLUDE /nonexistent_pelgor_folder/x.txt", "Cannot open the included file /nonexistent_pelgor_folder/x.txt", 1},
                {"#INCLUDE " + testing::TempDir(), "is not a regular file", 2}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.line);
        const std::vector<std::string> lines = {"a = 1 ~~|", r.line, "after = a ~~|", "b = 2 ~~|"};
        set_message_count(msg_error, 0);
        int result = 0;
        const std::string err = file_errors(lines, &result);
        EXPECT_NE(result, 0);
        EXPECT_EQ(message_count(msg_error), r.errors) << err;
        EXPECT_NE(err.find(r.said), std::string::npos) << err;
        EXPECT_NE(err.find("Found in line 2 of"), std::string::npos) << err;
        EXPECT_EQ(err.find("Syntax error"), std::string::npos) << err;

        free_model(model, 0);
        model = new_model(nullptr, 1, 0);
        parse_file(lines);
        EXPECT_EQ(parse_dropped_items(), 1) << "the model keeps no line it could not read";
        for (const char *name : {"a", "after", "b"}) {
            ASSERT_NE(entry(name), nullptr) << name;
            EXPECT_NE(entry(name)->first_equation, 0u) << name;
        }
    }
}

}  // namespace
